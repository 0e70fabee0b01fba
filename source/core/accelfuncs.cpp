// SETACCTABLE: the message loop's accelerator table from an array of {nVirtKey, nFlags, nId};
// without arguments the loop translates none.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/taccel.h"
#include "source/handles.h"
#include "source/core/core.h"

namespace win {

namespace {

Value fnSetAccTable(Frame& f) {
    if (f.count() == 0) {
        replaceLoopAccelTable(nullptr);
        return Value();
    }
    const rt::ArrayData* items = f.arg(1).arr();
    if (!items) return Value();
    HACCEL t = buildAccelTable(*items);
    replaceLoopAccelTable(t);
    return handleValue(t);
}

}  // namespace

void registerAcceleratorFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"SETACCTABLE", fnSetAccTable}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
