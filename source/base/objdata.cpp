// Data access for the window library's methods.
#include "source/base/objdata.h"

#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win {

namespace {
namespace objdata_local {

// Finds an object's data by a name known only at run time and gives the library small, tolerant
// helpers around it. The string versions of getData and setData both go through namedCell, so a
// missing object or name ends as nil or as no write.
rt::Value* namedCell(const rt::Value& obj, std::string_view name) {
    rt::ObjectData* o = obj.deref().obj();
    if (!o) return nullptr;
    int i = o->cls->dataIndex(name);
    // The index comes from the class but the slots belong to the object, so both ends of the range
    // are checked.
    if (i < 0 || static_cast<size_t>(i) >= o->slots.size()) return nullptr;
    return &o->slots[static_cast<size_t>(i)];
}

}  // namespace objdata_local
}  // namespace

rt::Value getData(const rt::Value& obj, std::string_view name) {
    using namespace objdata_local;
    rt::Value* v = namedCell(obj, name);
    return v ? *v : rt::Value();
}

void setData(const rt::Value& obj, std::string_view name, rt::Value v) {
    using namespace objdata_local;
    if (rt::Value* slot = namedCell(obj, name)) *slot = std::move(v);
}

rt::Value evalBlock(const rt::Value& block, std::initializer_list<rt::Value> args) {
    if (!block.deref().isBlock()) return rt::Value();
    return rt::runtime().evalBlock(block, args);
}

rt::Value switchArg(bool& flag, const rt::Frame& f, bool onlyAlone) {
    // Kept before the change, so the caller gets the previous setting and can restore it later.
    bool old = flag;
    if (f.arg(1).isLogical() && (!onlyAlone || f.count() == 1)) flag = f.arg(1).asLogical();
    return rt::Value::logical(old);
}

rt::Value callIfDefined(const char* name, std::initializer_list<rt::Value> args) {
    rt::Symbol* sym = rt::runtime().symbols.find(name);
    // A symbol can exist without a function behind it, so both are tested before the call.
    return sym && sym->defined() ? rt::runtime().call(name, args) : rt::Value();
}

HWND windowOf(const rt::Value& obj) { return toHwnd(getData(obj, WindowData::hWnd)); }

}  // namespace win
