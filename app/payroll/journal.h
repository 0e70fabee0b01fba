// The balance journal NMJORSAL: before a posting writes a balance (an employee's field, a
// loan row, a row appended to a user table), the value the field held is recorded with the
// employee, the concept and the period; the reversal of the period puts every value back,
// from the last write to the first, so balances return exactly to what they were whatever
// the formulas would compute now.
//
// Each journal row reaches the file before the write it describes, and every restored value
// reaches the file before any journal row is deleted (a repeated replay puts the same values
// back): a posting or reversal cut short at any point leaves what a (repeated) reversal
// completes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/table.h"
#include "runtime/value.h"

namespace app::payroll {

inline constexpr const char* kJournalFile = "NMJORSAL.DBF";
inline constexpr const char* kJournalAlias = "NMJORSAL";

// The journal of the current company, made with its index files when missing, open shared
// under its alias (false when it cannot be made or opened).
bool openJournal();

// Whether a posting records balance writes now (a posting is running with G_ACTSAL true).
bool journalActive();

// The current record of `t` locked, waited for within bounds: in automatic mode silently
// (a few seconds at most), otherwise in rounds with the access layer's retry question.
bool lockBounded(const Table& t);
// The same for a caller that knows the mode: a loop over many rows asks it once.
bool lockBounded(const Table& t, bool automatic);

// ABRIR for a table a balance function needs: with the access layer's bounded tries and
// retry question, or in automatic mode its tries alone, silently (false when they fail).
bool openBounded(const std::string& alias, const std::string& file, const std::string& mode,
                 const std::vector<std::string>& indexFiles);

// Writes `value` into `field` of the current record of `t`, the table of file `tableFile` in
// the company folder ("NMCTATRA.DBF", "NMPRESTM.DBF", ...): the record is locked (within
// bounds), the before-image journalled when a posting runs, the value written and
// committed, the lock released. False when the lock was refused.
bool writeBalance(const Table& t, std::string_view tableFile, std::string_view field, const rt::Value& value);

// While set, none of the changes of `t` (an open table whose balances the posting writes)
// reach its file before the journal rows written until then: a row recorded for a write of
// `t` then stays in memory with that write, and both go to the files at the posting's
// commits, the journal first. Ended by the second; ends by itself when either closes.
void writeAfterJournal(const Table& t);
void stopWritingAfterJournal(const Table& t);

// A row the posting appended to `t` (current record, of file `tableFile`): the reversal
// deletes it.
void journalAppendedRow(const Table& t, std::string_view tableFile);

// Puts back every balance the posting of the period starting on `periodStart` wrote, last
// write first, with the tables held so that the values go to the files together; then
// deletes the journal rows of the values put back. False when a table or a record could not
// be reached (the rest of the journal then stays for a repeated reversal).
bool replayJournal(int64_t periodStart);

}  // namespace app::payroll
