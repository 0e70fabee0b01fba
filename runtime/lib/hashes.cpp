// HASH(): a hash built from key and value pairs; keys keep the order they were given in.
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// HASH([xKey1, xValue1, ...]): a key given twice keeps its first place and its last value.
// An odd number of arguments or a nil key is an argument error.
Value fnHash(Frame& f) {
    if (f.count() % 2 != 0) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    for (int i = 1; i <= f.count(); i += 2)
        if (f.arg(i).isNil()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value h = Value::hash();
    for (int i = 1; i <= f.count(); i += 2) h.hsh()->put(f.arg(i)) = f.arg(i + 1);
    return h;
}

}  // namespace

void registerHashFunctions() {
    runtime().symbols.defineLibrary("HASH", fnHash);
}

}  // namespace rt
