// Small public functions: BUFFERKEY, ISDATA, PONDECIM, the debugging boxes CHECKALIAS,
// CHECAEXPRESION, the placeholders ERRORES, OBJETOM and CUR_OFF, and ELIEMP.
#include <string>

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "app/shell/utilities.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/strings.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;

constexpr int kListedAreas = 20;   // CHECKALIAS looks at work areas 1 to 20

// BUFFERKEY() -> the keys waiting in the keyboard buffer as text; the buffer is left empty.
Value fnBufferKey(rt::Frame&) {
    rt::Keyboard& k = rt::keyboard();
    std::string keys;
    while (!k.empty()) keys += static_cast<char>(k.read(false, 0) & 0xFF);
    return Value::string(keys);
}

// ISDATA(c) -> whether the character may stand in a data text: codes 32 to 248 except 219
// and ";".
Value fnIsData(rt::Frame& f) {
    if (!f.arg(1).isString() || f.arg(1).str().empty()) return Value::logical(false);
    int c = static_cast<unsigned char>(f.arg(1).str()[0]);
    return Value::logical(c >= 32 && c <= 248 && c != 219 && c != ';');
}

// PONDECIM(n) -> "." and n nines (the decimal part of a picture); "" for n <= 0.
Value fnPonDecim(rt::Frame& f) {
    if (!f.arg(1).isNumber() || f.arg(1).asInt64() <= 0) return Value::string("");
    return Value::string("." + rt::lib::replicated("9", f.arg(1).asInt64()));
}

// CHECKALIAS([text]): an information box with the text and the aliases of the areas in use.
Value fnCheckAlias(rt::Frame& f) {
    std::string text = f.arg(1).isString() ? f.arg(1).str() : std::string();
    for (int n = 1; n <= kListedAreas; ++n) {
        rt::tables::WorkArea* wa = rt::tables::areas().area(n);
        if (!wa) continue;
        if (!text.empty()) text += "\n";
        text += "Area #: " + std::to_string(n) + " - " + wa->alias();
    }
    rtCall("MSGINFO", {Value::string(text)});
    return Value();
}

// CHECAEXPRESION(n) -> .T. after an information box showing n.
Value fnChecaExpresion(rt::Frame& f) {
    rtCall("MSGINFO", {Value::string("En ChecaEmpresion():\n\n" + msgValueText(f.arg(1)))});
    return Value::logical(true);
}

Value fnCurOff(rt::Frame&) { return Value::integer(0); }

Value fnEliEmp(rt::Frame&) { return Value::logical(deleteCurrentRowAndPack()); }

}  // namespace

// The deletion mark is written and committed before the pack: the pack rewrites the table
// under a temporary name and renames it into place, so a failure there leaves the row only
// marked deleted (hidden from every terminal) and the next pack removes it.
bool deleteCurrentRowAndPack() {
    rt::tables::WorkArea* wa = rt::tables::areas().current();
    if (!wa || wa->eof()) return false;
    bool shared = wa->shared();
    Table t = Table::current();
    if (shared && !t.lock()) return false;
    t.remove();
    t.commit();
    if (shared) {
        t.unlockAll();
        return true;
    }
    t.pack();
    return true;
}

void registerUtilityMiscFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"BUFFERKEY", fnBufferKey}, {"ISDATA", fnIsData}, {"PONDECIM", fnPonDecim}, {"CHECKALIAS", fnCheckAlias},
        {"CHECAEXPRESION", fnChecaExpresion}, {"ERRORES", rt::answerNil}, {"OBJETOM", rt::answerNil},
        {"CUR_OFF", fnCurOff}, {"ELIEMP", fnEliEmp},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
