// Structure and declaration errors of the statement compiler: subcode, text and line.
#include <gtest/gtest.h>

#include "runtime/value.h"
#include "script_run_support.h"

namespace {

struct Case {
    const char* source;
    const char* error;   // the error line the run ends with
};

class CompileErrors : public ::testing::TestWithParam<Case> {};

TEST_P(CompileErrors, StopBeforeAnythingRuns) {
    std::string out = scripttest::runCapturing(
        "PP_RUNTEXT", {rt::Value::string(std::string("? 'ran'\n") + GetParam().source)});
    // The whole output is compared, not searched. It must be a line end and the error line, which
    // leaves no room for "ran" or a second error.
    EXPECT_EQ(out, std::string("\n") + GetParam().error + "\n") << GetParam().source;
}

const Case kCases[] = {
    {"PROCEDURE Main\n? 1\nLOCAL x", "Error PP/2051 Declaration follows executable code [->MAIN(4)]"},
    {"PROCEDURE Main\nIF .T.\n? 1\nPROCEDURE Other", "Error PP/2099 Unclosd control structure, line: 3 [->MAIN(5)]"},
    {"PROCEDURE Main\nIF .T.", "Error PP/2099 Unclosd control structure, line: 3 [->MAIN(3)]"},
    {"PROCEDURE Main\nDO WHILE .T.\nNEXT", "Error PP/2029 NEXT does not match FOR [->MAIN(4)]"},
    {"PROCEDURE Main\nSTATIC s := NoSuchFunction()", "Error PP/2015 Illegal static initializer. [->MAIN(3)]"},
    {"PROCEDURE Main\nLOCAL a, a", "Error PP/2016 Variable redeclaration [->MAIN(3)]"},
    {"PROCEDURE Main\nEXIT", "Error PP/2011 EXIT with no loop in sight! [->MAIN(3)]"},
    {"PROCEDURE Main\nLOOP", "Error PP/2012 LOOP with no loop in sight! [->MAIN(3)]"},
    {"PROCEDURE Main\nBEGIN SEQUENCE\nRETURN 1\nEND", "Error PP/2086 RETURN violates enclosing SEQUENCE/TRY [->MAIN(4)]"},
    {"PROCEDURE Main\nDO CASE\n? 1\nENDCASE", "Error PP/2099 Code placed before first case handler, line: 4 [->MAIN(4)]"},
    {"PROCEDURE Main\nDO CASE\nOTHERWISE\nENDCASE", "Error PP/2099 Missing case handler, line: 4 [->MAIN(4)]"},
    {"PROCEDURE Main\nDO CASE\nENDCASE", "Error PP/2099 Empty case structure, line: 3 [->MAIN(4)]"},
    {"PROCEDURE Main\nTRY\nEND", "Error PP/2027 TRY section requires a CATCH or FINALLY handler! [->MAIN(4)]"},
    {"PROCEDURE Main\nEND", "Error PP/2027 END with no Flow-Control structure in sight! [->MAIN(3)]"},
    {"PROCEDURE Main\nENDCASE", "Error PP/2030 ENDCASE with no DO CASE in sight! [->MAIN(3)]"},
    {"PROCEDURE Main\nELSE", "Error PP/2026 ELSE does not match IF [->MAIN(3)]"},
    {"PROCEDURE Main\nELSEIF .T.", "Error PP/2026 ELSEIF does not match IF [->MAIN(3)]"},
    {"PROCEDURE Main\nENDIF", "Error PP/2026 ENDIF does not match IF [->MAIN(3)]"},
    {"PROCEDURE Main\nENDDO", "Error PP/2028 ENDDO does not match WHILE [->MAIN(3)]"},
    {"PROCEDURE Main\nCASE 1", "Error PP/2031 CASE does not match DO CASE [->MAIN(3)]"},
    {"PROCEDURE Main\nOTHERWISE", "Error PP/2031 OTHERWISE does not match DO CASE [->MAIN(3)]"},
    {"PROCEDURE Main\nDO CASE\nCASE .T.\nDEFAULT", "Error PP/2031 DEFAULT does not match SWITCH [->MAIN(5)]"},
    {"PROCEDURE Main\nPARAMETERS a\nPARAMETERS b", "Error PP/2034 Formal parameters already declared [->MAIN(4)]"},
    {"PROCEDURE Main\nRECOVER", "Error PP/2046 RECOVER with no BEGIN SEQUENCE in sight! [->MAIN(3)]"},
    {"PROCEDURE Main\nCATCH", "Error PP/2046 CATCH with no TRY in sight! [->MAIN(3)]"},
    {"PROCEDURE Main\nFINALLY", "Error PP/2046 FINALLY with no TRY in sight! [->MAIN(3)]"},
};

// Runs the test once for each row. The generated test names use the row's index, so inserting a
// row in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Statements, CompileErrors, ::testing::ValuesIn(kCases));

TEST(CompileErrors, SyntaxErrorNamesScriptAndEngineLines) {
    std::string out = scripttest::runCapturing("PP_RUNTEXT", {rt::Value::string("PROCEDURE Main\n? 1 +* 2")});
    // The subcode is left open: the test asks for an error of this subsystem and then for the text
    // and script line.
    EXPECT_NE(out.find("Error PP/"), std::string::npos);
    EXPECT_NE(out.find(" Syntax Error [->MAIN(2)]"), std::string::npos) << out;
}

TEST(CompileErrors, SyntaxErrorDescriptionCarriesPaddedLines) {
    // The outer script compiles a second text while it runs. The error is raised inside BEGIN
    // SEQUENCE, and RECOVER prints its parts, so the description can be read as the script sees
    // it.
    std::string out = scripttest::runCapturing(
        "PP_RUNTEXT", {rt::Value::string("PROCEDURE Main\n"
                                         "BEGIN SEQUENCE\n"
                                         "  PP_RunText( 'PROCEDURE X' + Chr( 10 ) + '? 1 +* 2' )\n"
                                         "RECOVER USING e\n"
                                         "  ? e:description, e:operation, e:args[ 1 ]\n"
                                         "END\n")});
    // The script line is 2 because the inner text has its error after the Chr( 10 ). The search
    // stops before the engine line's number, which the test does not fix.
    EXPECT_NE(out.find("Syntax Error;Script line:     2;Engine line: "), std::string::npos) << out;
    // The operation and first argument are printed on the same line as the description, and the
    // argument carries the faulty source line.
    EXPECT_NE(out.find("Parse ? 1 +* 2"), std::string::npos) << out;
}

}  // namespace
