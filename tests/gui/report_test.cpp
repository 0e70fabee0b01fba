// The report engine: reports built step by step (RPTBEGIN ... RPTEND) over rows of our own,
// printed to a text file (read back byte for byte), to the spool (pages counted and read) and
// to our file printer; groups, page totals, memo-like multi-line columns, landscape and the
// too-wide question, the progress dialog's resources, and the uncreatable text file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/tprinter.h"
#include "source/printing/treport_parts.h"
#include "source/printing/treportdata.h"
#include "source/printing/trpartsdata.h"
#include "source/winapi/printing.h"
#include "tests/gui/canvas.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"
#include "tests/gui/spooledpage.h"
#include "tests/support/scratch_dir.h"

namespace report_test {

using guitest::call;
using guitest::num;
using rt::Value;
using R = win::ReportData;
using C = win::RColumnData;
using guitest::PageRecords;
using guitest::readPage;

using rt::lib::text;
Value send(const Value& obj, const char* message, std::initializer_list<Value> args = {}) {
    rt::Selector s(message);
    return s(obj, args);
}
// Titles, headers, footers and column data are passed as arrays with one item per printed line, so
// even a single line is wrapped.
Value list(std::initializer_list<Value> items) { return Value::array(std::vector<Value>(items)); }
Value yes() { return Value::logical(true); }

// Rows of values that the report walks with its bWhile and bSkip.
struct Rows {
    std::vector<std::vector<Value>> rows;
    // The current record, counted from 0. The blocks of a report share it through the shared_ptr,
    // and it equals rows.size() once the last record is passed.
    size_t at = 0;
    // Answers an empty Value past the last record or in a short row, so a block may still be
    // evaluated after the walk has ended, or when there are no rows.
    Value cell(size_t i) const { return at < rows.size() && i < rows[at].size() ? rows[at][i] : Value(); }
};

// The block keeps its own shared_ptr, so the rows live as long as the report holds it. The cell is
// looked up at each evaluation and so follows the current record.
Value cellBlock(const std::shared_ptr<Rows>& rows, size_t i) {
    return rt::nativeBlock([rows, i](rt::Frame&) { return rows->cell(i); }, "bCell");
}

// RPTBEGIN's 16 arguments: title, header, footer, and the rest by position (1-based).
Value begin(const Value& title, const Value& header, const Value& footer, std::vector<std::pair<int, Value>> more = {}) {
    std::vector<Value> a(16);
    a[0] = title, a[1] = header, a[2] = footer;
    // Positions count from 1, so {11, file} lands in a[10]. The tests use 6 for a summary, 11 for
    // the text file's name and 13 for the progress dialog's caption; what is not given stays
    // empty.
    for (auto& [i, v] : more) a[static_cast<size_t>(i - 1)] = v;
    return rt::runtime().call("RPTBEGIN", std::span<const Value>(a));
}

// RPTADDCOLUMN(aTitle, nCol, aData, nSize, aPicture, bFont, lTotal, ...)
void addColumn(const std::string& title, const Value& data, int64_t size, const std::string& picture = "", bool total = false,
               const Value& align = Value()) {
    // Slots not filled below stay empty, and so does the alignment unless given. Title, data and
    // picture are wrapped as one-line arrays.
    std::vector<Value> a(9);
    a[0] = list({text(title)}), a[2] = list({data}), a[3] = num(size), a[4] = list({text(picture)}), a[6] = Value::logical(total);
    a[8] = align;
    rt::runtime().call("RPTADDCOLUMN", std::span<const Value>(a));
}

// Call it after RPTEND, once the report is complete. The skip is stored in the report while the
// condition goes as the second argument of Activate. The position is not rewound, so a Rows serves
// one run.
void activate(const Value& report, const std::shared_ptr<Rows>& rows) {
    win::setData(report, R::bSkip, rt::nativeBlock([rows](rt::Frame&) {
        ++rows->at;
        return Value();
    }, "bSkip"));
    send(report, "Activate", {Value(), rt::nativeBlock([rows](rt::Frame&) { return Value::logical(rows->at < rows->rows.size()); }, "bWhile")});
}

// The second cell is 1 in each row, so a total of that column equals the number of records
// printed: 150 rows must end in 150. With 0 there are no rows at all.
std::shared_ptr<Rows> numbered(int n) {
    auto rows = std::make_shared<Rows>();
    for (int i = 1; i <= n; ++i) rows->rows.push_back({text("C" + std::to_string(i)), num(1)});
    return rows;
}

// A page counts only when its form feed has been written, and text after the last one is dropped:
// "a\fb\f" gives two pages, "a\fb" gives one.
std::vector<std::string> pages(const std::string& file) {
    std::string all = picturetest::readAll(file);
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = all.find('\f'); at != std::string::npos; at = all.find('\f', from)) {
        out.push_back(all.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// The last text of a page that parses as a number (its total line).
std::string lineHolding(const std::string& page, const std::string& what) {
    // Searches from the end, so when several lines hold the text the last one is answered, without
    // its line break; empty if there is none.
    size_t at = page.rfind(what);
    if (at == std::string::npos) return {};
    size_t start = page.rfind("\r\n", at);
    // With no break before it the text is on the first line, which starts at 0; otherwise the two
    // characters of the break are skipped.
    start = start == std::string::npos ? 0 : start + 2;
    // If no break follows, find gives npos and substr simply takes the rest of the page.
    return page.substr(start, page.find("\r\n", at) - start);
}

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        win::printing::hideOwnPrinters(false);
        call("PRINTERINIT");
    }
    void TearDown() override { call("PRINTERINIT"); }
    // As a member it is built before SetUp and destroyed after TearDown, so it lasts for the whole
    // test.
    testsupport::ScratchFolder folder;
};

TEST_F(Report, TextFileMatchesTheHandCheckedPage) {
    auto rows = std::make_shared<Rows>();
    rows->rows = {{text("A1"), text(rt::uiText<u8"Peña">), num(10)}, {text("B2"), text(rt::uiText<u8"Núñez">), Value::number(2.5, 2)}};
    Value report = begin(list({text("Listado")}), list({text("Empresa")}), list({text("Fin")}), {{11, text("r.txt")}});
    // Size 0 leaves the width to the report, which comes to 3 here: "Cod" is longer than "A1" and
    // "B2".
    addColumn("Cod", cellBlock(rows, 0), 0);
    addColumn("Nombre", cellBlock(rows, 1), 6);
    addColumn("Valor", cellBlock(rows, 2), 8, "9,999.99", true);
    report = call("RPTEND");
    activate(report, rows);
    const std::string got = picturetest::readAll("r.txt");
    // 3 + 6 + 8 wide and two separators: 19; the file is 29 wide and the columns start at 5,
    // 9 and 16; the title is centred on 14; numbers end at 24; accents in OEM; the double
    // rules above and below the titles run over each column.
    const std::string rule = "     " + std::string(3, '\xCD') + " " + std::string(6, '\xCD') + " " + std::string(8, '\xCD');
    std::string want;
    auto line = [&](const std::string& l) { want += l + "\r\n"; };
    line("     Empresa");
    // "Listado" has 7 letters, half of which is 3, so centring on 14 puts 14 - 3 = 11 blanks
    // before it.
    line("           Listado");
    line(rule);
    line("     Cod Nombre    Valor");
    line(rule);
    // The literal is split after \xA4 because a hex escape takes all the hex digits that follow,
    // and the "a" would become part of it; the same goes for the "e" on the next line. Between
    // name and number are 2 blanks of padding, 1 separator and 3 for right alignment.
    line("     A1  Pe\xA4" "a      10.00");
    line("     B2  N\xA3\xA4" "ez      2.50");
    // Only the head of the page is compared as a whole; total, footer and length are checked
    // separately below.
    EXPECT_EQ(got.substr(0, want.size()), want) << got;
    // One page: the total closes it, the footer on the last line, then chr(12).
    ASSERT_EQ(pages("r.txt").size(), 1u);
    // 10.00 + 2.50, with the two decimals of the column's picture.
    EXPECT_NE(lineHolding(got, "12.50").find("12.50"), std::string::npos) << got;
    EXPECT_EQ(got.substr(got.size() - 6), std::string("Fin\r\n\f"));
    // Blank lines fill the page to a fixed 64, however few records it has, which is what puts the
    // footer on the last line.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 64);
}

TEST_F(Report, PageTotalsAccumulateAndTheLastShowsTheWhole) {
    // At 64 lines a page, 150 records cannot fit on two pages, so there are at least two running
    // totals before the last.
    auto rows = numbered(150);
    Value report = begin(list({text("T")}), Value(), Value(), {{11, text("t.txt")}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    addColumn("N", cellBlock(rows, 1), 6, "999", true);
    report = call("RPTEND");
    activate(report, rows);
    std::vector<std::string> p = pages("t.txt");
    ASSERT_GE(p.size(), 3u);
    int64_t last = 0;
    for (const std::string& page : p) {
        // The total is the last number of the page; it only grows.
        size_t at = page.find_last_of("0123456789");
        // Goes back from the last digit to the nearest character that is not one; the number lies
        // just after it and is at - from digits long.
        size_t from = page.find_last_not_of("0123456789", at);
        int64_t total = std::stoll(page.substr(from + 1, at - from));
        // The total runs on from page to page instead of starting again, so each must exceed the
        // one before.
        EXPECT_GT(total, last);
        last = total;
    }
    EXPECT_EQ(last, 150);
    EXPECT_EQ(win::getData(report, R::nPage).asInt64(), static_cast<int64_t>(p.size()));
}

TEST_F(Report, NoRecordsGiveOnePageWithZeroTotals) {
    // The condition is false from the start, so no record is printed, yet titles, total and footer
    // must still appear.
    auto rows = numbered(0);
    Value report = begin(list({text("Vacío")}), Value(), list({text("Pie")}), {{11, text("e.txt")}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    addColumn("N", cellBlock(rows, 1), 6, "999", true);
    report = call("RPTEND");
    activate(report, rows);
    std::vector<std::string> p = pages("e.txt");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].find("Cod"), std::string::npos);
    // The blank before the 0 rules out numbers that merely end in 0, such as 10.
    EXPECT_NE(p[0].find(" 0\r\n"), std::string::npos) << p[0];
    EXPECT_NE(p[0].find("Pie"), std::string::npos);
}

TEST_F(Report, AGroupThatEjectsStartsAPageOnlyWhenRecordsFollow) {
    auto rows = numbered(20);
    Value report = begin(list({text("G")}), Value(), Value(), {{11, text("g.txt")}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    addColumn("N", cellBlock(rows, 1), 6, "999", true);
    // The key is at / 10: 0 for the first ten rows, 1 for the next ten, and 2 once the last row is
    // skipped. The key thus changes at the end too, and that change must not eject a third page.
    // The closing yes() is what asks for the eject.
    call("RPTADDGROUP", {rt::nativeBlock([rows](rt::Frame&) { return num(static_cast<int64_t>(rows->at / 10)); }, "bGroup"),
                         Value(), rt::nativeBlock([](rt::Frame&) { return text("Subtotal"); }, "bFooter"), Value(), yes()});
    report = call("RPTEND");
    activate(report, rows);
    std::vector<std::string> p = pages("g.txt");
    ASSERT_EQ(p.size(), 2u);
    // Each page holds its group's ten rows and its subtotal of ten; the second page's total is 20.
    EXPECT_NE(p[0].find("C10"), std::string::npos);
    // C11 is the first record of the second group, so finding it here would mean that the eject
    // came late or not at all.
    EXPECT_EQ(p[0].find("C11"), std::string::npos);
    EXPECT_NE(lineHolding(p[0], "Subtotal").find("10"), std::string::npos) << p[0];
    EXPECT_NE(lineHolding(p[1], "Subtotal").find("10"), std::string::npos) << p[1];
    EXPECT_NE(p[1].find(" 20\r\n"), std::string::npos) << p[1];
}

TEST_F(Report, ARowWiderThanThePageStartsThatPageWithTheCondensedCode) {
    auto rows = numbered(1);
    Value report = begin(list({text("W")}), Value(), Value(), {{11, text("w.txt")}});
    // The text is 60 long in a column declared as 3, so the row outgrows a page laid out for the
    // declared size.
    addColumn("Cod", text(std::string(60, 'X')), 3);
    report = call("RPTEND");
    activate(report, rows);
    const std::string got = picturetest::readAll("w.txt");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], '\x0F');
    EXPECT_EQ(got.back(), '\f');
}

TEST_F(Report, ASummaryPrintsOnlyGroupsAndTotals) {
    auto rows = numbered(20);
    Value report = begin(list({text("S")}), Value(), Value(), {{6, yes()}, {11, text("s.txt")}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    addColumn("N", cellBlock(rows, 1), 6, "999", true);
    // The same groups of ten as in the eject test, but without the last argument, so both
    // subtotals may share a page.
    call("RPTADDGROUP", {rt::nativeBlock([rows](rt::Frame&) { return num(static_cast<int64_t>(rows->at / 10)); }, "bGroup"),
                         Value(), rt::nativeBlock([](rt::Frame&) { return text("Subtotal"); }, "bFooter")});
    report = call("RPTEND");
    activate(report, rows);
    const std::string got = picturetest::readAll("s.txt");
    // Covers C1 and C10 to C19 at once; the column's title "Cod" does not contain it.
    EXPECT_EQ(got.find("C1"), std::string::npos) << got;
    size_t first = got.find("Subtotal");
    ASSERT_NE(first, std::string::npos);
    // A second subtotal must follow the first, one for each group. The check after it reads the
    // last one, which is 10 and not 20, so subtotals start again with each group.
    EXPECT_NE(got.find("Subtotal", first + 1), std::string::npos);
    EXPECT_NE(lineHolding(got, "Subtotal").find("10"), std::string::npos) << got;
    EXPECT_NE(got.find(" 20\r\n"), std::string::npos) << got;
}

TEST_F(Report, AMemoColumnTakesAsManyLinesAsItsText) {
    auto rows = std::make_shared<Rows>();
    rows->rows = {{text("aaaa bbbb cccc"), text("R1")}, {text("dddd"), text("R2")}};
    Value report = begin(list({text("Memo")}), Value(), Value(), {{11, text("n.txt")}});
    // Built by hand because the memo switch is the 13th argument, beyond the nine that addColumn
    // passes.
    std::vector<Value> a(13);
    a[0] = list({text("Nota")}), a[2] = list({cellBlock(rows, 0)}), a[3] = num(4), a[12] = yes();
    rt::runtime().call("RPTADDCOLUMN", std::span<const Value>(a));
    addColumn("Id", cellBlock(rows, 1), 2);
    report = call("RPTEND");
    activate(report, rows);
    const std::string got = picturetest::readAll("n.txt");
    // At width 4 the text breaks into three lines. The other column prints on the first of them
    // only, and the next record starts right below the last.
    EXPECT_NE(got.find("aaaa R1\r\n     bbbb\r\n     cccc\r\n     dddd R2\r\n"), std::string::npos) << got;
}

TEST_F(Report, ThreeDataLinesInOneColumnTakeThreeLinesPerRecord) {
    auto rows = numbered(2);
    Value report = begin(list({text("M")}), Value(), Value(), {{11, text("m.txt")}});
    std::vector<Value> a(9);
    a[0] = list({text("Tres")});
    // Three items in the data array mean three lines for each record; only the first changes with
    // the record.
    a[2] = list({cellBlock(rows, 0), text("segunda"), text("tercera")});
    a[3] = num(8);
    rt::runtime().call("RPTADDCOLUMN", std::span<const Value>(a));
    addColumn("Uno", cellBlock(rows, 0), 4);
    report = call("RPTEND");
    activate(report, rows);
    const std::string got = picturetest::readAll("m.txt");
    // After C1 come 6 blanks to fill the 8 of its column and 1 separator, so 7 in all. The
    // one-line column leaves the second and third lines empty.
    EXPECT_NE(got.find("C1       C1\r\n     segunda\r\n     tercera\r\n     C2       C2\r\n"), std::string::npos) << got;
}

TEST_F(Report, ColumnAlignmentFollowsTheFirstValueUnlessTold) {
    // The pads are 1 for left, 2 for right and 3 for centred. With no word given a number goes
    // right and a text left; a known word overrides that, and an unknown one on a text gives left.
    struct Case {
        Value data, align;
        int64_t pad;
    } cases[] = {{num(5), Value(), 2}, {text("x"), Value(), 1}, {num(5), text("LEFT"), 1},
                 {text("x"), text("CENTERED"), 3}, {text("x"), text("RIGHT"), 2}, {text("x"), text("otro"), 1}};
    for (const Case& c : cases) {
        std::vector<Value> a(9);
        a[2] = list({c.data});
        a[8] = c.align;
        // The column is built alone, outside any report, so its alignment must be settled in the
        // constructor.
        Value column = send(call("TRCOLUMN"), "New", {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]});
        EXPECT_EQ(win::getData(column, C::nPad).asInt64(), c.pad) << c.align.str();
    }
}

TEST_F(Report, DefinitionsNest) {
    Value outer = begin(list({text("A")}), Value(), Value(), {{11, text("a.txt")}});
    addColumn("a", text("1"), 1);
    // Begun while the first is still open: columns go to the report begun last, and RPTEND closes
    // the innermost first and answers it. So the inner one gets two columns and the outer keeps
    // its one.
    Value inner = begin(list({text("B")}), Value(), Value(), {{11, text("b.txt")}});
    addColumn("b1", text("1"), 1);
    addColumn("b2", text("2"), 1);
    EXPECT_TRUE(call("RPTEND").identical(inner));
    EXPECT_TRUE(call("RPTEND").identical(outer));
    EXPECT_EQ(win::getData(outer, R::aColumns).arr()->size(), 1u);
    EXPECT_EQ(win::getData(inner, R::aColumns).arr()->size(), 2u);
    // Neither report is activated, so both are ended by hand.
    send(outer, "End");
    send(inner, "End");
}

TEST_F(Report, AnUncreatableTextFileIsSaidNamingIt) {
    // The folder "falta" is not created here, so the file cannot be either. The path is absolute
    // so that the message can be searched for it in full.
    const std::string file = (std::filesystem::current_path() / "falta" / "informe.txt").string();
    std::string said;
    guitest::GuiScript script;
    // The message box holds up the building of the report until it is answered, so the script has
    // to wait for it and press OK while the definition is still running.
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770");
            said = guitest::messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    Value report;
    script.run([&] {
        report = begin(list({text("X")}), Value(), Value(), {{11, text(file)}});
        addColumn("a", text("1"), 1);
        report = call("RPTEND");
    });
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_FALSE(win::getData(report, R::lCreated).asLogical());
    send(report, "Activate");   // ends at once, nothing printed
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A spooled report whose preview block counts the pages and reads the orientation, then ends.
struct Spooled {
    // Stays 0 if the preview block never runs, which is how the refused report is told from a
    // printed one.
    size_t pages = 0;
    int64_t orientation = 0;
};

Value spooledReport(const std::shared_ptr<Spooled>& seen, int columns, bool autoLand) {
    Value report = begin(list({text("Ancho")}), Value(), Value(), {{10, yes()}});
    for (int i = 0; i < columns; ++i) addColumn("Columna", text("x"), 30);
    report = call("RPTEND");
    win::setData(report, R::lAutoLand, Value::logical(autoLand));
    // The block receives the printer object as its first argument. Pages and orientation are read
    // before End, because End puts the orientation back. The shared result outlives both the block
    // and the report.
    win::setData(report, R::bPreview, rt::nativeBlock([seen](rt::Frame& f) {
        seen->pages = win::printer::pageFiles(f.arg(1)).size();
        seen->orientation = send(f.arg(1), "GetOrientation").asInt64();
        send(f.arg(1), "End");
        return Value();
    }, "bPreview"));
    return report;
}

TEST_F(Report, AColumnsColourSeparatorAndUnderlineDrawWhereAsked) {
    auto rows = std::make_shared<Rows>();
    rows->rows = {{text("Rojo"), num(7)}};
    Value report = begin(list({text("Colores")}), Value(), Value(), {{10, yes()}});
    addColumn("Cod", cellBlock(rows, 0), 6);
    addColumn("Val", cellBlock(rows, 1), 6, "999");
    report = call("RPTEND");
    const rt::ArrayData* columns = win::getData(report, R::aColumns).arr();
    ASSERT_EQ(columns->size(), 2u);
    const Value cod = columns->items[0], val = columns->items[1];
    win::setData(cod, C::bColor, rt::nativeBlock([](rt::Frame&) { return num(RGB(200, 0, 0)); }, "bColor"));
    // Both separators are switched off, so a line at row 3000 can only come from the forced call,
    // and row 3100 must stay empty.
    win::setData(cod, C::lSeparator, Value::logical(false));
    win::setData(val, C::lSeparator, Value::logical(false));
    // At the page's end: the first column's separator forced at row 3000, the second's not
    // forced (nothing), the second's data line underlined twice at row 3200.
    win::setData(report, R::bEndPage, rt::nativeBlock([cod, val](rt::Frame&) {
        send(cod, "Separator", {num(3000), yes()});
        send(val, "Separator", {num(3100)});
        send(val, "Underline", {Value::logical(false), yes(), num(1), num(3200)});
        return Value();
    }, "bEndPage"));
    PageRecords page;
    // The page is captured by reference, which holds because activate runs the whole report before
    // this function returns. The records are read before End is sent.
    win::setData(report, R::bPreview, rt::nativeBlock([&page](rt::Frame& f) {
        page = readPage(win::printer::pageFiles(f.arg(1)).at(0));
        send(f.arg(1), "End");
        return Value();
    }, "bPreview"));
    activate(report, rows);
    auto colourOf = [&](const std::string& t) -> COLORREF {
        for (const auto& [s, c] : page.texts)
            if (s == t) return c;
        // A text that was not drawn gives an invalid colour instead of 0, which would pass for
        // black.
        return CLR_INVALID;
    };
    EXPECT_EQ(colourOf("Rojo"), RGB(200, 0, 0));
    EXPECT_EQ(colourOf("7"), RGB(0, 0, 0));
    EXPECT_EQ(colourOf("Cod"), RGB(0, 0, 0));   // titles keep their font's colour
    // The lines must span exactly their column, from its calculated left edge to that edge plus
    // its width.
    const LONG codLeft = static_cast<LONG>(win::getData(cod, C::nCalCol).asInt64());
    const LONG codRight = codLeft + static_cast<LONG>(win::getData(cod, C::nWidth).asInt64());
    const LONG valLeft = static_cast<LONG>(win::getData(val, C::nCalCol).asInt64());
    const LONG valRight = valLeft + static_cast<LONG>(win::getData(val, C::nWidth).asInt64());
    ASSERT_EQ(page.at(3000).size(), 1u);
    EXPECT_EQ(page.at(3000)[0].x1, codLeft);
    EXPECT_EQ(page.at(3000)[0].x2, codRight);
    EXPECT_TRUE(page.at(3100).empty());
    const LONG under = 3200 + static_cast<LONG>(win::getData(val, C::nDataHeight).asInt64());
    // The two underlines lie one pen width above and below the foot of the data line. With a
    // height of 50 and a pen of 4 they would be at 3246 and 3254.
    const LONG w = static_cast<LONG>(win::report::penWidth(win::report::penAt(report, win::getData(val, C::nPen).asInt64())));
    for (LONG y : {under - w, under + w}) {
        ASSERT_EQ(page.at(y).size(), 1u) << y;
        EXPECT_EQ(page.at(y)[0].x1, valLeft);
        EXPECT_EQ(page.at(y)[0].x2, valRight);
    }
}

TEST_F(Report, TooWideForPortraitTurnsLandscapeUnasked) {
    auto seen = std::make_shared<Spooled>();
    auto rows = numbered(3);
    // Three columns of 30 are too wide upright but fit on the turned page, and with automatic
    // landscape on no question may appear; no script is there to answer one.
    Value report = spooledReport(seen, 3, true);
    activate(report, rows);
    EXPECT_EQ(seen->pages, 1u);
    EXPECT_EQ(seen->orientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(win::getData(report, R::lIsNarrow).asLogical());
    EXPECT_EQ(call("PRNGETORIENTATION").asInt64(), DMORIENT_PORTRAIT);   // the printer's End put it back
}

TEST_F(Report, TooWideWithoutAutomaticLandscapeAsksAndNoReleasesEverything) {
    auto seen = std::make_shared<Spooled>();
    auto rows = numbered(3);
    // Twelve columns of 30 with automatic landscape off, so the report has to ask before printing.
    Value report = spooledReport(seen, 12, false);
    // Counted with the report already built, so its own entries are included. The refused run may
    // leave fewer, hence the "at most" below, but not more.
    const size_t before = picturetest::trackerEntries();
    std::string title;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770");
            title = guitest::textOf(box);
            PostMessageW(box, WM_COMMAND, IDNO, 0);
        });
    script.run([&] { activate(report, rows); });
    EXPECT_EQ(title, "Informe demasiado ancho");
    EXPECT_EQ(seen->pages, 0u);
    const Value device = win::getData(report, R::oDevice);
    // Answering No must do the work of a normal end: the device context is gone and the font list
    // is empty.
    EXPECT_EQ(win::printer::contextOf(device), nullptr);
    EXPECT_EQ(win::getData(report, R::aFont).arr()->size(), 0u);
    EXPECT_LE(picturetest::trackerEntries(), before);
}

TEST_F(Report, TheProgressDialogRunsWithThePreviewLibraryAndPutsTheOldOneBack) {
    const Value before = call("GETRESOURCES");
    auto rows = numbered(3);
    std::string caption;
    Value seenModule;
    Value report = begin(list({text("P")}), Value(), Value(), {{11, text("p.txt")}, {13, text("Trabajo")}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    report = call("RPTEND");
    // Runs in the middle of printing, when the dialog is open, so caption and resource library are
    // noted here and compared after the run.
    win::setData(report, R::bStartPage, rt::nativeBlock([&](rt::Frame&) {
        caption = guitest::textOf(guitest::findWindow(L"#32770"));
        seenModule = call("GETRESOURCES");
        return Value();
    }, "bStartPage"));
    activate(report, rows);
    EXPECT_EQ(caption, "Trabajo");
    // The library must differ while the report runs and be the old one again afterwards; the
    // second check alone would also pass if it had never changed.
    EXPECT_NE(seenModule.asInt64(), before.asInt64());
    EXPECT_EQ(call("GETRESOURCES").asInt64(), before.asInt64());
}

TEST_F(Report, AnErrorInsideTheRunEndsTheDeviceAndPutsTheOldLibraryBack) {
    const Value before = call("GETRESOURCES");
    auto rows = numbered(30);
    Value report = begin(list({text("E")}), Value(), Value(), {{9, yes()}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    report = call("RPTEND");
    const Value device = win::getData(report, R::oDevice);
    // Proves that the device was open before the run; otherwise finding no context at the end
    // would show nothing.
    ASSERT_NE(win::printer::contextOf(device), nullptr);
    win::setData(report, R::bStartRecord, rt::nativeBlock([rows](rt::Frame&) -> Value {
        // Thrown at the fourth record of thirty, from inside the engine's own loop, when the run
        // is well under way.
        if (rows->at == 3) throw rt::BreakSignal{text("falla")};
        return Value();
    }, "bStartRecord"));
    bool raised = false;
    try {
        activate(report, rows);
    } catch (const rt::BreakSignal&) {
        raised = true;
    }
    // The signal must still reach the caller: the report releases what it holds but does not
    // swallow the error.
    EXPECT_TRUE(raised);
    EXPECT_EQ(call("GETRESOURCES").asInt64(), before.asInt64());
    EXPECT_EQ(win::printer::contextOf(device), nullptr);
    EXPECT_EQ(win::getData(report, R::aFont).arr()->size(), 0u);
}

TEST_F(Report, CancelStopsAfterTheRecordAndSkipsTheEndBlocks) {
    auto rows = numbered(500);
    bool ended = false;
    Value report = begin(list({text("C")}), Value(), Value(), {{11, text("c.txt")}});
    addColumn("Cod", cellBlock(rows, 0), 5);
    report = call("RPTEND");
    win::setData(report, R::bEnd, rt::nativeBlock([&](rt::Frame&) {
        ended = true;
        return Value();
    }, "bEnd"));
    win::setData(report, R::bStartRecord, rt::nativeBlock([&, rows](rt::Frame&) {
        // The click is posted, not sent, so it waits until the run next handles messages, and the
        // record in hand is completed first.
        if (rows->at == 5) PostMessageW(GetDlgItem(guitest::findWindow(L"#32770"), 2), BM_CLICK, 0, 0);
        return Value();
    }, "bStartRecord"));
    activate(report, rows);
    EXPECT_TRUE(win::getData(report, R::lBreak).asLogical());
    // The click comes at position 5, but the exact stopping record is left open; under 20 of 500
    // is enough to show that the run was cut short.
    EXPECT_LT(rows->at, 20u);
    EXPECT_FALSE(ended);
    EXPECT_EQ(pages("c.txt").size(), 1u);   // the last page is still finished
}

}  // namespace report_test
