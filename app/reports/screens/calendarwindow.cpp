// MICALENDAR's window "CALEND2": twelve month calendars of one year, the year label between
// the year-stepping pictures, today's button and the caption line.
#include <windows.h>

#include <array>

#include "app/reports/calendarviewer.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/lib/dates.h"
#include "runtime/runtime.h"
#include "source/base/resources.h"
#include "source/controls/controlfaces.h"
#include "source/kit/dialog.h"
#include "source/winapi/gdi.h"

namespace app::reports {

namespace {
namespace calendarwindow_local {

using rt::Value;
namespace kit = win::kit;

// The month frames have consecutive ids: the window adds 0 to 11 to kFirstMonth, so the template
// must keep 120 to 131 for them, in month order.
enum Id { kGreyFrame = 701, kWhiteFrame = 702, kToday = 110, kBack = 113, kForward = 114, kCaption = 105, kYear = 106, kFirstMonth = 120, kLeave = 200 };
// These are Windows colour values with blue in the high byte: 8388608 is 0x800000, a half-strength
// blue, and 32768 is 0x008000, a half-strength green.
constexpr int64_t kWhite = 0xFFFFFF, kBlueTitle = 8388608, kGreenMark = 32768;

// A month calendar where the template keeps its frame: black on white, the chosen day white on
// green, with a border and the month's header white on blue.
Value monthCalendar(const kit::Dialog& d, int id, const Value& action) {
    // The frame only lends its place. Its screen rectangle is mapped as two points into the
    // dialog's client coordinates, which a child control is positioned in, and the frame is then
    // hidden so that the calendar stands there alone.
    HWND frame = d.itemHandle(id);
    RECT r{};
    GetWindowRect(frame, &r);
    MapWindowPoints(nullptr, d.handle(), reinterpret_cast<POINT*>(&r), 2);
    ShowWindow(frame, SW_HIDE);
    return win::makeCalendar({.row = static_cast<int>(r.top), .col = static_cast<int>(r.left),
                              .width = static_cast<int>(r.right - r.left), .height = static_cast<int>(r.bottom - r.top),
                              .window = d.object(), .date = Value::date(rt::lib::today()), .textColour = 0, .paneColour = kWhite,
                              .selectedText = kWhite, .selectedPane = kGreenMark, .action = action, .border = true,
                              .header = true, .headerPane = kBlueTitle, .headerText = kWhite});
}

// The year buttons hold no date logic: each passes the same array of calendars and the year label
// to a public function by name, while a day picked in a calendar goes straight into the caller's
// form.
class CalendarWindow : public CalendarScreen {
public:
    void run(CalendarForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("CALEND2");
        // Both are still empty when the handlers are set up and are filled in onInit. The handlers
        // capture them by reference, so a click passes what they hold at that moment.
        Value calendars = Value::array(), yearLabel;
        kit::Control caption = d.item(kCaption), year = d.item(kYear);
        auto act = [&](const char* name) { rtCall(name, {calendars, yearLabel}); };
        d.item(kToday).onAction([&] { act("HOYDIA"); });
        d.item(kBack).onAction([&] { act("ANOATRAS"); });
        d.item(kForward).onAction([&] { act("ANOADELANTE"); });
        d.item(kLeave).onAction([&] { d.end(1); });
        // BM_SETIMAGE does not give the picture to the button, so both bitmaps are locals of run
        // and last until runModal has returned.
        win::gdi::Bitmap back(LoadBitmapA(win::resourceModule(), "Retrocede")), forward(LoadBitmapA(win::resourceModule(), "Avanza"));
        d.onInit([&] {
            SendMessageW(d.itemHandle(kBack), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(back.get()));
            SendMessageW(d.itemHandle(kForward), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(forward.get()));
            caption.setText(calendarCaption(form.today));
            yearLabel = year.object();
            // Each pick overwrites form.chosen, so the last one stands when the window closes; an
            // argument that is not a date leaves it as it was.
            Value action = rt::nativeBlock([&form](rt::Frame& f) -> Value {
                if (!f.arg(1).isDate()) return Value();
                form.chosen = f.arg(1).julian();
                msgInfo("Fecha seleccionada:\r\n" + rt::dateText(f.arg(1).julian()), "");
                return Value();
            });
            for (int m = 0; m < 12; ++m) calendars.arr()->items.push_back(monthCalendar(d, kFirstMonth + m, action));
            // The frames stay under the calendars (a static paints its whole area).
            for (int frame : {kWhiteFrame, kGreyFrame})
                SetWindowPos(d.itemHandle(frame), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            // This comes last in the set-up because it needs the year label and all twelve
            // calendars in place.
            act("REVISAMES");
            return false;
        });
        d.runModal();
    }
};

const ui::ScreenMaker kCalendarWindow([] { ui::installScreen<CalendarScreen>(std::make_unique<CalendarWindow>()); });

}  // namespace calendarwindow_local
}  // namespace

}  // namespace app::reports
