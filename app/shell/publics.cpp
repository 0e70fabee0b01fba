// Public variables from C++.
#include "app/shell/publics.h"

#include "runtime/classes.h"
#include "runtime/runtime.h"

namespace app {

void setPublic(std::string_view name, rt::Value v) {
    rt::Memvars& m = rt::runtime().memvars;
    if (!m.exists(name)) m.declarePublic(name);
    m.assign(name, std::move(v));
}

rt::Value getVar(std::string_view name) { return rt::runtime().memvars.get(name); }

std::string textVar(std::string_view name) {
    rt::Value v = getVar(name);
    return v.isString() ? v.str() : std::string();
}

rt::Value newBag(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    rt::Value bag = rt::send(rt::runtime().call("TPUBLIC"), "New");
    for (const auto& [name, value] : entries) rt::send(bag, "Add", {rt::Value::string(name), value});
    return bag;
}

}  // namespace app
