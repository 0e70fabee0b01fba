// Scoped work areas and field helpers.
#include "app/shell/scopedtable.h"

#include "app/shell/publics.h"
#include "runtime/runtime.h"

namespace app {

using rt::Value;

Value rtCall(std::string_view name, std::initializer_list<Value> args) { return rt::runtime().call(name, args); }

ScopedTable::ScopedTable(const std::string& file, const char* alias, bool shared,
                         const std::vector<std::string>& indexFiles)
    : previous_(rtCall("SELECT")) {
    if (!fileExists(file)) return;
    open_ = rtCall("DBUSEAREA", {Value::logical(true), Value(), Value::string(file), Value::string(alias),
                                 Value::logical(shared)})
                .asLogical();
    if (!open_) return;
    area_ = rtCall("SELECT");
    for (const std::string& bag : indexFiles)
        if (fileExists(bag)) rtCall("ORDLISTADD", {Value::string(bag)});
    if (!indexFiles.empty()) rtCall("ORDSETFOCUS", {Value::integer(1)});
}

ScopedTable::~ScopedTable() {
    close();
    rtCall("DBSELECTAREA", {previous_});
}

void ScopedTable::select() const {
    if (open_) rtCall("DBSELECTAREA", {area_});
}

void ScopedTable::close() {
    if (!open_) return;
    select();
    rtCall("DBCLOSEAREA");
    open_ = false;
}

Value fieldValue(std::string_view name) {
    Value pos = rtCall("FIELDPOS", {Value::string(name)});
    return pos.asInt64() > 0 ? rtCall("FIELDGET", {pos}) : Value();
}

std::string fieldText(std::string_view name) {
    Value v = fieldValue(name);
    if (!v.isString()) return std::string();
    std::string s = v.str();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void putField(std::string_view name, Value v) {
    Value pos = rtCall("FIELDPOS", {Value::string(name)});
    if (pos.asInt64() > 0) rtCall("FIELDPUT", {pos, std::move(v)});
}

}  // namespace app
