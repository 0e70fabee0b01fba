// The application's public variables and functions bound by name, seen from C++: the one way
// the shell, the payroll and the reports read and set the script's visible variables.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/memvars.h"
#include "runtime/value.h"

namespace app {

// The visible variable's value (a reference read through); nil when there is none.
rt::Value var(std::string_view name);
// Its text; empty when it is not text.
std::string textVar(std::string_view name);
// Its number; 0 when it is not a number.
double numberVar(std::string_view name);
// True only when it is the logical true.
bool logicalVar(std::string_view name);

// PUBLIC name := value: a visible variable of that name keeps its scope and takes the value
// (a reference is stored as the value it names).
void setPublic(const char* name, size_t size, rt::Value&& v);
// Inline down to the name's pointer and length, which both calling conventions pass in
// registers: on Windows a view passed by value goes through memory, and the callee reloading
// the caller's two stores as one stalls the processor.
inline void setPublic(std::string_view name, rt::Value v) { setPublic(name.data(), name.size(), std::move(v)); }
// The caller's variable := value, created as a private of the caller when none is visible.
// Only for a function called by name, whose own frame is current.
void setCallerVar(std::string_view name, rt::Value v);

// A public read or set on a hot path (the posting loop, every employee): its name is resolved
// once (the variable table keeps a name's slot for the program's life), so each use skips the
// upper-casing and hashing. Reads and writes behave as var() and setPublic() on the name.
class PublicVar {
public:
    explicit PublicVar(std::string_view name);
    const rt::Value& get() const;   // nil when no variable is visible
    bool exists() const { return slot_->cell != nullptr; }
    void set(rt::Value v) const;
    // v := v + a + b for a text v (the text a + b for anything else): extended in place when
    // nobody else shares the text.
    void append(std::string_view a, std::string_view b) const;
    const std::string& name() const;

private:
    rt::Memvars::Slot* slot_;
};

// A public variable declared once by the subsystem that owns it (app/shell/globals.h, ...),
// read and set through the handle instead of a name written at each use. Each use resolves the
// name as var() and setPublic() do; a hot path holds a PublicVar instead.
class PublicName {
public:
    constexpr explicit PublicName(std::string_view name) : name_(name) {}
    rt::Value get() const { return var(name_); }
    std::string text() const { return textVar(name_); }
    double number() const { return numberVar(name_); }
    bool logical() const { return logicalVar(name_); }
    void set(rt::Value v) const { setPublic(name_, std::move(v)); }
    // Only for a function called by name: as setCallerVar() on the name.
    void setInCaller(rt::Value v) const { setCallerVar(name_, std::move(v)); }
    std::string_view name() const { return name_; }

private:
    std::string_view name_;
};

// True when a function of that name is bound (parts that arrive with later layers are
// called only once they are there).
bool isDefined(std::string_view name);
// Calls the function when it is bound; false when it is not.
bool callIfDefined(std::string_view name, std::initializer_list<rt::Value> args = {});

// A file (not a folder) at an application path.
bool fileExists(const std::string& appPath);

// A TPublic bag holding the given name/value pairs.
rt::Value newBag(std::initializer_list<std::pair<const char*, rt::Value>> entries = {});
// A bag's entry; nil when the bag or the entry is missing (reading a missing one raises).
rt::Value bagEntry(const rt::Value& bag, const char* name);

}  // namespace app
