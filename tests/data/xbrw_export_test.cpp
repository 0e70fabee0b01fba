// The extended browse's export rules: the spreadsheet language table, the total formula's
// function, number formats from pictures, a picture's size in its cell, column letters and file
// addresses.
#include <gtest/gtest.h>

#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_export.h"
#include "tests/data/data_fixture.h"

namespace {

using namespace data::xbrw;

// Feeds tables of inputs to the export helpers and compares each result with a literal, printing
// the input when a case fails. The language record found for an id is also the input of the total
// function, which reads its number flag before it looks at the footer type. The last test goes
// through the runtime instead: it registers its own message function, builds a browse class, gives
// the browse one row and then calls its exports in turn, so the order of calls matters there.
TEST(SpreadsheetLanguage, TableRowsByLanguageId) {
    struct Case {
        int id;
        const char *yes, *no, *subtotal;
        bool english;
    } cases[] = {{1033, "TRUE", "FALSE", "SUBTOTAL(9,", true},       {12297, "TRUE", "FALSE", "SUBTOTAL(9,", true},
                 {3082, "VERDADERO", "FALSO", "SUBTOTALES(9;", false}, {8202, "VERDADERO", "FALSO", "SUBTOTALES(9;", false},
                 {2064, "VERO", "FALSO", "SOMMA(", false},           {2055, "WAHR", "FALSCH", "SUMME(", false},
                 {7180, "VRAI", "FAUX", "SOMME(", false},            {1046, "VERDADEIRO", "FALSO", "SOMA(", false},
                 {0, "=(1=1)", "=(1=0)", "", false},                  {1041, "=(1=1)", "=(1=0)", "", false}};
    for (const Case& c : cases) {
        // 1033 and 12297 must give one and the same row, as must 3082 and 8202. For 0 and 1041 the
        // two words are formulas, which need no translated name, and the subtotal text is empty.
        const SpreadsheetLanguage l = spreadsheetLanguage(c.id);
        EXPECT_EQ(l.trueWord, c.yes) << c.id;
        EXPECT_EQ(l.falseWord, c.no) << c.id;
        EXPECT_EQ(l.subtotalText, c.subtotal) << c.id;
        EXPECT_EQ(l.englishNumbers, c.english) << c.id;
    }
}

// One factor, the smaller of the two ratios and at most 1, scales both sides. For 30x20 in 15x12
// the ratios are 0.5 and 0.6, so 0.5 gives 15x10. A box side of 0 sets no limit: 100x50 at width
// 25 is 25x12.5, which becomes 13.
TEST(SpreadsheetPicture, ScaledDownToTheCellKeepingItsProportions) {
    struct Case {
        int64_t w, h, boxW, boxH;
        PictureSize want;
    } cases[] = {
        {30, 20, 15, 12, {15, 10}},   // the width limits
        {10, 40, 15, 12, {3, 12}},    // the height limits
        {8, 8, 15, 12, {8, 8}},       // fits: never enlarged
        {100, 50, 0, 10, {20, 10}},   // no width given: only the height limits
        {100, 50, 25, 0, {25, 13}},   // no height given: rounded
        {1000, 1, 10, 10, {10, 1}},   // never below one pixel
        {0, 10, 10, 10, {0, 0}},      // no picture
    };
    for (const Case& c : cases) EXPECT_EQ(fitPicture(c.w, c.h, c.boxW, c.boxH), c.want) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
}

TEST(SpreadsheetLanguage, TotalFunctionByFooterTypeOnlyWithEnglishNumbers) {
    const SpreadsheetLanguage english = spreadsheetLanguage(1033), spanish = spreadsheetLanguage(3082), other = spreadsheetLanguage(1041);
    // The types add up like bits: 9 is the sum's 1 plus the count's 8, 25 adds 16 and 57 adds 32
    // more. Type 0 falls back on the language's own subtotal text.
    const std::pair<int, const char*> byType[] = {{1, "SUM("}, {2, "MIN("}, {4, "MAX("}, {8, "COUNT("}, {9, "AVERAGE("},
                                                  {25, "STDEV("}, {57, "STDEVP("}, {0, "SUBTOTAL(9,"}};
    for (const auto& [type, want] : byType) EXPECT_EQ(subtotalFunction(english, type), want) << type;
    EXPECT_EQ(subtotalFunction(spanish, 1), "SUBTOTALES(9;");
    EXPECT_EQ(subtotalFunction(other, 1), "");
}

// The digits before the point shrink to a single 0, with one group mark if the picture has commas,
// and each decimal stays a 0. The flag chooses the marks of the result, not how the picture is
// read. Functions such as @E and @Z are dropped, and a trailing word is put in quotes.
TEST(SpreadsheetExport, NumberFormatOfPicture) {
    struct Case {
        const char* picture;
        bool english;
        const char* want;
    } cases[] = {{"", true, "0"},
                 {"999,999.99", true, "#,##0.00"},
                 {"999,999.99", false, "#.##0,00"},
                 {"@E 999,999.99", true, "#,##0.00"},
                 {"9999", true, "0"},
                 {"###.#", true, "0.0"},
                 {"$999.99", true, "$0.00"},
                 {"999.99 Bs", true, "0.00 \"Bs\""},
                 {"@Z 9,999", false, "#.##0"}};
    for (const Case& c : cases) EXPECT_EQ(numberFormatOfPicture(c.picture, c.english), c.want) << c.picture;
    // The third argument asks for thousands where the picture is empty; without it the first case
    // gives a plain 0.
    EXPECT_EQ(numberFormatOfPicture("", true, true), "#,##0");
}

// The letters have no zero digit, so 27 is 1 * 26 + 1, AA, and 702 is 26 * 26 + 26, ZZ.
TEST(SpreadsheetExport, ColumnLettersAndFileAddresses) {
    EXPECT_EQ(columnLettersOf(1), "A");
    EXPECT_EQ(columnLettersOf(26), "Z");
    EXPECT_EQ(columnLettersOf(27), "AA");
    EXPECT_EQ(columnLettersOf(28), "AB");
    EXPECT_EQ(columnLettersOf(702), "ZZ");
    EXPECT_EQ(fileUrl("C:\\datos\\nomina\\libro.xls"), "file:///C:/datos/nomina/libro.xls");
    EXPECT_EQ(fileUrl("/tmp/libro.pdf"), "file:///tmp/libro.pdf");
}

}  // namespace

namespace {

// Without either application (no TOleAuto here) the first export says so once; later
// exports of either kind return at once.
class SpreadsheetExportModel : public datatest::DataTest {};

TEST_F(SpreadsheetExportModel, WithoutApplicationsOneMessageThenNothing) {
    // Static, so that the lambda below can append to it without a capture.
    static std::vector<std::string> told;
    static constexpr rt::NamedFunction kMessages[] = {{"MSGINFO", [](rt::Frame& f) {
                                                           told.push_back(f.arg(1).str());
                                                           return rt::Value();
                                                       }}};
    rt::defineLibrary(kMessages);
    rt::ClassBuilder b("ExportXBrowse");
    data::xbrw::declareBrowse(b, true);
    b.build();
    rt::Value brw = rt::runtime().call("EXPORTXBROWSE");
    // With a row of data in place, the nil results below can't come from an empty browse.
    rt::send(brw, "SetArray", {rt::Value::array({rt::Value::array({rt::Value::string("Ñandú"), rt::Value::integer(3)})})});
    EXPECT_TRUE(rt::send(brw, "ToExcel").isNil());
    EXPECT_TRUE(rt::send(brw, "ToCalc").isNil());
    EXPECT_TRUE(rt::send(brw, "ToExcel").isNil());
    // Comparing the whole vector also shows that ToCalc and the second ToExcel added no message.
    EXPECT_EQ(told, std::vector<std::string>{"SpreadSheet software not installed"});
}

}  // namespace
