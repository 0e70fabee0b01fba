// Registry functions callable by name: REGOPENKEYEX, REGCREATEKEY, REGQUERYVALUEEX,
// REGSETVALUEEX, REGDELETEKEY, REGCLOSEKEY (each answers the registry's code, 0 success) and
// SETTASKMANAGER. Keys travel as 64-bit numbers (registry.h: the predefined ones too).
#include <windows.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/winapi/registry.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

HKEY keyArg(const Frame& f, int i) { return registry::keyFromNumber(f.arg(i).asInt64()); }
Value code(LONG rc) { return Value::integer(rc); }

// REGOPENKEYEX(nKey, cSubKey, nAccess, @nResult)
Value fnRegOpenKeyEx(Frame& f) {
    HKEY key = nullptr;
    LONG rc = registry::openKey(keyArg(f, 1), rt::lib::textOr(f, 2),
                                static_cast<REGSAM>(rt::lib::intOr(f, 3, registry::kReadAccess)), key);
    f.setRef(4, Value::integer(registry::numberFromKey(key)));
    return code(rc);
}

// REGCREATEKEY(nKey, cSubKey, @nResult)
Value fnRegCreateKey(Frame& f) {
    HKEY key = nullptr;
    LONG rc = registry::createKey(keyArg(f, 1), rt::lib::textOr(f, 2), registry::fullAccess(), key);
    f.setRef(3, Value::integer(registry::numberFromKey(key)));
    return code(rc);
}

// REGQUERYVALUEEX(nKey, cName, @nType, @cData, @nSize): at most 1,024 bytes; a longer value
// answers ERROR_MORE_DATA with the size it needs and no data.
Value fnRegQueryValueEx(Frame& f) {
    registry::ValueData data;
    size_t needed = 0;
    LONG rc = registry::queryValue(keyArg(f, 1), rt::lib::textOr(f, 2), registry::kQueryBuffer, data, needed);
    if (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
        f.setRef(3, Value::integer(data.type));
        f.setRef(4, Value::string(data.bytes));
        f.setRef(5, Value::integer(static_cast<int64_t>(needed)));
    }
    return code(rc);
}

// REGSETVALUEEX(nKey, cName, nType, cData, nSize): the first nSize bytes of cData (never
// more than it has); a number as cData is stored as its 4 bytes.
Value fnRegSetValueEx(Frame& f) {
    std::string bytes;
    if (f.arg(4).isNumber()) {
        auto n = static_cast<uint32_t>(f.arg(4).asInt64());
        bytes.assign(reinterpret_cast<const char*>(&n), sizeof n);
    } else {
        bytes = rt::lib::textOr(f, 4);
    }
    int64_t size = rt::lib::intOr(f, 5, static_cast<int64_t>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(bytes.size()))));
    return code(registry::setValue(keyArg(f, 1), rt::lib::textOr(f, 2),
                                   static_cast<DWORD>(rt::lib::intOr(f, 3, REG_SZ)), bytes));
}

Value fnRegDeleteKey(Frame& f) { return code(registry::deleteKey(keyArg(f, 1), rt::lib::textOr(f, 2))); }
Value fnRegCloseKey(Frame& f) { return code(registry::closeKey(keyArg(f, 1))); }

// SETTASKMANAGER(lEnable): the current user's policy value DisableTaskMgr, 0 or 1.
Value fnSetTaskManager(Frame& f) {
    HKEY key = nullptr;
    LONG rc = registry::createKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                                  registry::fullAccess(), key);
    if (rc != ERROR_SUCCESS) return Value();
    uint32_t disable = f.arg(1).asLogical() ? 0 : 1;
    registry::setValue(key, "DisableTaskMgr", REG_DWORD, std::string(reinterpret_cast<const char*>(&disable), 4));
    registry::closeKey(key);
    return Value();
}

}  // namespace

void registerRegistryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"REGOPENKEYEX", fnRegOpenKeyEx},   {"REGCREATEKEY", fnRegCreateKey},
        {"REGQUERYVALUEEX", fnRegQueryValueEx}, {"REGSETVALUEEX", fnRegSetValueEx},
        {"REGDELETEKEY", fnRegDeleteKey},   {"REGCLOSEKEY", fnRegCloseKey},
        {"SETTASKMANAGER", fnSetTaskManager},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
