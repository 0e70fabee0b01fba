// The classes of the character type: the plain class `Character` and `StringOle`, which is
// attached to the character type so that text combined with an automation object uses the
// object's default value (what the object answers to OleValue).
//
// "Total: " + oCell evaluates "Total: " + oCell:OleValue(). When the object has no default
// value, or the text cannot be combined with it, one argument error is raised for the
// operator with the text and the object as arguments; its substituted value is the result.
#include <optional>
#include <string_view>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

using Operator = Value (*)(const Value&, const Value&);

// The text combined with the default value, or nothing when that fails. A default value that
// is itself an object is not taken: combining the text with it would come back here, with no
// end when an object answers itself.
std::optional<Value> withDefaultValue(const Value& text, const Value& x, Operator apply) {
    try {
        ErrorBlockScope trap(breakBlock());
        Value v = send(x, "OleValue");
        if (v.deref().isObject()) return std::nullopt;
        return apply(text, v);
    } catch (const BreakSignal&) {
        return std::nullopt;
    }
}

Value combine(Frame& f, std::string_view op, int subCode, Operator apply) {
    const Value text = f.self();
    const Value x = f.arg(1);
    if (std::optional<Value> r = withDefaultValue(text, x, apply)) return std::move(*r);
    ErrorInfo e;
    e.genCode = eg::Arg;
    e.subCode = subCode;
    e.severity = es::Error;
    e.description = "argument error";
    e.operation = std::string(op);
    e.args = {text, x};
    return raiseSubst(std::move(e));
}

Value textPlus(Frame& f) { return combine(f, "+", 1081, opAdd); }
Value textMinus(Frame& f) { return combine(f, "-", 1082, opSub); }
Value textEqual(Frame& f) { return combine(f, "=", 1085, opEqual); }
Value textExactEqual(Frame& f) { return combine(f, "==", 1085, opExactEqual); }
Value textNotEqual(Frame& f) { return combine(f, "!=", 1085, opNotEqual); }

}  // namespace

void registerCharacterClasses() {
    ClassBuilder("Character").build();
    const ClassDef* stringOle = ClassBuilder("StringOle", {"Character"})
                                    .method("+", textPlus)
                                    .method("-", textMinus)
                                    .method("=", textEqual)
                                    .method("==", textExactEqual)
                                    .method("!=", textNotEqual)
                                    .build();
    runtime().classes.attachToType(Type::String, stringOle);
}

}  // namespace rt
