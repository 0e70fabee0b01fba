// The system the program runs on: OS, VERSION, NETNAME, and __RUN (the RUN command).
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/utsname.h>
#include <unistd.h>
#endif

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr const char* kRuntimeVersion = "Run-time 1.0";

Value fnOs(Frame&) {
#ifdef _WIN32
    return Value::string("Windows NT");
#else
    struct utsname u;
    if (uname(&u) != 0) return Value::string("");
    return Value::string(std::string(u.sysname) + " " + u.release);
#endif
}

Value fnVersion(Frame&) { return Value::string(kRuntimeVersion); }

// NETNAME(): the computer's network name; "" when the system gives none.
Value fnNetName(Frame&) {
#ifdef _WIN32
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    return Value::string(GetComputerNameA(name, &size) ? std::string(name, size) : std::string());
#else
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return Value::string("");
    return Value::string(std::string(name));
#endif
}

// __RUN(cCommand): runs the command through the system's command interpreter and waits for
// it to end.
Value fnRun(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    std::fflush(nullptr);
    int rc = std::system(f.arg(1).str().c_str());
    (void)rc;   // the command's own result is not reported, as the RUN command never did
    return Value();
}

}  // namespace

void registerSystemFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"OS", fnOs}, {"VERSION", fnVersion}, {"NETNAME", fnNetName}, {"__RUN", fnRun},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
