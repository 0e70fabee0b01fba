// Finding and deleting a reversed period's history rows (reversalrows.h).
#include "app/payroll/reversalrows.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/payroll/journal.h"
#include "app/payroll/recordruns.h"
#include "app/shell/calendar.h"
#include "runtime/symbols.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

// The stored bytes of field `pos` of the current record (a date: "YYYYMMDD"): the scan
// compares them with the period's dates instead of decoding two dates per row.
std::string_view storedBytes(rt::tables::WorkArea& wa, int pos) {
    const rt::tables::FieldDesc& f = wa.fields()[static_cast<size_t>(pos - 1)];
    return std::string_view(wa.buffer()).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.len));
}

}  // namespace

bool deletePeriodRows(const Table& history, const Period& p, bool automatic) {
    rt::tables::WorkArea& wa = *rt::tables::areas().area(history.area());
    // Both passes go through the table in file order: they hold a few blocks of it at a time,
    // not the whole period.
    rt::tables::SequentialPass pass(wa.table());
    const std::string from = dtosText(p.start), until = dtosText(p.end);
    const int fromAt = history.fieldIndex("DESDE"), untilAt = history.fieldIndex("HASTA");
    RecordRuns found;
    history.order(4);
    history.seek(rt::Value::string(from), true);
    for (; !history.eof() && storedBytes(wa, fromAt) == from; history.skip())
        if (storedBytes(wa, untilAt) == until) found.add(history.recNo());
    found.sort();   // in file order, as the deletions go best

    std::vector<int64_t> tail;
    auto dateAt = [&history](int at) { return history.getAt(at).julian(); };
    history.order(0);
    history.goBottom();
    while (!history.eof()) {
        bool blank = dateAt(fromAt) == 0 && rt::upperName(history.text("CODTRA")).empty();
        if (!blank && (dateAt(fromAt) != p.start || dateAt(untilAt) != p.end)) break;
        if (!blank && found.contains(history.recNo())) break;
        tail.push_back(history.recNo());
        history.skip(-1);
        if (history.bof()) break;
    }

    auto remove = [&history, automatic](int64_t rec) {
        history.goTo(rec);
        if (history.eof() || history.deleted()) return true;
        if (!lockBounded(history, automatic)) return false;
        history.remove();
        history.unlock();
        return true;
    };
    if (!found.forEach(remove)) return false;
    for (int64_t rec : tail)
        if (!remove(rec)) return false;
    history.commit();
    return true;
}

}  // namespace app::payroll
