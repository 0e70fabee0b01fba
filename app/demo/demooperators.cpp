// The demo's operators in SACLAVES.ORG.
#include "app/demo/demo.h"

#include "app/shell/scopedtable.h"
#include "app/shell/table.h"

namespace app::demo {

// Writes the operators' key table: a row for each operator in each company from 1 to companies,
// carrying password, name, company folder and rights. The rights fields are found from the table's
// own structure, read once, so their number and widths are not fixed here.
bool writeOperators(int companies, std::string& error) {
    ScopedTable t("SACLAVES.ORG", "Pas", false);
    if (!t.open()) {
        error = "no se pudo abrir SACLAVES.ORG";
        return false;
    }
    rt::Value structure = t->structure();
    for (const DemoOperator& op : kDemoOperators)
        for (int n = 1; n <= companies; ++n) {
            t->append();
            t->put("CLAVE", rt::Value::string(op.password));
            t->put("NOMBRE", rt::Value::string(op.name));
            t->put("CAMINO", rt::Value::string(companyFolder(n) + "\\"));
            for (const rt::Value& f : structure.arr()->items) {
                const auto& d = f.arr()->items;
                std::string name = d[0].str();
                if (name.size() != 3 || name[0] != 'V') continue;
                std::string rights(static_cast<size_t>(d[2].asInt64()), '1');
                // deniedPosition counts from 1, and 0 or less denies nothing. With 3 and a V01
                // five characters wide, 11111 becomes 11011.
                if (name == "V01" && op.deniedPosition > 0) rights[static_cast<size_t>(op.deniedPosition - 1)] = '0';
                t->put(name, rt::Value::string(rights));
            }
            t->unlock();
        }
    t->commit();
    return true;
}

}  // namespace app::demo
