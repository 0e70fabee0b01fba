// Metafiles recorded, played and read from placeable files; predefined cursors; the
// clipboard object's text and emptiness.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace metafilecursor_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// A recorded metafile: a black horizontal line along y = 5 from x = 0 to 20.
Value lineMetafile() {
    Value dc = call("CREATEMETAFILE", {text("")});
    HDC h = win::toHandle<HDC>(dc);
    MoveToEx(h, 0, 5, nullptr);
    // LineTo leaves out its end point, so the black pixels run from x = 0 to 19; the tests read x
    // = 10, well inside.
    LineTo(h, 20, 5);
    // The recording context is finished here, and what comes back is the metafile itself. The
    // caller owns it and hands it to DELETEMETAFILE.
    return call("CLOSEMETAFILE", {dc});
}

// 32 x 32 white DIB section in its own context; the pixels read back with GetPixel.
struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Surface() {
        BITMAPINFO bi{};
        // The negative height makes the rows run from the top down, and 32 bits per pixel lets
        // GetPixel return the drawn colours exactly.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap the context started with is kept, because the destructor has to select it
        // back before the section can be deleted.
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 32, 32, WHITENESS);
    }
    ~Surface() {
        // The order matters: a bitmap still selected into a context cannot be deleted, so it is
        // taken out first and the context goes last.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Overwrites two bytes in place, low byte first, so at + 1 must already lie inside the string.
// 1440 is 0x05A0 and is stored as A0 05.
void put16(std::string& s, size_t at, int v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}

// A placeable metafile file around the recorded line: bounding box (1, 2)-(30, 40), 1440 per inch.
std::string placeableFile() {
    Value meta = lineMetafile();
    HMETAFILE h = win::toHandle<HMETAFILE>(meta);
    // Called without a buffer, GetMetaFileBitsEx only tells the size needed; the second call
    // copies the bytes. After that the string no longer depends on the metafile, which can be
    // deleted.
    UINT size = GetMetaFileBitsEx(h, 0, nullptr);
    std::string bits(size, '\0');
    GetMetaFileBitsEx(h, size, bits.data());
    call("DELETEMETAFILE", {meta});
    // The placeable header takes 22 bytes, and the metafile's own header follows at offset 22.
    // What is not set below stays zero, the checksum at offset 20 included, and the tests expect
    // the file to load all the same.
    std::string head(22, '\0');
    head[0] = '\xD7';
    head[1] = '\xCD';
    head[2] = '\xC6';
    head[3] = '\x9A';
    put16(head, 6, 2);     // left
    put16(head, 8, 1);     // top
    put16(head, 10, 40);   // right
    put16(head, 12, 30);   // bottom
    put16(head, 14, 1440);
    return head + bits;
}

using picturetest::writeFile;

TEST(Metafile, RecordedLinePlaysIntoADibSection) {
    Value meta = lineMetafile();
    ASSERT_NE(meta.asInt64(), 0);
    Surface s;
    EXPECT_TRUE(call("PLAYMETAFILE", {win::handleValue(s.dc), meta}).asLogical());
    EXPECT_EQ(GetPixel(s.dc, 10, 5), RGB(0, 0, 0));
    // Three rows below the line the surface must still be white, which tells a played line from a
    // surface that was filled.
    EXPECT_EQ(GetPixel(s.dc, 10, 8), RGB(255, 255, 255));
    EXPECT_EQ(call("DELETEMETAFILE", {meta}).asInt64(), 1);
}

TEST(Metafile, PlaceableFileFillsOnlyAFiveElementInfo) {
    std::string file = writeFile("line.apm", placeableFile());
    // The array is passed in and read back after the call, so GETPMETAFILE has to fill the
    // caller's own elements.
    Value info = Value::array({Value(), Value(), Value(), Value(), Value()});
    Value three = Value::array({num(7), num(8), num(9)});
    Value meta = call("GETPMETAFILE", {text(file), info});
    ASSERT_NE(meta.asInt64(), 0);
    std::vector<int64_t> got;
    for (const Value& v : info.arr()->items) got.push_back(v.asInt64());
    // The file stores left, top, right, bottom, but the array holds top, left, bottom, right and
    // then the units per inch. That is why left = 2 comes second and top = 1 first.
    EXPECT_EQ(got, (std::vector<int64_t>{1, 2, 30, 40, 1440}));
    // With three elements the array must keep its size and its first value. The call can still
    // give a metafile, so it is deleted with the other one at the end.
    Value again = call("GETPMETAFILE", {text(file), three});
    EXPECT_EQ(three.arr()->size(), 3u);
    EXPECT_EQ(three.arr()->items[0].asInt64(), 7);
    Surface s;
    EXPECT_TRUE(call("PLAYMETAFILE", {win::handleValue(s.dc), meta}).asLogical());
    EXPECT_EQ(GetPixel(s.dc, 10, 5), RGB(0, 0, 0));
    for (const Value& m : {meta, again}) call("DELETEMETAFILE", {m});
}

TEST(Metafile, LyingWordCountsAndShortFilesGiveZero) {
    std::string good = placeableFile();
    std::string lying = good, tooSmall = good;
    // Offset 6 of the metafile header holds its size in 16-bit words. 0x7FFF words would be 65,534
    // bytes.
    put16(lying, 22 + 6, 0x7FFF);   // the header's size in words, far past the file's end
    // Two words are 4 bytes, less than the 18-byte metafile header itself.
    put16(tooSmall, 22 + 6, 2);
    // The 30-byte cut keeps the whole placeable header but only 8 bytes of the metafile header;
    // the last case is a file with no bytes at all.
    const std::string cases[] = {lying, tooSmall, good.substr(0, 30), std::string()};
    for (const std::string& bytes : cases)
        EXPECT_EQ(call("GETPMETAFILE", {text(writeFile("bad.apm", bytes))}).asInt64(), 0);
    EXPECT_EQ(call("GETPMETAFILE", {text("missing.apm")}).asInt64(), 0);
}

TEST(DeviceContext, ADevmodeShorterThanItAnnouncesIsRefused) {
    Value display = call("CREATEDC", {text("DISPLAY")});
    ASSERT_NE(display.asInt64(), 0);
    // This first context only proves that DISPLAY can be opened, so the zeros below come from the
    // mode string and not from the device.
    DeleteDC(win::toHandle<HDC>(display));
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // The structure now announces 64 driver bytes after itself, while the string made from it ends
    // at sizeof mode.
    mode.dmDriverExtra = 64;
    std::string whole(reinterpret_cast<const char*>(&mode), sizeof mode);
    EXPECT_EQ(call("CREATEDC", {text("DISPLAY"), Value(), Value(), text(whole)}).asInt64(), 0);   // no driver bytes
    // Thirty bytes end inside the 32-byte device name, before the fields that tell the sizes.
    EXPECT_EQ(call("CREATEDC", {text("DISPLAY"), Value(), Value(), text(whole.substr(0, 30))}).asInt64(), 0);
    // With no driver bytes announced, the same string is exactly as long as it says and must be
    // accepted.
    mode.dmDriverExtra = 0;
    Value fits = call("CREATEDC", {text("DISPLAY"), Value(), Value(),
                                   text(std::string(reinterpret_cast<const char*>(&mode), sizeof mode))});
    EXPECT_NE(fits.asInt64(), 0);
    DeleteDC(win::toHandle<HDC>(fits));
}

Value newCursor(const char* res, const char* predef) {
    return rt::send(rt::runtime().call("TCURSOR"), "New", {text(res), text(predef)});
}

TEST(Cursor, PredefinedNamesInAnyCaseAndNeverDestroyed) {
    Value hand = newCursor("", "hand");
    // The hand may come from a GETCURSORHAND function of the program or from the system. The
    // symbol is looked up first because it may be absent or undefined, and the test follows
    // whichever applies.
    rt::Symbol* own = rt::runtime().symbols.find("GETCURSORHAND");
    HCURSOR expected = own && own->defined() ? win::toHandle<HCURSOR>(call("GETCURSORHAND"))
                                             : LoadCursorW(nullptr, IDC_HAND);
    EXPECT_EQ(win::toHandle<HCURSOR>(win::getData(hand, "hCursor")), expected);
    EXPECT_TRUE(win::getData(hand, "lPredef").asLogical());
    Value arrow = newCursor("", "Arrow");
    HCURSOR h = win::toHandle<HCURSOR>(win::getData(arrow, "hCursor"));
    EXPECT_EQ(h, LoadCursorW(nullptr, IDC_ARROW));
    // End must leave the shared system cursor alive; GetIconInfo below succeeds only on a handle
    // that is still valid.
    rt::send(arrow, "End");
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(h, &info));
    // GetIconInfo makes new bitmaps for the caller, who has to delete them; a cursor may come
    // without the colour one.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST(Cursor, AnUnknownNameAlertsAndLeavesTheCursorUnset) {
    std::string message;
    GuiScript script;
    // The steps are set up before run, because the alert is modal: New does not return until
    // something presses OK.
    script.waitUntil([&] { return findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770");
        message = messageBoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Value c;
    script.run([&] { c = newCursor("", "POINTER"); });
    EXPECT_EQ(message, "Wrong predefined cursor type!");
    EXPECT_TRUE(win::getData(c, "hCursor").isNil());
}

TEST(ClipBoard, EmptyTextIsEmptyAndTheClipboardIsClosedAfterwards) {
    std::vector<Value> args(21);
    args[2] = num(99);
    args[3] = num(99);
    args[20] = Value::logical(true);
    Value owner = rt::send(call("TWINDOW"), "New", std::span<const Value>(args));
    Value clip = rt::send(rt::runtime().call("TCLIPBOARD"), "New", {num(1), owner});
    EXPECT_TRUE(rt::send(clip, "SetText", {text("")}).asLogical());
    EXPECT_TRUE(rt::send(clip, "IsEmpty").asLogical());
    // OpenClipboard fails while another window has the clipboard open, so success here shows that
    // SetText and IsEmpty closed it. It is closed again at once for the calls that follow.
    ASSERT_TRUE(OpenClipboard(nullptr));   // nobody holds it open
    CloseClipboard();
    EXPECT_TRUE(rt::send(clip, "SetText", {text("Nomina 2013")}).asLogical());
    EXPECT_FALSE(rt::send(clip, "IsEmpty").asLogical());
    EXPECT_EQ(rt::send(clip, "GetText").str(), "Nomina 2013");
    // Emptiness depends on the number given to New: this object finds nothing under 99 although
    // the text set through the first one is still there.
    Value other = rt::send(rt::runtime().call("TCLIPBOARD"), "New", {num(99)});
    EXPECT_TRUE(rt::send(other, "IsEmpty").asLogical());
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
    DestroyWindow(win::windowOf(owner));
}

}  // namespace metafilecursor_test
