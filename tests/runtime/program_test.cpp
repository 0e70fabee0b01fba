// Program life: error set-up, init, main and exit procedures, QUIT, BREAK, replaced names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;

namespace {

// What the procedures below did, in order.
std::vector<std::string>& events() {
    // The list is created on first use and every later call returns the same one, so the
    // procedures and the test bodies share it. It outlives each test, which is why SetUp empties
    // it.
    static std::vector<std::string> list;
    return list;
}

// Stands in for the application's own ERRORSYS. It records that it ran and installs no error
// block, so the tests can see when set-up happens relative to INIT1 and MAIN.
Value appErrorSys(Frame&) {
    events().push_back("ERRORSYS");
    return Value();
}
Value init1(Frame&) {
    events().push_back("INIT1");
    return Value();
}
Value init2(Frame&) {
    events().push_back("INIT2");
    return Value();
}
Value mainRecordingArgs(Frame& f) {
    std::string text = "MAIN";
    // Frame arguments count from 1. With "one" and "two" the loop runs for i = 1 and 2 and the
    // event becomes "MAIN one two"; without arguments it stays "MAIN".
    for (int i = 1; i <= f.count(); ++i) text += " " + f.arg(i).str();
    events().push_back(text);
    return Value();
}
Value mainQuitting(Frame&) {
    events().push_back("MAIN");
    // Sets the exit code before QUIT, so that the 3 has to survive the unwinding and come back
    // from runProgram.
    runtime().call("ERRORLEVEL", {Value::integer(3)});
    runtime().call("QUIT");
    // This event would show up only if QUIT returned to its caller. The test's expected list
    // leaves it out, which proves that QUIT abandons the rest of the procedure.
    events().push_back("AFTER QUIT");
    return Value();
}
Value mainBreaking(Frame&) {
    events().push_back("MAIN");
    runtime().call("BREAK");
    return Value();
}
Value exit1(Frame&) {
    events().push_back("EXIT1");
    return Value();
}
Value exitQuitting(Frame&) {
    events().push_back("EXITQ");
    runtime().call("QUIT");
    return Value();
}
Value exit2(Frame&) {
    events().push_back("EXIT2");
    return Value();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        events().clear();
        runtime().initProcedures.clear();
        runtime().exitProcedures.clear();
        runtime().exitCode = 0;
        // The binding has to be read before the next statement replaces it, otherwise TearDown
        // would put the test's own procedure back.
        SymbolTable& s = runtime().symbols;
        // The application's ERRORSYS replaces the run-time's for this test only.
        previousErrorSys = s.current("ERRORSYS");
        s.defineApplication("ERRORSYS", appErrorSys);
        s.defineLibrary("PRGT_INIT1", init1);
        s.defineLibrary("PRGT_INIT2", init2);
        s.defineLibrary("PRGT_MAIN", mainRecordingArgs);
        s.defineLibrary("PRGT_MAINQUIT", mainQuitting);
        s.defineLibrary("PRGT_MAINBREAK", mainBreaking);
        s.defineLibrary("PRGT_EXIT1", exit1);
        s.defineLibrary("PRGT_EXITQUIT", exitQuitting);
        s.defineLibrary("PRGT_EXIT2", exit2);
    }
    // The symbol table is not part of SavedRuntimeState, so the ERRORSYS binding is put back by
    // hand here.
    void TearDown() override { runtime().symbols.restore("ERRORSYS", previousErrorSys); }

    // Built with the fixture, before SetUp clears the procedure lists and the exit code, and
    // destroyed after TearDown. It therefore holds the state from before the test.
    rttest::SavedRuntimeState saved;
    Binding previousErrorSys;
};

using Events = std::vector<std::string>;

TEST_F(ProgramTest, RunsSetUpInitMainExitInOrder) {
    addInitProcedure("PRGT_INIT1");
    // Registered in lower case although the symbol was defined in upper case. The expected INIT2
    // event shows that the lookup ignores case, as does the "prgt_main" below.
    addInitProcedure("prgt_init2");
    addExitProcedure("PRGT_EXIT1");
    addExitProcedure("PRGT_EXIT2");
    EXPECT_EQ(runProgram("prgt_main", {"one", "two"}), 0);
    EXPECT_EQ(events(), (Events{"ERRORSYS", "INIT1", "INIT2", "MAIN one two", "EXIT1", "EXIT2"}));
}

TEST_F(ProgramTest, QuitInMainStillRunsExitProceduresAndReturnsErrorLevel) {
    addExitProcedure("PRGT_EXIT1");
    addExitProcedure("PRGT_EXIT2");
    EXPECT_EQ(runProgram("PRGT_MAINQUIT", {}), 3);
    EXPECT_EQ(events(), (Events{"ERRORSYS", "MAIN", "EXIT1", "EXIT2"}));
    // QUIT left from inside nested calls, so a depth of 0 shows that their frames were taken off
    // the call stack.
    EXPECT_EQ(runtime().depth(), 0);
}

// EXITQUIT sits between two other exit procedures. EXIT1 has already run, EXITQ is recorded before
// its QUIT, and EXIT2 must be missing.
TEST_F(ProgramTest, QuitInAnExitProcedureEndsTheRest) {
    addExitProcedure("PRGT_EXIT1");
    addExitProcedure("PRGT_EXITQUIT");
    addExitProcedure("PRGT_EXIT2");
    runProgram("PRGT_MAIN", {});
    EXPECT_EQ(events(), (Events{"ERRORSYS", "MAIN", "EXIT1", "EXITQ"}));
}

TEST_F(ProgramTest, BreakLeavingMainIsIgnored) {
    addExitProcedure("PRGT_EXIT1");
    EXPECT_EQ(runProgram("PRGT_MAINBREAK", {}), 0);
    EXPECT_EQ(events(), (Events{"ERRORSYS", "MAIN", "EXIT1"}));
}

TEST_F(ProgramTest, LibraryErrorSysInstallsTheDefaultBlock) {
    // Takes the application's ERRORSYS away again after SetUp put it in, so this run uses the
    // earlier binding and records no ERRORSYS event.
    runtime().symbols.restore("ERRORSYS", previousErrorSys);
    // Emptied first, so that a block found after the run must have been installed by that run.
    runtime().errorBlock = Value();
    runProgram("PRGT_MAIN", {});
    EXPECT_TRUE(runtime().errorBlock.isBlock());
    EXPECT_EQ(events(), (Events{"MAIN"}));
}

Value first(Frame&) { return Value::integer(1); }
Value second(Frame&) { return Value::integer(2); }

TEST(Symbols, ApplicationWinsAndRebindingRestores) {
    SymbolTable& s = runtime().symbols;
    s.defineApplication("PRGT_NAME", first);
    s.defineLibrary("PRGT_NAME", second);   // a library cannot take an application's name
    EXPECT_EQ(runtime().call("PRGT_NAME").asInt64(), 1);

    // Unlike defineLibrary, bindNative does replace an application's name. It hands back the old
    // binding, which the caller must keep to undo the change.
    Binding old = s.bindNative("PRGT_NAME", second);
    EXPECT_EQ(runtime().call("PRGT_NAME").asInt64(), 2);
    s.restore("PRGT_NAME", old);
    EXPECT_EQ(runtime().call("PRGT_NAME").asInt64(), 1);
    // Restoring brings back the application mark along with the function, not just the function.
    EXPECT_TRUE(s.find("PRGT_NAME")->fromApplication);
}

}  // namespace
