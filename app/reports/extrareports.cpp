// EMIINFAD, INCINFAD, MIBROWSEG, SELECCFRM, ACTIVAFONT, ACTIVAPEN and EDITRPO.
#include "app/reports/extrareports.h"

#include <optional>

#include "app/payroll/employeefiles.h"
#include "app/reports/formatlibrary.h"
#include "app/reports/scriptrunner.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "app/shell/usertables.h"
#include "runtime/frame.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/process.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "app/shell/windowlibrary.h"
#include "runtime/error.h"

namespace app::reports {

namespace {

using rt::Value;

// Shared by INCINFAD and emitAdditionalReport, so the rows edited in one are the rows offered by
// the other.
constexpr const char* kCatalogue = "NMINFAD.INI";
constexpr const char* kCatalogueAlias = "INFORADIC";

using rt::lib::textOf;

Value fnEmiInfAd(rt::Frame&) { return Value::logical(emitAdditionalReport()); }

// INCINFAD(): the catalogue edited row by row.
Value fnIncInfAd(rt::Frame&) {
    ScopedTable catalogue(kCatalogue, kCatalogueAlias, true, {"NMINFAX1.CDX", "NMINFAX2.CDX"});
    if (!catalogue.open()) return Value::logical(false);
    // browseTableRows takes only a title and works on the current area, so the catalogue must be
    // selected first.
    catalogue.select();
    browseTableRows(rt::uiText<u8"Inclusión de Informes en Maestro de Informes">);
    return Value::logical(true);
}

// MIBROWSEG(cTitle): the generic row editor over the current table.
Value fnMiBrowseG(rt::Frame& f) {
    // Opens and selects nothing itself: the script must already have its table current.
    browseTableRows(textOf(f.arg(1)));
    return Value();
}

// SELECCFRM(cFirst, cSecond) -> 1 or 2; "&Salir" stops the calling script.
Value fnSeleccFrm(rt::Frame& f) {
    FormChoiceScreen* screen = ui::screen<FormChoiceScreen>();
    // With no screen registered the answer is 1, so the script goes on with its first form.
    int chosen = screen ? screen->choose(textOf(f.arg(1)), textOf(f.arg(2))) : 1;
    // The script still gets a valid 1 after "&Salir"; the stop is carried by _EXIT alone, not by
    // the returned number.
    if (chosen == 0) {
        rt::runtime().memvars.assign("_EXIT", Value::logical(true));
        chosen = 1;
    }
    return Value::integer(chosen);
}

// ACTIVAFONT(cFace, nWidth, nHeight, nCharSet, lBold, lUnderline) -> a font object.
Value fnActivaFont(rt::Frame& f) {
    // TFont():New(cFace, nWidth, nHeight, lFromUser, lBold, nEscapement, nOrientation, nWeight,
    // lItalic, lUnderline, lStrikeOut, nCharSet)
    ui::WindowLibrary* windows = ui::windowLibrary();
    // Without a window library the script gets the same error as for a call to an undefined TFONT.
    if (!windows) return rt::raiseSubst(rt::errorInfo(rt::noFunctionError("TFONT", {})));   // no window library
    // The script's order is not the constructor's: its fourth argument goes last and its sixth
    // goes tenth. ACTIVAFONT("Arial", 0, -12, 0, .T., .F.) becomes "Arial", 0, -12, .F., .T.,
    // three NILs, .F., .F., .F., 0.
    const Value newArgs[] = {f.arg(1), f.arg(2), f.arg(3), Value::logical(false), f.arg(5), Value(), Value(),
                             Value(), Value::logical(false), f.arg(6), Value::logical(false), f.arg(4)};
    return windows->makeFont(newArgs);
}

// ACTIVAPEN(nColour, nWidth = 1, nStyle = 0) -> a pen object: TPen():New(nStyle, nWidth, nColour).
Value fnActivaPen(rt::Frame& f) {
    ui::WindowLibrary* windows = ui::windowLibrary();
    if (!windows) return rt::raiseSubst(rt::errorInfo(rt::noFunctionError("TPEN", {})));   // no window library
    // The arguments are reversed, and a style or width that is not a number takes its default:
    // ACTIVAPEN(255) passes 0, 1, 255. The colour goes through unchecked.
    const Value newArgs[] = {f.arg(3).isNumber() ? f.arg(3) : Value::integer(0),
                             f.arg(2).isNumber() ? f.arg(2) : Value::integer(1), f.arg(1)};
    return windows->makePen(newArgs);
}

// EDITRPO(): a report script of PRUEBA picked and opened in the text editor.
Value fnEditRpo(rt::Frame&) {
    ui::WindowLibrary* windows = ui::windowLibrary();
    if (!windows) return Value();
    const std::string file = windows->chooseFile("Informes (*.rpo)|*.rpo", "Seleccione un Informe", 1, ".\\PRUEBA");
    // A blank name counts as no choice, and the script gets NIL instead of a file name.
    if (rt::lib::trimmed(file).empty()) return Value();
    rt::process::startCommand("NotePad " + rt::lib::trimmed(file));
    return Value::string(file);
}

}  // namespace

// False also covers a cancelled pick, so a caller cannot tell it from a failure.
bool emitAdditionalReport() {
    // Tested before anything is opened, because a successful run ends by closing the tables.
    if (!payroll::employeeFilesClosed()) return false;
    std::string name;
    {
        // The inner block limits the catalogue's life to the pick; only the name is carried out of
        // it.
        ScopedTable catalogue(kCatalogue, kCatalogueAlias, true, {"NMINFAX1.CDX", "NMINFAX2.CDX"});
        if (!catalogue.open()) return false;
        RecordPick pick;
        pick.expressions = {"NomInf", "Descrip"};
        pick.titles = {"Informe", rt::uiText<u8"Descripción">};
        pick.title = "Informe Adicional a emitir";
        pick.extraWidth = 40;
        pick.extraHeight = 100;
        Value chosen = withArea(*catalogue, [&] { return browseAux1(pick); });
        // The returned value is tested only for NIL. The report's name comes from the record the
        // browse leaves current, so end of file, as in an empty catalogue, means nothing was
        // picked.
        if (chosen.isNil() || catalogue->eof()) return false;
        // A field holding "vacac   " gives "VACAC", and so the script "VACAC.RPU".
        name = rt::upperName(rt::lib::trimmed(catalogue->text("NOMINF")));
    }
    const std::string script = name + ".RPU";
    const std::optional<std::string> stored = libraryText(script);
    if (!stored) return false;   // the operator gave up waiting for the library
    // Empty text means the library has no such script, unlike the missing value above, which
    // returns without a message.
    if (stored->empty()) {
        alert("El Informe  \"" + name + std::string(rt::uiText<u8"\"  no está incluído en Manejador de Informes,">) + "\r\n" +
                  std::string(rt::uiText<u8"o hay diferencias entre el nombre incluído en el Manejador">) + "\r\n" +
                  std::string(rt::uiText<u8"y el nombre incluído en el Maestro de Informes.">) + "\r\n" + "Por favor verifique.",
              {kAccept}, kAttention);
        return false;
    }
    // Done only once the script is known to exist, so a cancelled or failed pick leaves the
    // caller's tables open.
    Table::closeAll();
    // The script is run by name; the text read above served only as the check. True means it was
    // run, not that it succeeded.
    executeScript(script);
    return true;
}

// The functions above are local to this source, so scripts reach them only through this table; a
// new one needs its row here.
void registerExtraReportFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACTIVAFONT", fnActivaFont}, {"ACTIVAPEN", fnActivaPen}, {"EDITRPO", fnEditRpo},   {"EMIINFAD", fnEmiInfAd},
        {"INCINFAD", fnIncInfAd},     {"MIBROWSEG", fnMiBrowseG}, {"SELECCFRM", fnSeleccFrm},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
