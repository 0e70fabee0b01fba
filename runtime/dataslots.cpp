// Data reached by slot number: the checked cell lookup behind readData and writeData.
#include "runtime/dataslots.h"

#include <stdexcept>
#include <string>

#include "runtime/error.h"
#include "runtime/symbols.h"

namespace rt {

Value DataInit::value() const {
    switch (kind) {
        case True: return Value::logical(true);
        case False: return Value::logical(false);
        case Number: return Value::integer(number);
        case Nil: break;
    }
    return Value();
}

int slotIn(const ClassDef* c, std::string_view name) {
    int at = c ? c->dataIndex(name) : -1;
    if (at < 0)
        throw std::logic_error("class " + (c ? c->upper : std::string("?")) + " has no data " + upperName(name));
    return at;
}

namespace {

// The data's slot in the object's class, -1 when the class does not declare it.
int locate(const ObjectData& o, int slot, std::string_view name) {
    const std::vector<DataDecl>& decls = o.cls->data;
    // The usual case: the data sits where its list put it (same declared name).
    if (slot >= 0 && static_cast<size_t>(slot) < decls.size() && decls[static_cast<size_t>(slot)].name == name)
        return slot;
    return o.cls->dataIndex(name);
}

Value* cellAt(ObjectData& o, int at) {
    // A collected object has its slots cleared: no cell.
    return static_cast<size_t>(at) < o.slots.size() ? &o.slots[static_cast<size_t>(at)] : nullptr;
}

}  // namespace

Value* dataCell(const Value& obj, int slot, std::string_view name, bool forWrite) {
    const Value& v = obj.deref();
    ObjectData* o = v.obj();
    if (!o) return nullptr;
    int at = locate(*o, slot, name);
    if (at >= 0) return cellAt(*o, at);
    if (forWrite) raiseMessageNotFound(v, "_" + std::string(name));
    else raiseMessageNotFound(v, name);
    return nullptr;
}

Value readDataAt(const Value& obj, int slot, std::string_view name) {
    const Value& v = obj.deref();
    ObjectData* o = v.obj();
    if (!o) return Value();
    int at = locate(*o, slot, name);
    if (at < 0) return raiseMessageNotFound(v, name);   // the substitute, as a send would answer
    Value* cell = cellAt(*o, at);
    return cell ? *cell : Value();
}

}  // namespace rt
