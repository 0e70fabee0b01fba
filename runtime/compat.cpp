// Object and message functions callable by name, and the legacy entry points that older
// code still calls (they answer a fixed value and do nothing else).
#include "runtime/compat.h"

#include "runtime/lib/argcheck.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

using lib::argsFrom;

// "Refresh()" and "Refresh" are the same message.
std::string withoutParens(std::string msg) {
    for (size_t at; (at = msg.find("()")) != std::string::npos;) msg.erase(at, 2);
    return msg;
}

// OSEND(oObj, cMsg, args...)
Value fnOSend(Frame& f) {
    return send(f.arg(1), withoutParens(f.arg(2).str()), argsFrom(f, 3));
}

// ASEND(aObjects, cMsg, args...): the message to every element; the answers are dropped.
Value fnASend(Frame& f) {
    Value list = f.arg(1);   // kept alive while the sends run
    ArrayData* a = list.arr();
    if (!a) return Value();
    std::string msg = withoutParens(f.arg(2).str());
    std::span<const Value> args = argsFrom(f, 3);
    for (size_t i = 0; i < a->size(); ++i) {   // a send may resize the array
        Value target = a->items[i];
        send(target, msg, args);
    }
    return Value();
}

Value fnOClone(Frame& f) { return cloneObject(f.arg(1)); }

// CHILDLEVEL(oObj, oClass): 1 when oObj is of oClass's class or derives from it.
Value fnChildLevel(Frame& f) {
    const Value& obj = f.arg(1);
    const Value& of = f.arg(2);
    std::string name;
    if (ObjectData* o = of.obj()) name = o->cls->upper;
    else if (of.isString()) name = of.str();
    if (name.empty() || !obj.isObject()) return Value::integer(0);
    return Value::integer(isKindOf(obj, name) ? 1 : 0);
}

// _GENERROR(nSubCode, cClassName, cMsg): the error object of an unknown message.
Value fnGenError(Frame& f) {
    ErrorInfo e;
    e.subCode = static_cast<int>(f.arg(1).asInt64());
    e.genCode = e.subCode == 1005 ? eg::NoVarMethod : e.subCode == 1004 ? eg::NoMethod : 0;
    e.severity = es::Error;
    e.description = "Message not found";
    e.operation = f.arg(2).str() + ":" + f.arg(3).str();
    return newError(e);
}

// _CLSSETERROR(oError): the current error block's answer to the error.
Value fnClsSetError(Frame& f) {
    Runtime& r = runtime();
    Value block = r.errorBlock;
    return r.evalBlock(block, {f.arg(1)});
}

Value answerZero(Frame&) { return Value::integer(0); }
Value answerEmptyText(Frame&) { return Value::string(std::string_view()); }
Value fnGetFreeSystemResources(Frame& f) { return Value::integer(freeSystemResources(static_cast<int>(f.arg(1).asInt64()))); }

}  // namespace

int freeSystemResources(int) { return 90; }

void registerCompatFunctions() {
    SymbolTable& s = runtime().symbols;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"OSEND", fnOSend}, {"ASEND", fnASend}, {"OCLONE", fnOClone}, {"CHILDLEVEL", fnChildLevel},
        {"_GENERROR", fnGenError}, {"_CLSSETERROR", fnClsSetError}, {"VBXCLASSNAME", answerEmptyText},
        {"GETFREESYSTEMRESOURCES", fnGetFreeSystemResources},
    };
    rt::defineLibrary(kFunctions);

    for (const char* name : {"ULOADOBJECT", "VBXEVENT", "LOADVBX", "TVBCONTROL", "WINDOWSFIX", "SETMULTIPLE"})
        s.defineLibrary(name, answerNil);
    for (const char* name : {"NTXPOS", "NINITDSSIZE", "NSYMPSIZE", "NSTACKSIZE", "NHEAPSIZE"})
        s.defineLibrary(name, answerZero);
}

}  // namespace rt
