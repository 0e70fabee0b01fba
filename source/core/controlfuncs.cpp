// SETGRIDSIZE and GETGRIDSIZE: the grid that controls snap to while they are moved or sized.
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/core.h"

namespace win {

namespace {

Value fnSetGridSize(Frame& f) {
    if (f.arg(1).isNumber()) coreState().gridWidth = static_cast<int>(f.arg(1).asInt64());
    if (f.arg(2).isNumber()) coreState().gridHeight = static_cast<int>(f.arg(2).asInt64());
    return Value();
}

Value fnGetGridSize(Frame&) { return Value::array({num(coreState().gridWidth), num(coreState().gridHeight)}); }

}  // namespace

void registerControlFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"SETGRIDSIZE", fnSetGridSize}, {"GETGRIDSIZE", fnGetGridSize}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
