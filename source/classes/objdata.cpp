// Data access by name for the window library's methods.
#include "source/classes/objdata.h"

#include "source/handles.h"

namespace win {

// Gives the address of the live slot, or null when the value is not an object, its class has no
// such name, or the object has fewer slots than the index needs. The address points into the
// object's own storage, so use it at once and do not keep it.
rt::Value* dataSlot(const rt::Value& obj, std::string_view name) {
    rt::ObjectData* o = obj.deref().obj();
    if (!o) return nullptr;
    int i = o->cls->dataIndex(name);
    if (i < 0 || static_cast<size_t>(i) >= o->slots.size()) return nullptr;
    return &o->slots[static_cast<size_t>(i)];
}

// Nil stands both for a datum that is nil and for one that does not exist; dataSlot tells them
// apart.
rt::Value getData(const rt::Value& obj, std::string_view name) {
    rt::Value* v = dataSlot(obj, name);
    return v ? *v : rt::Value();
}

// Without a matching slot the value is dropped silently, so a misspelt name shows up only as a
// datum that never changes.
void setData(const rt::Value& obj, std::string_view name, rt::Value v) {
    if (rt::Value* slot = dataSlot(obj, name)) *slot = std::move(v);
}

bool isBlockData(const rt::Value& obj, std::string_view name) {
    rt::Value* v = dataSlot(obj, name);
    return v && v->deref().isBlock();
}

// The block is held in a local value while it runs, so it may replace or clear its own datum.
// Anything but a block in the slot gives nil, the same as a block that answers nil.
rt::Value evalIfBlock(const rt::Value& obj, std::string_view name, std::initializer_list<rt::Value> args) {
    rt::Value b = getData(obj, name);
    if (!b.deref().isBlock()) return rt::Value();
    return rt::runtime().evalBlock(b, args);
}

// Nil comes back for a non-object as well as for a message the object does not answer. Calls can
// therefore be nested, with the inner result as the next receiver, and a gap anywhere ends in nil.
rt::Value sendIf(const rt::Value& obj, std::string_view msg, std::initializer_list<rt::Value> args) {
    if (!obj.deref().isObject() || !rt::answers(obj, msg)) return rt::Value();
    return rt::send(obj, msg, args);
}

// The order is top, left, bottom, right, unlike the Windows RECT, which begins with left. Only the
// object's data change; the native window is not moved.
void setRectData(const rt::Value& obj, int64_t top, int64_t left, int64_t bottom, int64_t right) {
    setData(obj, "nTop", rt::Value::integer(top));
    setData(obj, "nLeft", rt::Value::integer(left));
    setData(obj, "nBottom", rt::Value::integer(bottom));
    setData(obj, "nRight", rt::Value::integer(right));
}

// Answers the value from before the call, even when the call changes it. A first argument that is
// not logical only reads. With onlyAlone, a call with (true) sets the flag, while (true, 5) leaves
// it as it was.
rt::Value switchArg(bool& flag, const rt::Frame& f, bool onlyAlone) {
    bool old = flag;
    if (f.arg(1).isLogical() && (!onlyAlone || f.count() == 1)) flag = f.arg(1).asLogical();
    return rt::Value::logical(old);
}

HWND windowOf(const rt::Value& obj) { return toHwnd(getData(obj, "hWnd")); }

}  // namespace win
