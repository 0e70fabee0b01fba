// The payroll's part of a company's activation, attached to the shell's company code: the
// payroll date after the last posted period, the constants and the last period, the current
// period; and the last posted period read from the company's NMFECNOM.
#include <memory>
#include <optional>

#include "app/payroll/concepts.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/files.h"
#include "runtime/lib/values.h"
#include "app/payroll/lastperiod.h"
#include "app/payroll/library.h"
#include "app/payroll/periods.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/posting.h"
#include "app/payroll/sources.h"
#include "app/shell/company.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

using rt::Value;

using rt::lib::text;

int64_t today() { return rt::lib::today(); }

class TablePeriodSource final : public LastPeriodSource {
public:
    std::optional<Period> lastPosted() override {
        ScopedTable t(tableFile(), "nmFecNom_", true);
        if (!t.open()) return std::nullopt;
        std::optional<PostedPeriod> last = lastPostedPeriod(Table::byAlias("nmFecNom_"));
        if (!last) return std::nullopt;
        return last->period;
    }
    // A copy of the posted periods with `next` after them, left open as "nmFecNom" for the
    // pick-list; the company's table itself is not touched.
    bool offerNext(const Period& next) override {
        std::string file = tableFile();
        Value structure;
        {
            ScopedTable t(file, "nmFecNom_", true);
            if (!t.open()) return false;
            structure = t->structure();
        }
        Table::byAlias("nmFecNom").close();
        std::string copy = pub::G_CAMINO.text() + "FECNOM_" + pub::ESTACION.text() + ".DBF";
        if (fileExists(copy)) rt::lib::fileErase(copy);
        Table::create(copy, structure);
        if (!Table::open(copy, "nmFecNom", false, Table::OpenIn::FreeArea)) return false;
        // APPEND FROM by name: the command's own function matches the fields by name and
        // converts their values.
        rt::tables::current::appendFrom(file);
        Table::current().appendAlone();
        putField("FECHA_DES", Value::date(next.start));
        putField("FECHA_HAS", Value::date(next.end));
        Table::current().goTop();
        return true;
    }

private:
    static std::string tableFile() {
        std::string file = textVar("NMFECNOM");
        return file.empty() ? pub::G_CAMINO.text() + "NMFECNOM.DBF" : file;
    }
};


class PayrollOfCompany final : public CompanyPayroll {
public:
    std::string payTypeWord(const std::string& tipoNom) override { return payroll::payTypeWord(payTypeLetter(tipoNom)); }

    int64_t payrollDate(const std::string& tipoNom, int64_t companyStart) override {
        const char type = payTypeLetter(tipoNom);
        std::optional<Period> last = lastPeriodSource().lastPosted();
        bool known = type == 'Q' || type == 'M' || type == 'S' || type == 'D' || type == 'C';
        int64_t d;
        if (!last) {
            d = known ? companyStart : today();
        } else {
            int step = type == 'S' ? 7 : type == 'D' ? 10 : type == 'C' ? 14 : (type == 'Q' || type == 'M') ? 1 : 0;
            d = last->end + step;
        }
        if (d <= 0) d = today();
        return cutDate(type, d);
    }

    void loadCompanyData() override {
        loadConstants();
        loadLastPeriod();
    }

    void setCurrentPeriod(const std::string& tipoNom, int64_t payDate) override {
        const char type = payTypeLetter(tipoNom);
        Period current = periodEndingOn(type, payDate);
        setPublic("DFECINIPER", Value::date(current.start));
        if (type != 'O') setPublic("DFECFINPER", Value::date(current.end));
    }

    void showPayType() override { showPayTypeOnBar(); }
    void reloadConstants() override { loadConstants(); }
};

}  // namespace

std::unique_ptr<LastPeriodSource> makeTablePeriodSource() { return std::make_unique<TablePeriodSource>(); }

void attachPayrollToCompanies() {
    attachPayrollTables();
    attachCompanyPayroll(std::make_unique<PayrollOfCompany>());
    if (!periodSources().lastPeriod) periodSources().lastPeriod = makeTablePeriodSource();
}

}  // namespace app::payroll
