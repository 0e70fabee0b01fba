// The employee and cut-date controls of "Dlg_Noved", as the novelty, loan and advances screens
// use them: the code (101, an unknown code opens the pick), the pick button (201), the name
// (301), the identity number (302), the cut date (102) and its pick of posted cut dates (202).
// A list with no cut date (the advances) hides 102, 202 and the label 303.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/novelties/currentperiod.h"
#include "app/shell/calendar.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"
#include "source/kit/dialog.h"

namespace app::novelties {

class EmployeeHeader {
public:
    // `shown(row)` shows the list again on row `row` after the employee or cut date changed.
    EmployeeHeader(win::kit::Dialog& d, EmployeeOnCutDate& entry, std::function<void(int row)> shown)
        : EmployeeHeader(d, entry, &entry, std::move(shown)) {}
    EmployeeHeader(win::kit::Dialog& d, EmployeeOnList& entry, std::function<void(int row)> shown)
        : EmployeeHeader(d, entry, nullptr, std::move(shown)) {}

    // The employee's code, name and identity number and the cut date on show.
    void show() const {
        code_.setText(entry_.employee());
        name_.setText(entry_.employeeName());
        identity_.setText(entry_.employeeId());
        if (cutEntry_) cut_.setText(cutEntry_->cutDate() > 0 ? payDateText(cutEntry_->cutDate()) : std::string());
    }
    // The cut-date controls hidden when the list has none (call from the dialog's onInit).
    void place(const win::kit::Dialog& d) const {
        if (cutEntry_) return;
        for (int id : {102, 202, 303}) ShowWindow(d.itemHandle(id), SW_HIDE);
    }

private:
    EmployeeHeader(win::kit::Dialog& d, EmployeeOnList& entry, EmployeeOnCutDate* cutEntry,
                   std::function<void(int row)> shown)
        : entry_(entry), cutEntry_(cutEntry), code_(d.item(101)), cut_(d.item(102)), name_(d.item(301)),
          identity_(d.item(302)) {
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
        if (!cutEntry_) return;
        d.item(202).onAction([this, shown] {
            cutEntry_->pickCutDate();
            shown(0);
        });
    }

    EmployeeOnList& entry_;
    EmployeeOnCutDate* cutEntry_;
    win::kit::Control code_, cut_, name_, identity_;
};

}  // namespace app::novelties
