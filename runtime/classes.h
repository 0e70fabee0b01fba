// The class engine: classes built at run time, instances and message sends.
//
// A class has a name, parents, instance data (each with a type name and a default), class
// data and methods bound to C++ functions, to code blocks or left virtual. Messages are
// looked up without regard to case; data answer a read message NAME and an assign message
// _NAME. A class may name a handler for messages it does not define; otherwise such a send
// raises BASE/1004 (read) or BASE/1005 (assign). Operator methods ("+", "==", ...) let
// objects take part in expressions. The root class is TObject.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/symbols.h"
#include "runtime/value.h"

namespace rt {

struct DataEntry;   // runtime/dataslots.h

enum class MethodKind { Data, ClassData, Native, Block, Virtual };

struct Method {
    std::string name;              // message, upper case ("ADD", "_CNAME", "+")
    MethodKind kind = MethodKind::Virtual;
    int index = -1;                // data slot or class-data index
    bool assign = false;           // data/class-data: the _NAME form
    NativeFn native = nullptr;     // Native: called with Self in the frame
    Value block;                   // Block: evaluated with Self as first argument
    const ClassDef* owner = nullptr;  // class that declared it (where Super starts)
    std::string frameName;         // "CLASS:METHOD" shown by PROCNAME
};

struct DataDecl {
    std::string name;              // as declared ("lAutomatic")
    std::string typeName;          // "Logical", "Numeric", "Character", "Array", ... or empty
    Value init;                    // default (an array default is cloned per instance)
    const ClassDef* owner = nullptr;
};

class ClassDef {
public:
    std::string name;                       // as declared ("TPublic")
    std::string upper;                      // upper case
    int handle = 0;                         // 1-based registration number
    std::vector<const ClassDef*> parents;
    std::vector<DataDecl> data;             // instance slots, inherited first
    std::vector<DataDecl> classDataDecl;
    std::vector<Value> classData;           // shared by every instance
    std::unordered_map<std::string, Method> methods;  // own and inherited, by upper name
    std::vector<std::string> methodOrder;   // declaration order (own after inherited)
    NativeFn onError = nullptr;             // unknown-message handler
    NativeFn destructor = nullptr;

    const Method* find(std::string_view upperMsg) const;
    bool derivesFrom(const ClassDef* other) const;  // itself or any ancestor
    int dataIndex(std::string_view name) const;     // slot of a data name, -1 when absent
};

class ObjectData final : public HeapObj {
public:
    explicit ObjectData(const ClassDef* c);
    ~ObjectData() override;
    const ClassDef* cls;
    std::vector<Value> slots;
    bool destructorRan = false;   // the class's destructor runs at most once
    void forEachChild(void (*fn)(HeapObj*, void*), void* ctx) override;
    void clearChildren() override { slots.clear(); }
protected:
    void destroy() override;   // runs the class's destructor first
};

// Builds and registers a class. The class function NAME() returns a new instance; called
// with arguments it runs New with them and returns New's result.
class ClassBuilder {
public:
    ClassBuilder(std::string_view name, std::initializer_list<std::string_view> parents = {"TObject"});
    ClassBuilder& data(std::string_view name, std::string_view typeName = "", Value init = Value());
    // Declares the data of a list made with RT_DATA_LIST (runtime/dataslots.h); build() checks
    // that each sits at the slot the list gives it.
    template <class E>
    ClassBuilder& dataList() {
        using L = decltype(dataListOf(E{}));
        return dataList(L::className, L::first, L::entries, sizeof(L::entries) / sizeof(L::entries[0]));
    }
    ClassBuilder& dataList(std::string_view listClass, int first, const DataEntry* entries, size_t count);
    ClassBuilder& classData(std::string_view name, std::string_view typeName = "", Value init = Value());
    ClassBuilder& method(std::string_view name, NativeFn fn);
    ClassBuilder& method(std::string_view name, Value block);
    ClassBuilder& virtualMethod(std::string_view name);
    ClassBuilder& onError(NativeFn fn);
    ClassBuilder& destructor(NativeFn fn);
    // Registers the class (replacing none: a second class of the same name is an error) and
    // defines its class function in the symbol table.
    ClassDef* build();
private:
    std::unique_ptr<ClassDef> def_;
    std::vector<std::string> parentNames_;
    struct ListCheck {
        std::string listClass;
        int first;
        const DataEntry* entries;
        size_t count;
    };
    std::vector<ListCheck> listChecks_;
    void checkLists(const ClassDef& c) const;
};

class ClassRegistry {
public:
    const ClassDef* find(std::string_view name) const;
    const ClassDef* byHandle(int handle) const;
    std::vector<const ClassDef*> all() const;     // registration order
    ClassDef* add(std::unique_ptr<ClassDef> def);
    // The class attached to a value type (the character type's class gets the operators of
    // strings combined with objects).
    void attachToType(Type t, const ClassDef* c);
    const ClassDef* typeClass(Type t) const;
private:
    std::vector<std::unique_ptr<ClassDef>> classes_;
    std::unordered_map<std::string, ClassDef*> byName_;
    std::unordered_map<int, const ClassDef*> typeClasses_;
};

// Instance with every slot at its default; does not run New.
Value newObject(const ClassDef* c);
// Sends a message (name in any case). "_NAME" assigns data.
Value send(const Value& receiver, std::string_view msg, std::span<const Value> args = {});
Value send(const Value& receiver, std::string_view msg, std::initializer_list<Value> args);
// Sends to the parents of `from` (Super): the first parent in order that answers the message.
Value sendSuper(const Value& self, const ClassDef* from, std::string_view msg, std::span<const Value> args);
// Raises BASE/1004 (BASE/1005 for an "_NAME" message) for a message the receiver does not
// answer: operation "CLASS:MSG", arguments the receiver then `args`. Returns the substituted value.
Value raiseMessageNotFound(const Value& receiver, std::string_view msg, std::span<const Value> args = {});
// True when the object's class answers the message.
bool answers(const Value& receiver, std::string_view msg);
// Copy of the object: same class, slots copied, arrays in slots cloned deeply.
Value cloneObject(const Value& obj);
std::string className(const Value& v);   // "ARRAY", "CHARACTER", ... for non-objects
bool isKindOf(const Value& obj, std::string_view className);

// Registers TObject and ERROR and the engine's functions callable by name.
void registerClassEngine();

}  // namespace rt
