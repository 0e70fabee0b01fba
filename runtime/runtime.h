// The one process-wide run-time: settings, functions, memory variables, classes, the call
// stack with its value stack, and the error block. It is the only holder of mutable global
// state; everything else reaches it through rt::runtime().
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/classes.h"
#include "runtime/expr/textcache.h"
#include "runtime/frame.h"
#include "runtime/memvars.h"
#include "runtime/settings.h"
#include "runtime/symbols.h"
#include "runtime/value.h"

namespace rt {

namespace tables { class AreaRegistry; }
struct LibraryState;   // runtime/lib/libstate.h

// Limits, named once.
constexpr int kMaxCallDepth = 1500;          // nested calls before "stack overflow"
constexpr size_t kValueStackSize = 1 << 18;  // slots for parameters and locals of all frames

// What user data may make the run-time build. Beyond a limit the operation raises an error
// object ("String overflow" for a text, "Bound error" for an array) before any memory is
// asked for; a refused allocation below it raises "Memory low" (error.h).
struct DataLimits {
    int64_t maxTextLength = int64_t(1) << 30;     // bytes of one text (+, -, REPLICATE, SPACE)
    int64_t maxArrayElements = int64_t(1) << 22;  // elements of one array (ARRAY, AADD, ASIZE)
};

class Runtime {
public:
    // Every operator and call asks for it, so the answer is one load once the run-time is
    // made and its library registered; until then (and during the registration, which asks
    // for it again) first() makes it.
    static Runtime& get() {
        if (Runtime* r = ready_) [[likely]] return *r;
        return first();
    }
    ~Runtime();

    Settings settings;
    SymbolTable symbols;
    Memvars memvars;
    ClassRegistry classes;
    Value errorBlock;
    int exitCode = 0;
    std::vector<std::string> exitProcedures;   // run when the main procedure returns or on QUIT
    std::vector<std::string> initProcedures;   // run before the main procedure
    bool netErr = false;                       // NETERR()
    std::function<void(const std::string&)> showFatal;  // UI hook for unrecoverable errors
    std::string traceFile;                     // TRACELOG target; empty: tracing off (trace.h)
    // The library's keyboard, console output, character screen and field access, reached
    // through their accessors (lib/libstate.h).
    std::unique_ptr<LibraryState> library;
    expr::TextState texts;                     // compiled expression texts (expr/textcache.h)
    std::shared_ptr<tables::AreaRegistry> workAreas;  // the open tables (tables/workarea.h), made on first use
    DataLimits limits;
    // The process is ending (its exit handlers run): an unrecoverable error then ends it at
    // once instead of running the exit handlers a second time (error.h, fatalError).
    bool ending = false;

    // --- calls (each pushes a named frame) ---
    Value call(Symbol& s, std::span<const Value> args, const Value& self = Value());
    // As call, for arguments the caller gives up for the call (the interpreter's operand
    // stack): a C++ function's frame takes them where they lie, uncopied.
    Value callWith(Symbol& s, std::span<Value> args);
    Value call(std::string_view name, std::span<const Value> args);
    Value call(std::string_view name, std::initializer_list<Value> args = {});
    Value evalBlock(const Value& block, std::span<const Value> args);
    Value evalBlock(const Value& block, std::initializer_list<Value> args = {});

    // --- call stack; level 0 is the innermost frame ---
    int depth() const { return depth_; }
    Frame* frameAt(int level);            // nullptr beyond the outermost
    Frame& current() { return frames_[depth_ - 1]; }

    // Pushes a frame for `nArgs` arguments (copied) plus extra parameter and local slots.
    // Use FrameGuard rather than calling these directly.
    Frame& pushFrame(std::string_view name, std::span<const Value> args, int paramSlots, int localSlots) {
        int pc = static_cast<int>(args.size());
        int np = paramSlots > pc ? paramSlots : pc;
        size_t need = static_cast<size_t>(np) + static_cast<size_t>(localSlots < 0 ? 0 : localSlots);
        if (depth_ >= kMaxCallDepth || sp_ + need > kValueStackSize) [[unlikely]] stackOverflow(name);
        Frame& f = nextFrame(name, stack_.get() + sp_, pc, np, localSlots < 0 ? 0 : localSlots);
        for (int i = 0; i < pc; ++i) f.slots[i] = args[static_cast<size_t>(i)];
        sp_ += need;
        ++depth_;
        return f;
    }
    // Pushes a frame whose parameters are `args` where they lie (no slots of its own): for a
    // C++ function called with values its caller gives up, which outlive the frame.
    Frame& pushFrameOver(std::string_view name, std::span<Value> args) {
        if (depth_ >= kMaxCallDepth) [[unlikely]] stackOverflow(name);
        // Its frame's own slots start at sp_: the pop has nothing of the value stack to clear.
        Frame& f = nextFrame(name, args.data(), static_cast<int>(args.size()), static_cast<int>(args.size()), 0);
        ++depth_;
        return f;
    }
    void popFrame() {
        Frame& f = frames_[depth_ - 1];
        memvars.popTo(f.privateBase);
        for (size_t i = f.stackBase; i < sp_; ++i) stack_[i].clear();
        sp_ = f.stackBase;
        f.selfValue.clear();
        --depth_;
    }

private:
    Runtime();
    // The next frame with every field set anew (the last pop left Self nil and the slots
    // beyond it nil): no whole Frame is made and assigned on each call.
    [[gnu::always_inline]] Frame& nextFrame(std::string_view name, Value* slots, int pcount, int nParams, int nLocals) {
        Frame& f = frames_[depth_];
        f.name = name;
        f.line = 0;
        f.module = {};
        f.symbol = nullptr;
        f.methodClass = nullptr;
        f.message = {};
        f.slots = slots;
        f.stackBase = sp_;
        f.pcount = pcount;
        f.nParams = nParams;
        f.nLocals = nLocals;
        f.privateBase = memvars.privateMark();
        f.depth = depth_ + 1;
        return f;
    }
    static Runtime& first();
    [[noreturn]] static void stackOverflow(std::string_view name);
    static inline Runtime* ready_ = nullptr;   // the one run-time, written once by first()
    bool libraryRegistered_ = false;
    std::unique_ptr<Frame[]> frames_;
    std::unique_ptr<Value[]> stack_;
    size_t sp_ = 0;
    int depth_ = 0;
};

inline Runtime& runtime() { return Runtime::get(); }

// Pushes a frame on construction and pops it (privates released) on destruction, also
// when an exception passes.
class FrameGuard {
public:
    // Inline: every call and every evaluation of a formula passes here.
    [[gnu::always_inline]] FrameGuard(std::string_view name, std::span<const Value> args, int paramSlots = 0, int localSlots = 0)
        : f_(runtime().pushFrame(name, args, paramSlots, localSlots)) {}
    // A frame over arguments the caller gives up, where they lie (Runtime::pushFrameOver).
    static constexpr struct InPlace {} inPlace{};
    [[gnu::always_inline]] FrameGuard(InPlace, std::string_view name, std::span<Value> args)
        : f_(runtime().pushFrameOver(name, args)) {}
    [[gnu::always_inline]] ~FrameGuard() { runtime().popFrame(); }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    Frame& frame() { return f_; }
private:
    Frame& f_;
};

// Runs a block in a frame of its own (the block keeps itself for its run, BlockData::run).
// Inline: a formula evaluated from its compiled text runs its block here.
inline Value runBlock(BlockData& data, std::span<const Value> args) {
    FrameGuard g(data.frameName(), args, data.paramSlots(), data.localSlots());
    return data.run(g.frame());
}

// A code block around a C++ callable (tests, error blocks built by the run-time).
Value nativeBlock(std::function<Value(Frame&)> fn, std::string name = "(b)");

}  // namespace rt
