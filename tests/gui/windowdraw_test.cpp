// Drawing on a window (its context, Say, Box, its image as a file) and the window core's small
// functions (DBUFFEREND, GETCPU, a dialog docked at the top).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace windowdraw_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;

Value newWindow(const char* title) {
    return rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(14), num(50), text(title)});
}

COLORREF screenPixel(int x, int y) {
    win::gdi::WindowContext screen(nullptr);
    return GetPixel(screen, x, y);
}

// Stand-ins for the drawing functions of the graphics library, when it is not linked in.
void defineIfMissing(const char* name, rt::NativeFn fn) {
    rt::Symbol* s = rt::runtime().symbols.find(name);
    if (!s || !s->defined()) rt::runtime().symbols.defineLibrary(name, fn);
}

Value standInSay(rt::Frame& f) {
    HDC dc = win::toHandle<HDC>(f.arg(2));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SetTextColor(dc, static_cast<COLORREF>(f.arg(6).asInt64()));
    SetBkColor(dc, static_cast<COLORREF>(f.arg(7).asInt64()));
    std::wstring s(f.arg(5).str().begin(), f.arg(5).str().end());
    TextOutW(dc, static_cast<int>(f.arg(4).asInt64() * tm.tmAveCharWidth), static_cast<int>(f.arg(3).asInt64() * tm.tmHeight),
             s.c_str(), static_cast<int>(s.size()));
    return Value();
}

Value standInBox(rt::Frame& f) {
    HDC dc = win::toHandle<HDC>(f.arg(1));
    RECT r{static_cast<LONG>(f.arg(3).asInt64()), static_cast<LONG>(f.arg(2).asInt64()),
           static_cast<LONG>(f.arg(5).asInt64()) + 1, static_cast<LONG>(f.arg(4).asInt64()) + 1};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return Value();
}

TEST(WindowDraw, SayAndBoxOnTheScreen) {
    defineIfMissing("WSAY", standInSay);
    defineIfMissing("WNDBOX", standInBox);
    Value w = newWindow("Dibujo");
    rt::send(w, "SetColor", {num(0), num(RGB(255, 255, 255))});
    win::setData(w, "bPainted", rt::nativeBlock([&](rt::Frame&) {
        rt::send(w, "Say", {num(1), num(2), text("Hola mundo"), num(RGB(0, 0, 160))});
        rt::send(w, "Box", {num(60), num(20), num(120), num(200)});
        return Value();
    }));
    int colours = 0;
    POINT origin{0, 0};
    COLORREF corner = 0, inside = 0;
    GuiScript script;
    // Sampled until the display shows the painting.
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(w)) != 0; })
        .waitUntil([&] {
            HWND h = win::windowOf(w);
            origin = POINT{0, 0};
            ClientToScreen(h, &origin);
            corner = screenPixel(origin.x + 20, origin.y + 60);
            inside = screenPixel(origin.x + 21, origin.y + 61);
            colours = saveShown(h, "say_box.bmp");
            return colours >= 3 && corner == RGB(0, 0, 0) && inside == RGB(255, 255, 255);
        })
        .then([&] { rt::send(w, "End"); });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_GE(colours, 3);   // the pane, the black frame and the blue text at least
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_EQ(inside, RGB(255, 255, 255));
    EXPECT_EQ(win::getData(w, "nPaintCount").asInt64(), 0);   // every context given back
}

// The first bytes of a file ("" when it cannot be read).
std::string headOf(const char* file, size_t n) {
    std::string head(n, '\0');
    std::FILE* in = std::fopen(file, "rb");
    if (!in) return "";
    head.resize(std::fread(head.data(), 1, n, in));
    std::fclose(in);
    return head;
}

TEST(WindowDraw, SaveToBmpAnswersTheWriteNotAnOldFile) {
    std::FILE* old = std::fopen("old_window.bmp", "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("old", old);
    std::fclose(old);
    Value w = newWindow("Imagen");
    ShowWindow(win::windowOf(w), SW_SHOW);
    {
        // Held open with no sharing: the old file stays and cannot be written over.
        HANDLE held = CreateFileW(L"old_window.bmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(rt::send(w, "SaveToBmp", {text("old_window.bmp")}).asLogical());
        CloseHandle(held);
    }
    EXPECT_EQ(headOf("old_window.bmp", 3), "old");
    EXPECT_TRUE(rt::send(w, "SaveToBmp", {text("old_window.bmp")}).asLogical());
    EXPECT_EQ(headOf("old_window.bmp", 2), "BM");
    std::remove("old_window.bmp");
    DestroyWindow(win::windowOf(w));
}

TEST(WindowDraw, GetDCIsTakenOnceAndGivenBackAtTheLastRelease) {
    Value w = newWindow("Contexto");
    Value first = rt::send(w, "GetDC"), second = rt::send(w, "GetDC");
    EXPECT_NE(first.asInt64(), 0);
    EXPECT_EQ(first.asInt64(), second.asInt64());
    rt::send(w, "ReleaseDC");
    EXPECT_EQ(win::getData(w, "hDC").asInt64(), first.asInt64());
    rt::send(w, "ReleaseDC");
    EXPECT_TRUE(win::getData(w, "hDC").isNil());
    EXPECT_TRUE(win::coreState().heldContexts.empty());
    DestroyWindow(win::windowOf(w));
}

// DBUFFEREND(hDC, aDisp): hDC takes the memory context's place in aDisp, and the end of the
// buffering copies it onto the paint's context, which it answers.
TEST(WindowCore, DBufferEndHandsTheContextToTheEndOfBuffering) {
    Value w = newWindow("Doble");
    HWND h = win::windowOf(w);
    RECT client{};
    GetClientRect(h, &client);
    win::gdi::WindowContext screen(nullptr);
    win::gdi::DeviceContext target = win::gdi::DeviceContext::compatibleWith(screen);
    win::gdi::Bitmap targetImage(CreateCompatibleBitmap(screen, client.right, client.bottom));
    win::gdi::Selection intoTarget(target, targetImage);
    PatBlt(target, 0, 0, client.right, client.bottom, BLACKNESS);
    Value disp = rt::runtime().call("LXDISPBEGIN", {win::handleValue(h), win::handleValue(target.get())});
    ASSERT_TRUE(disp.isArray());
    // The context handed in: white, given away (the end of the buffering deletes it; its
    // picture is never selected out again).
    win::gdi::Bitmap drawnImage(CreateCompatibleBitmap(screen, client.right, client.bottom));
    win::gdi::DeviceContext drawnContext = win::gdi::DeviceContext::compatibleWith(screen);
    win::gdi::selectObject(drawnContext, drawnImage);
    PatBlt(drawnContext, 0, 0, client.right, client.bottom, WHITENESS);
    // The buffer's own context and the bitmap it held are left to their owner: this test.
    win::gdi::Bitmap bufferImage(win::toHandle<HBITMAP>(disp.arr()->items[3]));
    win::gdi::DeviceContext bufferMemory = win::gdi::DeviceContext::adopted(win::toHandle<HDC>(disp.arr()->items[2]));
    HDC drawn = drawnContext.release();
    EXPECT_EQ(rt::runtime().call("DBUFFEREND", {win::handleValue(drawn), disp}).asInt64(),
              win::handleValue(target.get()).asInt64());
    EXPECT_EQ(disp.arr()->items[2].asInt64(), win::handleValue(drawn).asInt64());
    EXPECT_EQ(GetPixel(target, client.right / 2, client.bottom / 2), RGB(255, 255, 255));
    DestroyWindow(h);
}

TEST(WindowCore, GetCpuReadsTheProcessorNameWithoutItsZeros) {
    std::string cpu = rt::runtime().call("GETCPU").str();
    EXPECT_FALSE(cpu.empty());
    EXPECT_EQ(cpu.find('\0'), std::string::npos);
}

TEST(WindowCore, ADialogDocksAtItsParentsTop) {
    Value w = newWindow("Marco");
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 30, 40, 100, 25, win::windowOf(w), nullptr,
                                 nullptr, nullptr);
    Value dlg = rt::runtime().call("TDIALOG");
    win::setData(dlg, "hWnd", win::handleValue(child));
    rt::send(dlg, "AdjTop");
    RECT client{}, placed{};
    GetClientRect(win::windowOf(w), &client);
    GetWindowRect(child, &placed);
    MapWindowPoints(HWND_DESKTOP, win::windowOf(w), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, -1);
    EXPECT_EQ(placed.top, -1);
    EXPECT_EQ(placed.right - placed.left, client.right + 2);
    EXPECT_EQ(placed.bottom - placed.top, 25);
    DestroyWindow(win::windowOf(w));
}

}  // namespace windowdraw_test
