// CHKDUP and CHKSEC.
#include "app/shell/duplicatecheck.h"

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/table.h"
#include "runtime/expr/macro.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;

// DUPLICA: the record found (0: none) against the one the screen edits.
bool isDuplicate(int64_t found, int64_t editing) { return found > 0 && (editing == kAdding || found != editing); }

// The constant false is the answer of the whole test, which lets checked return this call
// directly. The operator has dismissed the message before the caller gets it.
bool refuseDuplicate(const std::string& what) {
    callIfDefined("MSGBEEP");
    alert(what + " ya existe", {kAccept}, rt::uiText<u8"Atención.....!!!">);
    return false;
}

// Runs `find` (which leaves the record found current, or none) and puts the record back.
bool checked(const std::function<int64_t(const Table&)>& find, const std::string& what, int64_t editing) {
    Table t = Table::current();
    // With no table open there is nothing to compare with, so the key counts as free.
    if (!t.isOpen()) return true;
    int64_t saved = t.recNo();
    int64_t found = find(t);
    // The record is put back before the verdict, so it is already current again while the message
    // is on screen. Changing record 7, a find of 7 or 0 passes and a find of 3 is refused; while
    // adding, 7 is refused too.
    t.goTo(saved);
    return isDuplicate(found, editing) ? refuseDuplicate(what) : true;
}

// LREG of the screen that called: -1 while adding, else the record being changed.
int64_t screenRecord() {
    // An LREG that does not hold a number is taken as adding, the stricter case: whatever record
    // is found is then a duplicate.
    Value v = pub::LREG.get();
    return v.isNumber() ? v.asInt64() : kAdding;
}

std::string whatOf(const rt::Frame& f) { return f.arg(2).isString() ? f.arg(2).str() : std::string(); }

Value fnChkDup(rt::Frame& f) { return Value::logical(keyIsFree(f.arg(1), whatOf(f), screenRecord())); }

Value fnChkSec(rt::Frame& f) {
    // Without a condition text nothing is searched and the answer is true, with no message.
    if (!f.arg(1).isString()) return Value::logical(true);
    return Value::logical(conditionTextIsFree(f.arg(1).str(), whatOf(f)));
}

}  // namespace

bool keyIsFree(const Value& key, const std::string& what, int64_t editing) {
    // The 0 stands for "not found", which isDuplicate relies on through its found > 0 test.
    return checked([&](const Table& t) { return t.seek(key) ? t.recNo() : int64_t{0}; }, what, editing);
}

bool conditionIsFree(const std::function<bool()>& matches, const std::string& what, int64_t editing) {
    return checked(
        [&](const Table& t) {
            // The scan moves the current record because the condition is evaluated against it;
            // checked undoes the move.
            for (t.goTop(); !t.eof(); t.skip())
                if (matches()) return t.recNo();
            return int64_t{0};
        },
        what, editing);
}

bool conditionTextIsFree(const std::string& condition, const std::string& what) {
    // The text is compiled once, before the scan, and the block is then evaluated for each record
    // visited.
    Value block = rt::compileBlock(condition);
    return conditionIsFree([&] { return rt::runtime().evalBlock(block).asLogical(); }, what, screenRecord());
}

void registerDuplicateCheckFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"CHKDUP", fnChkDup}, {"CHKSEC", fnChkSec}};
    rt::defineApplication(kFunctions);
}

}  // namespace app
