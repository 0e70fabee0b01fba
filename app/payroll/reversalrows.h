// The history rows of a period being reversed: found and deleted.
#pragma once

#include "app/payroll/periods.h"
#include "app/shell/table.h"

namespace app::payroll {

// Deletes every history row of `p` from `history` (open with its orders, the fourth on
// DTOS(DESDE)): the rows that order finds, in file order, then the table's tail in natural
// order for the blank row of an append whose values never reached the file, which no key
// finds. Every row with values has its keys by then (a bag that missed rows gives them their
// keys when it opens, and a half-written one was rebuilt before), so the tail walk stops at
// the first row the order found. Each row is locked (within bounds) before it is deleted;
// false when a lock was refused, the rows before it deleted already.
bool deletePeriodRows(const Table& history, const Period& p, bool automatic);

}  // namespace app::payroll
