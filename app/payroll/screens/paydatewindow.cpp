// The payroll settings' window side: "PonFech1" (the payroll date, owned by the main window),
// "ParamGener" (the general parameters, on the brush "Brush01"), "PonFech2" (a posting's date
// range) and "Dlg_WkSabado" (the working week). The dates are edit fields under the date
// picture: a date not in the calendar is refused, and the message bar says why.
#include <windows.h>

#include "app/payroll/paydateform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "source/core/windowface.h"
#include "source/graphics/tbrush.h"
#include "source/kit/dialog.h"

namespace app::payroll {

namespace {
namespace paydatewindow_local {

using rt::Value;
namespace kit = win::kit;

enum DateId { kDate = 101, kDateLabel = 201, kAccept = 400 };
enum RangeId { kFrom = 101, kTo = 102, kCancelRange = 401 };
enum WeekId { kFiveDays = 101, kSixDays = 102, kWarning = 201, kCancelWeek = 401 };
enum ParamId { kRounded = 110, kDecimals = 111, kMonthly = 112, kFortnightly = 113, kSave = 200, kCancel = 201 };

constexpr const char* kParametersBrush = "Brush01";

// The dialog's background from the resource brush; a library without it leaves the system's
// colour. The dialog holds the brush while it lives.
void paintWithBrush(const kit::Dialog& d, const char* name) {
    if (!isDefined("TBRUSH")) return;
    rt::ErrorBlockScope quiet(rt::breakBlock());
    try {
        Value brush = win::brushFromResource(name);
        win::window::setBrush(d.object(), brush);
        win::release(brush);
    } catch (rt::BreakSignal&) {
    }
}

// A choice of two radio buttons: the second, or else the first.
int choiceOf(const kit::RadioGroup& group) { return group.checked() == 2 ? 2 : 1; }

class PayrollSettingsWindow : public PayrollSettingsScreen {
public:
    void payDate(PayDateForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("PonFech1");
        Value dateV = Value::date(f.date);
        kit::Control date = screens::dateField(d, kDate, &dateV);
        d.onInit([&] {
            d.setItemText(kDateLabel, rt::uiText<u8"Fecha de nómina:">);
            date.focus();
            return false;
        });
        // "&Aceptar" takes the date typed (left empty, today). Closed otherwise, the date
        // proposed stays.
        d.item(kAccept).onAction([&] {
            screens::assignAll({&date});
            f.date = screens::dayOf(dateV);
            d.end(1);
        });
        d.runModal();
    }

    std::optional<bool> dateRange(DateRangeForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("PonFech2");
        Value fromV = Value::date(f.from), toV = Value::date(f.to);
        kit::Control from = screens::dateField(d, kFrom, &fromV, f.locked), to = screens::dateField(d, kTo, &toV, f.locked);
        kit::Control accept = d.item(kAccept);
        d.onInit([&] {
            if (!f.title.empty()) d.setTitle(f.title);
            if (f.locked) {
                from.enable(false);
                to.enable(false);
                accept.focus();
            } else {
                from.focus();
            }
            return false;
        });
        bool accepted = false;
        // "&Aceptar" takes both dates typed; an empty one makes the range refused by the caller.
        accept.onAction([&] {
            if (!f.locked) {
                screens::assignAll({&from, &to});
                f.from = screens::dayOf(fromV);
                f.to = screens::dayOf(toV);
            }
            accepted = true;
            d.end(1);
        });
        d.item(kCancelRange).cancel().onAction([&] { d.end(2); });
        d.runModal();
        return accepted;
    }

    std::optional<bool> workingWeek(WorkingWeekForm& f) override {
        MessageBeep(MB_OK);
        kit::Dialog d = kit::Dialog::fromResource("Dlg_WkSabado");
        d.item(kFiveDays);
        d.item(kSixDays);
        kit::RadioGroup week(d, kFiveDays, kSixDays);
        d.onInit([&] {
            d.setItemText(kWarning, f.warning);
            week.check(f.choice == 2 ? 2 : 1);
            return true;
        });
        bool accepted = false;
        d.item(kAccept).onAction([&] {
            f.choice = choiceOf(week);
            accepted = true;
            d.end(1);
        });
        d.item(kCancelWeek).cancel().onAction([&] { d.end(2); });
        d.runModal();
        return accepted;
    }

    bool parameters(ParametersForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("ParamGener");
        for (int id : {kDecimals, kFortnightly, kRounded, kMonthly}) d.item(id);   // the order the screen always redefined them in
        kit::RadioGroup rounding(d, kRounded, kDecimals), transport(d, kMonthly, kFortnightly);
        paintWithBrush(d, kParametersBrush);
        d.onInit([&] {
            d.setTitle(rt::uiText<u8"Parámetros Generales">);
            rounding.check(f.rounding == 2 ? 2 : 1);
            transport.check(f.transport == 2 ? 2 : 1);
            return true;
        });
        bool saved = false;
        d.item(kSave).onAction([&] {
            f.rounding = choiceOf(rounding);
            f.transport = choiceOf(transport);
            saved = true;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.runModal();
        return saved;
    }
};

const ui::ScreenMaker kPayrollSettingsWindow(
    [] { ui::installScreen<PayrollSettingsScreen>(std::make_unique<PayrollSettingsWindow>()); });

}  // namespace paydatewindow_local
}  // namespace

}  // namespace app::payroll
