// PACKNOM, ZAPEAR, RASPAR and MAKE_FIN.
#include "app/shell/maintenance.h"

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/meterprogress.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/selectors.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "runtime/classes.h"
#include "runtime/lib/files.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/tablepath.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;

// Opens a table exclusively in a new area; unopened when it cannot be (somebody else has it).
Table openAlone(const std::string& file, const std::string& alias) {
    // A missing file and one in use both come back as an unopened Table, so a caller that must
    // tell them apart checks fileExists itself, as packCompany does.
    if (!fileExists(file) || !Table::open(file, alias, false, Table::OpenIn::FreeArea)) return Table();
    return Table::current();
}

void packAndClose(const Table& t) {
    t.select();
    t.pack();
    t.close();
}

}  // namespace

bool packCompanyFiles(const Value& meter, const Value& label) {
    MeterProgress p{meter, label, "Compactando "};
    // Called once per announced table; p is held by reference, so its step count carries over from
    // call to call. The label gets the file name without its folder.
    auto progress = [&](const std::string& file) { p.next(rt::tables::fileName(file)); };
    p.start(21);
    std::vector<std::string> skipped;
    bool ok = packCompany(skipped, progress);
    std::string message = "Proceso terminado.....";
    if (!ok) {
        message = "No se pudieron compactar (en uso):";
        // With A.DBF and B.DBF left over, the text ends in "(en uso):;A.DBF;B.DBF".
        for (const std::string& s : skipped) message += ";" + rt::tables::fileName(s);
    }
    alert(message, {kAccept}, kAlertTitle);
    return ok;
}

namespace {

// Arguments that are not objects only silence the meter and label; the packing and the closing
// alert still happen.
Value fnPackNom(rt::Frame& f) { return Value::logical(packCompanyFiles(f.arg(1), f.arg(2))); }

// ZAPEAR(file): empties a table it can open alone; nothing otherwise.
Value fnZapear(rt::Frame& f) {
    if (!f.arg(1).isString()) return Value::logical(false);
    Table previous = Table::current();
    Table t = openAlone(f.arg(1).str(), "ZAPO");
    if (t.isOpen()) {
        t.zap();
        t.close();
    }
    // openAlone leaves its new area current, so the caller's area is selected again whether or not
    // the table opened.
    previous.select();
    return Value::logical(t.area() > 0);
}

// RASPAR(mask): deletes the company folder's files matching the mask.
Value fnRaspar(rt::Frame& f) {
    if (!f.arg(1).isString()) return Value();
    std::string folder = pub::G_CAMINO.text();
    Value list = rt::lib::directory(folder + f.arg(1).str());
    // A row's first element is the bare file name, hence the folder put in front again before
    // erasing. A result that is no array deletes nothing.
    if (rt::ArrayData* rows = list.arr())
        for (const Value& row : rows->items)
            if (rt::ArrayData* r = row.deref().arr(); r && !r->items.empty())
                rt::lib::fileErase(folder + r->items[0].deref().str());
    return Value();
}

// MAKE_FIN: the station's batch file "PROX<station>.BAT" ("PROX.BAT" for station Z).
Value fnMakeFin(rt::Frame&) {
    std::string station = pub::ESTACION.text();
    std::string file = "PROX" + (station == "Z" ? std::string() : station) + ".BAT";
    // The file is only removed, never written; station "3" gives "PROX3.BAT", looked up without a
    // folder.
    if (fileExists(file)) rt::lib::fileErase(file);
    return Value();
}

}  // namespace

bool packCompany(std::vector<std::string>& skipped, const std::function<void(const std::string&)>& onTable) {
    setTablePaths();
    Table previous = Table::current();
    std::string company = pub::G_CAMINO.text();
    std::vector<std::string> files;
    // These are names of variables holding the file names, read after setTablePaths has run.
    for (const char* v : {"NMCTATRA", "NMGRUTRA", "NMTRATRA", "NMCAMTRA", "NMESTTRA", "NMCTAEXP", "NMFECNOM",
                          "NMHISTRA", "NMHTABLA", "NMRTABLA", "NMASOCIA", "NMCONSTA", "NMRESPAL", "NMFAMI"})
        files.push_back(textVar(v));
    files.push_back("NMINFAD.INI");
    for (const char* f : {"nmvnoved.tbl", "nmvVacac.tbl", "nmTurnos.dbf", "nmPrestm.dbf"}) files.push_back(company + f);
    for (const std::string& file : files) {
        if (!fileExists(file)) continue;   // optional tables a company may not have
        // Announced before the opening is tried, so a table that ends up in skipped is also shown.
        if (onTable) onTable(file);
        // One alias serves every table because packAndClose frees it before the next turn.
        Table t = openAlone(file, "EL_ALIAS");
        if (t.isOpen()) packAndClose(t);
        else skipped.push_back(file);
    }
    // Concepts and their descriptions are paired by record number.
    std::string concepts = textVar("NMCONCEP"), descriptions = textVar("NMDESCRI");
    if (onTable) onTable(concepts);
    // Both tables must be held before either is packed. Packing renumbers: if record 3 goes from
    // one table only, its old record 4 becomes 3 and no longer matches the other's.
    Table a = openAlone(concepts, "EL_CONCEP");
    Table b = a.isOpen() ? openAlone(descriptions, "EL_DESCRI") : Table();
    if (a.isOpen() && b.isOpen()) {
        packAndClose(a);
        packAndClose(b);
    } else {
        // Here b is never open, so only a may need closing. Both files are listed if they exist,
        // even when just one was in use.
        a.close();
        if (fileExists(concepts)) skipped.push_back(concepts);
        if (fileExists(descriptions)) skipped.push_back(descriptions);
    }
    previous.select();
    // The list is not cleared on entry, so names already in it make the result false.
    return skipped.empty();
}

void registerMaintenanceFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PACKNOM", fnPackNom}, {"ZAPEAR", fnZapear}, {"RASPAR", fnRaspar}, {"MAKE_FIN", fnMakeFin},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
