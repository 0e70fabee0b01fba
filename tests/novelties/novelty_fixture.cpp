// The stand-in settlement of the novelty tests.
#include "tests/novelties/novelty_fixture.h"

namespace novtest {

// Plays the settlement against the aliased tables and records each call in one function-static
// log. Tests set `refuse` before acting and read the counters afterwards; SetUp resets the log, so
// nothing carries over between tests.
SettlementLog& settlementLog() {
    static SettlementLog log;
    return log;
}

Value standInSettlement(rt::Frame& f) {
    SettlementLog& log = settlementLog();
    ++log.calls;
    std::string action = f.arg(1).str();
    // Appended, not replaced: an entry followed by a change reads "IM".
    log.actions += action;
    int64_t date = f.arg(2).julian(), before = f.arg(3).julian();
    app::Table settlements = app::Table::byAlias("LIQUIDAC"), history = app::Table::byAlias("HISTLIQ"),
               employees = app::Table::byAlias("NMCTATRA");
    // The running AND keeps a single unlocked call visible after later locked ones.
    log.lockedWhileRunning = log.lockedWhileRunning && settlements.fileLocked() && history.fileLocked();
    // Refusal is counted above but precedes every write, leaving the tables untouched.
    if (log.refuse) return Value::logical(false);
    // Relies on the caller having positioned the employee row.
    std::string employee = employees.text("CODTRA");
    if (action == "I") {
        settlements.append();
        settlements.put("CODTRA", text(employee));
        settlements.put("FEC_LIQ", Value::date(date));
        // Must precede the "L" below, or the earlier status would be lost.
        settlements.put("COND_ANT", text(employees.text("COND_EMP")));
        employees.put("COND_EMP", text("L"));
        history.append();
        history.put("CODTRA", text(employee));
        history.put("FECH_LIQ", Value::date(date));
        history.put("SUELDO", Value::number(employees.number("SUELDO"), 2));
        return Value::logical(true);
    }
    // A rehired employee has several rows: moving 12-01-2024 to 14-01-2024 leaves 31-05-2023
    // alone.
    for (settlements.goTop(); !settlements.eof(); settlements.skip())
        if (settlements.text("CODTRA") == employee && settlements.date("FEC_LIQ") == before)
            settlements.put("FEC_LIQ", Value::date(date));
    if (nov::findSettlementHistory(history, employee, before)) history.put("FECH_LIQ", Value::date(date));
    return Value::logical(true);
}

}  // namespace novtest
