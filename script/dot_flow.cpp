/*
 * Keeps a stack of branch flags and exposes it to script code through functions registered by
 * name. Opening a structure pushes a flag, a middle clause rewrites the top one, and an end pops
 * it. The registered functions share the one stack behind dotFlow(), so state carries over from
 * one call to the next and each opening needs its own end.
 */
#include "script/dot_flow.h"

#include "runtime/error.h"
#include "runtime/frame.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace script {

bool DotFlow::setIf(bool cond) {
    // The conditional covers the whole `||`: IF .T. above a false flag pushes false, and its END
    // still finds a flag to pop.
    bool on = flags_.empty() || flags_.back() ? cond : false;
    flags_.push_back(on);
    return on;
}

void DotFlow::setDoCase() { flags_.push_back(false); }

bool DotFlow::setElseIf(bool cond) {
    // A false flag below the top means the enclosing branch is off, so the top is left untouched.
    if (flags_.empty() || enclosingOff()) return false;
    bool top = !flags_.back();
    if (top) top = cond;
    flags_.back() = top;
    return top;
}

bool DotFlow::setElse() {
    if (flags_.empty() || enclosingOff()) return false;
    flags_.back() = !flags_.back();
    return flags_.back();
}

int DotFlow::setEnd(bool endCase) {
    if (flags_.empty()) {
        rt::ErrorInfo e;
        e.subsystem = "PP";
        e.subCode = 9002;
        e.operation = "Flow";
        e.description = endCase ? "ENDCAE with no DOCASE in sight!" : "END with no IF in sight!";
        rt::Value err = rt::newError(e);
        // The block's answer is dropped: the break follows even when the block returns.
        rt::runtime().evalBlock(rt::runtime().errorBlock, {err});
        throw rt::BreakSignal{err};
    }
    flags_.pop_back();
    return depth();
}

DotFlow& dotFlow() {
    static DotFlow flow;   // module state of the interpreter, one per process
    return flow;
}

namespace {

bool argTrue(rt::Frame& f) { return f.arg(1).asLogical(); }

rt::Value fnSetIf(rt::Frame& f) { return rt::Value::logical(dotFlow().setIf(argTrue(f))); }
rt::Value fnSetElseIf(rt::Frame& f) { return rt::Value::logical(dotFlow().setElseIf(argTrue(f))); }
rt::Value fnSetElse(rt::Frame&) { return rt::Value::logical(dotFlow().setElse()); }
rt::Value fnSetEnd(rt::Frame&) { return rt::Value::integer(dotFlow().setEnd(false)); }
rt::Value fnSetDoCase(rt::Frame&) { dotFlow().setDoCase(); return rt::Value::logical(false); }
rt::Value fnSetEndCase(rt::Frame&) { return rt::Value::integer(dotFlow().setEnd(true)); }

}  // namespace

void registerDotFlowFunctions() {
    // CASE can share ELSEIF's function because DO CASE pushes false, like an IF that failed.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"__SETIF", fnSetIf}, {"__SETELSEIF", fnSetElseIf}, {"__SETELSE", fnSetElse}, {"__SETEND", fnSetEnd},
        {"__SETDOCASE", fnSetDoCase}, {"__SETCASE", fnSetElseIf}, {"__SETOTHERWISE", fnSetElse},
        {"__SETENDCASE", fnSetEndCase},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace script
