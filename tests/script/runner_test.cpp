// The runner's entries: parameters of the main procedure, texts and arrays of lines,
// dynamic procedures and their release, the script call stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"
#include "script_run_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using rt::Value;
using scripttest::runCapturing;

// The script shows each parameter's type letter and then its value. "?" writes its line break
// first, which is why the expected texts begin with "\n", and a number fills ten columns.
const char* const kShowParams = "PROCEDURE Main( a, b )\n? ValType( a ), a, ValType( b ), b\n";

struct ParamCase {
    std::vector<Value> params;
    const char* expected;
};

class MainParameters : public ::testing::TestWithParam<ParamCase> {};

// The arguments are the script text, the preprocessing flag and the array of parameters for Main.
// The NIL flag leaves preprocessing on, which this text needs because it uses PROCEDURE and "?".
TEST_P(MainParameters, ReachTheMainProcedure) {
    std::string out = runCapturing("PP_RUNTEXT", {Value::string(kShowParams), Value(), Value::array(GetParam().params)});
    EXPECT_EQ(out, GetParam().expected);
}

// A parameter that is not given arrives as NIL and shows as "U NIL". In the case with "abc" +
// "def" the text both starts and ends with a quote, so looking at the two ends alone would take it
// for a single literal.
const ParamCase kParams[] = {
    {{Value::integer(1), Value::string("x")}, "\nN          1 C x"},
    // A text led by a quote or "[" that is one complete literal goes as the literal's value.
    {{Value::string("\"quoted\""), Value::string("[bracket]")}, "\nC quoted C bracket"},
    {{Value::string("'single'"), Value::logical(true)}, "\nC single L .T."},
    // A quote inside a plain text stays in the text and changes no code.
    {{Value::string("a\" + Chr(65) + \""), Value::string("it's")}, "\nC a\" + Chr(65) + \" C it's"},
    {{Value::string("x\"), QOut(\"injected")}, "\nC x\"), QOut(\"injected U NIL"},
    // A quote-led text that is not one complete literal is refused.
    {{Value::string("\"abc\" + \"def\"")}, rt::uiText<u8"\nError PP/9005 Parámetro de texto mal formado: debe ser un literal completo [->PP_RUNTEXT(0)]\n">},
    {{Value::string("'open")}, rt::uiText<u8"\nError PP/9005 Parámetro de texto mal formado: debe ser un literal completo [->PP_RUNTEXT(0)]\n">},
};

INSTANTIATE_TEST_SUITE_P(Exec, MainParameters, ::testing::ValuesIn(kParams));

// Statements ahead of any procedure header run in a procedure named Implied_Main, and x works
// there without a declaration: 2 * 3 prints as 6.
TEST(Runner, ImpliedMainRunsStatementsBeforeAnyProcedure) {
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string("x := 2\n? x * 3, PP_ProcName()")}), "\n         6 Implied_Main");
}

// With the flag .F. the text must already be in compiler forms such as PP_PROC and QOut. CRLF and
// the second semicolon separate statements, while the one inside 'a;b' is part of the string. The
// tab before the last call does no harm.
TEST(Runner, TextWithoutPreprocessingSplitsAtSemicolonsOutsideStrings) {
    std::string text = "PP_PROC Main\r\nQOut( 'a;b' ) ; QOut( 1 )\r\n\tQOut( 2 )";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text), Value::logical(false)}), "\na;b\n         1\n         2");
}

TEST(Runner, ArrayOfPreprocessedLinesSkipsNil) {
    Value lines = Value::array(std::vector<Value>{Value::string("PP_PROC Main"), Value(), Value::string("QOut( 'ok' )")});
    EXPECT_EQ(runCapturing("PP_RUNARRAY", {lines}), "\nok");
}

TEST(Runner, ProcNameAndLineWalkTheScriptCallStack) {
    std::string text = "PROCEDURE Main\n  Inner()\nPROCEDURE Inner\n  ? PP_ProcName(), PP_ProcLine(), PP_ProcName( 1 ), PP_ProcLine( 1 ), '[' + PP_ProcName( 2 ) + ']', PP_ProcLine( 2 )";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text)}), "\nINNER          4 MAIN          2 []          0");
}

// Other declares no n, yet its assignment of 5 must not reach the LOCAL of its caller, so Main
// still prints 1.
TEST(Runner, CallerLocalsSurviveACalleeThatAssignsThem) {
    std::string text = "PROCEDURE Main\n LOCAL n := 1\n Other()\n ? n\nPROCEDURE Other\n n := 5";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text)}), "\n         1");
}

TEST(Runner, LineNumbersStayRightAfterManyBlankLines) {
    std::string text = "PROCEDURE Main\n? 1" + std::string(600, '\n') + "? PP_ProcLine()";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text)}), "\n         1\n       602");
}

// The procedures stand in the text in the reverse of their running order, so the output shows that
// their kind decides the order, not their position.
TEST(Runner, InitAndExitProceduresRunAroundMain) {
    std::string text = "EXIT PROCEDURE Z\n? 'exit'\nPROCEDURE Main\n? 'main'\nINIT PROCEDURE A\n? 'init'";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text)}), "\ninit\nmain\nexit");
}

// The inner script is named without its extension, yet it is found and reports a name ending in
// inner.prg. The search covers just the end of that name because the scratch folder's path varies.
TEST(Runner, ModuleNameIsRestoredAfterARun) {
    auto dir = testsupport::scratchDir();
    scripttest::writeFile((dir / "inner.prg").string(), "PROCEDURE Main\n? PP_ModuleName()\n");
    std::string text = "PROCEDURE Main\nPP_ModuleName( 'outer' )\nPP_Run( '" + (dir / "inner").string() + "' )\n? PP_ModuleName()";
    std::string out = runCapturing("PP_RUNTEXT", {Value::string(text)});
    EXPECT_NE(out.find("inner.prg\nouter"), std::string::npos) << out;
}

TEST(Runner, MissingFileIsAnOpenError) {
    std::string out = runCapturing("PP_RUN", {Value::string("no_such_script_here.prg")});
    EXPECT_NE(out.find("Error PP/3007 ERROR! opening:"), std::string::npos) << out;
}

TEST(Runner, RunInitRefusesNonArrays) {
    std::string out = runCapturing("PP_RUNTEXT", {Value::string("PP_RunInit( 1, 2 )")});
    EXPECT_NE(out.find("Error PP/9004 Invalid parameters"), std::string::npos) << out;
}

TEST(Runner, VersionText) {
    EXPECT_EQ(script::interpreterVersion(), "2.0 RC4 Compiled: 20171030 10:57:04");
}

// --- dynamic procedures ---------------------------------------------------------------------

TEST(DynamicProcedures, ScriptProcedureHidesAProgramFunctionWhileBound) {
    // LEN is the run-time's; the script's own LEN answers while the script's procedures are
    // bound, and the run-time's comes back when they are released.
    std::string text = "PROCEDURE Main\n? Len( 'abc' )\nFUNCTION Len( x )\nRETURN -1";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text)}), "\n        -1");
    // runCapturing has released the script's procedures by now, so this direct call reaches the
    // run-time's own LEN.
    EXPECT_EQ(rt::runtime().call("LEN", {Value::string("abc")}).asInt64(), 3);
}

// Both scripts define Twice. If the first binding outlived its run, the second run could print 1
// again.
TEST(DynamicProcedures, RunningTheSameScriptTwiceUsesTheNewCode) {
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string("PROCEDURE Main\n? Twice()\nFUNCTION Twice\nRETURN 1")}), "\n         1");
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string("PROCEDURE Main\n? Twice()\nFUNCTION Twice\nRETURN 2")}), "\n         2");
}

// Two lists bind the same name and the older one is released first. The scratch folder is made
// current because the log is opened by a relative name.
TEST(DynamicProcedures, ReleasingOutOfOrderLogsAMismatch) {
    auto dir = testsupport::scratchDir();
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    script::interpreter();
    script::DynList first, second;
    script::bindScriptProcedure(first, "DYNPROBE", std::string(1, '\x07'), Value(), {});
    script::bindScriptProcedure(second, "DYNPROBE", std::string(1, '\x07'), Value(), {});
    script::releaseProcedures(first, 0);    // DYNPROBE now belongs to the second binding
    // This release finds its own binding in place and logs nothing, hence the single line expected
    // below.
    script::releaseProcedures(second, 0);
    std::ifstream log(script::kDynLogFile, std::ios::binary);
    std::stringstream ss;
    ss << log.rdbuf();
    // The log has to be read before this step, as its relative name would point elsewhere
    // afterwards. The check comes last, so a mismatch still leaves the folder restored.
    std::filesystem::current_path(here);
    EXPECT_EQ(ss.str(), "*** FUNCTION MISMATCH (1) 'DYNPROBE' ***\r\n");
}

// The list of bound procedures comes back through @p, so p is a pointer (P) until the release sets
// it to NIL (U). Type() answers UI while the function exists and U once it is gone.
TEST(DynamicProcedures, GenAndReleaseByNameWithTheCallersList) {
    std::string text =
        "PROCEDURE Main\n"
        "LOCAL p, n\n"
        "n := PP_GenDynProcedures( { { 'DYNBYNAME', Chr( 7 ) } }, 0, @p )\n"
        "? n, ValType( p ), Type( 'DynByName()' )\n"
        "PP_ReleaseDynProcedures( 0, @p )\n"
        "? ValType( p ), Type( 'DynByName()' )\n";
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string(text)}), "\n         1 P UI\nU U");
}

// Passing the number 1 leaves the flag at .T., and the last call turns it off so that it does not
// stay set for later tests in this process.
TEST(DynamicProcedures, ArrayPrefixFlag) {
    EXPECT_EQ(runCapturing("PP_RUNTEXT", {Value::string("SetArrayPrefix( .T. )\n? GetArrayPrefix()\nSetArrayPrefix( 1 )\n? GetArrayPrefix()\nSetArrayPrefix( .F. )")}),
              "\n.T.\n.T.");
}

}  // namespace

namespace {

// After a run the window-library header loads its rules again: what one script undefined is
// back for the next, and the tables do not grow from run to run.
TEST(LibraryRules, LoadedAgainAfterEachRunWithoutGrowing) {
    auto dir = testsupport::scratchDir();
    std::string undef = (dir / "undef.prg").string(), use = (dir / "use.prg").string();
    scripttest::writeFile(undef, "#include \"lumtrax.ch\"\n#undef CLR_RED\nQOut( 'uno' )\n");
    scripttest::writeFile(use, "#include \"lumtrax.ch\"\nQOut( CLR_RED )\n");
    // This is the interpreter runCapturing uses, so its tables can be inspected between runs.
    script::Interpreter& in = script::interpreter();
    EXPECT_EQ(runCapturing("PP_RUN", {Value::string(undef)}), "\nuno");
    EXPECT_FALSE(in.pp.libraryLoaded());
    // The sizes are taken after one complete run and serve as the baseline for the two runs that
    // follow.
    size_t translates = in.pp.tables().translateRules.size(), commands = in.pp.tables().commandRules.size();
    EXPECT_EQ(runCapturing("PP_RUN", {Value::string(use)}), "\n       128");
    EXPECT_EQ(runCapturing("PP_RUN", {Value::string(use)}), "\n       128");
    EXPECT_EQ(in.pp.tables().translateRules.size(), translates);
    EXPECT_EQ(in.pp.tables().commandRules.size(), commands);
    // The results table must stay in step with the translate rules, one entry for each.
    EXPECT_EQ(in.pp.tables().translateResults.size(), translates);
    in.pp.initStandard();   // the next test without the library's rules
}

}  // namespace
