// The extended browse's exports end to end, natively: a TOleAuto of the test's own reaches
// the stand-in servers' objects (officeauto.h) directly, and a clipboard class keeps its text
// in memory, with bitmaps (fake_images.h). The table browse over STAFF goes to the spreadsheet
// (read back by openpyxl and ssconvert) and to the office suite (stored as .xls and PDF); a
// browse over a SQLite recordset hands the recordset itself to the sheet; picture cells are
// pasted as pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "source/data/officeauto.h"
#include "tests/office/commandoutput.h"
#include "source/data/xbrw.h"
#include "tests/data/data_fixture.h"
#include "tests/data/sqlfixture.h"
#include "tests/office/fake_images.h"
#include "tests/support/bmp_bytes.h"

namespace {

using namespace datatest;
using office::AutoValue;
namespace fs = std::filesystem;

std::string clipboardText;
// Text and picture exclude one another, as on a real clipboard: storing text drops the picture,
// and storing a bitmap empties the text.
std::optional<office::Pixels> clipboardPicture;
// Automation objects by handle, the number a TOleAuto keeps in hObj. Nothing is erased, so handles
// run 1, 2, 3... on through the whole process, and an object stays alive as long as the map does.
std::map<int64_t, std::shared_ptr<office::AutoObject>> objects;
// The application last made by New for each ProgID; GetActiveObject looks here, so a second New
// under the same ProgID takes the first one's place.
std::map<std::string, std::shared_ptr<office::AutoObject>> running;

// A fresh session per application, yet the callbacks of all of them work on the same globals, so
// what the browse copies can be pasted in either server.
std::shared_ptr<office::Session> session() {
    auto s = std::make_shared<office::Session>();
    s->readClipboard = [] { return clipboardText; };
    s->writeClipboard = [](const std::string& t) {
        clipboardText = t;
        // Without this a paste after new text could still find the picture copied before it.
        clipboardPicture.reset();
    };
    s->readClipboardPicture = [] { return clipboardPicture; };
    return s;
}

// Declared ahead because the conversions are circular: RuntimeObject calls toAuto and fromAuto,
// toAuto makes RuntimeObjects, and fromAuto calls wrap for objects.
Value wrap(const std::shared_ptr<office::AutoObject>& o);
AutoValue toAuto(const Value& v);
Value fromAuto(const AutoValue& v);

// A run-time object of another kind (a recordset) handed to the servers: they ask it its
// members by name, as they would ask another server's object through its interface.
class RuntimeObject final : public office::AutoObject {
public:
    // The base class wants a session, so the object gets a bare one with no clipboard callbacks
    // set.
    explicit RuntimeObject(Value object) : AutoObject(std::make_shared<office::Session>()), object_(std::move(object)) {}
    std::string path() const override { return rt::className(object_); }

protected:
    // Turns a server's call into a run-time message: arguments are converted to Values, the
    // message is sent by name and the answer is converted back. A Put gets the run time's
    // assignment prefix, so a Put of "Bookmark" is sent as "_Bookmark". The result is Ok whenever
    // the send returns; an error raised inside it is not turned into a failed CallResult here.
    office::CallResult handle(const std::string& member, office::CallKind kind, std::vector<AutoValue>& args) override {
        std::vector<Value> given;
        for (const AutoValue& a : args) given.push_back(fromAuto(a));
        const Value answer = rt::send(object_, (kind == office::CallKind::Put ? "_" : "") + member, given);
        return office::CallResult::ok(toAuto(answer));
    }

private:
    Value object_;
};

// From a run-time value to a server's. Texts go from ANSI to UTF-8, and a by-reference argument is
// followed to its value first. Whatever matches no case, such as nil, becomes a default AutoValue.
AutoValue toAuto(const Value& v) {
    const Value& d = v.deref();
    if (d.isString()) return AutoValue::ofText(rt::codepage::ansiToUtf8(d.str()));
    if (d.isNumber()) return AutoValue::ofNumber(d.asDouble());
    if (d.isLogical()) return AutoValue::ofLogical(d.asLogical());
    if (d.isDate()) {
        const std::string ymd = rt::runtime().call("DTOS", {d}).str();
        // An empty date gives eight blanks from DTOS, and std::stoi would throw on them, so it
        // leaves here as an empty value. A filled one is cut by position: "20240115" gives 2024, 1
        // and 15.
        if (ymd.find_first_not_of(' ') == std::string::npos) return AutoValue::empty();
        return AutoValue::ofDate(office::serialOf(std::stoi(ymd.substr(0, 4)), std::stoi(ymd.substr(4, 2)), std::stoi(ymd.substr(6, 2))));
    }
    // This test comes before the next one: any object that is not a TOleAuto is wrapped so that
    // servers can send it messages, while a TOleAuto is unwrapped to the server object behind its
    // handle and so reaches the server as its own object.
    if (d.isObject() && !rt::isKindOf(d, "TOleAuto")) return AutoValue::ofObject(std::make_shared<RuntimeObject>(d));
    if (d.isObject()) return AutoValue::ofObject(objects[rt::send(d, "hObj").asInt64()]);
    if (d.isArray()) {
        AutoValue out{AutoValue::Kind::Array, 0, {}, {}, {}};
        // Recursion keeps the shape of nested arrays, such as rows of cells.
        for (const Value& item : d.arr()->items) out.items.push_back(toAuto(item));
        return out;
    }
    return {};
}

// From a server's value to a run-time one, with texts back in ANSI. It is not an exact inverse of
// toAuto: kinds without a case here come back as an empty Value, and an object gets a new TOleAuto
// with a new handle each time it crosses.
Value fromAuto(const AutoValue& v) {
    switch (v.kind) {
        case AutoValue::Kind::Text: {
            std::string ansi;
            rt::codepage::utf8ToAnsi(v.text, ansi);
            return Value::string(ansi);
        }
        case AutoValue::Kind::Number: return Value::number(v.number, 2);
        case AutoValue::Kind::Logical: return Value::logical(v.number != 0);
        case AutoValue::Kind::Object: return wrap(v.object);
        case AutoValue::Kind::Array: {
            Value a = Value::array();
            for (const AutoValue& item : v.items) a.arr()->items.push_back(fromAuto(item));
            return a;
        }
        default: return Value();
    }
}

// Raises a run-time error under the TOLEAUTO subsystem. Callers return its result, so what
// rt::raiseSubst gives back becomes the answer of the failed call.
Value fail(const std::string& what) {
    rt::ErrorInfo e;
    e.subsystem = "TOLEAUTO";
    e.genCode = 1;
    e.description = what;
    return rt::raiseSubst(std::move(e));
}

// The test's TOleAuto: New and GetActiveObject by ProgID, members by name, "_" puts.
void registerStandIns() {
    // The class declares just the handle and two constructors; all other messages fall through to
    // onError, which forwards them to the object behind the handle.
    rt::ClassBuilder b("TOleAuto");
    b.data("hObj");
    b.method("New", [](rt::Frame& f) {
        // "Excel.Application" makes the spreadsheet; any other ProgID makes the office suite's
        // service manager.
        const std::string progId = f.arg(1).str();
        auto app = progId == "Excel.Application" ? office::makeSpreadsheetApplication(session())
                                                 : office::makeSuiteServiceManager(session());
        running[progId] = app;
        // The key is worked out before the insertion and the size is read after it, so both lines
        // give the same handle: with 4 objects stored the key is 5, and size() is then 5.
        objects[static_cast<int64_t>(objects.size() + 1)] = app;
        rt::send(f.self(), "_hObj", {Value::integer(static_cast<int64_t>(objects.size()))});
        return f.self();
    });
    b.method("GetActiveObject", [](rt::Frame& f) {
        auto it = running.find(f.arg(1).str());
        // Asking for an application that New has not made is an error; none is started here.
        if (it == running.end()) return fail("no hay objeto en marcha");
        // The same application under a further handle: both TOleAuto objects then act on one
        // server object.
        objects[static_cast<int64_t>(objects.size() + 1)] = it->second;
        rt::send(f.self(), "_hObj", {Value::integer(static_cast<int64_t>(objects.size()))});
        return f.self();
    });
    // Reached for messages the class does not declare. A leading "_" marks an assignment: "_Value"
    // becomes a Put of "Value". Anything else is invoked as a Method, so reading a property also
    // arrives as a method call.
    b.onError([](rt::Frame& f) {
        std::string member(f.message);
        office::CallKind kind = office::CallKind::Method;
        if (!member.empty() && member[0] == '_') {
            member.erase(0, 1);
            kind = office::CallKind::Put;
        }
        std::vector<AutoValue> args;
        for (int i = 1; i <= f.count(); ++i) args.push_back(toAuto(f.arg(i)));
        auto object = objects[rt::send(f.self(), "hObj").asInt64()];
        const office::CallResult r = object->invoke(member, kind, args);
        // A call the server refuses becomes a run-time error naming the member, so it cannot pass
        // for an empty answer.
        if (r.status != office::CallResult::Status::Ok) return fail(member + ": " + r.error);
        return fromAuto(r.value);
    });
    b.build();
    // The browse's side of the clipboard. It works on the same globals as session(), which is how
    // a copy made here reaches a server's paste.
    rt::ClassBuilder c("TClipBoard");
    c.method("New", [](rt::Frame& f) { return f.self(); });
    c.method("SetText", [](rt::Frame& f) {
        // Run-time strings are ANSI while the servers read UTF-8, so the text is converted on its
        // way in.
        clipboardText = rt::codepage::ansiToUtf8(f.arg(1).str());
        clipboardPicture.reset();
        return Value::logical(true);
    });
    // A copy of the bitmap, the clipboard's only content.
    c.method("SetBitmap", [](rt::Frame& f) {
        const office::Pixels* bitmap = officetest::fakeBitmap(f.arg(1));
        // A handle with no bitmap behind it answers false and leaves the clipboard as it was.
        if (!bitmap) return Value::logical(false);
        // Copied by value, so the picture can still be pasted after the browse has deleted its
        // bitmap.
        clipboardPicture = *bitmap;
        clipboardText.clear();
        return Value::logical(true);
    });
    c.method("End", [](rt::Frame&) { return Value(); });
    c.build();
    // A message box would mean the export ran into trouble, so it fails the test with its text;
    // the test itself goes on.
    static constexpr rt::NamedFunction kMessages[] = {{"MSGINFO", [](rt::Frame& f) {
                                                           ADD_FAILURE() << "message: " << f.arg(1).str();
                                                           return Value();
                                                       }}};
    rt::defineLibrary(kMessages);
    officetest::registerFakeImages();
}

// Gives a server object its TOleAuto. The handle is set directly instead of through New, which
// would start another application. Nothing may be added to `objects` between the insertion and the
// size() below, or the handle would point to another object.
Value wrap(const std::shared_ptr<office::AutoObject>& o) {
    objects[static_cast<int64_t>(objects.size() + 1)] = o;
    Value w = rt::runtime().call("TOLEAUTO");
    rt::send(w, "_hObj", {Value::integer(static_cast<int64_t>(objects.size()))});
    return w;
}

using officetest::commandOutput;

// Gives each test a browse over STAFF with known pay figures and a total on the pay column, and a
// folder of its own for the files it writes.
class BrowseExport : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // SetUp runs for each test but the classes are registered once per process. The globals
        // above are not reset here either, so handles and running applications carry over from one
        // test to the next.
        static bool made = false;
        if (!made) {
            made = true;
            registerStandIns();
            rt::ClassBuilder b("StaffBrowse");
            data::xbrw::declareBrowse(b, true);
            b.build();
        }
        call("DBSELECTAREA", {text("STAFF")});
        // Pay goes by record number: 1000.25, 2000.50, 3000.75 and 4001.00, which add up to the
        // 10002.5 the tests look for. Each record is locked around its write.
        for (int r = 1; r <= 4; ++r) {
            call("DBGOTO", {num(r)});
            call("RLOCK");
            call("FIELDPUT", {num(3), Value::number(1000.25 * r, 2)});
            call("DBUNLOCK");
        }
        call("DBGOTOP");
        brw = rt::runtime().call("STAFFBROWSE");
        // Nothing here names STAFF to the browse, so the area has to be selected before this call,
        // and the columns set up below exist only after it.
        tell(brw, "SetRDD");
        const Value cols = tell(brw, "aCols");
        // Items count from 0 here, so 2 is the third column, PAY, the same field FIELDPUT reaches
        // as 3. The picture is what the sheet shows as #,##0.00, and the total flag gives the
        // formula under the column.
        tell(cols.arr()->items[2], "_cEditPicture", {text("999,999.99")});
        tell(cols.arr()->items[2], "_lTotal", {Value::logical(true)});
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("export_tests_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Also runs after a failed assertion or a skip, so the files go in those cases too.
        fs::remove_all(dir);
        DataTest::TearDown();
    }
    Value brw;
    fs::path dir;
};

// Headers, every row with "Ñ" intact, the pay column's grouped format, the bold header, the
// total formula equal to the sum, frozen panes; the shown book is kept as a file.
TEST_F(BrowseExport, ToExcelSheetReadsBackInOpenpyxlAndSsconvert) {
    const Value sheet = tell(brw, "ToExcel");
    ASSERT_TRUE(sheet.isObject());
    const std::string file = (dir / "staff.xlsx").string();
    // ToExcel gives back the sheet alone; the book is reached through the application that New
    // left in `running`.
    Value app = tell(rt::runtime().call("TOLEAUTO"), "GetActiveObject", {text("Excel.Application")});
    tell(tell(app, "ActiveWorkbook"), "SaveAs", {text(file), num(51)});
    std::string python;
    for (const char* p : {"python3", "/usr/bin/python3"})
        if (python.empty() && std::system((std::string(p) + " -c 'import openpyxl' 2>/dev/null").c_str()) == 0) python = p;
    // Without openpyxl this check is passed over and the ssconvert one below still runs.
    if (!python.empty()) {
        const std::string script = (dir / "read.py").string();
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before python reads it.
        std::ofstream(script) << "import openpyxl,sys\n"
                                 "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "print([c.value for c in ws[1]], ws['A1'].font.b, ws.freeze_panes, ws['C2'].number_format)\n"
                                 "print(ws['A3'].value, ws['C6'].value)\n";
        // One header row and four records put the total in row 6, over C2:C5. A3 is the second
        // record by name. Standard error is joined to the output, so a python failure shows up in
        // the comparison.
        EXPECT_EQ(commandOutput(python + " " + script + " " + file + " 2>&1"),
                  "['NAME', 'AGE', 'PAY', 'TOTAL'] True A2 #,##0.00\n"
                  "NUÑEZ =SUBTOTAL(9,C2:C5)\n");
    }
    if (std::system("ssconvert --version >/dev/null 2>&1") == 0) {
        const std::string csv = commandOutput("ssconvert --recalc -T Gnumeric_stf:stf_csv " + file + " fd://1 2>/dev/null");
        EXPECT_NE(csv.find("NUÑEZ"), std::string::npos) << csv;
        EXPECT_NE(csv.find("O'BRIEN"), std::string::npos) << csv;
        // Rows in the browse's order (the NAME tag); the total's formula gives the sum.
        EXPECT_NE(csv.find("ANA,30,1000.25,0\nNUÑEZ,50,3000.75,0\nO'BRIEN,40,2000.5,0\nO'BRIENS,60,4001,0\n,,10002.5,\n"),
                  std::string::npos)
            << csv;
    }
}

TEST_F(BrowseExport, ToCalcStoresXlsAndPdfWithTheTotal) {
    const std::string base = (dir / "staff").string();
    // Each pair is a format and a path without extension; the files are then expected with .xls
    // and .pdf added.
    const Value doc = tell(brw, "ToCalc", {Value(), Value(), num(2),
                                           Value::array({Value::array({text("XLS"), text(base)}), Value::array({text("PDF"), text(base)})})});
    ASSERT_TRUE(doc.isObject());
    // Asserted, not just expected, because the converters below need the files.
    ASSERT_TRUE(fs::exists(base + ".xls"));
    ASSERT_TRUE(fs::exists(base + ".pdf"));
    if (std::system("ssconvert --version >/dev/null 2>&1") == 0) {
        const std::string csv = commandOutput("ssconvert --recalc -T Gnumeric_stf:stf_csv " + base + ".xls fd://1 2>/dev/null");
        EXPECT_NE(csv.find("NAME,AGE,PAY,TOTAL\n"), std::string::npos) << csv;
        EXPECT_NE(csv.find("NUÑEZ"), std::string::npos) << csv;
        // 1000.25 x (1 + 2 + 3 + 4) = 10002.5.
        EXPECT_NE(csv.find("10002.5"), std::string::npos) << csv;
    }
    if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
        EXPECT_NE(commandOutput("pdftotext -layout " + base + ".pdf - 2>/dev/null").find("PAY"), std::string::npos);
    }
}

}  // namespace

namespace {

// Read back from the clipboard cell by cell (paste mode 1), a CR LF ends one row: no blank
// rows between the records.
TEST_F(BrowseExport, ToCalcCellByCellKeepsOneRowPerRecord) {
    const Value doc = tell(brw, "ToCalc");
    ASSERT_TRUE(doc.isObject());
    const Value sheet = tell(tell(doc, "getSheets"), "getByIndex", {num(0)});
    // Column first, then row, both from 0: at(0, 1) is A2, the first record under the header. A
    // blank row between records would push the second name from row 2 to row 3.
    auto at = [&](int col, int row) { return tell(tell(sheet, "getCellByPosition", {num(col), num(row)}), "getString").str(); };
    EXPECT_EQ(at(0, 1), "ANA");
    // fromAuto gives the cell's text back in ANSI, so the expected text has to be ANSI as well.
    EXPECT_EQ(at(0, 2), rt::uiText<u8"NUÑEZ">);
    EXPECT_EQ(at(0, 4), "O'BRIENS");
    // Column 2, row 5 is C6, under the four records. The suite's total is a SUM, where the
    // spreadsheet's is a SUBTOTAL.
    EXPECT_EQ(tell(tell(sheet, "getCellByPosition", {num(2), num(5)}), "getFormula").str(), "=SUM(C2:C5)");
}

// 250 rows report their progress every 2 rows.
TEST_F(BrowseExport, ProgressEveryTwoRowsOf250) {
    Value rows = Value::array();
    for (int i = 0; i < 250; ++i) rows.arr()->items.push_back(Value::array({text("fila"), num(i)}));
    Value arrayBrowse = rt::runtime().call("STAFFBROWSE");
    tell(arrayBrowse, "SetArray", {rows});
    // Static so that the captureless lambda can reach it. The initializer runs once per process,
    // hence the separate reset for a repeated run.
    static int reports = 0;
    reports = 0;
    static constexpr rt::NamedFunction kCount[] = {{"COUNTREPORT", [](rt::Frame&) {
                                                        ++reports;
                                                        return Value::logical(true);
                                                    }}};
    rt::defineLibrary(kCount);
    EXPECT_TRUE(tell(arrayBrowse, "ToExcel", {rt::evalText("{|n, t| COUNTREPORT(n, t)}")}).isObject());
    // 250 / 2 = 125; a report on each row would give 250.
    EXPECT_EQ(reports, 125);
}

}  // namespace

namespace {

// Cell by cell each column writes its own cell: numbers and texts as values, a date before
// 1900 as its text, an empty date as an empty text.
TEST_F(BrowseExport, CellByCellWritesEachCellsValue) {
    // 2 January 1850, before the first day a spreadsheet's date serials can hold.
    const Value old = call("STOD", {text("18500102")});
    Value rows = Value::array({Value::array({text("uno"), num(7), old, call("STOD", {text("")})})});
    Value arrayBrowse = rt::runtime().call("STAFFBROWSE");
    tell(arrayBrowse, "SetArray", {rows});
    tell(arrayBrowse, "_lExcelCellWise", {Value::logical(true)});
    const Value sheet = tell(arrayBrowse, "ToExcel");
    ASSERT_TRUE(sheet.isObject());
    // Rows and columns count from 1 and row 1 holds the headers, so the single record is in row 2.
    auto cell = [&](int col) { return tell(tell(sheet, "Cells", {num(2), num(col)}), "Value"); };
    EXPECT_EQ(cell(1).str(), "uno");
    EXPECT_EQ(cell(2).asInt64(), 7);
    // Compared with DTOC's own text, so the check holds under whatever date format is set.
    EXPECT_EQ(cell(3).str(), call("DTOC", {old}).str());
    // An empty cell may come back through fromAuto as an empty Value or as an empty text; both
    // count.
    EXPECT_TRUE(cell(4).isNil() || cell(4).str().empty());
}

}  // namespace

namespace {

// The first python that can import all of `modules`, a comma-separated list as an import statement
// takes it; empty when neither can.
std::string pythonWith(const char* modules) {
    for (const char* p : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(p) + " -c 'import " + modules + "' 2>/dev/null").c_str()) == 0) return p;
    return "";
}

// A browse over a SQLite recordset whose fields are its columns: the recordset object itself
// goes to the sheet's A2 (CopyFromRecordset), every row lands, and the browse keeps its row.
TEST_F(BrowseExport, ARecordsetBrowseHandsItsRecordsetToTheSheet) {
    const std::string db = (dir / "staff.db").string();
    ASSERT_TRUE(datatest::makeStaffDatabase(db));
    Value rs = call("TSQLRECORDSET");
    ASSERT_TRUE(tell(rs, "Open", {text(db), text("STAFF"), text(""), text("NAME")}).asLogical());
    Value rsBrowse = rt::runtime().call("STAFFBROWSE");
    tell(rsBrowse, "SetAdo", {rs});
    // One column per field of the recordset, in the order of the headers expected below.
    ASSERT_EQ(tell(rsBrowse, "aCols").arr()->size(), 6u);
    // Away from the first row, so that an export that moved the recordset without putting it back
    // would be noticed.
    tell(rs, "_Bookmark", {num(3)});
    // An earlier test in the same process may have left text here, which would spoil the check
    // below that none was written.
    clipboardText.clear();
    const Value sheet = tell(rsBrowse, "ToExcel");
    ASSERT_TRUE(sheet.isObject());
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), 3) << "the browse's row comes back";
    EXPECT_EQ(clipboardText, "") << "nothing went through the clipboard";
    const std::string file = (dir / "recordset.xlsx").string();
    Value app = tell(rt::runtime().call("TOLEAUTO"), "GetActiveObject", {text("Excel.Application")});
    tell(tell(app, "ActiveWorkbook"), "SaveAs", {text(file), num(51)});
    const std::string python = pythonWith("openpyxl");
    // Placed after the checks that need no python, so those count even where the file cannot be
    // read back.
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string script = (dir / "read.py").string();
    // Empty cells are printed as '' and dates as year-month-day, so the comparison does not depend
    // on how python prints them.
    std::ofstream(script) << "import openpyxl,sys\n"
                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                             "for r in ws.iter_rows(min_row=1,max_row=7,max_col=6,values_only=True):\n"
                             "  print(['' if v is None else v.strftime('%Y-%m-%d') if hasattr(v,'strftime') else v for v in r])\n";
    // The header, the database's five records by name, and a blank seventh row showing that
    // nothing was written after the last one.
    EXPECT_EQ(commandOutput(python + " " + script + " " + file + " 2>&1"),
              "['NAME', 'AGE', 'PAY', 'BORN', 'ACTIVE', 'NOTES']\n"
              "['ANA', 30, 1200.5, '1994-03-01', True, 'primera']\n"
              "['BEA', 35, 1300, '1989-07-15', False, '']\n"
              "['NUÑEZ', 50, 1500, '1974-01-02', True, '']\n"
              "[\"O'BRIEN\", 40, 1400.25, '1984-11-30', True, 'nota']\n"
              "[\"O'BRIENS\", 60, 1600, '1964-05-05', False, '']\n"
              "['', '', '', '', '', '']\n");
}

// Picture data ("P") and an image file ("F") cell by cell: each picture is pasted at its cell,
// scaled down to the column's width and the browse's row height, the data rows as high as the
// browse's; every bitmap made for the paste is deleted.
TEST_F(BrowseExport, PictureCellsArePastedAsPicturesAtTheirCells) {
    // A single colour throughout, so one pixel is enough to tell which picture landed in a cell,
    // even after scaling.
    auto solid = [](int w, int h, testsupport::Rgb colour) { return testsupport::bmpBytes(w, h, [=](int, int) { return colour; }); };
    const std::string imageFile = (dir / "foto.bmp").string();
    std::ofstream(imageFile, std::ios::binary) << solid(10, 40, {0, 255, 0});
    // The second column holds the bitmap's bytes themselves and the third a file's path. The
    // second row's path is empty, so no picture is expected at C3.
    Value rows = Value::array({Value::array({text("uno"), text(solid(30, 20, {255, 0, 0})), text(imageFile)}),
                               Value::array({text("dos"), text(solid(8, 8, {0, 0, 255})), text("")})});
    Value pictures = rt::runtime().call("STAFFBROWSE");
    tell(pictures, "SetArray", {rows});
    const Value cols = tell(pictures, "aCols");
    tell(cols.arr()->items[1], "_cDataType", {text("P")});
    tell(cols.arr()->items[2], "_cDataType", {text("F")});
    // Together with the row height of 12 below, this gives a box of 15 x 12 for each picture.
    for (size_t i : {1u, 2u}) tell(cols.arr()->items[i], "_nWidth", {num(15)});
    tell(pictures, "_nRowHeight", {num(12)});
    tell(pictures, "_lExcelCellWise", {Value::logical(true)});
    // Emptied first, so that any bitmap found after the export was made by it.
    officetest::fakeBitmaps().clear();
    ASSERT_TRUE(tell(pictures, "ToExcel").isObject());
    EXPECT_TRUE(officetest::fakeBitmaps().empty()) << "bitmaps left undeleted: " << officetest::fakeBitmaps().size();
    const std::string file = (dir / "fotos.xlsx").string();
    Value app = tell(rt::runtime().call("TOLEAUTO"), "GetActiveObject", {text("Excel.Application")});
    tell(tell(app, "ActiveWorkbook"), "SaveAs", {text(file), num(51)});
    const std::string python = pythonWith("openpyxl, PIL");
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl with python3-pil is not installed";
    const std::string script = (dir / "read.py").string();
    // The images are listed with their anchor cell, size and first pixel; each stream is rewound
    // before it is opened.
    std::ofstream(script) << "import openpyxl,sys\n"
                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                             "print(ws['A2'].value, ws['A3'].value, ws['B2'].value, ws.column_dimensions['B'].width, ws.row_dimensions[2].height, ws.row_dimensions[3].height)\n"
                             "from PIL import Image\n"
                             "for i in ws._images:\n"
                             "  a=i.anchor._from\n"
                             "  i.ref.seek(0)\n"
                             "  print(openpyxl.utils.get_column_letter(a.col+1)+str(a.row+1), i.width, i.height, Image.open(i.ref).getpixel((0,0)))\n";
    // The smaller ratio scales both sides: 30 x 20 gives min(15/30, 12/20) = 0.5, so 15 x 10; 10 x
    // 40 gives 12/40 = 0.3, so 3 x 12. The 8 x 8 picture fits already and is not enlarged. B2
    // reads None because the bytes are not written as text.
    EXPECT_EQ(commandOutput(python + " " + script + " " + file + " 2>&1"),
              "uno dos None 2.0 12.0 12.0\n"
              "B2 15 10 (255, 0, 0, 255)\n"
              "C2 3 12 (0, 255, 0, 255)\n"
              "B3 8 8 (0, 0, 255, 255)\n");
}

}  // namespace
