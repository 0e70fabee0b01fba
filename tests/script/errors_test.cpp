// Preprocessor errors: subsystem "PP", subcode, description and the line they report.
#include <gtest/gtest.h>

#include "script/preprocessor.h"

namespace {

using script::PPError;
using script::Preprocessor;

struct ErrorCase {
    const char* source;
    int subCode;
    const char* description;   // the start of the description (the script line follows)
    // Counted from 1. A comment that never closes is reported where it opens, so a source of two
    // lines can expect 1; a rule that goes round in circles is reported where it is used, not
    // where it is defined.
    int line;
};

class PreprocessorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PreprocessorErrors, RaisesWithSubcode) {
    const ErrorCase& c = GetParam();
    Preprocessor pp;
    // Knows the value of "1" and throws a plain exception for the rest. The preprocessor must turn
    // that into its own error, as the #if row with subcode 26 expects.
    pp.setEvaluator([](const std::string& e) -> rt::Value {
        if (e == "1") return rt::Value::integer(1);
        throw std::runtime_error("cannot evaluate");
    });
    try {
        // The 1 is the number given to the first line, and the name comes back as the module of
        // the error.
        pp.processText(c.source, {}, 1, "t.prg");
        FAIL() << "no error for: " << c.source;
    } catch (const PPError& e) {
        EXPECT_EQ(e.info.subsystem, "PP");
        EXPECT_EQ(e.info.subCode, c.subCode) << c.source;
        // rfind with position 0 tests for a prefix: the description goes on with the script line,
        // checked next.
        EXPECT_EQ(e.info.description.rfind(c.description, 0), 0u) << e.info.description;
        EXPECT_NE(e.info.description.find(";Script line: " + std::to_string(c.line)), std::string::npos)
            << e.info.description;
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.module, "t.prg");
    }
}

// Each row becomes one test. Descriptions are matched letter for letter from their start, so a
// change of wording in the preprocessor has to be made here too. The circular rows differ by kind
// of rule: #define and #command give 2083, #xtranslate gives 2079.
const ErrorCase kErrors[] = {
    {"#command FOO <x>", 2059, "Missing => in #directive", 1},
    {"#command FOO [<x> => a", 2059, "Unclosed Optional group", 1},
    {"#command FOO <x => a", 2059, "Unblanced MP: '<'", 1},
    {"#command FOO <*x => a", 2059, "Unblanced MP: '<*'", 1},
    {"#command FOO <(x => a", 2059, "Unblanced MP: '<('", 1},
    {"#command FOO <!x => a", 2059, "Unblanced MP: '<!'", 1},
    {"#command FOO <x: A, B => a", 2059, "Unblanced MP: '<:'", 1},
    {"#command FOO <x> => [a [<x>]]", 2059, "Nested repeatable group", 1},
    {"#command FOO <x> => [<x>", 2059, "Unclosed repeatable group", 1},
    {"#command FOO <x> => a <y>", 2059, "Unrecognized RP '<'", 1},
    {"#command FOO <x> => a <\"y\">", 2059, "Unrecgnized RP '<\"'", 1},
    {"#command FOO <x> => a <{y}>", 2059, "Unreconized RP '<{'", 1},
    {"#command FOO <x> => a <(y)>", 2059, "Unrecognized RP '<('", 1},
    {"#command FOO <x> => a <.y.>", 2059, "Unrecognized RP '<.'", 1},
    {"#command FOO <x> => a <-y->", 2059, "Unrecognized RP '<-'", 1},
    {"#command FOO <x> => a <x", 2059, "Unbalanced RP '<'", 1},
    {"#command FOO <x> => a #<x", 2059, "Unbalanced RP '#<'", 1},
    {"#command FOO <x> => a <\"x", 2059, "Unbalanced RP '<\"'", 1},
    {"\n\n#frobnicate", 3010, "Unknown directive: FROBNICATE", 3},
    {"#ifdef X\n#endif\n#endif", 2069, "#endif with no #ifdef in sight", 3},
    {"x := 1\n#error Falta la definición", 2069, "Falta la definición", 2},
    {"x := 1 /* never closed\ny := 2", 2083, "Unterminated /* */ comment", 1},
    {"#define A B\n#define B A\nx := A", 2083, "Ciruclarity Detected", 3},
    {"#define SELF SELF\nx := SELF", 2083, "Ciruclarity Detected", 2},
    {"#xtranslate GROW <x> => GROW <x> + 1\nGROW 1", 2079, "Ciruclarity Detected", 2},
    {"#command X => Y ; X\nX", 2083, "Ciruclarity Detected", 2},
    {"#if nonsense(\n#endif", 26, "Invalid constant expression", 1},
    {"x := &", 3010, "Invalid &", 1},
    {"#include \"no_such_file.ch\"", 3007, "ERROR! opening: ", 1},
};

INSTANTIATE_TEST_SUITE_P(Table, PreprocessorErrors, ::testing::ValuesIn(kErrors));

// Runs what must fail with a preprocessor error and hands the error back.
template <class F>
PPError raised(F&& f) {
    try {
        f();
    } catch (const PPError& e) {
        return e;
    }
    // FAIL() cannot be used in a function that returns a value. ADD_FAILURE records the failure
    // and lets the caller go on with an empty error.
    ADD_FAILURE() << "no preprocessor error";
    return PPError{};
}

TEST(PreprocessorErrorsDetail, OpenAndRuleErrorsCarryTheirDetails) {
    Preprocessor pp;
    PPError e = raised([&] { pp.processFile("no_such_script"); });
    EXPECT_EQ(e.info.subCode, 3007);
    // A name without an extension gets .prg before the file is opened, and the error reports the
    // completed name.
    EXPECT_EQ(e.info.fileName, "no_such_script.prg");
    EXPECT_NE(e.info.osCode, 0);
    // The number after the text is the system's code, 2 for a file that does not exist.
    EXPECT_EQ(e.info.description.substr(0, 18), "ERROR! opening:  2");

    // The same preprocessor is used again after its error. The group opened by [ never closes, so
    // the rule fails while it is being compiled.
    e = raised([&] { pp.processLine("#command X => [", 4); });
    EXPECT_EQ(e.info.operation, "Compile-Rule");
    EXPECT_NE(e.info.description.find(";Engine line: "), std::string::npos);
}

// A set loaded into tables whose lengths already differ stops with the size mismatch.
TEST(PreprocessorErrorsDetail, SizeMismatchAfterLoadingASet) {
    Preprocessor run;
    // Rules and results are parallel tables. One rule without a result puts their lengths one
    // apart, and the load must stop rather than pair rules with the wrong results.
    run.tables().commandRules.emplace_back();
    PPError e = raised([&] { run.loadRun(); });
    EXPECT_EQ(e.info.subCode, 9001);
    EXPECT_EQ(e.info.operation, "Rules");
    EXPECT_EQ(e.info.description, "#COMMAND Rules size mismatch");
    EXPECT_EQ(e.info.args.size(), 2u);

    Preprocessor cls;
    cls.tables().defineResults.emplace_back();
    // Including this header loads the class set, so the mismatch surfaces during preprocessing,
    // with another subcode and operation than a direct loadRun.
    e = raised([&] { cls.processText("#include \"scclass.ch\"\n"); });
    EXPECT_EQ(e.info.subCode, 1003);
    EXPECT_EQ(e.info.operation, "Pre-Processing");
    EXPECT_EQ(e.info.description.rfind("CLASS #DEFINE Rules size mismatch", 0), 0u);

    Preprocessor lib;
    // The class set goes in while the tables still agree. The mismatch added afterwards is
    // therefore met by the library set, as the LX in the message shows.
    lib.loadClass();
    lib.tables().translateRules.emplace_back();
    e = raised([&] { lib.loadLibrary(); });
    EXPECT_EQ(e.info.subCode, 1003);
    EXPECT_EQ(e.info.description, "LX #TRANSLATE Rules size mismatch");

    Preprocessor std;
    // Here a result has no rule, the reverse of the first case: the check works in both
    // directions.
    std.tables().commandResults.emplace_back();
    e = raised([&] { std.loadStandard(); });
    EXPECT_EQ(e.info.subCode, 1003);
    EXPECT_EQ(e.info.description, "#COMMAND Rules size mismatch");
}

TEST(PreprocessorErrorsDetail, RedefinitionWarnsOnTheConsole) {
    Preprocessor pp;
    std::vector<std::string> console;
    // A redefinition is a warning, not an error: it goes to this callback and processing
    // continues.
    pp.setConsole([&](const std::string& s) { console.push_back(s); });
    pp.processText("#define A 1\n#define A 2\nx := A\n", {}, 1, "w.prg");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].rfind("Redefinition of", 0), 0u);
    EXPECT_NE(console[0].find("A"), std::string::npos);
    EXPECT_NE(console[0].find("w.prg"), std::string::npos);
    // The later definition wins, and it stays in force for calls made after processText has ended.
    EXPECT_EQ(pp.processLine("x := A", 4), "x := 2");
}

}  // namespace
