// ABRIR, CERRAR, SET_INDEX, RECU_IND, USADA, RESEL, REGULAAREA, REC_LOCK, ADD_REC, PROTEGER,
// DESPROTEGER, NETERROR, PACA and AREG, over the application's tables (table.h).
#include "app/shell/tableaccess.h"

#include <cctype>
#include <chrono>
#include <thread>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "runtime/lib/console.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/tablepath.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// An element of one of the bookkeeping arrays for a work area 1..15; nullptr otherwise.
Value* book(const char* array, int64_t area) {
    // Areas count from 1 and items from 0, so area 1 is items[0] and area 15 is items[14]. The
    // pointer leads into the array itself, so writing through it changes the bookkeeping; use it
    // before the array can be resized or released. Callers take nullptr as "nothing recorded" and
    // skip that step.
    if (area < 1 || area > kBookkeptAreas) return nullptr;
    Value v = var(array);
    rt::ArrayData* a = v.arr();
    if (!a || a->size() < static_cast<size_t>(area)) return nullptr;
    return &a->items[static_cast<size_t>(area - 1)];
}

int64_t currentArea() { return Table::current().area(); }

bool netErr() { return rt::runtime().netErr; }
void clearNetErr() { rt::runtime().netErr = false; }

std::string withTableExtension(const std::string& file) {
    // The extension is added when the name has no dot: NMUSERS becomes NMUSERS.DBF, while
    // NMCOM.NOM stays as it is. openTable needs the full name to ask whether the file exists.
    return rt::tables::fileName(file).find('.') == std::string::npos ? file + ".DBF" : file;
}


void setFError(int64_t n) { pub::F_ERROR.set(Value::integer(n)); }

// RECU_IND: the saved order list and record of the current (borrowed) area.
void restoreIndexes() {
    // ULT_IND holds names in the form setIndex writes to INDICES, joined by spaces, so a file name
    // must not contain one. "A B" gives two files; at most six are taken, the limit setIndex has
    // too.
    int64_t area = currentArea();
    Value* saved = book("ULT_IND", area);
    std::vector<std::string> files;
    if (saved && saved->isString()) {
        const std::string& list = saved->str();
        for (size_t at = 0; at < list.size() && files.size() < 6;) {
            size_t end = list.find(' ', at);
            if (end == std::string::npos) end = list.size();
            // Two spaces in a row give an empty piece (end == at), which is skipped, so a list of
            // just " " yields no files and setIndex then leaves the area without orders.
            if (end > at) files.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    setIndex(files);
    // The record comes back after the orders, so whatever changing them does to the position is
    // overridden.
    if (Value* rec = book("ULT_REC", area); rec && rec->isNumber()) Table::current().goTo(rec->asInt64());
}

// Tries `attempt` in rounds; a limited count ends with `giveUp`, "no limit" (0) asks whether
// to go on after each round. Never endless without the operator.
template <typename Attempt, typename Failed>
bool inRounds(int tries, Attempt attempt, Failed failed, const std::string& giveUp) {
    // With tries = 3 there are up to three attempts with two pauses, then the message and false.
    // With 0 a round is ten attempts and nine pauses of 100 ms, about a second, before the
    // operator is asked. `failed` runs after each unsuccessful attempt, the last of a round
    // included.
    bool unlimited = tries <= 0;
    int round = unlimited ? kLockRound : tries;
    for (;;) {
        for (int i = 0; i < round; ++i) {
            // The first attempt of a round is made at once, so a free record or file costs no
            // waiting.
            if (i > 0) pause(kLockPauseMs);
            if (attempt()) return true;
            failed();
        }
        if (!unlimited) {
            pare(giveUp);
            return false;
        }
        if (!decis(giveUp + rt::uiText<u8" ¿ Desea reintentar ?">)) return false;
    }
}

// --- callable by name ---

std::vector<std::string> textArgs(const rt::Frame& f, int from, int count) {
    std::vector<std::string> out;
    // Arguments that are not strings are dropped rather than kept as empty names, so the later
    // ones move up. Stopping at f.count() lets a caller ask for more than was passed.
    for (int i = from; i < from + count && i <= f.count(); ++i)
        if (f.arg(i).isString()) out.push_back(f.arg(i).str());
    return out;
}

Value fnAbrir(rt::Frame& f) {
    std::string alias = f.arg(1).isString() ? f.arg(1).str() : std::string();
    std::string file = f.arg(2).isString() ? f.arg(2).str() : std::string();
    std::string mode = f.arg(3).isString() ? f.arg(3).str() : std::string();
    // Index files start at the fourth argument: five arguments give two files. With three or fewer
    // the count is zero or negative and the list is empty.
    return Value::logical(openTable(alias, file, mode, textArgs(f, 4, f.count() - 3)));
}

Value fnSetIndex(rt::Frame& f) {
    int count = static_cast<int>(f.arg(1).asInt64());
    // A count outside 1..6 is the way to drop the area's orders. It reports success even when no
    // table is open.
    if (count < 1 || count > 6) {
        if (Table t = Table::current(); t.isOpen()) t.clearOrders();
        setFError(0);
        return Value::logical(true);
    }
    return Value::logical(setIndex(textArgs(f, 2, count)));
}

Value fnCerrar(rt::Frame& f) {
    // An argument that is not a string becomes the empty alias, which closeTable reads as the
    // current area.
    closeTable(f.arg(1).isString() ? f.arg(1).str() : std::string());
    return Value::integer(0);
}

Value fnUsada(rt::Frame& f) { return Value::logical(f.arg(1).isString() && aliasInUse(f.arg(1).str())); }

Value fnResel(rt::Frame&) {
    backToLastAlias();
    return Value();
}

Value fnRegulaArea(rt::Frame& f) {
    if (!f.arg(1).isString()) return Value();
    // This closes through Table directly and skips closeTable's bookkeeping, so a borrowed table
    // is really closed here, not given back.
    Table::byAlias(f.arg(1).str()).close();
    return Value();
}

// The default of 10 applies when the argument is not a number; an explicit 0 is passed on and
// means rounds without a limit.
Value fnRecLock(rt::Frame& f) { return Value::logical(lockRecord(f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : 10)); }

Value fnAddRec(rt::Frame& f) { return Value::logical(addRecord(f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : 10)); }

Value fnProteger(rt::Frame& f) { return Value::logical(protectCurrent(f.arg(1).asInt64())); }

Value fnDesproteger(rt::Frame&) {
    if (Table t = Table::current(); t.isOpen()) t.unlockAll();
    return Value();
}

Value fnNetError(rt::Frame&) {
    // Reading the flag also clears it: after one failure the first call gives true and the next
    // gives false, until NETER is set again.
    Value neter = pub::NETER.get();
    pub::NETER.set(Value::logical(false));
    return Value::logical(neter.isLogical() && neter.asLogical());
}

// PACA: packs a table it can open exclusively; leaves it alone otherwise.
Value fnPaca(rt::Frame& f) {
    if (!f.arg(1).isString()) return Value::integer(0);
    // Opening in a free area changes the current one, so the caller's area is kept here and
    // selected again on both paths. The result is 0 whether or not the table was packed.
    Table previous = Table::current();
    if (Table::open(f.arg(1).str(), "EL_ALIAS", false, Table::OpenIn::FreeArea)) {
        Table::current().pack();
        closeTable(std::string());
    }
    previous.select();
    return Value::integer(0);
}

// AREG(source, noAppend): fills the current record (a new one unless told otherwise) from an
// array of values, from the variables named prefix + field name, or from another alias's
// current record. Each value goes to the first field not yet filled whose type is the
// value's; values with no such field are dropped.
struct Candidate {
    std::string name;
    std::string type;
    bool used = false;
};

std::vector<Candidate> structureOf(const Table& t) {
    std::vector<Candidate> out;
    Value st = t.structure();
    // Each structure row starts with name and type. The rows keep the field order, so candidate i
    // stands for field i + 1, which fnAreg relies on when it writes by position.
    for (const Value& row : st.arr()->items) {
        const rt::ArrayData& r = *row.arr();
        out.push_back({r.items[0].str(), r.items[1].str()});
    }
    return out;
}

Value fnAreg(rt::Frame& f) {
    const Value& source = f.arg(1);
    if (!source.isArray() && !source.isString()) return Value();
    Table here = Table::current();
    if (here.alias().empty()) return Value();
    // Values from an array or from variables are matched against the destination's own fields. An
    // alias as source replaces the candidates with the source table's fields further down.
    std::vector<Candidate> fields = structureOf(here), candidates = fields;
    std::vector<Value> values;
    bool byName = false;
    if (rt::ArrayData* a = source.arr()) {
        for (const Value& v : a->items) values.push_back(v.deref());
    } else if (source.str().size() == 1) {
        // The length of the string picks the source: one character is a variable prefix, so "M"
        // with field CODTABLA reads MCODTABLA, and anything else is an alias. Variables that do
        // not exist add no value.
        for (const Candidate& c : fields) {
            bool found = false;
            Value v = rt::runtime().memvars.get(source.str() + c.name, &found);
            if (found) values.push_back(v);
        }
    } else {
        Table other = Table::byAlias(source.str());
        // Leaving here, before the append, means a source that is not open does not leave a blank
        // record behind.
        if (!other.isOpen()) return Value();
        candidates = structureOf(other);
        for (int i = 1; i <= static_cast<int>(candidates.size()); ++i) values.push_back(other.getAt(i));
        byName = true;
    }
    // The values were all read above, so moving to a new record cannot change them, even when the
    // source alias is the current table.
    if (!f.has(2)) here.appendAlone();
    protectCurrent(0);
    // With fields A (C), B (N), D (C) and values "x", "y", 5: "x" takes A; "y" passes A as used
    // and B by type and takes D; 5 takes B. Order therefore matters among values of one type, not
    // between types.
    for (const Value& v : values) {
        std::string letter(1, v.typeLetter());
        for (size_t i = 0; i < candidates.size(); ++i) {
            Candidate& c = candidates[i];
            if (c.used || c.type != letter) continue;
            c.used = true;
            // For an alias the candidate is a field of the source table, so its place in the
            // destination is looked up by name; otherwise the candidate's index already is the
            // destination's.
            int pos = byName ? here.fieldIndex(c.name) : static_cast<int>(i + 1);
            here.putAt(pos, v);
            break;
        }
    }
    here.unlockAll();
    return Value();
}

}  // namespace

void backToLastAlias() {
    Value a = pub::ULT_ALIAS.get();
    // A blank or non-string ULT_ALIAS leaves the selected area as it is.
    if (a.isString() && !rt::lib::trimmed(a.str()).empty()) rt::tables::current::select(text(rt::lib::trimmed(a.str())));
}

bool protectCurrent(int64_t wait) {
    Table t = Table::current();
    if (t.alias().empty()) return true;
    // This branch asks the operator nothing. NETER is read and then cleared, so the flag does not
    // linger for a later NETERROR call, and a raised flag turns the result to false even if
    // lockFile succeeded.
    if (wait >= 2) {
        bool locked = t.lockFile();
        Value neter = pub::NETER.get();
        pub::NETER.set(Value::logical(false));
        return locked && !(neter.isLogical() && neter.asLogical());
    }
    return inRounds(0, [&] { return wait == 0 ? t.lockAlone() : t.lockFile(); }, [] {},
                    wait == 0 ? rt::uiText<u8"Registro no está disponible."> : "Fichero no disponible.");
}

bool aliasInUse(const std::string& alias) {
    // Case and outer spaces do not count, so " nmusers " finds NMUSERS. The check for an empty
    // name keeps a blank alias from matching an area that has none.
    std::string wanted = rt::upperName(rt::lib::trimmed(alias));
    for (int area = 1; area <= kBookkeptAreas; ++area)
        if (rt::upperName(Table(area).alias()) == wanted && !wanted.empty()) return true;
    return false;
}

bool openTable(const std::string& alias, const std::string& file, const std::string& mode,
               const std::vector<std::string>& indexFiles) {
    if (rt::runtime().depth() > 0) rt::runtime().memvars.declarePrivate("YALIAS", text(alias));
    // Just the first letter counts, in either case. The cast is needed because toupper is
    // undefined for negative char values, which accented letters can have.
    bool exclusive = !mode.empty() && std::toupper(static_cast<unsigned char>(mode[0])) == 'E';
    setFError(0);

    // False here does not mean that no table is selected: the one already open becomes current, at
    // its top, and the caller gives it back with closeTable.
    if (aliasInUse(alias)) {
        callIfDefined("MSGBEEP");
        callIfDefined("MSGBEEP");
        alert(rt::uiText<u8"Atención..... Alias   << "> + alias + rt::uiText<u8" >>   ya está en uso.....">, {kAccept},
              rt::uiText<u8"Atención.... Error">);
        Table lent = Table::byAlias(alias);
        lent.select();
        int64_t area = lent.area();
        // The position is saved before goTop below; saved later, it would be that of the first
        // record and the owner's place would be lost.
        if (Value* rec = book("ULT_REC", area)) *rec = Value::integer(lent.recNo());
        if (Value* saved = book("ULT_IND", area))
            if (Value* indexes = book("INDICES", area)) *saved = *indexes;
        if (Value* borrowed = book("ABIERTA", area)) *borrowed = Value::logical(true);
        lent.goTop();
        return false;
    }

    Table slot = Table::firstFree();
    // book has no entry past area 15, so a table opened there could not be tracked by the close
    // and restore steps.
    if (slot.area() < 1 || slot.area() > kBookkeptAreas) {
        alert(rt::uiText<u8"No hay áreas de trabajo libres para abrir "> + rt::tables::baseName(file) + ".", {kAccept}, kAttention);
        return false;
    }
    for (;;) {
        for (int attempt = 0; attempt < kOpenTries; ++attempt) {
            // F_ERROR and the network flag are shared, so both are reset before each try; a value
            // left by the previous one would be read as this one's result.
            setFError(0);
            clearNetErr();
            // The open uses whichever area is current, so the slot is selected again for each try.
            slot.select();
            bool opened = Table::open(file, alias, !exclusive, Table::OpenIn::CurrentArea);
            // An F_ERROR ends the attempts at once. A table that did open is closed first, which
            // leaves the slot free.
            if (pub::F_ERROR.get().asInt64() != 0) {
                if (opened) Table::current().close();
                return false;
            }
            // From here the result is setIndex's: if an index file raises F_ERROR the answer is
            // false, with the table still open and current.
            if (opened) return setIndex(indexFiles);
            // Only a table held by somebody else is worth another try.
            if (!netErr() || !fileExists(withTableExtension(file))) return false;
            pause(kOpenPauseMs);
        }
        rt::lib::tone(170, 1);
        if (!decis("FICHERO " + rt::tables::baseName(file) + rt::uiText<u8" NO ESTA DISPONIBLE. ¿ Desea reintentar ?">)) return false;
    }
}

bool setIndex(const std::vector<std::string>& indexFiles) {
    // Reset first, so that the test at the end speaks for these index files alone.
    setFError(0);
    Table t = Table::current();
    if (t.isOpen()) t.clearOrders();
    std::string list;
    for (size_t i = 0; i < indexFiles.size() && i < 6; ++i) {
        t.addOrders(indexFiles[i]);
        // {"A ", "B"} is recorded as "A B", the form restoreIndexes splits again. An empty list
        // clears the orders but leaves INDICES as it was.
        list += (list.empty() ? "" : " ") + rt::lib::trimmed(indexFiles[i]);
    }
    if (!indexFiles.empty())
        if (Value* indexes = book("INDICES", currentArea())) *indexes = text(list);
    return pub::F_ERROR.get().asInt64() == 0;
}

void closeTable(const std::string& alias) {
    if (!rt::lib::trimmed(alias).empty()) {
        Table named = Table::byAlias(rt::lib::trimmed(alias));
        // An alias that is not open ends the call before anything is selected, so the current area
        // is not closed by mistake.
        if (!named.isOpen()) return;
        named.select();
    }
    int64_t area = currentArea();
    Value* borrowed = book("ABIERTA", area);
    if (borrowed && borrowed->isLogical() && borrowed->asLogical()) {
        restoreIndexes();
        return;
    }
    // The entries are reset so that the next table opened in this area starts with no index list
    // and not marked as borrowed.
    if (Value* indexes = book("INDICES", area)) *indexes = text(" ");
    if (borrowed) *borrowed = Value::logical(false);
    Table::current().close();
}

// The waiting message is shown after each failed try: three tries on a locked record give three
// messages and then the final one.
bool lockRecord(int tries) {
    // RLOCK by name: the operator's record locks all pass through it, so a script may stand in
    // for it (the way a posting is cut short at its n-th lock).
    return inRounds(
        tries, [] { return rtCall("RLOCK").asLogical(); }, [] { alert("Registro bloqueado. por favor espere ..."); },
        rt::uiText<u8"Registro no está disponible.">);
}

bool addRecord(int tries) {
    return inRounds(
        tries,
        [] {
            // Success is judged by the flag alone. Left over from an earlier failure, it would
            // make a good append look failed, and the retry would add a second blank record.
            clearNetErr();
            Table::current().appendAlone();
            return !netErr();
        },
        [] {}, "NO PUEDE INCLUIR REGISTRO");
}

void registerTableAccessFunctions() {
    // Scripts reach these functions by the names listed, so a changed name breaks its callers at
    // run time. restoreIndexes takes no frame and returns nothing, hence its wrapper.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ABRIR", fnAbrir}, {"SET_INDEX", fnSetIndex}, {"CERRAR", fnCerrar},
        rt::defineProcedure<restoreIndexes>("RECU_IND"), {"USADA", fnUsada}, {"RESEL", fnResel},
        {"REGULAAREA", fnRegulaArea}, {"REC_LOCK", fnRecLock}, {"ADD_REC", fnAddRec}, {"PROTEGER", fnProteger},
        {"DESPROTEGER", fnDesproteger}, {"NETERROR", fnNetError}, {"PACA", fnPaca}, {"AREG", fnAreg},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
