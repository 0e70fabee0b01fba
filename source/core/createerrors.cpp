// WNDCREATEERROR and CREATEDLGERROR: the library errors of a window or dialog that could not
// be created, raised by name as the classes raise them.
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/twindow.h"
#include "source/core/core.h"

namespace win {

namespace {

Value fnWndCreateError(Frame& f) { return windowCreateError(f.arg(1)); }
Value fnCreateDlgError(Frame& f) { return dialogCreateError(f.arg(1)); }

}  // namespace

void registerCreateErrorFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"WNDCREATEERROR", fnWndCreateError}, {"CREATEDLGERROR", fnCreateDlgError},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
