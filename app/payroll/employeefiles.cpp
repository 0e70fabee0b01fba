// The employee file window's logic: DATOSEMPL, CHECKIFOPENFICHTRB, BUSCADAT1, PANTBUSC and the
// menu rules DESACTIVAMENU4FICHTRB / ACTIVAMENU4FICHTRB.
#include "app/payroll/employeefiles.h"

#include <algorithm>
#include <memory>
#include <span>

#include "app/payroll/employeeform.h"
#include "app/payroll/globals.h"
#include "app/payroll/library.h"
#include "app/shell/dialogroutines.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"
#include "app/shell/windowlibrary.h"

namespace app::payroll {

namespace {

using rt::Value;
using rt::lib::trimmed;

// Keeps the state behind a list of employees: it opens three tables, orders, filters and searches
// the list, and turns menu items and toolbar buttons off while the window is up. openEmployeeFiles
// builds an EmployeeFiles, opens its tables, applies the locks and hands ownership to the screen,
// whose later close() closes the tables and restores menu and toolbar. The chosen order and view
// live in the object, so ensureOpen can rebuild the same list after something else closed the
// tables. Menu changes are made on nodes read from the menu and then applied back. The functions
// at the end make the same operations callable by name.
constexpr int kStandardFields = 52;   // NMCTATRA's fields before the extra ones
constexpr size_t kSearchLength = 30;

// Looks at the node and then at its whole subtree, so a submenu with another caption stays on when
// "&Salir" sits anywhere below it. Prompts are compared exactly, the ampersand included.
bool anyKept(const MenuNode& n) {
    const auto& kept = employeeFilesMenuKept();
    if (std::find(kept.begin(), kept.end(), n.prompt) != kept.end()) return true;
    return std::any_of(n.items.begin(), n.items.end(), anyKept);
}

void lockNodes(std::vector<MenuNode>& nodes) {
    for (MenuNode& n : nodes) {
        // Each node is judged by itself and what lies below it, not by its parent: an item under a
        // kept caption goes off unless it is kept too.
        n.enabled = anyKept(n);
        lockNodes(n.items);
    }
}

bool restoreNodes(std::vector<MenuNode>& nodes) {
    bool employeesDenied = false;
    for (MenuNode& n : nodes) {
        // The state comes from the right alone, not from what was on before the lock, so the lock
        // has nothing to save.
        n.enabled = n.right != 0;
        // Only an item without a submenu counts here; a denied caption with items below it does
        // not raise the result.
        if (!n.enabled && n.items.empty() && n.prompt == "&Trabajadores") employeesDenied = true;
        // The call also sets the enabled state of the nodes below, so it must run for every node
        // even once the result is already true.
        if (restoreNodes(n.items)) employeesDenied = true;
    }
    return employeesDenied;
}

const rt::Selector kEnable("Enable"), kDisable("Disable");

void switchButtons(const std::vector<std::string>& holders, const rt::Selector& sel) {
    for (const std::string& h : holders) {
        // The name is looked up at each call, so a button that does not exist at that moment is
        // passed over.
        Value b = var(h);
        if (b.isObject()) sel.sendIf(b);
    }
}

// The tables of the window, in the order they are opened: {alias, index variables}.
struct WindowTable {
    // The alias is also the name of the variable that holds the table's path; openTables reads it
    // with textVar.
    const char* alias;
    std::vector<const char*> indexes;
};
// The sequence matters: tables open from first to last and close in reverse. The four indexes of
// NMCTATRA must keep their places too, because setEmployeeOrder picks them by number 1 to 4.
const std::vector<WindowTable>& windowTables() {
    static const std::vector<WindowTable> tables{
        {"NMCAMTRA", {}},
        {"NMFAMI", {"NMFAMIX1"}},
        {"NMCTATRA", {"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}},
    };
    return tables;
}

Table employees() { return Table::byAlias("NMCTATRA"); }

// The window that is open: brought forward; false when there is none.
bool bringOpenWindowForward() {
    std::optional<Value> window = openChildWindow(kEmployeeFilesTitle);
    if (!window) return false;
    // A window found without an object still counts as open, so no second one is started; it just
    // cannot be given the focus.
    if (window->isObject()) app::sel::SetFocus(*window);
    return true;
}

// Reads the menu, changes the nodes and applies them in one go; without a menu on the window side
// nothing happens. LDISABLBTNFICHTRN is only ever set to true here, so a restore that finds the
// item allowed leaves the flag as it was.
void applyMenu(bool lock) {
    MainMenuAccess* menu = ui::screen<MainMenuAccess>();
    if (!menu) return;
    std::vector<MenuNode> nodes = menu->read();
    if (lock) {
        lockMenuForEmployeeFiles(nodes);
    } else if (restoreMenuAfterEmployeeFiles(nodes)) {
        pub::LDISABLBTNFICHTRN.set(Value::logical(true));
    }
    menu->apply(nodes);
}

}  // namespace

// --- the list ---

const std::vector<EmployeeColumn>& employeeColumns() {
    // The position in this list is the column number employeeCell switches on, so a column added
    // or moved here needs the same change there.
    static const std::vector<EmployeeColumn> columns{
        {rt::uiText<u8"Código">, 80}, {"Apellidos", 190}, {"Nombres", 190},
        {rt::uiText<u8"Cédula">, 100}, {"Cargo", 220},    {"Departamento", 220},
    };
    return columns;
}

std::string joinedWords(std::initializer_list<std::string> words) {
    std::string out;
    for (const std::string& w : words) {
        // Words are trimmed before the empty test, so a field of blanks adds no separator: "PEREZ
        // " and "   " give "PEREZ", not "PEREZ ".
        std::string t = trimmed(w);
        if (t.empty()) continue;
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

std::string employeeCell(const Table& t, size_t column) {
    switch (column) {
        case 0: return t.text("CODTRA");
        case 1: return joinedWords({t.text("APELLIDO"), t.text("APELLIDO2")});
        case 2: return joinedWords({t.text("NOMBRE"), t.text("NOMBRE2")});
        case 3: return t.text("CEDULA");
        case 4: return t.text("CARGO");
        case 5: return t.text("DEPTO");
        default: return std::string();
    }
}

std::string employeeFullName(const Table& t) {
    return joinedWords({t.text("NOMBRE"), t.text("NOMBRE2"), t.text("APELLIDO"), t.text("APELLIDO2")});
}

bool openEmployeeEntryTables(const std::vector<ScreenTable>& tables) {
    // On failure the function leaves before touching XDESDE, XHASTA or the selected area.
    if (!openScreenTables(tables)) return false;
    Table employees = Table::byAlias("NMCTATRA");
    employees.order(1);
    employees.goTop();
    pub::XDESDE.set(Value::date(0));
    pub::XHASTA.set(Value::date(0));
    Table::byAlias("NMFECNOM").select();
    return true;
}

int64_t employeeRowColour(const std::string& condition) {
    return trimmed(condition) == "L" ? kSettledRowColour : kEmployeeRowColour;
}

const std::vector<std::string>& employeeOrderChoices() {
    // The position of a choice plus one is the table order: "Cédula" is choice 2 and order 3.
    static const std::vector<std::string> choices{rt::uiText<u8"Código">, "Apellido", rt::uiText<u8"Cédula">,
                                                  "Departamento"};
    return choices;
}

const std::vector<std::string>& employeeViewChoices() {
    static const std::vector<std::string> choices{"Todos", "Activos", "Liquidados"};
    return choices;
}

bool inEmployeeView(EmployeeView view, const std::string& condition) {
    // Only "L" means settled; a blank or any other code counts as active, so Active and Settled
    // together cover every row.
    const bool settled = trimmed(condition) == "L";
    switch (view) {
        case EmployeeView::Active: return !settled;
        case EmployeeView::Settled: return settled;
        case EmployeeView::All: break;
    }
    return true;
}

void setEmployeeOrder(const Table& t, int choice) {
    // Out-of-range choices are pulled in before the shift to 1-based orders: -1 gives order 1, 2
    // gives order 3 and 9 gives order 4.
    t.order(std::clamp(choice, 0, 3) + 1);
    t.goTop();
}

void setEmployeeView(const Table& t, EmployeeView view) {
    // The filter calls work on the current area, so they have to run inside the table's own area.
    withArea(t, [&] {
        if (view == EmployeeView::All) {
            rt::tables::current::clearFilter();
            return;
        }
        // The condition is read from the row as a value: no text of the data is compiled.
        const int area = t.area(), field = t.fieldIndex("COND_EMP");
        // The block runs later, row by row, after this function has returned; that is why it
        // captures the area, field number and view by value. A field that is not a string is
        // tested as empty text and so counts as active.
        Value test = rt::nativeBlock([area, field, view](rt::Frame&) {
            Value v = Table(area).getAt(field);
            return Value::logical(inEmployeeView(view, v.isString() ? v.str() : std::string()));
        });
        rt::tables::current::setFilter(test, view == EmployeeView::Settled ? "Cond_Emp==[L]" : "Cond_Emp<>[L]");
    });
    // Setting a filter does not move the row pointer, which could otherwise rest on a row the new
    // view hides.
    t.goTop();
}

bool searchEmployee(const Table& t, const std::string& text, SearchBy by) {
    // Taken before the order and position change, so a failed search can return to this row.
    const int64_t before = t.recNo();
    std::string sought = rt::upperName(text).substr(0, kSearchLength);
    // The values of SearchBy are the order numbers themselves, so Identity seeks in order 3. The
    // order stays changed whether or not a row is found; restoreOrder puts the window's own order
    // back.
    t.order(static_cast<int>(by));
    // Empty text never reaches the seek and is reported like any text that is not found.
    bool found = !sought.empty() && t.seek(Value::string(sought)) && !t.eof();
    if (!found) {
        alert(kNotFound, {kAccept}, kSearchFailedTitle);
        // The window may have closed its tables while the message was up.
        if (t.isOpen()) t.goTo(before);
    }
    return found;
}

// False covers a closed table, a missing screen, a dialog left without accepting and a search
// without result; only the last one shows a message.
bool searchEmployeeFiles() {
    Table t = employees();
    if (!t.isOpen()) return false;
    SearchForm form;
    EmployeeSearchScreen* screen = ui::screen<EmployeeSearchScreen>();
    if (!screen || !screen->ask(form)) return false;
    return searchEmployee(t, form.text, form.by);
}

// --- the main menu ---

const std::vector<std::string>& employeeFilesMenuKept() {
    static const std::vector<std::string> kept{"&Salir", "&Ayuda", rt::uiText<u8"Soporte en &Línea">};
    return kept;
}

void lockMenuForEmployeeFiles(std::vector<MenuNode>& menu) { lockNodes(menu); }

bool restoreMenuAfterEmployeeFiles(std::vector<MenuNode>& menu) { return restoreNodes(menu); }

const std::vector<std::string>& employeeFilesLockedButtons() {
    // OBTNB2 is not listed, so the lock leaves it usable.
    static const std::vector<std::string> buttons{"OBTNB1", "OBTNB3", "OBTNB4", "OBTNB5", "OBTNB6", "OBTNB7"};
    return buttons;
}

// The flags are read at each call, so the rights in force at closing time decide. With only
// LDISABLBTNBACKUP set, the result is the locked list without OBTNB7, which then stays off.
std::vector<std::string> employeeFilesButtonsToRestore() {
    std::vector<std::string> out;
    for (const std::string& b : employeeFilesLockedButtons()) {
        if ((b == "OBTNB3" && pub::LDISABLBTNACTUNOM.logical()) || (b == "OBTNB4" && pub::LDISABLBTNREVENOM.logical()) ||
            (b == "OBTNB7" && pub::LDISABLBTNBACKUP.logical()))
            continue;
        out.push_back(b);
    }
    return out;
}

void lockToolbarForEmployeeFiles() { switchButtons(employeeFilesLockedButtons(), kDisable); }
void restoreToolbarAfterEmployeeFiles() { switchButtons(employeeFilesButtonsToRestore(), kEnable); }

// --- the window ---

bool EmployeeFiles::open() {
    // This test comes before the resets below, because LREG and HOW_LONG still serve the window
    // already open. The caller gets false both here and when a table fails to open, and shows
    // nothing in either case.
    if (bringOpenWindowForward()) return false;
    pub::LREG.set(Value::integer(0));
    pub::HOW_LONG.set(Value::integer(0));
    order_ = 0;
    view_ = EmployeeView::All;
    if (!openTables()) return false;
    // Set only once the tables are open; close() uses it to decide whether the menu and toolbar
    // are to be restored.
    open_ = true;
    return true;
}

bool EmployeeFiles::openTables() {
    setTablePaths();
    AreaKeeper keep;
    // Whichever way an open fails (refused, or the error handler leaving the program's code),
    // the tables opened before it are closed again.
    try {
        for (const WindowTable& wt : windowTables()) {
            std::vector<std::string> bags;
            for (const char* v : wt.indexes) bags.push_back(textVar(v));
            if (!openTable(wt.alias, textVar(wt.alias), "S", bags)) {
                closeTables();
                return false;
            }
            // Recorded only after a successful open, so a failure closes just what this window
            // opened: if NMCTATRA is refused, NMFAMI is closed and then NMCAMTRA.
            opened_.push_back(wt.alias);
        }
    } catch (...) {
        closeTables();
        throw;
    }
    Table t = employees();
    // A table of 60 fields gives 8 extra ones; one with 52 or fewer gives 0, never a negative
    // count.
    pub::HOW_LONG.set(Value::integer(std::max(0, t.fieldCount() - kStandardFields)));
    // Both settings come from the object rather than from defaults, which is how a reopened list
    // gets back the operator's order and view.
    setEmployeeOrder(t, order_);
    if (view_ != EmployeeView::All) setEmployeeView(t, view_);
    return true;
}

bool EmployeeFiles::tablesOpen() const {
    // The count matters after closeTables or a failed reopening: opened_ is then empty and the
    // loop alone would report success.
    if (opened_.size() != windowTables().size()) return false;
    for (const std::string& alias : opened_)
        if (!Table::byAlias(alias).isOpen()) return false;
    return true;
}

// When reopening fails, open_ stays true and opened_ is empty, so the next call tries again.
bool EmployeeFiles::ensureOpen() {
    if (!open_) return false;
    if (tablesOpen()) return true;
    // Something else closed every table under the open window (the terminals' list does):
    // what is left is closed and the window's tables open again in its order and view.
    closeTables();
    return openTables();
}

void EmployeeFiles::closeTables() {
    AreaKeeper keep;
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        Table t = Table::byAlias(*it);
        // A table already closed elsewhere is skipped, but its alias is still dropped from the
        // list below, so calling this twice does no harm.
        if (!t.isOpen()) continue;
        withArea(t, [] { rt::tables::current::clearFilter(); });
        closeTable(*it);
    }
    opened_.clear();
}

void EmployeeFiles::close() {
    closeTables();
    // A second close(), or one after a failed open(), leaves the menu and toolbar alone.
    if (open_) {
        applyMenu(false);
        restoreToolbarAfterEmployeeFiles();
    }
    open_ = false;
}

void EmployeeFiles::chooseOrder(int choice) {
    // Kept even when the table is closed, so that openTables can apply it when the table comes
    // back.
    order_ = std::clamp(choice, 0, 3);
    if (Table t = employees(); t.isOpen()) setEmployeeOrder(t, order_);
}

void EmployeeFiles::chooseView(int choice) {
    // The number is cast straight to the enum, so All, Active, Settled must stay in the same
    // sequence as employeeViewChoices.
    view_ = static_cast<EmployeeView>(std::clamp(choice, 0, 2));
    if (Table t = employees(); t.isOpen()) setEmployeeView(t, view_);
}

void EmployeeFiles::restoreOrder() const {
    // Unlike setEmployeeOrder this does not go to the first row, so the employee a search has
    // found stays current.
    if (Table t = employees(); t.isOpen()) t.order(order_ + 1);
}

bool EmployeeFiles::hasRows() const {
    Table t = employees();
    if (!t.isOpen()) return false;
    const int64_t at = t.recNo();
    // Going to the top honours the filter, so the answer is about the view: a company without
    // settled employees has no rows under Settled.
    t.goTop();
    const bool rows = !t.eof();
    t.goTo(at);
    // The saved position may have been past the last row; the list is then put on its first row
    // instead.
    if (rows && t.eof()) t.goTop();
    return rows;
}

void EmployeeFiles::runForm(const char* action) const {
    AreaKeeper keep;
    // employeeFile works on the current row of NMCTATRA, so that table has to be selected first.
    employees().select();
    std::string a = rt::upperName(action);
    // Only the first letter of the action counts, and an empty action is taken as a change, 'M'.
    employeeFile(a.empty() ? 'M' : a[0]);
}

void EmployeeFiles::print(const Value& grid) const {
    AreaKeeper keep;
    employees().select();
    // IMPRBRW through the browse printer the reports attach: the list's font is Arial 9.
    const Value fontArgs[] = {Value::string("Arial"), Value::integer(0), Value::integer(-9)};
    ui::WindowLibrary* windows = ui::windowLibrary();
    Value font = windows ? windows->makeFont(fontArgs) : Value();
    if (const auto print = reportHooks().printBrowse)
        print(grid, browsePrintTitled("LISTADO RESUMIDO DE TRABAJADORES", font));
    else
        alert(rt::uiText<u8"La impresión de listas (IMPRBRW) no está disponible en esta versión.">, {kAccept}, kAttention);
    // The font was made for this one print and is released after it; without a window library
    // there is none to release.
    if (font.isObject()) app::sel::End(font);
}

void openEmployeeFiles() {
    EmployeeFilesScreen* screen = ui::screen<EmployeeFilesScreen>();
    auto files = std::make_unique<EmployeeFiles>();
    if (!files->open()) return;
    // EmployeeFiles has no destructor that closes its tables, so dropping the pointer without
    // close() would leave them open.
    if (!screen) {   // nothing to show it in
        files->close();
        return;
    }
    // The locks come only after a successful open, so a refused one leaves menu and toolbar as
    // they were.
    applyMenu(true);
    lockToolbarForEmployeeFiles();
    // From here the screen owns the object, and its call to close() is what lifts the locks.
    screen->show(std::move(files));
}

bool employeeFilesClosed() {
    if (!bringOpenWindowForward()) return true;
    alert(kCloseEmployeeFiles, {kAccept}, kAttention);
    return false;
}

namespace {

Value fnDatosEmpl(rt::Frame&) {
    openEmployeeFiles();
    return Value();
}

Value fnCheckIfOpen(rt::Frame&) { return Value::logical(employeeFilesClosed()); }

Value fnBuscaDat1(rt::Frame&) { return Value::logical(searchEmployeeFiles()); }

// PANTBUSC(cText, nOption) over the current area.
Value fnPantBusc(rt::Frame& f) {
    Table t = Table::current();
    if (!t.isOpen()) return Value::logical(false);
    const int64_t option = f.arg(2).isNumber() ? f.arg(2).asInt64() : 1;
    // A missing or non-numeric option has become 1 above, and any number other than 2 or 3 also
    // searches by code.
    const SearchBy by = option == 2 ? SearchBy::Surname : option == 3 ? SearchBy::Identity : SearchBy::Code;
    return Value::logical(searchEmployee(t, f.arg(1).isString() ? f.arg(1).str() : std::string(), by));
}

Value fnDesactivaMenu(rt::Frame&) {
    // Called by name, this changes the menu only; the toolbar buttons keep their state.
    applyMenu(true);
    return Value();
}

Value fnActivaMenu(rt::Frame&) {
    applyMenu(false);
    return Value();
}

}  // namespace

void registerEmployeeFilesFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DATOSEMPL", fnDatosEmpl},
        {"CHECKIFOPENFICHTRB", fnCheckIfOpen},
        {"BUSCADAT1", fnBuscaDat1},
        {"PANTBUSC", fnPantBusc},
        {"DESACTIVAMENU4FICHTRB", fnDesactivaMenu},
        {"ACTIVAMENU4FICHTRB", fnActivaMenu},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
