// Call-stack, evaluation and memory functions callable by name.
//
// Levels count from the caller: running in its own frame (level 0 of the stack), PROCNAME(0)
// names the frame that called PROCNAME. The variable-inspection functions (PARAMCOUNT,
// LOCALCOUNT, GETPARAM, GETLOCAL) count their level n as n + 1 levels up from the function
// that calls them.
#include "runtime/callstack.h"

#include <climits>

#include "runtime/gc.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/memoryfigures.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Free memory reported by MEMORY(0..2), in kilobytes: memory is not the limit it once was.
constexpr int64_t kFreeKilobytes = 1048576;

int levelArg(const Frame& f, int i) {
    int64_t n = f.arg(i).asInt64();
    if (n < 0) return -1;
    return n > INT_MAX - 2 ? INT_MAX - 2 : static_cast<int>(n);
}

// The frame n levels up from the caller of the running function (PROCNAME's rule).
Frame* callerFrame(const Frame& f, int extra = 0) {
    int n = levelArg(f, 1);
    return n < 0 ? nullptr : runtime().frameAt(n + 1 + extra);
}

// The frame whose variables PARAMCOUNT(n) and its kind inspect.
Frame* inspectedFrame(const Frame& f) { return callerFrame(f, 1); }

// PROCNAME's level n counts from its caller: n + 1 from its own frame.
int levelFromCaller(const Frame& f) {
    const int n = levelArg(f, 1);
    return n < 0 ? -1 : n + 1;
}

Value fnProcName(Frame& f) { return Value::string(procName(levelFromCaller(f))); }
Value fnProcLine(Frame& f) { return Value::integer(procLine(levelFromCaller(f))); }

Value fnProcFile(Frame& f) {
    Frame* fr = callerFrame(f);
    return Value::string(fr ? fr->module : std::string_view());
}

Value fnPCount(Frame&) {
    Frame* caller = runtime().frameAt(1);
    return Value::integer(caller ? caller->pcount : 0);
}

// EVAL(bBlock, args...): by-reference arguments are passed on as references.
Value fnEval(Frame& f) {
    std::span<const Value> args;
    if (f.count() > 1) args = std::span<const Value>(f.slots + 1, static_cast<size_t>(f.count() - 1));
    return runtime().evalBlock(f.arg(1), args);
}

// IIF(lCondition, xTrue, xFalse), also IF(): the second argument when the condition is .T.,
// the third when .F. Called by name both are already evaluated; compiled code picks one
// before evaluating it.
Value fnIif(Frame& f) {
    if (!f.arg(1).isLogical()) return lib::raiseArgError(f, 1066);
    return f.arg(1).asLogical() ? f.arg(2) : f.arg(3);
}

Value fnParamCount(Frame& f) {
    Frame* fr = inspectedFrame(f);
    return Value::integer(fr ? fr->nParams : 0);
}

Value fnLocalCount(Frame& f) {
    Frame* fr = inspectedFrame(f);
    return Value::integer(fr ? fr->nLocals : 0);
}

Value fnGetParam(Frame& f) {
    Frame* fr = inspectedFrame(f);
    int64_t i = f.arg(2).asInt64();
    if (!fr || i < 1 || i > fr->nParams) return Value();
    return fr->slots[i - 1].deref();
}

Value fnGetLocal(Frame& f) {
    Frame* fr = inspectedFrame(f);
    int64_t i = f.arg(2).asInt64();
    if (!fr || i < 1 || i > fr->nLocals) return Value();
    return fr->slots[fr->nParams + i - 1].deref();
}

Value fnNStatics(Frame&) { return Value::integer(0); }

Value fnMemUsed(Frame&) { return Value::integer(memUsed()); }
Value fnMemMax(Frame&) { return Value::integer(memMax()); }
Value fnMemory(Frame& f) { return Value::integer(memory(f.arg(1).asInt64())); }

}  // namespace

std::string procName(int level) {
    Frame* fr = level < 0 ? nullptr : runtime().frameAt(level);
    return std::string(fr ? fr->name : std::string_view());
}

int64_t procLine(int level) {
    Frame* fr = level < 0 ? nullptr : runtime().frameAt(level);
    return fr ? fr->line : 0;
}

int64_t memUsed() { return memoryStats().inUse; }
int64_t memMax() { return memoryStats().highest; }

int64_t memory(int64_t which) {
    switch (which) {
        case 0:
        case 1:
        case 2: return kFreeKilobytes;
        case 1001: return memoryStats().inUse;
        case 1002: return memoryStats().highest;
        case -1: return static_cast<int64_t>(gcCollect());
        default: return 0;
    }
}

std::vector<FrameInfo> captureFrames(int fromLevel) {
    Runtime& r = runtime();
    std::vector<FrameInfo> frames;
    for (int level = fromLevel < 0 ? 0 : fromLevel; Frame* fr = r.frameAt(level); ++level) {
        FrameInfo info;
        info.name = std::string(fr->name);
        info.line = fr->line;
        info.module = std::string(fr->module);
        for (int i = 0; i < fr->nParams; ++i) info.params.push_back(fr->slots[i].deref());
        for (int i = 0; i < fr->nLocals; ++i) info.locals.push_back(fr->slots[fr->nParams + i].deref());
        frames.push_back(std::move(info));
    }
    return frames;
}

void registerCallFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PROCNAME", fnProcName}, {"PROCLINE", fnProcLine}, {"PROCFILE", fnProcFile}, {"PCOUNT", fnPCount},
        {"EVAL", fnEval}, {"IIF", fnIif}, {"IF", fnIif}, {"PARAMCOUNT", fnParamCount}, {"LOCALCOUNT", fnLocalCount},
        {"GETPARAM", fnGetParam}, {"GETLOCAL", fnGetLocal}, {"NSTATICS", fnNStatics}, {"MEMUSED", fnMemUsed},
        {"MEMMAX", fnMemMax}, {"MEMORY", fnMemory}, rt::defineProcedure<gcCollect>("__GCALL"),
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
