// QVPAS, LGETPASSWORD and the operator's small boxes (USUAACTUAL, ACERCADE, DERECHOSAUT).
#include "app/shell/login.h"

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/loginform.h"
#include "app/shell/operatorsave.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "runtime/error.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

constexpr int kMostTries = 3;
constexpr const char* kWrongPassword = "Password incorrecto !";
constexpr const char* kNoSecurity = "Sistema de Seguridad no inicializado";

// A selector name with a leading underscore assigns the data member, one without it reads it.
const rt::Selector kUserName("cUsuario"), kSetUserName("_cUsuario"), kSetFolder("_xg_Camino"),
    kSetPassword("_xg_Clave");

// Moves `t` to the first row whose password matches `key` (trimmed, upper case, not empty).
bool findPassword(const Table& t, const std::string& key) {
    // Without this an empty entry would match an operator whose CLAVE is blank.
    if (key.empty()) return false;
    // On success the table is left on the matching row, which rememberOperator() and later
    // rightsOfRow() read; moving it in between would give the operator another's folder or rights.
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && rt::upperName(t.text("CLAVE")) == key) return true;
    return false;
}

// Expects `t` on the operator's row. The text is kept as typed, not in the upper case used to
// compare. When OPSWUS holds no object only the two publics are set.
void rememberOperator(const Table& t, const std::string& typed) {
    std::string folder = t.text("CAMINO");
    Value bag = pub::OPSWUS.get();
    if (bag.isObject()) {
        kSetUserName(bag, {Value::string(t.text("NOMBRE"))});
        kSetFolder(bag, {Value::string(folder)});
        kSetPassword(bag, {Value::string(typed)});
    }
    pub::XG_CAMINO.set(Value::string(folder));
    pub::XG_CLAVE.set(Value::string(typed));
}

// Does not return: the tables are closed and the flag and exit code set before the throw, because
// nothing after it runs.
[[noreturn]] void endRefused() {
    Table::closeAll();
    pub::LERRORINIC.set(Value::logical(true));
    rt::runtime().exitCode = kLoginRefusedExit;
    throw rt::QuitSignal{};
}

// A missing bag, a name that is not text and a blank name all give the kNoSecurity text.
std::string loggedName() {
    Value bag = pub::OPSWUS.get();
    Value name = bag.isObject() ? kUserName(bag) : Value();
    std::string text = name.isString() ? rt::lib::trimmed(name.str()) : std::string();
    return text.empty() ? std::string(kNoSecurity) : text;
}

void showAbout(const std::string& title, const std::string& version) {
    AboutForm form{title, rt::uiText<u8"Versión "> + version};
    if (OperatorBoxes* boxes = ui::screen<OperatorBoxes>()) boxes->showAbout(form);
    else ui::port().inform(ui::Icon::Info, form.title, form.version);
}

using rt::lib::textOf;

Value fnQvPas(rt::Frame&) {
    login();
    return Value();
}

// LGETPASSWORD(@cPassword)
Value fnLGetPassword(rt::Frame& f) {
    std::string typed;
    bool ok = getPassword(typed);
    // The caller's variable is written only on success; after a failed login it keeps the value it
    // had.
    if (ok) f.setRef(1, Value::string(typed));
    return Value::logical(ok);
}

Value fnUsuaActual(rt::Frame&) {
    std::string line = "Usuario: " + loggedName();
    if (OperatorBoxes* boxes = ui::screen<OperatorBoxes>()) boxes->showUser(line);
    else ui::port().inform(ui::Icon::Info, rt::uiText<u8"Atención">, line);
    return Value();
}

Value fnAcercaDe(rt::Frame& f) {
    showAbout(textOf(f.arg(1)), textOf(f.arg(2)));
    return Value();
}

Value fnDerechosAut(rt::Frame&) {
    showAbout(rt::uiText<u8"Kestrune Nómina">, "v.13.01");
    return Value();
}

Value fnClavPsw(rt::Frame&) { return Value::integer(1); }

}  // namespace

bool getPassword(std::string& typed) {
    LoginScreen* screen = ui::screen<LoginScreen>();
    Table t = Table::byAlias("Pas");
    if (!screen || !t.isOpen()) return false;   // no dialog to ask with: the login fails
    // Starts at 1 and is raised before the comparison, so it reads 2, 3 and 4 after the first,
    // second and third press. Only 4 exceeds kMostTries, and the password is compared before that,
    // so a right one on the third press still gets in.
    int tries = 1;
    bool found = false;
    std::string accepted;
    bool closedByPress = screen->run([&](const std::string& text) {
        ++tries;
        if (findPassword(t, rt::upperName(text))) {
            found = true;
            accepted = text;
            return LoginPress::Close;
        }
        if (tries > kMostTries) return LoginPress::Close;
        ui::port().inform(ui::Icon::Alert, rt::uiText<u8"Atención">, kWrongPassword);
        return LoginPress::Retry;
    });
    // Both conditions matter: the third failure closes the dialog by a press with nothing found,
    // and closing the dialog any other way returns false from run().
    if (!closedByPress || !found) return false;
    typed = accepted;
    rememberOperator(t, typed);
    return true;
}

// Reads the row the area is on, so the caller positions it first. The menu later searches these
// pairs by field name and takes one character of the value as the right.
Value rightsOfRow(const std::string& alias) {
    Table t = Table::byAlias(alias);
    std::vector<Value> pairs;
    for (int i = 1, n = t.fieldCount(); i <= n; ++i)
        pairs.push_back(Value::array({Value::string(t.fieldName(i)), t.getAt(i)}));
    return Value::array(std::move(pairs));
}

void login() {
    // Cleared first, so that a run without operators does not keep an earlier folder.
    pub::XG_CAMINO.set(Value::string(""));
    recoverOperators();   // a save cut short is finished (or undone) before anybody reads
    // Created from its definition when missing, as opening it would otherwise fail and end the
    // program.
    if (!fileExists(kOperatorsTable)) Table::create(kOperatorsTable, tables::structureOf(*tables::findTable(kOperatorsTable)));
    ScopedTable t(kOperatorsTable, "Pas", true);
    if (!t.open()) endRefused();
    t->goTop();
    if (t->eof()) {
        // A text instead of an array of pairs: menuRight() answers 1 for anything that is not an
        // array, which leaves all the options enabled as far as rights go.
        pub::G_PRIOR.set(Value::string("1"));   // no operators: no security
        return;
    }
    std::string typed;
    if (!getPassword(typed)) endRefused();
    // The area is still on the row getPassword() found, and `t` keeps "Pas" open until this
    // function returns, so the rights must be read here.
    pub::G_PRIOR.set(rightsOfRow("Pas"));
}

void registerLoginFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"QVPAS", fnQvPas},           {"LGETPASSWORD", fnLGetPassword}, {"USUAACTUAL", fnUsuaActual},
        {"ACERCADE", fnAcercaDe},     {"DERECHOSAUT", fnDerechosAut},   {"CLAVPSW", fnClavPsw},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
