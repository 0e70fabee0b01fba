// PONEPUC: the account picker over the chart of accounts of the accounting product the
// company is linked to (the product's folder, the company's folder in it and its name come
// from the company's own row of the company register).
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "app/payroll/conceptviews.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/uiport.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// Shows the chart of accounts of the linked accounting company and returns the code chosen, or nil
// when the link is unusable or nothing is picked. pickAccount finds the link by the current
// company's folder, then checks the product, the company path and the folder in turn, telling the
// operator at the first that fails. It loads the names before the accounts, so each row can be
// joined to its name, and the script function and pickAccountCode both go through it.
struct AccountingLink {
    std::string productFolder;
    std::string companyPath;
    std::string companyName;
};

std::string withSeparator(std::string folder) {
    // An empty folder stays empty and does not become a lone separator. The added one lets "C:\A"
    // and "C:\A\" compare equal.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

// The current company's row of the register (its CAMINO is the company folder). The row is
// found by the whole folder: two companies on one drive have their own links.
AccountingLink companyLink() {
    ScopedTable reg("NMCOM.NOM", "PUCREG", true);
    // A register that does not open gives an empty link, which pickAccount reports as a product
    // not installed.
    if (!reg.open()) return {};
    Table t = Table::byAlias("PUCREG");
    std::string own = withSeparator(rt::upperName(pub::G_CAMINO.text()));
    for (t.goTop(); !t.eof(); t.skip())
        if (withSeparator(rt::upperName(t.text("CAMINO"))) == own)
            return {rt::lib::trimmed(t.text("PRG_CONTAB")), rt::lib::trimmed(t.text("PTH_CONTAB")), rt::lib::trimmed(t.text("EMP_CONTAB"))};
    return {};
}

bool folderExists(const std::string& appFolder) {
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as absent and throws
    // nothing.
    return std::filesystem::is_directory(rt::paths::resolve(appFolder), ec);
}

// Account names by their APU_NOM key.
std::map<std::string, std::string> accountNames(const std::string& companyFolder) {
    std::map<std::string, std::string> names;
    ScopedTable t(companyFolder + "qvnom.dbf", "QVNOM", true);
    // Without the names table the map is empty, and the accounts are still listed with blank
    // names.
    if (!t.open()) return names;
    Table n = Table::byAlias("QVNOM");
    // A repeated key keeps the name read last.
    for (n.goTop(); !n.eof(); n.skip()) names[rt::lib::trimmed(n.text("APU_NOM"))] = rt::lib::trimmed(n.text("NOMBRE"));
    return names;
}

Value pickAccount(const std::string& code) {
    AccountingLink link = companyLink();
    std::string product = withSeparator(link.productFolder);
    // The folder already ends in a separator here, so the search also matches when the name is its
    // last part. The result only fills the list's title.
    std::string productName =
        rt::upperName(product).find("\\ZAVERERU\\") != std::string::npos ? "Kestrune Contable" : "Kestrune Ostrivane Plus";
    // The file qvctl.org in the product's folder is taken as the sign that it is installed.
    if (link.productFolder.empty() || !fileExists(product + "qvctl.org")) {
        msgInfo(rt::uiText<u8"El programa Kestrune al cual desea integar la contabilización de su nómina\n"
                " no se encuentra instalado es este computador.....">,
                kAttention);
        return Value();
    }
    // rfind from position 0 tests the beginning only, so any path starting with that text, in
    // either case, means no integration.
    if (link.companyPath.empty() || rt::upperName(link.companyPath).rfind("NO INTEGRAR", 0) == 0) {
        msgInfo(rt::uiText<u8"Edite la Ficha General de la Empresa e indique\na cuál empresa desea integrar el Asiento contable.">,
                kAttention);
        return Value();
    }
    std::string folder = withSeparator(product + link.companyPath);
    if (!folderExists(folder)) {
        msgInfo(folder + "  -  Directorio NO existe", kAttention);
        return Value();
    }
    std::map<std::string, std::string> names = accountNames(folder);
    std::vector<std::string> codes;
    ui::PickList list{rt::uiText<u8"Seleccione Código Contable para Integración con "> + productName + "...",
                      {rt::uiText<u8"Código">, "Nombre"}, {}, 0, "Plan contable de:   " + link.companyName};
    {
        // This block closes the accounts table before the list is shown, so it is not held open
        // while the operator chooses.
        ScopedTable accounts(folder + "qvmae.dbf", "QVMAE", true, {folder + "qvmaex1.cdx"});
        if (!accounts.open()) {
            msgInfo("No se puede abrir el plan de cuentas " + folder + "qvmae.dbf", kAttention);
            return Value();
        }
        Table a = Table::byAlias("QVMAE");
        for (a.goTop(); !a.eof(); a.skip()) {
            // Accounts with anything in APLICA are left out of both codes and rows. The two must
            // grow together, since the picked row number indexes codes.
            if (!rt::lib::trimmed(a.text("APLICA")).empty()) continue;
            codes.push_back(rt::lib::trimmed(a.text("CODIGO")));
            // An unknown name key yields an empty name, as the map's operator[] adds a blank
            // entry.
            list.rows.push_back({codes.back(), names[rt::lib::trimmed(a.text("APU_NOM"))]});
        }
    }
    std::string wanted = rt::lib::trimmed(code);
    if (!wanted.empty()) {
        auto at = std::find(codes.begin(), codes.end(), wanted);
        // A recorded code missing from the list only brings a notice, and the list opens at its
        // first row. With codes 1105 and 1110, a recorded 1110 starts it at row 1.
        if (at == codes.end())
            msgInfo(rt::uiText<u8"El Código registrado anteriormente no existe ahora en el P.U.C.">, kAttention);
        else
            list.start = static_cast<int>(at - codes.begin());
    }
    int chosen = ui::port().pickRow(list);
    // A negative row means no choice. The upper bound keeps the index valid, also when no account
    // was listed.
    if (chosen < 0 || chosen >= static_cast<int>(codes.size())) return Value();
    return Value::string(codes[chosen]);
}

// PONEPUC(dialog, code) -> the account chosen, or nil.
Value fnPonePuc(rt::Frame& f) { return pickAccount(f.arg(2).isString() ? f.arg(2).str() : std::string()); }

}  // namespace

Value pickAccountCode(const std::string& current) { return pickAccount(current); }

void registerAccountPickerFunctions() { rt::runtime().symbols.defineApplication("PONEPUC", fnPonePuc); }

}  // namespace app::payroll
