// TExcelScript over our stand-in spreadsheet server: the calls it makes, in order and with
// their values, read from the server's call log and compared with lists worked out by hand;
// what it says when the application is missing, a formula is refused or a message is unknown;
// End leaving alone an application it found running; a workbook saved earlier taken by Add as
// a template, given a comment and saved, read back on the host by python3-openpyxl.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/office/toleauto.h"
#include "tests/gui/harness.h"
#include "tests/gui/hostshell.h"
#include "tests/gui/selfregister.h"

namespace excelscript_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;
Value send(const Value& o, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(o, msg, args); }

// The server's own registration entry points (per user).
bool registerServer(bool on) {
    return guitest::callRegistration(L"officeauto.dll", on ? "DllRegisterServer" : "DllUnregisterServer");
}

std::string tempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// A file of the test's folder by its full name (on drive Z:, which the host sees).
std::string fullPath(const char* name) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(name, MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(full, n) : std::string(name);
}

// Registered for the test, with a fresh call log.
class ExcelScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registerServer(true));
        logPath_ = tempPath("excelscript_calls.log");
        DeleteFileA(logPath_.c_str());
        SetEnvironmentVariableA("NOMINA_OFFICE_LOG", logPath_.c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableA("NOMINA_OFFICE_LOG", nullptr);
        registerServer(false);
    }
    std::string log() const {
        std::ifstream in(logPath_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void clearLog() const { DeleteFileA(logPath_.c_str()); }
    std::string logPath_;
};

// Runs `body`; each message box titled `title` that shows meanwhile is read and closed.
std::vector<std::string> answeringBoxes(const std::string& title, int expected, const std::function<void()>& body) {
    std::vector<std::string> seen;
    guitest::GuiScript script;
    for (int i = 0; i < expected; ++i)
        script.waitUntil([&] { return guitest::findWindow(L"#32770", title) != nullptr; }).then([&] {
            HWND box = guitest::findWindow(L"#32770", title);
            seen.push_back(guitest::messageBoxText(box));
            PostMessageW(box, WM_CLOSE, 0, 0);
        });
    script.run(body);
    EXPECT_FALSE(script.timedOut());
    return seen;
}

Value newScript() { return send(call("TEXCELSCRIPT"), "New"); }

// What Say logs for one cell given font, size, colour and background (no defaults).
std::string sayLines(const std::string& at, const std::string& value, const std::string& font, int size, int align, long color, long back) {
    const std::string cell = "Book1!Sheet1!" + at;
    int row = 0;
    std::string col;
    for (char c : at) (c >= 'A' && c <= 'Z') ? void(col += c) : void(row = row * 10 + (c - '0'));
    const int colNumber = col[0] - 'A' + 1;
    return "Book1!Sheet1 call Cells(" + std::to_string(row) + "," + std::to_string(colNumber) + ")\n" + cell + " call Font()\n" + cell +
           ".Font put Name(\"" + font + "\")\n" + cell + ".Font put Size(" + std::to_string(size) + ")\n" + cell +
           ".Font put Color(" + std::to_string(color) + ")\n" + cell + " put Value(" + value + ")\n" + cell + " call Interior()\n" +
           cell + ".Interior put Color(" + std::to_string(back) + ")\n" + cell + " put HorizontalAlignment(\"" +
           std::to_string(align) + "\")\n" + cell + " call Borders()\n" + cell + ".Borders put LineStyle(1)\n";
}

TEST_F(ExcelScript, CreateSayGetAndFormulaMakeTheHandWorkedCalls) {
    Value o = newScript();
    ASSERT_TRUE(send(o, "lExcel").asLogical());
    const std::string file = tempPath("excelscript_libro.xlsx");
    DeleteFileA(file.c_str());
    send(o, "Create", {text(file)});
    send(o, "Say", {num(1), num(1), text("Nombre")});
    send(o, "Say", {num(2), num(2), Value::number(2.5, 1)});
    send(o, "_lDefault", {Value::logical(false)});
    send(o, "Say", {num(2), num(3), num(3), Value(), Value(), Value::logical(true)});
    const Value decimal = send(o, "Get", {num(2), num(2)});
    const Value whole = send(o, "Get", {num(2), num(3)});
    const auto boxes = answeringBoxes("Aviso al usuario", 1, [&] { send(o, "Formula", {num(5), num(1), text("=SUM((A1")}); });
    send(o, "Save");
    send(o, "End");

    EXPECT_EQ(decimal.str(), std::string(18, ' ') + "2.5");
    EXPECT_EQ(whole.str(), std::string(20, ' ') + "3");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "La formula no es correcta =SUM((A1");
    const std::string defaults =
        ".Font put Name(\"Arial\")\n%.Font put Size(10)\n%.Font put Bold(.F.)\n%.Font put Italic(.F.)\n"
        "%.Font put Underline(.F.)\n%.Font put Color(0)\n";
    auto with = [](std::string lines, const std::string& cell) {
        for (size_t p; (p = lines.find('%')) != std::string::npos;) lines.replace(p, 1, cell);
        return cell + lines;
    };
    const std::string a1 = "Book1!Sheet1!A1", b2 = "Book1!Sheet1!B2", c2 = "Book1!Sheet1!C2";
    const std::string expected =
        "Excel call Workbooks()\n"
        "Excel.Workbooks call Add()\n"
        "Excel call ActiveWorkbook()\n"
        "Excel call ActiveSheet()\n"
        "Book1!Sheet1 call Shapes()\n"
        "Book1 call FileFormat()\n"
        "Book1!Sheet1 call Range(\"A1\")\n"
        "Book1!Sheet1!A1 call Select()\n"
        "Excel call ActiveCell()\n"
        // Say with the defaults: every item, in the order font, value, fill, alignment, border.
        "Book1!Sheet1 call Cells(1,1)\n" +
        a1 + " call Font()\n" + with(defaults, a1) + a1 + " put Value(\"Nombre\")\n" + a1 + " call Interior()\n" + a1 +
        ".Interior put Color(16777215)\n" + a1 + " put HorizontalAlignment(\"1\")\n" + a1 + " put Orientation(0)\n" + a1 +
        " call Borders()\n" + a1 + ".Borders put LineStyle(1)\n" +
        // A number also gets the number format, before its value.
        "Book1!Sheet1 call Cells(2,2)\n" + b2 + " call Font()\n" + with(defaults, b2) + b2 + " put NumberFormat(\"0\")\n" + b2 +
        " put Value(2.5)\n" + b2 + " call Interior()\n" + b2 + ".Interior put Color(16777215)\n" + b2 +
        " put HorizontalAlignment(\"1\")\n" + b2 + " put Orientation(0)\n" + b2 + " call Borders()\n" + b2 +
        ".Borders put LineStyle(1)\n" +
        // Without the defaults only what is given.
        "Book1!Sheet1 call Cells(2,3)\n" + c2 + " call Font()\n" + c2 + ".Font put Bold(.T.)\n" + c2 + " put Value(3)\n" +
        "Book1!Sheet1 call Cells(2,2)\n" + b2 + " call Value()\n" + "Book1!Sheet1 call Cells(2,3)\n" + c2 + " call Value()\n" +
        "Book1!Sheet1 call Cells(5,1)\n" + "Book1!Sheet1!A5 put FormulaLocal(\"=SUM((A1\")\n" +
        // Save of a created book writes it under its name and format; End quits the application it started.
        "Book1 call SaveAs(\"" + file + "\",51)\n" + "Excel call Quit()\n";
    EXPECT_EQ(log(), expected);
    std::ifstream saved(file, std::ios::binary);
    char signature[2] = {};
    saved.read(signature, 2);
    EXPECT_EQ(std::string(signature, 2), "PK");
}

TEST_F(ExcelScript, WBrowseWritesHeaderThreeRowsFooterAndFitsTheColumn) {
    Value o = newScript();
    send(o, "Create", {text("")});
    send(o, "AddCol", {Value(), num(3), num(255), num(65535), text("Importe"), text("Total")});
    send(o, "SetArray", {Value::array({Value::array({num(10)}), Value::array({num(20)}), Value::array({num(30)})})});
    clearLog();
    send(o, "_lDefault", {Value::logical(false)});
    send(o, "WBrowse", {num(1), num(2), text("array")});
    EXPECT_EQ(send(o, "nAt").asInt64(), 3);
    const std::string expected = sayLines("B1", "\"Importe\"", "Tahoma", 10, 3, 0, 16777215) +
                                 sayLines("B2", "10", "Tahoma", 10, 3, 255, 65535) + sayLines("B3", "20", "Tahoma", 10, 3, 255, 65535) +
                                 sayLines("B4", "30", "Tahoma", 10, 3, 255, 65535) +
                                 sayLines("B5", "\"Total\"", "Tahoma", 10, 3, 0, 16777215) +
                                 "Book1!Sheet1 call Columns(2)\nBook1!Sheet1!B:B call AutoFit()\n";
    EXPECT_EQ(log(), expected);
    send(o, "End");
}

// Find takes the first match after the active cell; FindNext goes on, and a search that comes
// back before the previous cell reports nothing found. Replace of "a" by "aa" ends.
TEST_F(ExcelScript, FindWrapsToNothingAndReplaceEnds) {
    Value o = newScript();
    send(o, "Create", {text("")});
    send(o, "_lDefault", {Value::logical(false)});
    send(o, "Say", {num(1), num(2), text("casa")});
    send(o, "Say", {num(3), num(1), text("cosa")});
    send(o, "Say", {num(3), num(3), text("una casa")});
    clearLog();
    EXPECT_TRUE(send(o, "Find", {text("casa")}).asLogical());
    EXPECT_TRUE(send(o, "FindNext").asLogical());
    EXPECT_FALSE(send(o, "FindNext").asLogical());
    EXPECT_TRUE(send(o, "oFind").isNil());
    const std::string b1 = "Book1!Sheet1!B1", c3 = "Book1!Sheet1!C3";
    auto step = [&](const std::string& from, const std::string& to) {
        return "Book1!Sheet1 call Cells()\nBook1!Sheet1!Cells call FindNext(<" + from + ">)\n" + to + " call Row()\n" + to +
               " call Column()\n" + from + " call Row()\n" + from + " call Column()\n";
    };
    const std::string expected = "Book1!Sheet1!A1 call Activate()\nBook1!Sheet1 call Cells()\nExcel call ActiveCell()\n"
                                 "Book1!Sheet1!Cells call Find(\"casa\",<Book1!Sheet1!A1>)\n" +
                                 b1 + " call Activate()\n" + b1 + " call Value()\n" + step(b1, c3) + c3 + " call Activate()\n" +
                                 step(c3, b1) + c3 + " call Activate()\n";
    EXPECT_EQ(log(), expected);

    send(o, "SetPos", {text("A1")});
    EXPECT_TRUE(send(o, "Replace", {text("a"), text("aa"), Value(), Value::logical(true), Value::logical(true)}).asLogical());
    EXPECT_EQ(send(o, "Get", {num(1), num(2)}).str(), "caasaa");
    EXPECT_EQ(send(o, "Get", {num(3), num(1)}).str(), "cosaa");
    EXPECT_EQ(send(o, "Get", {num(3), num(3)}).str(), "unaa caasaa");
    send(o, "End");
}

// An application the object found running is not quit: only the object's own book closes.
TEST_F(ExcelScript, EndLeavesARunningApplicationAlone) {
    HRESULT hr = E_FAIL;
    Value running = win::ole::createObject("Excel.Application", hr);
    ASSERT_EQ(hr, S_OK);
    Value o = newScript();
    send(o, "Create", {text("")});
    clearLog();
    send(o, "End");
    EXPECT_EQ(log(), "Book1 call Close()\n");
    send(running, "Quit");
    send(running, "End");
}

TEST_F(ExcelScript, MissingApplicationAndUnknownMessagesAreToldNotRaised) {
    registerServer(false);
    Value o;
    auto alerts = answeringBoxes(rt::uiText<u8"Atención...">, 1, [&] { o = newScript(); });
    EXPECT_FALSE(send(o, "lExcel").asLogical());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].substr(0, alerts[0].find_last_not_of("\r\n") + 1), rt::uiText<u8"No está Excel Instalado en esta Pc.">);
    auto infos = answeringBoxes("Aviso al usuario", 1, [&] { send(o, "Ninguna", {num(1)}); });
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], "La propiedad NINGUNA no existe ");
}

// Eval: comments do nothing, "!" evaluates with the parameter, the rest is a message.
TEST_F(ExcelScript, EvalRunsMessagesAndExpressions) {
    Value o = newScript();
    send(o, "Create", {text("")});
    send(o, "_lDefault", {Value::logical(false)});
    clearLog();
    send(o, "Eval", {text("# Say(1, 1, 'no')")});
    send(o, "Eval", {text("  * nada")});
    EXPECT_EQ(log(), "");
    send(o, "Eval", {text("!oThis:Say(1, 1, uParam)"), Value(), text("valor")});
    send(o, "Eval", {text("Say(1, 2, 'otro')")});
    EXPECT_EQ(log(),
              "Book1!Sheet1 call Cells(1,1)\nBook1!Sheet1!A1 put Value(\"valor\")\n"
              "Book1!Sheet1 call Cells(1,2)\nBook1!Sheet1!B1 put Value(\"otro\")\n");
    send(o, "End");
}

// Add takes a book saved earlier as a template: a new book named after it holding its cells;
// the comment added and the book saved under another name reach the file.
TEST_F(ExcelScript, AddTakesASavedTemplateAndTheCommentReachesTheSavedBook) {
    const std::string model = fullPath("excelscript_plantilla.xlsx"), result = fullPath("excelscript_final.xlsx");
    DeleteFileA(model.c_str());
    DeleteFileA(result.c_str());
    Value first = newScript();
    send(first, "Create", {text(model)});
    send(first, "_lDefault", {Value::logical(false)});
    send(first, "Say", {num(1), num(1), text("Nombre")});
    send(first, "Say", {num(1), num(2), text("Sueldo")});
    send(first, "Say", {num(1), num(3), text("Ingreso")});
    send(first, "Say", {num(2), num(1), text(rt::uiText<u8"Núñez O'BRIEN">)});
    send(first, "Say", {num(2), num(2), Value::number(1234.5, 1)});
    send(first, "Say", {num(2), num(3), call("STOD", {text("20240131")})});
    send(first, "Formula", {num(3), num(2), text("=SUM(B2:B2)")});
    send(first, "Save");
    send(first, "End");

    Value o = newScript();
    clearLog();
    ASSERT_TRUE(send(o, "Add", {text(model)}).asLogical());
    EXPECT_EQ(send(send(o, "oBook"), "Name").str(), "excelscript_plantilla1");
    EXPECT_EQ(send(o, "Get", {num(2), num(1)}).str(), rt::uiText<u8"Núñez O'BRIEN">);
    EXPECT_EQ(send(o, "Get", {num(2), num(2), text("N")}).asDouble(), 1234.5);
    EXPECT_EQ(send(o, "Get", {num(2), num(3)}).str(), "20240131");
    send(o, "AddComent", {num(2), num(1), text(rt::uiText<u8"Revisar el sueldo de María">)});
    send(o, "SaveAs", {text(result), num(51)});
    send(o, "End");
    const std::string calls = log();
    // The template is taken by Add, so Open is never asked.
    EXPECT_NE(calls.find("Excel.Workbooks call Add(\"" + model + "\")\n"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("call Open("), std::string::npos) << calls;
    EXPECT_NE(calls.find("excelscript_plantilla1!Sheet1!A2 call AddComment(\"Revisar el sueldo de María\")\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("excelscript_plantilla1 call SaveAs(\"" + result + "\",51)\n"), std::string::npos) << calls;

    // openpyxl, on the host, sees the template's cells and the new comment.
    if (GetFileAttributesW(L"Z:\\usr\\bin\\python3") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "python3 is not installed on the host";
    const std::string script = fullPath("excelscript_read.py");
    {
        std::ofstream out(script, std::ios::binary);
        out << "import sys\n"
               "try:\n"
               "    import openpyxl\n"
               "except ImportError:\n"
               "    print('sin openpyxl'); sys.exit(0)\n"
               "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
               "lines = [' '.join(str(ws.cell(1, c).value) for c in range(1, 4)),\n"
               "         '%s %s %s %s' % (ws['A2'].value, ws['B2'].value, ws['C2'].value.date(), ws['B3'].value),\n"
               "         '%s | %s' % (ws['A2'].comment.text, bool(ws['A2'].comment.author)),\n"
               "         str([c.coordinate for r in ws.iter_rows() for c in r if c.comment])]\n"
               "sys.stdout.buffer.write(('\\n'.join(lines) + '\\n').encode('utf-8'))\n";
    }
    std::string seen;
    ASSERT_TRUE(guitest::hostProgramOutput("/usr/bin/python3", "'" + guitest::hostPath(script) + "' '" + guitest::hostPath(result) + "'",
                                           "excelscript_read.txt", std::chrono::seconds(60), seen));
    if (seen == "sin openpyxl\n") GTEST_SKIP() << "python3-openpyxl is not installed on the host";
    EXPECT_EQ(seen,
              "Nombre Sueldo Ingreso\n"
              "N\xC3\xBA\xC3\xB1" "ez O'BRIEN 1234.5 2024-01-31 =SUM(B2:B2)\n"
              "Revisar el sueldo de Mar\xC3\xAD" "a | True\n"
              "['A2']\n");
    DeleteFileA("excelscript_read.txt");
    DeleteFileA(script.c_str());
    DeleteFileA(model.c_str());
    DeleteFileA(result.c_str());
}

// A file that is no workbook is refused both as a template and opened: Add says so and
// answers false, leaving no book.
TEST_F(ExcelScript, AddOfAFileThatIsNoWorkbookSaysSoAndAnswersFalse) {
    const std::string file = fullPath("excelscript_texto.xlsx");
    {
        std::ofstream(file, std::ios::binary) << "Nombre;Sueldo\r\n";
    }
    Value o = newScript();
    Value added;
    const auto alerts = answeringBoxes("Verifique por favor...", 1, [&] { added = send(o, "Add", {text(file)}); });
    EXPECT_FALSE(added.asLogical());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].substr(0, alerts[0].find_last_not_of("\r\n") + 1), "No se puede leer la hoja:" + file);
    const std::string calls = log();
    EXPECT_NE(calls.find("Excel.Workbooks call Add(\"" + file + "\")\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("Excel.Workbooks call Open(\"" + file + "\")\n"), std::string::npos) << calls;
    EXPECT_EQ(send(send(send(o, "oExcel"), "Workbooks"), "Count").asInt64(), 0);
    send(o, "End");
    DeleteFileA(file.c_str());
}

}  // namespace excelscript_test
