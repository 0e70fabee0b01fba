// The window side of the history query "Dlg_Hist" over the dialog kit: the codes are checked
// as the focus leaves them (an unknown one opens its pick-list), the row's amounts shown as
// "@Z 999,999,999.99" shows them, the concept's messages in a grid on the list (110).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/novelties/historyquery.h"
#include "app/shell/calendar.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

namespace {
namespace historyquerywindow_local {

namespace kit = win::kit;

enum Id { kEmployee = 101, kConcept = 102, kFrom = 103, kTo = 104, kAmount = 105, kMessages = 110,
          kPickEmployee = 201, kPickConcept = 202, kExit = 402 };

// An amount with thousands separated by commas and two decimals; blank when zero.
std::string amountText(double amount) {
    if (amount == 0) return "";
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.2f", amount < 0 ? -amount : amount);
    std::string whole(digits, std::string(digits).find('.')), out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return (amount < 0 ? "-" : "") + out + (digits + whole.size());
}

class HistoryQueryWindow : public HistoryQueryScreen {
public:
    void run(HistoryQueryForm& form) override {
        HistoryQuery& q = *form.query;
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Hist");
        kit::Control employee = d.item(kEmployee), conceptBox = d.item(kConcept), from = d.item(kFrom), to = d.item(kTo),
                     amount = d.item(kAmount);
        screens::PickGrid messages(d, {.id = kMessages, .columns = {{"Mensaje", {}, 300}, {"Valor", {}, 120}}});
        auto show = [&] {
            employee.setText(q.employee());
            conceptBox.setText(q.conceptCode());
            from.setText(q.from() > 0 ? payDateText(q.from()) : "");
            to.setText(q.to() > 0 ? payDateText(q.to()) : "");
            amount.setText(amountText(q.amount()));
            std::vector<std::vector<std::string>> rows;
            for (const payroll::ValueRow& r : q.messages()) rows.push_back({rt::lib::rightTrimmed(r.caption), r.value});
            messages.setRows(rows, 0);
        };
        employee.valid([&] {
            if (rt::lib::trimmed(employee.text()) != q.employee()) q.typeEmployee(employee.text());
            show();
            return true;
        });
        conceptBox.valid([&] {
            if (rt::lib::trimmed(conceptBox.text()) != q.conceptCode()) q.typeConcept(conceptBox.text());
            show();
            return true;
        });
        d.item(kPickEmployee).onAction([&] {
            q.typeEmployee("");
            show();
        });
        d.item(kPickConcept).onAction([&] {
            q.typeConcept("");
            show();
        });
        d.item(kExit).cancel().onAction([&] { d.end(1); });
        d.onInit([&] {
            show();
            return true;
        });
        d.runModal();
    }
};

const app::ui::ScreenMaker kHistoryQueryWindow(
    [] { app::ui::installScreen<HistoryQueryScreen>(std::make_unique<HistoryQueryWindow>()); });

}  // namespace historyquerywindow_local
}  // namespace

}  // namespace app::novelties
