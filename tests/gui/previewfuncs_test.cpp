// The preview's functions callable by name and its resource library: settings, spooled pages
// turned into enhanced metafiles and played, the text printer's copy to the port file, and the
// strings and templates Prev32.dll carries.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/handles.h"
#include "source/winapi/textport.h"
#include "tests/gui/canvas.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using guitest::call;
using guitest::Canvas;
using guitest::num;
using rt::Value;

using rt::lib::text;

// Calls the runtime's functions by their string names and checks the answers they give as
// rt::Value, while the text port copy is called directly in C++. Some of what is called keeps
// state after a test ends, so the settings test finishes with the values it found. The copy tests
// name their files without a folder, so these land in the current directory, and they compare the
// port file's raw bytes with what was written.
std::string readAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PreviewFunctions, SettingsAnswerTheOldValueAndChangeOnlyWhenAsked) {
    // With no argument the call only reads. Passing 0 stores nothing, as the next call still
    // answers 10; 3 is stored, and the last call answers it while putting 10 back.
    EXPECT_EQ(call("SETMAXPRVWND").asInt64(), 10);
    EXPECT_EQ(call("SETMAXPRVWND", {num(0)}).asInt64(), 10);
    EXPECT_EQ(call("SETMAXPRVWND", {num(3)}).asInt64(), 10);
    EXPECT_EQ(call("SETMAXPRVWND", {num(10)}).asInt64(), 3);
    EXPECT_TRUE(call("SETMULTIPREVIEW").asLogical());
    EXPECT_TRUE(call("SETMULTIPREVIEW", {Value::logical(false)}).asLogical());
    EXPECT_FALSE(call("SETMULTIPREVIEW", {Value::logical(true)}).asLogical());
}

TEST(PreviewFunctions, ASpooledPageBecomesAnEnhancedMetafileThatPlaysInItsBounds) {
    testsupport::ScratchFolder scratch;
    std::string file = (scratch.path() / "page.wmf").string();
    // A metafile context given a file name records to disk. CloseMetaFile completes the file, and
    // DeleteMetaFile then frees only the handle, so the file stays for WMF2EMF to read.
    HDC rec = CreateMetaFileA(file.c_str());
    Rectangle(rec, 10, 10, 30, 20);
    DeleteMetaFile(CloseMetaFile(rec));
    Value emf = call("WMF2EMF", {text(file)});
    ASSERT_NE(emf.asInt64(), 0);
    Canvas c(40, 40);
    EXPECT_TRUE(call("PLAYEMF", {c.dcValue(), emf}).asLogical());
    // Point (10, 15) lies on the rectangle's left edge, so black there shows the outline at its
    // recorded place; (5, 5) lies outside it and must stay white.
    EXPECT_EQ(c.at(10, 15), RGB(0, 0, 0));
    EXPECT_EQ(c.at(5, 5), RGB(255, 255, 255));
    EXPECT_TRUE(call("DELETEEMF", {emf}).asLogical());
    EXPECT_EQ(call("WMF2EMF", {text((scratch.path() / "missing.wmf").string())}).asInt64(), 0);
    EXPECT_FALSE(call("PLAYEMF", {c.dcValue(), num(0)}).asLogical());
}

TEST(PreviewFunctions, MappingHelpersAnswerThePreviousModeAndLogicals) {
    Canvas c(8, 8);
    // The mode has to change first: Windows ignores window and viewport extents while a context is
    // in MM_TEXT.
    EXPECT_EQ(call("SETMMODE32", {c.dcValue(), num(MM_ANISOTROPIC)}).asInt64(), MM_TEXT);
    EXPECT_TRUE(call("SETWEXT32", {c.dcValue(), num(100), num(100)}).asLogical());
    EXPECT_TRUE(call("SETVEXT32", {c.dcValue(), num(8), num(8)}).asLogical());
    EXPECT_TRUE(call("SETWORG32", {c.dcValue(), num(5), num(5)}).asLogical());
    // The origin is read back from the context through GDI, so the check does not rest on the
    // helper's own answer.
    POINT origin{};
    GetWindowOrgEx(c.dc(), &origin);
    EXPECT_EQ(origin.x, 5);
    EXPECT_TRUE(call("GETMSGINFO").isNumber());
}

// The text printer's copy: the port file equals the text file, the last line without its line
// feed included, and a 300-byte line goes out as 272 + 28. (Here "LPT1.PRN" would name the
// parallel port's device itself: a port of another name shows the same copy.)
TEST(PreviewFunctions, TheTextFileReachesThePortFileWhole) {
    testsupport::ScratchFolder scratch;
    std::string body = "Nómina de la quincena\r\n" + std::string(300, 'x') + "\r\n\f";
    for (int i = 0; i < 400; ++i) body += "linea " + std::to_string(i) + "\r\n";
    body += "ultima linea sin fin";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the copy opens it.
    std::ofstream("informe.txt", std::ios::binary) << body;
    win::textport::CopyResult r = win::textport::copyToPort("informe.txt", "puerto");
    EXPECT_TRUE(r.ok);
    // The name goes to upper case and gains .PRN only when it has no extension, which is why
    // "puerto" is read back as PUERTO.PRN.
    EXPECT_EQ(win::textport::portFile("lpt1"), "LPT1.PRN");
    EXPECT_EQ(win::textport::portFile("com2.txt"), "COM2.TXT");
    EXPECT_EQ(readAll("PUERTO.PRN"), body);
    // An ASSERT, because the lines below index pieces 1 and 2 and must not run on a shorter list.
    ASSERT_GE(r.pieces.size(), 3u);
    EXPECT_EQ(r.pieces[1], 272u);
    EXPECT_EQ(r.pieces[2], 30u);   // the 28 bytes left of the line, with its CR LF
    EXPECT_EQ(r.pieces.back(), std::string("ultima linea sin fin").size());
}

TEST(PreviewFunctions, TheEndOfFileMarkEndsTheCopy) {
    testsupport::ScratchFolder scratch;
    // The literal is split because a hex escape takes every hex digit after it, and the d of "dos"
    // is one.
    std::ofstream("corto.txt", std::ios::binary) << "uno\n\x1A" "dos\n";
    win::textport::copyToPort("corto.txt", "PUERTO");
    EXPECT_EQ(readAll("PUERTO.PRN"), "uno\n\x1A" "dos\n");
    // Here the mark stands alone on its line and ends the copy: that line is still written, "dos"
    // is not. Above, text followed the mark on its line and all was copied.
    std::ofstream("marca.txt", std::ios::binary) << "uno\n\x1A\ndos\n";
    win::textport::copyToPort("marca.txt", "PUERTO");
    EXPECT_EQ(readAll("PUERTO.PRN"), "uno\n\x1A\n");
}

TEST(PreviewLibrary, CarriesTheTemplatesStringsAndPictures) {
    // Loaded as a data file, the library runs no code of its own, yet its strings and resources
    // can be read.
    HMODULE lib = LoadLibraryExA("Prev32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(lib, nullptr);
    char buf[256] = {};
    for (int id : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 21, 25, 30, 32, 33, 34})
        EXPECT_GT(LoadStringA(lib, static_cast<UINT>(id), buf, sizeof buf), 0) << id;
    LoadStringA(lib, 19, buf, sizeof buf);
    EXPECT_STREQ(buf, "P\xE1gina: ");
    // Type 5 is a dialog template; below, 2 is a bitmap, 12 a cursor group and 14 an icon group.
    for (const char* dialog : {"PRINT", "PRINT_PROC", "PREVIEW_PROC"})
        EXPECT_NE(FindResourceA(lib, dialog, MAKEINTRESOURCEA(5)), nullptr) << dialog;
    for (const char* bmp : {"Top2", "Previous2", "Next2", "Bottom2", "Zoom2", "UNZOOM2", "Two_Pages2", "ONE_PAGE2",
                            "Printer2", "Exit2"})
        EXPECT_NE(FindResourceA(lib, bmp, MAKEINTRESOURCEA(2)), nullptr) << bmp;
    EXPECT_NE(FindResourceA(lib, "Lupa", MAKEINTRESOURCEA(12)), nullptr);
    EXPECT_NE(FindResourceA(lib, "Print0", MAKEINTRESOURCEA(14)), nullptr);
    FreeLibrary(lib);
}

}  // namespace
