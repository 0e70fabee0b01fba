// The pending note of a termination's entry and the undoing of an entry cut short.
#include "app/novelties/terminationjournal.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/novelties/noveltystore.h"
#include "app/shell/boundedlock.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"

namespace app::novelties {

namespace {

using rt::Value;

// Records the termination being entered in a small text file, and uses that record to find and
// undo an entry that did not finish. The fields are written one a line and parsed back in the same
// order, so writer and reader must change together. The undo takes its locks before it touches a
// row, deletes what matches the note, restores the employee's status, commits, and only then
// erases the note.
constexpr char kFields = 5;   // the note's fields, one a line

std::string notePath() { return rt::paths::resolve(pub::G_CAMINO.text() + "nmLiqPen.txt"); }

// Each table locked as a file, the employee's row too; all let go when it ends.
class Held {
public:
    ~Held() {
        for (const Table& t : files_) t.unlockFile();
        if (record_) record_->unlock();
    }
    // A table is listed only after its lock is granted, so the destructor releases just what was
    // taken, also when a later lock is refused and the caller returns early.
    bool file(const Table& t) {
        if (!t.isOpen() || !lockWithinBound([&] { return t.lockFile(); })) return false;
        files_.push_back(t);
        return true;
    }
    bool record(const Table& t) {
        if (!lockWithinBound([&] { return t.lock(); })) return false;
        record_ = t;
        return true;
    }

private:
    std::vector<Table> files_;
    std::optional<Table> record_;
};

}  // namespace

bool notePendingTermination(const PendingTermination& p) {
    // The status goes last and may be empty: its line break still makes a fifth line, so the note
    // passes the count when read back.
    std::string text = rt::upperName(p.employee) + "\n" + dtosText(p.date) + "\n" + p.stampDate + "\n" + p.stampTime +
                       "\n" + p.previousStatus + "\n";
    return rt::fileio::replaceFile(notePath(), text) == 0;
}

void clearPendingTermination() { rt::fileio::eraseFile(notePath()); }

std::optional<PendingTermination> pendingTermination() {
    std::string text;
    // A note that exists but cannot be read is left in place, so a later call can try again.
    if (!rt::fileio::exists(notePath()) || rt::fileio::readWhole(notePath(), text) != 0) return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    PendingTermination p;
    // Any other number of lines leaves the fields empty, and the test below then discards the
    // note.
    if (lines.size() == kFields) {
        p.employee = lines[0];
        p.date = rt::lib::dateFromKey(lines[1]);
        p.stampDate = lines[2];
        p.stampTime = lines[3];
        p.previousStatus = lines[4];
    }
    if (p.employee.empty() || p.date <= 0 || p.stampDate.empty()) {
        clearPendingTermination();   // cut short while written: no table was written after it
        return std::nullopt;
    }
    return p;
}

bool undoPendingTermination() {
    std::optional<PendingTermination> p = pendingTermination();
    if (!p) return false;
    Table novelties = Table::byAlias("NOVEDAD"), settlements = Table::byAlias("LIQUIDAC"),
          history = Table::byAlias("HISTLIQ"), employees = Table::byAlias("NMCTATRA");
    AreaKeeper keep;
    Held held;
    if (!held.file(novelties) || !held.file(settlements) || !held.file(history) || !employees.isOpen()) return false;
    employees.order(1);
    // An employee no longer on file does not stop the undo: the rows are still removed, and the
    // row lock and the status are skipped.
    bool onFile = employees.seek(Value::string(padRight(p->employee, 12))) && sameCode(employees, "CODTRA", p->employee);
    if (onFile && !held.record(employees)) return false;

    // The date and time stamp keep another type 2 novelty of the same employee and end date from
    // being removed.
    for (novelties.goTop(); !novelties.eof(); novelties.skip())
        if (sameCode(novelties, "CODTRA", p->employee) && novelties.text("NOV_TIP") == "2" &&
            novelties.date("FEC_FIN") == p->date && novelties.text("DIAREG") == p->stampDate &&
            novelties.text("HORAREG") == p->stampTime)
            novelties.remove();
    for (settlements.goTop(); !settlements.eof(); settlements.skip())
        if (sameCode(settlements, "CODTRA", p->employee) && settlements.date("FEC_LIQ") == p->date) settlements.remove();
    if (findSettlementHistory(history, p->employee, p->date)) history.remove();
    if (onFile) employees.put("COND_EMP", Value::string(p->previousStatus));
    // Commits come before the note is erased. If the process ends between them, the next undo
    // repeats the same deletions and writes the same status.
    for (const Table* t : {&novelties, &settlements, &history, &employees}) t->commit();
    clearPendingTermination();
    alert(rt::uiText<u8"El retiro del trabajador "> + p->employee + rt::uiText<u8" del "> + payDateText(p->date) +
              rt::uiText<u8" no terminó de grabarse (el programa se cerró mientras lo grababa).;Se deshizo: el "
                         u8"trabajador queda como estaba antes del retiro; regístrelo de nuevo.">,
          {kAccept}, kAttention);
    return true;
}

void crashPoint(const char* name) {
    // _Exit runs no destructors and flushes no streams, so locks and open tables are left as a
    // kill would leave them.
    if (rt::lib::environmentVariable("NOMINA_CRASH_AT") == name) std::_Exit(70);
}

}  // namespace app::novelties
