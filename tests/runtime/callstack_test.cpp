// PROCNAME and its kind, PCOUNT, EVAL, frame inspection and the memory functions.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/callstack.h"
#include "runtime/gc.h"
#include "runtime/runtime.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;

namespace {

Value callN(std::string_view name, std::initializer_list<Value> args = {}) { return runtime().call(name, args); }

// CST_A (line 11) calls CST_B (line 22), which asks PROCNAME and PROCLINE for levels 0-3.
Value procInfoB(Frame& f) {
    // A native function has no source lines of its own, so it writes its line and module into the
    // frame by hand; PROCLINE and PROCFILE then read them back as 22 and "b.prg".
    f.line = 22;
    f.module = "b.prg";
    std::vector<Value> out;
    // Levels 0 to 2 are CST_B, CST_A and TOP. Level 3 lies past the outermost frame and must
    // answer "" and 0 instead of raising an error.
    for (int level = 0; level <= 3; ++level) {
        out.push_back(callN("PROCNAME", {Value::integer(level)}));
        out.push_back(callN("PROCLINE", {Value::integer(level)}));
    }
    out.push_back(callN("PROCFILE"));
    out.push_back(callN("PROCNAME"));   // no argument: level 0
    return Value::array(std::move(out));
}

Value procInfoA(Frame& f) {
    f.line = 11;
    return callN("CST_B");
}

TEST(CallStack, ProcNameAndLineThroughNativeFrames) {
    runtime().symbols.defineLibrary("CST_A", procInfoA);
    runtime().symbols.defineLibrary("CST_B", procInfoB);
    // The guard puts a frame on the stack with no call behind it, for as long as the guard lives.
    // Seen from CST_B it is level 2.
    FrameGuard top("TOP", {});
    top.frame().line = 5;
    Value info = callN("CST_A");
    EXPECT_EQ(rttest::show(info),
              "{\"CST_B\", 22, \"CST_A\", 11, \"TOP\", 5, \"\", 0, \"b.prg\", \"CST_B\"}");
}

// CST_DEEP(n) sets its line to 100 + n and recurses to n = 7, which asks seven levels up.
Value deep(Frame& f) {
    int64_t n = f.arg(1).asInt64();
    f.line = static_cast<uint32_t>(100 + n);
    if (n < 7) return callN("CST_DEEP", {Value::integer(n + 1)});
    return Value::array(std::vector<Value>{callN("PROCLINE", {Value::integer(7)}),
                                           callN("PROCNAME", {Value::integer(7)}),
                                           callN("PROCLINE", {Value::integer(8)})});
}

TEST(CallStack, SevenLevelsUp) {
    runtime().symbols.defineLibrary("CST_DEEP", deep);
    EXPECT_EQ(rttest::show(callN("CST_DEEP", {Value::integer(0)})), "{100, \"CST_DEEP\", 0}");
}

// PCOUNT itself gets no arguments here, so the 3 expected below can only be the count of its
// caller, CST_PCOUNT. A NIL passed in the middle counts too.
Value askPCount(Frame&) { return callN("PCOUNT"); }

TEST(CallStack, PCountIsTheCallersArgumentCount) {
    runtime().symbols.defineLibrary("CST_PCOUNT", askPCount);
    EXPECT_EQ(callN("CST_PCOUNT", {Value::integer(1), Value(), Value::string("z")}).asInt64(), 3);
    EXPECT_EQ(callN("CST_PCOUNT").asInt64(), 0);
}

TEST(CallStack, EvalPassesArgumentsAndReferences) {
    Value block = nativeBlock([](Frame& f) {
        // The count is 2 because the block is not one of its own arguments. The array is filled
        // before setRef writes, so it still shows "before" while the cell ends up with "written".
        Value seen = Value::array(std::vector<Value>{Value::integer(f.count()), f.arg(1), f.arg(2)});
        f.setRef(2, Value::string("written"));
        return seen;
    });
    auto cell = make<Cell>(Value::string("before"));
    Value result = callN("EVAL", {block, Value::integer(7), Value::byRef(cell.get())});
    EXPECT_EQ(rttest::show(result), "{2, 7, \"before\"}");
    EXPECT_EQ(cell->value.str(), "written");
}

TEST(CallStack, ParamsAndLocalsOfAnOuterFrame) {
    // Two arguments meet three parameters and two locals: slots 1 to 3 are the parameters, the
    // third left NIL, and slots 4 and 5 are the locals.
    FrameGuard proc("PROC", std::vector<Value>{Value::integer(1), Value::string("a")}, 3, 2);
    proc.frame().slot(4) = Value::string("local1");
    proc.frame().slot(5) = Value::integer(99);
    FrameGuard inspector("INSPECTOR", {});   // level 0 for the functions below; PROC is one up

    EXPECT_EQ(callN("PARAMCOUNT", {Value::integer(0)}).asInt64(), 3);
    EXPECT_EQ(callN("LOCALCOUNT", {Value::integer(0)}).asInt64(), 2);
    EXPECT_EQ(callN("GETPARAM", {Value::integer(0), Value::integer(2)}).str(), "a");
    EXPECT_TRUE(callN("GETPARAM", {Value::integer(0), Value::integer(3)}).isNil());
    // Slot 4 exists but holds the first local. A parameter position past the declared three must
    // give NIL and not run on into the locals.
    EXPECT_TRUE(callN("GETPARAM", {Value::integer(0), Value::integer(4)}).isNil());
    EXPECT_EQ(callN("GETLOCAL", {Value::integer(0), Value::integer(1)}).str(), "local1");
    EXPECT_EQ(callN("GETLOCAL", {Value::integer(0), Value::integer(2)}).asInt64(), 99);
    EXPECT_TRUE(callN("GETLOCAL", {Value::integer(0), Value::integer(3)}).isNil());
    EXPECT_EQ(callN("PARAMCOUNT", {Value::integer(5)}).asInt64(), 0);
    EXPECT_EQ(callN("NSTATICS").asInt64(), 0);
}

TEST(CallStack, CaptureFramesCopiesNamesAndVariables) {
    FrameGuard proc("PROC", std::vector<Value>{Value::integer(1)}, 2, 1);
    proc.frame().line = 30;
    proc.frame().module = "proc.prg";
    proc.frame().slot(3) = Value::string("loc");
    FrameGuard inner("INNER", {});

    // Frames come innermost first. PROC got one argument for two parameters, so its second one is
    // copied as NIL, and slot 3 is its first local.
    std::vector<FrameInfo> frames = captureFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].name, "INNER");
    EXPECT_EQ(frames[1].name, "PROC");
    EXPECT_EQ(frames[1].line, 30u);
    EXPECT_EQ(frames[1].module, "proc.prg");
    EXPECT_EQ(rttest::show(Value::array(frames[1].params)), "{1, NIL}");
    EXPECT_EQ(rttest::show(Value::array(frames[1].locals)), "{\"loc\"}");
    EXPECT_EQ(captureFrames(1).size(), 1u);
}

TEST(CallStack, MemoryCollectsCycles) {
    runtime();   // the run-time's own cells exist before the baseline is taken
    gcCollect();
    size_t trackedBefore = gcTrackedCount();
    {
        Value a = Value::array(1);
        // The array now holds a reference to itself, so leaving the scope does not free it and the
        // tracked count stays one above the baseline until a collection.
        a.arr()->items[0] = a;   // only the array itself holds it now
    }
    EXPECT_EQ(gcTrackedCount(), trackedBefore + 1);
    // Asking MEMORY for -1 runs the collection; the next check sees the cycle gone.
    EXPECT_GE(callN("MEMORY", {Value::integer(-1)}).asInt64(), 1);
    EXPECT_EQ(gcTrackedCount(), trackedBefore);

    EXPECT_EQ(callN("MEMORY", {Value::integer(1001)}).asInt64(), memoryStats().inUse);
    EXPECT_EQ(callN("MEMORY", {Value::integer(1002)}).asInt64(), memoryStats().highest);
    EXPECT_EQ(callN("MEMUSED").asInt64(), memoryStats().inUse);
    EXPECT_EQ(callN("MEMMAX").asInt64(), memoryStats().highest);
    EXPECT_GT(callN("MEMORY", {Value::integer(0)}).asInt64(), 0);
}

}  // namespace
