// Scoped work areas and field helpers.
#include "app/shell/scopedtable.h"

#include "app/shell/publics.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"

namespace app {

using rt::Value;

Value rtCall(std::string_view name, std::initializer_list<Value> args) { return rt::runtime().call(name, args); }

// The current area is noted before anything is opened, so the destructor can return to it even
// when the file is missing or the open is refused; open() tells the caller which case holds.
ScopedTable::ScopedTable(const std::string& file, const char* alias, bool shared,
                         const std::vector<std::string>& indexFiles)
    : previous_(Table::current().area()) {
    if (!fileExists(file)) return;
    open_ = Table::open(file, alias, shared, Table::OpenIn::FreeArea);
    if (!open_) return;
    table_ = Table::current();
    for (const std::string& bag : indexFiles)
        if (fileExists(bag)) table_.addOrders(bag);
    // Makes the first order the controlling one.
    if (!indexFiles.empty()) table_.order(1);
}

// The scope's own area is closed before the earlier one is selected again.
ScopedTable::~ScopedTable() {
    close();
    Table(previous_).select();
}

void ScopedTable::select() const {
    if (open_) table_.select();
}

// May be called early or twice; later calls do nothing.
void ScopedTable::close() {
    if (!open_) return;
    select();
    table_.close();
    open_ = false;
}

Value fieldValue(std::string_view name) {
    Table t = Table::current();
    return t.isOpen() ? t.get(name) : Value();
}

// Values that are not text, including that of a closed area, give "".
std::string fieldText(std::string_view name) {
    Value v = fieldValue(name);
    return v.isString() ? rt::lib::rightTrimmed(v.str()) : std::string();
}

void putField(std::string_view name, Value v) {
    Table t = Table::current();
    if (t.isOpen()) t.put(name, v);
}

}  // namespace app
