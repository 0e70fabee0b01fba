// MSGMETER2's window: a TDialog made in text units from 5,5 to 10.2,45 (its size is what the
// library's conversion of those units gives), captioned and framed to resize but without a
// close box, in the system font 8; a TSay of 130 x 10 at 0.2,0.5 with the text and a TMeter of
// 149 x 8 at 1.0,0.5 of total 10, both placed in text units by their own classes. It shows at
// the bottom of the main frame (40 pixels above it) and only the end of the action closes it.
#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/shell/meterform.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/winport/progresswindow.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "source/base/twindowdata.h"
#include "source/kit/dialog.h"
#include "source/core/tdialog.h"
#include "source/controls/tsay.h"
#include "source/controls/tmeter.h"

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

Value call(const char* name, std::span<const Value> args = {}) { return rt::runtime().call(name, args); }
Value coord(double n) { return Value::number(n, 1); }

Value makeDialog(const std::string& title) {
    std::vector<Value> a(20);
    a[0] = coord(kTop), a[1] = coord(kLeft), a[2] = coord(kBottom), a[3] = coord(kRight);
    a[4] = Value::string(title);
    a[8] = Value::integer(kStyle);
    a[12] = pub::OWIN.get();
    return win::dialog::make(a);
}

Value makeLabel(const Value& dialog, const std::string& text) {
    std::vector<Value> a(21);
    a[0] = coord(kLabelRow), a[1] = coord(kLabelColumn);
    a[2] = rt::nativeBlock([text](rt::Frame&) { return Value::string(text); });
    a[3] = dialog;
    a[12] = Value::integer(kLabelWidth), a[13] = Value::integer(kLabelHeight);
    return win::tsay::make(a);
}

// A meter holding its own value, which the action's Set calls move.
Value makeMeter(const Value& dialog) {
    std::vector<Value> a(17);
    a[0] = coord(kMeterRow), a[1] = coord(kMeterColumn);
    auto value = std::make_shared<Value>(Value::integer(0));
    a[2] = rt::nativeBlock([value](rt::Frame& f) {
        if (f.count() > 0 && f.arg(1).isNumber()) *value = f.arg(1);
        return *value;
    });
    a[3] = Value::integer(kMeterTotal);
    a[4] = dialog;
    a[5] = Value::integer(kMeterWidth), a[6] = Value::integer(kMeterHeight);
    a[7] = Value::logical(true);   // updated at once
    return win::tmeter::make(a);
}

// The application's system font (GETSYSFONT), else the library's dialog face.
std::string systemFont() {
    Value face = isDefined("GETSYSFONT") ? call("GETSYSFONT") : Value();
    return face.isString() && !face.str().empty() ? face.str() : std::string("MS Sans Serif");
}

int64_t dataOf(const Value& dialog, win::WindowData which) { return win::getData(dialog, which).asInt64(); }

class TextUnitMeterWindow : public TextUnitMeterScreen {
public:
    void run(const std::string& title, const std::string& text,
             const std::function<void(const MeterObjects&)>& work) override {
        kit::Dialog d = kit::Dialog::over(makeDialog(title));
        d.font(systemFont(), kFontHeight);
        MeterObjects objects{Value(), Value(), d.object()};
        d.onInit([&] {
            const Value& dlg = d.object();
            const int w = static_cast<int>(dataOf(dlg, win::WindowData::nRight) - dataOf(dlg, win::WindowData::nLeft));
            const int h = static_cast<int>(dataOf(dlg, win::WindowData::nBottom) - dataOf(dlg, win::WindowData::nTop));
            d.placeClient(0, 0, w, h);
            callIfDefined("PONEELDLGABAJO", {dlg, Value::integer(kBottomMargin)});
            objects.label = makeLabel(dlg, text);
            objects.meter = makeMeter(dlg);
            return false;
        });
        winport::showWhileWorking(d, [&] { work(objects); });
    }
};

const ui::ScreenMaker kTextUnitMeter([] { ui::installScreen<TextUnitMeterScreen>(std::make_unique<TextUnitMeterWindow>()); });

}  // namespace meterwindow_local
}  // namespace

}  // namespace app
