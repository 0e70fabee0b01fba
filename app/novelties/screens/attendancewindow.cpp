// The window side of time-clock attendance: the notice "NoExiste", the clock's date range
// "FechImport" (a date without events replaced by one picked from the clock's dates) and the
// report's selection "SeleCntrHrs"; dates edit under the date picture, times under "##:##:##".
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/novelties/attendance.h"
#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

namespace {
namespace attendancewindow_local {

namespace kit = win::kit;
using rt::Value;

// Runs the three dialogs of time-clock attendance and hands what the operator chose back through
// the caller's structure, with true only when OK was accepted. Each method builds its dialog,
// binds the fields to local Values, wires the buttons and then blocks in runModal. On OK the
// fields are first assigned to their Values, then read and checked; a refusal leaves the dialog
// open for correction. The rules on dates and ranges come partly from settleEventDate and
// reportRangeProblem, which this code only calls.
enum Id {
    kOk = 400, kCancel = 401, kFrom = 101, kTo = 102, kFromTime = 103, kToTime = 104, kFromCode = 105, kToCode = 106,
    kFromEvent = 107, kToEvent = 108, kByDate = 110, kByCode = 111, kPrinter = 120, kFile = 122
};

// Six digit places and two colons make eight characters, the same as kTimeWidth; change both
// together.
constexpr const char* kTimePicture = "##:##:##";
constexpr size_t kTimeWidth = 8, kCodeWidth = 12, kEventWidth = 2;   // HORA, CODTRA, EVENTO

// Keeps no state between calls: all that is typed lives in the locals of the method running.
class AttendanceWindow : public AttendanceScreen {
public:
    void notInstalled() override {
        kit::Dialog d = kit::Dialog::fromResource("NoExiste");
        d.item(kOk).cancel().onAction([&] { d.end(1); });
        d.runModal();
    }

    // OK writes range.from and range.to before checking them, so the caller should use them only
    // when the result is true.
    bool askRange(EventRange& range) override {
        kit::Dialog d = kit::Dialog::fromResource("FechImport");
        // The fields hold the addresses of these Values, which therefore have to outlive the modal
        // loop.
        Value fromV = Value::date(range.from), toV = Value::date(range.to);
        kit::Control from = screens::dateField(d, kFrom, &fromV), to = screens::dateField(d, kTo, &toV);
        // A date without events becomes one the clock has (picked from its dates).
        auto settle = [&range](const kit::Control& c, Value& v) {
            // A day of zero or less means no date was settled, and the check then fails.
            int64_t day = settleEventDate(range.dates, screens::dayOf(v));
            // The Value is replaced before the refresh, so the field redraws with the settled date
            // and not the typed one.
            v = Value::date(day);
            win::window::refresh(c.object());
            return day > 0;
        };
        from.valid([&] { return settle(from, fromV); });
        to.valid([&] { return settle(to, toV); });
        bool accepted = false;
        d.item(kOk).onAction([&] {
            // Moves the fields' contents into the Values, so it has to come before the reads
            // below.
            screens::assignAll({&from, &to});
            range.from = screens::dayOf(fromV);
            range.to = screens::dayOf(toV);
            // Equal dates pass, giving a one-day range. An empty end date reads as less than any
            // real start and gets the second message.
            if (range.from <= 0 || range.to < range.from) {
                screens::tellOnBar(range.from <= 0 ? rt::uiText<u8"Indique la fecha inicial del rango.">
                                                   : "La segunda fecha debe ser igual o mayor a la primera...");
                return (void)MessageBeep(MB_ICONEXCLAMATION);
            }
            accepted = true;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.runModal();
        return accepted;
    }

    // The answers gather in a copy, and form is replaced only once the range check passes; after a
    // cancel or a refusal it is as the caller gave it.
    bool askReport(AttendanceReportForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("SeleCntrHrs");
        // Each template item is taken once: a second redefinition of an id is refused.
        Value fromV = Value::date(form.fromDate), toV = Value::date(form.toDate),
              fromTimeV = screens::paddedText(form.fromTime, kTimeWidth), toTimeV = screens::paddedText(form.toTime, kTimeWidth),
              fromCodeV = screens::paddedText(form.fromCode, kCodeWidth), toCodeV = screens::paddedText(form.toCode, kCodeWidth),
              fromEventV = screens::paddedText(form.fromEvent, kEventWidth),
              toEventV = screens::paddedText(form.toEvent, kEventWidth);
        kit::Control from = screens::dateField(d, kFrom, &fromV), to = screens::dateField(d, kTo, &toV),
                     fromTime = screens::getField(d, kFromTime, &fromTimeV, kTimePicture),
                     toTime = screens::getField(d, kToTime, &toTimeV, kTimePicture),
                     fromCode = screens::getField(d, kFromCode, &fromCodeV), toCode = screens::getField(d, kToCode, &toCodeV),
                     fromEvent = screens::getField(d, kFromEvent, &fromEventV),
                     toEvent = screens::getField(d, kToEvent, &toEventV);
        // Positions count from 1 in the order of the ids: 1 is by date or printer, 2 is by code or
        // file.
        kit::RadioGroup order(d, kByDate, kByCode), output(d, kPrinter, kFile);
        bool accepted = false;
        d.item(kOk).onAction([&] {
            screens::assignAll({&from, &to, &fromTime, &toTime, &fromCode, &toCode, &fromEvent, &toEvent});
            AttendanceReportForm typed = form;
            typed.fromDate = screens::dayOf(fromV);
            typed.toDate = screens::dayOf(toV);
            typed.fromTime = rt::lib::trimmed(fromTimeV.str());
            typed.toTime = rt::lib::trimmed(toTimeV.str());
            typed.fromCode = rt::lib::trimmed(fromCodeV.str());
            typed.toCode = rt::lib::trimmed(toCodeV.str());
            typed.fromEvent = rt::lib::trimmed(fromEventV.str());
            typed.toEvent = rt::lib::trimmed(toEventV.str());
            // Anything but 2 becomes 1, and an output of 0 is raised to 1, so the form gets a
            // choice even with no button checked.
            typed.order = order.checked() == 2 ? 2 : 1;
            typed.output = std::max(output.checked(), 1);
            // An empty text means no problem; otherwise the message is shown and the dialog stays
            // open.
            if (std::string problem = reportRangeProblem(typed); !problem.empty()) return msgStop(problem, kAttention);
            form = typed;
            accepted = true;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            // The same fallback as on OK: an order other than 2 checks the first button.
            order.check(form.order == 2 ? 2 : 1);
            output.check(form.output);
            return true;
        });
        d.runModal();
        return accepted;
    }
};

// Constructing this constant hands over the maker; the window object itself is created when the
// lambda runs.
const app::ui::ScreenMaker kAttendanceWindow([] {
    app::ui::installScreen<AttendanceScreen>(std::make_unique<AttendanceWindow>());
});

}  // namespace attendancewindow_local
}  // namespace

}  // namespace app::novelties
