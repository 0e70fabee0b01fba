// Wait message: a 500 x 70 pop-up centred over the active window, a group box and the text in
// dark blue. Meter: a captioned window without a close box near the bottom of the active
// window, a group box, the text and a progress bar.
#include "app/winport/progresswindow.h"

#include <commctrl.h>

#include <algorithm>

#include "app/winport/controls.h"
#include "source/winapi/wintext.h"

namespace app::winport {

namespace {

constexpr COLORREF kWaitTextColour = 6553600;   // BGR: dark blue
constexpr DWORD kWaitStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kMeterStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;

void loadProgressClass() {
    static bool loaded = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)loaded;
}

// Where the window goes: centred over the owner (the screen's work area without one); the
// meter sits with its bottom 40 pixels above the owner's bottom.
POINT placement(HWND owner, int w, int h, bool atBottom) {
    RECT area{};
    if (!owner || !GetWindowRect(owner, &area)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    int x = area.left + (area.right - area.left - w) / 2;
    int y = atBottom ? area.bottom - 40 - h : area.top + (area.bottom - area.top - h) / 2;
    return {x, std::max<int>(y, area.top)};
}

}  // namespace

ProgressWindow::ProgressWindow(Kind kind, const std::string& title, const std::string& text, int total) {
    bool meter = kind == Kind::Meter;
    DWORD style = meter ? kMeterStyle : kWaitStyle;
    std::vector<DWORD> block = emptyDialogTemplate(style);
    HWND owner = GetActiveWindow();
    hwnd_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), templateOf(block), owner, proc, static_cast<LPARAM>(kind));
    if (!hwnd_) return;
    font_.reset(sansSerifFont(11));
    SetWindowTextW(hwnd_, win::wideFromAnsi(meter ? title : std::string()).c_str());
    RECT r{0, 0, meter ? 355 : 500, meter ? 60 : 70};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    int w = r.right - r.left, h = r.bottom - r.top;
    POINT at = placement(owner, w, h, meter);
    SetWindowPos(hwnd_, HWND_TOP, at.x, at.y, w, h, SWP_NOACTIVATE);
    if (meter) {
        add(L"BUTTON", "", BS_GROUPBOX, 5, 2, 345, 54, 0);
        add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, 14, 14, 327, 16, kTextId);
        loadProgressClass();
        add(PROGRESS_CLASSW, "", 0, 14, 34, 327, 14, kBarId);
        setProgress(0, total);
    } else {
        add(L"BUTTON", "", BS_GROUPBOX, 6, 2, 488, 62, 0);
        add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, 20, 26, 470, 18, kTextId);
    }
    ShowWindow(hwnd_, SW_SHOWNA);
    UpdateWindow(hwnd_);
}

ProgressWindow::~ProgressWindow() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);   // gone already when its owner went first
}

HWND ProgressWindow::add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id) {
    return addControl(hwnd_, font_, cls, text, style, x, y, w, h, id);
}

void ProgressWindow::setText(const std::string& text) {
    if (!hwnd_) return;
    SetDlgItemTextW(hwnd_, kTextId, win::wideFromAnsi(text).c_str());
    UpdateWindow(hwnd_);
}

void ProgressWindow::setProgress(int done, int total) {
    HWND bar = hwnd_ ? GetDlgItem(hwnd_, kBarId) : nullptr;
    if (!bar) return;
    total = std::max(total, 0);
    if (total != total_) SendMessageW(bar, PBM_SETRANGE32, 0, total);
    total_ = total;
    SendMessageW(bar, PBM_SETPOS, std::clamp(done, 0, total), 0);
    UpdateWindow(hwnd_);
}

INT_PTR CALLBACK ProgressWindow::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(h, DWLP_USER, lp);   // the kind
            return FALSE;                          // it never takes the focus
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == kTextId &&
                GetWindowLongPtrW(h, DWLP_USER) == static_cast<LONG_PTR>(Kind::Wait)) {
                HDC dc = reinterpret_cast<HDC>(wp);
                SetTextColor(dc, kWaitTextColour);
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        case WM_CLOSE: return TRUE;          // only its owner closes it
        default: return FALSE;
    }
}

}  // namespace app::winport
