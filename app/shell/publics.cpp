// Public variables, functions by name and files from C++.
#include "app/shell/publics.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "app/shell/selectors.h"
#include "runtime/classes.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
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

std::string executablePath() {
#ifdef _WIN32
    char buf[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    return std::string(buf, n);
#else
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
#endif
}

rt::Value newBag(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    rt::Value bag = sel::New(rt::runtime().call("TPUBLIC"));
    for (const auto& [name, value] : entries) sel::Add(bag, {rt::Value::string(name), value});
    return bag;
}

}  // namespace app
