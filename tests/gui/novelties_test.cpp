// The novelty screen on the display: "&Nuevo", a type chosen on "Dlg_Noved1" (its class list
// refilled), the class dialog filled and "&Actualizar"; the novelty stored one row per period
// and listed; a screenshot of the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "app/novelties/library.h"
#include "app/novelties/noveltyform.h"
#include "runtime/lib/values.h"
#include "app/payroll/library.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "runtime/settings.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "source/base/objdata.h"
#include "source/bars/msgbarface.h"

namespace novelties_test {

using namespace guitest;
using guitest::edits::typeText;
using rt::Value;
namespace fs = std::filesystem;
namespace nov = app::novelties;

using rt::lib::text;
using rt::lib::call;

// The trailing backslash is part of the value, because file and index names are appended to it
// directly.
const char* kCompany = "NOVGUI\\";

// The screen's tables with their bags and one employee.
void makeCompany() {
    // Starts from an empty folder, so rows and indexes of an earlier test cannot change what the
    // screen lists or the row count checked at the end.
    fs::remove_all("NOVGUI");
    fs::create_directories("NOVGUI");
    for (const char* file : {"NMFECNOM.DBF", "NMCTATRA.DBF", "NMHISTRA.DBF", "NMCONCEP.DBF", "NMTRATRA.DBF",
                             "nmvNoved.tbl", "nmvVacac.tbl", "NMLIQUID.DBF", "NMHISLIQ.DBF"}) {
        const app::tables::TableDef* def = app::tables::findTable(file);
        // A fatal assertion needs a function returning void, and it leaves only this helper, not
        // the test that called it.
        ASSERT_NE(def, nullptr) << file;
        call("DBCREATE", {text(std::string(kCompany) + file), app::tables::structureOf(*def)});
        call("DBUSEAREA", {Value::logical(true), Value(), text(std::string(kCompany) + file), text("T"), Value::logical(false)});
        // The tags are created while the table is still empty and open, so the employee appended
        // below goes into the indexes as it is written.
        for (const app::tables::Tag& tag : def->tags) call("ORDCREATE", {text(kCompany + tag.bag), text(tag.name), text(tag.key)});
        // Only this table gets a row. The fields are found by name through FIELDPOS, so their
        // order in the definition does not matter.
        if (std::string(file) == "NMCTATRA.DBF") {
            call("DBAPPEND");
            for (auto [name, value] : {std::pair<const char*, Value>{"CODTRA", text("E1")}, {"NOMBRE", text("ANA")},
                                       {"APELLIDO", text("ROJAS")}, {"CEDULA", text("52111222")}})
                call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        }
        call("DBCLOSEAREA");
    }
    app::declareAccessBookkeeping();
    // The folder, payroll type and date are set before setTablePaths is called. With type Q and
    // 15-01-2024, the period the screen works in is 1 to 15 January, as the refusal message in the
    // second test spells out.
    app::setPublic("G_CAMINO", text(kCompany));
    app::setPublic("G_TIPONOM", text("Q"));
    app::setPublic("G_FECHA", text("15-01-2024"));
    app::setTablePaths();
}

std::string listRow(HWND list, int row) {
    char buf[256] = {};
    // The length leaves out the terminator, so 255 characters still fit and 256 are turned away. A
    // row that does not exist gives LB_ERR, which is -1 and passes this check; the buffer then
    // stays zeroed and an empty string comes back, which the waits rely on.
    if (SendMessageA(list, LB_GETTEXTLEN, row, 0) >= static_cast<LRESULT>(sizeof buf)) return {};
    SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Walks the whole path from "&Nuevo" to the stored rows. Five days from 14 January run to the 18th
// and cross the end of the period on the 15th, so they are stored as two rows, of 2 and 3 days,
// while the screen lists the novelty as one line with 5.
TEST(NoveltyScreen, ANewSuspensionIsStoredAndListed) {
    // The tables are attached before makeCompany runs, because that helper looks their definitions
    // up by file name.
    app::payroll::registerPayrollDateFunctions();   // attaches the payroll's tables
    app::novelties::attachNoveltyTables();
    makeCompany();
    call("SETRESOURCES", {text("RORER.DLL")});
    call("SET", {Value::integer(rt::setnum::DateFormat), text("dd-mm-yyyy")});   // as the program runs
    app::ui::installScreens();
    auto* screen = app::ui::screen<nov::NoveltyScreen>();
    ASSERT_NE(screen, nullptr);
    // The entry is opened after the tables exist, and it must outlive the form, which holds only a
    // pointer to it.
    nov::NoveltyEntry entry;
    ASSERT_TRUE(entry.open());

    HWND dlg = nullptr, kind = nullptr, cls = nullptr;
    std::string name, identity, firstClass, listed;
    int colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Actualización de Novedades">)) != nullptr; })
        .then([&] {
            name = textOf(GetDlgItem(dlg, 301));
            identity = textOf(GetDlgItem(dlg, 302));
            clickButton(GetDlgItem(dlg, 410));
        })
        .waitUntil([&] { return (kind = findWindow(L"#32770", "Seleccione Tipo y Clase de Novedad")) != nullptr; })
        .then([&] {
            // The first class is noted before the type changes, since pressing 112 refills the
            // same list. The next step waits for "Dominicales perdidos" so that 416 is not pressed
            // on the old list.
            firstClass = listRow(GetDlgItem(kind, 115), 0);
            clickButton(GetDlgItem(kind, 112));
        })
        .waitUntil([&] { return listRow(GetDlgItem(kind, 115), 0) == "Dominicales perdidos"; })
        .then([&] { clickButton(GetDlgItem(kind, 416)); })
        .waitUntil([&] {
            return (cls = findWindow(L"#32770", rt::uiText<u8"Suspensión:    Dominicales perdidos">)) != nullptr;
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(cls, 101); })
        .then([&] { typeText(GetDlgItem(cls, 101), L"14012024"); })   // a full date moves on to the days
        .waitUntil([&] { return GetFocus() == GetDlgItem(cls, 102); })
        .then([&] {
            // The days are typed only once the full date has moved the focus to 102; typed sooner,
            // they could be lost or land in the wrong field.
            typeText(GetDlgItem(cls, 102), L"5");
            clickButton(GetDlgItem(cls, 415));
        })
        .waitUntil([&] { return !listRow(GetDlgItem(dlg, 110), 0).empty(); })
        .waitUntil([&] {
            // This runs again at every poll, which does no harm, as create_directories accepts a
            // folder that is already there.
            fs::create_directories("screenshots");
            return (colours = saveShown(dlg, "screenshots/novelties.bmp")) > 3;
        })
        .then([&] {
            listed = listRow(GetDlgItem(dlg, 110), 0);
            clickButton(GetDlgItem(dlg, 402));
        });
    nov::NoveltyEntryForm form{&entry};
    script.run([&] { screen->run(form); });
    entry.close();

    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(name, "ANA ROJAS");
    EXPECT_EQ(identity, "52111222");
    EXPECT_EQ(firstClass, "IGE:Incap.Enferm.General");
    // The columns are separated by tabs: the class, the start date and three numbers, the last
    // being the 5 days typed.
    EXPECT_EQ(listed, "Dominicales perdidos\t14-01-2024\t2\t0\t5");
    EXPECT_GT(colours, 3);
    // Two rows: 14-15 January and 16-18 January.
    call("DBUSEAREA", {Value::logical(true), Value(), text("NOVGUI\\nmvNoved.tbl"), text("R"), Value::logical(true)});
    EXPECT_EQ(call("LASTREC").asInt64(), 2);
    call("DBCLOSEAREA");
    // Takes the installed screen away again, so that it does not carry over into another test. The
    // screen pointer must not be used after this.
    app::ui::installScreen<nov::NoveltyScreen>(nullptr);
}

// A termination's date field is the library's edit field under the date picture: Home and
// typing overwrite the mask, and a date outside the period is refused with the period on the
// main window's message bar.
TEST(NoveltyScreen, ATerminationDateIsTypedOverItsMaskAndAnOutsideDateSaysWhy) {
    app::payroll::registerPayrollDateFunctions();
    app::novelties::attachNoveltyTables();
    makeCompany();
    call("SETRESOURCES", {text("RORER.DLL")});
    call("SET", {Value::integer(rt::setnum::DateFormat), text("dd-mm-yyyy")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<nov::NoveltyScreen>();
    ASSERT_NE(screen, nullptr);
    std::vector<Value> args(21);
    args[2] = Value::integer(200);
    args[3] = Value::integer(500);
    args[4] = text("Principal");
    args[20] = Value::logical(true);
    Value main = rt::send(rt::runtime().call("TWINDOW"), "New", std::span<const Value>(args));
    Value bar = win::makeMessageBar({.window = main, .message = "Listo"});
    // The main window with its bar is published under OWIN before the screen runs, as the refusal
    // is expected on that bar.
    app::setPublic("OWIN", main);
    nov::NoveltyEntry entry;
    ASSERT_TRUE(entry.open());

    HWND dlg = nullptr, kind = nullptr, cls = nullptr;
    std::string masked, afterRefusal, barText;
    bool keptFocus = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Actualización de Novedades">)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(dlg, 410)); })
        .waitUntil([&] { return (kind = findWindow(L"#32770", "Seleccione Tipo y Clase de Novedad")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(kind, 111)); })
        .waitUntil([&] { return listRow(GetDlgItem(kind, 115), 0) == "Voluntario"; })
        .then([&] { clickButton(GetDlgItem(kind, 416)); })
        .waitUntil([&] { return (cls = findWindow(L"#32770", "Retiro:    Voluntario")) != nullptr; })
        .waitUntil([&] { return GetFocus() == GetDlgItem(cls, 101); })
        .then([&] {
            masked = textOf(GetDlgItem(cls, 101));
            postKey(GetDlgItem(cls, 101), VK_HOME);
            // Only digits are typed, and the separators of the mask are stepped over: 3101202
            // shows as 31-01-202. The last digit is held back until that text is seen, because
            // completing the date moves the focus on and sets off the check.
            typeText(GetDlgItem(cls, 101), L"3101202");   // all but the last digit: the field keeps the focus
        })
        .waitUntil([&] { return textOf(GetDlgItem(cls, 101)).rfind("31-01-202", 0) == 0; })
        .then([&] { typeText(GetDlgItem(cls, 101), L"4"); })
        // The refusal read until all of it shows: the bar's message, the text kept, the focus
        // given back (bounded by the script).
        .waitUntil([&] {
            // The three values are read afresh at each poll and kept outside the lambda. If the
            // wait never succeeds, the expectations at the end still report the last state seen.
            afterRefusal = textOf(GetDlgItem(cls, 101));
            barText = win::getData(bar, "cMsg").isString() ? win::getData(bar, "cMsg").str() : std::string();
            keptFocus = GetFocus() == GetDlgItem(cls, 101);
            return barText == rt::uiText<u8"La fecha debe estar entre 01-01-2024 y 15-01-2024, el período en curso."> &&
                   afterRefusal == "31-01-2024" && keptFocus;
        })
        .then([&] { clickButton(GetDlgItem(cls, 402)); })
        // Out of every dialog, the type dialog however often it comes back after its class
        // dialog: "&Salir" pressed on the innermost one, a moment apart.
        .waitUntil([&] {
            // Static, so the time of the last press survives from one poll to the next. It starts
            // at 0, which lets the first press go out without a delay; later ones wait 300 ms,
            // giving the dialog just pressed time to close.
            static ULONGLONG last = 0;
            if (!IsWindow(dlg)) return true;
            if (GetTickCount64() - last < 300) return false;
            last = GetTickCount64();
            // The innermost dialog comes first in the list, and one press ends the poll. The main
            // dialog is reached only when neither of the other two is open.
            for (const char* title : {"Retiro:    Voluntario", "Seleccione Tipo y Clase de Novedad"})
                if (HWND w = findWindow(L"#32770", title)) {
                    clickButton(GetDlgItem(w, 402));
                    return false;
                }
            if (IsWindow(dlg)) clickButton(GetDlgItem(dlg, 402));
            return !IsWindow(dlg);
        });
    nov::NoveltyEntryForm form{&entry};
    script.run([&] { screen->run(form); });
    entry.close();
    // The main window is ended only after the screen has returned, and OWIN is then cleared so
    // that no later code finds a window that is gone.
    rt::send(main, "End");
    app::setPublic("OWIN", Value());
    app::ui::installScreen<nov::NoveltyScreen>(nullptr);

    EXPECT_FALSE(script.timedOut());
    // Ten characters is the length of dd-mm-yyyy. The content is left open because the field may
    // propose a date of its own.
    EXPECT_EQ(masked.size(), 10u);                              // the date's mask, whatever it proposed
    EXPECT_EQ(afterRefusal, "31-01-2024");                   // ten characters: the mask kept
    EXPECT_TRUE(keptFocus);
    EXPECT_EQ(barText, rt::uiText<u8"La fecha debe estar entre 01-01-2024 y 15-01-2024, el período en curso.">);
}

}  // namespace novelties_test
