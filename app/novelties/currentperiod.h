// What the novelty, loan and advances screens share: the employee's name as they show it, the current
// period (the next to post) worked out over NMFECNOM, another cut date picked from the posted
// periods, the employee and cut date a list is on, and a row locked or deleted within the
// bound of a shared table's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/table.h"
#include "runtime/frame.h"
#include "runtime/value.h"

namespace app::novelties {

// XDESDE, XHASTA := the current period (FULLFECNOM over NMFECNOM), DFECINIPER/DFECFINPER its
// bounds, DFECHNOV := its end, the cut date on show.
void takeCurrentPeriod();
// 202: a cut date from the posted periods (BROWSAUX1 "Fecha de Corte de Nómina"); none chosen
// means G_FECHA. DFECHNOV := the date answered.
int64_t pickPostedCutDate();

// The employee (of NMCTATRA, open) an employee's list is on (the advances, novelty and loan
// screens); the list is made again when it changes.
class EmployeeOnList {
public:
    virtual ~EmployeeOnList() = default;

    const std::string& employee() const { return employee_; }
    const std::string& employeeName() const { return name_; }
    const std::string& employeeId() const { return id_; }
    // A typed code (101): taken when it is on file, else the employee pick opens (201).
    void typeEmployee(const std::string& code);
    void pickEmployee();

protected:
    // The first employee by code taken (none when the table is empty).
    void takeFirstEmployee();
    // The list of the employee (and cut date) on show, made again.
    virtual void refresh() = 0;

private:
    void takeEmployee();
    std::string employee_, name_, id_;
};

// An employee's list of the novelty or loan screen, also on a cut date (DFECHNOV).
class EmployeeOnCutDate : public EmployeeOnList {
public:
    int64_t cutDate() const;
    bool showsCurrentPeriod() const;
    // 202: another posted cut date (none chosen: G_FECHA).
    void pickCutDate();

protected:
    // "&Nuevo", "&Modificar", "&Borrar": `act` only while the current period is on show (else
    // the operator is told), the list made again after it; what `act` answered.
    template <class Act>
    bool inCurrentPeriod(Act&& act) {
        if (!showsCurrentPeriod()) return refuseOtherPeriod();
        bool done = act();
        refresh();
        return done;
    }

private:
    static bool refuseOtherPeriod();
};

// The row `record` of `t` locked within the bound; false (nothing locked) when it is gone or
// held elsewhere.
bool lockRowWithinBound(const Table& t, int64_t record);
// The row `record` deleted under such a lock; false when it could not be locked.
bool deleteRowWithinBound(const Table& t, int64_t record);
// "&Borrar": `question` asked ("  &No  ", "  &Si  ", under `title`); on yes the row `record`
// deleted within the bound, else `refuseHeld` tells the operator. True when it was deleted.
bool deleteRowAsked(const Table& t, int64_t record, std::string_view question, std::string_view title,
                    void (*refuseHeld)());
// A screen's menu action callable by name: it runs the screen and answers nil.
template <void (*Run)()>
rt::Value screenAction(rt::Frame&) {
    Run();
    return rt::Value();
}

// The action letter of a maintenance call ("I", "M", "B"), upper case; ' ' when none.
char actionLetter(const rt::Value& v);

}  // namespace app::novelties
