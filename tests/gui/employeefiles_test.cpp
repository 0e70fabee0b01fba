// The employee file window inside the main window over a demo program folder: opened from the
// toolbar's "Fichas de Trabajadores" button; while it is open only "&Salir", "&Ayuda" and
// "Soporte en &Línea" are on in the menu and the date, posting, reversal, maintenance, reindex
// and backup buttons are off, all back on its close; a second DATOSEMPL brings it forward and
// opens no table; "Liquidados" lists only settled employees; "Buscar" by code and by surname;
// the list on the screen with a settled row in its colour; the close box gives everything back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/library.h"
#include "app/shell/dialogs.h"
#include "app/shell/entry.h"
#include "app/shell/errorhandler.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedport.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/objdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/menus/tmenuitemdata.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/cellrecorder.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace employeefiles_test {

using namespace guitest;
using rt::Value;
namespace pay = app::payroll;

using rt::lib::call;
using rt::lib::text;

// A row appended to a demo company's employee table, its four index files kept.
void addEmployee(const char* code, const char* surname, const char* condition) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTATRA.DBF"), text("ADDEMP"), Value::logical(false)});
    for (const app::tables::Tag& tag : app::tables::findTable("NMCTATRA.DBF")->tags)
        call("ORDLISTADD", {text("DEMO1\\" + tag.bag)});
    call("DBAPPEND");
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CODTRA", code}, {"APELLIDO", surname}, {"NOMBRE", "ROSA"}, {"COND_EMP", condition}, {"CEDULA", "5550001"}})
        call("FIELDPUT", {call("FIELDPOS", {text(f)}), text(v)});
    call("DBCLOSEAREA");
}

class EmployeeFilesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        call("SETRESOURCES", {text("RORER.DLL")});
        app::registerShellFunctions();
        app::payroll::attachPayrollToCompanies();
        app::payroll::registerPayrollDateFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        previousPort_ = app::ui::installPort(std::make_unique<app::ui::ScriptedPort>());
        previousFolder_ = std::filesystem::current_path();
        folder_ = testsupport::scratchDir();
        std::string error;
        ASSERT_TRUE(app::demo::createProgramFolder(folder_.string(), app::demo::Options{1, 5}, error)) << error;
        std::filesystem::current_path(folder_);
        addEmployee("Z1", "ZULUAGA", "L");
        addEmployee("Z2", "ZAPATA", "L");
        app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
        call("SET", {Value::integer(rt::setnum::DateFormat), text("dd-mm-yyyy")});
        for (const char* n : {"PUBLICWIN", "AMBIENTE", "PUBLICAR"}) call(n);
        app::setPublic("G_PRIOR", text("1"));
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder_);
        app::ui::installPort(std::move(previousPort_));
    }

    static HWND frame() { return win::windowOf(app::var("OWIN")); }
    static void press(HWND b) {
        PostMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
        PostMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
    }
    static void pressHolder(const char* holder) { press(win::windowOf(app::var(holder))); }
    static Value employeeWindow() {
        Value found = call("EXISTEWIND", {text(pay::kEmployeeFilesTitle)});
        return found.arr()->items[0].asLogical() ? found.arr()->items[1] : Value();
    }
    static HWND child() { return win::windowOf(employeeWindow()); }
    static Value grid() { return win::getData(employeeWindow(), win::WindowData::oClient); }
    static HWND bar() { return win::windowOf(win::getData(employeeWindow(), win::WindowData::oTop)); }
    // The bar's children (of class `cls`, or all but the combo boxes and labels) from left to right.
    static std::vector<HWND> barChildren(const wchar_t* cls) {
        std::vector<std::pair<LONG, HWND>> found;
        for (HWND h = GetWindow(bar(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            std::wstring c = classOf(h);
            bool wanted = cls ? _wcsicmp(c.c_str(), cls) == 0 : _wcsicmp(c.c_str(), L"ComboBox") != 0 && _wcsicmp(c.c_str(), L"Static") != 0;
            RECT r{};
            GetWindowRect(h, &r);
            if (wanted) found.emplace_back(r.left, h);
        }
        std::sort(found.begin(), found.end());
        std::vector<HWND> out;
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }
    // The bar's n-th button (0 "NUEVO" .. 5 "CERRAR").
    static HWND barButton(size_t n) {
        std::vector<HWND> buttons = barChildren(nullptr);
        return n < buttons.size() ? buttons[n] : nullptr;
    }
    static std::set<std::string> openAliases() {
        std::set<std::string> out;
        for (int a = 1; a <= 60; ++a)
            if (std::string alias = call("ALIAS", {Value::integer(a)}).str(); !alias.empty()) out.insert(alias);
        return out;
    }
    // The prompts of the menu table's items that the frame's menu shows enabled.
    static std::vector<std::string> enabledItems() {
        std::vector<std::string> on;
        HMENU menu = GetMenu(frame());
        for (const Value& pair : app::var("AMENUS").arr()->items) {
            Value item = pair.arr()->items[0];
            UINT id = static_cast<UINT>(win::getData(item, win::MenuItemData::nId).asInt64());
            UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED)))
                on.push_back(win::getData(item, win::MenuItemData::cPrompt).str());
        }
        std::sort(on.begin(), on.end());
        return on;
    }
    static bool topEnabled(int position) {
        return !(GetMenuState(GetMenu(frame()), static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
    }
    static std::vector<bool> lockedButtonsEnabled() {
        std::vector<bool> on;
        for (const std::string& b : pay::employeeFilesLockedButtons()) on.push_back(IsWindowEnabled(win::windowOf(app::var(b))) != FALSE);
        return on;
    }
    // Answers the company pick with the first company, then opens the window.
    static void openFiles(GuiScript& s) {
        s.waitUntil([] { return findWindow(L"#32770", "Seleccione una empresa") != nullptr; }).then([] {
            HWND rows = GetDlgItem(findWindow(L"#32770", "Seleccione una empresa"), 101);
            SendMessageW(rows, LB_SETCURSEL, 0, 0);
            postKey(rows, VK_RETURN);
        });
        s.waitUntil([] { return app::var("OSAYBAR2").isObject() && IsWindowEnabled(win::windowOf(app::var("OBTNB2"))); })
            .then([] { pressHolder("OBTNB2"); })
            .waitUntil([] { return child() != nullptr && IsWindowVisible(child()); });
    }
    static void closeFrame(GuiScript& s) {
        s.then([] { pressHolder("OBTNB13"); })
            .waitUntil([] { return findWindow(L"#32770", app::kChooseTitle) != nullptr; })
            .then([] { clickButton(GetDlgItem(findWindow(L"#32770", app::kChooseTitle), 101)); });
    }
    // The current employee's code.
    static std::string currentCode() { return app::Table::byAlias("NMCTATRA").text("CODTRA"); }
    // The bar's "BUSCAR": `sought` by surname (else by code); `found` gets the code then current.
    static void search(GuiScript& s, const char* sought, bool bySurname, std::string& found) {
        auto dialog = std::make_shared<HWND>(nullptr);
        s.then([] { press(barButton(3)); })
            .waitUntil([dialog] { return (*dialog = findWindow(L"#32770", "Buscar")) != nullptr; })
            .then([dialog, bySurname] {
                if (bySurname) clickButton(GetDlgItem(*dialog, 102));   // "&Apellido" clears the text
            })
            .then([dialog, sought] {   // typed as the operator types it: Home, then each key
                HWND field = GetDlgItem(*dialog, 104);
                SetFocus(field);
                postKey(field, VK_HOME);
                for (const char* c = sought; *c; ++c)
                    postKey(field, 0, static_cast<wchar_t>(static_cast<unsigned char>(*c)));
            })
            .then([dialog] { clickButton(GetDlgItem(*dialog, 400)); })
            // Hidden is not done: the dialog's end hides it and lets waiting messages (this
            // script's ticks among them) run before its loop returns and the seek is made.
            // Once its window is destroyed the search has run; a miss shows its message.
            .waitUntil([dialog] { return !IsWindow(*dialog); })
            .then([&found] {
                if (HWND missed = findWindow(L"#32770", pay::kSearchFailedTitle)) {
                    found = "(" + messageBoxText(missed) + ")";
                    for (HWND b = GetWindow(missed, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
                        if (textOf(b) == "&Aceptar") clickButton(b);
                    return;
                }
                found = currentCode();
            });
    }

private:
    std::unique_ptr<app::ui::Port> previousPort_;
    std::filesystem::path previousFolder_, folder_;
};

TEST_F(EmployeeFilesWindow, MenuAndToolbarAreOffWhileOpenAndASecondOpenOnlyBringsItForward) {
    std::vector<std::string> onWhileOpen, onAfter;
    std::vector<bool> buttonsWhileOpen, buttonsAfter;
    bool empresa = false, nomina = true, ayuda = false, stillOne = false, employeesOpen = true;
    std::set<std::string> aliasesBefore, aliasesAfter;
    std::string title;
    GuiScript s;
    openFiles(s);
    s.then([&] {
         title = textOf(child());
         onWhileOpen = enabledItems();
         buttonsWhileOpen = lockedButtonsEnabled();
         // The help menu is the bar's last entry.
         empresa = topEnabled(0), nomina = topEnabled(1), ayuda = topEnabled(GetMenuItemCount(GetMenu(frame())) - 1);
         // Another window takes the front; DATOSEMPL brings this one back and opens nothing.
         call("CARGASOPORTE");
     })
        // The support window comes to the front; where it cannot hold the browser control it
        // says so in a message, which is answered.
        .waitUntil([] {
            HWND active = reinterpret_cast<HWND>(SendMessageW(GetParent(child()), WM_MDIGETACTIVE, 0, 0));
            return findWindow(L"#32770", rt::uiText<u8"Atención.....">) != nullptr ||
                   textOf(active) == rt::uiText<u8"Kestrune - Soporte En Línea">;
        })
        .then([&] {
            if (HWND box = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) PostMessageW(box, WM_COMMAND, IDOK, 0);
        })
        .waitUntil([] { return findWindow(L"#32770", rt::uiText<u8"Atención.....">) == nullptr; })
        .then([&] {
            aliasesBefore = openAliases();
            call("DATOSEMPL");
            aliasesAfter = openAliases();
        })
        .waitUntil([] {
            HWND client = GetParent(child());
            return reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) == child();
        })
        .then([&] {
            int windows = 0;
            for (const Value& c : rt::send(rt::send(app::var("OWIN"), "oWndClient"), "aWnd").arr()->items)
                if (textOf(win::windowOf(c)) == pay::kEmployeeFilesTitle) ++windows;
            stillOne = windows == 1;
            press(barButton(5));   // "CERRAR"
        })
        .waitUntil([] { return child() == nullptr; })
        .then([&] {
            onAfter = enabledItems();
            buttonsAfter = lockedButtonsEnabled();
            employeesOpen = app::aliasInUse("NMCTATRA");
        });
    closeFrame(s);
    s.run([] { call("INICIAL"); });
    EXPECT_FALSE(s.timedOut());
    EXPECT_EQ(title, pay::kEmployeeFilesTitle);
    std::vector<std::string> kept{"&Ayuda", "&Salir", rt::uiText<u8"Soporte en &Línea">};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(onWhileOpen, kept);
    EXPECT_TRUE(empresa);   // the submenus that lead to them
    EXPECT_TRUE(ayuda);
    EXPECT_FALSE(nomina);
    EXPECT_EQ(buttonsWhileOpen, std::vector<bool>(6, false));
    EXPECT_TRUE(stillOne);
    EXPECT_EQ(aliasesAfter, aliasesBefore);
    EXPECT_GT(onAfter.size(), 20u);
    EXPECT_EQ(buttonsAfter, std::vector<bool>(6, true));
    EXPECT_FALSE(employeesOpen);
}

TEST_F(EmployeeFilesWindow, ListsSettledOnlySearchesAndShowsTheSettledColour) {
    std::set<std::string> shownTexts;
    std::set<int> backs;
    std::string byCode, bySurname;
    int settledPixels = 0, rowPixels = 0, colours = 0;
    bool closedAll = false, buttonsBack = false;
    auto recorder = std::make_shared<CellRecorder>();
    GuiScript s;
    openFiles(s);
    // The list is on the screen once its settled rows show there (the pick it follows may
    // still be leaving the screen).
    s.waitUntil([] {
         HWND g = win::windowOf(grid());
         RECT r{};
         GetWindowRect(g, &r);
         return win::captureScreen(r).countOf(RGB(250, 185, 185)) > 200;
     })
        .then([&] {
         RedrawWindow(child(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
     })
        // The screenshot of the whole list once the redraw shows on the screen (the display may
        // show it some ticks later): the settled rows Z1 and Z2 sort last by code.
        .waitUntil([&] {
         HWND g = win::windowOf(grid());
         RECT r{};
         GetWindowRect(g, &r);
         win::ScreenImage shot = win::captureScreen(r);
         settledPixels = shot.countOf(RGB(250, 185, 185));
         rowPixels = shot.countOf(RGB(240, 240, 240));
         return settledPixels > 200 && rowPixels > 200;
     })
        .then([&] {
         std::filesystem::create_directories("screenshots");
         colours = saveShown(GetDesktopWindow(), "screenshots/employeefiles.bmp");
         // "Ver: " "Liquidados".
         HWND view = barChildren(L"ComboBox").at(1);
         SendMessageW(view, CB_SETCURSEL, 2, 0);
         SendMessageW(GetParent(view), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view));
     })
        .then([&] {
            recorder->clear();
            RedrawWindow(win::windowOf(grid()), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            for (const CellCall& c : recorder->ofKind(0))
                if (!c.text().empty()) {
                    shownTexts.insert(c.text());
                    backs.insert(c.back());
                }
            recorder.reset();
        });
    search(s, "zapa", true, bySurname);   // upper-cased as typed
    search(s, "z1", false, byCode);
    // The close box, as the operator closes it.
    s.then([] { PostMessageW(child(), WM_SYSCOMMAND, SC_CLOSE, 0); })
        .waitUntil([] { return child() == nullptr; })
        .then([&] {
            closedAll = !app::aliasInUse("NMCTATRA") && !app::aliasInUse("NMFAMI") && !app::aliasInUse("NMCAMTRA");
            buttonsBack = lockedButtonsEnabled() == std::vector<bool>(6, true);
        });
    closeFrame(s);
    s.run([] { call("INICIAL"); });
    EXPECT_FALSE(s.timedOut());
    EXPECT_GT(settledPixels, 200);
    EXPECT_GT(rowPixels, 200);
    EXPECT_GT(colours, 5);
    // Only the settled rows are listed, on their colour (the focused one on the focus colour).
    std::string listed;
    for (const std::string& t : shownTexts) listed += "[" + t + "]";
    EXPECT_TRUE(shownTexts.count("Z1") && shownTexts.count("Z2")) << listed;
    EXPECT_FALSE(std::any_of(shownTexts.begin(), shownTexts.end(), [](const std::string& t) { return t.rfind("E0", 0) == 0; }));
    EXPECT_TRUE(backs.count(static_cast<int>(RGB(250, 185, 185))));
    EXPECT_FALSE(backs.count(static_cast<int>(RGB(240, 240, 240))));
    EXPECT_EQ(byCode, "Z1");
    EXPECT_EQ(bySurname, "Z2");
    EXPECT_TRUE(closedAll);
    EXPECT_TRUE(buttonsBack);
}

// The terminals' list (the message bar's terminal item, on while the window is open) closes
// every table when it ends: the list painted right after it, with its tables gone, draws and
// raises nothing; "Nueva ficha" then (it died there on a table no longer open) opens them
// again and shows its form, and the search finds in them.
TEST_F(EmployeeFilesWindow, APaintAfterTheTerminalsListClosedEveryTableDrawsAndTheNextActionReopens) {
    bool errorShown = false, formShown = false, reopened = false, closedAll = false;
    std::string bySurname;
    HWND terminals = nullptr, form = nullptr;
    GuiScript s;
    openFiles(s);
    s.then([] { call("LASTERMINLS"); })
        .waitUntil([&] { return (terminals = findWindow(L"#32770", "Terminales")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(terminals, 103)); })   // "&Salir"
        // The list has gone and LASTERMINLS returned, its tables closed.
        .waitUntil([&] { return findWindow(L"#32770", "Terminales") == nullptr && !app::aliasInUse("NMCTATRA"); })
        .then([&] {
            // The paint that follows the list's close, forced before anything else runs.
            RedrawWindow(win::windowOf(grid()), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            errorShown = findWindow(L"#32770", app::kErrorDialogTitle) != nullptr;
            press(barButton(0));   // "NUEVO"
        })
        .waitUntil([&] { return (form = findWindow(L"#32770", "Inicio Ficha Trabajador")) != nullptr; })
        .then([&] {
            formShown = true;
            PostMessageW(form, WM_CLOSE, 0, 0);
        })
        .waitUntil([] { return findWindow(L"#32770", "Inicio Ficha Trabajador") == nullptr; });
    search(s, "ZAPA", true, bySurname);
    s.then([&] {
         reopened = app::aliasInUse("NMCTATRA") && app::aliasInUse("NMFAMI") && app::aliasInUse("NMCAMTRA");
         PostMessageW(child(), WM_SYSCOMMAND, SC_CLOSE, 0);
     })
        .waitUntil([] { return child() == nullptr; })
        .then([&] { closedAll = !app::aliasInUse("NMCTATRA") && !app::aliasInUse("NMFAMI") && !app::aliasInUse("NMCAMTRA"); });
    closeFrame(s);
    s.run([] { call("INICIAL"); });
    EXPECT_FALSE(s.timedOut());
    EXPECT_FALSE(errorShown);
    EXPECT_TRUE(formShown);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(bySurname, "Z2");
    EXPECT_TRUE(closedAll);
}

// "Liquidados" over a list longer than the window whose settled rows fit in it: the first
// settled employee is current, under the cursor on the first row, and the change of view walks
// those rows once, to draw them (a second walk, to place the cursor or to come back to it,
// would double the rows the grid's skips move).
TEST_F(EmployeeFilesWindow, ASparseViewShowsItsFirstRowUnderTheCursorWalkingItOnce) {
    for (int i = 1; i <= 60; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "A%02d", i);
        addEmployee(code, "ARANGO", i % 6 == 0 ? "L" : "A");
    }
    int64_t rowsFit = 0, rowPos = 0, walked = 0;
    std::string code;
    GuiScript s;
    openFiles(s);
    s.then([&] {
         Value g = grid();
         rowsFit = rt::send(g, "nRowCount").asInt64();
         Value skip = win::getData(g, "bSkip");
         win::setData(g, "bSkip", rt::nativeBlock([skip, &walked](rt::Frame& f) {
             Value moved = rt::runtime().evalBlock(skip, {f.arg(1), f.arg(2)});
             walked += std::llabs(moved.asInt64());
             return moved;
         }));
         HWND view = barChildren(L"ComboBox").at(1);
         SendMessageW(view, CB_SETCURSEL, 2, 0);
         SendMessageW(GetParent(view), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view));
         UpdateWindow(win::windowOf(g));
         rowPos = win::getData(g, "nRowPos").asInt64();
         code = currentCode();
         win::setData(g, "bSkip", skip);
         PostMessageW(child(), WM_SYSCOMMAND, SC_CLOSE, 0);
     })
        .waitUntil([] { return child() == nullptr; });
    closeFrame(s);
    s.run([] { call("INICIAL"); });
    EXPECT_FALSE(s.timedOut());
    EXPECT_LT(rowsFit, 60);   // the whole list does not fit; its 12 settled rows do
    EXPECT_GT(rowsFit, 12);
    EXPECT_EQ(code, "A06");
    EXPECT_EQ(rowPos, 1);
    EXPECT_LE(walked, 12);
}

}  // namespace employeefiles_test
