// The concept codes one employee's variations name, read in one pass while a posting runs.
//
// The posting looks a variation up by its whole key (employee, code, cut date) for each
// concept fed by variations, for every employee, and most of those seeks find nothing: an
// employee has variations of two or three concepts. One walk of the employee's rows in the
// same order tells which codes have none, and a lookup of such a code goes where the failed
// seek would have left the table (past its end) without searching the index. Codes the
// employee has rows of are still sought, so what is found, and FOUND(), stay the seek's own.
// The walk is trusted only while the order in use is keyed CODTRA+CODCON+DTOS(CORTE) (the
// key the engine takes as those fields' stored bytes, however it is spelled), the employee's
// code is as long as CODTRA, the table is the same one with as many records, its index has
// not changed and no write waits in its record buffer. A lookup of
// a code the walk met is an ordinary seek, answered from the index leaf the walk left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/table.h"

namespace rt::tables {
class IndexHooks;
class OrderSet;
class WorkArea;
}

namespace app::payroll {

class EmployeeVariations {
public:
    void clear() { *this = EmployeeVariations(); }
    // Whether a seek of `employee` (its stored code), `code` (three characters) and any cut
    // date could find a row of `variations`. When it cannot, the table has been put where a
    // failed seek leaves it. Always true when the walk cannot answer for the table.
    bool mayHave(const Table& variations, std::string_view employee, std::string_view code);

private:
    bool walkable(const Table& variations, std::string_view employee);
    void walk(const Table& variations, std::string_view employee);
    // The table put where a failed seek leaves it; not moved when it stands there already
    // (the move would read nothing and change nothing).
    void leaveAsFailedSeek(const Table& variations);
    bool atPhantom(rt::tables::WorkArea& w) const;

    int area_ = 0;
    uint64_t serial_ = 0;          // of the table walked
    int64_t records_ = 0;          // its record count then
    int order_ = 0;                // the order in use then
    uint64_t generation_ = 0;      // its index's page generation then
    rt::tables::IndexHooks* hooks_ = nullptr;   // the area's orders, as last seen
    rt::tables::OrderSet* orders_ = nullptr;    // the same, as orders (null: none)
    bool keyed_ = false;           // that order is the variations' key, the fields as expected
    size_t employeeLength_ = 0;    // CODTRA's
    bool walked_ = false;
    std::string employee_;         // stored code walked
    std::string codes_;            // the codes of the employee's rows, three bytes each
    std::string phantom_;          // the blank record a move past the end left last
};

}  // namespace app::payroll
