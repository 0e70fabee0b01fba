// The demo's catalogue of additional reports (NMINFAD.INI): each report name is a text of the
// format library (NAME.RPU, from app/demo/scripts/nmFuente/) that "Informes Adicionales" runs.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "app/demo/demotables.h"
#include "app/shell/scopedtable.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/symbols.h"
#include "runtime/value.h"

namespace app::demo {

namespace {

// Fills the NMINFAD.INI table from one built-in list of reports, in two ways. One path appends the
// whole list; the other reads the names the table already holds and appends those it lacks, first
// creating the table if its file is absent. Both release the table before they build its index,
// and both return false with a message in `error` when the table cannot be opened or extended.
struct ExtraReport {
    const char* name;          // NOMINF: the library's text is NAME.RPU
    const char* description;   // DESCRIP
};

constexpr ExtraReport kExtraReports[] = {
    {"REGISTRO", rt::uiText<u8"Registro de nómina de un periodo actualizado">},
    {"COLILLAS", "Comprobantes de pago de un periodo actualizado"},
};

}  // namespace

// `added` gets a line as each row is written, so after a failed append it still names the rows
// that went in before the failure. When nothing is missing the index is left untouched.
bool addMissingExtraReports(std::vector<std::string>& added, std::string& error) {
    const tables::TableDef* def = tables::findTable("NMINFAD.INI");
    std::error_code ec;
    if (!std::filesystem::exists(rt::paths::resolve(def->file), ec)) Table::create(def->file, tables::structureOf(*def));
    std::vector<const ExtraReport*> missing;
    {
        ScopedTable catalogue(def->file, "INFORADIC", false);
        if (!catalogue.open()) {
            error = "no se pudo abrir NMINFAD.INI en exclusiva (en uso en otra terminal)";
            return false;
        }
        std::vector<std::string> held;
        // A deleted row does not count as held, so its report is appended again. Both sides of the
        // comparison go through rt::upperName, so "colillas" in the table already covers COLILLAS.
        for (catalogue->goTop(); !catalogue->eof(); catalogue->skip())
            if (!catalogue->deleted()) held.push_back(rt::upperName(catalogue->text("NOMINF")));
        for (const ExtraReport& r : kExtraReports)
            if (std::find(held.begin(), held.end(), rt::upperName(r.name)) == held.end()) missing.push_back(&r);
        for (const ExtraReport* r : missing) {
            if (!catalogue->append()) {
                error = "no se pudo escribir NMINFAD.INI";
                return false;
            }
            catalogue->put("NOMINF", rt::Value::string(r->name));
            catalogue->put("DESCRIP", rt::Value::string(r->description));
            added.push_back(std::string("NMINFAD.INI: ") + r->name);
        }
        catalogue->commit();
    }
    // Its bags follow the rows it now has.
    return missing.empty() || indexTable(*def, "", error);
}

// Appends the list without looking at what the table holds, so a second run would duplicate the
// rows; it is meant for an empty table.
bool writeExtraReports(std::string& error) {
    {
        ScopedTable catalogue("NMINFAD.INI", "INFORADIC", false);
        if (!catalogue.open()) {
            error = "no se pudo abrir NMINFAD.INI";
            return false;
        }
        for (const ExtraReport& r : kExtraReports) {
            if (!catalogue->append()) {
                error = "no se pudo escribir NMINFAD.INI";
                return false;
            }
            catalogue->put("NOMINF", rt::Value::string(r.name));
            catalogue->put("DESCRIP", rt::Value::string(r.description));
        }
        catalogue->commit();
    }
    return indexTable(*tables::findTable("NMINFAD.INI"), "", error);
}

}  // namespace app::demo
