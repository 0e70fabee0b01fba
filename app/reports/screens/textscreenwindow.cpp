// The window that shows the character screen under Windows: its 25 x 80 cells in a fixed-pitch
// font, each in its attribute's colours, the box bytes of code page 850 drawn as lines, the
// cursor as a bar under its cell. It is made on the screen's first change and shown from then
// on; closing it hides it. Its keys feed the keyboard's input source, whose wait serves the
// message loop: a wait with the window hidden ends at once without a key (a READ then ends as
// Esc), so nothing waits for a key that no window can give.
#include <windows.h>

#include <deque>

#include "app/shell/screens.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/runtime.h"
#include "source/core/messageloop.h"
#include "source/core/messagewait.h"
#include "source/winapi/gdi.h"
#include "source/winapi/winfuncs.h"

namespace app::reports {

namespace {
namespace textscreenwindow_local {

constexpr wchar_t kClassName[] = L"NominaPantallaTexto";
constexpr wchar_t kTitle[] = L"Pantalla de texto";

// The sixteen colours of the text screen, by attribute nibble.
constexpr COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 170),   RGB(0, 170, 0),   RGB(0, 170, 170), RGB(170, 0, 0),     RGB(170, 0, 170),
    RGB(170, 85, 0),    RGB(170, 170, 170), RGB(85, 85, 85), RGB(85, 85, 255), RGB(85, 255, 85),  RGB(85, 255, 255),
    RGB(255, 85, 85),   RGB(255, 85, 255), RGB(255, 255, 85), RGB(255, 255, 255),
};

// A box byte of code page 850: which arms leave the cell's middle, each single (1) or double (2).
struct Arms {
    unsigned char up, down, left, right;
};
bool boxArms(unsigned char b, Arms& a) {
    switch (b) {
        case 0xB3: a = {1, 1, 0, 0}; return true;
        case 0xC4: a = {0, 0, 1, 1}; return true;
        case 0xDA: a = {0, 1, 0, 1}; return true;
        case 0xBF: a = {0, 1, 1, 0}; return true;
        case 0xC0: a = {1, 0, 0, 1}; return true;
        case 0xD9: a = {1, 0, 1, 0}; return true;
        case 0xC3: a = {1, 1, 0, 1}; return true;
        case 0xB4: a = {1, 1, 1, 0}; return true;
        case 0xC2: a = {0, 1, 1, 1}; return true;
        case 0xC1: a = {1, 0, 1, 1}; return true;
        case 0xC5: a = {1, 1, 1, 1}; return true;
        case 0xBA: a = {2, 2, 0, 0}; return true;
        case 0xCD: a = {0, 0, 2, 2}; return true;
        case 0xC9: a = {0, 2, 0, 2}; return true;
        case 0xBB: a = {0, 2, 2, 0}; return true;
        case 0xC8: a = {2, 0, 0, 2}; return true;
        case 0xBC: a = {2, 0, 2, 0}; return true;
        case 0xCC: a = {2, 2, 0, 2}; return true;
        case 0xB9: a = {2, 2, 2, 0}; return true;
        case 0xCB: a = {0, 2, 2, 2}; return true;
        case 0xCA: a = {2, 0, 2, 2}; return true;
        case 0xCE: a = {2, 2, 2, 2}; return true;
        default: return false;
    }
}

// The key codes of the character screen for the keys that type no character.
int keyOfVirtualKey(WPARAM vk) {
    switch (vk) {
        case VK_UP: return 5;
        case VK_DOWN: return 24;
        case VK_LEFT: return 19;
        case VK_RIGHT: return 4;
        case VK_HOME: return 1;
        case VK_END: return 6;
        case VK_PRIOR: return 18;
        case VK_NEXT: return 3;
        case VK_DELETE: return 7;
        case VK_INSERT: return 22;
        default: return 0;
    }
}

class TextScreenWindow {
public:
    static TextScreenWindow& instance() {
        static TextScreenWindow w;
        return w;
    }

    // The screen changed: the window made and shown when needed, then repainted.
    void changed() {
        if (!hwnd_ && !create()) return;
        if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }

    // The keyboard's input source: a key typed in the window, waiting at most `waitMs` (< 0:
    // until one comes or the window is closed) while the message loop is served.
    int nextKey(int64_t waitMs) {
        const bool open = hwnd_ && IsWindowVisible(hwnd_);
        if (keys_.empty() && waitMs != 0) {
            if (waitMs < 0 && !open) return 0;
            if (open && waitMs < 0) {
                SetForegroundWindow(hwnd_);
                SetFocus(hwnd_);
            }
            // Ends with a key, when the time is up, or when the window open at the start is closed.
            win::serveMessagesUntil([this, open] { return !keys_.empty() || (open && !(hwnd_ && IsWindowVisible(hwnd_))); },
                                    waitMs < 0 ? INFINITE : static_cast<DWORD>(waitMs), nullptr, 50);
            if (keys_.empty() && waitMs < 0) return 27;   // closed while a key was awaited: Esc
        } else if (keys_.empty() && open) {
            win::sysRefresh();   // a look: what was typed in the window meanwhile
        }
        if (keys_.empty()) return 0;
        int key = keys_.front();
        keys_.pop_front();
        return key;
    }

private:
    bool create() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &TextScreenWindow::proc;
        wc.hInstance = win::programInstance();
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);   // fails harmlessly when already registered
        font_.reset(CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New"));
        {
            win::gdi::WindowContext dc(nullptr);
            win::gdi::Selection sel(dc, font_.get());
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            cellW_ = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
            cellH_ = tm.tmHeight > 0 ? tm.tmHeight : 16;
        }
        RECT r{0, 0, cellW_ * rt::TextScreen::kCols, cellH_ * rt::TextScreen::kRows};
        const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        AdjustWindowRect(&r, style, FALSE);
        hwnd_ = CreateWindowExW(0, kClassName, kTitle, style, 40, 40, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, win::programInstance(), nullptr);
        return hwnd_ != nullptr;
    }

    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        TextScreenWindow& w = instance();
        switch (msg) {
            case WM_PAINT: w.paint(h); return 0;
            case WM_ERASEBKGND: return 1;
            case WM_CHAR: {
                const int byte = rt::codepage::ansiByteOf(static_cast<char32_t>(wp));
                if (byte > 0) w.keys_.push_back(byte);
                return 0;
            }
            case WM_KEYDOWN:
                if (int key = keyOfVirtualKey(wp)) w.keys_.push_back(key);
                return 0;
            case WM_CLOSE: ShowWindow(h, SW_HIDE); return 0;   // kept for the next change
            case WM_DESTROY: w.hwnd_ = nullptr; return 0;
            default: return DefWindowProcW(h, msg, wp, lp);
        }
    }

    void paint(HWND h) {
        win::gdi::PaintContext pc(h);
        RECT client{};
        GetClientRect(h, &client);
        win::gdi::DeviceContext mem = win::gdi::DeviceContext::compatibleWith(pc);
        win::gdi::Bitmap image(CreateCompatibleBitmap(pc, client.right, client.bottom));
        win::gdi::Selection bitmap(mem, image.get());
        win::gdi::Selection font(mem, font_.get());
        const rt::TextScreen& s = rt::textScreen();
        for (int row = 0; row < rt::TextScreen::kRows; ++row)
            for (int col = 0; col < rt::TextScreen::kCols; ++col) drawCell(mem, row, col, s.charAt(row, col), s.attrAt(row, col));
        drawCursor(mem);
        BitBlt(pc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    }

    void drawCell(HDC dc, int row, int col, unsigned char ch, unsigned char attr) {
        const COLORREF fore = kPalette[attr & 0x0F], back = kPalette[(attr >> 4) & 0x0F];
        RECT cell{col * cellW_, row * cellH_, (col + 1) * cellW_, (row + 1) * cellH_};
        SetBkColor(dc, back);
        SetTextColor(dc, fore);
        Arms arms{};
        if (boxArms(ch, arms)) {
            ExtTextOutW(dc, cell.left, cell.top, ETO_OPAQUE, &cell, L"", 0, nullptr);
            drawArms(dc, cell, arms, fore);
            return;
        }
        if (ch == 0xDB) {   // the full block
            SetBkColor(dc, fore);
            ExtTextOutW(dc, cell.left, cell.top, ETO_OPAQUE, &cell, L"", 0, nullptr);
            return;
        }
        const unsigned char ansi = static_cast<unsigned char>(rt::codepage::oemToAnsi(std::string(1, static_cast<char>(ch)))[0]);
        const wchar_t glyph = static_cast<wchar_t>(rt::codepage::ansiCodePoint(ansi));
        ExtTextOutW(dc, cell.left, cell.top, ETO_OPAQUE | ETO_CLIPPED, &cell, &glyph, 1, nullptr);
    }

    // Lines from the middle of the cell to its edges; a double arm is two lines 2 pixels apart.
    void drawArms(HDC dc, const RECT& c, const Arms& a, COLORREF colour) {
        win::gdi::Pen pen(CreatePen(PS_SOLID, 1, colour));
        win::gdi::Selection sel(dc, pen.get());
        const int mx = (c.left + c.right) / 2, my = (c.top + c.bottom) / 2;
        auto line = [&](int x1, int y1, int x2, int y2) {
            MoveToEx(dc, x1, y1, nullptr);
            LineTo(dc, x2, y2);
        };
        auto vertical = [&](unsigned char kind, int from, int to) {
            if (kind == 1) line(mx, from, mx, to);
            if (kind == 2) line(mx - 2, from, mx - 2, to), line(mx + 2, from, mx + 2, to);
        };
        auto horizontal = [&](unsigned char kind, int from, int to) {
            if (kind == 1) line(from, my, to, my);
            if (kind == 2) line(from, my - 2, to, my - 2), line(from, my + 2, to, my + 2);
        };
        const int pad = (a.up == 2 || a.down == 2 || a.left == 2 || a.right == 2) ? 2 : 0;
        vertical(a.up, c.top, my + (a.up == 2 ? pad : 0) + 1);
        vertical(a.down, my - (a.down == 2 ? pad : 0), c.bottom);
        horizontal(a.left, c.left, mx + (a.left == 2 ? pad : 0) + 1);
        horizontal(a.right, mx - (a.right == 2 ? pad : 0), c.right);
    }

    void drawCursor(HDC dc) {
        if (rt::runtime().settings.cursor == 0) return;
        const rt::ConsoleOutput& out = rt::consoleOutput();
        if (out.row >= rt::TextScreen::kRows || out.col >= rt::TextScreen::kCols) return;
        RECT bar{out.col * cellW_, (out.row + 1) * cellH_ - 2, (out.col + 1) * cellW_, (out.row + 1) * cellH_};
        InvertRect(dc, &bar);
    }

    HWND hwnd_ = nullptr;
    win::gdi::Font font_;
    int cellW_ = 8, cellH_ = 16;
    std::deque<int> keys_;
};

const ui::ScreenMaker kTextScreenWindow([] {
    rt::textScreen().onChange = [] { TextScreenWindow::instance().changed(); };
    rt::keyboard().inputSource = [](int64_t waitMs) { return TextScreenWindow::instance().nextKey(waitMs); };
});

}  // namespace textscreenwindow_local
}  // namespace

}  // namespace app::reports
