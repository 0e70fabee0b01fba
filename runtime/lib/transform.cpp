// TRANSFORM(xValue, cPicture): a value as text by a picture (picture.h).
#include "runtime/lib/argcheck.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/textlib.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

Value fnTransform(Frame& f) {
    const Value& v = f.arg(1);
    bool formattable = v.isString() || v.isNumber() || v.isDate() || v.isDateTime() || v.isLogical();
    if (!formattable || !optString(f, 2)) return raiseArgError(f, 1122);
    return Value::string(picture::format(v, f.arg(2).str()));
}

}  // namespace

void registerPictureFunctions() { runtime().symbols.defineLibrary("TRANSFORM", fnTransform); }

}  // namespace rt::lib
