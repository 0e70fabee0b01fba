// A termination entered is written to four tables (the settlement, its history row, the
// employee's status and the novelty rows), one after another. So that a process ended half-way
// (killed, power lost) leaves the employee settled whole or not at all, the entry first writes
// a pending note in the company's folder, "nmLiqPen.txt" (employee, termination date, the
// novelty's stamp, the status before), synced and renamed into place, and removes it once every
// table is committed. A note found later means the entry did not finish: the next open of the
// novelty screen undoes whatever part of it reached the tables, under the same file and row
// locks as an entry, and tells the operator; while a lock is refused the note stays for the
// next open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app::novelties {

struct PendingTermination {
    std::string employee;
    int64_t date = 0;                   // FEC_LIQ, FECH_LIQ and the novelty's FEC_FIN
    std::string stampDate, stampTime;   // DIAREG, HORAREG of its novelty rows
    std::string previousStatus;         // COND_EMP before it
};

// The note written (true) or, when it cannot be, false: the entry then writes nothing.
bool notePendingTermination(const PendingTermination& p);
// The note removed: the entry is whole.
void clearPendingTermination();
// The note of this company, when there is one that reads whole (a note cut short while written
// is removed: nothing was written after it).
std::optional<PendingTermination> pendingTermination();

// With the novelty screen's tables open (NOVEDAD, LIQUIDAC, HISTLIQ, NMCTATRA): an unfinished
// entry's rows undone and its note removed. False when there was nothing to undo or its tables
// could not be held (the note is kept).
bool undoPendingTermination();

// A point inside an entry's writes where the acceptance runs end the process, as a kill
// would: when the environment variable NOMINA_CRASH_AT names the point.
void crashPoint(const char* name);

}  // namespace app::novelties
