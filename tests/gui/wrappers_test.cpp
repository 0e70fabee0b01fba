// The window, geometry, keyboard, message and cursor wrappers callable by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace wrappers_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::call;
Value handle(HWND h) { return win::handleValue(h); }

// A plain popup of exactly that outer size.
HWND popup(int x, int y, int w, int h) {
    // With no caption or border style the client area fills the whole window, so sizes read back
    // need no allowance for a frame.
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

// Gives screen coordinates with right and bottom exclusive, so right - left is the width. If
// GetWindowRect fails, as it does for a destroyed window, the zeroed rectangle is returned.
RECT rectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// The expected left is ox + ow / 2 - w / 2 in integer division, and the top likewise. In the
// second case that is 10 + 150 - 50 = 110 and 20 + 100 - 25 = 95, while halving the difference
// would give 109 and 94.
TEST(Wrappers, WndCenterHalvesEachSizeOnItsOwn) {
    struct Case {
        int w, h, ox, oy, ow, oh, x, y;
    } cases[] = {
        {100, 50, 0, 0, 300, 200, 100, 75},
        {101, 51, 10, 20, 300, 200, 110, 95},    // 150 - 50, 100 - 25: not (300 - 101) / 2 = 99
        {100, 50, 10, 20, 301, 201, 110, 95},
        {99, 49, 0, 0, 101, 51, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The window to be moved starts at 400, 400, a position no case expects, so a call that
        // moves nothing fails the checks.
        HWND over = popup(c.ox, c.oy, c.ow, c.oh), h = popup(400, 400, c.w, c.h);
        call("WNDCENTER", {handle(h), handle(over)});
        RECT r = rectOf(h);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
        EXPECT_EQ(r.right - r.left, c.w);
        DestroyWindow(h);
        DestroyWindow(over);
    }
    // Over the whole desktop when there is no window to centre over.
    HWND h = popup(0, 0, 101, 51);
    // The desktop's own origin enters the expected values, so the test does not rely on it being
    // 0, 0. The 50 and 25 are 101 / 2 and 51 / 2 rounded down.
    RECT d = rectOf(GetDesktopWindow());
    call("WNDCENTER", {handle(h), num(0)});
    EXPECT_EQ(rectOf(h).left, d.left + (d.right - d.left) / 2 - 50);
    EXPECT_EQ(rectOf(h).top, d.top + (d.bottom - d.top) / 2 - 25);
    DestroyWindow(h);
}

TEST(Wrappers, GeometryTakesTheRowFirst) {
    HWND h = popup(0, 0, 120, 60);
    // Row 10 and column 20 must turn into top 10 and left 20. The zero width and height mean "keep
    // the size", which is why 120 is still expected below.
    EXPECT_TRUE(call("MOVEWINDOW", {handle(h), num(10), num(20), num(0), num(0), Value::logical(true)}).asLogical());
    RECT r = rectOf(h);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(call("WNDWIDTH", {handle(h)}).asInt64(), 120);
    // With a second argument the call sets the width and answers the new one. The height read next
    // must still be 60, so setting one side may not disturb the other.
    EXPECT_EQ(call("WNDWIDTH", {handle(h), num(100)}).asInt64(), 100);
    EXPECT_EQ(call("WNDHEIGHT", {handle(h)}).asInt64(), 60);
    // SWP_NOSIZE makes the two zero sizes irrelevant, and 30, 40 are again row and column, read
    // back as top and left.
    call("SETWINDOWPOS", {handle(h), num(0), num(30), num(40), num(0), num(0), num(SWP_NOSIZE | SWP_NOZORDER)});
    EXPECT_EQ(call("WNDTOP", {handle(h)}).asInt64(), 30);
    EXPECT_EQ(call("WNDLEFT", {handle(h)}).asInt64(), 40);
    call("WNDLEFT", {handle(h), num(55)});
    EXPECT_EQ(rectOf(h).left, 55);
    EXPECT_EQ(rectOf(h).top, 30);
    Value point = Value::array({num(5), num(7)});
    Value screen = call("CLIENTTOSCREEN", {handle(h), point});
    // The array {5, 7} holds row 5 and column 7, while POINT takes x first, hence {7, 5}. The
    // API's own conversion then supplies the expected values.
    POINT p{7, 5};
    ClientToScreen(h, &p);
    EXPECT_EQ(screen.arr()->items[0].asInt64(), p.y);
    EXPECT_EQ(point.arr()->items[0].asInt64(), p.y);   // written back into the array passed
    EXPECT_EQ(point.arr()->items[1].asInt64(), p.x);
    DestroyWindow(h);
    // The handle value outlives its window here, and the wrapper has to answer false for it.
    EXPECT_FALSE(call("MOVEWINDOW", {handle(h), num(1), num(1), num(10), num(10)}).asLogical());
}

TEST(Wrappers, WindowLongsCarryWholePointers) {
    HWND h = popup(0, 0, 10, 10);
    // This value needs more than 32 bits. Cut to 32 it would come back as 0x56789ABC, so the
    // comparison below catches any narrowing on the way in or out.
    const int64_t big = 0x123456789ABCLL;
    call("SETWINDOWLONG", {handle(h), num(GWLP_USERDATA), num(big)});
    EXPECT_EQ(call("GETWINDOWLONG", {handle(h), num(GWLP_USERDATA)}).asInt64(), big);
    EXPECT_EQ(call("GETWINDOWLONG", {handle(h), num(GWLP_WNDPROC)}).asInt64(), GetWindowLongPtrW(h, GWLP_WNDPROC));
    EXPECT_EQ(call("GETCLASSLONG", {handle(h), num(GCLP_HMODULE)}).asInt64(),
              static_cast<int64_t>(GetClassLongPtrW(h, GCLP_HMODULE)));
    EXPECT_TRUE(call("ISWINDOWVISIBLE", {handle(h)}).asLogical());
    EXPECT_TRUE(call("DESTROYWINDOW", {handle(h)}).asLogical());
    // The first call has already destroyed the window, so the same handle must now give false,
    // both here and in SHOWWINDOW.
    EXPECT_FALSE(call("DESTROYWINDOW", {handle(h)}).asLogical());
    EXPECT_FALSE(call("SHOWWINDOW", {handle(h)}).asLogical());
}

// A window that keeps the text each WM_USER message points to.
std::vector<std::string> received;
// Copies the text into a std::string while the message is being handled, so the pointer in l has
// to stay valid only until this returns. The answer 42 lets a sender check that the procedure's
// result reaches it.
LRESULT CALLBACK keepText(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER + 7) {
        received.push_back(reinterpret_cast<const char*>(l));
        return 42;
    }
    return DefWindowProcW(h, msg, w, l);
}

// A repeated registration of the class fails without harm: the class from the first call is still
// there for CreateWindowExW. Because the class is its own, WM_USER messages go straight to
// keepText.
HWND textKeeper() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = keepText;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WrappersTextKeeper";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

TEST(Wrappers, MessagesCarryTextCopiesAndSkipNonWindows) {
    // The vector is global, so it is emptied in case the test runs more than once in the process.
    received.clear();
    HWND h = textKeeper();
    // A sent message is handled before the call returns, so keepText's 42 comes back. A posted one
    // can report only that it was queued, hence the 1 below.
    EXPECT_EQ(call("SENDMESSAGE", {handle(h), num(WM_USER + 7), num(0), Value::string("enviado")}).asInt64(), 42);
    Value text = Value::string("publicado");
    EXPECT_EQ(call("POSTMESSAGE", {handle(h), num(WM_USER + 7), num(0), text}).asInt64(), 1);
    text = Value::string("otro texto ya");   // the caller's text goes; the message keeps its copy
    // Lets the queue run, and the posted text reaches keepText here, after the caller's variable
    // has changed. The sent text therefore stands first in the vector and the posted one second.
    call("SYSREFRESH");
    EXPECT_EQ(received, (std::vector<std::string>{"enviado", "publicado"}));
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    call("SENDMESSAGE", {handle(edit), num(WM_SETTEXT), num(0), Value::string("hola")});
    EXPECT_EQ(call("GETWINDOWTEXT", {handle(edit)}).str(), "hola");
    // A number is not text, and passing one must leave the title empty instead of keeping "hola".
    call("SETWINDOWTEXT", {handle(edit), num(5)});
    EXPECT_EQ(call("GETWINDOWTEXT", {handle(edit)}).str(), "");
    DestroyWindow(edit);
    DestroyWindow(h);
    // With the window gone, sending and posting both answer 0 and its text reads as empty. The
    // count of 2 at the end shows that neither call reached keepText.
    EXPECT_EQ(call("SENDMESSAGE", {handle(h), num(WM_USER + 7), num(0), num(0)}).asInt64(), 0);
    EXPECT_EQ(call("POSTMESSAGE", {handle(h), num(WM_USER + 7), num(0), Value::string("x")}).asInt64(), 0);
    EXPECT_EQ(call("GETWINDOWTEXT", {handle(h)}).str(), "");
    EXPECT_EQ(received.size(), 2u);
}

// The character codes of '.' (0x2E) and '-' (0x2D) are the virtual key codes of Delete and Insert,
// so passing characters on as key codes would type neither. The capital B checks that case
// survives too.
TEST(Wrappers, KeyboardTypesPointAndMinusAsThemselves) {
    // Arguments not filled in below stay default Values, which lets positions 4 and 20 be given
    // without spelling out those between them.
    std::vector<Value> args(21);
    args[0] = num(100), args[1] = num(100), args[2] = num(199), args[3] = num(399);
    args[4] = Value::string("Teclado"), args[20] = Value::logical(true);
    Value w = rt::send(call("TWINDOW"), "New", std::span<const Value>(args));
    Value edit = call("MGETCREATE", {Value::string("EDIT"), Value::string(""), num(WS_CHILD | WS_VISIBLE | WS_BORDER),
                                     num(10), num(10), num(200), num(24), handle(win::windowOf(w)), num(300)});
    HWND h = win::toHwnd(edit);
    ASSERT_NE(h, nullptr);
    std::string typed;
    GuiScript script;
    // The steps depend on their order: keys go to the window that has the focus, so typing waits
    // until the edit control has it, and reading waits until the whole text has arrived.
    script
        .then([&] {
            SetForegroundWindow(win::windowOf(w));
            SetFocus(h);
        })
        .waitUntil([&] { return GetFocus() == h; })
        .then([&] { call("___KEYBOARD", {Value::string("aB.-")}); })
        .waitUntil([&] { return textOf(h) == "aB.-"; })
        .then([&] {
            // The text is copied first because the edit control is a child and dies with its
            // parent on the next line.
            typed = textOf(h);
            DestroyWindow(win::windowOf(w));
        });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_EQ(typed, "aB.-");
    EXPECT_FALSE(script.timedOut());
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a search in it finds nothing.
std::string readAll(const char* path) {
    std::string s;
    if (FILE* f = std::fopen(path, "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// Searching resumes one character after the last hit, so overlapping matches count: "aa" occurs
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Cursors, TheLibrarysOwnCursorIsMadeOnceAndTrackedOnce) {
    // What CURSORCATCH returns is handed back through WSETCURSOR, whose own result is the cursor
    // it replaced. That is how the test gets hold of the catch cursor's handle, and doing it twice
    // must give the same one.
    Value before = call("CURSORCATCH");
    Value catchHandle = call("WSETCURSOR", {before});
    call("CURSORCATCH");
    Value again = call("WSETCURSOR", {before});
    EXPECT_EQ(catchHandle.asInt64(), again.asInt64());
    ASSERT_NE(catchHandle.asInt64(), 0);
    // A report left by an earlier run must not be counted.
    DeleteFileA("checkres.txt");
    call("CHECKRES");
    // The comma after the number keeps handle 12 from also matching 123. Exactly one entry is
    // expected although the cursor was asked for twice.
    EXPECT_EQ(occurrences(readAll("checkres.txt"), "CUR," + std::to_string(catchHandle.asInt64()) + ","), 1u);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(win::toHandle<HCURSOR>(catchHandle), &info));
    EXPECT_EQ(info.xHotspot, 16u);
    EXPECT_EQ(info.yHotspot, 16u);
    // GetIconInfo creates new bitmaps that belong to the caller, so these wrappers take them over
    // and delete them.
    win::gdi::Bitmap mask(info.hbmMask), colour(info.hbmColor);
    // Destroyed behind the library's back, it is made again rather than handed out dead.
    EXPECT_TRUE(call("DESTROYCURSOR", {catchHandle}).asLogical());
    call("CURSORCATCH");
    EXPECT_NE(call("WSETCURSOR", {before}).asInt64(), 0);
    ICONINFO drag{};
    EXPECT_TRUE(GetIconInfo(win::toHandle<HCURSOR>(call("GETCURSORDRAG")), &drag));
    win::gdi::Bitmap dragMask(drag.hbmMask);
}

// The AND and XOR bits of a monochrome cursor at (x, y).
std::pair<bool, bool> maskBits(HCURSOR c, int x, int y) {
    ICONINFO info{};
    GetIconInfo(c, &info);
    win::gdi::Bitmap mask(info.hbmMask), colour(info.hbmColor);
    win::gdi::DeviceContext dc = win::gdi::DeviceContext::compatibleWith(nullptr);
    win::gdi::Selection chosen(dc, mask);
    BITMAP bm{};
    GetObjectW(mask, sizeof bm, &bm);
    return {GetPixel(dc, x, y) != 0, GetPixel(dc, x, y + bm.bmHeight / 2) != 0};
}

TEST(Cursors, BitmapCursorClassifiesColoursExactlyWithoutRanges) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win::gdi::Bitmap bmp(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));   // exact colours
    {
        // The inner scope ends the selection before the bitmap is passed on, since a bitmap can be
        // selected into one device context at a time.
        win::gdi::DeviceContext dc = win::gdi::DeviceContext::compatibleWith(nullptr);
        win::gdi::Selection chosen(dc, bmp);
        const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(254, 0, 0)};
        for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, colours[x]);
    }
    auto list = [](COLORREF c) { return Value::array({num(c)}); };
    // By the results below, the first list turns black, the second white and the last inverted,
    // and a colour in none of them becomes transparent. RGB(254, 0, 0) is one step from red to
    // show that the match is exact.
    Value cursor = call("CREATEBMPCURSOR", {win::handleValue(bmp.get()), num(0), num(0), num(0), Value::logical(false),
                                            list(RGB(255, 0, 0)), list(RGB(0, 0, 255)), Value::array(), list(RGB(0, 255, 0))});
    HCURSOR c = win::toHandle<HCURSOR>(cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(maskBits(c, 0, 0), std::make_pair(false, false));   // black
    EXPECT_EQ(maskBits(c, 1, 0), std::make_pair(false, true));    // white
    EXPECT_EQ(maskBits(c, 2, 0), std::make_pair(true, true));     // inverted
    EXPECT_EQ(maskBits(c, 3, 0), std::make_pair(true, false));    // near red is no red: transparent
    EXPECT_EQ(maskBits(c, 10, 10), std::make_pair(true, false));  // beyond the bitmap: transparent
    DestroyCursor(c);
    // A zero bitmap handle yields 0 and no cursor.
    EXPECT_EQ(call("CREATEBMPCURSOR", {num(0)}).asInt64(), 0);
}

}  // namespace wrappers_test
