// What the period functions read from the company's tables, behind small interfaces so the
// table layer plugs in without the functions knowing it:
//   - the last posted period (the last row of NMFECNOM in FECHA_DES order), and the copy of
//     that table that offers the next period in a pick-list;
//   - the fields of the employee current in NMCTATRA.
// Until something else is installed the defaults serve: the last period from the publics
// ULTDESDE/ULTHASTA (which PERIODO keeps), no copy offered, and the fields of the current
// work area through the run-time's field access.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "app/payroll/periods.h"
#include "runtime/value.h"

namespace app::payroll {

class LastPeriodSource {
public:
    virtual ~LastPeriodSource() = default;
    // The last posted period; none when nothing has been posted.
    virtual std::optional<Period> lastPosted() = 0;
    // Offers `next` as a choice after the posted periods (a copy of the table with the period
    // appended, open under the alias "nmFecNom"); false when that cannot be done.
    virtual bool offerNext(const Period& next) = 0;
};

class EmployeeRecord {
public:
    virtual ~EmployeeRecord() = default;
    // A field of the current employee; nil when there is no such field or no employee.
    virtual rt::Value field(std::string_view name) = 0;
};

// The sources in use; null members stand for the defaults.
struct PeriodSources {
    std::unique_ptr<LastPeriodSource> lastPeriod;
    std::unique_ptr<EmployeeRecord> employee;
};

// The payroll's one holder of pluggable sources.
PeriodSources& periodSources();

LastPeriodSource& lastPeriodSource();
// The last posted period read from the company's NMFECNOM (companypayroll.cpp).
std::unique_ptr<LastPeriodSource> makeTablePeriodSource();
EmployeeRecord& employeeRecord();

}  // namespace app::payroll
