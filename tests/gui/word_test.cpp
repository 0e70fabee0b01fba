// TWord against our "Word.Application" stand-in (wordauto.dll, registered for the test's life):
// the calls each message makes, in order and with their values, as the stand-in logs them;
// centimetres; the first StartPage; SayGTF giving back what does not fit; Replace "a" -> "aa"
// ending; End quitting only an application it started; the saved RTF; a saved document opened
// again (or taken as a template) with text and a comment added, read back by unrtf; the reasons
// a document is not opened; the message when the application is missing; DELLASTWORD.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/gtf/gtf.h"
#include "source/office/tworddata.h"
#include "tests/gui/harness.h"
#include "tests/gui/hostshell.h"
#include "tests/gui/picturetests.h"
#include "tests/gui/selfregister.h"

namespace word_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;
Value real(double d) { return Value::number(d, 2); }

// Loaded on the first call and kept for the life of the process, so the log functions are looked
// up in one and the same module. A failed load stays null, which SetUp checks before anything uses
// it.
HMODULE serverModule() {
    static HMODULE m = LoadLibraryW(L"wordauto.dll");
    return m;
}
// Two calls: the first, with no buffer, gives the length, and the second fills a buffer one byte
// longer for the terminator, which pop_back then removes. A log of 5 characters takes 6 bytes and
// returns as 5. Nothing may be sent to the application between the two, or the length would no
// longer match.
std::string wordLog() {
    auto fn = reinterpret_cast<int(WINAPI*)(char*, int)>(reinterpret_cast<void*>(GetProcAddress(serverModule(), "WordLog")));
    std::string out(static_cast<size_t>(fn(nullptr, 0)) + 1, '\0');
    fn(out.data(), static_cast<int>(out.size()));
    out.pop_back();
    return out;
}
// The run-time sends messages in capitals, and so the members reach the stand-in: logs are
// compared in capitals.
std::string up(std::string s) {
    // Just the letters a to z change; accented bytes stay as they are. Both sides of a comparison
    // must therefore go through here: "Año" keeps its small ñ on each side.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
std::string logged() { return up(wordLog()); }

void clearLog() {
    reinterpret_cast<void(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(serverModule(), "WordLogClear")))();
}

// The error object a failing send raises (nil when none).
Value errorOf(const std::function<void()>& send) {
    // While the scope lives, an error raised by the run-time breaks out as a BreakSignal carrying
    // the error object, instead of reaching whatever handler was in place. A send that ends
    // normally falls through to the nil below.
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        send();
    } catch (const rt::BreakSignal& b) {
        return b.value;
    }
    return Value();
}

class Word : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test's body. The order counts: clearLog looks
    // its function up in the module, so the module is checked first.
    void SetUp() override {
        ASSERT_TRUE(registration.ok());
        ASSERT_NE(serverModule(), nullptr);
        clearLog();
    }
    // A TWord with a new document, the log cleared after.
    Value newDocument() {
        Value w = rt::send(call("TWORD", {}), "New");
        rt::send(w, "NewDoc");
        clearLog();
        return w;
    }
    // A member, so googletest builds it with the fixture before SetUp and destroys it after the
    // test; each test has its own registration. WordMissing below does not use the fixture, and
    // depends on there being none.
    guitest::SelfRegistered registration{L"wordauto.dll"};
};

TEST_F(Word, NewAndNewDocTakeTheApplicationsObjects) {
    Value w = rt::send(call("TWORD", {}), "New");
    EXPECT_TRUE(win::getData(w, win::WordData::lWord).asLogical());
    rt::send(w, "NewDoc");
    // The first line comes from New, the rest from NewDoc, which fetches the new document, the
    // selection, the options and the document's collections once.
    EXPECT_EQ(logged(), up("Application creada\n"
              "Application.Documents()\n"
              "Application.Documents.Add()\n"
              "Application.ActiveDocument()\n"
              "Application.Selection()\n"
              "Application.Options()\n"
              "Documento1.Tables()\n"
              "Documento1.MailMerge()\n"));
    EXPECT_EQ(win::getData(w, win::WordData::cNombreDoc).str(), "Documento1");
    EXPECT_TRUE(win::getData(w, win::WordData::lstartpag).asLogical());
    // End with .F. gives up the document's changes without asking for a save. The tests use it so
    // that none of them leaves an application running for the next to find.
    rt::send(w, "End", {Value::logical(false)});
}

TEST_F(Word, SayWithAndWithoutItsDefaults) {
    // Say takes row then column, while the text box takes left then top, so 2, 3 arrives as 3, 2.
    // The width is 4 characters of 7.5 points, 30, and 28.35 is passed as 28.
    Value w = newDocument();
    // Arial 12, 12 / 1.6 points a character, 28.35 points high, alignment 1, no fill.
    rt::send(w, "Say", {num(2), num(3), text("Hola")});
    const std::string box1 =
        "Documento1.Shapes.AddTextbox(1, 3, 2, 30, 28)\n"
        "Cuadro1.RelativeHorizontalPosition = 1\n"
        "Cuadro1.RelativeVerticalPosition = 1\n"
        "Cuadro1.Line()\n"
        "Cuadro1.Line.Weight = 0\n"
        "Cuadro1.TextFrame()\n"
        "Cuadro1.TextFrame.TextRange()\n"
        "Cuadro1.TextFrame.TextRange.Font()\n"
        "Cuadro1.TextFrame.TextRange.Font.Name = \"Arial\"\n"
        "Cuadro1.TextFrame.TextRange.Font.Size = 12\n"
        "Cuadro1.TextFrame.TextRange.Font.Bold = .F.\n"
        "Cuadro1.TextFrame.TextRange.Font.Color = 0\n"
        "Cuadro1.TextFrame.TextRange.Text = \"Hola\"\n"
        "Cuadro1.TextFrame.TextRange.ParagraphFormat()\n"
        "Cuadro1.TextFrame.TextRange.ParagraphFormat.Alignment = 1\n";
    EXPECT_EQ(logged(), up("Documento1.Shapes()\n" + box1));
    clearLog();
    // Width 100 right-aligned at column 3 (mode 1 becomes 2, the fill's transparency), alignment
    // 2 becomes 0, red, height 20, highlight 7.
    rt::send(w, "Say", {num(2), num(3), text(rt::uiText<u8"Año">), Value(), num(100), num(255), num(2), num(1), num(20), num(7)});
    EXPECT_EQ(logged(), up("Documento1.Shapes()\n"
              "Documento1.Shapes.AddTextbox(1, -97, 2, 100, 20)\n"
              "Cuadro2.RelativeHorizontalPosition = 1\n"
              "Cuadro2.RelativeVerticalPosition = 1\n"
              "Cuadro2.Fill()\n"
              "Cuadro2.Fill.Transparency = 2\n"
              "Cuadro2.Line()\n"
              "Cuadro2.Line.Weight = 0\n"
              "Cuadro2.TextFrame()\n"
              "Cuadro2.TextFrame.TextRange()\n"
              "Cuadro2.TextFrame.TextRange.Font()\n"
              "Cuadro2.TextFrame.TextRange.Font.Name = \"Arial\"\n"
              "Cuadro2.TextFrame.TextRange.Font.Size = 12\n"
              "Cuadro2.TextFrame.TextRange.Font.Bold = .F.\n"
              "Cuadro2.TextFrame.TextRange.Font.Color = 255\n"
              "Cuadro2.TextFrame.TextRange.HighlightColorIndex = 7\n"
              "Cuadro2.TextFrame.TextRange.Text = \"Año\"\n"
              "Cuadro2.TextFrame.TextRange.ParagraphFormat()\n"
              "Cuadro2.TextFrame.TextRange.ParagraphFormat.Alignment = 0\n"));
    // Align-mode 2 centres the box on the column.
    clearLog();
    // Half of the width goes to each side of the column: 300 - 100 / 2 = 250. The height was left
    // out, so it is the default again.
    rt::send(w, "Say", {num(2), num(300), text("x"), Value(), num(100), Value(), Value(), num(2)});
    EXPECT_NE(logged().find(up("Documento1.Shapes.AddTextbox(1, 250, 2, 100, 28)\n")), std::string::npos) << logged();
    rt::send(w, "End", {Value::logical(false)});
}

TEST_F(Word, CentimetresTheFirstStartPageAndTabStops) {
    Value w = newDocument();
    rt::send(w, "SetCm");
    rt::send(w, "Say", {num(1), num(2), text("X"), Value(), num(3)});
    // A centimetre counts as 28.35 points and the fraction is cut, not rounded: column 2 is 56.7,
    // passed as 56; row 1 is 28; width 3 is 85.05, passed as 85. The height is the default in
    // points and is not converted again.
    EXPECT_NE(logged().find("ADDTEXTBOX(1, 56, 28, 85, 28)\n"), std::string::npos) << logged();
    clearLog();
    rt::send(w, "StartPage");   // the first adds no page break
    EXPECT_EQ(logged(), up(""));
    rt::send(w, "StartPage");
    // The cursor goes to the end of the text before the break is put in, so the new page follows
    // everything typed so far. The page count is 1 after two calls, because the first one does not
    // add to it.
    EXPECT_EQ(logged(), up("Application.Selection.EndKey(6)\n"
              "Application.Selection.InsertBreak(7)\n"
              "Application.Selection.GoTo(1, 2)\n"
              "Application.Selection.TypeText(\"\x1f\")\n"));
    EXPECT_EQ(win::getData(w, win::WordData::nPage).asInt64(), 1);
    clearLog();
    // A tab stop and the default tab stop of the same number land at the same place.
    rt::send(w, "AddTabulador", {num(2)});
    rt::send(w, "TabPredeterminado", {num(2)});
    // Tab positions keep their fraction, 2 * 28.35 = 56.7, unlike the box measures above.
    EXPECT_EQ(logged(), up("Application.Selection.ParagraphFormat()\n"
              "Application.Selection.ParagraphFormat.TabStops()\n"
              "Application.Selection.ParagraphFormat.TabStops.Add(56.7)\n"
              "Documento1.DefaultTabStop = 56.7\n"));
    rt::send(w, "End", {Value::logical(false)});
}

TEST_F(Word, ReplaceEndsWhenTheNewTextHoldsTheOldAndTheSavedFileHasIt) {
    Value w = newDocument();
    rt::send(w, "Write", {text(rt::uiText<u8"banana año">)});
    // The result is the number of places changed: three in "banana" and one in "año". Each new
    // text holds the old one, so a loop that ran until nothing was found would never end.
    EXPECT_EQ(rt::send(w, "Replace", {text("a"), text("aa")}).asInt64(), 4);
    const std::string log = logged();
    // Four places replaced, then the search wraps to the first place and stops.
    EXPECT_NE(log.find(up("Documento1.Content.Find.Wrap = 1\n")), std::string::npos) << log;
    size_t puts = 0;
    // Each search starts one past the last hit, so the same line is not counted twice.
    for (size_t at = log.find(up("Content.Text = \"aa\"")); at != std::string::npos; at = log.find(up("Content.Text = \"aa\""), at + 1)) ++puts;
    EXPECT_EQ(puts, 4u);
    // The log closes with a search and a look at where it landed, with no text written after it.
    // That is the stop: the place found is the first one again, not a fifth.
    EXPECT_TRUE(log.ends_with(up("Documento1.Content.Find.Execute()\nDocumento1.Content.Start()\n"))) << log;
    const std::string file = "reemplazo.rtf";
    DeleteFileA(file.c_str());
    rt::send(w, "Save", {text(file)});
    const std::string rtf = picturetest::readAll(file);
    // Each "a" is doubled once, so "banana" reads "baanaanaa" and not more. The ñ is saved as its
    // code page byte in hex, \'f1.
    EXPECT_NE(rtf.find("baanaanaa aa\\'f1o"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    rt::send(w, "End", {Value::logical(false)});
    DeleteFileA(file.c_str());
}

TEST_F(Word, SayGtfGivesBackWhatDoesNotFit) {
    Value w = newDocument();
    gtf::FontEntry arial;
    arial.face = "Arial";
    arial.height = "-12";
    const std::string header = gtf::headerText({arial});
    // One section in font 1 with three paragraphs. The header with the font table has to come
    // first, because the font code refers to that table by number.
    const std::string source = header + gtf::fontCode(1) + "Uno\r\nDos\r\nTres" + gtf::kSection;
    // 100 x 30 points: two lines of 14.4 points fit, the third does not.
    Value result = rt::send(w, "SayGTF", {num(0), num(0), text(source), num(30), num(100)});
    ASSERT_TRUE(result.isArray());
    EXPECT_TRUE(result.arr()->items[0].asLogical());
    // The remainder is a complete text in the same format: the header again, then the alignment,
    // font and colour in force where it was cut, then the paragraph. It can be given to another
    // SayGTF as it is, for instance on the next page.
    const std::string rest = header + gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(0) + "Tres" + gtf::kSection;
    EXPECT_EQ(result.arr()->items[1].str(), rest);
    EXPECT_TRUE(win::getData(w, win::WordData::lOverflowing).asLogical());
    const std::string log = logged();
    EXPECT_NE(log.find(up("Cuadro1.Line.Visible = 0\nCuadro1.Fill()\nCuadro1.Fill.Visible = 0\n")), std::string::npos) << log;
    // The fit is found by trying: a paragraph is inserted, the box is asked whether it overflows,
    // and if so that last paragraph is deleted again. Asking before the insert would say nothing
    // about this paragraph.
    EXPECT_NE(log.find(up("TextRange.InsertAfter(\"Tres\")\nCuadro1.TextFrame.Overflowing()\n"
                       "Cuadro1.TextFrame.TextRange.Paragraphs()\nCuadro1.TextFrame.TextRange.Paragraphs.Last()\n"
                       "Cuadro1.TextFrame.TextRange.Paragraphs.Last.Range()\n"
                       "Cuadro1.TextFrame.TextRange.Paragraphs.Last.Range.Delete()\n")),
              std::string::npos)
        << log;
    // Text of another format is not rendered, and comes back whole.
    Value plain = rt::send(w, "SayGTF", {num(0), num(0), text("texto"), num(30), num(100)});
    EXPECT_FALSE(plain.arr()->items[0].asLogical());
    EXPECT_EQ(plain.arr()->items[1].str(), "texto");
    rt::send(w, "End", {Value::logical(false)});
}

TEST_F(Word, EndQuitsOnlyAnApplicationItStarted) {
    // Found running: End closes its own document and leaves the application alone.
    Value running = rt::send(call("TOLEAUTO", {}), "New", {text("Word.Application")});
    Value w = rt::send(call("TWORD", {}), "New");
    EXPECT_FALSE(win::getData(w, win::WordData::lStarted).asLogical());
    rt::send(w, "NewDoc");
    clearLog();
    rt::send(w, "End");
    EXPECT_EQ(logged(), up("Documento1.Close(-1)\n"));
    EXPECT_EQ(rt::send(rt::send(running, "Documents"), "Count").asInt64(), 0);
    // The outside application must be gone before the second half; otherwise the next TWord would
    // find it running too, and lStarted would be false.
    rt::send(running, "Quit");
    rt::send(running, "End");
    // Started by the object: End quits it.
    clearLog();
    Value own = rt::send(call("TWORD", {}), "New");
    EXPECT_TRUE(win::getData(own, win::WordData::lStarted).asLogical());
    rt::send(own, "End", {Value::logical(false)});
    // No document was made, so there is no Close line. The application is left with 0 for .F.,
    // whereas the End without an argument above closed its document with -1.
    EXPECT_EQ(logged(), up("Application creada\nApplication.Quit(0)\n"));
}

TEST_F(Word, LinesTablesAndPrintingToAFile) {
    Value w = newDocument();
    // Line takes top, left, bottom, right, and AddLine takes x before y for both ends, hence 20,
    // 10, 120, 10. Equal rows make it horizontal.
    rt::send(w, "Line", {num(10), num(20), num(10), num(120)});
    EXPECT_EQ(logged(), up("Documento1.Shapes()\n"
              "Documento1.Shapes.AddLine(20, 10, 120, 10)\n"
              "Forma1.Line()\n"
              "Forma1.Line.DashStyle = 1\n"
              "Forma1.Line.ForeColor()\n"
              "Forma1.Line.ForeColor.RGB = 0\n"));
    clearLog();
    Value rows = Value::array({Value::array({text("a"), num(1)}), Value::array({text("b"), num(2)})});
    // The third argument holds one alignment for each column. Rows and columns are counted from
    // the array, numbers go in as text, and "objeto" is how the log shows an object passed as an
    // argument. An alignment is set through the selection, so each column has to be selected just
    // before its value is written.
    rt::send(w, "AddTables", {rows, Value(), Value::array({num(0), num(2)})});
    EXPECT_EQ(logged(), up("Application.Selection.Range()\n"
              "Documento1.Tables.Add(objeto, 2, 2)\n"
              "Tabla1.Cell(1, 1)\nTabla1.Cell(1,1).Range()\nTabla1.Cell(1,1).Range.InsertAfter(\"a\")\n"
              "Tabla1.Cell(1, 2)\nTabla1.Cell(1,2).Range()\nTabla1.Cell(1,2).Range.InsertAfter(\"1\")\n"
              "Tabla1.Cell(2, 1)\nTabla1.Cell(2,1).Range()\nTabla1.Cell(2,1).Range.InsertAfter(\"b\")\n"
              "Tabla1.Cell(2, 2)\nTabla1.Cell(2,2).Range()\nTabla1.Cell(2,2).Range.InsertAfter(\"2\")\n"
              "Tabla1.Range()\nTabla1.Range.Font()\nTabla1.Range.Font.Name = \"Tahoma\"\nTabla1.Range.Font.Size = 9\n"
              "Tabla1.Columns()\nTabla1.Columns.AutoFit()\n"
              "Tabla1.Columns(1)\nTabla1.Columns(1).Select()\n"
              "Application.Selection.ParagraphFormat()\nApplication.Selection.ParagraphFormat.Alignment = 0\n"
              "Tabla1.Columns(2)\nTabla1.Columns(2).Select()\n"
              "Application.Selection.ParagraphFormat()\nApplication.Selection.ParagraphFormat.Alignment = 2\n"));
    clearLog();
    // Pages given: range 3 and the pages as whole-number texts; the folder made current, the
    // bare name printed to.
    rt::send(w, "PrintDoc", {Value(), Value(), Value(), text("C:\\salida\\doc.prn"), num(2), real(3)});
    EXPECT_EQ(logged(), up("Application.ChangeFileOpenDirectory(\"C:\\salida\")\n"
              "Documento1.PrintOut(.F., .F., 3, \"doc.prn\", \"2\", \"3\", 0, 1, \"\")\n"));
    rt::send(w, "End", {Value::logical(false)});
}

TEST_F(Word, ASavedDocumentOpensAgainTakesTextAndACommentAndIsSavedWithThem) {
    // Two names, so that saving the result leaves the template as it was; it is used once more at
    // the end as the base of a new document.
    const std::string model = "plantilla_contrato.rtf", result = "contrato_final.rtf";
    // The template: typed text, a box and a table, saved by the stand-in.
    Value first = newDocument();
    rt::send(first, "Write", {text("Contrato de trabajo")});
    rt::send(first, "Say", {num(2), num(3), text("Empresa")});
    rt::send(first, "AddTables", {Value::array({Value::array({text("Cargo"), text("Analista")})})});
    rt::send(first, "Save", {text(model)});
    rt::send(first, "End", {Value::logical(false)});

    Value w = rt::send(call("TWORD", {}), "New");
    clearLog();
    ASSERT_TRUE(rt::send(w, "OpenDoc", {text(model)}).asLogical());
    EXPECT_EQ(logged(), up("Application.Documents()\n"
              "Application.Documents.Open(\"plantilla_contrato.rtf\")\n"
              "Application.ActiveDocument()\n"
              "Application.Selection()\n"
              "Application.Options()\n"
              "plantilla_contrato.rtf.Tables()\n"
              "plantilla_contrato.rtf.MailMerge()\n"));
    EXPECT_EQ(win::getData(w, win::WordData::cNombreDoc).str(), model);
    Value doc = win::getData(w, win::WordData::oActiveDoc);
    // Content is the typed text alone: "Empresa" from the box and the table's cells do not show up
    // in it, though they are in the file.
    EXPECT_EQ(rt::send(rt::send(doc, "Content"), "Text").str(), "Contrato de trabajo");
    // Text typed at its end, and a comment on that text.
    const std::string added = rt::uiText<u8" y su cláusula nueva">;
    rt::send(w, "Write", {text(added)});
    // Positions count from 0 and "Contrato de trabajo" has 19 characters, so 19 is where the added
    // text begins. The end is read from the document after the Write, not before, or the range
    // would be empty.
    Value span = rt::send(doc, "Range", {num(19), rt::send(rt::send(doc, "Content"), "End")});
    EXPECT_EQ(rt::send(span, "Text").str(), added);
    clearLog();
    rt::send(rt::send(doc, "Comments"), "Add", {span, text(rt::uiText<u8"Revisar con el área legal">)});
    EXPECT_EQ(logged(), up("plantilla_contrato.rtf.Comments()\n"
              "plantilla_contrato.rtf.Comments.Add(objeto, \"Revisar con el área legal\")\n"));
    DeleteFileA(result.c_str());
    rt::send(w, "Save", {text(result)});
    rt::send(w, "End", {Value::logical(false)});

    // The comment is an RTF annotation over the new text.
    const std::string rtf = picturetest::readAll(result);
    // The marks stand exactly at the ends of the range given to the comment: the start after
    // character 19 and the end after the last one. Accents appear as hex bytes, á as \'e1.
    EXPECT_NE(rtf.find("Contrato de trabajo{\\*\\atrfstart 1} y su cl\\'e1usula nueva{\\*\\atrfend 1}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\*\\annotation{\\*\\atnref 1}\\pard\\plain Revisar con el \\'e1rea legal}"), std::string::npos) << rtf;
    // Opened again, the comment is there; the template taken by Documents.Add gives its text to
    // a new document.
    Value again = rt::send(call("TWORD", {}), "New");
    ASSERT_TRUE(rt::send(again, "OpenDoc", {text(result)}).asLogical());
    Value notes = rt::send(win::getData(again, win::WordData::oActiveDoc), "Comments");
    ASSERT_EQ(rt::send(notes, "Count").asInt64(), 1);
    Value note = rt::send(notes, "Item", {num(1)});
    EXPECT_EQ(rt::send(rt::send(note, "Scope"), "Text").str(), added);
    EXPECT_EQ(rt::send(rt::send(note, "Range"), "Text").str(), rt::uiText<u8"Revisar con el área legal">);
    // A document made from a template gets the next free name, not the template's, and carries its
    // text. The sentence added before is missing, since it was saved under the other name.
    Value fromModel = rt::send(rt::send(win::getData(again, win::WordData::oWord), "Documents"), "Add", {text(model)});
    EXPECT_EQ(rt::send(fromModel, "Name").str(), "Documento1");
    EXPECT_EQ(rt::send(rt::send(fromModel, "Content"), "Text").str(), "Contrato de trabajo");
    rt::send(again, "End", {Value::logical(false)});
    DeleteFileA(model.c_str());

    // unrtf, on the host, shows the template's text with the new one, the box and the table.
    if (GetFileAttributesW(L"Z:\\usr\\bin\\unrtf") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "unrtf is not installed on the host";
    std::string shown;
    ASSERT_TRUE(guitest::hostProgramOutput("unrtf", "--text '" + guitest::hostPath(result) + "'", "contrato_final.txt",
                                           std::chrono::seconds(60), shown));
    // unrtf writes the text in the file's code page.
    for (const char* part : {rt::uiText<u8"Contrato de trabajo y su cláusula nueva\n">, "Empresa\n", "Cargo", "Analista\n"})
        EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
    // The comment belongs to the file but not to its text, so the converter's plain output must
    // not show it.
    EXPECT_EQ(shown.find("Revisar"), std::string::npos) << shown;
    DeleteFileA("contrato_final.txt");
    DeleteFileA(result.c_str());
}

TEST_F(Word, ADocumentThatCannotBeOpenedIsRefusedWithItsReason) {
    Value w = rt::send(call("TWORD", {}), "New");
    clearLog();
    // No such file: OpenDoc answers false without asking the application.
    EXPECT_FALSE(rt::send(w, "OpenDoc", {text("no_existe.rtf")}).asLogical());
    EXPECT_EQ(logged(), "");
    picturetest::writeFile("no_es_rtf.rtf", "Contrato de trabajo");
    // Begins as RTF should, but two braces are opened and none closed, so it passes for RTF and
    // fails as incomplete. The other file fails on its first characters.
    picturetest::writeFile("cortado.rtf", "{\\rtf1\\ansi Contrato {\\b de");
    // Fetched here because the cases hold docs and w by reference and send to them later, inside
    // the loop.
    Value docs = rt::send(win::getData(w, win::WordData::oWord), "Documents");
    const struct {
        const char* what;
        std::function<void()> send;
        const char* reason;
    } cases[] = {
        {"a missing document", [&] { rt::send(docs, "Open", {text("no_existe.rtf")}); }, rt::uiText<u8"No se encuentra el documento no_existe.rtf">},
        {"a missing template", [&] { rt::send(docs, "Add", {text("no_existe.dot")}); }, rt::uiText<u8"No se encuentra la plantilla no_existe.dot">},
        {"a file that is not RTF", [&] { rt::send(w, "OpenDoc", {text("no_es_rtf.rtf")}); }, rt::uiText<u8"El documento no_es_rtf.rtf no es un archivo RTF">},
        {"a document cut short", [&] { rt::send(w, "OpenDoc", {text("cortado.rtf")}); }, rt::uiText<u8"El documento cortado.rtf está dañado o incompleto">},
        {"a template cut short", [&] { rt::send(docs, "Add", {text("cortado.rtf")}); }, rt::uiText<u8"La plantilla cortado.rtf está dañada o incompleta">},
    };
    for (const auto& c : cases) {
        Value err = errorOf(c.send);
        // Fatal, since there is nothing to read from nil: a send that raised no error ends the
        // test with the name of its case.
        ASSERT_FALSE(err.isNil()) << c.what;
        const rt::ErrorInfo e = rt::errorInfo(err);
        EXPECT_EQ(e.subsystem, "TOLEAUTO") << c.what;
        EXPECT_EQ(e.subCode, 1003) << c.what;
        EXPECT_EQ(e.description, c.reason) << c.what;
    }
    // A refused file must not leave a half-opened document in the collection.
    EXPECT_EQ(rt::send(docs, "Count").asInt64(), 0);
    rt::send(w, "End", {Value::logical(false)});
    DeleteFileA("no_es_rtf.rtf");
    DeleteFileA("cortado.rtf");
}

// The dialog's texts, its title first, one a line.
std::string textsOf(HWND dialog) {
    // EnumChildWindows returns after the last child, so the callback can be given a pointer to
    // this local string. The lambda captures nothing because it has to convert to a plain function
    // pointer.
    std::string texts = guitest::textOf(dialog) + "\n";
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM l) -> BOOL {
            *reinterpret_cast<std::string*>(l) += guitest::textOf(child) + "\n";
            // FALSE would stop the enumeration at the first child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST(WordMissing, NewSaysSoAndTheObjectDoesNothing) {
    const char* message = rt::uiText<u8"ERROR! Word no está instaldo en esta PC.">;
    std::string texts;
    Value w;
    guitest::GuiScript script;
    // The message box is modal and holds New until it is closed, so the script has to act while
    // New is still waiting. The texts are read first, since the window is gone afterwards;
    // WM_CLOSE is posted, so this step returns without waiting for the box to end.
    script.waitUntil([&] { return guitest::findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = guitest::findWindow(L"#32770");
        texts = textsOf(box);
        PostMessageW(box, WM_CLOSE, 0, 0);
    });
    script.run([&] { w = rt::send(call("TWORD", {}), "New"); });
    EXPECT_NE(texts.find(message), std::string::npos) << texts;
    EXPECT_FALSE(win::getData(w, win::WordData::lWord).asLogical());
    // With lWord false, messages give nil instead of raising an error, so a program that goes on
    // after the message does not break.
    EXPECT_TRUE(rt::send(w, "NewDoc").isNil());
    EXPECT_TRUE(rt::send(w, "Say", {num(1), num(1), text("x")}).isNil());
}

// Spaces at the end are passed over first, then the word before them goes, and the separator in
// front of it stays: "uno dos tres   " gives "uno dos ". A carriage return separates words as a
// space does. A single word, blanks alone or an empty text leave nothing.
TEST(WordText, DelLastWordTakesTheLastWordAway) {
    const std::pair<std::string, std::string> cases[] = {
        {"uno dos tres", "uno dos "}, {"uno dos tres   ", "uno dos "}, {"palabra", ""}, {"", ""},
        {"   ", ""},                  {"una línea\rsegunda", "una línea\r"},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(call("DELLASTWORD", {text(given)}).str(), expected) << given;
}

}  // namespace word_test
