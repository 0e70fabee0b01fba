// The monthly variations screen on the display, driven by keys: a concept chosen, Enter on a
// value row, an amount typed and accepted; the variation written to NMTRATRA and read back;
// a screenshot of the screen. The cut date is typed over its mask (one not in the calendar
// refused with the reason on the message bar) and the employee's code upper-cased.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "runtime/lib/values.h"
#include "app/payroll/variations.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/gridrows.h"
#include "tests/gui/harness.h"

namespace variations_test {

using namespace guitest;
using rt::Value;
namespace fs = std::filesystem;

using rt::lib::text;
using rt::lib::call;

const char* kCompany = "VARGUI\\";

// One row appended to a company table, its bags kept.
void addRow(const char* file, std::initializer_list<std::pair<const char*, Value>> fields) {
    const app::tables::TableDef* def = app::tables::findTable(file);
    call("DBUSEAREA", {Value::logical(true), Value(), text(std::string(kCompany) + file), text("W"), Value::logical(false)});
    for (const app::tables::Tag& tag : def->tags) call("ORDLISTADD", {text(kCompany + tag.bag)});
    call("DBAPPEND");
    for (const auto& [name, value] : fields) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
    call("DBCLOSEAREA");
}

// The screen's tables with their bags, one employee, two variable concepts and a fixed one
// between them.
void makeCompany() {
    fs::remove_all("VARGUI");
    fs::create_directories("VARGUI");
    for (const char* file : {"NMFECNOM.DBF", "NMCTATRA.DBF", "NMHISTRA.DBF", "NMCONCEP.DBF", "NMDESCRI.DBF", "NMTRATRA.DBF"}) {
        const app::tables::TableDef* def = app::tables::findTable(file);
        call("DBCREATE", {text(std::string(kCompany) + file), app::tables::structureOf(*def)});
        call("DBUSEAREA", {Value::logical(true), Value(), text(std::string(kCompany) + file), text("T"), Value::logical(false)});
        for (const app::tables::Tag& tag : def->tags) call("ORDCREATE", {text(kCompany + tag.bag), text(tag.name), text(tag.key)});
        call("DBCLOSEAREA");
    }
    addRow("NMCTATRA.DBF", {{"CODTRA", text("E1")}, {"NOMBRE", text("ANA")}, {"APELLIDO", text("ROJAS")}});
    addRow("NMCONCEP.DBF", {{"CODCON", text("A05")}, {"NOMCON", text("HORAS EXTRA")}, {"STAT", text("V")}});
    addRow("NMDESCRI.DBF", {{"CODCON", text("A05")}, {"MENSA1", text("Horas")}, {"MENSA2", text("Recargo")}});
    addRow("NMCONCEP.DBF", {{"CODCON", text("A06")}, {"NOMCON", text("SUELDO")}, {"STAT", text("F")}});
    addRow("NMCONCEP.DBF", {{"CODCON", text("A07")}, {"NOMCON", text("BONO")}, {"STAT", text("V")}});
    addRow("NMDESCRI.DBF", {{"CODCON", text("A07")}, {"MENSA1", text("Importe")}});
    app::declareAccessBookkeeping();
    app::setPublic("G_CAMINO", text(kCompany));
    app::setPublic("G_TIPONOM", text("Q"));
    app::setPublic("G_FECHA", text("15-01-2024"));
    app::setTablePaths();
}

// Row `row` as the grid shows it: its cells joined by tabs.
std::string listRow(HWND grid, int row) {
    std::vector<std::string> rows = shownRows(grid);
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : std::string();
}

// Pixels of a saved 32-bit screenshot inside a rectangle of the window that are nearly black
// (text on an unselected row).
int darkPixels(const std::string& path, const RECT& inWindow, int windowHeight) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data() + sizeof(BITMAPFILEHEADER));
    const auto* px = reinterpret_cast<const uint32_t*>(bytes.data() + sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    int dark = 0;
    for (int y = inWindow.top; y < inWindow.bottom && y < windowHeight; ++y)
        for (int x = inWindow.left; x < inWindow.right && x < info->biWidth; ++x) {
            uint32_t c = px[(windowHeight - 1 - y) * info->biWidth + x];
            if ((c & 0xFF) < 64 && ((c >> 8) & 0xFF) < 64 && ((c >> 16) & 0xFF) < 64) ++dark;
        }
    return dark;
}

TEST(VariationsScreen, AnAmountTypedOnAValueRowIsWrittenAndShown) {
    ProgramWindowBar program;
    app::payroll::registerPayrollDateFunctions();   // attaches the payroll's tables
    app::novelties::attachNoveltyTables();
    makeCompany();
    call("SETRESOURCES", {text("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<app::payroll::VariationsScreen>();
    ASSERT_NE(screen, nullptr);
    app::payroll::VariationsEntry entry;
    ASSERT_TRUE(entry.open());

    HWND dlg = nullptr, amountDlg = nullptr;
    std::string conceptShown, rowBefore, rowAfter, name;
    std::vector<std::string> conceptsShown;
    int colours = 0, dark = 0;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Actualización de Variaciones">)) != nullptr; })
        .then([&] {
            name = textOf(GetDlgItem(dlg, 301));
            rowBefore = listRow(GetDlgItem(dlg, 104), 1);
            conceptsShown = shownRows(GetDlgItem(dlg, 110));
            postKey(GetDlgItem(dlg, 110), VK_DOWN);   // the second concept
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 111)) == "BONO"; })
        .then([&] { postKey(GetDlgItem(dlg, 110), VK_TAB); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 104); })
        .then([&] { postKey(GetDlgItem(dlg, 104), VK_RETURN); })
        .waitUntil([&] {
            return (amountDlg = findWindow(L"#32770", rt::uiText<u8"Actualización de Novedad :   BONO">)) != nullptr;
        })
        // Typed once the amount is being edited: a key the field gets before its focus is
        // not typed into it.
        .waitUntil([&] { return GetFocus() == GetDlgItem(amountDlg, 101); })
        .then([&] {
            for (char c : std::string("1250.5")) postKey(GetDlgItem(amountDlg, 101), 0, static_cast<wchar_t>(c));
        })
        .waitUntil([&] {
            return GetFocus() == GetDlgItem(amountDlg, 101) && textOf(GetDlgItem(amountDlg, 101)).find("1250.5") != std::string::npos;
        })
        .then([&] { postKey(GetDlgItem(amountDlg, 101), VK_RETURN); })
        // The row read once the editor's run has returned to the screen (a hidden editor still
        // serves messages before the screen shows the row again).
        .waitUntil([&] { return windowGone(L"#32770", rt::uiText<u8"Actualización de Novedad :   BONO">); })
        .waitUntil([&] { return listRow(GetDlgItem(dlg, 104), 0).find("1250.50") != std::string::npos; })
        .then([&] { rowAfter = listRow(GetDlgItem(dlg, 104), 0); })
        // The screen sampled until it shows the concepts' text.
        .waitUntil([&] {
            fs::create_directories("screenshots");
            std::string shot = "screenshots/variations.bmp";
            colours = saveShown(dlg, shot);
            RECT w{}, list{};
            GetWindowRect(dlg, &w);
            GetWindowRect(GetDlgItem(dlg, 110), &list);
            OffsetRect(&list, -w.left, -w.top);
            dark = darkPixels(shot, list, w.bottom - w.top);
            return colours > 3 && dark > 20;
        })
        .then([&] { clickButton(GetDlgItem(dlg, 402)); });
    app::payroll::VariationsForm form{&entry};
    script.run([&] { screen->run(form); });
    entry.close();

    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(name, "ANA ROJAS");
    // The concepts' area itself, the fixed concept between the two variable ones never shown.
    EXPECT_EQ(conceptsShown, (std::vector<std::string>{"A05\tHORAS EXTRA", "A07\tBONO"}));
    EXPECT_EQ(rowBefore, "Recargo\t        0.00");
    EXPECT_EQ(rowAfter, "Importe\t     1250.50");
    EXPECT_GT(colours, 3);
    EXPECT_GT(dark, 20);   // the concepts' text is on the screen

    // The variation read back from the table.
    call("DBUSEAREA", {Value::logical(true), Value(), text("VARGUI\\NMTRATRA.DBF"), text("R"), Value::logical(true)});
    ASSERT_EQ(call("LASTREC").asInt64(), 1);
    call("DBGOTOP");
    EXPECT_EQ(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str().substr(0, 2), "E1");
    EXPECT_EQ(call("FIELDGET", {call("FIELDPOS", {text("CODCON")})}).str(), "A07");
    EXPECT_DOUBLE_EQ(call("FIELDGET", {call("FIELDPOS", {text("IMPORTE1")})}).asDouble(), 1250.5);
    EXPECT_EQ(call("DTOS", {call("FIELDGET", {call("FIELDPOS", {text("CORTE")})})}).str(), "20240115");
    call("DBCLOSEAREA");
    app::ui::installScreen<app::payroll::VariationsScreen>(nullptr);
}

// The cut date typed with Home and digits over the filled field replaces it; a date not in the
// calendar keeps the focus and the message bar says why; the code typed in lower case is
// taken upper-cased.
TEST(VariationsScreen, TheCutDateIsTypedOverItsMaskAndTheCodeUpperCased) {
    ProgramWindowBar program;
    app::payroll::registerPayrollDateFunctions();
    app::novelties::attachNoveltyTables();
    makeCompany();
    call("SETRESOURCES", {text("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<app::payroll::VariationsScreen>();
    ASSERT_NE(screen, nullptr);
    app::payroll::VariationsEntry entry;
    ASSERT_TRUE(entry.open());
    struct Case {
        const char* typed;
        const char* shown;
        bool kept;
        const char* why;
    };
    const Case cases[] = {
        {"31012024", "31-01-2024", false, ""},
        {"31042024", "31-04-2024", true, rt::uiText<u8"Fecha inválida: el 31-04-2024 no existe en el calendario.">},
        {"15012024", "15-01-2024", false, ""},
    };
    struct Seen {
        std::string shown, why, cut;
        bool kept = false;
    };
    std::vector<Seen> seen(std::size(cases));
    HWND dlg = nullptr;
    std::string proposed, code, name;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Actualización de Variaciones">)) != nullptr; })
        .then([&] { proposed = textOf(GetDlgItem(dlg, 103)); });
    for (size_t i = 0; i < std::size(cases); ++i)
        script.then([&, i] { typeOver(GetDlgItem(dlg, 103), cases[i].typed); })
            // Read until it shows what the case expects (the cut date taken or kept: the first
            // two cases' both), bounded by the script.
            .waitUntil([&, i] {
                seen[i] = {textOf(GetDlgItem(dlg, 103)), program.message(), entry.cutDateText(),
                           GetFocus() == GetDlgItem(dlg, 103)};
                return seen[i].shown == cases[i].shown && seen[i].kept == cases[i].kept && seen[i].why == cases[i].why &&
                       (i > 1 || seen[i].cut == "31-01-2024");
            })
            .then([&] { program.clear(); });
    script.then([&] { typeOver(GetDlgItem(dlg, 101), "e1"); })
        .then([&] { postKey(GetDlgItem(dlg, 101), VK_TAB); })
        .waitUntil([&] { return GetFocus() != GetDlgItem(dlg, 101); })
        .then([&] {
            code = textOf(GetDlgItem(dlg, 101));
            name = textOf(GetDlgItem(dlg, 301));
            clickButton(GetDlgItem(dlg, 402));
        });
    app::payroll::VariationsForm form{&entry};
    script.run([&] { screen->run(form); });
    entry.close();
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(proposed, "15-01-2024");
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].shown, cases[i].shown) << cases[i].typed;
        EXPECT_EQ(seen[i].kept, cases[i].kept) << cases[i].typed;
        EXPECT_EQ(seen[i].why, cases[i].why) << cases[i].typed;
    }
    EXPECT_EQ(seen[0].cut, "31-01-2024");   // taken as the cut date
    EXPECT_EQ(seen[1].cut, "31-01-2024");   // the impossible one is not
    EXPECT_EQ(rt::lib::trimmed(code), "E1");
    EXPECT_EQ(name, "ANA ROJAS");
    app::ui::installScreen<app::payroll::VariationsScreen>(nullptr);
}

}  // namespace variations_test
