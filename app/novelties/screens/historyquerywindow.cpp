// The window side of the history query "Dlg_Hist" over the dialog kit: the codes are edit
// fields checked as the focus leaves them (an unknown one opens its pick-list), the row's
// dates and amount read-only fields (the amount under "@Z 999,999,999.99"), the concept's
// messages in a grid on the list (110).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/novelties/historyquery.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/pickgrid.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

namespace {
namespace historyquerywindow_local {

namespace kit = win::kit;

// Shows the history query dialog and keeps it in step with a HistoryQuery, which holds the real
// state. A typed code or a pick button goes to the query, and then the screen is rebuilt from what
// the query answers: codes, dates, amount and messages. The local Values are only the fields'
// editing copies, overwritten at each rebuild.
enum Id { kEmployee = 101, kConcept = 102, kFrom = 103, kTo = 104, kAmount = 105, kMessages = 110,
          kPickEmployee = 201, kPickConcept = 202, kExit = 402 };

using rt::Value;
// "@Z" shows a zero amount as blank.
constexpr const char* kAmountPicture = "@Z 999,999,999.99";
constexpr size_t kEmployeeWidth = 12, kConceptWidth = 3;   // CODTRA, CODCON

class HistoryQueryWindow : public HistoryQueryScreen {
public:
    // form.query is followed without a check, so it must be set before the call.
    void run(HistoryQueryForm& form) override {
        HistoryQuery& q = *form.query;
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Hist");
        Value employeeV, conceptV, fromV, toV, amountV;
        // Assigns into the same five Values each time, so the addresses bound to the fields stay
        // good.
        auto load = [&] {
            employeeV = screens::paddedText(q.employee(), kEmployeeWidth);
            conceptV = screens::paddedText(q.conceptCode(), kConceptWidth);
            fromV = Value::date(q.from());
            toV = Value::date(q.to());
            amountV = Value::number(q.amount(), 2);
        };
        // Needed before the fields are made: it gives each Value its type and the codes their full
        // width.
        load();
        kit::Control employee = screens::getField(d, kEmployee, &employeeV),
                     conceptBox = screens::getField(d, kConcept, &conceptV),
                     from = screens::getField(d, kFrom, &fromV, screens::kDatePicture, true),
                     to = screens::getField(d, kTo, &toV, screens::kDatePicture, true),
                     amount = screens::getField(d, kAmount, &amountV, kAmountPicture, true);
        screens::PickGrid messages(d, {.id = kMessages, .columns = {{"Mensaje", {}, 300}, {"Valor", {}, 120}}});
        // Order matters: the Values are reloaded first, then the fields redrawn from them, then
        // the grid refilled with its first row current.
        auto show = [&] {
            load();
            for (const kit::Control* c : {&employee, &conceptBox, &from, &to, &amount}) win::window::refresh(c->object());
            std::vector<std::vector<std::string>> rows;
            for (const payroll::ValueRow& r : q.messages()) rows.push_back({rt::lib::rightTrimmed(r.caption), r.value});
            messages.setRows(rows, 0);
        };
        employee.valid([&] {
            // The Value is padded to 12 places, so it is trimmed before comparing. Leaving the
            // field with the code unchanged does not query again.
            if (rt::lib::trimmed(employeeV.str()) != q.employee()) q.typeEmployee(employeeV.str());
            show();
            // Focus is never held back, since show() has already replaced the typed text with the
            // query's own code.
            return true;
        });
        conceptBox.valid([&] {
            if (rt::lib::trimmed(conceptV.str()) != q.conceptCode()) q.typeConcept(conceptV.str());
            show();
            return true;
        });
        d.item(kPickEmployee).onAction([&] {
            // An empty code is sent in place of a typed one, to bring up the pick-list.
            q.typeEmployee("");
            show();
        });
        d.item(kPickConcept).onAction([&] {
            q.typeConcept("");
            show();
        });
        d.item(kExit).cancel().onAction([&] { d.end(1); });
        d.onInit([&] {
            // The first load filled only the Values; this call also fills the message grid.
            show();
            return true;
        });
        d.runModal();
    }
};

// Ties the screen interface to this window, so callers need only HistoryQueryScreen.
const app::ui::ScreenMaker kHistoryQueryWindow(
    [] { app::ui::installScreen<HistoryQueryScreen>(std::make_unique<HistoryQueryWindow>()); });

}  // namespace historyquerywindow_local
}  // namespace

}  // namespace app::novelties
