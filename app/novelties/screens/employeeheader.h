// The employee and cut-date controls of "Dlg_Noved", as the novelty and loan screens use them:
// the code (101, an unknown code opens the pick), the pick button (201), the name (301), the
// identity number (302), the cut date (102) and its pick of posted cut dates (202).
#pragma once

#include <functional>
#include <string>

#include "app/novelties/currentperiod.h"
#include "app/shell/calendar.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

class EmployeeHeader {
public:
    // `shown(row)` shows the list again on row `row` after the employee or cut date changed.
    EmployeeHeader(win::kit::Dialog& d, EmployeeOnCutDate& entry, std::function<void(int row)> shown)
        : entry_(entry), code_(d.item(101)), cut_(d.item(102)), name_(d.item(301)), identity_(d.item(302)) {
        code_.valid([this, shown] {
            if (rt::upperName(code_.text()) != entry_.employee()) {
                entry_.typeEmployee(code_.text());
                shown(0);
            }
            return true;
        });
        d.item(201).onAction([this, shown] {
            entry_.pickEmployee();
            shown(0);
        });
        d.item(202).onAction([this, shown] {
            entry_.pickCutDate();
            shown(0);
        });
    }
    // The employee's code, name and identity number and the cut date on show.
    void show() const {
        code_.setText(entry_.employee());
        name_.setText(entry_.employeeName());
        identity_.setText(entry_.employeeId());
        cut_.setText(entry_.cutDate() > 0 ? payDateText(entry_.cutDate()) : std::string());
    }

private:
    EmployeeOnCutDate& entry_;
    win::kit::Control code_, cut_, name_, identity_;
};

}  // namespace app::novelties
