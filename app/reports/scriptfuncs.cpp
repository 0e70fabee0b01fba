// The script runner's functions callable by name: EJECUTAR, ESTATICA, the format library's
// INCLUIR, EXTRAER, VACIAR and its dialog MAKEQVFTE, F9's SETKEYPRUEBAS, and KEYBOARD /
// __KEYBOARD, which scripts may call and which do nothing.
#include "app/reports/formatlibrary.h"
#include "app/reports/scriptname.h"
#include "app/reports/scriptrunner.h"
#include "app/shell/appstate.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/error.h"
#include "runtime/gc.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::reports {

namespace {

using rt::Value;
using rt::lib::textOr;

// 10,485,760 bytes; vaciar refuses to start at this amount or below.
constexpr int64_t kLeastFreeSpace = 10LL * 1024 * 1024;



std::string bytesText(int64_t n) {
    return rt::picture::format(Value::integer(n), "999,999,999,999");
}

int64_t freeSpace() { return rt::fileio::freeSpace(rt::paths::resolve(".")); }

// A second argument that is not a string is ignored. The text serves only when runScript finds
// neither cached lines nor a file. runScript is called directly, as executeScript would push
// another EJECUTAR frame.
Value fnEjecutar(rt::Frame& f) {
    std::optional<std::string> text;
    if (f.arg(2).isString()) text = f.arg(2).str();
    runScript(textOr(f, 1), text);
    return Value();
}

// Values kept by name in the application state, so they outlast the script that set them. The
// answer is the value held before the call: ESTATICA("n", 5) first gives nil, and ESTATICA(" N ")
// then gives 5.
Value fnEstatica(rt::Frame& f) {
    std::string name = upperName(trimmedName(textOr(f, 1)));
    auto& store = appState().scriptStatics;
    auto it = store.begin();
    while (it != store.end() && it->first != name) ++it;
    if (it == store.end()) {
        store.emplace_back(name, Value());
        // Taken again because emplace_back may move the vector's storage and invalidate the old
        // iterator.
        it = store.end() - 1;
    }
    Value held = it->second;
    // Tested by count, so an explicit nil is stored too, while a call with the name alone only
    // reads.
    if (f.count() >= 2) it->second = f.arg(2);
    return held;
}

Value fnIncluir(rt::Frame& f) {
    includeFormat(trimmedName(textOr(f, 1)));
    return Value();
}

Value fnExtraer(rt::Frame& f) {
    extractFormat(trimmedName(textOr(f, 1)));
    return Value();
}

void vaciar() {
    // Only the second button, kYes, goes on; any other answer leaves the library as it is.
    if (alert("Desea continuar ?", {kNo, kYes}) != 2) return;
    int64_t before = freeSpace();
    // A negative figure is treated as unknown and does not block the work.
    if (before >= 0 && before <= kLeastFreeSpace) {
        msgStop("Espacio insuficiente " + bytesText(before), kAttention);
        rt::quit();
    }
    if (!emptyLibrary()) return;
    int64_t after = freeSpace();
    // Free space before less free space after, or 0 when either is unknown.
    msgInfo("Espacio consumido=" + bytesText(before >= 0 && after >= 0 ? before - after : 0), kAttention);
}

// Option 5 of the dialog: a name picked from the library.
void pickName(ui::FieldAndOptions& d) {
    std::vector<LibraryRow> rows = libraryRows();
    ui::PickList list;
    list.title = "Formato";
    list.columns = {"Nombre"};
    for (const LibraryRow& r : rows) list.rows.push_back({r.name});
    int chosen = ui::port().pickRow(list);
    // A pick outside the rows leaves the field unchanged.
    if (chosen >= 0 && static_cast<size_t>(chosen) < rows.size()) {
        std::string name = rows[static_cast<size_t>(chosen)].name;
        // Padded to kNameWidth like the blank field the dialog starts with; a longer name is not
        // cut.
        d.field = name + std::string(name.size() < kNameWidth ? kNameWidth - name.size() : 0, ' ');
    }
}

Value fnMakeQvFte(rt::Frame&) {
    // While this is set, cacheWhenListed keeps a script such as "EXTRA", whose cache key is VEXT,
    // but not "EXTRA.RPU", whose key VEXTR is longer than the entry.
    pub::_FORM.set(Value::array({Value::string("EXT")}));
    Table::closeAll();
    if (alert(rt::uiText<u8"Utilice este proceso con precaución y UNICAMENTE\r\nsi está familiarizado con la elaboración de "
              "reportes\r\no procesos de programación\r\n\r\nDesea continuar ?">,
              {kNoWide, kYesWide}, rt::uiText<u8"Precaución............">) != 2)
        return Value();
    ui::FieldAndOptions d;
    d.title = "Manejador de Formatos";
    d.fieldPrompt = "Formato";
    d.field = std::string(kNameWidth, ' ');
    d.options = {"Incluir", "Extraer", "Vaciar", "Ejecutar", "Buscar"};
    d.cancelButton = "&Salir";
    FormatManagerScreen* screen = ui::screen<FormatManagerScreen>();
    // Both dialogs write the name and the option into d, so the loop below serves either; false
    // ends it.
    auto ask = [&] { return screen ? screen->ask(d.field, d.option) : ui::port().fieldAndOptions(d); };
    while (ask()) {
        d.field = upperName(d.field);   // the field's picture "@!"
        std::string name = trimmedName(d.field);
        switch (d.option) {
            case 1: includeFormat(name); break;
            case 2: extractFormat(name); break;
            case 3: vaciar(); break;
            case 4: executeScript(name); break;
            case 5: pickName(d); break;
            default: break;
        }
        // Closes the table the action left current before the dialog is shown again.
        Table::current().close();
    }
    return Value();
}

// F9: the library script "Pruebas.rpu", then the free memory given back.
Value fnSetKeyPruebas(rt::Frame&) {
    // scriptName turns this into the file PRUEBA\PRUEBAS.RPU, which runScript prefers to the
    // library's text of that key.
    executeScript("Pruebas.rpu");
    rt::gcCollect();
    return Value();
}

}  // namespace

void registerScriptRunnerFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"EJECUTAR", fnEjecutar}, {"ESTATICA", fnEstatica}, {"INCLUIR", fnIncluir}, {"EXTRAER", fnExtraer},
        rt::defineProcedure<vaciar>("VACIAR"), {"MAKEQVFTE", fnMakeQvFte}, {"SETKEYPRUEBAS", fnSetKeyPruebas},
        {"KEYBOARD", rt::answerNil}, {"__KEYBOARD", rt::answerNil},
    };
    rt::defineApplication(kFunctions);
    reportHooks().runScript = [](const std::string& name) { executeScript(name); };
}

}  // namespace app::reports
