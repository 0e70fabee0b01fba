// Loose conversions scripts use on values of any type: to a number, to text, to a number
// when the text holds one, and to a logical.
#include <cstdint>
#include <string>

#include "runtime/lib/datetext.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/scriptmath.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// ASNUMBER(u): a number as it is; a date the days from it to today; a text the sum of its
// character codes; a logical 1 or 0; anything else 0.
Value fnAsNumber(Frame& f) {
    const Value& u = f.arg(1);
    if (u.isNumber()) return u;
    if (u.isDate()) return Value::integer(localNow().julian - u.julian());
    if (u.isString()) {
        int64_t sum = 0;
        for (unsigned char c : u.str()) sum += c;
        return Value::integer(sum);
    }
    if (u.isLogical()) return Value::integer(u.asLogical() ? 1 : 0);
    return Value::integer(0);
}

// ASSTRING(u): a number as STR shows it; a date by SET DATE; a text as it is; a logical
// "1" or "0"; anything else "".
Value fnAsString(Frame& f) {
    const Value& u = f.arg(1);
    if (u.isNumber()) return Value::string(strText(u, -1, -1));
    if (u.isDate()) return Value::string(dateText(u.julian()));
    if (u.isString()) return u;
    if (u.isLogical()) return Value::string(u.asLogical() ? "1" : "0");
    return Value::string(std::string_view());
}

// UVALTONUM(u): a number as it is; a text its value, except that a text worth 0 other than
// "0" itself is no number and stays text; anything else 0.
Value fnUValToNum(Frame& f) {
    const Value& u = f.arg(1);
    if (u.isNumber()) return u;
    if (u.isString()) {
        Value n = numberFromText(u.str());
        if (n.asDouble() == 0 && u.str() != "0") return u;
        return n;
    }
    return Value::integer(0);
}

// LRETLOGICAL(u): a logical as it is; a text true when it occurs in "T"; anything else false.
Value fnLRetLogical(Frame& f) {
    const Value& u = f.arg(1);
    if (u.isLogical()) return u;
    if (u.isString()) return opContains(u, Value::string("T"));
    return Value::logical(false);
}

}  // namespace

void registerScriptValueFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ASNUMBER", fnAsNumber}, {"ASSTRING", fnAsString}, {"UVALTONUM", fnUValToNum}, {"LRETLOGICAL", fnLRetLogical},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
