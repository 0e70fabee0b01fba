// The companion screens' row steps.
#include "app/payroll/companionrows.h"

#include "app/shell/dialogs.h"
#include "app/shell/tableaccess.h"

namespace app::payroll {

rt::Value bufferItem(const rt::Value& buffer, size_t i) {
    const rt::Value& b = buffer.deref();
    if (!b.isArray() || i >= b.arr()->size()) return rt::Value();
    return b.arr()->items[i].deref();
}

bool takeRow(const Table& t, char action) {
    // An append needs no current row, so 'I' goes ahead even at end of file, as in an empty table.
    if (action != 'I' && t.eof()) return false;
    return withArea(t, [&] { return action == 'I' ? addRecord(kRowLockTries) : lockRecord(kRowLockTries); });
}

void letRowGo(const Table& t) {
    t.commit();
    t.unlock();
}

bool deleteAsked(const Table& t, const std::string& question, const std::string& title) {
    if (!takeRow(t, 'M')) return false;
    // Answers count from 1, so 1 is kYes; any other keeps the row but still releases its lock
    // below.
    bool yes = alert(question, {kYes, kNo}, title) == 1;
    if (yes) t.remove();
    letRowGo(t);
    // Moves only after letRowGo, so the commit and unlock run before the record pointer leaves the
    // deleted row.
    if (yes) t.goTop();
    return yes;
}

}  // namespace app::payroll
