// The payroll settings' window side: "PonFech1" (the payroll date, owned by the main window)
// and "ParamGener" (the general parameters, on the brush "Brush01").
#include <windows.h>

#include "app/payroll/paydateform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/winport/datedialog.h"
#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/base/selectors.h"
#include "source/base/msgbox.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::payroll {

namespace {
namespace paydatewindow_local {

using rt::Value;
namespace kit = win::kit;

enum DateId { kDate = 101, kDateLabel = 201, kAccept = 400 };
enum ParamId { kRounded = 110, kDecimals = 111, kMonthly = 112, kFortnightly = 113, kSave = 200, kCancel = 201 };

constexpr const char* kParametersBrush = "Brush01";
constexpr const char* kBadDate = rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">;

void setWindowText(HWND h, const std::string& text) { SetWindowTextW(h, win::wideFromAnsi(text).c_str()); }

// The dialog's background from the resource brush; a library without it leaves the system's
// colour. The dialog holds the brush while it lives.
void paintWithBrush(const kit::Dialog& d, const char* name) {
    if (!isDefined("TBRUSH")) return;
    rt::ErrorBlockScope quiet(rt::breakBlock());
    try {
        Value brush = win::sel::New(rt::runtime().call("TBRUSH"), {Value(), Value(), Value(), Value::string(name)});
        app::sel::SetBrush(d.object(), {brush});
        win::sel::End(brush);
    } catch (rt::BreakSignal&) {
    }
}

void check(const kit::Dialog& d, int first, int second, int choice) {
    CheckRadioButton(d.handle(), first, second, choice == 2 ? second : first);
}

int choiceOf(const kit::Control& second) { return second.send(BM_GETCHECK) == BST_CHECKED ? 2 : 1; }

class PayrollSettingsWindow : public PayrollSettingsScreen {
public:
    void payDate(PayDateForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("PonFech1");
        kit::Control date = d.item(kDate);
        d.onInit([&] {
            setWindowText(d.itemHandle(kDateLabel), rt::uiText<u8"Fecha de nómina:">);
            date.send(EM_LIMITTEXT, 10);
            date.setText(winport::dateFieldText(f.date));
            date.focus();
            date.send(EM_SETSEL, 0, -1);
            return false;
        });
        // "&Aceptar" takes the date typed; one that is no date is told and the field keeps the
        // focus. Closed otherwise, the date proposed stays.
        d.item(kAccept).onAction([&] {
            std::optional<int64_t> typed = winport::dateFromFieldText(date.text());
            if (!typed) {
                win::messageBox(kBadDate, rt::uiText<u8"Atención.....">, MB_ICONEXCLAMATION | MB_OK);
                date.focus();
                date.send(EM_SETSEL, 0, -1);
                return;
            }
            f.date = *typed;
            d.end(1);
        });
        d.runModal();
    }

    bool parameters(ParametersForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("ParamGener");
        kit::Control decimals = d.item(kDecimals), fortnightly = d.item(kFortnightly);
        d.item(kRounded);
        d.item(kMonthly);
        paintWithBrush(d, kParametersBrush);
        d.onInit([&] {
            setWindowText(d.handle(), rt::uiText<u8"Parámetros Generales">);
            check(d, kRounded, kDecimals, f.rounding);
            check(d, kMonthly, kFortnightly, f.transport);
            return true;
        });
        bool saved = false;
        d.item(kSave).onAction([&] {
            f.rounding = choiceOf(decimals);
            f.transport = choiceOf(fortnightly);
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
