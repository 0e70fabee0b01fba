// Class definitions, their registry and instances.
#include "runtime/classes.h"

#include <stdexcept>

#include "runtime/deepclone.h"
#include "runtime/runtime.h"

namespace rt {

// --- ClassDef ---

const Method* ClassDef::find(std::string_view upperMsg) const {
    auto it = methods.find(std::string(upperMsg));
    return it == methods.end() ? nullptr : &it->second;
}

bool ClassDef::derivesFrom(const ClassDef* other) const {
    if (!other) return false;
    if (other == this) return true;
    for (const ClassDef* p : parents)
        if (p->derivesFrom(other)) return true;
    return false;
}

int ClassDef::dataIndex(std::string_view name) const {
    std::string up = upperName(name);
    for (size_t i = 0; i < data.size(); ++i)
        if (upperName(data[i].name) == up) return static_cast<int>(i);
    return -1;
}

// --- instances ---

ObjectData::ObjectData(const ClassDef* c) : HeapObj(HeapKind::Object), cls(c) {
    memoryStats().add(static_cast<int64_t>(sizeof(ObjectData)));
    gcTrack(this);
}

ObjectData::~ObjectData() {
    gcUntrack(this);
    memoryStats().sub(static_cast<int64_t>(sizeof(ObjectData)));
}

void ObjectData::forEachChild(void (*fn)(HeapObj*, void*), void* ctx) {
    for (const Value& v : slots)
        if (HeapObj* h = v.heap()) fn(h, ctx);
}

// The destructor runs with the object resurrected for the call. When it stored Self
// somewhere the object lives on and is freed (without a second run) when that reference
// goes. An exception from the destructor (a BREAK, a run-time error) is swallowed: the
// release that got here may be inside a destructor or the collector, where it cannot pass.
// A destructor run by the collector finds its slots already cleared.
void ObjectData::destroy() {
    if (destructorRan || !cls || !cls->destructor) {
        delete this;
        return;
    }
    destructorRan = true;
    retain();
    Value self = Value::fromHeap(Type::Object, this, true);   // owns the resurrected count
    std::string frameName = cls->upper + ":DESTRUCTOR";
    try {
        FrameGuard g(frameName, {});
        g.frame().selfValue = self;
        g.frame().methodClass = cls;
        cls->destructor(g.frame());
    } catch (...) {
    }
    // Dropping `self` frees the object unless the destructor kept a reference.
}

Value newObject(const ClassDef* c) {
    if (!c) return Value();
    auto* o = new ObjectData(c);
    o->slots.reserve(c->data.size());
    for (const DataDecl& d : c->data) o->slots.push_back(deepCloneArray(d.init));
    return Value::fromHeap(Type::Object, o, true);
}

Value cloneObject(const Value& obj) {
    const Value& v = obj.deref();
    ObjectData* src = v.obj();
    if (!src) return v;
    auto* o = new ObjectData(src->cls);
    o->slots.reserve(src->slots.size());
    for (const Value& s : src->slots) o->slots.push_back(deepCloneArray(s));
    return Value::fromHeap(Type::Object, o, true);
}

std::string className(const Value& v) {
    const Value& d = v.deref();
    switch (d.type()) {
        case Type::Object: return d.obj()->cls ? d.obj()->cls->upper : std::string();
        case Type::Array: return "ARRAY";
        case Type::Block: return "BLOCK";
        case Type::String: return "CHARACTER";
        case Type::Date: return "DATE";
        case Type::DateTime: return "TIMESTAMP";
        case Type::Logical: return "LOGICAL";
        case Type::Number: return "NUMERIC";
        case Type::Hash: return "HASH";
        case Type::Pointer: return "POINTER";
        case Type::Nil:
        case Type::ByRef: break;
    }
    return "NIL";
}

static bool classOrAncestorNamed(const ClassDef* c, const std::string& upper) {
    if (!c) return false;
    if (c->upper == upper) return true;
    for (const ClassDef* p : c->parents)
        if (classOrAncestorNamed(p, upper)) return true;
    return false;
}

bool isKindOf(const Value& obj, std::string_view name) {
    const Value& v = obj.deref();
    return v.isObject() && classOrAncestorNamed(v.obj()->cls, upperName(name));
}

// --- registry ---

const ClassDef* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(upperName(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassDef* ClassRegistry::byHandle(int handle) const {
    if (handle < 1 || static_cast<size_t>(handle) > classes_.size()) return nullptr;
    return classes_[static_cast<size_t>(handle) - 1].get();
}

std::vector<const ClassDef*> ClassRegistry::all() const {
    std::vector<const ClassDef*> out;
    out.reserve(classes_.size());
    for (const auto& c : classes_) out.push_back(c.get());
    return out;
}

ClassDef* ClassRegistry::add(std::unique_ptr<ClassDef> def) {
    if (!def) throw std::logic_error("class registry: no class");
    if (def->upper.empty()) def->upper = upperName(def->name);
    if (byName_.count(def->upper)) throw std::logic_error("class already registered: " + def->upper);
    def->handle = static_cast<int>(classes_.size()) + 1;
    ClassDef* c = def.get();
    classes_.push_back(std::move(def));
    byName_.emplace(c->upper, c);
    return c;
}

void ClassRegistry::attachToType(Type t, const ClassDef* c) {
    if (c) typeClasses_[static_cast<int>(t)] = c;
    else typeClasses_.erase(static_cast<int>(t));
}

const ClassDef* ClassRegistry::typeClass(Type t) const {
    auto it = typeClasses_.find(static_cast<int>(t));
    return it == typeClasses_.end() ? nullptr : it->second;
}

}  // namespace rt
