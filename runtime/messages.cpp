// Message sends: data access with type checks, native and block methods, Super, and the
// unknown-message path (the class's handler or BASE/1004, BASE/1005).
#include <cctype>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

namespace rt {

namespace {

// Declared types that assignments enforce: logical and numeric (first letter decides).
bool typeAccepts(const std::string& typeName, const Value& v) {
    // Nil passes whatever type is declared, so typed data can always be reset to nil; data with no
    // declared type takes anything.
    if (v.isNil() || typeName.empty()) return true;
    // Only the first letter counts, in either case: "Numeric" and "n" both reach 'N'. The cast
    // keeps toupper defined for characters above 127, which a signed char holds as negative
    // numbers.
    switch (std::toupper(static_cast<unsigned char>(typeName[0]))) {
        case 'L': return v.isLogical();
        case 'N': return v.isNumber();
        default: return true;
    }
}

// A value of the wrong type raises BASE/44 allowing a default: the assignment is then skipped.
bool assignmentAllowed(const DataDecl& decl, const Value& v, std::string_view msg) {
    if (typeAccepts(decl.typeName, v)) return true;
    ErrorInfo e;
    e.genCode = eg::Arg;
    e.subCode = 44;
    e.description = "Assigned value is wrong class";
    e.operation = std::string(msg);
    e.args = {v};
    e.canDefault = true;
    // The answer of launchError is dropped: once it returns, whatever was chosen there, the result
    // is false and the caller leaves the slot as it was.
    launchError(newError(e));
    return false;
}

Value accessData(const Value& self, const Method& m, std::span<const Value> args) {
    const ClassDef* owner = m.owner;
    Value* slot = nullptr;
    const DataDecl* decl = nullptr;
    if (m.kind == MethodKind::ClassData) {
        // Class data lives in the declaring class, shared by subclasses' instances too.
        auto* holder = const_cast<ClassDef*>(owner);
        // A negative index becomes a huge size_t here, so the two bounds checks below reject it as
        // well.
        size_t i = static_cast<size_t>(m.index);
        if (i < holder->classData.size()) slot = &holder->classData[i];
        if (i < holder->classDataDecl.size()) decl = &holder->classDataDecl[i];
    } else if (ObjectData* o = self.obj()) {
        size_t i = static_cast<size_t>(m.index);
        if (m.index >= 0 && i < o->slots.size()) slot = &o->slots[i];   // cleared by the collector: none
        if (m.index >= 0 && i < o->cls->data.size()) decl = &o->cls->data[i];
    }
    if (!m.assign) return slot ? *slot : Value();
    // The value is stored dereferenced, so data never aliases the caller's variable; an assignment
    // sent without an argument stores nil.
    Value v = args.empty() ? Value() : args[0].deref();
    // A refused assignment evaluates to the value still held, not to the one offered.
    if (decl && !assignmentAllowed(*decl, v, m.name)) return slot ? *slot : Value();
    // Without a slot nothing is stored, yet the expression still yields the assigned value.
    if (slot) *slot = v;
    return v;
}

Value runNative(NativeFn fn, const Value& self, const ClassDef* cls, std::string_view frameName,
                std::string_view msg, std::span<const Value> args) {
    FrameGuard g(frameName, args);
    Frame& f = g.frame();
    f.selfValue = self;
    f.methodClass = cls;
    f.message = msg;
    return fn(f);
}

// A block method runs under a frame named for the method, with (Self, args...).
Value runBlock(const Method& m, const Value& self, std::string_view msg, std::span<const Value> args) {
    // The frame receives the arguments as sent, without Self; only the block's own list is shifted
    // by one. A send with two arguments gives the block three, Self first.
    FrameGuard g(m.frameName, args);
    Frame& f = g.frame();
    f.selfValue = self;
    f.methodClass = m.owner;
    f.message = msg;
    std::vector<Value> blockArgs;
    blockArgs.reserve(args.size() + 1);
    blockArgs.push_back(self);
    blockArgs.insert(blockArgs.end(), args.begin(), args.end());
    return runtime().evalBlock(m.block, std::span<const Value>(blockArgs));
}

Value invoke(const Value& self, const Method& m, std::string_view msg, std::span<const Value> args) {
    switch (m.kind) {
        case MethodKind::Data:
        case MethodKind::ClassData: return accessData(self, m, args);
        case MethodKind::Native: return runNative(m.native, self, m.owner, m.frameName, msg, args);
        case MethodKind::Block: return runBlock(m, self, msg, args);
        // A virtual method has no body to run, so it answers nil instead of raising an error.
        case MethodKind::Virtual: break;
    }
    return Value();
}

}  // namespace

Value raiseMessageNotFound(const Value& receiver, std::string_view message, std::span<const Value> args) {
    const Value& self = receiver.deref();
    std::string msg = upperName(message);
    ErrorInfo e;
    // A leading underscore marks an assignment: "_NAME" raises 1005, "NAME" raises 1004.
    bool assign = !msg.empty() && msg[0] == '_';
    e.genCode = assign ? eg::NoVarMethod : eg::NoMethod;
    e.subCode = assign ? 1005 : 1004;
    e.severity = es::Error;
    e.description = "Message not found";
    e.operation = className(self) + ":" + msg;
    e.args.reserve(args.size() + 1);
    // The receiver goes first among the error's arguments, so a send with two arguments reports
    // three.
    e.args.push_back(self);
    for (const Value& a : args) e.args.push_back(a.deref());
    return raiseSubst(std::move(e));
}

namespace {

// May be null for a value that is not an object and whose type has no class, so callers test the
// result before searching it.
const ClassDef* classOf(const Value& v) {
    if (ObjectData* o = v.obj()) return o->cls;
    return runtime().classes.typeClass(v.type());
}

}  // namespace

// Tries the class's method, then its onError handler, then raises the error. The handler runs with
// the original message and arguments, under a frame named "CLASS:MESSAGE".
Value send(const Value& receiver, std::string_view msg, std::span<const Value> args) {
    const Value& self = receiver.deref();
    std::string up = upperName(msg);
    if (const ClassDef* c = classOf(self)) {
        if (const Method* m = c->find(up)) return invoke(self, *m, up, args);
        if (c->onError) {
            std::string frameName = c->upper + ":" + up;
            return runNative(c->onError, self, c, frameName, up, args);
        }
    }
    return raiseMessageNotFound(self, up, args);
}

Value send(const Value& receiver, std::string_view msg, std::initializer_list<Value> args) {
    return send(receiver, msg, std::span<const Value>(args.begin(), args.size()));
}

// Searches the parents of `from`, not the receiver's class, in their stored order; the first one
// that finds the message wins. The method still runs on the receiver itself. No onError handler is
// tried here.
Value sendSuper(const Value& self, const ClassDef* from, std::string_view msg, std::span<const Value> args) {
    const Value& s = self.deref();
    std::string up = upperName(msg);
    if (from) {
        for (const ClassDef* p : from->parents)
            if (const Method* m = p->find(up)) return invoke(s, *m, up, args);
    }
    return raiseMessageNotFound(s, up, args);
}

// Counts only methods that are found: a class that would merely catch the message in onError does
// not answer it.
bool answers(const Value& receiver, std::string_view msg) {
    const ClassDef* c = classOf(receiver.deref());
    return c && c->find(upperName(msg)) != nullptr;
}

// --- selectors ---

Selector::Selector(std::string_view message) : upper_(upperName(message)) {}

const Method* Selector::methodFor(const ClassDef* c) const {
    // Remembers one class at a time. A miss is kept too, as null, so repeated sends of an unknown
    // message to the same class do not search again.
    if (c != cachedClass_) {
        cachedMethod_ = c ? c->find(upper_) : nullptr;
        cachedClass_ = c;
    }
    return cachedMethod_;
}

Value Selector::send(const Value& receiver, std::span<const Value> args) const {
    const Value& self = receiver.deref();
    if (const ClassDef* c = classOf(self)) {
        if (const Method* m = methodFor(c)) return invoke(self, *m, upper_, args);
        // The joined frame name is a temporary that lives until the end of this statement, hence
        // for the whole run of the handler.
        if (c->onError) return runNative(c->onError, self, c, c->upper + ":" + upper_, upper_, args);
    }
    return raiseMessageNotFound(self, upper_, args);
}

Value Selector::sendSuper(const Value& self, const ClassDef* from, std::span<const Value> args) const {
    if (from != cachedFrom_) {
        // Cleared first because the loop may not run at all (null `from`, no parents), which would
        // leave the previous class's method in place.
        cachedSuper_ = nullptr;
        if (from) {
            for (const ClassDef* p : from->parents)
                if ((cachedSuper_ = p->find(upper_))) break;
        }
        cachedFrom_ = from;
    }
    const Value& s = self.deref();
    if (cachedSuper_) return invoke(s, *cachedSuper_, upper_, args);
    return raiseMessageNotFound(s, upper_, args);
}

bool Selector::answeredBy(const Value& receiver) const {
    const ClassDef* c = classOf(receiver.deref());
    return c && methodFor(c) != nullptr;
}

// Nil for anything but an object, even when its type has a class that knows the message, and for
// an object whose class has only an onError handler.
Value Selector::sendIf(const Value& receiver, std::initializer_list<Value> args) const {
    if (!receiver.deref().isObject() || !answeredBy(receiver)) return Value();
    return (*this)(receiver, args);
}

}  // namespace rt
