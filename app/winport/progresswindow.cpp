// Wait message: a 500 x 70 pop-up centred over the active window, a group box and the text in
// dark blue. Meter: a captioned window without a close box near the bottom of the active
// window, a group box, the text and a progress bar.
#include "app/winport/progresswindow.h"

#include <commctrl.h>

#include <algorithm>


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

win::kit::Dialog progressDialog(ProgressWindow::Kind kind, const std::string& title) {
    bool meter = kind == ProgressWindow::Kind::Meter;
    return win::kit::Dialog::inMemory(meter ? title : std::string(), meter ? 355 : 500, meter ? 60 : 70,
                                      meter ? kMeterStyle : kWaitStyle);
}

}  // namespace

ProgressWindow::ProgressWindow(Kind kind, const std::string& title, const std::string& text, int total)
    : dialog_(progressDialog(kind, title)) {
    bool meter = kind == Kind::Meter;
    HWND owner = GetActiveWindow();
    dialog_.font("MS Sans Serif", 11);
    dialog_.valid([] { return false; });   // only its owner closes it
    dialog_.onInit([this, meter, owner, text, total] {
        int w = meter ? 355 : 500, h = meter ? 60 : 70;
        SIZE outer = dialog_.outerSize(w, h);
        POINT at = placement(owner, outer.cx, outer.cy, meter);
        dialog_.placeClient(at.x, at.y, w, h);
        if (meter) {
            dialog_.add("BUTTON", "", BS_GROUPBOX, {5, 2, 345, 54}, 0);
            dialog_.add("STATIC", text, SS_LEFT | SS_NOPREFIX, {14, 14, 327, 16}, kTextId);
            loadProgressClass();
            dialog_.add(PROGRESS_CLASSA, "", 0, {14, 34, 327, 14}, kBarId);
            setProgress(0, total);
        } else {
            dialog_.add("BUTTON", "", BS_GROUPBOX, {6, 2, 488, 62}, 0);
            dialog_.add("STATIC", text, SS_LEFT | SS_NOPREFIX, {20, 26, 470, 18}, kTextId)
                .colors(kWaitTextColour, GetSysColor(COLOR_BTNFACE));
        }
        return false;   // it never takes the focus
    });
    dialog_.openQuiet();
    UpdateWindow(handle());
}

// Both do nothing once the owner's going took the window with it.
void ProgressWindow::setText(const std::string& text) {
    win::kit::Control line = dialog_.control(kTextId);
    if (!line || !line.handle()) return;
    line.setText(text);
    UpdateWindow(handle());
}

void ProgressWindow::setProgress(int done, int total) {
    win::kit::Control bar = dialog_.control(kBarId);
    if (!bar || !bar.handle()) return;
    total = std::max(total, 0);
    if (total != total_) bar.send(PBM_SETRANGE32, 0, total);
    total_ = total;
    bar.send(PBM_SETPOS, std::clamp(done, 0, total));
    UpdateWindow(handle());
}

}  // namespace app::winport
