// The concept screen and the payroll settings' dialogs as windows over a demo company: a new
// concept typed in "Actu_Concep" is stored converted, a bad formula is refused with exactly
// "Error en la expresión." and nothing is stored, the list's picture is sampled for its
// colours, "ParamGener" saves its two files, and "PonFech1" moves the toolbar's date label.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "app/payroll/conceptscreen.h"
#include "app/payroll/library.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedport.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "grid/griddata.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/objdata.h"
#include "source/base/twindowdata.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace conceptscreens_test {

using rt::Value;
using namespace guitest;

using rt::lib::text;
using rt::lib::call;

const std::string kTitle = rt::uiText<u8"Definición de Conceptos">;
// The refusal of a bad formula and the result of F6 both come in boxes with this caption, so the
// tests tell them apart by the text read with messageBoxText.
const std::string kAttention = rt::uiText<u8"Atención.....">;

// Puts the focus on the field and queues one message per character, so it returns before the field
// has taken them. Read the field, or move the focus, only in a later script step.
void typeInto(HWND edit, const std::string& chars) {
    SetFocus(edit);
    // The inner cast stops a signed char from being sign-extended: byte 0xF3 must become 0x00F3,
    // not 0xFFF3.
    for (char c : chars) postKey(edit, 0, static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

// The visible dialog of this thread with that title that has (or lacks) the item `id`: the
// list and the edit dialog share their title.
HWND dialogWith(const std::string& title, int id, bool has = true) {
    // Each handle found is the starting point for the next search, so the loop walks all top-level
    // windows of the dialog class. The thread check drops dialogs of other programs or other tests
    // running at the same time, which also means this must be called on the thread that owns the
    // windows.
    for (HWND h = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); h; h = FindWindowExW(nullptr, h, L"#32770", nullptr))
        if (IsWindowVisible(h) && GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId() && textOf(h) == title &&
            (GetDlgItem(h, id) != nullptr) == has)
            return h;
    // Null is an ordinary answer here: the scripts wait for it to become non-null when a dialog
    // opens, and for it to come back when one closes.
    return nullptr;
}
// Control 104 is the form's formula field. The list lacks it, and that alone separates the two
// windows.
HWND conceptList() { return dialogWith(kTitle, 104, false); }
HWND conceptForm() { return dialogWith(kTitle, 104); }

// A concept's stored row: "FORMULA|STAT", empty when the code is not there.
std::string storedConcept(const std::string& code) {
    // Opens the file in a new work area, shared and under its own alias, so an area that already
    // has the table is left as it is. The path is relative and depends on the scratch folder being
    // the current one.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONCEP.DBF"), text("LEIDO"), Value::logical(true)});
    std::string row;
    // The scan goes to the end of the file without stopping at a match, so with a repeated code
    // the last row would be returned. Rows marked deleted are passed over because SetUp turns that
    // setting on.
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (rt::upperName(call("FIELDGET", {call("FIELDPOS", {text("CODCON")})}).str()) == code)
            row = rt::upperName(call("FIELDGET", {call("FIELDPOS", {text("FORMULA")})}).str()) + "|" +
                  rt::upperName(call("FIELDGET", {call("FIELDPOS", {text("STAT")})}).str());
    call("DBCLOSEAREA");
    return row;
}

// Gives each test its own demo company in a scratch folder and real windows to drive. The current
// folder, the deleted-rows setting and the installed port are process-wide, so SetUp keeps the old
// values and TearDown puts them back.
class ConceptScreens : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        folder_ = testsupport::scratchDir();
        // Everything below uses relative paths such as DEMO1\, so the folder has to change before
        // the company is created or a table is opened.
        std::filesystem::current_path(folder_);
        call("SETRESOURCES", {text("RORER.DLL")});
        app::registerShellFunctions();
        app::payroll::registerPayrollDateFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        deleted_ = std::exchange(rt::runtime().settings.deleted, true);
        app::declareAccessBookkeeping();
        // The scripted port serves only while the company is created. What is kept is the port
        // from before the test; the later installPort hands back the scripted one, which is
        // dropped, so previousPort_ still holds the right one for TearDown.
        previousPort_ = app::ui::installPort(std::make_unique<app::ui::ScriptedPort>());
        std::string error;
        // A fatal failure here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs. That is why the values it restores are all saved above this line.
        ASSERT_TRUE(app::demo::createProgramFolder(folder_.string(), {1, 2}, error)) << error;
        for (auto [name, value] : {std::pair<const char*, const char*>{"G_CAMINO", "DEMO1\\"}, {"XG_CAMINO", "DEMO1\\"},
                                   {"USER", "ABCDEFGH.123\\"}, {"G_ID", "OP"}, {"ESTACION", "Z"}, {"G_PATHCONTA", "NO INTEGRAR"}})
            app::setPublic(name, text(value));
        app::setTablePaths();
        app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
    }
    void TearDown() override {
        // Tables go first, because they are files of the scratch folder, and the current folder
        // goes back last.
        call("DBCLOSEALL");
        app::ui::installPort(std::move(previousPort_));
        rt::runtime().settings.deleted = deleted_;
        std::filesystem::current_path(previousFolder_);
    }

    std::filesystem::path folder_, previousFolder_;
    // Owned by the fixture only between SetUp and TearDown, which moves it back into place.
    std::unique_ptr<app::ui::Port> previousPort_;
    bool deleted_ = false;
};

TEST_F(ConceptScreens, ANewConceptTypedInTheFormIsStoredConverted) {
    HWND list = nullptr, form = nullptr;
    int64_t rowsBefore = 0, rowsAfter = 0;
    // The flags start with the failing value, so a script that times out before the step that sets
    // them cannot pass the checks at the end.
    bool pickerHidden = false, functionsTip = false;
    int formColours = 0;
    GuiScript script;
    // Asks the browse object behind control 101 for its row count. It needs `list` to be found
    // already and the window still open, so the counts are taken inside the script and not after
    // it.
    auto rows = [&] { return win::getData(call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(GetDlgItem(list, 101)))}),
                                          win::SBrowseData::nLen).asInt64(); };
    script.waitUntil([&] { return (list = conceptList()) != nullptr; })
        .then([&] {
            rowsBefore = rows();
            clickButton(GetDlgItem(list, 410));
        })
        .waitUntil([&] { return (form = conceptForm()) != nullptr; })
        .then([&] {
            // For a new concept both controls must be hidden; one left visible makes the flag
            // false.
            pickerHidden = !IsWindowVisible(GetDlgItem(form, 207)) && !IsWindowVisible(GetDlgItem(form, 105));
            Value tip = win::getData(call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(GetDlgItem(form, 305)))}),
                                     win::WindowData::cToolTip);
            // The type is checked before the text is read, so a button without a tooltip ends as a
            // failed expectation.
            functionsTip = tip.isString() && tip.str() == "Seleccionar FUNCIONES predefinidas";
            typeInto(GetDlgItem(form, 101), "x01");   // the code upper-cased ("@K!")
        })
        // One field a step: the keys posted to a field are taken before the next gets the focus.
        .then([&] { typeInto(GetDlgItem(form, 102), "HORAS DE PRUEBA"); })
        .then([&] { typeInto(GetDlgItem(form, 104), "{Horas} * SUELDO / 240 + {Horas} * 0"); })
        .waitUntil([&] {
            // The picture is taken again on each try until at least 3 is returned, which gives the
            // form time to paint. The folder is created inside the scratch folder, and creating it
            // again does no harm.
            std::filesystem::create_directories("shots");
            return (formColours = saveShown(form, "shots/actuconcep.bmp")) >= 3;
        })
        .then([&] { clickButton(GetDlgItem(form, 400)); })
        // The list counts its rows again once the dialog has given the control back.
        .waitUntil([&] { return conceptForm() == nullptr && rows() != rowsBefore; })
        .then([&] {
            rowsAfter = rows();
            // Closing the list is what lets conceptsScreen return and the run end.
            clickButton(GetDlgItem(list, 402));
        });
    // The steps above are only set up until here. The screen holds this call until its window
    // closes, while the script works on it from inside, so the locals captured by reference must
    // outlive the run.
    script.run([] { app::payroll::conceptsScreen(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(pickerHidden);
    EXPECT_GE(formColours, 3);
    EXPECT_TRUE(functionsTip);
    EXPECT_EQ(rowsAfter, rowsBefore + 1);
    // Traces the conversion: both mentions of {Horas} become the same VAR1, not VAR1 and VAR2,
    // while SUELDO and the numbers stay as typed. The V after the bar is the STAT column.
    EXPECT_EQ(storedConcept("X01"), "VAR1 * SUELDO / 240 + VAR1 * 0|V");
}

TEST_F(ConceptScreens, ABadFormulaIsRefusedExactlyAndNothingIsStored) {
    HWND list = nullptr, form = nullptr, told = nullptr;
    std::string message;
    bool formStayed = false;
    GuiScript script;
    script.waitUntil([&] { return (list = conceptList()) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = conceptForm()) != nullptr; })
        .then([&] {
            typeInto(GetDlgItem(form, 101), "X02");
        })
        .then([&] {
            // The expression ends in an operator with nothing to its right, which makes it
            // incomplete.
            typeInto(GetDlgItem(form, 104), "SUELDO *");
        })
        .then([&] { clickButton(GetDlgItem(form, 400)); })
        .waitUntil([&] { return (told = findWindow(L"#32770", kAttention)) != nullptr; })
        .then([&] {
            // The text has to be read before the box is told to close, since its controls go with
            // it.
            message = messageBoxText(told);
            PostMessageW(told, WM_COMMAND, IDOK, 0);
        })
        .waitUntil([&] { return windowGone(L"#32770", kAttention); })
        .then([&] {
            // Looked up afresh after the box has gone, because the old handle in `form` would not
            // show whether the refusal also closed the form. Button 401 then leaves without
            // storing.
            formStayed = conceptForm() != nullptr;
            clickButton(GetDlgItem(form, 401));
        })
        .waitUntil([&] { return conceptForm() == nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    script.run([] { app::payroll::conceptsScreen(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(message, rt::uiText<u8"Error en la expresión.">);
    EXPECT_TRUE(formStayed);
    // An empty string means that no row has the code, as a stored concept would give at least the
    // bar.
    EXPECT_EQ(storedConcept("X02"), "");
}

TEST_F(ConceptScreens, ARightClickShowsTheConceptAndF6TriesTheTextsTyped) {
    HWND list = nullptr, form = nullptr, view = nullptr, told = nullptr;
    std::string code, viewText, result;
    GuiScript script;
    script.waitUntil([&] { return (list = conceptList()) != nullptr; })
        .then([&] {
            HWND grid = GetDlgItem(list, 101);
            // The press and release are posted at client point (40, 40), which has to fall on a
            // data row below the headers. A change in the header height or row layout could move
            // it off.
            PostMessageW(grid, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
            PostMessageW(grid, WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
        })
        // The right button takes the row under it first: the view is that row's concept's.
        .waitUntil([&] {
            // Read again on each try: the click is only queued, so the first tries may still see
            // the row that was current before it. The title expected is built from the same
            // reading.
            code = app::Table::byAlias("NMCONCEP").text("CODCON");
            return (view = findWindow(L"#32770", rt::uiText<u8"Condición  "> + code)) != nullptr;
        })
        .then([&] {
            viewText = textOf(GetDlgItem(view, 100));
            clickButton(GetDlgItem(view, 101));   // "Cerrar"
        })
        .waitUntil([&] { return !IsWindow(view); })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = conceptForm()) != nullptr; })
        .then([&] {
            typeInto(GetDlgItem(form, 101), "X03");
        })
        .then([&] {
            typeInto(GetDlgItem(form, 104), "SUELDO / 2");
        })
        .then([&] { postKey(GetDlgItem(form, 104), VK_F6); })
        .waitUntil([&] { return (told = findWindow(L"#32770", kAttention)) != nullptr; })
        .then([&] {
            result = messageBoxText(told);
            PostMessageW(told, WM_COMMAND, IDOK, 0);
        })
        .waitUntil([&] { return findWindow(L"#32770", kAttention) == nullptr; })
        .then([&] { clickButton(GetDlgItem(form, 401)); })
        .waitUntil([&] { return conceptForm() == nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    script.run([] { app::payroll::conceptsScreen(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(code.empty());
    EXPECT_NE(viewText.find(code), std::string::npos) << viewText;
    // rfind with position 0 can match only at the start, so this checks how the message begins.
    // The two checks below accept their text anywhere in it.
    EXPECT_EQ(result.rfind("Concepto   :  X03", 0), 0u) << result;
    EXPECT_NE(result.find("Resultado  :  "), std::string::npos) << result;
    EXPECT_NE(result.find(rt::uiText<u8"Fórmula    :  SUELDO / 2">), std::string::npos) << result;
}

TEST_F(ConceptScreens, TheListShowsThePickListColours) {
    HWND list = nullptr;
    win::ScreenImage shot;
    GuiScript script;
    script.waitUntil([&] { return (list = conceptList()) != nullptr; })
        .waitUntil([&] {
            // A row position above zero shows that the browse has a current row, without which
            // there would be no focused row to sample.
            return win::getData(call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(GetDlgItem(list, 101)))}),
                                win::SBrowseData::nRowPos).asInt64() > 0;
        })
        .waitUntil([&] {
            // The rectangle is in screen coordinates and the picture comes from the screen, so a
            // window lying over the list would change the counts.
            RECT r{};
            GetWindowRect(GetDlgItem(list, 101), &r);
            shot = win::captureScreen(r);
            return shot.countOf(static_cast<COLORREF>(app::kPickHeadBack)) > 200 &&
                   shot.countOf(static_cast<COLORREF>(app::kPickFocusBack)) > 200 && shot.countOf(RGB(255, 255, 255)) > 50;
        })
        .then([&] {
            std::filesystem::create_directories("shots");
            saveShown(list, "shots/conceptlist.bmp");
            clickButton(GetDlgItem(list, 402));
        });
    script.run([] { app::payroll::conceptsScreen(); });
    EXPECT_FALSE(script.timedOut());
    // The headers white on navy and the focused row on green, as every pick-list.
    EXPECT_GT(shot.countOf(static_cast<COLORREF>(app::kPickHeadBack)), 200);
    // The wait above used the same limits, but these checks are not idle: after a timeout `shot`
    // holds the last capture, and the separate checks tell which colour was short.
    EXPECT_GT(shot.countOf(static_cast<COLORREF>(app::kPickFocusBack)), 200);
    EXPECT_GT(shot.countOf(RGB(255, 255, 255)), 50);
}

TEST_F(ConceptScreens, GeneralParametersAreSavedOnGrabar) {
    // Both settings start opposite to what the test saves, so the final checks can only pass if
    // the dialog changed them.
    app::setPublic("G_REDONDEO", Value::logical(true));
    app::setPublic("LDESCQUINC", Value::logical(false));
    const std::string title = rt::uiText<u8"Parámetros Generales">;
    HWND dlg = nullptr;
    bool roundedChecked = false, monthlyChecked = false;
    win::ScreenImage shot, cancelShot;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .waitUntil([&] {
            RECT r{};
            GetWindowRect(GetDlgItem(dlg, 201), &r);
            cancelShot = win::captureScreen(r);
            // More than half of the button must be in the face colour: of 3000 pixels, at least
            // 1501. An empty capture gives 0 > 0 and keeps waiting.
            return cancelShot.countOf(GetSysColor(COLOR_BTNFACE)) > static_cast<int>(cancelShot.pixels.size()) / 2;
        })
        .then([&] {
            std::filesystem::create_directories("shots");
            saveShown(dlg, "shots/paramgener-open.bmp");
            roundedChecked = IsDlgButtonChecked(dlg, 110) == BST_CHECKED;
            monthlyChecked = IsDlgButtonChecked(dlg, 112) == BST_CHECKED;
            // 110 and 111 are the two choices for rounding, 112 and 113 those for the discount.
            // The second of each pair is chosen, turning G_REDONDEO off and LDESCQUINC on.
            clickButton(GetDlgItem(dlg, 111));
            clickButton(GetDlgItem(dlg, 113));
        })
        .waitUntil([&] { return IsDlgButtonChecked(dlg, 113) == BST_CHECKED; })
        .waitUntil([&] {
            RECT r{};
            GetWindowRect(dlg, &r);
            shot = win::captureScreen(r);
            // The two shades are counted together, so it does not matter how the gradient divides
            // the ground between them.
            return shot.countOf(RGB(0xD8, 0xE4, 0xF0)) + shot.countOf(RGB(0xC8, 0xD8, 0xEC)) > 100;
        })
        .then([&] {
            std::filesystem::create_directories("shots");
            saveShown(dlg, "shots/paramgener.bmp");
            clickButton(GetDlgItem(dlg, 200));
        });
    script.run([] { call("NOM0606"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(roundedChecked);
    EXPECT_TRUE(monthlyChecked);
    EXPECT_FALSE(app::logicalVar("G_REDONDEO"));
    EXPECT_TRUE(app::logicalVar("LDESCQUINC"));
    EXPECT_TRUE(std::filesystem::exists("DEMO1/REDONDO.MEM"));
    EXPECT_TRUE(std::filesystem::exists("DEMO1/DescQuin.mem"));
    // "&Cancelar" is painted as a button over the brush.
    EXPECT_GT(cancelShot.countOf(GetSysColor(COLOR_BTNFACE)), static_cast<int>(cancelShot.pixels.size()) / 2);
    // The dialog's ground is the brush "Brush01" (a blue-grey gradient), not the system's grey.
    EXPECT_GT(shot.countOf(RGB(0xD8, 0xE4, 0xF0)) + shot.countOf(RGB(0xC8, 0xD8, 0xEC)), 100);
}

// The main window with its toolbar, over the demo's fortnightly company.
class PayrollDateOnToolbar : public ConceptScreens {
protected:
    // The base SetUp must come first, as it creates the company and installs the window port. The
    // date format matters to the test, which cuts the year out of G_FECHA by position and compares
    // whole dates as text.
    void SetUp() override {
        ConceptScreens::SetUp();
        app::payroll::attachPayrollToCompanies();
        app::novelties::attachNoveltyTables();
        call("SET", {Value::integer(rt::setnum::DateFormat), text("dd-mm-yyyy")});
        for (const char* n : {"PUBLICWIN", "AMBIENTE", "PUBLICAR"}) call(n);
        // Set after the three calls, so that this value stands whatever they put there.
        app::setPublic("G_PRIOR", text("1"));
    }
};

// Recognises the question by the caption of its button 102, blanks and ampersand included, and not
// by a title. Gives null while no such dialog is visible.
HWND closeQuestion() {
    for (HWND h = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); h; h = FindWindowExW(nullptr, h, L"#32770", nullptr))
        if (IsWindowVisible(h) && textOf(GetDlgItem(h, 102)) == "   &No   ") return h;
    return nullptr;
}

TEST_F(PayrollDateOnToolbar, ThePayrollDateDialogMovesTheToolbarLabel) {
    HWND pick = nullptr, dlg = nullptr;
    std::string year, label, field, label201;
    GuiScript s;
    // Reads the label's window through the public OSAYBAR2, so it may be called only once that
    // holds an object; the wait below tests this first.
    auto dateLabel = [] { return textOf(win::windowOf(app::var("OSAYBAR2"))); };
    s.waitUntil([&] { return (pick = findWindow(L"#32770", "Seleccione una empresa")) != nullptr; })
        .then([&] {
            HWND rows = GetDlgItem(pick, 101);
            // The selection is sent, and so is in force before the posted Return is handled.
            SendMessageW(rows, LB_SETCURSEL, 0, 0);
            postKey(rows, VK_RETURN);
        })
        .waitUntil([&] { return app::var("OSAYBAR2").isObject() && !dateLabel().empty(); })
        .then([&] {
            // With dd-mm-yyyy the year starts at position 6: "15-03-2024" gives "2024". Taking it
            // from the company keeps the test free of a fixed year.
            year = app::textVar("G_FECHA").substr(6, 4);
            HWND b = win::windowOf(app::var("OBTNB1"));   // "Cambio de Fecha"
            // Posted rather than sent, because the click opens a dialog, and a sent message would
            // not return to the script until that dialog had closed.
            PostMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            PostMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        })
        .waitUntil([&] { return (dlg = findWindow(L"#32770", "Cambio de Fecha")) != nullptr; })
        .then([&] {
            field = textOf(GetDlgItem(dlg, 101));
            label201 = textOf(GetDlgItem(dlg, 201));
            // Only digits are typed, the separators being the field's own. 3 March falls in the
            // first half of the month, so the fortnightly payroll date becomes the 15th, as the
            // label and G_FECHA are expected to show.
            typeOver(GetDlgItem(dlg, 101), "0303" + year);   // Home and digits over the date
        })
        .then([&] { clickButton(GetDlgItem(dlg, 400)); })
        .waitUntil([&] { return findWindow(L"#32770", "Cambio de Fecha") == nullptr && dateLabel().find("15-03-") != std::string::npos; })
        .then([&] {
            // Kept before the exit button is pressed, while the toolbar still exists.
            label = dateLabel();
            HWND exit = win::windowOf(app::var("OBTNB13"));
            PostMessageW(exit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            PostMessageW(exit, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        })
        .waitUntil([] { return closeQuestion() != nullptr; })
        .then([] { clickButton(GetDlgItem(closeQuestion(), 101)); });
    s.run([] { call("INICIAL"); });
    EXPECT_FALSE(s.timedOut());
    // Ten characters is the length of a full dd-mm-yyyy date.
    EXPECT_EQ(field.size(), 10u);   // the dialog opened on the payroll date
    EXPECT_EQ(label201, rt::uiText<u8"Fecha de nómina:">);   // the template's dialog
    EXPECT_EQ(label, "[ 15-03-" + year + "    -    Quincenal ]");
    EXPECT_EQ(app::textVar("G_FECHA"), "15-03-" + year);
}

}  // namespace conceptscreens_test

namespace conceptscreens_test {

// Builds the yyyymmdd text that STOD reads: 2024, 1, 15 gives 20240000 + 100 + 15 = 20240115. The
// year must have four digits, or the text comes out too short.
Value dateOf(int y, int m, int d) { return call("STOD", {text(std::to_string(y * 10000 + m * 100 + d))}); }

TEST_F(ConceptScreens, APostingsRangeIsAskedInPonFech2AndGoesBackToTheCaller) {
    ProgramWindowBar program;
    // The call below passes no dates of its own, so the dialog opens on these two publics, and the
    // accepted range is read back from them.
    app::setPublic("XDESDE", dateOf(2024, 1, 1));
    app::setPublic("XHASTA", dateOf(2024, 1, 15));
    const std::string title = rt::uiText<u8"Rango fechas para Actualización de Nómina">;
    std::string from, to, impossible, why, replaced;
    bool accepted = false;
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .then([&] {
            from = textOf(GetDlgItem(dlg, 101));
            to = textOf(GetDlgItem(dlg, 102));
            typeOver(GetDlgItem(dlg, 102), "31022024");   // not in the calendar: the bar says why
        })
        // Read until the bar says why and the text stays as typed (bounded by the script).
        .waitUntil([&] {
            impossible = textOf(GetDlgItem(dlg, 102));
            // Both readings are stored before they are compared, so after a timeout the checks at
            // the end show what was last seen.
            why = program.message();
            return impossible == "31-02-2024" && why == rt::uiText<u8"Fecha inválida: el 31-02-2024 no existe en el calendario.">;
        })
        .then([&] { typeOver(GetDlgItem(dlg, 102), "31012024"); })
        .then([&] {
            // Read one step after the typing, once the queued keys have been taken.
            replaced = textOf(GetDlgItem(dlg, 102));
            clickButton(GetDlgItem(dlg, 400));
        });
    script.run([&] { accepted = call("RGONOM", {Value(), Value(), Value::logical(false), text(title)}).asLogical(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(from, "01-01-2024");
    EXPECT_EQ(to, "15-01-2024");
    EXPECT_EQ(impossible, "31-02-2024");   // the impossible date stays as typed, to be mended
    EXPECT_EQ(why, rt::uiText<u8"Fecha inválida: el 31-02-2024 no existe en el calendario.">);
    EXPECT_EQ(replaced, "31-01-2024");
    // Compared as day numbers, so the check does not depend on the date format in force.
    EXPECT_EQ(app::var("XHASTA").julian(), dateOf(2024, 1, 31).julian());

    // Locked: both fields only shown, the focus on "&Aceptar"; "&Cancelar" answers false.
    bool enabled = true, focusOnAccept = false;
    GuiScript locked;
    locked.waitUntil([&] { return (dlg = findWindow(L"#32770", "Confirmar")) != nullptr; })
        .then([&] {
            // True if either field is enabled, so the expected false covers both. It also starts
            // true, and fails if this step is not reached.
            enabled = IsWindowEnabled(GetDlgItem(dlg, 101)) || IsWindowEnabled(GetDlgItem(dlg, 102));
            focusOnAccept = GetFocus() == GetDlgItem(dlg, 400);
            clickButton(GetDlgItem(dlg, 401));
        });
    locked.run([&] { accepted = call("RGONOM", {Value(), Value(), Value::logical(true), text("Confirmar")}).asLogical(); });
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(focusOnAccept);
    // `accepted` is still true from the first run, so false here can only come from the second
    // call.
    EXPECT_FALSE(accepted);
}

TEST_F(ConceptScreens, TheWorkingWeekIsChosenInDlgWkSabadoAndSaved) {
    // Off means the five-day week, which option 101 must show on opening. Choosing 102 has to turn
    // it on.
    app::setPublic("LWKSABADO", Value::logical(false));
    HWND dlg = nullptr;
    std::string warning;
    bool fivePreset = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Semana Laboral")) != nullptr; })
        .then([&] {
            warning = textOf(GetDlgItem(dlg, 201));
            fivePreset = IsDlgButtonChecked(dlg, 101) == BST_CHECKED;
            clickButton(GetDlgItem(dlg, 102));
        })
        .waitUntil([&] { return IsDlgButtonChecked(dlg, 102) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 400)); });
    script.run([] { call("SETSEMANA"); });
    EXPECT_FALSE(script.timedOut());
    // Only the opening sentence of the warning is fixed; what follows it is free.
    EXPECT_EQ(warning.rfind(rt::uiText<u8"Este es un proceso que debe ser utilizado sólo al iniciar su empresa.">, 0), 0u);
    EXPECT_TRUE(fivePreset);
    EXPECT_TRUE(app::logicalVar("LWKSABADO"));
    EXPECT_TRUE(std::filesystem::exists("DEMO1/TarvelParm.mem"));
}

}  // namespace conceptscreens_test
