// NOM0306.
#include "app/novelties/historyquery.h"

#include "app/novelties/codepick.h"
#include "app/novelties/currentperiod.h"

#include <vector>

#include "app/payroll/rowkeeper.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screenrun.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::novelties {

namespace {

using rt::Value;

// Looks up what the payroll history holds for one employee and one concept. open() opens five
// tables and starts on the pair of the first history row; each code typed afterwards is settled by
// typedOrPickedCode, and refresh() then seeks the pair again and reloads dates, amount and
// messages. The tables are found by alias, so they must stay open until close(). typedOrPickedCode
// also serves the employee lists of the other screens.
std::vector<ScreenTable> queryTables() {
    return {{"NMCONCEP", pub::NMCONCEP.text(), {pub::NMCOCEX1.text()}},
            {"NMDESCRI", pub::NMDESCRI.text(), {pub::NMDECRX1.text()}},
            {"NMTRATRA", pub::NMTRATRA.text(), {pub::NMTRTRX1.text()}},
            {"NMCTATRA", pub::NMCTATRA.text(),
             {pub::NMCTTRX1.text(), pub::NMCTTRX2.text(), pub::NMCTTRX3.text(), pub::NMCTTRX4.text()}},
            {"NMHISTRA", pub::NMHISTRA.text(),
             {pub::NMHITRX1.text(), pub::NMHITRX2.text(), pub::NMHITRX3.text(), pub::NMHITRX4.text()}}};
}

}  // namespace

std::string typedOrPickedCode(const char* alias, const char* field, size_t width, const char* picker,
                              const std::string& typed, const std::string& current) {
    Table t = Table::byAlias(alias);
    t.order(1);
    auto onFile = [&](const std::string& code) {
        // The key is filled to the full width, so "E1" is sought as E1 and ten blanks in a 12-wide
        // index and does not stop at E10.
        return !code.empty() && t.seek(Value::string(padRight(code, width))) && rt::upperName(t.text(field)) == code;
    };
    std::string wanted = rt::upperName(typed);
    if (onFile(wanted)) return wanted;
    // The picker's answer passes the same test as typed text, so an empty or unknown one falls
    // through to the current code.
    std::string chosen = rt::upperName(rtCall(picker, {Value::string(current)}).str());
    if (onFile(chosen)) return chosen;
    // Called only for its seek: the failed tries moved the table, and this puts it back on the
    // current code if that is still on file.
    onFile(rt::upperName(current));
    return current;
}

namespace {

}  // namespace

bool HistoryQuery::open() {
    // Comes first because queryTables() reads the table and index names from public variables.
    setTablePaths();
    if (!openScreenTables(queryTables())) return false;
    Table history = Table::byAlias("NMHISTRA");
    history.order(1);
    history.goTop();
    if (history.eof()) {
        msgInfo(rt::uiText<u8"No hay información en el histórico">, kAttention);
        // The tables are already open here, so this refusal closes them itself.
        Table::closeAll();
        return false;
    }
    // Starting from a row on file means the first view has a history row to show.
    employee_ = rt::lib::trimmed(history.text("CODTRA"));
    concept_ = rt::lib::trimmed(history.text("CODCON"));
    refresh();
    return true;
}

void HistoryQuery::close() { Table::closeAll(); }

void HistoryQuery::typeEmployee(const std::string& code) {
    employee_ = typedOrPickedCode("NMCTATRA", "CODTRA", 12, "SHOWCOD1", code, employee_);
    refresh();
}

void HistoryQuery::typeConcept(const std::string& code) {
    concept_ = typedOrPickedCode("NMCONCEP", "CODCON", 3, "SHOWCOD2", code, concept_);
    refresh();
}

void HistoryQuery::refresh() {
    // Cleared first, so a pair without history shows zeros and not the figures of the pair before
    // it.
    from_ = to_ = 0;
    amount_ = 0;
    Table history = Table::byAlias("NMHISTRA");
    {
        // The braces end the keeper's life before postedValues is called.
        payroll::RowKeeper keep(history);
        history.order(1);
        // The key is 12 characters of employee and 3 of concept, 15 in all. The seek may stop on a
        // neighbouring pair, so both codes are compared before the row is read.
        history.seek(Value::string(padRight(employee_, 12) + padRight(concept_, 3)), true);
        if (!history.eof() && rt::upperName(history.text("CODTRA")) == rt::upperName(employee_) &&
            rt::upperName(history.text("CODCON")) == rt::upperName(concept_)) {
            from_ = history.date("DESDE");
            to_ = history.date("HASTA");
            amount_ = history.number("IMPORTE");
        }
    }
    // Asked for even when no history row matched.
    messages_ = payroll::postedValues(employee_, concept_);
}

void runHistoryQuery() { runScreenOver<HistoryQueryScreen, HistoryQuery, HistoryQueryForm>(); }

void registerHistoryQueryFunctions() { rt::runtime().symbols.defineApplication("NOM0306", screenAction<runHistoryQuery>); }

}  // namespace app::novelties
