// The spreadsheet stand-in's workbooks read back: an .xlsx comes back as it was written (texts,
// numbers, a date, a formula, formats, widths, merges, comments with their authors), opened
// with its path or taken as a template into a new book; its comments are real comments to
// python3-openpyxl and tips in the page; files missing, foreign or damaged are refused saying
// why, leaving no book behind; the reader of the parts takes what they hold and refuses the rest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/lib/zip.h"
#include "source/data/officeauto.h"
#include "source/data/workbook.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_xmlread.h"
#include "tests/office/autovalues.h"
#include "tests/office/commandoutput.h"

namespace {

namespace fs = std::filesystem;
using office::AutoObject;
using office::AutoValue;
using office::CallKind;
using office::CallResult;
using officetest::number;
using officetest::text;

// A folder of its own and a fresh application logging to it.
struct BookFolder {
    fs::path dir;
    std::shared_ptr<office::Session> session = std::make_shared<office::Session>();
    std::shared_ptr<AutoObject> app;

    explicit BookFolder(const std::string& name) {
        dir = fs::temp_directory_path() / ("office_open_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        session->logPath = (dir / "calls.log").string();
        app = office::makeSpreadsheetApplication(session);
    }
    ~BookFolder() { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    std::string log() const {
        std::ifstream in(session->logPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

CallResult reply(const std::shared_ptr<AutoObject>& o, const std::string& member, CallKind kind, std::vector<AutoValue> args = {}) {
    return o->invoke(member, kind, args);
}
AutoValue answer(const std::shared_ptr<AutoObject>& o, const std::string& member, CallKind kind = CallKind::Method,
                 std::vector<AutoValue> args = {}) {
    CallResult r = reply(o, member, kind, std::move(args));
    EXPECT_EQ(r.status, CallResult::Status::Ok) << o->path() << " " << member << ": " << r.error;
    return r.value;
}
std::shared_ptr<AutoObject> childOf(const std::shared_ptr<AutoObject>& o, const std::string& member, std::vector<AutoValue> args = {}) {
    AutoValue v = answer(o, member, CallKind::Get, std::move(args));
    EXPECT_EQ(v.kind, AutoValue::Kind::Object) << o->path() << " " << member;
    return v.object;
}
void assign(const std::shared_ptr<AutoObject>& o, const std::string& member, AutoValue v) {
    answer(o, member, CallKind::Put, {std::move(v)});
}
std::shared_ptr<AutoObject> cellAt(const std::shared_ptr<AutoObject>& app, const char* address) {
    return childOf(childOf(app, "ActiveSheet"), "Range", {text(address)});
}

const double kIngreso = office::serialOf(2024, 1, 31);

// The book the tests save: a header, a text with a comment, a formatted number, a date, a
// total formula, a wide first column.
void fillSampleBook(const std::shared_ptr<AutoObject>& app) {
    answer(childOf(app, "Workbooks"), "Add");
    assign(app, "UserName", text("Ana Pérez"));
    assign(childOf(app, "ActiveSheet"), "Name", text("Nómina"));
    const char* heads[] = {"Nombre", "Sueldo", "Ingreso"};
    for (int c = 0; c < 3; ++c) assign(cellAt(app, (std::string(1, static_cast<char>('A' + c)) + "1").c_str()), "Value", text(heads[c]));
    assign(cellAt(app, "A2"), "Value", text("Núñez O'BRIEN"));
    answer(cellAt(app, "A2"), "AddComment", CallKind::Method, {text("Revisar el sueldo & <prima>")});
    assign(cellAt(app, "B2"), "NumberFormat", text("#,##0.00"));
    assign(cellAt(app, "B2"), "Value", number(1234.5));
    assign(cellAt(app, "C2"), "Value", AutoValue::ofDate(kIngreso));
    assign(cellAt(app, "B3"), "FormulaLocal", text("=SUM(B2:B2)"));
    assign(childOf(childOf(app, "ActiveSheet"), "Columns", {number(1)}), "ColumnWidth", number(24));
}

// A book with one of everything the model writes, cell formats of every kind included.
office::Workbook everythingBook() {
    office::Workbook book("Libro1");
    office::Sheet& first = book.addSheet("Nómina & Cía");
    office::Sheet& second = book.addSheet("Resumen");
    book.activeSheet = 1;
    book.protectedStructure = true;
    office::Cell& a1 = first.at(1, 1);
    a1.value = office::CellValue::ofText("Nombre");
    a1.style.bold = true;
    a1.style.fill = 0x00FFFF;
    a1.style.hAlign = office::kAlignCenter;
    a1.style.bottom = {office::kLineContinuous, office::kWeightMedium};
    office::Cell& a2 = first.at(2, 1);
    a2.value = office::CellValue::ofText("Núñez O'BRIEN <&>");
    a2.comment = "Revisar\nel sueldo";
    a2.commentAuthor = "María";
    office::Cell& b2 = first.at(2, 2);
    b2.value = office::CellValue::ofNumber(1234.5);
    b2.style.numberFormat = "#,##0.00";
    b2.style.font = "Arial";
    b2.style.size = 10;
    b2.style.italic = b2.style.underline = true;
    b2.style.color = 255;
    office::Cell& c2 = first.at(2, 3);
    c2.value = office::CellValue::ofDate(kIngreso);
    c2.style.numberFormat = "dd/mm/yyyy";
    first.at(2, 4).value = office::CellValue::ofLogical(true);
    first.at(3, 2).formula = "=SUM(B2:B2)";
    office::Cell& c3 = first.at(3, 3);
    c3.value = office::CellValue::ofText("  espacios  ");
    c3.style.wrap = true;
    c3.style.vAlign = office::kVAlignTop;
    c3.style.orientation = 45;
    c3.style.left = {-4115, office::kWeightThin};
    office::Cell& e4 = first.at(4, 5);
    e4.comment = "Sólo una nota";
    e4.commentAuthor = "Pedro";
    first.columnWidths = {{1, 25.5}, {3, 12}};
    first.rowHeights = {{1, 30}};
    first.merges = {{5, 1, 5, 3}};
    first.freezeRow = first.freezeCol = 2;
    first.pageSetup = {{"ORIENTATION", "2"}, {"PAPERSIZE", "9"}, {"ZOOM", "80"}, {"PRINTAREA", "$A$1:$E$5"}};
    first.protectedSheet = true;
    second.at(1, 1).value = office::CellValue::ofNumber(-0.125);
    second.at(1, 1).style.numberFormat = "0.00%";
    second.at(2, 1).value = office::CellValue::ofNumber(3);
    second.at(2, 1).comment = "Otra hoja";
    second.at(2, 1).commentAuthor = "María";
    return book;
}

void expectBooksAlike(const office::Workbook& want, const office::Workbook& got) {
    EXPECT_EQ(got.activeSheet, want.activeSheet);
    EXPECT_EQ(got.protectedStructure, want.protectedStructure);
    ASSERT_EQ(got.sheets.size(), want.sheets.size());
    for (size_t i = 0; i < want.sheets.size(); ++i) {
        const office::Sheet& w = *want.sheets[i];
        const office::Sheet& g = *got.sheets[i];
        SCOPED_TRACE(w.name);
        EXPECT_EQ(g.name, w.name);
        EXPECT_EQ(g.columnWidths, w.columnWidths);
        EXPECT_EQ(g.rowHeights, w.rowHeights);
        ASSERT_EQ(g.merges.size(), w.merges.size());
        for (size_t m = 0; m < w.merges.size(); ++m) EXPECT_EQ(office::rangeAddress(g.merges[m]), office::rangeAddress(w.merges[m]));
        if (w.freezeRow > 1 || w.freezeCol > 1) {
            EXPECT_EQ(g.freezeRow, w.freezeRow);
            EXPECT_EQ(g.freezeCol, w.freezeCol);
        }
        EXPECT_EQ(g.pageSetup, w.pageSetup);
        EXPECT_EQ(g.protectedSheet, w.protectedSheet);
        ASSERT_EQ(g.cells().size(), w.cells().size());
        for (const auto& [at, wc] : w.cells()) {
            const office::Cell* gc = g.find(at.first, at.second);
            const std::string where = office::cellAddress(at.first, at.second);
            ASSERT_NE(gc, nullptr) << where;
            EXPECT_EQ(gc->value.kind, wc.value.kind) << where;
            EXPECT_EQ(gc->value.number, wc.value.number) << where;
            EXPECT_EQ(gc->value.text, wc.value.text) << where;
            EXPECT_EQ(gc->formula, wc.formula) << where;
            EXPECT_TRUE(gc->style == wc.style) << where;
            EXPECT_EQ(gc->comment, wc.comment) << where;
            EXPECT_EQ(gc->commentAuthor, wc.commentAuthor) << where;
        }
    }
}

// The tokens of a part, one letter each: S<name id=...>, T<text>, E<name>; "malformed" where
// the reader stops.
std::string xmlTokens(const std::string& xml) {
    office::XmlReader x(xml);
    std::string out;
    for (office::XmlReader::Token t; (t = x.next()) != office::XmlReader::Token::Done;) {
        switch (t) {
            case office::XmlReader::Token::Start: out += "S" + std::string(x.name()) + "(" + x.attribute("id") + ")"; break;
            case office::XmlReader::Token::End: out += "E" + std::string(x.name()); break;
            case office::XmlReader::Token::Text: out += "T" + x.text(); break;
            default: return out + " malformed";
        }
        out += " ";
    }
    return out;
}

TEST(WorkbookFiles, TheXmlReaderTakesWhatPartsHoldAndRefusesTheRest) {
    struct Case {
        const char* xml;
        const char* tokens;
    } cases[] = {
        {"<?xml version=\"1.0\"?><!-- x --><a:b xmlns:a=\"u\" r:id='7'>x &amp; &#241;&#xF1;</a:b>", "Sb(7) Tx & ññ Eb "},
        {"<c id=\"&lt;&quot;\"/><d><![CDATA[<no>]]></d>", "Sc(<\") Ec Sd() T<no> Ed "},
        {"<a><b></a></b>", "Sa() Sb()  malformed"},
        {"<a>", "Sa()  malformed"},
        {"<a id=\"x>", " malformed"},
        {"<a>&nbsp;</a>", "Sa()  malformed"},
        {"<a>&#0;</a>", "Sa()  malformed"},
        {"<!DOCTYPE a [<!ENTITY e \"e\">]><a>&e;</a>", " malformed"},
        {"</a>", " malformed"},
    };
    for (const Case& c : cases) EXPECT_EQ(xmlTokens(c.xml), c.tokens) << c.xml;
}

TEST(WorkbookFiles, AnXlsxReadsBackAsItWasWritten) {
    BookFolder folder("roundtrip");
    const office::Workbook original = everythingBook();
    std::string error;
    ASSERT_TRUE(office::saveXlsx(original, folder.file("todo.xlsx"), error)) << error;
    office::Workbook back("");
    std::string detail;
    ASSERT_EQ(office::readXlsx(folder.file("todo.xlsx"), back, detail), office::ReadResult::Read) << detail;
    expectBooksAlike(original, back);

    // Written again, it reads the same once more.
    ASSERT_TRUE(office::saveXlsx(back, folder.file("otra.xlsx"), error)) << error;
    office::Workbook again("");
    ASSERT_EQ(office::readXlsx(folder.file("otra.xlsx"), again, detail), office::ReadResult::Read) << detail;
    expectBooksAlike(original, again);
}

// The comments are a comments part signed by the application's user, with the legacy drawing
// that shows them; openpyxl reads them at their cells, and the page gives them as tips.
TEST(SpreadsheetServer, CommentsAreRealCommentsInTheWorkbookAndTipsInThePage) {
    BookFolder folder("comments");
    fillSampleBook(folder.app);
    auto book = childOf(folder.app, "ActiveWorkbook");
    const std::string xlsx = folder.file("comentado.xlsx"), html = folder.file("comentado.html");
    answer(book, "SaveAs", CallKind::Method, {text(xlsx), number(51)});
    answer(book, "SaveAs", CallKind::Method, {text(html), number(44)});

    std::vector<rt::zip::EntryInfo> entries;
    ASSERT_FALSE(rt::zip::listEntries(xlsx, entries).failed());
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    for (const char* part : {"xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/worksheets/_rels/sheet1.xml.rels"})
        EXPECT_NE(std::find(names.begin(), names.end(), part), names.end()) << part;

    std::ifstream page(html, std::ios::binary);
    std::stringstream s;
    s << page.rdbuf();
    EXPECT_NE(s.str().find("<td title=\"Revisar el sueldo &amp; &lt;prima&gt;\">Núñez O&apos;BRIEN</td>"), std::string::npos) << s.str();

    const std::string python = officetest::pythonHaving("openpyxl");
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::ofstream(folder.file("read.py")) << "import openpyxl,sys\n"
                                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "print(ws.title, ws['A2'].value, '|', ws['A2'].comment.text, '|', ws['A2'].comment.author)\n"
                                             "print(ws['B2'].value, ws['B2'].number_format, ws['C2'].value.date(), ws['B3'].value)\n"
                                             "print([c.coordinate for r in ws.iter_rows() for c in r if c.comment])\n";
    EXPECT_EQ(officetest::commandOutput(python + " " + folder.file("read.py") + " " + xlsx + " 2>&1"),
              "Nómina Núñez O'BRIEN | Revisar el sueldo & <prima> | Ana Pérez\n"
              "1234.5 #,##0.00 2024-01-31 =SUM(B2:B2)\n"
              "['A2']\n");
}

// Workbooks.Add of a saved book makes a new, unsaved book named after it holding its cells and
// comment; Workbooks.Open of it keeps its path.
TEST(SpreadsheetServer, ATemplateGivesANewBookWithItsContentAndOpenKeepsThePath) {
    BookFolder maker("template_maker");
    fillSampleBook(maker.app);
    const std::string file = maker.file("plantilla.xlsx");
    answer(childOf(maker.app, "ActiveWorkbook"), "SaveAs", CallKind::Method, {text(file)});

    BookFolder user("template_user");
    auto books = childOf(user.app, "Workbooks");
    struct Way {
        const char* member;
        const char* name;
        std::string fullName;
    } ways[] = {{"Add", "plantilla1", "plantilla1"}, {"Open", "plantilla.xlsx", file}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.member);
        AutoValue made = answer(books, way.member, CallKind::Method, {text(file)});
        ASSERT_EQ(made.kind, AutoValue::Kind::Object);
        auto book = childOf(user.app, "ActiveWorkbook");
        EXPECT_EQ(answer(book, "Name", CallKind::Get).text, way.name);
        EXPECT_EQ(answer(book, "FullName", CallKind::Get).text, way.fullName);
        EXPECT_EQ(answer(childOf(user.app, "ActiveSheet"), "Name", CallKind::Get).text, "Nómina");
        EXPECT_EQ(answer(cellAt(user.app, "A1"), "Value", CallKind::Get).text, "Nombre");
        EXPECT_EQ(answer(cellAt(user.app, "A2"), "Value", CallKind::Get).text, "Núñez O'BRIEN");
        EXPECT_EQ(answer(cellAt(user.app, "B2"), "Value", CallKind::Get).number, 1234.5);
        EXPECT_EQ(answer(cellAt(user.app, "B2"), "NumberFormat", CallKind::Get).text, "#,##0.00");
        const AutoValue date = answer(cellAt(user.app, "C2"), "Value", CallKind::Get);
        EXPECT_EQ(date.kind, AutoValue::Kind::Date);
        EXPECT_EQ(date.number, kIngreso);
        EXPECT_EQ(answer(cellAt(user.app, "B3"), "Formula", CallKind::Get).text, "=SUM(B2:B2)");
        EXPECT_EQ(answer(childOf(childOf(user.app, "ActiveSheet"), "Columns", {number(1)}), "ColumnWidth", CallKind::Get).number, 24);
        auto comment = childOf(cellAt(user.app, "A2"), "Comment");
        EXPECT_EQ(answer(comment, "Text").text, "Revisar el sueldo & <prima>");
        EXPECT_EQ(answer(comment, "Author", CallKind::Get).text, "Ana Pérez");
        EXPECT_EQ(answer(cellAt(user.app, "B2"), "Comment", CallKind::Get).kind, AutoValue::Kind::Empty);
    }
    EXPECT_EQ(answer(books, "Count", CallKind::Get).number, 2);
    EXPECT_NE(user.log().find("Excel.Workbooks call Add(\"" + file + "\")\n"), std::string::npos) << user.log();
}

// A 32-bit field of an entry's central directory record, changed in the archive's bytes.
void patchDirectory(std::string& zip, const std::string& entry, size_t field, uint32_t value) {
    auto get16 = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(zip[at]) | (static_cast<unsigned char>(zip[at + 1]) << 8)); };
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    size_t at = get16(end + 16) | (get16(end + 18) << 16);
    while (at + 46 <= end) {
        const size_t nameLength = get16(at + 28);
        if (zip.compare(at + 46, nameLength, entry) == 0) {
            for (int i = 0; i < 4; ++i) zip[at + field + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
            return;
        }
        at += 46 + nameLength + get16(at + 30) + get16(at + 32);
    }
    FAIL() << "no entry " << entry;
}

// The package of `good` with some parts replaced, written as `out`.
void repackage(const std::string& good, const std::string& out, const std::map<std::string, std::string>& replaced, const fs::path& work) {
    rt::zip::Reader reader;
    ASSERT_FALSE(reader.open(good).failed());
    rt::zip::Writer writer;
    fs::remove(out);
    ASSERT_FALSE(writer.open(out).failed());
    int n = 0;
    for (const rt::zip::EntryInfo& e : reader.entries()) {
        std::string bytes;
        ASSERT_FALSE(reader.read(e, bytes, 1u << 24).failed());
        if (auto r = replaced.find(e.name); r != replaced.end()) bytes = r->second;
        const std::string part = (work / ("part" + std::to_string(++n))).string();
        std::ofstream(part, std::ios::binary) << bytes;
        ASSERT_FALSE(writer.add(part, e.name).failed());
    }
    ASSERT_FALSE(writer.close().failed());
}

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each file that is not a readable workbook fails both ways with its reason; no book is left.
TEST(SpreadsheetServer, FilesThatCannotBeReadAreRefusedSayingWhy) {
    BookFolder folder("refused");
    office::Workbook sample = everythingBook();
    std::string error;
    const std::string good = folder.file("bueno.xlsx");
    ASSERT_TRUE(office::saveXlsx(sample, good, error)) << error;
    ASSERT_TRUE(office::saveXls(sample, folder.file("viejo.xls"), error)) << error;
    const std::string sound = bytesOf(good);
    const std::string sheetHead = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    auto withSheet = [&](const std::string& name, const std::string& xml) {
        repackage(good, folder.file(name), {{"xl/worksheets/sheet1.xml", xml}}, folder.dir);
        return bytesOf(folder.file(name));
    };
    std::string badCrc = sound, huge = sound, lying = sound;
    patchDirectory(badCrc, "xl/worksheets/sheet1.xml", 16, 0x12345678);
    patchDirectory(huge, "xl/worksheets/sheet1.xml", 24, 0x7FFFFFFF);
    patchDirectory(lying, "xl/worksheets/sheet1.xml", 24, 100);
    std::string deep;   // elements nested far beyond any sheet's
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    {
        rt::zip::Writer other;   // an archive, but of no workbook
        std::ofstream(folder.file("hola.txt")) << "hola";
        ASSERT_FALSE(other.open(folder.file("ajeno.zip")).failed());
        ASSERT_FALSE(other.add(folder.file("hola.txt"), "hola.txt").failed());
        ASSERT_FALSE(other.close().failed());
    }
    const std::string damaged = "el libro está dañado o incompleto (";
    const std::string sheetPart = "la parte xl/worksheets/sheet1.xml ";
    struct Case {
        const char* name;
        std::string bytes;   // none: the file is missing
        std::string why;     // after "<file>: "
    } cases[] = {
        {"vacio.xlsx", "", "no es un libro .xlsx"},
        {"texto.xlsx", "Nombre;Sueldo\r\nNúñez;1234.5\r\n", "no es un libro .xlsx"},
        {"viejo.xls", bytesOf(folder.file("viejo.xls")), "es un libro 97-2003 (.xls), y sólo se leen libros .xlsx"},
        {"ajeno.xlsx", bytesOf(folder.file("ajeno.zip")), "no es un libro .xlsx"},
        {"cortado.xlsx", sound.substr(0, sound.size() / 2),
         damaged + "Archivo ZIP dañado: no es un archivo ZIP o le falta el directorio central)"},
        {"crc.xlsx", badCrc, damaged + "Archivo ZIP dañado: error de CRC en xl/worksheets/sheet1.xml)"},
        {"enorme.xlsx", huge, "el libro es demasiado grande (" + sheetPart + "ocupa 2097151 KB)"},
        {"miente.xlsx", lying, damaged + "Archivo ZIP dañado: tamaño incorrecto de xl/worksheets/sheet1.xml)"},
        {"roto.xlsx", withSheet("roto.xlsx", sheetHead + "<row r=\"1\"><c r=\"A1\""), damaged + sheetPart + "no es XML correcto)"},
        {"hondo.xlsx", withSheet("hondo.xlsx", sheetHead + deep), damaged + sheetPart + "no es XML correcto)"},
        {"entidades.xlsx",
         withSheet("entidades.xlsx", "<!DOCTYPE w [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + sheetHead + "</sheetData></worksheet>"),
         damaged + sheetPart + "no es XML correcto)"},
        {"indice.xlsx", withSheet("indice.xlsx", sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9999</v></c></row></sheetData></worksheet>"),
         damaged + sheetPart + "nombra un texto que no existe)"},
        {"fuera.xlsx", withSheet("fuera.xlsx", sheetHead + "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"),
         damaged + sheetPart + "tiene una celda mal situada: XFE1)"},
    };
    auto books = childOf(folder.app, "Workbooks");
    auto expectRefused = [&](const std::string& file, const std::string& openWhy, const std::string& addWhy) {
        CallResult opened = reply(books, "Open", CallKind::Method, {text(file)});
        EXPECT_EQ(opened.status, CallResult::Status::Failed);
        EXPECT_EQ(opened.error, openWhy);
        CallResult added = reply(books, "Add", CallKind::Method, {text(file)});
        EXPECT_EQ(added.status, CallResult::Status::Failed);
        EXPECT_EQ(added.error, addWhy);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.file(std::string("caso_") + c.name);
        std::ofstream(file, std::ios::binary) << c.bytes;
        expectRefused(file, "No se puede abrir el archivo " + file + ": " + c.why, "No se puede usar la plantilla " + file + ": " + c.why);
    }
    const std::string missing = folder.file("no_existe.xlsx");
    expectRefused(missing, "No se encuentra el archivo " + missing, "No se encuentra la plantilla " + missing);
    EXPECT_EQ(answer(books, "Count", CallKind::Get).number, 0);
}

}  // namespace
