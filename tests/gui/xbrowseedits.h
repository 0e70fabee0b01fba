// Shared by the extended browse's editing tests: the staff table with a shown window for the
// browse, the salary column edited in place, and what another terminal's area reads back.
#pragma once

#include <windows.h>

#include "tests/gui/wbrowsetests.h"

namespace xbrowseedits {

using namespace wbrowsetest;

// Column `n` (1-based) of the browse.
inline Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }

// SALARY of record `rec` as another terminal's area (OTRO) reads it; WBRW is selected again.
inline int64_t salaryReadElsewhere(int rec) {
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(rec)});
    const int64_t salary = field("SALARY").asInt64();
    call("DBSELECTAREA", {text("WBRW")});
    return salary;
}

// The staff table open and a shown window of 700 x 420 titled `title`, for the browse the
// test makes; editSalary() then makes the salary column (3) the one edited by typing.
class SalaryEditTest : public StaffTableTest {
protected:
    void openWindow(const char* title) {
        StaffTableTest::SetUp();
        window = picturetest::newShownWindow(title);
        MoveWindow(hwnd(window), 0, 0, 700, 420, TRUE);
    }
    void editSalary() {
        salary = column(browse, 3);
        send(salary, "_nEditType", {num(1)});
        send(browse, "SelectCol", {num(3)});
    }

    Value salary;
};

}  // namespace xbrowseedits
