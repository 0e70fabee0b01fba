// Rules written back as directives load into the same tables and rewrite alike.
#include <gtest/gtest.h>

#include "script/preprocessor.h"
#include "script/rule_export.h"

namespace {

// Exports the standard, run and class rules plus one define as directive text, then reads that
// text into a second, emptied preprocessor. Equal table sizes would not show that the rules still
// work, so sample statements must also come out alike from both.
TEST(RuleExport, HeaderLoadsIntoTablesOfTheSameSizes) {
    script::Preprocessor pp;
    pp.initStandard();
    pp.loadRun();
    pp.loadClass();
    pp.define("TWICE(x) ((x) * 2)");
    std::string header = script::exportRules(pp.tables());

    script::Preprocessor again;
    again.resetRules();
    script::PreprocessOptions opt;
    opt.directivesOnly = true;
    again.processText(header, opt);
    const auto& a = pp.tables();
    const auto& b = again.tables();
    EXPECT_EQ(b.defineRules.size(), a.defineRules.size());
    EXPECT_EQ(b.translateRules.size(), a.translateRules.size());
    EXPECT_EQ(b.commandRules.size(), a.commandRules.size());
    EXPECT_EQ(b.commandResults.size(), b.commandRules.size());

    // Compared with the first preprocessor, not fixed text, so changed built-in rules need no edit
    // here.
    for (const char* line : {"FOR i := 1 TO 10 STEP 2", "SET DATE TO BRITISH", "LOCAL a := 1, b[3]",
                             "? TWICE( 4 )", "@ 1, 2 SAY 'x'", "FUNCTION Sum( a, b )"})
        EXPECT_EQ(again.processLine(line, 1), pp.processLine(line, 1)) << line;
}

}  // namespace
