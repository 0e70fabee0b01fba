// CREATEDC: a device context for a driver and device, with an optional DEVMODE given as the
// bytes of a string. The string must hold the whole structure its own dmSize and
// dmDriverExtra announce, else GDI would read past it: a shorter one is refused (0).
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

const char* optionalText(const Value& v) { return v.isString() && !v.str().empty() ? v.str().c_str() : nullptr; }

// CREATEDC(cDriver, cDevice, cOutput, cDevMode)
Value fnCreateDC(Frame& f) {
    const Value& mode = f.arg(4);
    std::string devmode;
    if (mode.isString() && !mode.str().empty()) {
        devmode = mode.str();
        constexpr size_t kSizes = offsetof(DEVMODEA, dmDriverExtra) + sizeof(WORD);
        if (devmode.size() < kSizes) return Value::integer(0);
        WORD size = 0, extra = 0;
        std::memcpy(&size, devmode.data() + offsetof(DEVMODEA, dmSize), sizeof size);
        std::memcpy(&extra, devmode.data() + offsetof(DEVMODEA, dmDriverExtra), sizeof extra);
        if (size < kSizes || devmode.size() < static_cast<size_t>(size) + extra) return Value::integer(0);
    }
    return handleValue(CreateDCA(optionalText(f.arg(1)), optionalText(f.arg(2)), optionalText(f.arg(3)),
                                 devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(devmode.data())));
}

}  // namespace

void registerDeviceContextFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"CREATEDC", fnCreateDC}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
