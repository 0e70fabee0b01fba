// The employee file window's logic over a demo company: the list's cells and colours, the
// views compared as values, the search by code, surname and identity number, the menu and
// toolbar rules while the window is open, the window's tables opened and closed once, and the
// contract data.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "app/payroll/employeecontract.h"
#include "app/payroll/employeefiles.h"
#include "app/shell/calendar.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/screens.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"

namespace {

using apptest::call;
using apptest::text;
using rt::Value;
namespace pay = app::payroll;

// Takes the place of the real window. It keeps ownership of the EmployeeFiles it is handed, so the
// object and its open tables outlive the DATOSEMPL call and a test can go on driving them. The
// count lets a test tell an opening that showed nothing from one that did.
struct FakeWindow : pay::EmployeeFilesScreen {
    std::unique_ptr<pay::EmployeeFiles> files;
    int shown = 0;
    void show(std::unique_ptr<pay::EmployeeFiles> f) override {
        files = std::move(f);
        ++shown;
    }
};

// Answers the search dialog from a script: the queued step edits the SearchForm in place, and what
// it returns becomes the answer of ask, as with an operator who fills the dialog and accepts it.
struct FakeSearch : pay::EmployeeSearchScreen {
    app::ui::ScriptedScreen<pay::SearchForm> script;
    bool ask(pay::SearchForm& f) override { return script.show(f); }
};

class EmployeeFilesTest : public apptest::DemoFolderTest {
protected:
    // The base fixture runs first because the rows below go into its DEMO1 folder. The two
    // registrations let the tests reach DATOSEMPL, BUSCADAT1, ESTANTODOSLOSDATS and the others by
    // name through call.
    void SetUp() override {
        DemoFolderTest::SetUp();
        pay::registerEmployeeFilesFunctions();
        pay::registerEmployeeContractFunctions();
        // Both added employees are settled (COND_EMP "L") and have codes starting with Z, so the
        // view tests can tell them from the fixture's own rows. Z1 has two given names and Z2 two
        // surnames, one for each joined column. Z1 also carries the salary, dates and payroll type
        // that the contract test reads.
        addRow("DEMO1\\NMCTATRA.DBF", {{"CODTRA", text("Z1")}, {"APELLIDO", text("ZULUAGA")}, {"NOMBRE", text("ROSA")},
                                       {"NOMBRE2", text("ELENA")}, {"CEDULA", text("5550001")}, {"COND_EMP", text("L")},
                                       {"CARGO", text("AUXILIAR")}, {"DEPTO", text("VENTAS")}, {"TIP_NOM", text("M")},
                                       {"SUELDO", Value::number(1234567.5, 2)}, {"DIREC1", text("CALLE 1")},
                                       {"FECHA_NAC", call("STOD", {text("19800315")})},
                                       {"FECHA_ING", call("STOD", {text("20200201")})}, {"LUGAR_NAC", text("CALI")}});
        // Z2 has no TIP_NOM on purpose: the contract test uses it for the case where the payroll
        // type is not known.
        addRow("DEMO1\\NMCTATRA.DBF", {{"CODTRA", text("Z2")}, {"APELLIDO", text("ZAPATA")}, {"APELLIDO2", text("RUIZ")},
                                       {"NOMBRE", text("LUIS")}, {"CEDULA", text("5550002")}, {"COND_EMP", text("L")}});
        auto w = std::make_unique<FakeWindow>();
        // The plain pointer is taken before the move, because w is empty afterwards. It is good
        // while the fake stays installed, so nothing may use window_ or search_ once TearDown has
        // replaced the screens.
        window_ = w.get();
        app::ui::installScreen<pay::EmployeeFilesScreen>(std::move(w));
        auto s = std::make_unique<FakeSearch>();
        search_ = s.get();
        app::ui::installScreen<pay::EmployeeSearchScreen>(std::move(s));
    }
    void TearDown() override {
        // The window is closed while the fake that owns it is still installed and before the base
        // fixture is torn down. A test may already have closed it, so close has to accept a second
        // call.
        if (window_->files) window_->files->close();
        app::ui::installScreen<pay::EmployeeFilesScreen>(nullptr);
        app::ui::installScreen<pay::EmployeeSearchScreen>(nullptr);
        DemoFolderTest::TearDown();
    }
    // Opens the window through DATOSEMPL; the fake keeps its tables.
    pay::EmployeeFiles& openWindow() {
        // The count must be exactly 1, so a test can call this helper once. The check is an EXPECT
        // because gtest's ASSERT macros need a function returning void.
        call("DATOSEMPL");
        EXPECT_EQ(window_->shown, 1);
        return *window_->files;
    }
    // The table is looked up by its alias at the time of the call, so this works only while the
    // window, or something else, has NMCTATRA open.
    static app::Table employees() { return app::Table::byAlias("NMCTATRA"); }
    // The codes of the table's rows in its order and view.
    static std::vector<std::string> codes() {
        // The walk leaves the table past its last row. A test that needs a current row afterwards
        // has to seek or go to one again.
        std::vector<std::string> out;
        app::Table t = employees();
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.text("CODTRA"));
        return out;
    }

    FakeWindow* window_ = nullptr;
    FakeSearch* search_ = nullptr;
};

TEST_F(EmployeeFilesTest, ListShowsSixColumnsWithJoinedNamesAndSettledColour) {
    std::vector<std::pair<std::string, int>> headings;
    for (const pay::EmployeeColumn& c : pay::employeeColumns()) headings.emplace_back(c.heading, c.width);
    EXPECT_EQ(headings, (std::vector<std::pair<std::string, int>>{{rt::uiText<u8"Código">, 80},
                                                                   {"Apellidos", 190},
                                                                   {"Nombres", 190},
                                                                   {rt::uiText<u8"Cédula">, 100},
                                                                   {"Cargo", 220},
                                                                   {"Departamento", 220}}));
    openWindow();
    app::Table t = employees();
    ASSERT_TRUE(t.seek(text("Z1")));
    std::vector<std::string> cells;
    // The index is the column's position in employeeColumns: cell 1 joins the two surnames and
    // cell 2 the two given names. A missing second part leaves no trailing blank, so Z1 gives
    // "ZULUAGA" and Z2 gives "ZAPATA RUIZ".
    for (size_t i = 0; i < 6; ++i) cells.push_back(pay::employeeCell(t, i));
    EXPECT_EQ(cells, (std::vector<std::string>{"Z1", "ZULUAGA", "ROSA ELENA", "5550001", "AUXILIAR", "VENTAS"}));
    ASSERT_TRUE(t.seek(text("Z2")));
    EXPECT_EQ(pay::employeeCell(t, 1), "ZAPATA RUIZ");
    // A row colour is one integer with a component in each of its three low bytes: 250 + 185 * 256
    // + 185 * 65536 = 12171770 for a settled employee. The condition may come padded as read from
    // the table, so "L " has to give the same colour as "L".
    EXPECT_EQ(pay::employeeRowColour("L"), 250 + 185 * 256 + 185 * 65536);
    EXPECT_EQ(pay::employeeRowColour("L "), pay::kSettledRowColour);
    EXPECT_EQ(pay::employeeRowColour("A"), 240 + 240 * 256 + 240 * 65536);
    EXPECT_EQ(pay::employeeRowColour(" "), pay::kEmployeeRowColour);
}

TEST_F(EmployeeFilesTest, ViewsKeepOnlyTheirRowsComparingTheCondition) {
    const struct {
        pay::EmployeeView view;
        const char* condition;
        bool in;
    } cases[] = {
        {pay::EmployeeView::All, "L", true},      {pay::EmployeeView::All, "A", true},
        {pay::EmployeeView::Active, "L", false},  {pay::EmployeeView::Active, "V", true},
        {pay::EmployeeView::Active, "L ", false}, {pay::EmployeeView::Settled, "L", true},
        {pay::EmployeeView::Settled, "A", false}, {pay::EmployeeView::Settled, "'L'", false},
    };
    // The rule is tested without a table first. "L " counts as settled, while "'L'" with its
    // quotes does not, because the condition is compared as a value and the quotes are part of
    // that value.
    for (const auto& c : cases) EXPECT_EQ(pay::inEmployeeView(c.view, c.condition), c.in) << c.condition;

    pay::EmployeeFiles& files = openWindow();
    // Counted before a view is chosen, as the later checks are relative to it: 5 rows in all, less
    // Z1 and Z2, leaves 3 active ones. The number given to chooseView is the position in
    // employeeViewChoices, from 0.
    const size_t all = codes().size();
    EXPECT_EQ(all, 5u);
    files.chooseView(2);   // "Liquidados"
    EXPECT_EQ(codes(), (std::vector<std::string>{"Z1", "Z2"}));
    files.chooseView(1);   // "Activos"
    EXPECT_EQ(codes().size(), all - 2);
    for (const std::string& c : codes()) EXPECT_NE(c[0], 'Z');
    files.chooseView(0);
    EXPECT_EQ(codes().size(), all);
}

TEST_F(EmployeeFilesTest, OrderChoicesSetTheFourOrders) {
    EXPECT_EQ(pay::employeeOrderChoices(),
              (std::vector<std::string>{rt::uiText<u8"Código">, "Apellido", rt::uiText<u8"Cédula">, "Departamento"}));
    EXPECT_EQ(pay::employeeViewChoices(), (std::vector<std::string>{"Todos", "Activos", "Liquidados"}));
    pay::EmployeeFiles& files = openWindow();
    // Choices count from 0 and the table's orders from 1, so choice 3, the department, must set
    // order 4.
    for (int choice = 0; choice < 4; ++choice) {
        files.chooseOrder(choice);
        EXPECT_EQ(employees().currentOrder(), choice + 1);
    }
    files.chooseOrder(1);
    // By code Z2 would come last, so Z1 at the end shows that the rows really follow the surname.
    EXPECT_EQ(codes().back(), "Z1");   // ZULUAGA sorts last by surname
}

TEST_F(EmployeeFilesTest, SearchFindsByCodeSurnamePrefixAndIdentityAndKeepsTheRowWhenNothingIsFound) {
    pay::EmployeeFiles& files = openWindow();
    app::Table t = employees();
    // The typed text is trimmed and its case ignored for a code (" z2 " finds Z2), and the
    // beginning of a surname is enough ("ZULU" finds ZULUAGA).
    const struct {
        pay::SearchBy by;
        const char* typed;
        const char* code;
    } hits[] = {
        {pay::SearchBy::Code, " z2 ", "Z2"},
        {pay::SearchBy::Surname, "ZULU", "Z1"},
        {pay::SearchBy::Identity, "5550002", "Z2"},
    };
    for (const auto& h : hits) {
        // Each search starts from the top row, so the row left by the search before cannot pass
        // for a hit.
        t.goTop();
        EXPECT_TRUE(pay::searchEmployee(t, h.typed, h.by)) << h.typed;
        EXPECT_EQ(t.text("CODTRA"), h.code);
    }
    // The searches above may have left another order in force, and the seek by code needs the code
    // order. The row found here is the one the failed search must come back to.
    t.order(1);
    ASSERT_TRUE(t.seek(text("Z1")));
    const int64_t before = t.recNo();
    EXPECT_FALSE(pay::searchEmployee(t, "NADIE", pay::SearchBy::Surname));
    EXPECT_EQ(t.recNo(), before);
    EXPECT_TRUE(shownMessage(pay::kNotFound));
    // BUSCADAT1 through its dialog; the window then puts its own order back.
    search_->script.then([](pay::SearchForm& f) {
        f.by = pay::SearchBy::Surname;
        f.text = "ZAPATA";
        return true;
    });
    EXPECT_TRUE(call("BUSCADAT1").asLogical());
    EXPECT_EQ(t.text("CODTRA"), "Z2");
    // BUSCADAT1 searched by surname, but the window is still on its first choice, so its own order
    // is 1. Whoever runs a search from the window has to call restoreOrder afterwards for the list
    // to keep its order.
    files.restoreOrder();
    EXPECT_EQ(t.currentOrder(), 1);
    // PANTBUSC by name on the current area.
    t.select();
    EXPECT_TRUE(call("PANTBUSC", {text("5550001"), Value::integer(3)}).asLogical());
    EXPECT_EQ(t.text("CODTRA"), "Z1");
}

// The window closed (its tables with it) while the search's "not found" message is up, as a
// close posted to it arrives then: the search answers nothing found and touches no closed table.
TEST_F(EmployeeFilesTest, ASearchWhoseWindowClosesDuringItsMessageTouchesNoClosedTable) {
    pay::EmployeeFiles& files = openWindow();
    // A message port that runs a callback before it answers, which puts the closing of the window
    // in the middle of the search, at the point where the message is up.
    struct ClosingPort : app::ui::ScriptedPort {
        std::function<void()> closing;
        int choose(const app::ui::Choice& c) override {
            // The exchange empties the member before the callback runs, so a message shown during
            // the close, or after it, does not close the window a second time.
            if (closing) std::exchange(closing, nullptr)();
            return ScriptedPort::choose(c);
        }
    };
    auto closingPort = std::make_unique<ClosingPort>();
    closingPort->closing = [&files] { files.close(); };
    ClosingPort& shown = *closingPort;
    std::unique_ptr<app::ui::Port> previous = app::ui::installPort(std::move(closingPort));
    // Starts as true so that the false expected below can only come from the search itself.
    bool found = true;
    EXPECT_NO_THROW(found = pay::searchEmployee(employees(), "NADIE", pay::SearchBy::Surname));
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown()[0].message, pay::kNotFound);
    // Putting the old port back drops the ClosingPort, so its recorded messages have to be checked
    // before this line.
    app::ui::installPort(std::move(previous));
    EXPECT_FALSE(found);
    // Shows that the close really took place during the search; without it the test would pass for
    // an ordinary miss.
    EXPECT_FALSE(app::aliasInUse("NMCTATRA"));
}

TEST_F(EmployeeFilesTest, WindowOpensItsTablesOnceAndClosesThemAll) {
    pay::EmployeeFiles& files = openWindow();
    for (const char* alias : {"NMCTATRA", "NMFAMI", "NMCAMTRA"}) EXPECT_TRUE(app::aliasInUse(alias)) << alias;
    EXPECT_EQ(app::var("HOW_LONG").asInt64(), employees().fieldCount() - 52);
    EXPECT_EQ(app::var("LREG").asInt64(), 0);
    // A view is set before the close so that closing is also tried with the rows restricted.
    files.chooseView(2);
    files.close();
    for (const char* alias : {"NMCTATRA", "NMFAMI", "NMCAMTRA"}) EXPECT_FALSE(app::aliasInUse(alias)) << alias;
    EXPECT_FALSE(files.isOpen());
}

// A table that cannot be opened ends DATOSEMPL without a window, and the tables opened before
// it are closed again.
TEST_F(EmployeeFilesTest, AMissingTableLeavesNothingOpen) {
    std::filesystem::remove(folder() / "DEMO1" / "NMFAMI.DBF");
    // Answers are queued before the call, because the error question is asked and answered inside
    // DATOSEMPL.
    port().answer(static_cast<int>(app::ui::ErrorChoice::Omit));   // the open error: "&Omitir"
    call("DATOSEMPL");
    EXPECT_EQ(window_->shown, 0);
    for (const char* alias : {"NMCTATRA", "NMFAMI", "NMCAMTRA"}) EXPECT_FALSE(app::aliasInUse(alias)) << alias;
    // Left through "&Salir": the same, the error going on to the caller.
    port().answer(static_cast<int>(app::ui::ErrorChoice::Exit));
    EXPECT_ANY_THROW(call("DATOSEMPL"));
    EXPECT_FALSE(app::aliasInUse("NMCAMTRA"));
}

// A menu of the demo's shape: the kept items stay reachable, every other item is off, and
// the restore gives back what the rights allow.
TEST(EmployeeFilesMenu, OnlyTheKeptItemsAndTheirSubmenusStayOnAndTheRightsComeBack) {
    using pay::MenuNode;
    // An item is enabled with right 1 unless told otherwise. Trabajadores, with right 0, starts
    // enabled too, so the restore has to work from the rights and not from the state before the
    // lock.
    auto item = [](const char* p, int right = 1) { return MenuNode{p, right, true, {}, {}}; };
    std::vector<MenuNode> menu{
        MenuNode{"&Empresa", 1, true, {item("&Seleccionar"), item("&Salir")}, {}},
        MenuNode{rt::uiText<u8"&Nómina">, 1, true, {item("&Trabajadores", 0), item("&Conceptos")}, {}},
        MenuNode{"A&yuda", 1, true, {item("&Ayuda"), item(rt::uiText<u8"Soporte en &Línea">)}, {}},
    };
    pay::lockMenuForEmployeeFiles(menu);
    std::vector<std::string> on;
    // The walk goes into the items of a disabled menu as well, so an item left on under Nómina
    // would be seen.
    std::function<void(const std::vector<MenuNode>&)> collect = [&](const std::vector<MenuNode>& nodes) {
        for (const MenuNode& n : nodes) {
            if (n.enabled) on.push_back(n.prompt);
            collect(n.items);
        }
    };
    collect(menu);
    // Empresa stays on because it leads to Salir, which is kept, while Seleccionar beside it goes
    // off. Nómina has no kept item and goes off with its whole submenu.
    EXPECT_EQ(on, (std::vector<std::string>{"&Empresa", "&Salir", "A&yuda", "&Ayuda", rt::uiText<u8"Soporte en &Línea">}));
    EXPECT_TRUE(pay::restoreMenuAfterEmployeeFiles(menu));
    on.clear();
    collect(menu);
    // The menu has 9 entries, 3 headings and 6 items, and Trabajadores alone lacks its right,
    // which leaves 8.
    EXPECT_EQ(on.size(), 8u);
    EXPECT_FALSE(menu[1].items[0].enabled);
    // With the right given the answer turns from true to false: in these two cases it is true
    // while an entry is denied and false when none is.
    menu[1].items[0].right = 1;
    EXPECT_FALSE(pay::restoreMenuAfterEmployeeFiles(menu));
}

// The close gives back only the buttons the operator's rights allow.
TEST_F(EmployeeFilesTest, ToolbarComesBackWithoutTheButtonsTheRightsDeny) {
    EXPECT_EQ(pay::employeeFilesLockedButtons(),
              (std::vector<std::string>{"OBTNB1", "OBTNB3", "OBTNB4", "OBTNB5", "OBTNB6", "OBTNB7"}));
    for (const char* f : {"LDISABLBTNACTUNOM", "LDISABLBTNREVENOM", "LDISABLBTNBACKUP"}) app::setPublic(f, Value::logical(false));
    EXPECT_EQ(pay::employeeFilesButtonsToRestore(), pay::employeeFilesLockedButtons());
    // A true flag means that the button is denied. These two flags together take OBTNB3 and OBTNB7
    // out of the six locked buttons; the order of the others is kept.
    app::setPublic("LDISABLBTNACTUNOM", Value::logical(true));
    app::setPublic("LDISABLBTNBACKUP", Value::logical(true));
    EXPECT_EQ(pay::employeeFilesButtonsToRestore(), (std::vector<std::string>{"OBTNB1", "OBTNB4", "OBTNB5", "OBTNB6"}));
}

TEST_F(EmployeeFilesTest, ContractTakesTheEmployeesDataAndTellsWhenItIsComplete) {
    Value bag = pay::newContractBag();
    pay::ContractForm form = pay::contractFormOf(bag);
    EXPECT_EQ(form.fields[0].size(), 10u);            // today, "dd-mm-yyyy"
    EXPECT_EQ(form.fields[8], std::string(200, ' '));  // the salary's blanks
    EXPECT_FALSE(pay::contractComplete(form));
    EXPECT_FALSE(call("ESTANTODOSLOSDATS").asLogical());   // ODATCONTR not made yet

    openWindow();
    ASSERT_TRUE(employees().seek(text("Z1")));
    // Copies the current row of the named table into the form, so the seek has to come first.
    // Texts are padded to the width of their field, dates become dd-mm-yyyy and the salary
    // 1234567.5 becomes "1,234,567.50".
    pay::takeEmployeeIntoContract("NMCTATRA", form);
    auto trimmedField = [&](size_t i) { return rt::lib::rightTrimmed(form.fields[i]); };
    EXPECT_EQ(form.fields[1], app::padRight("ROSA ELENA ZULUAGA", 50));
    EXPECT_EQ(form.fields[3], app::padRight("5550001", 20));
    EXPECT_EQ(trimmedField(2), "CALLE 1");
    EXPECT_EQ(form.fields[4], "15-03-1980");
    EXPECT_EQ(form.fields[10], "01-02-2020");
    EXPECT_EQ(trimmedField(5), "CALI");
    EXPECT_EQ(form.fields[6], std::string(30, ' '));
    EXPECT_EQ(form.fields[8], app::padRight("1,234,567.50", 100));
    EXPECT_EQ(form.fields[9], "Mensual");
    EXPECT_EQ(form.fields[11], std::string(50, ' '));
    EXPECT_FALSE(pay::contractComplete(form));   // nationality and places still blank
    form.fields[6] = "COLOMBIANA";
    form.fields[11] = "BOGOTA";
    form.fields[12] = "BOGOTA";
    EXPECT_TRUE(pay::contractComplete(form));
    // A date left as its empty mask counts as missing, although its dashes make it more than
    // blanks.
    form.fields[4] = "  -  -    ";
    EXPECT_FALSE(pay::contractComplete(form));
    form.fields[4] = "15-03-1980";
    // The public refers to the same bag, so what putContractForm writes afterwards is what
    // ESTANTODOSLOSDATS reads.
    app::setPublic("ODATCONTR", bag);
    pay::putContractForm(bag, form);
    EXPECT_TRUE(call("ESTANTODOSLOSDATS").asLogical());
    ASSERT_TRUE(employees().seek(text("Z2")));
    pay::takeEmployeeIntoContract("NMCTATRA", form);
    // The form still held "Mensual" from Z1. An employee without a payroll type has to overwrite
    // it with "Definir" and not leave the value of the one before.
    EXPECT_EQ(form.fields[9], "Definir");
}

}  // namespace
