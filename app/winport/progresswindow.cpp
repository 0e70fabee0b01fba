// Wait message (DLGMENSAJ): a 500 x 70 pop-up centred over the main frame (the active window
// without one), on the "Degrade1" brush, a group box and the text in dark blue. Meter
// (MSGMETER): a captioned, resizable window 355 x 77 without a close box, its bottom 40 pixels
// above the frame's, a group box, the text and a progress bar.
#include "app/winport/progresswindow.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "app/shell/publics.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/error.h"
#include "source/base/objdata.h"
#include "runtime/selector.h"
#include "source/graphics/tbrush.h"

namespace app::winport {

// Messages this file sends, each resolved once.
namespace {
namespace progresswindow_local {
const rt::Selector kEnd("End"), kSetBrush("SetBrush");

constexpr COLORREF kWaitTextColour = 6553600;   // BGR: dark blue
constexpr DWORD kWaitStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kMeterStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
constexpr int kWaitWidth = 500, kWaitHeight = 70, kMeterWidth = 355, kMeterHeight = 77;
constexpr const char* kWaitBrush = "Degrade1";

// The main frame when there is one, else the active window.
HWND ownerWindow() {
    HWND frame = win::windowOf(app::var("OWIN"));
    return frame ? frame : GetActiveWindow();
}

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
    return win::kit::Dialog::inMemory(meter ? title : std::string(), meter ? kMeterWidth : kWaitWidth,
                                      meter ? kMeterHeight : kWaitHeight, meter ? kMeterStyle : kWaitStyle);
}

}  // namespace progresswindow_local
}  // namespace

ProgressWindow::ProgressWindow(Kind kind, const std::string& title, const std::string& text, int total)
    : dialog_(progresswindow_local::progressDialog(kind, title)) {
    using namespace progresswindow_local;
    bool meter = kind == Kind::Meter;
    HWND owner = ownerWindow();
    dialog_.font("MS Sans Serif", 11);
    dialog_.valid([] { return false; });   // only its owner closes it
    dialog_.onInit([this, meter, owner, text, total] {
        if (meter) {
            // The whole window 355 x 77: the client is what the caption and frame leave.
            SIZE frame = dialog_.outerSize(kMeterWidth, 0);
            int w = kMeterWidth - (frame.cx - kMeterWidth), h = std::max(kMeterHeight - static_cast<int>(frame.cy), 40);
            POINT at = placement(owner, kMeterWidth, kMeterHeight, true);
            dialog_.placeClient(at.x, at.y, w, h);
            dialog_.add("BUTTON", "", BS_GROUPBOX, {4, 0, w - 8, h - 2}, 0);
            dialog_.add("STATIC", text, SS_LEFT | SS_NOPREFIX, {12, 10, w - 24, 14}, kTextId);
            loadProgressClass();
            dialog_.add(PROGRESS_CLASSA, "", 0, {12, 26, w - 24, 12}, kBarId);
            setProgress(0, total);
        } else {
            SIZE outer = dialog_.outerSize(kWaitWidth, kWaitHeight);
            POINT at = placement(owner, outer.cx, outer.cy, false);
            dialog_.placeClient(at.x, at.y, kWaitWidth, kWaitHeight);
            paintWithResourceBrush(dialog_, kWaitBrush);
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

// A library without the brush leaves the system's colour (a failure is not an error of the
// caller's).
void paintWithResourceBrush(const win::kit::Dialog& d, const char* name) {
    using namespace progresswindow_local;
    if (!app::isDefined("TBRUSH")) return;
    rt::ErrorBlockScope quiet(rt::breakBlock());
    try {
        rt::Value brush = win::brush::make({rt::Value(), rt::Value(), rt::Value(), rt::Value::string(name)});
        kSetBrush(d.object(), {brush});
        kEnd(brush);
    } catch (rt::BreakSignal&) {
    }
}

void showWhileWorking(win::kit::Dialog& d, const std::function<void()>& work) {
    // Shared with the dialog's valid block, which the dialog keeps until it goes.
    auto finished = std::make_shared<bool>(false);
    d.valid([finished] { return *finished; });
    d.openQuiet();
    UpdateWindow(d.handle());
    struct Closer {
        win::kit::Dialog& d;
        std::shared_ptr<bool> finished;
        ~Closer() {
            *finished = true;
            d.close();
        }
    } closer{d, finished};
    work();
}

}  // namespace app::winport
