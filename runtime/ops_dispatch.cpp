// Operator methods and the errors raised by operators.
#include "runtime/ops_dispatch.h"

#include <span>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/runtime.h"

namespace rt::opdetail {

namespace {

// Runs a method of the character type's class with the string as Self.
Value callTypeMethod(const ClassDef& cls, const Method& m, const Value& self, const Value& arg) {
    // The caller has checked that the method has code to run. A native method reads its operand
    // from the frame's slots and the string from selfValue; the guard pops the frame even when the
    // method throws.
    if (m.kind == MethodKind::Native) {
        const Value args[1] = {arg};
        std::string_view name = m.frameName.empty() ? std::string_view(m.name) : std::string_view(m.frameName);
        FrameGuard g(name, std::span<const Value>(args, 1));
        g.frame().selfValue = self;
        g.frame().methodClass = m.owner ? m.owner : &cls;
        g.frame().message = m.name;
        return m.native(g.frame());
    }
    // A block gets no selfValue here: the string is its first parameter and the other operand its
    // second.
    return runtime().evalBlock(m.block, {self, arg});
}

}  // namespace

// An empty result means that no method applies and the operator goes on with its built-in rule. An
// object on the right is considered only when the left operand is a string.
std::optional<Value> operatorMethod(std::string_view op, const Value& a, const Value& b) {
    if (a.isObject()) {
        if (answers(a, op)) return send(a, op, {b});
        return std::nullopt;
    }
    if (a.isString() && b.isObject()) {
        const ClassDef* cls = runtime().classes.typeClass(Type::String);
        if (!cls) return std::nullopt;
        const Method* m = cls->find(upperName(op));
        if (!m) return std::nullopt;
        // A method of another kind, or one without code, counts as absent.
        if ((m->kind == MethodKind::Native && m->native) || (m->kind == MethodKind::Block && m->block.isBlock()))
            return callTypeMethod(*cls, *m, a, b);
    }
    return std::nullopt;
}

// The operator returns this value as its own result, so a comparison may yield something other
// than a logical.
Value mismatch(int subCode, std::string_view op, std::vector<Value> args) {
    return raiseSubst(argErrorInfo(subCode, op, std::move(args)));
}

Value methodOrMismatch(std::string_view op, int subCode, const Value& a, const Value& b) {
    if (std::optional<Value> r = operatorMethod(op, a, b)) return std::move(*r);
    return mismatch(subCode, op, {a, b});
}

// No test is made here: the caller has already found the divisor to be zero. Both operands go into
// the error, left one first.
Value zeroDivisor(int subCode, std::string_view op, const Value& a, const Value& b) {
    ErrorInfo e;
    e.genCode = eg::ZeroDiv;
    e.subCode = subCode;
    e.description = "Zero divisor";
    e.operation = std::string(op);
    e.args = {a, b};
    e.canSubstitute = true;
    return raiseSubst(std::move(e));
}

// Called in place of building the text, so the error carries the two operands and not a result.
Value stringOverflow(int subCode, std::string_view op, const Value& a, const Value& b) {
    return raiseNamed(eg::StrOverflow, subCode, "String overflow", op, {a, b});
}

}  // namespace rt::opdetail
