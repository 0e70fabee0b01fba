// Helpers shared by the file-area functions callable by name.
#include "runtime/lib/fileargs.h"

#include "runtime/lib/argcheck.h"

#include <cstdio>
#include <ctime>

#include "runtime/error.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::libfiles {

// Reads arguments out of a call frame, turns values into text and reads the local clock for the
// file functions. The argument readers answer false on a wrong type and raise nothing themselves,
// so the caller decides when to return argumentError. Each clock function takes the time afresh.
Value argumentError(const Frame& f) { return lib::raiseArgError(f, kArgSubCode); }

bool textArg(const Frame& f, int i, std::string& out, const char* def) {
    const Value& v = f.arg(i);
    if (v.isString()) {
        out = v.str();
        return true;
    }
    // Without a default, nil is refused like a wrong type.
    if (v.isNil() && def) {
        out = def;
        return true;
    }
    return false;
}

bool intArg(const Frame& f, int i, int64_t& out, int64_t def) {
    const Value& v = f.arg(i);
    if (v.isNumber()) {
        out = v.asInt64();
        return true;
    }
    if (v.isNil()) {
        out = def;
        return true;
    }
    return false;
}

std::string valueAsText(const Value& value) {
    const Value& v = value.deref();
    Symbol* s = runtime().symbols.find("CVALTOCHAR");
    // A defined CVALTOCHAR takes precedence over the conversions below, even for strings and nil.
    if (s && s->defined()) return runtime().call(*s, std::span<const Value>(&v, 1)).str();
    if (v.isString()) return v.str();
    if (v.isNil()) return "";
    std::string text = valueText(v);
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    // Text of spaces alone leaves b at npos and gives "". For "  12 " b is 2 and e is 3, so
    // substr(2, 2) gives "12".
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

namespace {
std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
#ifdef _WIN32
    localtime_s(&t, &now);
#else
    localtime_r(&now, &t);
#endif
    return t;
}
}  // namespace

int64_t todayJulian() {
    std::tm t = localNow();
    return julianFromYMD(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string timeOfDayText() {
    std::tm t = localNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

}  // namespace rt::libfiles
