// A table's controlling order and record, put back when the guard ends: functions that move
// the employee table (or another table a loop is walking) leave it where the caller had it.
#pragma once

#include <cstdint>

#include "app/shell/table.h"

namespace app::payroll {

class RowKeeper {
public:
    explicit RowKeeper(const Table& t)
        : t_(t), order_(t.isOpen() ? t.currentOrder() : 0), rec_(t.isOpen() ? t.recNo() : 0) {}
    ~RowKeeper() {
        if (!t_.isOpen()) return;
        t_.order(order_);
        t_.goTo(rec_);
    }
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    Table t_;
    int order_;
    int64_t rec_;
};

}  // namespace app::payroll
