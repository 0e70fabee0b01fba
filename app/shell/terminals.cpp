// NMUSERS: one row per terminal that ever chose the company, ACTIVO "S" while it works in it.
#include "app/shell/terminals.h"

#include <memory>

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/semaphore.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;

Value call(std::string_view name, std::initializer_list<Value> args = {}) { return rt::runtime().call(name, args); }

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string field(const char* name) {
    Value v = call("FIELDGET", {call("FIELDPOS", {Value::string(name)})});
    return v.isString() ? v.str() : std::string();
}

// The company's NMUSERS opened shared in a new area under `alias`, the previous area kept to
// go back to; closed (and the previous area selected) on destruction.
class UsersTable {
public:
    explicit UsersTable(const char* alias) : previous_(call("SELECT")) {
        std::string file = textVar("G_CAMINO") + "NMUSERS.DBF";
        if (!fileExists(file)) return;
        open_ = call("DBUSEAREA", {Value::logical(true), Value(), Value::string(file), Value::string(alias),
                                   Value::logical(true)})
                    .asLogical();
    }
    ~UsersTable() {
        if (open_) call("DBCLOSEAREA");
        call("DBSELECTAREA", {previous_});
    }
    UsersTable(const UsersTable&) = delete;
    UsersTable& operator=(const UsersTable&) = delete;
    bool open() const { return open_; }

private:
    Value previous_;
    bool open_ = false;
};

bool anotherActive() {
    UsersTable users("tmp");
    if (!users.open()) return false;
    std::string self = trimmed(terminalKey());
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (trimmed(field("TERMINAL")) != self && field("ACTIVO") == "S") return true;
    return false;
}

Value fnTerminalesEnUso(rt::Frame&) { return Value::logical(otherTerminalsActive()); }
Value fnVerifUsua(rt::Frame&) { return Value::integer(verifyNoUsers()); }
Value fnMiExit(rt::Frame&) {
    markTerminalInactive();
    return Value();
}

// FINAL$: the exit procedure: commit and close every table, this terminal inactive, the
// resource library unloaded.
Value fnFinal(rt::Frame&) {
    callIfDefined("DBCOMMITALL");
    callIfDefined("DBCLOSEALL");
    markTerminalInactive();
    callIfDefined("FREERESOURCES");
    return Value();
}

}  // namespace

std::string terminalKey() { return textVar("USER").substr(0, 12); }

bool otherTerminalsActive() { return anotherActive(); }

int64_t verifyNoUsers() {
    if (anotherActive()) {
        alert(rt::uiText<u8"Por favor reintente más tarde.;En el momento hay Usuarios usando el Sistema.">, {kAccept}, kAttention);
        return kTerminalsBusy;
    }
    return semLock(5);
}

void markTerminalInactive() {
    if (!getVar("LSELEEMPRE").asLogical() || getVar("LERRORINIC").asLogical()) return;
    std::string self = trimmed(terminalKey());
    if (self.empty()) return;
    // An area "USR" already open is used as it is.
    bool borrowed = call("SELECT", {Value::string("USR")}).asInt64() > 0;
    Value previous = call("SELECT");
    std::unique_ptr<UsersTable> users;
    if (borrowed) call("DBSELECTAREA", {Value::string("USR")});
    else users = std::make_unique<UsersTable>("usr");
    if (borrowed || users->open()) {
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            if (trimmed(field("TERMINAL")) != self) continue;
            if (call("RLOCK").asLogical()) {
                call("FIELDPUT", {call("FIELDPOS", {Value::string("ACTIVO")}), Value::string("N")});
                call("DBUNLOCK");
            }
            break;
        }
    }
    users.reset();
    call("DBSELECTAREA", {previous});
}

void registerTerminalsFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineApplication("TERMINALES_EN_USO", fnTerminalesEnUso);
    s.defineApplication("VERIFUSUA", fnVerifUsua);
    s.defineApplication("MIEXIT", fnMiExit);
    s.defineApplication("FINAL$", fnFinal);
}

}  // namespace app
