// TOTAL over the period a posting is writing, answered from the rows as the posting writes
// them instead of a seek and a walk of the history for every employee.
//
// The answer is the walk's own: while the history held no live row dated on or after the
// period's start when the posting began, and holds nothing since but the rows the posting
// appended, the employee's rows from the period's start are exactly the ones it appended for
// that employee, all of the period. Their earnings and deductions are summed as stored (the
// amount read back from the record) in the order of the walk (the codes arrive in ascending
// order); when any of that does not hold, the caller walks the history as before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/payroll/remembered.h"
#include "app/shell/table.h"

namespace app::payroll {

// TOTAL's rule for the employee's rows of a period, met in the walk's order (employee, period,
// concept): the earnings (A) and deductions (D) add, the first code from "H" on ends the sum,
// any other row is passed. `code` as stored or as the walk compares it: blanks around and case
// make no difference.
enum class TotalStep { Add, Pass, Stop };
TotalStep totalStep(std::string_view code);

class PostedTotals {
public:
    // A posting of [start, end] begins writing to `history` (held or not).
    void begin(const Table& history, int64_t start, int64_t end);
    void finish() { trusted_ = false; }
    // The posting moves on to the employee whose stored code is `code`.
    void employee(std::string_view code);
    // The posting appended the current record of `history` (its fields already put).
    void appended(const Table& history);
    // TOTAL(from, to) of the employee whose stored code is `employee`, when the kept sum is
    // the answer; nothing when the history must be walked.
    std::optional<double> total(const Table& history, std::string_view employee, int64_t from, int64_t to) const;

private:
    bool trusted_ = false;        // the history qualified when the posting began
    int area_ = 0;                // of the history written
    uint64_t serial_ = 0;         // of the table open in it
    int amountAt_ = 0;            // IMPORTE's position
    StoredField employeeField_, conceptField_;   // CODTRA, CODCON
    int64_t start_ = 0, end_ = 0;
    int64_t rows_ = 0;            // records the history must hold
    std::string employee_;        // stored code of the employee summed
    bool employeeKept_ = false;   // the sum covers every row of that employee
    std::string lastCode_;        // stored code of the employee's last row
    bool stopped_ = false;        // a row ended the employee's sum (totalStep)
    double sum_ = 0;
};

}  // namespace app::payroll
