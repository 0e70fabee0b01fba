// Public variables, functions by name and files from C++.
#include "app/shell/publics.h"

#include "app/shell/selectors.h"
#include "runtime/classes.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "runtime/tpublic.h"

namespace app {

namespace {

// The variable's value := v, as an assignment stores it (a reference by the value it names).
// Taken by reference: the loop's publics are set some 200,000 times a posting.
void store(rt::Cell& c, rt::Value&& v) {
    if (v.isByRef())
        c.value = rt::Value(v.deref());
    else
        c.value = std::move(v);
}

const rt::Value& nilValue() {
    // Static because PublicVar::get() hands out a reference: the nil must outlive the call.
    static const rt::Value nil;
    return nil;
}

}  // namespace

rt::Value var(std::string_view name) { return rt::runtime().memvars.get(name); }

std::string textVar(std::string_view name) {
    // A number or a date is not converted here: it gives the empty text, like nil.
    rt::Value v = var(name);
    return v.isString() ? v.str() : std::string();
}

double numberVar(std::string_view name) { return var(name).asDouble(); }

bool logicalVar(std::string_view name) { return var(name).asLogical(); }

void setPublic(const char* nameChars, size_t size, rt::Value&& v) {
    rt::Memvars& m = rt::runtime().memvars;
    rt::Cell* c = m.findName(nameChars, size);
    const std::string_view name(nameChars, size);
    // Only a name with no visible variable is declared public, then looked up again for its cell;
    // assign() is the fallback should that lookup find none either.
    if (!c) {
        m.declarePublic(name);
        c = m.find(name);
    }
    if (c)
        store(*c, std::move(v));
    else
        m.assign(name, std::move(v));
}

void setCallerVar(std::string_view name, rt::Value v) {
    // The guard must stand before assign() and live through it, so that a newly created private
    // belongs to the caller and not to the function being run.
    rt::CallerPrivates forCaller;
    rt::runtime().memvars.assign(name, std::move(v));
}

// Only the slot is held, never the cell: each use reads slot_->cell afresh, so the handle may be
// built before the variable exists.
PublicVar::PublicVar(std::string_view name) : slot_(&rt::runtime().memvars.slot(name)) {}

const std::string& PublicVar::name() const { return slot_->name; }

const rt::Value& PublicVar::get() const {
    rt::Cell* c = slot_->cell.get();
    return c ? c->value.deref() : nilValue();
}

void PublicVar::set(rt::Value v) const {
    // With a cell present the name lookup is skipped; without one, setPublic() declares the
    // variable.
    if (slot_->cell) {
        store(*slot_->cell, std::move(v));
        return;
    }
    setPublic(slot_->name.data(), slot_->name.size(), std::move(v));
}

void PublicVar::append(std::string_view a, std::string_view b) const {
    rt::Cell* c = slot_->cell.get();
    // Only a non-memo text cell is extended in place. Other values take the copy below: nil with
    // "a" and "b" becomes "ab", stored through set().
    if (c && c->value.isString() && !c->value.isMemo()) {
        c->value.mutableStr().append(a).append(b);
        return;
    }
    const rt::Value& v = get();
    std::string text = v.isString() ? v.str() : std::string();
    text.append(a).append(b);
    set(rt::Value::string(std::move(text)));
}

bool isDefined(std::string_view name) {
    const rt::Symbol* s = rt::runtime().symbols.find(name);
    return s && s->defined();
}

bool callIfDefined(std::string_view name, std::initializer_list<rt::Value> args) {
    if (!isDefined(name)) return false;
    rt::runtime().call(name, args);
    return true;
}

bool fileExists(const std::string& appPath) {
    std::string native = rt::paths::resolve(appPath);
    return rt::fileio::exists(native) && !rt::fileio::isFolder(native);
}

rt::Value newBag(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    rt::Value bag = rt::newPublic();
    for (const auto& [name, value] : entries) sel::Add(bag, {rt::Value::string(name), value});
    return bag;
}

rt::Value bagEntry(const rt::Value& bag, const char* name) {
    // IsDef is asked before Get because reading a missing entry raises; the object test comes
    // first so that nothing is sent to a plain value.
    if (!bag.isObject() || !sel::IsDef(bag, {rt::Value::string(name)}).asLogical()) return rt::Value();
    return sel::Get(bag, {rt::Value::string(name)});
}

}  // namespace app
