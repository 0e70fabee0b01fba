// PLANCONTKSR and CARGAQVCTL: the company of a sibling accounting product the payroll posts
// to. The products are found by their program files under appState().siblingRoot; only the
// four fields named below are read from their company register qvCtl.org.
#include "app/shell/appstate.h"
#include "app/shell/calendar.h"
#include "app/shell/companyregister.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/classes.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

// Messages this file sends, each resolved once.
namespace {
// The message goes out after CARGAQVCTL has reloaded the company list, so the object that shows it
// reads the new rows.
const rt::Selector kRefresh("Refresh");
}  // namespace

namespace app {

namespace {

using rt::Value;

// Index 0 is product 1 and index 1 is product 2. The entries begin and end with a backslash
// because file names are appended to them directly.
constexpr const char* kProductFolders[] = {"\\VUVAD\\", "\\ZAVERERU\\"};
constexpr const char* kCompanyList = "qvCtl.org";

// A product counts as installed when both its program and its library are there; a folder holding
// one of the two does not count. A number other than 1 tests the second product.
bool installed(int product) {
    return product == 1 ? fileExists(siblingPath("\\VUVAD\\QV.EXE")) && fileExists(siblingPath("\\VUVAD\\QVKSRV32.DLL"))
                        : fileExists(siblingPath("\\ZAVERERU\\QVCONTAB.EXE")) &&
                              fileExists(siblingPath("\\ZAVERERU\\KSRCNT32.DLL"));
}

// A text cell loses its trailing blanks; a value of another type is turned into text by
// msgValueText, so ULT_PER may be either.
std::string cellText(const Value& v) { return v.isString() ? rt::lib::rightTrimmed(v.str()) : msgValueText(v); }

// Scripts receive an array of four-string arrays in the fixed order company, path, last period,
// year. Position is the sole key, so a new field belongs at the end.
Value rowsValue(const std::vector<AccountingRow>& rows) {
    std::vector<Value> out;
    for (const AccountingRow& r : rows)
        out.push_back(Value::array({Value::string(r.empresa), Value::string(r.camino), Value::string(r.ultPer),
                                    Value::string(r.anio)}));
    return Value::array(std::move(out));
}

// A first argument that is not the number 2 means product 1. The returned rows are dropped because
// accountingCompanies has already published them in AEMPRIMPOR, which must happen before the
// object is refreshed.
Value fnCargaQvCtl(rt::Frame& f) {
    int product = f.arg(1).isNumber() && f.arg(1).asInt64() == 2 ? 2 : 1;
    accountingCompanies(product);
    if (f.arg(2).isObject()) kRefresh(f.arg(2), {});
    return Value();
}

// PLANCONTKSR(aRec, @name, @path, @product)
Value fnPlanContKsr(rt::Frame& f) {
    AccountingChoice c;
    // On refusal or cancel the three reference arguments keep the values the caller gave them.
    if (!chooseAccountingCompany(recordFrom(f.arg(1)), c)) return Value::logical(false);
    f.setRef(2, Value::string(c.empresa));
    f.setRef(3, Value::string(c.path));
    f.setRef(4, Value::string(c.product));
    return Value::logical(true);
}

}  // namespace

// Besides returning the rows, it publishes the product folder and the same rows as public
// variables. If the register cannot be opened, both the result and AEMPRIMPOR are empty, so rows
// of the product loaded before do not linger.
std::vector<AccountingRow> accountingCompanies(int product) {
    const std::string folder = kProductFolders[product == 2 ? 1 : 0];
    // chooseAccountingCompany reads this back after the pick, so it must name the product loaded
    // last.
    pub::CPROGCONTAB.set(Value::string(folder));
    std::vector<AccountingRow> rows;
    {
        ScopedTable list(siblingPath(folder + kCompanyList), "QVCTL", true);
        if (list.open())
            for (list->goTop(); !list->eof(); list->skip()) {
                int64_t start = list->date("FECHA_INI");
                // The year comes from the start date, 2024 for a day in 2024; a date of zero gives
                // four blanks, which keeps the field four characters wide.
                rows.push_back({list->text("EMPRESA"), rt::upperName(list->text("CAMINO")), cellText(list->get("ULT_PER")),
                                start ? zeroPadded(ymdOf(start).y, 4) : std::string(4, ' ')});
            }
    }
    pub::AEMPRIMPOR.set(rowsValue(rows));
    return rows;
}

// Returns false when nothing is installed, the product's register is missing or no row is chosen,
// and `out` is written just before the successful return.
bool chooseAccountingCompany(const CompanyRecord& rec, AccountingChoice& out) {
    // 1. The products installed.
    const bool first = installed(1), second = installed(2);
    pub::LHAYOSTRIVAN.set(Value::logical(first));
    pub::LHAYCONTABLE.set(Value::logical(second));
    if (!first && !second) {
        msgStop(rt::uiText<u8"\r\n\r\nNo se detectó instalado en el equipo ni Kestrune Ostrivane Plus ni Kestrune Contable.\r\n\r\n">,
                kAttention);
        return false;
    }
    // 2. The product: the stored one, else the one installed.
    const std::string storedPath = rec[kPthContab].isString() ? rec[kPthContab].str() : std::string();
    int product;
    // The marker is compared exactly, with its four trailing blanks. It and a blank path both mean
    // that no company is stored yet, so the product follows from what is installed: the second
    // when it stands alone, else the first.
    if (storedPath == padRight("NO INTEGRAR", 15) || rt::lib::trimmed(storedPath).empty()) {
        product = !first && second ? 2 : 1;
    } else {
        const std::string stored = rec[kPrgContab].isString() ? rt::lib::trimmed(rec[kPrgContab].str()) : std::string();
        product = rt::upperName(stored).rfind("\\VUVAD\\", 0) == 0 ? 1 : 2;
    }
    // 3.
    if (!fileExists(siblingPath(std::string(kProductFolders[product - 1]) + kCompanyList))) {
        msgInfo(rt::uiText<u8"El programa Kestrune al cual desea integar la contabilización de su nómina\r\n"
                         u8"no se encuentra instalado es este computador.">,
                kAttention);
        return false;
    }
    AreaKeeper keep;
    // 4.-5. The list and the pick.
    AccountingForm form;
    form.label = first && second ? "Seleccione programa"
                 : first         ? "Empresas en Kestrune Ostrivane:"
                                 : "Empresas en Kestrune Contable:";
    form.bothProducts = first && second;
    form.product = product;
    form.rows = accountingCompanies(product);
    // When the window switches product it calls this, which reloads the rows and republishes
    // CPROGCONTAB and AEMPRIMPOR.
    form.load = [](int p) { return accountingCompanies(p); };
    const std::string storedFolder = rt::upperName(storedPath);
    for (size_t i = 0; i < form.rows.size(); ++i)
        if (rt::upperName(form.rows[i].camino) == storedFolder) {
            form.current = static_cast<int>(i);
            break;
        }
    if (AccountingScreen* screen = ui::screen<AccountingScreen>()) {
        if (!screen->pick(form)) return false;
    } else {
        // Without an installed window a plain list shows the rows of the product settled above,
        // with no switch to the other.
        ui::PickList list{"Seleccione empresa destino", {"EMPRESA", "PATH"}, {}, form.current};
        for (const AccountingRow& r : form.rows) list.rows.push_back({r.empresa, r.camino});
        form.chosen = ui::port().pickRow(list);
    }
    // Catches a cancelled pick, and an empty list too, before the index is used.
    if (form.chosen < 0 || form.chosen >= static_cast<int>(form.rows.size())) return false;
    // 6.
    const AccountingRow& row = form.rows[static_cast<size_t>(form.chosen)];
    pub::CPERIODO.set(Value::string(row.ultPer));
    pub::CANIOINI.set(Value::string(row.anio));
    if (rt::lib::trimmed(row.empresa).empty()) {
        // A row with a blank company name is a valid choice: it returns true with blank fields of
        // 30, 30 and 12 characters.
        out = {std::string(30, ' '), std::string(30, ' '), std::string(12, ' ')};
    } else {
        // The folder is taken from the public variable, not from `product`, since the window may
        // have loaded the other product meanwhile.
        out = {row.empresa, row.camino, pub::CPROGCONTAB.text()};
    }
    return true;
}

void registerAccountingFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PLANCONTKSR", fnPlanContKsr},
        {"CARGAQVCTL", fnCargaQvCtl},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
