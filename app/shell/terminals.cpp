// NMUSERS: one row per terminal that ever chose the company, ACTIVO "S" while it works in it.
#include "app/shell/terminals.h"

#include <memory>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/semaphore.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "app/shell/windowlibrary.h"

namespace app {

namespace {

using rt::Value;

// Keeps track of which terminals work in a company through the TERMINAL and ACTIVO columns of
// NMUSERS. The maintenance check scans for an active row that is not this terminal's and takes the
// semaphore only when there is none. At exit the terminal's own row is set to "N". Both sides
// compare ids without trailing blanks, and this helper reads a value that is not text as empty.
std::string textOf(const Table& t, const char* field) {
    Value v = t.get(field);
    return v.isString() ? v.str() : std::string();
}

bool anotherActive() {
    ScopedTable users(usersFile(), "tmp", true);
    // A table that cannot be opened counts as no other terminal active, so verifyNoUsers then goes
    // on to the semaphore.
    if (!users.open()) return false;
    const Table& t = *users;
    std::string self = rt::lib::rightTrimmed(terminalKey());
    for (t.goTop(); !t.eof(); t.skip())
        if (rt::lib::rightTrimmed(textOf(t, "TERMINAL")) != self && textOf(t, "ACTIVO") == "S") return true;
    return false;
}

Value fnTerminalesEnUso(rt::Frame&) { return Value::logical(otherTerminalsActive()); }
Value fnVerifUsua(rt::Frame&) { return Value::integer(verifyNoUsers()); }
// FINAL$: the exit procedure: commit and close every table, this terminal inactive, the
// resource library unloaded.
Value fnFinal(rt::Frame&) {
    // Everything is committed and closed first, so markTerminalInactive finds no open "USR" area
    // and opens NMUSERS for itself.
    Table::commitAll();
    Table::closeAll();
    markTerminalInactive();
    if (ui::WindowLibrary* windows = ui::windowLibrary()) windows->freeResources();
    return Value();
}

}  // namespace

std::string usersFile() { return pub::G_CAMINO.text() + "NMUSERS.DBF"; }

std::string terminalKey() { return pub::USER.text().substr(0, 12); }

bool otherTerminalsActive() { return anotherActive(); }

int64_t verifyNoUsers() {
    if (anotherActive()) {
        alert(rt::uiText<u8"Por favor reintente más tarde.;En el momento hay Usuarios usando el Sistema.">, {kAccept}, kAttention);
        return kTerminalsBusy;
    }
    return semLock(5);
}

void markTerminalInactive() {
    // Without a chosen company, or after a failed start, there is no row of this terminal to
    // change.
    if (!var("LSELEEMPRE").asLogical() || var("LERRORINIC").asLogical()) return;
    std::string self = rt::lib::rightTrimmed(terminalKey());
    if (self.empty()) return;
    AreaKeeper keep;
    // An area "USR" already open is used as it is.
    Table users = Table::byAlias("USR");
    // Declared outside the branch so that a table opened here stays open until the function
    // returns; the loop below works through users, which refers to the same area.
    std::unique_ptr<ScopedTable> opened;
    if (users.isOpen()) {
        users.select();
    } else {
        opened = std::make_unique<ScopedTable>(usersFile(), "usr", true);
        users = **opened;
    }
    if (!users.isOpen()) return;
    for (users.goTop(); !users.eof(); users.skip()) {
        if (rt::lib::rightTrimmed(textOf(users, "TERMINAL")) != self) continue;
        if (users.lockAlone()) {
            users.put("ACTIVO", Value::string("N"));
            users.unlockAll();
        }
        // Stops at the first row with this terminal's id, whether or not its lock was obtained.
        break;
    }
}

void registerTerminalsFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TERMINALES_EN_USO", fnTerminalesEnUso}, {"VERIFUSUA", fnVerifUsua},
        rt::defineProcedure<markTerminalInactive>("MIEXIT"), {"FINAL$", fnFinal},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
