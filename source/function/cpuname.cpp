// GETCPU: the processor's name as the system records it.
#include "source/classes/prelude.h"
#include "source/wincore.h"
#include "source/winapi/regtext.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {

// GETCPU(): "ProcessorNameString" of the first processor; "" when the system has none.
Value fnGetCpu(Frame&) {
    auto name = registryText(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                             L"ProcessorNameString");
    return Value::string(name ? ansiFromWide(*name) : std::string());
}

}  // namespace

void registerCpuName() { rt::runtime().symbols.defineLibrary("GETCPU", fnGetCpu); }

}  // namespace win
