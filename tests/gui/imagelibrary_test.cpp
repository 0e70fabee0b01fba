// The image library FreeImage.dll: PNG, JPEG and GIF read into device bitmaps, a save that
// reloads, unknown data refused at the first step; without the library one alert per run.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace imagelibrary_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// FreeImage's own format numbers: passed to the saving calls and expected back from the detecting
// ones, where -1 means an unknown format.
constexpr int kPng = 13, kJpeg = 2, kGif = 25, kBmp = 0;

// A 1 x 1 GIF whose one pixel is red (global table red, black; LZW codes clear, 0, end).
const std::string kRedGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          35);

// Looks for "freeimage=d" in Wine's override variable; an unset variable counts as enabled. The
// tests that need the library skip when this is true and the missing-library test skips when it is
// false, so the same program serves both runs.
bool libraryDisabled() {
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    return overrides && std::string(overrides).find("freeimage=d") != std::string::npos;
}

using picturetest::readAll;
using picturetest::writeFile;

using picturetest::halvesBmp;   // a 20 x 10 .bmp, left half red, right half green

// A bitmap travels through the runtime as a plain number and has to be turned back into a handle
// before GDI can read it.
COLORREF pixelOf(const Value& bitmap, int x, int y) { return picturetest::bitmapPixel(win::toHandle<HBITMAP>(bitmap), x, y); }
// Allows a colour to be somewhat off, because JPEG is lossy and pure red need not come back as
// exactly 255, 0, 0.
bool similar(COLORREF c, COLORREF want) { return picturetest::similar(c, want, 23); }

// Makes its own PNG and JPEG by having the library convert a .bmp written here, so the saving
// calls must succeed before the loading loop means anything.
TEST(ImageLibrary, PngJpegAndGifLoadAsDeviceBitmaps) {
    if (libraryDisabled()) GTEST_SKIP() << "the image library is switched off";
    // A result above 32 means loaded, after the old Windows convention in which values up to 32
    // were error codes.
    ASSERT_GT(call("LOADFREEIMAGE").asInt64(), 32);
    writeFile("halves.bmp", halvesBmp());
    ASSERT_TRUE(call("FISAVEIMG", {text("halves.bmp"), text("halves.png"), num(kPng), num(0)}).asLogical());
    ASSERT_TRUE(call("FISAVEIMG", {text("halves.bmp"), text("halves.jpg"), num(kJpeg), num(0)}).asLogical());
    writeFile("red.gif", kRedGif);
    struct Case {
        const char* file;
        int format, width;
    } cases[] = {{"halves.png", kPng, 20}, {"halves.jpg", kJpeg, 20}, {"red.gif", kGif, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // No format has the number -7, so a right answer below can only have been written by the
        // call through the reference.
        rt::Cell format(Value::integer(-7));
        Value h = rt::runtime().call("FILOADIMG", {text(c.file), Value::byRef(&format)});
        ASSERT_TRUE(h.isNumber());
        ASSERT_NE(h.asInt64(), 0);
        EXPECT_EQ(format.value.asInt64(), c.format);
        EXPECT_EQ(call("NBMPWIDTH", {h}).asInt64(), c.width);
        EXPECT_TRUE(similar(pixelOf(h, 0, 0), RGB(255, 0, 0)));
        // The bottom right corner of the 20 x 10 picture lies in its green half; the GIF has a
        // single pixel and no such corner.
        if (c.width == 20) {
            EXPECT_TRUE(similar(pixelOf(h, 19, 9), RGB(0, 255, 0)));
        }
        // The loaded bitmap belongs to the caller, which has to delete it.
        call("DELETEOBJECT", {h});
    }
    std::string png = readAll("halves.png");
    rt::Cell format(Value::integer(-7));
    // Bytes in memory carry no file name, so the format must be recognised from the contents
    // alone.
    Value fromMemory = rt::runtime().call("FILOADFROMMEMORY", {text(png), Value::byRef(&format)});
    EXPECT_EQ(format.value.asInt64(), kPng);
    EXPECT_EQ(call("NBMPHEIGHT", {fromMemory}).asInt64(), 10);
    call("DELETEOBJECT", {fromMemory});
    EXPECT_EQ(call("FITYPEFROMMEMORY", {text(kRedGif)}).asInt64(), kGif);
    EXPECT_EQ(call("FITYPEFROMMEMORY", {text(halvesBmp())}).asInt64(), kBmp);
}

TEST(ImageLibrary, UnknownDataStopsAtTheFirstStep) {
    if (libraryDisabled()) GTEST_SKIP() << "the image library is switched off";
    writeFile("notes.txt", "Not a picture at all, only words.\r\n");
    writeFile("fake.png", "Not a picture at all, only words.\r\n");
    // Starts at 0, the number of BMP, so the -1 expected below shows that a refusal also writes
    // the format.
    rt::Cell format(Value::integer(0));
    EXPECT_TRUE(rt::runtime().call("FILOADIMG", {text("notes.txt"), Value::byRef(&format)}).isNil());
    EXPECT_EQ(format.value.asInt64(), -1);
    // The .png extension does not help a file whose contents are plain words.
    EXPECT_TRUE(call("FILOADIMG", {text("fake.png")}).isNil());
    EXPECT_TRUE(call("FILOADIMG", {text("missing.png")}).isNil());
    // The memory loader reports failure with 0, where the file loader gives nil.
    EXPECT_EQ(call("FILOADFROMMEMORY", {text("words")}).asInt64(), 0);
    EXPECT_EQ(call("FITYPEFROMMEMORY", {text("words")}).asInt64(), -1);
    EXPECT_FALSE(call("FISAVEIMG", {text("notes.txt"), text("out.jpg"), num(kJpeg), num(0)}).asLogical());
    // A .bmp never reaches the library, whatever the case of its extension.
    writeFile("plain.BMPX", halvesBmp());
    Value h = call("FILOADIMG", {text("plain.BMPX")});
    EXPECT_EQ(call("NBMPWIDTH", {h}).asInt64(), 20);
    call("DELETEOBJECT", {h});
}

TEST(ImageLibrary, EntryPointWrappersTakePointerSizedHandles) {
    if (libraryDisabled()) GTEST_SKIP() << "the image library is switched off";
    ASSERT_GT(call("LOADFREEIMAGE").asInt64(), 32);
    writeFile("wrap.bmp", halvesBmp());
    EXPECT_EQ(call("FIGETFILETYPE", {text("wrap.bmp"), num(0)}).asInt64(), kBmp);
    // This is the library's own bitmap, not a device bitmap, so it is released with FIUNLOAD and
    // not with DELETEOBJECT.
    Value dib = call("FILOAD", {num(kBmp), text("wrap.bmp"), num(0)});
    ASSERT_NE(dib.asInt64(), 0);
    EXPECT_EQ(call("FIGETWIDTH", {dib}).asInt64(), 20);
    EXPECT_NE(call("FIGETINFOHEADER", {dib}).asInt64(), 0);
    // Opened without data, the stream starts empty and takes what is saved into it.
    Value stream = call("FI_OPENMEMORY", {num(0), num(0)});
    EXPECT_TRUE(call("FI_SAVETOMEMORY", {num(kPng), dib, stream, num(0)}).asLogical());
    call("FI_CLOSEMEMORY", {stream});
    call("FIUNLOAD", {dib});
    // The number needs 37 bits: cut to 32 it would come back as 0x3456789A, so equality shows that
    // a 64-bit handle passes whole.
    EXPECT_EQ(call("WOWHANDLE16", {num(0x123456789A), num(0)}).asInt64(), 0x123456789A);
}

// The library stays loaded from its first use until the program's exit procedures free it.
TEST(ImageLibrary, TheProgramsEndUnloadsTheLibrary) {
    if (libraryDisabled()) GTEST_SKIP() << "the image library is switched off";
    const std::vector<std::string>& atExit = rt::runtime().exitProcedures;
    // Exactly one entry is expected, however often the library was loaded; a second would run the
    // unloading twice.
    EXPECT_EQ(std::count(atExit.begin(), atExit.end(), "UNLOADFREEIMAGE"), 1);
    ASSERT_GT(call("LOADFREEIMAGE").asInt64(), 32);
    EXPECT_NE(GetModuleHandleA("FreeImage.dll"), nullptr);
    // Walks a copy, so the loop stays valid if the called procedure changes the list. The other
    // exit procedures are not run, as the program goes on after this test.
    for (const std::string& name : std::vector<std::string>(atExit))
        if (name == "UNLOADFREEIMAGE") rt::runtime().call(name);
    // Windows counts the loads of a module, so a null handle shows that no reference is left over
    // from repeated loads.
    EXPECT_EQ(GetModuleHandleA("FreeImage.dll"), nullptr);
    EXPECT_GT(call("LOADFREEIMAGE").asInt64(), 32);   // a later use loads it again
}

// Run with WINEDLLOVERRIDES=freeimage=d (its own ctest entry): the library cannot be loaded.
TEST(ImageLibraryMissing, OneAlertPerRunThenSilentFailures) {
    if (!libraryDisabled()) GTEST_SKIP() << "needs WINEDLLOVERRIDES=freeimage=d";
    int alerts = 0;
    std::string message;
    GuiScript script;
    // The alert blocks the call that raised it, so the script has to answer it from within the
    // box's own message loop.
    script.waitUntil([&] { return findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770");
        message = messageBoxText(box);
        ++alerts;
        // Posted as if OK were pressed, so this step finishes before the box closes.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Value first;
    script.run([&] { first = call("FILOADIMG", {text("picture.png")}); });
    EXPECT_TRUE(first.isNil());
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(message, "Cannot load FreeImage.dll");
    // Later attempts (each paint of a picture) fail without a word.
    EXPECT_TRUE(call("FILOADIMG", {text("picture.png")}).isNil());
    // Failure keeps the form of each function: -1 for a type, 0 for a handle, false for a save. No
    // script runs any more, so a second alert would hang here.
    EXPECT_EQ(call("FITYPEFROMMEMORY", {text(kRedGif)}).asInt64(), -1);
    EXPECT_EQ(call("FILOADFROMMEMORY", {text(kRedGif)}).asInt64(), 0);
    EXPECT_FALSE(call("FISAVEIMG", {text("a.bmp"), text("b.jpg"), num(kJpeg)}).asLogical());
    EXPECT_EQ(call("LOADFREEIMAGE").asInt64(), 0);
    EXPECT_EQ(findWindow(L"#32770"), nullptr);
}

}  // namespace imagelibrary_test
