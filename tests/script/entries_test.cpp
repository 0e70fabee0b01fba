// Name-callable entries of the interpreter: preprocessing, evaluation, blocks, recovery.
#include <gtest/gtest.h>

#include "runtime/value.h"
#include "script_run_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using rt::Value;
using scripttest::runCapturing;

// Runs the text as a script and returns what it printed. QOut writes its line break before the
// values, so expected texts start with a newline.
std::string run(const std::string& text) { return runCapturing("PP_RUNTEXT", {Value::string(text)}); }

TEST(Entries, PreproLineGivesTheStatementForm) {
    EXPECT_EQ(run("? PP_PreProLine( 'IF x > 1' )"), "\nPP__IF x > 1");
}

TEST(Entries, PreproTextFillsTheArrayAndKeepsLineNumbers) {
    EXPECT_EQ(run("LOCAL a := {}\n? Len( PP_PreProText( '#define N 2' + Chr(10) + '? N', a, .T. ) ) > 0, Len( a ), a[ 2 ]"),
              "\n.T.          2 QOut( 2 )");
}

TEST(Entries, PreproFileWritesTheOutputBesideTheSource) {
    auto dir = testsupport::scratchDir();
    std::string base = (dir / "pre").string();
    scripttest::writeFile(base + ".prg", "#define GREETING 'hi'\n? GREETING\n");
    // The source is named without its extension. The #define leaves an empty line in the output,
    // which is why the expected file begins with a bare CR LF.
    EXPECT_EQ(run("? PP_PreProFile( '" + base + "', '.pp$', .T. ), MemoRead( '" + base + ".pp$' ) == Chr( 13 ) + Chr( 10 ) + \"QOut( 'hi' )\" + Chr( 13 ) + Chr( 10 )"),
              "\n.T. .T.");
}

TEST(Entries, EvalCallsByNameOrEvaluatesAnExpression) {
    // With an argument array the text is a function name to call; without one it is an expression
    // to evaluate.
    EXPECT_EQ(run("? PP_Eval( 'Upper', { 'abc' } ), PP_Eval( '1 + 2' )"), "\nABC          3");
}

TEST(Entries, EvalRunsAProcedureOfTheListGiven) {
    std::string text =
        "PROCEDURE Main\n"
        "LOCAL o := TInterpreter():New()\n"
        "o:AddLine( 'FUNCTION Twice( n )' )\n"
        "o:AddLine( 'RETURN n * 2' )\n"
        "o:Compile()\n"
        "? PP_Eval( 'TWICE', { 21 }, o:aCompiledProcs, , .T. )";
    // Twice is compiled into the list of o, so PP_Eval needs that list to find it. 21 * 2 prints
    // as 42 in a field ten wide.
    EXPECT_EQ(run(text), "\n        42");
}

TEST(Entries, BlockAccessorsReturnTheOldValueAndReplaceIt) {
    // A call without arguments only reads the block, while an explicit NIL clears it: the last
    // ValType gives U.
    EXPECT_EQ(run("LOCAL b := {|| 1 }, old := PP_RecoveryBlock( b )\n? ValType( old ), PP_RecoveryBlock() == b\nPP_RecoveryBlock( NIL )\n? ValType( PP_RecoveryBlock() )"),
              "\nU .T.\nU");
}

TEST(Entries, RecoveryBlockAnswersRunTimeErrors) {
    // The block's value stands in for the result of the failed addition, so x becomes 99 and the
    // script goes on.
    EXPECT_EQ(run("PP_RecoveryBlock( {|e| 99 } )\nx := 1 + 'a'\nPP_RecoveryBlock( NIL )\n? x"), "\n        99");
}

TEST(Entries, ScriptErrorBlockSeesTheScriptsPlace) {
    std::string text =
        "PROCEDURE Main\n"
        "LOCAL x\n"
        "PP_ErrorBlock( {|e| QOut( e:procName, e:procLine ), Break( e ) } )\n"
        "x := 1 + 'a'\n";
    std::string out = run(text);
    EXPECT_EQ(out.rfind("\nMAIN          4\n", 0), 0u) << out;
}

TEST(Entries, ReturnFunctionLeavesWithTrue) {
    // RECOVER receives .T., not the 5 passed to PP__Return.
    EXPECT_EQ(run("BEGIN SEQUENCE\n Eval( {|| PP__Return( 5 ) } )\nRECOVER USING r\n ? r\nEND"), "\n.T.");
}

TEST(Entries, DotFlowAndLexicalFunctionsAreRegistered) {
    // NextToken takes 'abc' and leaves ' def' in c. That blank and the one QOut puts between
    // values make the two spaces.
    EXPECT_EQ(run("LOCAL c := 'abc def'\n? __SetIf( .T. ), __SetEnd(), NextToken( @c ), c"), "\n.T.          0 abc  def");
}

}  // namespace

namespace {

TEST(Entries, CodeRunWhileCompilingCannotCompileAnotherScript) {
    // A STATIC initialiser runs while its script is still being compiled, so the inner PP_RunText
    // would start a second compilation inside the first.
    std::string out = scripttest::runCapturing(
        "PP_RUNTEXT", {rt::Value::string("PROCEDURE Main\nSTATIC s := PP_RunText( '? 1' )\n? 'ran'")});
    EXPECT_NE(out.find("Error PP/2015 Illegal static initializer."), std::string::npos) << out;
}

}  // namespace

namespace {

TEST(Entries, ErrorMessageListsDescriptionArgumentsPlaceAndCallers) {
    auto dir = testsupport::scratchDir();
    std::string file = (dir / "msg.prg").string();
    scripttest::writeFile(file,
                          "PROCEDURE Main\n"
                          "LOCAL e\n"
                          "TRY\n"
                          "  Sub( 1 )\n"
                          "CATCH e\n"
                          "  ? PP_ErrorMessage( e )\n"
                          "END\n"
                          "PROCEDURE Sub( n )\n"
                          "n := n + 'a'\n");
    std::string out = scripttest::runCapturing("PP_RUN", {rt::Value::string(file)});
    for (const char* part : {"Error BASE/1081;Description: Argument error;Operation: +;Arguments:;",
                             "#1 Type: N ->          1;", "#2 Type: C -> a;", "msg.prg->SUB(9);Called from MAIN(6)",
                             ";*Called from MAIN(6)"})
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}

TEST(Entries, ErrorMessageOfSomethingElse) {
    std::string out = scripttest::runCapturing("PP_RUNTEXT", {rt::Value::string("? PP_ErrorMessage( 5 )")});
    // A wrong argument gives a message as the result instead of raising an error. Statements
    // outside a procedure run under the name IMPLIED_MAIN.
    EXPECT_EQ(out, "\nPP_ERRORMESSAGE: Argument is not an Error object. From: IMPLIED_MAIN(1)");
}

}  // namespace
