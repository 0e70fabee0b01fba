// The table of functions callable by name (case-insensitive).
//
// A name is bound to a C++ function or to compiled code (a Procedure). The application's own
// functions replace run-time and library functions of the same name whatever the order of
// registration; script code can rebind a name and give the previous binding back later.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/value.h"

namespace rt {

class Frame;
class ClassDef;

using NativeFn = Value (*)(Frame&);

// Compiled code bound to a name: p-code procedures, script procedures, loaded modules.
class Procedure : public HeapObj {
public:
    Procedure() : HeapObj(HeapKind::Other) {}
    // Runs with its frame pushed and the arguments in the frame's parameter slots.
    virtual Value run(Frame& f) = 0;
    // Parameter and local slots the frame needs beyond the arguments passed.
    virtual int paramSlots() const { return 0; }
    virtual int localSlots() const { return 0; }
};

struct Symbol {
    std::string name;                 // upper case
    NativeFn native = nullptr;
    Ref<Procedure> proc;
    const ClassDef* cls = nullptr;    // set for a class function (native creates an instance)
    bool fromApplication = false;
    bool defined() const { return native || proc; }
};

// What a name pointed to before a rebinding, to be given back.
struct Binding {
    NativeFn native = nullptr;
    Ref<Procedure> proc;
    const ClassDef* cls = nullptr;
    bool fromApplication = false;
};

std::string upperName(std::string_view name);
// Whether `name` is already as upperName would give it (no blanks around, no lower case):
// then it can be looked up as it stands, without a copy. Inline: every variable look-up asks it
// first, and a call that passes the name by value costs a copy of it on Windows.
inline bool isUpperName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}
// Hash and equality of names that look up by std::string_view without making a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class SymbolTable {
public:
    Symbol* find(std::string_view name) const;   // nullptr when the name was never seen
    Symbol& intern(std::string_view name);       // stable address for the process's life

    // Run-time and library functions: ignored when the application already bound the name.
    void defineLibrary(std::string_view name, NativeFn fn);
    // Application functions: always win.
    void defineApplication(std::string_view name, NativeFn fn);
    // Rebinds a name to compiled code and returns what it had.
    Binding bind(std::string_view name, Ref<Procedure> proc);
    Binding bindNative(std::string_view name, NativeFn fn);
    void restore(std::string_view name, const Binding& previous);
    Binding current(std::string_view name) const;

    std::vector<const Symbol*> all() const;

private:
    std::unordered_map<std::string, std::unique_ptr<Symbol>> map_;
};

}  // namespace rt
