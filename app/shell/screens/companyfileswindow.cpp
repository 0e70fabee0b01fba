// INIARC's dialog: a captioned pop-up without a close box titled "Creando archivos. Por favor
// espere.....", on the "FondoB1" brush, low on the screen, holding three label-and-meter pairs
// (meters without a percentage, dark grey on yellow); the second and third stay hidden until
// their step begins. Only the end of the work closes it.
#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>

#include "app/shell/companyfilesform.h"
#include "app/shell/screens.h"
#include "app/winport/progresswindow.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/controlfaces.h"
#include "source/kit/dialog.h"

namespace app {

namespace {
namespace companyfileswindow_local {

namespace kit = win::kit;
using rt::Value;

constexpr const char* kTitle = "Creando archivos. Por favor espere.....";
constexpr int kWidth = 420, kHeight = 150, kPairHeight = 46, kMargin = 12;
constexpr COLORREF kMeterBar = RGB(64, 64, 64), kMeterPane = RGB(255, 255, 0);

// A label of the pair at `top` (pixels), its text set by the step.
Value makeLabel(const Value& dialog, int top) {
    return win::makeSay({.row = static_cast<double>(top),
                         .col = kMargin,
                         .text = rt::nativeBlock([](rt::Frame&) { return Value::string(""); }),
                         .window = dialog,
                         .width = kWidth - 2 * kMargin,
                         .height = 16});
}

// A meter holding its own value (the steps set it through Set), of total 10 until the step
// sets its own.
Value makeMeter(const Value& dialog, int top) {
    return win::makeMeter({.row = static_cast<double>(top),
                           .col = kMargin,
                           .total = 10,
                           .window = dialog,
                           .width = kWidth - 2 * kMargin,
                           .height = 16,
                           .updated = true,
                           .pixels = true,
                           .noPercentage = true,
                           .paneColour = kMeterPane,
                           .barColour = kMeterBar});
}

void show(const MeterPair& p, bool shown) {
    for (const Value& v : {p.meter, p.label})
        if (HWND h = win::windowOf(v)) ShowWindow(h, shown ? SW_SHOW : SW_HIDE);
}

class CompanyFilesWindow : public CompanyFilesScreen {
public:
    void run(const std::function<void(const ShowPair& showPair)>& work) override {
        kit::Dialog d = kit::Dialog::inMemory(kTitle, kWidth, kHeight, WS_POPUP | WS_CAPTION);
        std::array<MeterPair, 3> pairs;
        d.onInit([&] {
            RECT area{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
            const SIZE outer = d.outerSize(kWidth, kHeight);
            d.placeClient(area.left + (area.right - area.left - outer.cx) / 2,
                          std::max<int>(area.top, area.bottom - outer.cy - (area.bottom - area.top) / 8), kWidth, kHeight);
            winport::paintWithResourceBrush(d, "FondoB1");
            for (size_t i = 0; i < pairs.size(); ++i) {
                const int top = kMargin / 2 + static_cast<int>(i) * kPairHeight;
                pairs[i] = {makeMeter(d.object(), top + 18), makeLabel(d.object(), top)};
                if (i > 0) show(pairs[i], false);
            }
            return false;
        });
        const ShowPair showPair = [&](int pair) {
            const MeterPair& p = pairs[static_cast<size_t>(std::clamp(pair, 1, 3) - 1)];
            show(p, true);
            UpdateWindow(d.handle());
            return p;
        };
        winport::showWhileWorking(d, [&] { work(showPair); });
    }
};

const ui::ScreenMaker kCompanyFiles([] { ui::installScreen<CompanyFilesScreen>(std::make_unique<CompanyFilesWindow>()); });

}  // namespace companyfileswindow_local
}  // namespace

}  // namespace app
