// The maintenance jobs' dialogs (NOM0505, SOLOINDEX): a captioned pop-up with a resizing frame
// and no close box, black text on the "FondoB1" brush in "Ms Sans Serif", holding label and
// thin gradient meter pairs (161 x 2, grey-green to yellow, no percentage), placed over the main
// frame by CENTRDLGMETR; HACEEXTERN's small dialog showing a text while its script runs. Only
// the end of the work closes them. CENTRDLGMETR is callable by name.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/globals.h"
#include "app/shell/maintenanceform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/winport/progresswindow.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/controlfaces.h"
#include "source/handles.h"
#include "source/kit/dialog.h"

namespace app {

namespace {
namespace maintenancewindow_local {

namespace kit = win::kit;
using rt::Value;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
constexpr int kMeterWidth = 161, kMeterHeight = 2, kLabelHeight = 16, kPairPitch = 30, kMargin = 10;
constexpr int64_t kMeterFrom = 0x3C463C /* NRGB(60, 70, 60) */, kMeterTo = 0x50FFFF /* NRGB(255, 255, 80) */;
constexpr int64_t kText = 0, kPane = 10522511;
// HACEEXTERN's dialog: pixels 436, 218 to 513, 573.
constexpr int kExternTop = 436, kExternLeft = 218, kExternBottom = 513, kExternRight = 573;

PlacedRect windowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return {r.top, r.left, r.bottom, r.right};
}

// The main frame's rectangle, or the work area when there is no frame.
PlacedRect frameRect() {
    if (HWND frame = win::windowOf(pub::OWIN.get()); frame && IsWindow(frame)) return windowRect(frame);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.top, area.left, area.bottom, area.right};
}

void placeOverFrame(HWND dialog, int margin = 45) {
    const PlacedRect at = centredAboveBottom(windowRect(dialog), frameRect(), margin);
    SetWindowPos(dialog, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Value makeLabel(const Value& dialog, int top, int width) {
    return win::makeSay({.row = static_cast<double>(top),
                         .col = kMargin,
                         .text = rt::nativeBlock([](rt::Frame&) { return Value::string(""); }),
                         .window = dialog,
                         .textColour = kText,
                         .backColour = kPane,
                         .width = width,
                         .height = kLabelHeight});
}

Value makeMeter(const Value& dialog, int top, int clientWidth) {
    return win::makeGradientMeter({.row = top,
                                   .col = (clientWidth - kMeterWidth) / 2,
                                   .width = kMeterWidth,
                                   .height = kMeterHeight,
                                   .window = dialog,
                                   .barColour1 = kMeterFrom,
                                   .barColour2 = kMeterTo});
}

class MaintenanceWindow : public MaintenanceScreen {
public:
    void run(const MaintenanceDialog& m, const std::function<void(const std::vector<MeterPair>&)>& work) override {
        kit::Dialog d = kit::Dialog::inMemory(m.title, kMaintenanceDialogWidth, m.height, kStyle);
        d.font("Ms Sans Serif", 13);
        std::vector<MeterPair> pairs;
        d.onInit([&] {
            // The window's own size is the one given: the client is what its frame leaves.
            const SIZE frame = d.outerSize(0, 0);
            const int clientWidth = kMaintenanceDialogWidth - frame.cx, clientHeight = m.height - frame.cy;
            d.placeClient(0, 0, clientWidth, clientHeight);
            placeOverFrame(d.handle());
            winport::paintWithResourceBrush(d, "FondoB1");
            for (int i = 0; i < m.pairs; ++i) {
                const int top = kMargin / 2 + i * kPairPitch;
                pairs.push_back({makeMeter(d.object(), top + kLabelHeight + 4, clientWidth),
                                 makeLabel(d.object(), top, clientWidth - 2 * kMargin)});
            }
            return false;
        });
        winport::showWhileWorking(d, [&] { work(pairs); });
    }

    void runShowing(const std::string& title, const std::string& text, const std::function<void()>& work) override {
        const int width = kExternRight - kExternLeft, height = kExternBottom - kExternTop;
        kit::Dialog d = kit::Dialog::inMemory(title, width, height, WS_POPUP | WS_CAPTION);
        d.font("Ms Sans Serif", 13);
        d.onInit([&] {
            const SIZE frame = d.outerSize(0, 0);
            d.placeClient(kExternLeft, kExternTop, width - frame.cx, height - frame.cy);
            d.add("STATIC", text, SS_CENTER | SS_NOPREFIX, {kMargin, kMargin, width - frame.cx - 2 * kMargin, 32}, -1);
            return false;
        });
        winport::showWhileWorking(d, work);
    }
};

// CENTRDLGMETR(oDlg, aRect, nMargin = 45): the dialog centred on the rectangle {top, left,
// bottom, right}, its bottom nMargin pixels above the rectangle's.
Value fnCentrDlgMetr(rt::Frame& f) {
    HWND dialog = win::windowOf(f.arg(1));
    const rt::ArrayData* r = f.arg(2).arr();
    if (!dialog || !r || r->size() < 4) return Value();
    const PlacedRect frame{static_cast<int>(r->items[0].deref().asInt64()), static_cast<int>(r->items[1].deref().asInt64()),
                           static_cast<int>(r->items[2].deref().asInt64()), static_cast<int>(r->items[3].deref().asInt64())};
    const int margin = f.arg(3).isNumber() ? static_cast<int>(f.arg(3).asInt64()) : 45;
    const PlacedRect at = centredAboveBottom(windowRect(dialog), frame, margin);
    SetWindowPos(dialog, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Value();
}

const ui::ScreenMaker kMaintenance([] {
    ui::installScreen<MaintenanceScreen>(std::make_unique<MaintenanceWindow>());
    static constexpr rt::NamedFunction kFunctions[] = {{"CENTRDLGMETR", fnCentrDlgMetr}};
    rt::defineApplication(kFunctions);
});

}  // namespace maintenancewindow_local
}  // namespace

}  // namespace app
