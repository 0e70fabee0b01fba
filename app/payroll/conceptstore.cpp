// RPLCCP and ELICCP: the concept store.
#include "app/payroll/conceptstore.h"

#include <chrono>
#include <thread>

#include "app/shell/calendar.h"
#include "app/payroll/checker.h"
#include "app/payroll/journal.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/posting.h"
#include "app/shell/dialogs.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

using rt::Value;

// Stores and deletes concepts kept in two tables paired by record number: NMCONCEP holds the
// formula to run, NMDESCRI the one typed. A store checks the entry first, then locks, pairs the
// rows and writes both; a deletion first looks for history and variations of the concept, then
// locks and pairs in the same way. The lock on the whole of NMDESCRI is taken before the one on
// the concept's row, so it puts both operations in a single queue. RPLCCP and ELICCP offer them by
// name to the runtime.
constexpr int kAutomaticTableLockTries = 30;

// Every lock of the tables given back when the object ends, however the store ends.
class LocksHeld {
public:
    LocksHeld(const Table& a, const Table& b) : a_(a), b_(b) {}
    // Declared before any lock is asked for, so it also covers returns where only one lock, or
    // none, was obtained. Its users declare it after their TableForCall objects, so the unlocking
    // comes before those end.
    ~LocksHeld() {
        if (a_.isOpen()) a_.unlock();
        if (b_.isOpen()) b_.unlock();
    }
    LocksHeld(const LocksHeld&) = delete;
    LocksHeld& operator=(const LocksHeld&) = delete;

private:
    Table a_, b_;
};

bool tryTableLock(const Table& t) { return rt::tables::areas().area(t.area())->lockFile(); }

// The whole table locked, waited for within bounds: silently in automatic mode, otherwise in
// rounds with the question whether to go on.
bool lockWholeTable(const Table& t) {
    bool automatic = automaticMode();
    for (;;) {
        int tries = automatic ? kAutomaticTableLockTries : kLockRound;
        for (int i = 0; i < tries; ++i) {
            // No pause comes before the first try, so 30 tries wait at most 29 pauses.
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kLockPauseMs));
            if (tryTableLock(t)) return true;
        }
        // Automatic mode gives up after its single round, as nobody is there to answer; otherwise
        // each yes starts another full round.
        if (automatic ||
            !decis(rt::uiText<u8"Las descripciones de conceptos están en uso por otro usuario. ¿ Desea reintentar ?">))
            return false;
    }
}

void refuse(const std::string& text) {
    callIfDefined("MSGBEEP");
    msgStop(text, kAttention);
}

// Field positions count from 1. An unknown field gives 0, which makes refusalOf reject any text
// that is not empty.
int fieldWidth(const Table& t, const char* field) {
    rt::tables::WorkArea* w = rt::tables::areas().area(t.area());
    int pos = w->fieldPos(field);
    return pos > 0 ? w->fields()[pos - 1].len : 0;
}

// Pairs again the rows an operation cut short left unmatched (see the header).
void pairRows(const Table& concepts, const Table& descriptions) {
    int64_t c = concepts.recCount(), d = descriptions.recCount();
    // With 10 concepts and 12 descriptions, descriptions 11 and 12 are deleted and deleted
    // concepts 11 and 12 are appended to match. Deleted rows keep their numbers, which is what the
    // pairing relies on.
    for (; c < d; ++c) {
        descriptions.goTo(c + 1);
        descriptions.remove();
        if (!concepts.append()) return;
        concepts.remove();
    }
    // The opposite case: each concept without a description gets one with its code and name,
    // deleted when the concept is. After the loop above the counts are equal, so at most one of
    // the two loops does any work.
    for (; d < c; ++d) {
        concepts.goTo(d + 1);
        std::string code = concepts.text("CODCON"), name = concepts.text("NOMCON");
        bool gone = concepts.deleted();
        if (!descriptions.append()) return;
        descriptions.put("CODCON", Value::string(code));
        descriptions.put("NOMCON", Value::string(name));
        if (gone) descriptions.remove();
    }
    concepts.commit();
    descriptions.commit();
}

// The refusal of the entry, empty when it may be stored; `checked` gets the converted formula.
std::string refusalOf(const ConceptEntry& e, const Table& concepts, int64_t ownRow, CheckedText& checked) {
    std::string code = rt::upperName(e.code);
    if (code.empty()) return rt::uiText<u8"El código del concepto no puede quedar vacío.">;
    {
        // The search changes both the order and the current row, so both are saved and put back;
        // the caller still needs its row.
        int order = concepts.currentOrder();
        int64_t rec = concepts.recNo();
        concepts.order(1);
        // The key is padded to the code's three characters: "A1" is sought as "A1 ".
        bool found = concepts.seek(Value::string(padRight(code, 3)));
        int64_t at = concepts.recNo();
        concepts.order(order);
        concepts.goTo(rec);
        // An addition passes -1 as its own row, so any row found is a duplicate. A change may find
        // itself, but not another concept that already has the new code.
        if (found && at != ownRow) return "Concepto ya existe";
    }
    // The condition is checked as 'L' and the formula as 'N'. Only the formula's converted text is
    // kept; the condition is stored as typed.
    CheckedText condition = checkConceptText(e.condition, 'L', code);
    if (!condition.refusal.empty()) return condition.refusal;
    checked = checkConceptText(e.formula, 'N', code);
    if (!checked.refusal.empty()) return checked.refusal;
    // A condition of blanks alone becomes empty. The trailing blanks are cut before measuring,
    // since a text edited at width 250 would otherwise be compared with its padding.
    std::string cond = rt::upperName(e.condition).empty() ? std::string() : e.condition;
    while (!cond.empty() && cond.back() == ' ') cond.pop_back();
    std::string formula = checked.converted;
    while (!formula.empty() && formula.back() == ' ') formula.pop_back();
    if (static_cast<int>(cond.size()) > fieldWidth(concepts, "COND"))
        return std::string(kBadExpression) + rt::uiText<u8"\nLa condición no cabe en su campo.">;
    if (static_cast<int>(formula.size()) > fieldWidth(concepts, "FORMULA"))
        return std::string(kBadExpression) + rt::uiText<u8"\nLa fórmula convertida no cabe en su campo.">;
    // Handed back trimmed, so writeConcept stores exactly the text that was measured.
    checked.converted = formula;
    return {};
}

void writeDescription(const Table& d, const ConceptEntry& e, const CheckedText& checked) {
    d.put("CODCON", Value::string(rt::upperName(e.code)));
    d.put("NOMCON", Value::string(e.title));
    d.put("CALC", Value::string(e.formula));
    // All the prompt fields are written on every store, so prompts left from an earlier, longer
    // formula do not survive. The index starts at 0 and the field names at MENSA1.
    for (int i = 0; i < kMaxPrompts; ++i) d.put("MENSA" + std::to_string(i + 1), Value::string(keptPrompt(checked.prompts, i)));
    d.put("RESUMEN", Value::string(e.description));
}

void writeConcept(const Table& c, const ConceptEntry& e, const CheckedText& checked) {
    c.put("CODCON", Value::string(rt::upperName(e.code)));
    c.put("NOMCON", Value::string(e.title));
    c.put("COND", Value::string(rt::upperName(e.condition).empty() ? std::string() : e.condition));
    c.put("FORMULA", Value::string(checked.converted));
    // Looked for in the typed formula, not the converted one: a "{" there marks the concept as
    // "V", taking its values from variations.
    c.put("STAT", Value::string(e.formula.find('{') != std::string::npos ? "V" : " "));
    c.put("CODCONTAB", Value::string(e.account));
}

}  // namespace

bool storeConcept(const ConceptEntry& entry, char action) {
    bool adding = action == 'I';
    TableForCall concepts("NMCONCEP", pub::NMCONCEP.text(), {pub::NMCOCEX1.text()}, false);
    TableForCall descriptions("NMDESCRI", pub::NMDESCRI.text(), {pub::NMDECRX1.text()}, false);
    TableForCall employees("NMCTATRA", pub::NMCTATRA.text(), {pub::NMCTTRX1.text()}, false);
    if (!concepts.isOpen() || !descriptions.isOpen()) return false;
    // When the table was not already open there is no current row chosen by the caller, so the
    // code finds it. When it was open, the current row is the one changed, which lets the code
    // itself be changed.
    if (!adding && concepts.openedHere()) {
        concepts->order(1);
        if (!concepts->seek(Value::string(padRight(rt::upperName(entry.code), 3)))) {
            refuse("No existe el concepto " + rt::upperName(entry.code) + ".");
            return false;
        }
    }
    int64_t row = adding ? -1 : concepts->recNo();
    if (!adding && (concepts->eof() || concepts->deleted())) {
        refuse("No hay concepto seleccionado para modificar.");
        return false;
    }
    CheckedText checked;
    // Checked before any lock is taken, so other users are not kept waiting while a refusal is on
    // screen.
    std::string refusal = refusalOf(entry, *concepts, row, checked);
    if (!refusal.empty()) {
        refuse(refusal);
        return false;
    }

    LocksHeld locks(*concepts, *descriptions);
    if (!lockWholeTable(*descriptions)) return false;
    if (!adding) {
        // The row is made current again before locking, so the lock falls on the concept being
        // changed.
        concepts->goTo(row);
        if (!lockBounded(*concepts)) return false;
    }
    // Done under the table lock and before appending, so that the next row of both tables should
    // get the same number.
    pairRows(*concepts, *descriptions);
    if (adding) {
        // The description goes first: if the concept cannot be appended, what remains is a deleted
        // description, which pairRows can match with a deleted concept.
        if (!descriptions->append()) return false;
        writeDescription(*descriptions, entry, checked);
        descriptions->commit();
        if (!concepts->append()) {
            descriptions->remove();   // paired again by the next store
            descriptions->commit();
            return false;
        }
        if (concepts->recNo() != descriptions->recNo()) {
            // Another program appended concepts outside the store: keep neither row.
            concepts->remove();
            descriptions->remove();
            descriptions->commit();
            concepts->commit();
            refuse("Las tablas de conceptos y descripciones no coinciden.\nReconstruya las tablas de la empresa.");
            return false;
        }
        writeConcept(*concepts, entry, checked);
        concepts->commit();
    } else {
        // Pairing may have moved both tables, so each returns to the shared row number before
        // writing.
        descriptions->goTo(row);
        concepts->goTo(row);
        writeDescription(*descriptions, entry, checked);
        writeConcept(*concepts, entry, checked);
        descriptions->commit();
        concepts->commit();
    }
    return true;
}

bool deleteCurrentConcept() {
    Table concepts = Table::byAlias("NMCONCEP");
    TableForCall descriptions("NMDESCRI", pub::NMDESCRI.text(), {pub::NMDECRX1.text()}, false);
    if (!concepts.isOpen() || !descriptions.isOpen() || concepts.eof() || concepts.deleted()) return false;
    int64_t row = concepts.recNo();
    std::string code = padRight(rt::upperName(concepts.text("CODCON")), 3);
    {
        // The history through its order on the concept code; the variations, which have no
        // such order, read through. Private aliases: the screen's own areas stay as they are.
        TableForCall history("HISCCP", pub::NMHISTRA.text(), {pub::NMHITRX3.text()}, false);
        TableForCall variations("TRACCP", pub::NMTRATRA.text(), {}, false);
        if (!history.isOpen() || !variations.isOpen()) return false;
        bool used = false;
        // Starts at the first history row of the code and stops at another code or at the first
        // live row. Deleted rows do not count as use.
        for (bool found = history->seek(Value::string(code)); found && !used && !history->eof(); history->skip()) {
            if (padRight(rt::upperName(history->text("CODCON")), 3) != code) break;
            used = !history->deleted();
        }
        for (variations->goTop(); !used && !variations->eof(); variations->skip())
            used = !variations->deleted() && padRight(rt::upperName(variations->text("CODCON")), 3) == code;
        if (used) {
            alert(kConceptHasRows);
            return false;
        }
    }
    LocksHeld locks(concepts, *descriptions);
    // The search for use is over by now, so its message is never shown while the tables are
    // locked.
    if (!lockWholeTable(*descriptions)) return false;
    concepts.goTo(row);
    if (!lockBounded(concepts)) return false;
    pairRows(concepts, *descriptions);
    // Pairing may have moved the table away from the concept to delete.
    concepts.goTo(row);
    concepts.remove();
    concepts.commit();
    descriptions->goTo(row);
    descriptions->remove();
    descriptions->commit();
    // Leaves the deleted concept's row current for the caller.
    concepts.goTo(row);
    return true;
}

namespace {

std::string itemText(const Value& buffer, size_t i) {
    const rt::ArrayData* a = buffer.arr();
    // A value that is not an array, a buffer that is too short and an item that is not a string
    // all give an empty text, so a short buffer is still accepted.
    if (!a || i >= a->size()) return {};
    const Value& v = a->items[i];
    return v.isString() ? v.str() : std::string();
}

// RPLCCP(buffer, action) -> whether it was stored; buffer {code, title, condition, formula,
// description, account}.
Value fnRplCcp(rt::Frame& f) {
    const Value& b = f.arg(1);
    ConceptEntry e{itemText(b, 0), itemText(b, 1), itemText(b, 2), itemText(b, 3), itemText(b, 4), itemText(b, 5)};
    std::string action = f.arg(2).isString() ? rt::upperName(f.arg(2).str()) : std::string();
    // Any action other than "I", a missing one included, is taken as a change.
    return Value::logical(storeConcept(e, action == "I" ? 'I' : 'M'));
}

// ELICCP() -> whether the current concept was deleted.
Value fnEliCcp(rt::Frame&) { return Value::logical(deleteCurrentConcept()); }

}  // namespace

void registerConceptStoreFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"RPLCCP", fnRplCcp}, {"ELICCP", fnEliCcp}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
