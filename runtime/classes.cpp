// STUB: class engine (to be written).
#include "runtime/classes.h"
namespace rt {
const Method* ClassDef::find(std::string_view) const { return nullptr; }
bool ClassDef::derivesFrom(const ClassDef* o) const { return o == this; }
int ClassDef::dataIndex(std::string_view) const { return -1; }
ObjectData::ObjectData(const ClassDef* c) : HeapObj(HeapKind::Object), cls(c) {}
ObjectData::~ObjectData() = default;
void ObjectData::forEachChild(void (*)(HeapObj*, void*), void*) {}
void ObjectData::destroy() { delete this; }
const ClassDef* ClassRegistry::find(std::string_view) const { return nullptr; }
const ClassDef* ClassRegistry::byHandle(int) const { return nullptr; }
std::vector<const ClassDef*> ClassRegistry::all() const { return {}; }
ClassDef* ClassRegistry::add(std::unique_ptr<ClassDef> d) { classes_.push_back(std::move(d)); return classes_.back().get(); }
void ClassRegistry::attachToType(Type, const ClassDef*) {}
const ClassDef* ClassRegistry::typeClass(Type) const { return nullptr; }
Value newObject(const ClassDef*) { return Value(); }
Value send(const Value&, std::string_view, std::span<const Value>) { return Value(); }
Value send(const Value&, std::string_view, std::initializer_list<Value>) { return Value(); }
Value sendSuper(const Value&, const ClassDef*, std::string_view, std::span<const Value>) { return Value(); }
bool answers(const Value&, std::string_view) { return false; }
Value cloneObject(const Value& o) { return o; }
std::string className(const Value&) { return {}; }
bool isKindOf(const Value&, std::string_view) { return false; }
void registerClassEngine() {}
}  // namespace rt
