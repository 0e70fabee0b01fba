// The window side of time-clock attendance: the notice "NoExiste", the clock's date range
// "FechImport" (a date without events replaced by one picked from the clock's dates) and the
// report's selection "SeleCntrHrs".
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/novelties/attendance.h"
#include "app/novelties/screens/fieldtexts.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

namespace {
namespace attendancewindow_local {

namespace kit = win::kit;

enum Id {
    kOk = 400, kCancel = 401, kFrom = 101, kTo = 102, kFromTime = 103, kToTime = 104, kFromCode = 105, kToCode = 106,
    kFromEvent = 107, kToEvent = 108, kByDate = 110, kByCode = 111, kPrinter = 120, kFile = 122
};

class AttendanceWindow : public AttendanceScreen {
public:
    void notInstalled() override {
        kit::Dialog d = kit::Dialog::fromResource("NoExiste");
        d.item(kOk).cancel().onAction([&] { d.end(1); });
        d.runModal();
    }

    bool askRange(EventRange& range) override {
        kit::Dialog d = kit::Dialog::fromResource("FechImport");
        kit::Control from = d.item(kFrom), to = d.item(kTo);
        auto settle = [&range](const kit::Control& c) {
            int64_t day = settleEventDate(range.dates, typedDate(c));
            c.setText(dateText(day));
            return day > 0;
        };
        from.valid([&] { return settle(from); });
        to.valid([&] { return settle(to); });
        bool accepted = false;
        d.item(kOk).onAction([&] {
            range.from = typedDate(from);
            range.to = typedDate(to);
            if (range.from <= 0 || range.to < range.from) return (void)MessageBeep(MB_ICONEXCLAMATION);
            accepted = true;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            from.setText(dateText(range.from));
            to.setText(dateText(range.to));
            return true;
        });
        d.runModal();
        return accepted;
    }

    bool askReport(AttendanceReportForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("SeleCntrHrs");
        // Each template item is taken once: a second redefinition of an id is refused.
        kit::Control from = d.item(kFrom), to = d.item(kTo), fromTime = d.item(kFromTime), toTime = d.item(kToTime),
                     fromCode = d.item(kFromCode), toCode = d.item(kToCode), fromEvent = d.item(kFromEvent),
                     toEvent = d.item(kToEvent);
        kit::RadioGroup order(d, kByDate, kByCode), output(d, kPrinter, kFile);
        bool accepted = false;
        d.item(kOk).onAction([&] {
            AttendanceReportForm typed = form;
            typed.fromDate = typedDate(from);
            typed.toDate = typedDate(to);
            typed.fromTime = rt::lib::trimmed(fromTime.text());
            typed.toTime = rt::lib::trimmed(toTime.text());
            typed.fromCode = rt::lib::trimmed(fromCode.text());
            typed.toCode = rt::lib::trimmed(toCode.text());
            typed.fromEvent = rt::lib::trimmed(fromEvent.text());
            typed.toEvent = rt::lib::trimmed(toEvent.text());
            typed.order = order.checked() == 2 ? 2 : 1;
            typed.output = std::max(output.checked(), 1);
            if (std::string problem = reportRangeProblem(typed); !problem.empty()) return msgStop(problem, kAttention);
            form = typed;
            accepted = true;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            from.setText(dateText(form.fromDate));
            to.setText(dateText(form.toDate));
            fromTime.setText(form.fromTime);
            toTime.setText(form.toTime);
            fromCode.setText(form.fromCode);
            toCode.setText(form.toCode);
            fromEvent.setText(form.fromEvent);
            toEvent.setText(form.toEvent);
            order.check(form.order == 2 ? 2 : 1);
            output.check(form.output);
            return true;
        });
        d.runModal();
        return accepted;
    }
};

const app::ui::ScreenMaker kAttendanceWindow([] {
    app::ui::installScreen<AttendanceScreen>(std::make_unique<AttendanceWindow>());
});

}  // namespace attendancewindow_local
}  // namespace

}  // namespace app::novelties
