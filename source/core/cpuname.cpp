// GETCPU: the processor's name as the system records it.
#include "source/base/prelude.h"
#include "source/core/core.h"
#include "source/winapi/registry.h"

namespace win {

namespace {

// GETCPU(): "ProcessorNameString" of the first processor; "" when the system has none.
Value fnGetCpu(Frame&) {
    HKEY key = nullptr;
    if (registry::openKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                          registry::kReadAccess, key) != ERROR_SUCCESS)
        return Value::string("");
    registry::ValueData data;
    size_t needed = 0;
    LONG read = registry::queryValue(key, "ProcessorNameString", registry::kQueryBuffer, data, needed);
    registry::closeKey(key);
    if (read != ERROR_SUCCESS || data.type != REG_SZ) return Value::string("");
    std::string name = data.bytes.substr(0, data.bytes.find('\0'));
    return Value::string(name);
}

}  // namespace

void registerCpuName() { rt::runtime().symbols.defineLibrary("GETCPU", fnGetCpu); }

}  // namespace win
