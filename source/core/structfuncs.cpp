// THISSTRUCT: the structure the library is filling, kept for the calls that read it back.
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/core.h"

namespace win {

namespace {

Value fnThisStruct(Frame& f) {
    if (f.count() >= 1) coreState().currentStruct = f.arg(1);
    return coreState().currentStruct;
}

}  // namespace

void registerStructFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"THISSTRUCT", fnThisStruct}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
