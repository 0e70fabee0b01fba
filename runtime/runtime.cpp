// The run-time holder: calls, frames and the value stack.
#include "runtime/runtime.h"

#include <new>
#include <stdexcept>

#include "runtime/error.h"
#include "runtime/lib/libstate.h"
#include "runtime/library.h"

namespace rt {

namespace {
class NativeBlock final : public BlockData {
public:
    NativeBlock(std::function<Value(Frame&)> fn, std::string name) : fn_(std::move(fn)), name_(std::move(name)) {
        frameName_ = name_;
    }
    Value run(Frame& f) override {
        Ref<NativeBlock> keep(this);   // the callable is not destroyed while it runs
        return fn_(f);
    }
private:
    std::function<Value(Frame&)> fn_;
    std::string name_;
};
}  // namespace

void Frame::setRef(int i, Value v) const {
    if (!isRef(i)) return;
    slots[i - 1].cell()->value = std::move(v);
}

Runtime::Runtime()
    : library(std::make_unique<LibraryState>()), frames_(new Frame[kMaxCallDepth + 1]),
      stack_(new Value[kValueStackSize]) {}

// Variables still holding objects at the end of the process let them go while the classes
// and the call stack their destructors need are still there (members die in reverse order);
// the screen's waiting prompts first, before the process counts as ending.
Runtime::~Runtime() {
    library->screen.prompts.clear();
    ending = true;
    memvars.clearAll();
    errorBlock = Value();
}

Runtime& Runtime::first() {
    static Runtime r;
    if (!r.libraryRegistered_) {
        r.libraryRegistered_ = true;
        registerRuntimeLibrary();
        ready_ = &r;
    }
    return r;
}

Frame* Runtime::frameAt(int level) {
    if (level < 0 || level >= depth_) return nullptr;
    return &frames_[depth_ - 1 - level];
}

void Runtime::stackOverflow(std::string_view name) { throwError(eg::Limit, 1, "Stack overflow", name); }

namespace {

// Runs a C++ function in the frame pushed for it. When memory for what the arguments asked is
// refused, the function's result is the answer to the error, raised (the refused memory given
// back) while its frame still stands.
[[gnu::always_inline]] inline Value runNative(Symbol& s, Frame& f, std::span<const Value> args) {
    f.symbol = &s;
    try {
        return s.native(f);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return raiseMemoryLow(s.name, std::vector<Value>(args.begin(), args.end()));
}

}  // namespace

Value Runtime::call(Symbol& s, std::span<const Value> args, const Value& self) {
    if (s.native) {
        FrameGuard g(s.name, args);
        if (!self.isNil()) g.frame().selfValue = self;   // the last pop left it nil
        return runNative(s, g.frame(), args);
    }
    if (s.proc) {
        Ref<Procedure> keep = s.proc;   // a rebinding during the call must not free the code
        FrameGuard g(s.name, args, keep->paramSlots(), keep->localSlots());
        g.frame().symbol = &s;
        g.frame().selfValue = self;
        return keep->run(g.frame());
    }
    return raiseSubst([&] {
        ErrorInfo e;
        e.genCode = eg::NoFunc;
        e.subCode = 1001;
        e.description = "Undefined function";
        e.operation = s.name;
        e.args.assign(args.begin(), args.end());
        return e;
    }());
}

Value Runtime::callWith(Symbol& s, std::span<Value> args) {
    if (!s.native) return call(s, std::span<const Value>(args.data(), args.size()));
    FrameGuard g(FrameGuard::inPlace, s.name, args);
    return runNative(s, g.frame(), args);
}

Value Runtime::call(std::string_view name, std::span<const Value> args) {
    return call(symbols.intern(name), args);
}

Value Runtime::call(std::string_view name, std::initializer_list<Value> args) {
    return call(symbols.intern(name), std::span<const Value>(args.begin(), args.size()));
}

Value Runtime::evalBlock(const Value& block, std::span<const Value> args) {
    const Value& b = block.deref();
    if (!b.isBlock()) {
        ErrorInfo e;
        e.genCode = eg::NoMethod;
        e.subCode = 1004;
        e.description = "Message not found";
        e.operation = className(b) + ":EVAL";
        e.args.push_back(b);
        return raiseSubst(e);
    }
    return runBlock(*b.blk(), args);
}

Value Runtime::evalBlock(const Value& block, std::initializer_list<Value> args) {
    return evalBlock(block, std::span<const Value>(args.begin(), args.size()));
}

Value nativeBlock(std::function<Value(Frame&)> fn, std::string name) {
    return Value::fromHeap(Type::Block, new NativeBlock(std::move(fn), std::move(name)), true);
}

}  // namespace rt
