// MSGMETER2's window: a TDialog made in text units from 5,5 to 10.2,45 (its size is what the
// library's conversion of those units gives), captioned and framed to resize but without a
// close box, in the system font 8; a TSay of 130 x 10 at 0.2,0.5 with the text and a TMeter of
// 149 x 8 at 1.0,0.5 of total 10, both placed in text units by their own classes. It shows at
// the bottom of the main frame (40 pixels above it) and only the end of the action closes it.
#include <windows.h>

#include <memory>
#include <string>

#include "app/shell/dialogroutines.h"
#include "app/shell/meterform.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/winport/progresswindow.h"
#include "runtime/runtime.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"
#include "source/core/windowmakers.h"
#include "source/kit/dialog.h"

namespace app {

namespace {
namespace meterwindow_local {

namespace kit = win::kit;
using rt::Value;

constexpr double kTop = 5, kLeft = 5, kBottom = 10.2, kRight = 45;
constexpr double kLabelRow = 0.2, kLabelColumn = 0.5, kMeterRow = 1.0, kMeterColumn = 0.5;
constexpr int kLabelWidth = 130, kLabelHeight = 10, kMeterWidth = 149, kMeterHeight = 8, kMeterTotal = 10;
constexpr int kFontHeight = 8, kBottomMargin = 40;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;

Value makeLabel(const Value& dialog, const std::string& text) {
    return win::makeSay({.row = kLabelRow,
                         .col = kLabelColumn,
                         .text = rt::nativeBlock([text](rt::Frame&) { return Value::string(text); }),
                         .window = dialog,
                         .width = kLabelWidth,
                         .height = kLabelHeight,
                         .pixels = false});
}

// The application's system font (GETSYSFONT), else the library's dialog face.
std::string systemFont() {
    Value face = isDefined("GETSYSFONT") ? rt::runtime().call("GETSYSFONT") : Value();
    return face.isString() && !face.str().empty() ? face.str() : std::string("MS Sans Serif");
}

class TextUnitMeterWindow : public TextUnitMeterScreen {
public:
    void run(const std::string& title, const std::string& text,
             const std::function<void(const MeterObjects&)>& work) override {
        kit::Dialog d = kit::Dialog::over(win::makeTextUnitDialog(
            {.top = kTop, .left = kLeft, .bottom = kBottom, .right = kRight, .title = title, .style = kStyle, .owner = pub::OWIN.get()}));
        d.font(systemFont(), kFontHeight);
        MeterObjects objects{Value(), Value(), d.object()};
        d.onInit([&] {
            const Value& dlg = d.object();
            const win::window::Bounds at = win::window::boundsOf(dlg);
            const int w = static_cast<int>(at.right - at.left), h = static_cast<int>(at.bottom - at.top);
            d.placeClient(0, 0, w, h);
            placeDialogAtBottom(dlg, kBottomMargin);
            objects.label = makeLabel(dlg, text);
            // A meter holding its own value, which the action's Set calls move.
            objects.meter = win::makeMeter({.row = kMeterRow,
                                            .col = kMeterColumn,
                                            .total = kMeterTotal,
                                            .window = dlg,
                                            .width = kMeterWidth,
                                            .height = kMeterHeight,
                                            .updated = true});
            return false;
        });
        winport::showWhileWorking(d, [&] { work(objects); });
    }
};

const ui::ScreenMaker kTextUnitMeter([] { ui::installScreen<TextUnitMeterScreen>(std::make_unique<TextUnitMeterWindow>()); });

}  // namespace meterwindow_local
}  // namespace

}  // namespace app
