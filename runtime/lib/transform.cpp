// TRANSFORM(xValue, cPicture): a value as text by a picture (picture.h).
#include "runtime/lib/argcheck.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/textlib.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Checks that a value is of a type a picture can lay out, then hands it to picture::format. C++
// callers come in through picture::transform and TRANSFORM through its Frame, and both refuse
// other types with the same sub-code.
constexpr int kTransformSubCode = 1122;

bool transformable(const Value& v) {
    return v.isString() || v.isNumber() || v.isDate() || v.isDateTime() || v.isLogical();
}

}  // namespace

std::string picture::transform(const Value& v, std::string_view picture) {
    // There is no Frame here, so the error is raised by function name with both arguments, and the
    // text of what the raise returns becomes the result.
    if (!transformable(v))
        return lib::raiseArgError("TRANSFORM", {v, Value::string(picture)}, kTransformSubCode).str();
    return format(v, picture);
}

namespace lib {

namespace {

Value fnTransform(Frame& f) {
    const Value& v = f.arg(1);
    if (!transformable(v) || !optString(f, 2)) return raiseArgError(f, kTransformSubCode);
    return Value::string(picture::format(v, f.arg(2).str()));
}

}  // namespace

void registerPictureFunctions() { runtime().symbols.defineLibrary("TRANSFORM", fnTransform); }

}  // namespace lib

}  // namespace rt
