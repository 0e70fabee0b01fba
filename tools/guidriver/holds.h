// Another terminal's hold on a table, for acceptance runs: a table file opened as the program
// opens its tables (shared, reading and writing) and, when asked, one of its records (or the
// whole file) locked as the program's tables lock them (runtime/tables/lockproto.h), until it
// is let go or the driver ends.
#pragma once

#include "tools/guidriver/actions.h"
#include "tools/guidriver/command.h"

namespace guidriver {

// hold file=F [record=N]: F held open; N > 0 its record N locked, N = 0 the whole file.
Answer hold(const Command& cmd);
// release file=F: the hold on F let go.
Answer release(const Command& cmd);

}  // namespace guidriver
