// The window side of the loan screen: "Dlg_Noved" titled "Registro de Préstamos a
// Trabajadaores" with a grid of the employee's loans on its list (110), and the loan form
// "Dlg_Prestam2", whose fields edit under their pictures and whose number of instalments
// follows the amount and the instalment as they are typed.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/novelties/loansform.h"
#include "app/novelties/screens/employeelist.h"
#include "app/novelties/screens/celltexts.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::novelties {

namespace {
namespace loanswindow_local {

namespace kit = win::kit;
using rt::Value;

// These ids belong to "Dlg_Prestam2". The frequency is a pair of radio buttons at 110 and 111, and
// edit passes those two ids as the ends of the group.
enum Id {
    kDate = 101, kAmount = 102, kInstalment = 103, kCount = 106, kFortnightly = 110, kMonthly = 111, kUpdate = 200,
    kLeave = 201
};

// The editing picture and the display picture in amountText both leave eleven digits before the
// point and two after it, so an amount that fits the field also fits the grid. Change them
// together.
constexpr const char* kAmountPicture = "99,999,999,999.99";
std::string amountText(double v) { return pictured(v, "##,###,###,###.##"); }

// run hands the list to runEmployeeList together with this object, and edit shows one loan. edit
// works on a copy and answers true only after the form's save has accepted it.
class LoansWindow : public LoansScreen {
public:
    void run(LoansEntryForm& form) override {
        runEmployeeList(*form.entry, *this, kLoansTitle,
                        {{"Fecha_Prm", {}, 78},
                         {"Monto", {}, 100},
                         {"Valor Cuota", {}, 92},
                         {rt::uiText<u8"Núm.Cuotas">, {}, 76},
                         {"Frecuencia Cuota", {}, 106},
                         {"Saldo", {}, 100}},
                        [](const LoanLine& l) -> std::vector<std::string> {
                            // The cells follow the order of the six headings above, so a new
                            // column needs a change in both places.
                            return {dateText(l.date), amountText(l.amount), amountText(l.instalment),
                                    pictured(l.count, "#,###"), frequencyWord(l.frequency), amountText(l.balance)};
                        });
    }

    bool edit(LoanForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Prestam2");
        // The fields edit these Values in place by address, so they must live until runModal
        // returns.
        Value dateV = Value::date(form.date), amountV = Value::number(form.amount, 2),
              instalmentV = Value::number(form.instalment, 2);
        kit::Control date = screens::dateField(d, kDate, &dateV);
        kit::Control amount = screens::getField(d, kAmount, &amountV, kAmountPicture);
        kit::Control instalment = screens::getField(d, kInstalment, &instalmentV, kAmountPicture);
        kit::Control count = d.item(kCount);
        // What is typed gathers in this copy. The caller's form keeps its old figures until save
        // accepts the copy, so leaving the dialog changes nothing.
        LoanForm typed = form;
        // Brings the Values and the radio buttons into the copy, lets loanAmountsTyped work on it,
        // then shows the resulting count. The order matters, because the count shown is the one
        // found in typed after that call.
        auto read = [&] {
            typed.date = screens::dayOf(dateV);
            typed.amount = amountV.asDouble();
            typed.instalment = instalmentV.asDouble();
            typed.frequency = d.isChecked(kMonthly) ? 'M' : 'Q';
            loanAmountsTyped(typed);
            count.setText(std::to_string(typed.count));
        };
        // A date outside the period is refused, and the message bar says which period.
        date.valid([&] {
            int64_t day = screens::dayOf(dateV);
            // Both ends of the period are accepted.
            if (day >= form.periodStart && day <= form.periodEnd) return true;
            screens::tellOnBar("La fecha debe estar entre " + dateText(form.periodStart) + " y " +
                               dateText(form.periodEnd) + rt::uiText<u8", el período en curso.">);
            MessageBeep(MB_ICONEXCLAMATION);
            return false;
        });
        for (kit::Control* c : {&amount, &instalment})
            c->valid([&] {
                // Neither amount is refused here. The check serves as the moment to work out the
                // count again when a field is left.
                read();
                return true;
            });
        bool saved = false;
        d.item(kUpdate).onAction([&] {
            // The fields are assigned first because read looks at the Values behind them, not at
            // the controls.
            screens::assignAll({&date, &amount, &instalment});
            read();
            // A refused save leaves the dialog open with what was typed.
            if (!form.save(typed)) return;
            form = typed;
            saved = true;
            d.end(1);
        });
        d.item(kLeave).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            count.setText(std::to_string(form.count));
            // The group counts its buttons from 1: 'M' checks the second, kMonthly, and other
            // letters check kFortnightly.
            kit::RadioGroup(d, kFortnightly, kMonthly).check(form.frequency == 'M' ? 2 : 1);
            return true;
        });
        d.runModal();
        // The answer comes from saved, not from the code given to end.
        return saved;
    }
};

const app::ui::ScreenMaker kLoansWindow([] { app::ui::installScreen<LoansScreen>(std::make_unique<LoansWindow>()); });

}  // namespace loanswindow_local
}  // namespace

}  // namespace app::novelties
