// The payroll settings' window side: "PonFech1" (the payroll date, owned by the main window),
// "ParamGener" (the general parameters, on the brush "Brush01"), "PonFech2" (a posting's date
// range) and "Dlg_WkSabado" (the working week).
#include <windows.h>

#include "app/payroll/paydateform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/winport/datedialog.h"
#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "source/base/msgbox.h"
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
constexpr const char* kBadDate = rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">;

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
        kit::Control date = d.item(kDate);
        d.onInit([&] {
            d.setItemText(kDateLabel, rt::uiText<u8"Fecha de nómina:">);
            date.limitText(10);
            date.setText(winport::dateFieldText(f.date));
            date.focus();
            date.selectAll();
            return false;
        });
        // "&Aceptar" takes the date typed; one that is no date is told and the field keeps the
        // focus. Closed otherwise, the date proposed stays.
        d.item(kAccept).onAction([&] {
            std::optional<int64_t> typed = winport::dateFromFieldText(date.text());
            if (!typed) {
                win::messageBox(kBadDate, rt::uiText<u8"Atención.....">, MB_ICONEXCLAMATION | MB_OK);
                date.focus();
                date.selectAll();
                return;
            }
            f.date = *typed;
            d.end(1);
        });
        d.runModal();
    }

    std::optional<bool> dateRange(DateRangeForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("PonFech2");
        kit::Control from = d.item(kFrom), to = d.item(kTo), accept = d.item(kAccept);
        d.onInit([&] {
            if (!f.title.empty()) d.setTitle(f.title);
            for (kit::Control* c : {&from, &to}) {
                c->limitText(10);
                c->send(EM_SETREADONLY, f.locked ? 1 : 0);
                if (f.locked) c->enable(false);
            }
            from.setText(winport::dateFieldText(f.from));
            to.setText(winport::dateFieldText(f.to));
            if (f.locked) {
                accept.focus();
            } else {
                from.focus();
                from.selectAll();
            }
            return false;
        });
        bool accepted = false;
        // "&Aceptar" takes both dates typed, or none when one is no date: told, and that
        // field keeps the focus.
        accept.onAction([&] {
            if (!f.locked) {
                std::optional<int64_t> first = winport::dateFromFieldText(from.text());
                std::optional<int64_t> second = winport::dateFromFieldText(to.text());
                if (!first || !second) {
                    win::messageBox(kBadDate, rt::uiText<u8"Atención.....">, MB_ICONEXCLAMATION | MB_OK);
                    kit::Control& bad = first ? to : from;
                    bad.focus();
                    bad.selectAll();
                    return;
                }
                f.from = *first;
                f.to = *second;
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
