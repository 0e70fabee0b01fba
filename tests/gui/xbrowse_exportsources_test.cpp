// The extended browse's export to our stand-in spreadsheet server of what does not travel as
// text: a browse over our recordset server hands the recordset object itself to the sheet
// (Range.CopyFromRecordset; the two servers meet only through IDispatch), and picture cells
// (picture data, image files) go through the clipboard as bitmaps, pasted at their cells and
// kept in the saved workbook as a drawing of PNG pictures.
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "runtime/lib/uitext.h"
#include "runtime/lib/zip.h"
#include "runtime/runtime.h"
#include "source/data/xbrw.h"
#include "tests/data/sqlfixture.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/gui/selfregister.h"

namespace xbrowse_exportsources_test {

using rt::Value;

// Drives whole exports from a browse to a spreadsheet server and checks three results: the cell
// values read back, the log of server calls and, for pictures, the parts of the saved workbook.
// The fixture registers both servers and points the log at the scratch folder before a test
// creates any object. Each test starts the application itself before sending ToExcel, because it
// needs that handle afterwards. The small helpers wrap runtime calls and messages, while the file
// readers turn the log, the tracker's report and the PNG parts into values to compare.
Value call(const char* fn, std::initializer_list<Value> args = {}) { return rt::runtime().call(fn, args); }
Value text(const std::string& s) { return Value::string(s); }
Value num(int64_t n) { return Value::integer(n); }
Value tell(const Value& o, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(o, msg, args); }

bool registerServer(const wchar_t* dllName, bool on) {
    return guitest::callRegistration(dllName, on ? "DllRegisterServer" : "DllUnregisterServer");
}

// A file that cannot be opened gives an empty string, so a missing log or workbook part shows up
// as a failed search in the test that reads it.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Most significant byte first, as PNG stores its numbers: bytes 0, 0, 1, 2 give 258. The cast to
// unsigned char keeps bytes above 127 from being sign-extended into the result. The caller must
// make sure that four bytes exist at that offset.
uint32_t big32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// A PNG file as the server writes it (one IDAT, RGBA, no filtering): its size and first pixel.
struct PngFacts {
    uint32_t width = 0, height = 0;
    std::string firstPixel;   // "r,g,b,a"
};
PngFacts pngFacts(const std::string& png) {
    PngFacts f;
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. The chunk's type stands at
    // 12, after its length, which puts the width at 16 and the height at 20.
    if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0) return f;
    f.width = big32(png, 16);
    f.height = big32(png, 20);
    const size_t idat = png.find("IDAT");
    if (idat == std::string::npos) return f;
    const uint32_t length = big32(png, idat - 4);
    // Each row is one filter byte followed by four bytes per pixel, so a 15 by 10 picture unpacks
    // to 61 * 10 = 610 bytes. If the data does not unpack into that room, firstPixel stays empty
    // and the comparison fails.
    std::string raw((f.width * 4 + 1) * f.height, '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(png.data() + idat + 4), length) != Z_OK)
        return f;
    // Starts at 1 because raw[0] is the first row's filter byte.
    for (size_t i = 1; i <= 4; ++i) f.firstPixel += (i > 1 ? "," : "") + std::to_string(static_cast<unsigned char>(raw[i]));
    return f;
}

// Lines of the resource tracker's report (log lines: date, time, ": ", the entry) that list a
// bitmap.
int trackedBitmaps() {
    // Removing an earlier report first keeps its lines out of this count.
    DeleteFileA("checkres.txt");
    call("CHECKRES");
    std::istringstream lines(readAll("checkres.txt"));
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(": BMP") != std::string::npos;
    return n;
}

// Both servers registered for the test, the spreadsheet's calls logged in the scratch folder.
class BrowseExportSources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registerServer(L"officeauto.dll", true));
        ASSERT_TRUE(registerServer(L"recordsetauto.dll", true));
        dir = testsupport::scratchDir();
        SetEnvironmentVariableA("NOMINA_OFFICE_LOG", (dir / "calls.log").string().c_str());
    }
    void TearDown() override {
        // A null value deletes the variable, so the log path does not outlive the test in this
        // process.
        SetEnvironmentVariableA("NOMINA_OFFICE_LOG", nullptr);
        registerServer(L"recordsetauto.dll", false);
        registerServer(L"officeauto.dll", false);
    }
    Value browse() {
        // The fixture is a new object for each test, but the class is declared once per process,
        // hence a static flag and not a member.
        static bool made = false;
        if (!made) {
            made = true;
            rt::ClassBuilder b("ExportSourcesBrowse");
            data::xbrw::declareBrowse(b, true);
            b.build();
        }
        return call("EXPORTSOURCESBROWSE");
    }
    // The application running before the export, as when the user has it open: the export
    // takes it, and the test keeps it to read back and to save the book.
    Value runningApplication() { return tell(call("TOLEAUTO"), "New", {text("Excel.Application")}); }
    std::filesystem::path dir;
};

TEST_F(BrowseExportSources, ARecordsetBrowseHandsTheRecordsetObjectToTheSheet) {
    const std::string db = (dir / "staff.db").string();
    ASSERT_TRUE(datatest::makeStaffDatabase(db));
    Value rs = call("TOLEAUTO", {text("Nomina.Recordset")});
    ASSERT_TRUE(tell(rs, "Open", {text(db), text("STAFF"), text(""), text("NAME")}).asLogical());
    Value brw = browse();
    call("XBRWSETDATASOURCE", {brw, rs});
    ASSERT_EQ(tell(brw, "aCols").arr()->size(), 6u);
    // Leaves the recordset on a row other than the first, so that the position check after the
    // export can tell a restored row from a rewound one.
    tell(rs, "_Bookmark", {num(4)});
    Value app = runningApplication();
    const Value sheet = tell(brw, "ToExcel");
    ASSERT_TRUE(sheet.isObject());
    // Row 1 holds the headers, so record n is read from sheet row n + 1; the five records end at
    // row 6 and row 7 must be empty.
    auto cell = [&](int r, int c) { return tell(tell(sheet, "Cells", {num(r), num(c)}), "Value"); };
    EXPECT_EQ(cell(1, 1).str(), "NAME");
    EXPECT_EQ(cell(2, 1).str(), "ANA");
    EXPECT_EQ(cell(4, 1).str(), rt::uiText<u8"NUÑEZ">);
    EXPECT_EQ(cell(6, 1).str(), "O'BRIENS");
    EXPECT_EQ(cell(3, 2).asInt64(), 35);
    EXPECT_DOUBLE_EQ(cell(5, 3).asDouble(), 1400.25);
    EXPECT_EQ(call("DTOS", {cell(2, 4)}).str(), "19940301");
    // The type is tested too, so that an empty cell does not pass for false.
    EXPECT_TRUE(cell(6, 5).isLogical() && !cell(6, 5).asLogical());
    EXPECT_EQ(cell(2, 6).str(), "primera");
    EXPECT_TRUE(cell(7, 1).isNil() || cell(7, 1).str().empty());
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), 4) << "the browse's row comes back";
    const std::string log = readAll(dir / "calls.log");
    EXPECT_NE(log.find("Book1!Sheet1!A2 call COPYFROMRECORDSET(<Object>)\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("PASTE"), std::string::npos) << log;
    tell(app, "Quit");
    tell(rs, "End");
}

TEST_F(BrowseExportSources, PictureCellsArePastedAsPicturesAndSavedAsADrawing) {
    auto solid = [](int w, int h, testsupport::Rgb colour) { return testsupport::bmpBytes(w, h, [=](int, int) { return colour; }); };
    const std::string imageFile = (dir / "foto.bmp").string();
    // The temporary stream closes at the end of this statement, so the image is completely written
    // before the export opens it.
    std::ofstream(imageFile, std::ios::binary) << solid(10, 40, {0, 255, 0});
    Value rows = Value::array({Value::array({text("uno"), text(solid(30, 20, {255, 0, 0})), text(imageFile)}),
                               Value::array({text("dos"), text(solid(8, 8, {0, 0, 255})), text("")})});
    Value brw = browse();
    tell(brw, "SetArray", {rows});
    const Value cols = tell(brw, "aCols");
    tell(cols.arr()->items[1], "_cDataType", {text("P")});
    tell(cols.arr()->items[2], "_cDataType", {text("F")});
    // The 15 by 12 cell bounds the pictures, which keep their proportions: 30 by 20 is halved to
    // 15 by 10, 10 by 40 shrinks by 0.3 to 3 by 12, and 8 by 8 already fits and is not enlarged.
    for (size_t i : {1u, 2u}) tell(cols.arr()->items[i], "_nWidth", {num(15)});
    tell(brw, "_nRowHeight", {num(12)});
    tell(brw, "_lExcelCellWise", {Value::logical(true)});
    // Taken before the export because bitmaps may already be alive; only the difference matters.
    const int bitmapsBefore = trackedBitmaps();
    Value app = runningApplication();
    ASSERT_TRUE(tell(brw, "ToExcel").isObject());
    EXPECT_EQ(trackedBitmaps(), bitmapsBefore) << "every bitmap made for the paste is deleted";
    const std::string log = readAll(dir / "calls.log");
    // Both calls are searched as one string, so the paste must directly follow the selection of
    // its cell.
    EXPECT_NE(log.find("Book1!Sheet1!B2 call SELECT()\nBook1!Sheet1 call PASTE()\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Book1!Sheet1!C2 call SELECT()\nBook1!Sheet1 call PASTE()\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Book1!Sheet1!B3 call SELECT()\nBook1!Sheet1 call PASTE()\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Book1!Sheet1!C3 call SELECT()"), std::string::npos) << "an empty file name pastes nothing";

    const std::string file = (dir / "fotos.xlsx").string();
    // Format 51 is Excel's xlsx workbook, a zip package, which is why its parts can be extracted
    // below.
    tell(tell(app, "ActiveWorkbook"), "SaveAs", {text(file), num(51)});
    tell(app, "Quit");
    ASSERT_FALSE(rt::zip::extractAll(file, (dir / "partes").string()).failed());
    const std::string drawing = readAll(dir / "partes" / "xl" / "drawings" / "drawing1.xml");
    // Anchors count columns and rows from zero, so B2 is column 1, row 1. Sizes are in EMU at 9525
    // per pixel: 15 pixels give 142875 and 10 give 95250.
    struct Placed {
        const char* anchor;
        const char* size;
        const char* image;
        PngFacts png;
    } placed[] = {
        {"<xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>", "cx=\"142875\" cy=\"95250\"", "image1.png", {15, 10, "255,0,0,255"}},
        {"<xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>", "cx=\"28575\" cy=\"114300\"", "image2.png", {3, 12, "0,255,0,255"}},
        {"<xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>", "cx=\"76200\" cy=\"76200\"", "image3.png", {8, 8, "0,0,255,255"}},
    };
    size_t from = 0;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.image);
        const size_t at = drawing.find(p.anchor, from);
        ASSERT_NE(at, std::string::npos) << drawing;
        // The 9 is the length of the tag's opening text: the expected size must sit in the first
        // extent after this anchor, not in a later picture's.
        EXPECT_EQ(drawing.find(p.size, at), drawing.find("<xdr:ext ", at) + 9) << drawing;
        // Moving past the anchor just found makes the pictures appear in the table's order.
        from = at + 1;
        const PngFacts facts = pngFacts(readAll(dir / "partes" / "xl" / "media" / p.image));
        EXPECT_EQ(facts.width, p.png.width);
        EXPECT_EQ(facts.height, p.png.height);
        EXPECT_EQ(facts.firstPixel, p.png.firstPixel);
    }
    const std::string sheetXml = readAll(dir / "partes" / "xl" / "worksheets" / "sheet1.xml");
    EXPECT_NE(sheetXml.find("<row r=\"2\" ht=\"12\" customHeight=\"1\">"), std::string::npos) << sheetXml;
}

}  // namespace xbrowse_exportsources_test
