// INIARC's dialog: a captioned pop-up without a close box titled "Creando archivos. Por favor
// espere.....", on the "FondoB1" brush, low on the screen, holding three label-and-meter pairs
// (meters without a percentage, dark grey on yellow); the second and third stay hidden until
// their step begins. Only the end of the work closes it.
#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "app/shell/companyfilesform.h"
#include "app/shell/screens.h"
#include "app/winport/progresswindow.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "source/kit/dialog.h"
#include "source/controls/tsay.h"
#include "source/controls/tmeter.h"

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
    std::vector<Value> a(21);
    a[0] = Value::integer(top), a[1] = Value::integer(kMargin);
    a[2] = rt::nativeBlock([](rt::Frame&) { return Value::string(""); });
    a[3] = dialog;
    a[9] = Value::logical(true);   // pixels
    a[12] = Value::integer(kWidth - 2 * kMargin), a[13] = Value::integer(16);
    return win::tsay::make(a);
}

// A meter holding its own value (the steps set it through Set).
Value makeMeter(const Value& dialog, int top) {
    std::vector<Value> a(17);
    a[0] = Value::integer(top), a[1] = Value::integer(kMargin);
    auto value = std::make_shared<Value>(Value::integer(0));
    a[2] = rt::nativeBlock([value](rt::Frame& f) {
        if (f.count() > 0 && f.arg(1).isNumber()) *value = f.arg(1);
        return *value;
    });
    a[3] = Value::integer(10);   // total, until the step sets its own
    a[4] = dialog;
    a[5] = Value::integer(kWidth - 2 * kMargin), a[6] = Value::integer(16);
    a[7] = Value::logical(true);   // updated at once
    a[8] = Value::logical(true);   // pixels
    a[11] = Value::logical(true);  // no percentage
    a[12] = Value::integer(kMeterPane), a[14] = Value::integer(kMeterBar);
    return win::tmeter::make(a);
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
