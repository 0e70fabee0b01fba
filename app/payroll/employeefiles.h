// The employee file window's logic: DATOSEMPL opens the company's employee tables and the MDI
// child "Fichas de Trabajadores" (a list of NMCTATRA with its button bar), and while it is open
// the main menu and the toolbar's posting, reversal, maintenance and backup buttons are off.
// The list's columns, colours, orders, views and the search by code, surname or identity
// number are decided here; the window side (EmployeeFilesScreen) only shows them.
//
// The form that edits one employee is FICHAEMPL(action), called by name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/screenrun.h"
#include "app/shell/table.h"
#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::payroll {

inline constexpr const char* kEmployeeFilesTitle = "Fichas de Trabajadores";
inline constexpr int64_t kSettledRowColour = 250 + 185 * 256 + 185 * 65536;   // RGB(250, 185, 185)
inline constexpr int64_t kEmployeeRowColour = 240 + 240 * 256 + 240 * 65536;  // RGB(240, 240, 240)
inline constexpr int kEmployeeBarButton = 32;   // the bar's buttons are 32 x 32

// --- the list ---

struct EmployeeColumn {
    const char* heading;
    int width;   // pixels
};
// "Código", "Apellidos", "Nombres", "Cédula", "Cargo", "Departamento".
const std::vector<EmployeeColumn>& employeeColumns();
// The words given, trimmed, joined by one blank; empty ones left out.
std::string joinedWords(std::initializer_list<std::string> words);
// The employee's names then surnames (current row of `t`), trimmed and joined by one blank.
std::string employeeFullName(const Table& t);
// The text of column `column` (0-based) for the current row of `t`: surnames and names are
// each joined by one blank and trimmed.
std::string employeeCell(const Table& t, size_t column);
// The row's background: terminated employees (COND_EMP "L") on RGB(250, 185, 185).
int64_t employeeRowColour(const std::string& condition);

// "Ordenado por: " sets the order 1 .. 4 (NMCTTRX1 .. NMCTTRX4).
const std::vector<std::string>& employeeOrderChoices();   // "Código", "Apellido", "Cédula", "Departamento"
// "Ver: " sets the view.
enum class EmployeeView { All, Active, Settled };
const std::vector<std::string>& employeeViewChoices();    // "Todos", "Activos", "Liquidados"
// Whether a row of condition COND_EMP belongs to the view (compared as a value, trimmed).
bool inEmployeeView(EmployeeView view, const std::string& condition);
// The list's order (0-based choice) and view on the table, which then goes to its first row.
void setEmployeeOrder(const Table& t, int choice);
void setEmployeeView(const Table& t, EmployeeView view);

// PANTBUSC: the trimmed, upper-cased text sought in the order of the criterion (1 code,
// 2 surname, 3 identity number; a prefix finds the first row that starts with it). Nothing
// found: "Dato no encontrado!" titled "Busqueda fallada" and the row from before the search.
// The table is left in the criterion's order.
enum class SearchBy { Code = 1, Surname = 2, Identity = 3 };
bool searchEmployee(const Table& t, const std::string& text, SearchBy by);
inline constexpr const char* kNotFound = "Dato no encontrado!";
inline constexpr const char* kSearchFailedTitle = "Busqueda fallada";

// --- entry screens over the employee list ---

// The tables of an entry screen that walks the employees (novelties, monthly variations) opened
// (openScreenTables), NMCTATRA in code order on its first row, the period bounds XDESDE and
// XHASTA cleared and NMFECNOM selected for FULLFECNOM. False when a table could not be opened.
bool openEmployeeEntryTables(const std::vector<ScreenTable>& tables);

// --- the search dialog "Buscar" ---

struct SearchForm {
    SearchBy by = SearchBy::Code;
    std::string text;   // out: up to 30 characters, upper case
};
class EmployeeSearchScreen {
public:
    virtual ~EmployeeSearchScreen() = default;
    virtual bool ask(SearchForm& form) = 0;   // true on "&Ok"
};
// BUSCADAT1: asks and seeks in the employee table; true when a row was found.
bool searchEmployeeFiles();

// --- the main menu while the window is open ---

// One item of the main menu (a submenu's caption with its items).
struct MenuNode {
    std::string prompt;
    int right = 1;        // CARGO: 0 denied
    bool enabled = true;
    std::vector<MenuNode> items;
    rt::Value object;     // the menu item (window side)
};
// The prompts that stay on while the window is open.
const std::vector<std::string>& employeeFilesMenuKept();   // "&Salir", "&Ayuda", "Soporte en &Línea"
// DESACTIVAMENU4FICHTRB: every item off except the kept ones and the submenus that lead to
// them (so the kept items can still be reached).
void lockMenuForEmployeeFiles(std::vector<MenuNode>& menu);
// ACTIVAMENU4FICHTRB: every item on except those whose right is 0; true when such an item is
// "&Trabajadores" (LDISABLBTNFICHTRN is then set).
bool restoreMenuAfterEmployeeFiles(std::vector<MenuNode>& menu);

// The toolbar's buttons off while the window is open: OBTNB1, OBTNB3 .. OBTNB7.
const std::vector<std::string>& employeeFilesLockedButtons();
// The buttons the close turns on again: those the operator's rights leave on (the flags
// LDISABLBTNACTUNOM, LDISABLBTNREVENOM, LDISABLBTNBACKUP keep OBTNB3, OBTNB4, OBTNB7 off).
std::vector<std::string> employeeFilesButtonsToRestore();
// Switches those buttons off (or back on) when they exist.
void lockToolbarForEmployeeFiles();
void restoreToolbarAfterEmployeeFiles();

// The main menu as nodes and back, through the window side; natively none.
class MainMenuAccess {
public:
    virtual ~MainMenuAccess() = default;
    virtual std::vector<MenuNode> read() = 0;
    virtual void apply(const std::vector<MenuNode>& menu) = 0;
};

// --- the window ---

// The tables the window opened, closed again at its end.
class EmployeeFiles {
public:
    // EXISTEWIND finds the open window: it is brought forward and nothing is opened (false).
    // Otherwise the tables (NMCAMTRA, NMFAMI, NMCTATRA with its four orders) are opened; false
    // when one cannot be (those opened are closed again).
    bool open();
    // Every table the window opened closed, the menu and the toolbar restored.
    void close();
    bool isOpen() const { return open_; }
    // Each of the window's tables still open under its alias.
    bool tablesOpen() const;
    // The window's tables open again, in its order and view, when something else closed them
    // while the window was open; false when they cannot be (or the window is closed).
    bool ensureOpen();

    int order() const { return order_; }
    EmployeeView view() const { return view_; }
    void chooseOrder(int choice);
    void chooseView(int choice);
    // The employee table in the window's order again (after a search).
    void restoreOrder() const;
    bool hasRows() const;
    // FICHAEMPL(action) by name; the list is then refreshed by the window.
    void runForm(const char* action) const;
    // The list printed (IMPRBRW, "LISTADO RESUMIDO DE TRABAJADORES", Arial 9), when present.
    void print(const rt::Value& grid) const;

private:
    bool openTables();
    void closeTables();

    std::vector<std::string> opened_;
    bool open_ = false;
    int order_ = 0;
    EmployeeView view_ = EmployeeView::All;
};

class EmployeeFilesScreen {
public:
    virtual ~EmployeeFilesScreen() = default;
    // Makes the MDI child over the open tables; the window keeps `files` and calls its
    // close() when it closes.
    virtual void show(std::unique_ptr<EmployeeFiles> files) = 0;
};

// DATOSEMPL; CHECKIFOPENFICHTRB's test: false (the window brought forward and the operator
// told) when the window is open.
void openEmployeeFiles();
bool employeeFilesClosed();
inline constexpr const char* kCloseEmployeeFiles = "Por favor cierre la ventana  [Fichas de Trabajadores]";

void registerEmployeeFilesFunctions();

}  // namespace app::payroll
