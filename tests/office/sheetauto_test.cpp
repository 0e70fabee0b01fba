// The spreadsheet stand-in's automation objects over the workbook model: what calls do to the
// workbook, the call log, and the files written, read back by python3-openpyxl and the
// poppler tools when they are installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "source/data/officeauto.h"
#include "tests/office/commandoutput.h"
#include "tests/office/autovalues.h"
#include "source/data/workbook.h"

namespace {

using office::AutoObject;
using office::AutoValue;
using office::CallKind;
using office::CallResult;

namespace fs = std::filesystem;

struct Fixture {
    fs::path dir;
    std::shared_ptr<office::Session> session = std::make_shared<office::Session>();
    std::shared_ptr<AutoObject> app;
    std::string clipboard;

    explicit Fixture(const std::string& name) {
        dir = fs::temp_directory_path() / ("office_tests_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        session->logPath = (dir / "calls.log").string();
        session->readClipboard = [this] { return clipboard; };
        session->writeClipboard = [this](const std::string& t) { clipboard = t; };
        app = office::makeSpreadsheetApplication(session);
    }
    ~Fixture() { fs::remove_all(dir); }

    std::string log() const {
        std::ifstream in(session->logPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

using officetest::text;
using officetest::number;

// Calls a member and expects it to work; the answer.
AutoValue call(const std::shared_ptr<AutoObject>& o, const std::string& member, CallKind kind = CallKind::Method,
               std::vector<AutoValue> args = {}) {
    CallResult r = o->invoke(member, kind, args);
    EXPECT_EQ(r.status, CallResult::Status::Ok) << o->path() << " " << member << ": " << r.error;
    return r.value;
}
std::shared_ptr<AutoObject> get(const std::shared_ptr<AutoObject>& o, const std::string& member, std::vector<AutoValue> args = {}) {
    AutoValue v = call(o, member, CallKind::Get, std::move(args));
    EXPECT_EQ(v.kind, AutoValue::Kind::Object) << member;
    return v.object;
}
void put(const std::shared_ptr<AutoObject>& o, const std::string& member, AutoValue v) { call(o, member, CallKind::Put, {std::move(v)}); }

using officetest::commandOutput;

bool have(const std::string& probe) { return std::system(probe.c_str()) == 0; }

// A python that has openpyxl (the system's, when the one on the path lacks it); "" for none.
std::string pythonWithOpenpyxl() {
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (have(std::string(python) + " -c 'import openpyxl' 2>/dev/null")) return python;
    return "";
}

TEST(Workbook, AddressesBothWays) {
    struct Case {
        const char* text;
        office::Rect want;
    } cases[] = {{"A1", {1, 1, 1, 1}},         {"$B$2", {2, 2, 2, 2}},          {"c3:a1", {1, 1, 3, 3}},
                 {"AA10", {10, 27, 10, 27}},   {"B:C", {1, 2, office::kMaxRows, 3}}, {"2:4", {2, 1, 4, office::kMaxCols}},
                 {"XFD1048576", {office::kMaxRows, office::kMaxCols, office::kMaxRows, office::kMaxCols}}};
    for (const Case& c : cases) {
        office::Rect r;
        ASSERT_TRUE(office::parseRange(c.text, r)) << c.text;
        EXPECT_EQ(r.row1, c.want.row1) << c.text;
        EXPECT_EQ(r.col1, c.want.col1) << c.text;
        EXPECT_EQ(r.row2, c.want.row2) << c.text;
        EXPECT_EQ(r.col2, c.want.col2) << c.text;
    }
    for (const char* bad : {"", "1A", "A", "A1:B", "XFE1", "A1048577", "A1:", "A 1"}) {
        office::Rect r;
        EXPECT_FALSE(office::parseRange(bad, r)) << bad;
    }
    EXPECT_EQ(office::columnLetters(702), "ZZ");
    EXPECT_EQ(office::columnLetters(703), "AAA");
    EXPECT_EQ(office::displayText(office::CellValue::ofNumber(1234.5), "#,##0.00"), "1,234.50");
    EXPECT_EQ(office::displayText(office::CellValue::ofNumber(-1234.5), "#.##0,00"), "-1.234,50");
    EXPECT_EQ(office::displayText(office::CellValue::ofDate(office::serialOf(2024, 2, 29)), "yyyy-mm-dd"), "2024-02-29");
}

// A book written cell by cell, with a bold header, a grouped number format, a date, a
// logical, a total formula and panes frozen below row 1, saved and read back.
TEST(SpreadsheetServer, SavedWorkbookReadsBackInOpenpyxl) {
    Fixture fx("save");
    call(get(fx.app, "Workbooks"), "Add");
    auto sheet = get(fx.app, "ActiveSheet");
    const char* heads[] = {"Nombre", "Sueldo", "Ingreso", "Activo"};
    for (int c = 1; c <= 4; ++c) put(get(sheet, "Cells", {number(1), number(c)}), "Value", text(heads[c - 1]));
    put(get(get(sheet, "Rows", {number(1)}), "Font"), "Bold", AutoValue::ofLogical(true));
    put(get(sheet, "Columns", {number(2)}), "NumberFormat", text("#,##0.00"));
    put(get(sheet, "Cells", {number(2), number(1)}), "Value", text("Núñez O'BRIEN"));
    put(get(sheet, "Cells", {number(2), number(2)}), "Value", number(1234.5));
    put(get(sheet, "Cells", {number(2), number(3)}), "Value", AutoValue::ofDate(office::serialOf(2024, 1, 31)));
    put(get(sheet, "Cells", {number(2), number(4)}), "Value", AutoValue::ofLogical(true));
    put(get(sheet, "Cells", {number(3), number(2)}), "Value", number(10));
    put(get(sheet, "Range", {text("B4")}), "FormulaLocal", text("=SUBTOTAL(9,B2:B3)"));
    call(get(sheet, "Range", {text("A2")}), "Select");
    put(get(fx.app, "ActiveWindow"), "FreezePanes", AutoValue::ofLogical(true));
    const std::string file = (fx.dir / "libro.xlsx").string();
    call(get(fx.app, "ActiveWorkbook"), "SaveAs", CallKind::Method, {text(file), number(51)});
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".nuevo"));
    EXPECT_EQ(call(get(fx.app, "ActiveWorkbook"), "Name", CallKind::Get).text, "libro.xlsx");

    const std::string python = pythonWithOpenpyxl();
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(ws['A1'].value, ws['A1'].font.b, ws['A2'].font.b, ws.freeze_panes)\n"
        "print(ws['A2'].value, ws['B2'].value, ws['B2'].number_format, ws['C2'].value.date(), ws['D2'].value)\n"
        "print(ws['B4'].value, ws.max_row, ws.max_column)\n";
    std::ofstream((fx.dir / "read.py").string()) << script;
    const std::string out = commandOutput(python + " " + (fx.dir / "read.py").string() + " " + file + " 2>&1");
    EXPECT_EQ(out,
              "Nombre True False A2\n"
              "Núñez O'BRIEN 1234.5 #,##0.00 2024-01-31 True\n"
              "=SUBTOTAL(9,B2:B3) 4 4\n");
}

// Every call is logged with the object's path, the kind and the arguments, in order.
TEST(SpreadsheetServer, LogsEveryCall) {
    Fixture fx("log");
    call(get(fx.app, "Workbooks"), "Add");
    auto cell = get(get(fx.app, "ActiveSheet"), "Cells", {number(2), number(3)});
    put(get(cell, "Font"), "Name", text("Arial"));
    put(cell, "Value", number(2.5));
    call(fx.app, "Quit");
    EXPECT_EQ(fx.log(),
              "Excel get Workbooks()\n"
              "Excel.Workbooks call Add()\n"
              "Excel get ActiveSheet()\n"
              "Book1!Sheet1 get Cells(2,3)\n"
              "Book1!Sheet1!C2 get Font()\n"
              "Book1!Sheet1!C2.Font put Name(\"Arial\")\n"
              "Book1!Sheet1!C2 put Value(2.5)\n"
              "Excel call Quit()\n");
}

TEST(SpreadsheetServer, RejectsBrokenFormulasAndKeepsTheCell) {
    Fixture fx("formula");
    call(get(fx.app, "Workbooks"), "Add");
    auto cell = get(get(fx.app, "ActiveSheet"), "Range", {text("A1")});
    put(cell, "Value", number(7));
    for (const char* bad : {"=SUM((A2", "=", "=1+", "=\"a"}) {
        std::vector<AutoValue> args{text(bad)};
        EXPECT_EQ(cell->invoke("FormulaLocal", CallKind::Put, args).status, CallResult::Status::Failed) << bad;
    }
    EXPECT_EQ(call(cell, "Value", CallKind::Get).number, 7);
}

// Find goes on after the cell given and wraps to the first match; FindNext continues.
TEST(SpreadsheetServer, FindWrapsAround) {
    Fixture fx("find");
    call(get(fx.app, "Workbooks"), "Add");
    auto sheet = get(fx.app, "ActiveSheet");
    put(get(sheet, "Range", {text("B1")}), "Value", text("casa"));
    put(get(sheet, "Range", {text("A3")}), "Value", text("cosa"));
    put(get(sheet, "Range", {text("C3")}), "Value", text("CASAS"));
    auto cells = get(sheet, "Cells");
    auto first = call(cells, "Find", CallKind::Method, {text("casa"), AutoValue::ofObject(get(sheet, "Range", {text("B1")}))});
    ASSERT_EQ(first.kind, AutoValue::Kind::Object);
    EXPECT_EQ(first.object->path(), "Book1!Sheet1!C3");
    auto next = call(cells, "FindNext", CallKind::Method, {first});
    EXPECT_EQ(next.object->path(), "Book1!Sheet1!B1");
    auto none = call(cells, "Find", CallKind::Method, {text("perro")});
    EXPECT_NE(none.kind, AutoValue::Kind::Object);
    // Whole-cell matches only with LookAt 1.
    auto whole = call(cells, "Find", CallKind::Method, {text("casa"), AutoValue::ofObject(get(sheet, "Range", {text("B1")})), {}, number(1)});
    EXPECT_EQ(whole.object->path(), "Book1!Sheet1!B1");
}

// The copied row is inserted above itself (a duplicate); a pasted text fills cells from the
// active cell with numbers as numbers.
TEST(SpreadsheetServer, CopyInsertAndPasteText) {
    Fixture fx("paste");
    call(get(fx.app, "Workbooks"), "Add");
    auto sheet = get(fx.app, "ActiveSheet");
    put(get(sheet, "Range", {text("A1")}), "Value", text("x"));
    put(get(sheet, "Range", {text("B1")}), "Value", number(3));
    call(get(sheet, "Rows", {number(1)}), "Select");
    call(get(fx.app, "Selection"), "Copy");
    call(get(fx.app, "Selection"), "Insert");
    EXPECT_EQ(call(get(sheet, "Range", {text("A2")}), "Value", CallKind::Get).text, "x");
    EXPECT_EQ(call(get(sheet, "Range", {text("B2")}), "Value", CallKind::Get).number, 3);
    fx.clipboard = "a\t1,5\t2.25\r\nÑ\t\tTRUE\r\n";
    call(get(sheet, "Range", {text("D5")}), "Select");
    call(sheet, "Paste");
    EXPECT_EQ(call(get(sheet, "Range", {text("D5")}), "Value", CallKind::Get).text, "a");
    EXPECT_EQ(call(get(sheet, "Range", {text("E5")}), "Value", CallKind::Get).text, "1,5");
    EXPECT_EQ(call(get(sheet, "Range", {text("F5")}), "Value", CallKind::Get).number, 2.25);
    EXPECT_EQ(call(get(sheet, "Range", {text("D6")}), "Value", CallKind::Get).text, "Ñ");
    EXPECT_EQ(call(get(sheet, "Range", {text("F6")}), "Value", CallKind::Get).kind, AutoValue::Kind::Logical);
}

TEST(SpreadsheetServer, HtmlAndPdfShowTheCells) {
    Fixture fx("pages");
    call(get(fx.app, "Workbooks"), "Add");
    auto sheet = get(fx.app, "ActiveSheet");
    put(get(sheet, "Range", {text("A1")}), "Value", text("Apellido"));
    put(get(sheet, "Range", {text("A2")}), "Value", text("Muñoz & <Cía>"));
    auto book = get(fx.app, "ActiveWorkbook");
    const std::string html = (fx.dir / "libro.html").string(), pdf = (fx.dir / "libro.pdf").string();
    call(book, "SaveAs", CallKind::Method, {text(html), number(44)});
    call(book, "ExportAsFixedFormat", CallKind::Method, {number(0), text(pdf)});
    std::ifstream in(html);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("<td>Muñoz &amp; &lt;Cía&gt;</td>"), std::string::npos) << s.str();
    if (!have("pdftotext -v >/dev/null 2>&1")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string out = commandOutput("pdftotext -layout " + pdf + " - 2>&1");
    EXPECT_NE(out.find("Apellido"), std::string::npos) << out;
    EXPECT_NE(out.find("Muñoz & <Cía>"), std::string::npos) << out;
}

}  // namespace
