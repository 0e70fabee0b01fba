// Finding and deleting a reversed period's history rows (reversalrows.h).
#include "app/payroll/reversalrows.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/payroll/journal.h"
#include "app/payroll/recordruns.h"
#include "app/payroll/remembered.h"
#include "app/shell/calendar.h"
#include "runtime/tables/dbfformat.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

bool allBlank(std::string_view bytes) { return bytes.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool deletePeriodRows(const Table& history, const Period& p, bool automatic) {
    rt::tables::WorkArea& wa = *rt::tables::areas().area(history.area());
    // Both passes go through the table in file order: they hold a few blocks of it at a time,
    // not the whole period.
    rt::tables::SequentialPass pass(wa.table());
    // Both compare the stored dates ("YYYYMMDD") with the period's instead of decoding them.
    const std::string from = dtosText(p.start), until = dtosText(p.end);
    const StoredField fromField(wa, "DESDE"), untilField(wa, "HASTA"), employeeField(wa, "CODTRA");
    auto ofPeriod = [&] { return fromField.in(wa) == from && untilField.in(wa) == until; };
    RecordRuns found;
    history.order(4);
    history.seek(rt::Value::string(from), true);
    for (; !history.eof() && fromField.in(wa) == from; history.skip())
        if (untilField.in(wa) == until) found.add(history.recNo());
    found.sort();   // in file order, as the deletions go best

    std::vector<int64_t> tail;
    history.order(0);
    history.goBottom();
    while (!history.eof()) {
        if (ofPeriod()) {
            if (found.contains(history.recNo())) break;
        } else if (rt::tables::storedJulian(fromField.in(wa)) != 0 || !allBlank(employeeField.in(wa))) {
            break;   // neither the period's nor a blank row
        }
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
