// Pictures pasted on the spreadsheet stand-in's sheets: a clipboard bitmap lands with its
// corner on the active cell, moves with inserted rows, goes into the .xlsx as a drawing that
// openpyxl (with Pillow) reads back at its cell, and into the XHTML page as a PNG image; a
// clipboard with text pastes the text. Rows given a height take it on every row of the range.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "source/data/officeauto.h"
#include "source/data/workbook.h"
#include "tests/office/autovalues.h"
#include "tests/office/commandoutput.h"
#include "tests/support/scratch_dir.h"

namespace {

using office::AutoObject;
using office::AutoValue;
using office::CallKind;
using office::CallResult;
using officetest::commandOutput;

using officetest::number;
using officetest::text;

// A picture of width x height: red rising to the right, blue downwards.
office::Pixels gradient(int width, int height) {
    // Bytes are stored row by row from y = 0, four to a pixel, so pixel (x, y) begins at 4 * (y *
    // width + x).
    office::Pixels p{width, height, {}};
    // Each colour must fit one byte: x * 40 holds up to x = 6 (240) and y * 80 up to y = 3 (240).
    // A wider or taller picture would wrap, and its pixel values would no longer tell columns or
    // rows apart.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgba.insert(p.rgba.end(), {static_cast<unsigned char>(x * 40), 0, static_cast<unsigned char>(y * 80), 255});
    return p;
}

// Drives the application through invoke alone, with a clipboard the test can set. The session's
// callbacks hold this object's address, so a Server must stay where it was built and not be
// copied.
struct Server {
    std::filesystem::path dir = testsupport::scratchDir();
    std::shared_ptr<office::Session> session = std::make_shared<office::Session>();
    std::shared_ptr<AutoObject> app, book, sheet;
    // Both clipboard members are read when the application asks for them, so a test can change
    // them between two pastes.
    std::string clipboardText;
    std::optional<office::Pixels> clipboardPicture;

    // A workbook is added before ActiveSheet is asked for, because sheet is fetched once here and
    // then used for the whole test.
    Server() {
        session->readClipboard = [this] { return clipboardText; };
        session->readClipboardPicture = [this] { return clipboardPicture; };
        app = office::makeSpreadsheetApplication(session);
        book = ask(ask(app, "Workbooks"), "Add", CallKind::Method);
        sheet = ask(app, "ActiveSheet");
    }
    // For members that answer with an object: only that part of the result is returned and a plain
    // value is lost. A status other than Ok is recorded with the member's name and the error, but
    // the test goes on.
    std::shared_ptr<AutoObject> ask(const std::shared_ptr<AutoObject>& o, const char* member, CallKind kind = CallKind::Get,
                                    std::vector<AutoValue> args = {}) {
        CallResult r = o->invoke(member, kind, args);
        EXPECT_EQ(r.status, CallResult::Status::Ok) << member << ": " << r.error;
        return r.value.object;
    }
    // For calls whose result does not matter. A property is set the same way, with CallKind::Put
    // and the new value as the argument.
    void call(const std::shared_ptr<AutoObject>& o, const char* member, std::vector<AutoValue> args = {}, CallKind kind = CallKind::Method) {
        CallResult r = o->invoke(member, kind, args);
        EXPECT_EQ(r.status, CallResult::Status::Ok) << member << ": " << r.error;
    }
    // Paste is given no target, so the cell has to be selected first; the picture or text then
    // lands on the active cell.
    void pasteAt(const std::string& cell) {
        call(ask(sheet, "Range", CallKind::Get, {text(cell)}), "Select");
        call(sheet, "Paste");
    }
    // The format number goes to SaveAs beside the name; the tests pass 51 with an .xlsx name and
    // 44 with an .html one. The full path is returned so it can be handed to python or read back.
    std::string save(const std::string& name, int format) {
        const std::string file = (dir / name).string();
        call(book, "SaveAs", {text(file), number(format)});
        return file;
    }
};

// A python whose openpyxl sees pictures (Pillow installed); "" for none.
std::string pythonSeeingPictures() {
    // The python3 found on the PATH may lack the modules while the system's has them, so both are
    // tried in that order. The exit status is 0 just when both imports work.
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(python) + " -c 'import openpyxl, PIL' 2>/dev/null").c_str()) == 0) return python;
    // Callers take the empty string as the sign to skip their check of the file.
    return "";
}

// Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, which makes the searches in the page fail.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SpreadsheetPictures, APastedBitmapIsADrawingOfTheWorkbookAtItsCell) {
    Server server;
    server.call(server.ask(server.sheet, "Range", CallKind::Get, {text("A1")}), "Value", {text("Foto")}, CallKind::Put);
    // The clipboard changes between the two pastes, and the sizes read back (6x3 and 2x2) show
    // that the first picture kept its own pixels.
    server.clipboardPicture = gradient(6, 3);
    server.pasteAt("B3");
    server.clipboardPicture = gradient(2, 2);
    server.pasteAt("D5");
    const std::string file = server.save("fotos.xlsx", 51);
    const std::string python = pythonSeeingPictures();
    // The skip comes after the saving, so the pastes and SaveAs are checked even where no suitable
    // python is found.
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl with python3-pil is not installed";
    const std::string script = (server.dir / "read.py").string();
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before python runs it.
    std::ofstream(script) << "import openpyxl,sys\n"
                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                             "print(ws['A1'].value, len(ws._images))\n"
                             "from PIL import Image\n"
                             "for i in ws._images:\n"
                             "  a=i.anchor._from\n"
                             "  i.ref.seek(0)\n"
                             "  p=Image.open(i.ref)\n"
                             "  print(openpyxl.utils.get_column_letter(a.col+1)+str(a.row+1), i.width, i.height, p.format, p.getpixel((5,2)) if p.width>5 else p.getpixel((1,1)))\n";
    // The anchor counts from zero, hence the + 1 in the script: column 1, row 2 is B3. Pixel (5,
    // 2) of the first picture is 5 * 40 = 200 red and 2 * 80 = 160 blue; (1, 1) of the second is
    // 40 and 80. Errors from python join the output, so a failure shows them.
    EXPECT_EQ(commandOutput(python + " " + script + " " + file + " 2>&1"),
              "Foto 2\n"
              "B3 6 3 PNG (200, 0, 160, 255)\n"
              "D5 2 2 PNG (40, 0, 80, 255)\n");
}

TEST(SpreadsheetPictures, ThePageCarriesThePictureAsAPngImage) {
    Server server;
    // clipboardText stays empty here, otherwise the text would be pasted in place of the picture.
    server.clipboardPicture = gradient(4, 4);
    server.pasteAt("C2");
    const std::string page = fileText(server.save("fotos.html", 44));
    // Row 2, column C of a table that starts at the picture's cell.
    EXPECT_NE(page.find("<tr><td><img src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos) << page;
    // The row closes right after the image, so the table also ends at the picture's column, and
    // the size written is the bitmap's own in pixels.
    EXPECT_NE(page.find("width=\"4\" height=\"4\" alt=\"\"/></td></tr>"), std::string::npos) << page;
}

TEST(SpreadsheetPictures, TextOnTheClipboardWinsAndInsertedRowsMoveThePicture) {
    Server server;
    // With both kinds on the clipboard the paste at A1 must leave just the text; the count of one
    // picture at the end shows that no image came with it.
    server.clipboardText = "texto";
    server.clipboardPicture = gradient(2, 2);
    server.pasteAt("A1");
    // Without text the same picture is now pasted, at B2.
    server.clipboardText.clear();
    server.pasteAt("B2");
    // The row and the column go in before both items, so each moves one down and one right: the
    // text from A1 to B2, the picture from B2 to C3.
    server.call(server.ask(server.sheet, "Rows", CallKind::Get, {number(1)}), "Insert");
    server.call(server.ask(server.sheet, "Columns", CallKind::Get, {number(1)}), "Insert");
    const std::string file = server.save("movida.xlsx", 51);
    const std::string python = pythonSeeingPictures();
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl with python3-pil is not installed";
    const std::string script = (server.dir / "read.py").string();
    std::ofstream(script) << "import openpyxl,sys\n"
                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                             "a=ws._images[0].anchor._from\n"
                             "print(ws['B2'].value, len(ws._images), a.col, a.row)\n";
    // C3 reads as column 2, row 2, since the anchor counts from zero.
    EXPECT_EQ(commandOutput(python + " " + script + " " + file + " 2>&1"), "texto 1 2 2\n");
}

TEST(SpreadsheetPictures, ARowHeightGoesToEveryRowOfTheRange) {
    Server server;
    // One Put on the range of three rows; the loop then asks each row by itself, so a height
    // stored for the first row alone would be caught.
    server.call(server.ask(server.sheet, "Rows", CallKind::Get, {text("2:4")}), "RowHeight", {number(30)}, CallKind::Put);
    for (int row : {2, 3, 4}) {
        std::vector<AutoValue> none;
        // Uses invoke directly because the number itself is needed: ask returns just an object and
        // call drops the result.
        const CallResult r = server.ask(server.sheet, "Rows", CallKind::Get, {number(row)})->invoke("RowHeight", CallKind::Get, none);
        EXPECT_EQ(r.value.asNumber(), 30) << row;
    }
}

}  // namespace
