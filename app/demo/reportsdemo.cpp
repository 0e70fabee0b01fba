// The demo's catalogue of additional reports (NMINFAD.INI): each report name is a text of the
// format library (NAME.RPU, from app/demo/scripts/nmFuente/) that "Informes Adicionales" runs.
#include <string>

#include "app/demo/demo.h"
#include "app/demo/demotables.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::demo {

namespace {

struct ExtraReport {
    const char* name;          // NOMINF: the library's text is NAME.RPU
    const char* description;   // DESCRIP
};

constexpr ExtraReport kExtraReports[] = {
    {"REGISTRO", rt::uiText<u8"Registro de nómina de un periodo actualizado">},
    {"COLILLAS", "Comprobantes de pago de un periodo actualizado"},
};

}  // namespace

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
