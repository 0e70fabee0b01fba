// The employee form on the display over a small company: a new employee typed through pages 1
// and 2 (the shift label filled from the shift table), an extra field chosen in "Actu_Reg"
// from its list of allowed values, "&Aceptar" storing the row; "Depósito" without an account
// keeping the form open with the focus on the account; each of the four pages captured from
// the screen, the extra fields' rows sampled for their colours.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <filesystem>

#include "app/novelties/library.h"
#include "app/payroll/employeeform.h"
#include "app/payroll/library.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "grid/griddata.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/base/resources.h"
#include "source/controls/tfolderdata.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"
#include "tests/gui/librarypictures.h"
#include "tests/support/scratch_dir.h"

namespace employeeform_test {

using namespace guitest;
using rt::Value;
namespace fs = std::filesystem;

using rt::lib::text;
using rt::lib::num;
using rt::lib::call;

const char* kCompany = "EMPGUI\\";
constexpr COLORREF kFixedRow = RGB(255, 235, 215), kOtherRow = RGB(235, 235, 235);

Value field(const std::string& name, const char* type, int len, int dec = 0) {
    return Value::array({text(name), text(type), num(len), num(dec)});
}

// A company table made from its definition (with `extra` fields after its own), its bags built.
void makeTable(const char* file, std::vector<Value> extra = {}) {
    const app::tables::TableDef* def = app::tables::findTable(file);
    Value structure = app::tables::structureOf(*def);
    for (Value& f : extra) structure.arr()->items.push_back(f);
    call("DBCREATE", {text(std::string(kCompany) + file), structure});
    call("DBUSEAREA", {Value::logical(true), Value(), text(std::string(kCompany) + file), text("T"), Value::logical(false)});
    for (const app::tables::Tag& tag : def->tags) call("ORDCREATE", {text(kCompany + tag.bag), text(tag.name), text(tag.key)});
    call("DBCLOSEAREA");
}

void addRow(const std::string& file, const std::vector<std::string>& bags, std::initializer_list<std::pair<const char*, Value>> fields) {
    call("DBUSEAREA", {Value::logical(true), Value(), text(kCompany + file), text("W"), Value::logical(false)});
    for (const std::string& b : bags) call("ORDLISTADD", {text(kCompany + b)});
    call("DBAPPEND");
    for (const auto& [name, value] : fields) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
    call("DBCLOSEAREA");
}

// The field of the employee `code` as stored, trimmed; "(none)" without such a row.
std::string stored(const std::string& code, const char* name) {
    std::string out = "(none)";
    call("DBUSEAREA", {Value::logical(true), Value(), text(std::string(kCompany) + "NMCTATRA.DBF"), text("PEEK"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()) == code) {
            Value v = call("FIELDGET", {call("FIELDPOS", {text(name)})});
            out = v.isString() ? rt::lib::trimmed(v.str()) : v.isNumber() ? std::to_string(v.asInt64()) : "?";
        }
    call("DBCLOSEAREA");
    return out;
}

// Every descendant window of `root`.
std::vector<HWND> descendants(HWND root) {
    std::vector<HWND> out;
    EnumChildWindows(root, [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&out));
    return out;
}

// The page of the form that holds an item `id` and no item `without`.
HWND pageWith(HWND form, int id, int without = 0) {
    for (HWND h : descendants(form))
        if (classOf(h) == L"#32770" && GetDlgItem(h, id) && (without == 0 || !GetDlgItem(h, without))) return h;
    return nullptr;
}
HWND page1(HWND form) { return pageWith(form, 2128); }
HWND page2(HWND form) { return pageWith(form, 206); }
HWND page3(HWND form) { return pageWith(form, 410); }
HWND page4(HWND form) { return pageWith(form, 101, 410); }

// A field's text as shown, without the blanks that fill it to its width.
std::string fieldText(HWND field) { return rt::lib::trimmed(textOf(field)); }

void typeInto(HWND edit, const std::string& chars) {
    SetFocus(edit);
    for (char c : chars) postKey(edit, 0, static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

// Chooses item `n` of a page's combo box as the operator would.
void choose(HWND page, int id, int n) {
    HWND combo = GetDlgItem(page, id);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(n), 0);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The grid's cursor row (1-based).
int64_t gridRowOf(HWND grid) {
    Value g = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(grid))});
    return g.isObject() ? win::getData(g, win::SBrowseData::nAt).asInt64() : 0;
}

// A double click on the grid's cursor row.
void doubleClickCursorRow(HWND grid) {
    Value g = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(grid))});
    if (!g.isObject()) return;
    int64_t cell = win::getData(g, win::SBrowseData::nHeightCell).asInt64();
    int64_t y = win::getData(g, win::SBrowseData::nHeightHead).asInt64() +
                (win::getData(g, win::SBrowseData::nRowPos).asInt64() - 1) * cell + cell / 2;
    LPARAM at = MAKELPARAM(60, static_cast<int>(y));
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid, WM_LBUTTONUP, 0, at);
    PostMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(grid, WM_LBUTTONUP, 0, at);
}

bool enabledTabs(HWND tab) {
    Value folder = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(tab))});
    if (!folder.isObject()) return false;
    for (const Value& on : win::getData(folder, win::FolderData::aEnable).arr()->items)
        if (!on.asLogical()) return false;
    return true;
}

// The texts of a message dialog's children, joined by "|".
std::string dialogTexts(HWND dlg) {
    std::string out;
    for (HWND h : descendants(dlg)) out += textOf(h) + "|";
    return out;
}

HWND buttonOf(HWND dlg, const std::string& caption) {
    for (HWND h : descendants(dlg))
        if (textOf(h) == caption) return h;
    return nullptr;
}

// Pixels of colour `c` in a vertical line through the window `h` at `x` (client pixels).
int pixelsOf(const win::ScreenImage& shot, const RECT& shotRect, HWND h, int x, COLORREF c) {
    RECT r{};
    GetWindowRect(h, &r);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        if (shot.colourAt(r.left + x - shotRect.left, y - shotRect.top) == c) ++n;
    return n;
}

// What the display shows of the form (a redraw here would put back on the screen the erased
// background the caller's wait is waiting past).
win::ScreenImage capture(HWND form, const std::string& name, RECT& rect) {
    GetWindowRect(form, &rect);
    win::ScreenImage shot = win::captureScreen(rect);
    fs::create_directories("screenshots");
    win::saveBmp(shot, "screenshots/employeeform_" + name + ".bmp");
    return shot;
}

// The form's page as the display shows it, once it shows more than three colours (the display
// may lag the paint): its count kept in `colours`.
bool pageShows(HWND form, const std::string& name, RECT& rect, std::vector<int>& colours) {
    int n = capture(form, name, rect).distinctColours();
    if (n <= 3) return false;
    colours.push_back(n);
    return true;
}

class EmployeeFormScreen : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = fs::current_path();
        fs::current_path(testsupport::scratchDir());
        call("SETRESOURCES", {text("RORER.DLL")});
        app::registerShellFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        deleted_ = std::exchange(rt::runtime().settings.deleted, true);
        dateFormat_ = std::exchange(rt::runtime().settings.dateFormat, "dd-mm-yyyy");
        century_ = std::exchange(rt::runtime().settings.century, true);
        makeCompany();
        previousPort_ = app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
        openTables();
    }
    void TearDown() override {
        call("DBCLOSEALL");
        app::ui::installPort(std::move(previousPort_));
        rt::runtime().settings.deleted = deleted_;
        rt::runtime().settings.dateFormat = dateFormat_;
        rt::runtime().settings.century = century_;
        fs::current_path(previousFolder_);
    }

    // The form's tables; the employees carry one extra field after the fixed ones, COLOR, whose
    // allowed values come from its access condition.
    void makeCompany() {
        fs::create_directories("EMPGUI");
        for (const char* file : {"NMCAMTRA.DBF", "NMFAMI.DBF", "NMHISTRA.DBF", "NMGRUTRA.DBF"}) makeTable(file);
        makeTable("NMCTATRA.DBF", {field("COLOR", "C", 10)});
        const std::vector<std::string> defBags{"NMCATRX1.CDX", "NMCATRX2.CDX"};
        for (const app::tables::Field& f : app::tables::employeeFixedExtraFields())
            addRow("NMCAMTRA.DBF", defBags,
                   {{"CAMPO", text(f.name)}, {"DESCRIP", text("Campo fijo " + f.name)}, {"TIPO", text(std::string(1, f.type))},
                    {"LONGITUD", num(f.len)}, {"PICTU", text(f.type == 'N' ? "@BK 999,999.99" : "@K!")}, {"E", text("S")}});
        addRow("NMCAMTRA.DBF", defBags,
               {{"CAMPO", text("COLOR")}, {"DESCRIP", text("Color preferido")}, {"TIPO", text("C")}, {"LONGITUD", num(10)},
                {"PICTU", text("@K!")}, {"CONDIACC", text("VSOPCION({'ROJO','AZUL'})")}, {"E", text("S")}});
        addRow("NMCTATRA.DBF", {"NMCTTRX1.CDX"},
               {{"CODTRA", text("E01")}, {"NOMBRE", text("ANA")}, {"APELLIDO", text("ROJAS")}, {"CEDULA", text("5566")}});
        call("DBCREATE", {text(std::string(kCompany) + "nmTurnos.dbf"),
                          Value::array({field("TURNO", "C", 2), field("DE", "C", 5), field("A", "C", 5), field("TIPO", "C", 10)})});
        addRow("nmTurnos.dbf", {}, {{"TURNO", text("01")}, {"DE", text("08:00")}, {"A", text("17:00")}, {"TIPO", text("Laboral")}});
        app::declareAccessBookkeeping();
        app::setPublic("G_CAMINO", text(kCompany));
        app::setPublic("G_FECHA", text("15-01-2024"));
        app::setTablePaths();
    }
    void openTables() {
        auto path = [](const char* var) { return app::textVar(var); };
        ASSERT_TRUE(app::openTable("NMCAMTRA", path("NMCAMTRA"), "S", {path("NMCATRX1"), path("NMCATRX2")}));
        ASSERT_TRUE(app::openTable("NMFAMI", path("NMFAMI"), "S", {path("NMFAMIX1")}));
        ASSERT_TRUE(app::openTable("NMCTATRA", path("NMCTATRA"), "S",
                                   {path("NMCTTRX1"), path("NMCTTRX2"), path("NMCTTRX3"), path("NMCTTRX4")}));
    }

    // Types the four key fields of page 1, one field at a time (each is checked when the focus
    // leaves it), and leaves the identity number.
    static void typeKeys(GuiScript& s, HWND& form, const std::string& code) {
        s.waitUntil([&] { return (form = findWindow(L"#32770", "Inicio Ficha Trabajador")) != nullptr && page1(form); });
        const std::pair<int, std::string> keys[] = {{2101, code}, {2102, "PEREZ"}, {2103, "LUIS"}, {2104, "7788"}};
        for (const auto& [id, typed] : keys) {
            s.then([&form, id = id, typed = typed] { typeInto(GetDlgItem(page1(form), id), typed); })
                .waitUntil([&form, id = id, typed = typed] { return fieldText(GetDlgItem(page1(form), id)) == typed; });
        }
        s.then([&] { postKey(GetDlgItem(page1(form), 2104), VK_TAB); })
            .waitUntil([&] { return enabledTabs(findChild(form, L"SysTabControl32")); });
    }

private:
    fs::path previousFolder_;
    std::unique_ptr<app::ui::Port> previousPort_;
    bool deleted_ = false;
    std::string dateFormat_;
    bool century_ = false;
};

TEST_F(EmployeeFormScreen, ANewEmployeeThroughThePagesIsStoredWithItsExtraField) {
    HWND form = nullptr, tab = nullptr, actuReg = nullptr;
    std::string shiftLabel, title;
    bool pagesDisabledAtFirst = false;
    int fixedTop = 0, otherTop = 0, ticks = 0;
    std::vector<int> colours;
    RECT rect{};
    GuiScript script;
    script.waitUntil([&] { return (form = findWindow(L"#32770", "Inicio Ficha Trabajador")) != nullptr && page1(form); })
        .then([&] {
            tab = findChild(form, L"SysTabControl32");
            pagesDisabledAtFirst = !enabledTabs(tab);
        });
    typeKeys(script, form, "N01");
    script
        .waitUntil([&] { return pageShows(form, "page1", rect, colours); })
        .then([&] {
            clickTab(tab, 1);
        })
        .waitUntil([&] { return page2(form) && IsWindowVisible(page2(form)); })
        .then([&] {
            typeInto(GetDlgItem(page2(form), 2101), "1500");   // the first key clears the field ("@K")
        })
        // Each field takes its keys while it has the focus.
        .waitUntil([&] { return fieldText(GetDlgItem(page2(form), 2101)) == "1500"; })
        .then([&] {
            HWND p = page2(form);
            typeInto(GetDlgItem(p, 2122), "01");
            postKey(GetDlgItem(p, 2122), VK_TAB);
        })
        .waitUntil([&] { return !textOf(GetDlgItem(page2(form), 2123)).empty(); })
        .then([&] { shiftLabel = textOf(GetDlgItem(page2(form), 2123)); })
        .waitUntil([&] { return pageShows(form, "page2", rect, colours); })
        .then([&] {
            clickTab(tab, 2);
        })
        .waitUntil([&] { return page3(form) && IsWindowVisible(page3(form)); })
        .waitUntil([&] { return pageShows(form, "page3", rect, colours); })
        .then([&] {
            clickTab(tab, 3);
        })
        .waitUntil([&] { return page4(form) && IsWindowVisible(page4(form)); })
        // The page as the display shows it, taken again until its rows show.
        .waitUntil([&] {
            HWND grid = GetDlgItem(page4(form), 101);
            win::ScreenImage shot = capture(form, "page4", rect);
            fixedTop = pixelsOf(shot, rect, grid, 400, kFixedRow);
            otherTop = pixelsOf(shot, rect, grid, 400, kOtherRow);
            if (shot.distinctColours() <= 3 || fixedTop <= 100 || otherTop <= 5) return false;
            colours.push_back(shot.distinctColours());
            return true;
        })
        .then([&] {
            HWND grid = GetDlgItem(page4(form), 101);
            SetFocus(grid);
            for (int i = 0; i < 20; ++i) postKey(grid, VK_DOWN);
        })
        .waitUntil([&] { return gridRowOf(GetDlgItem(page4(form), 101)) == 21; })
        .then([&] { postKey(GetDlgItem(page4(form), 101), VK_RETURN); })
        .waitUntil([&] {
            actuReg = findWindow(L"#32770", rt::uiText<u8"Actualización de datos adicionales">);
            if (!actuReg && ++ticks == 25) doubleClickCursorRow(GetDlgItem(page4(form), 101));   // Enter did not reach it
            return actuReg != nullptr;
        })
        .then([&] {
            title = textOf(GetDlgItem(actuReg, 102));
            SendMessageW(GetDlgItem(actuReg, 104), CB_SETCURSEL, 1, 0);
            clickButton(GetDlgItem(actuReg, 400));
        })
        .waitUntil([&] { return findWindow(L"#32770", rt::uiText<u8"Actualización de datos adicionales">) == nullptr; })
        .waitUntil([&] { return textOf(GetDlgItem(page4(form), 101)).empty() && ++ticks > 40; })
        // The form ends the run as it closes.
        .then([&] { clickButton(GetDlgItem(page4(form), 400)); });
    script.run([] { app::payroll::employeeFile('I'); });

    EXPECT_FALSE(script.timedOut()) << script.stepsDone();
    EXPECT_TRUE(pagesDisabledAtFirst);
    EXPECT_EQ(shiftLabel, "De:  08:00   A:  17:00");
    EXPECT_EQ(title, "Color preferido");
    ASSERT_EQ(colours.size(), 4u);
    for (int c : colours) EXPECT_GT(c, 3);
    EXPECT_GT(fixedTop, 100);   // the fixed fields' rows
    EXPECT_GT(otherTop, 5);     // the company's own field below them
    const std::pair<const char*, const char*> written[] = {{"APELLIDO", "PEREZ"}, {"CEDULA", "7788"}, {"TURNO", "01"},
                                                           {"SUELDO", "1500"},    {"ECIVIL", "S"},    {"TIP_NOM", "Q"},
                                                           {"COLOR", "AZUL"},     {"TIPORETFT", "1"}};
    for (const auto& [name, value] : written) EXPECT_EQ(stored("N01", name), value) << name;
}

TEST_F(EmployeeFormScreen, ADepositWithoutAccountKeepsTheFormOnTheAccount) {
    HWND form = nullptr, box = nullptr;
    std::string message;
    bool keptOpen = false, focusOnAccount = false, bankDisabledFirst = false, bankEnabledAfter = false;
    GuiScript script;
    typeKeys(script, form, "N02");
    script
        .then([&] {
            HWND p = page1(form);
            bankDisabledFirst = !IsWindowEnabled(GetDlgItem(p, 2124));
            choose(p, 2123, 2);   // "Depósito"
        })
        .waitUntil([&] { return IsWindowEnabled(GetDlgItem(page1(form), 2124)); })
        .then([&] {
            bankEnabledAfter = true;
            typeInto(GetDlgItem(page1(form), 2124), "BANCO UNO");
        })
        .waitUntil([&] { return fieldText(GetDlgItem(page1(form), 2124)) == "BANCO UNO"; })
        .then([&] {
            HWND p = page1(form);
            SetFocus(GetDlgItem(p, 2121));
            clickButton(GetDlgItem(p, 400));
        })
        .waitUntil([&] { return (box = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) != nullptr; })
        .then([&] {
            message = dialogTexts(box);
            clickButton(buttonOf(box, "&Aceptar"));
        })
        .waitUntil([&] { return findWindow(L"#32770", rt::uiText<u8"Atención.....">) == nullptr; })
        .waitUntil([&] { return GetFocus() == GetDlgItem(page1(form), 2125); })
        .then([&] {
            keptOpen = findWindow(L"#32770", "Inicio Ficha Trabajador") != nullptr;
            focusOnAccount = true;
            typeInto(GetDlgItem(page1(form), 2125), "0099");
        })
        .waitUntil([&] { return fieldText(GetDlgItem(page1(form), 2125)) == "0099"; })
        // The form ends the run as it closes.
        .then([&] { clickButton(GetDlgItem(page1(form), 400)); });
    script.run([] { app::payroll::employeeFile('I'); });

    EXPECT_FALSE(script.timedOut()) << script.stepsDone();
    EXPECT_TRUE(bankDisabledFirst);
    EXPECT_TRUE(bankEnabledAfter);
    EXPECT_NE(message.find("Datos incompletos"), std::string::npos) << message;
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(focusOnAccount);
    const std::pair<const char*, const char*> written[] = {{"FORMA_PAG", "D"}, {"BANCO", "BANCO UNO"}, {"CTA_CORR", "0099"}};
    for (const auto& [name, value] : written) EXPECT_EQ(stored("N02", name), value) << name;
}

}  // namespace employeeform_test

namespace employeeform_test {

TEST_F(EmployeeFormScreen, AChangeOpensOnTheSurnameWithEveryPageAndCancelsWithoutAsking) {
    HWND form = nullptr;
    const std::string title = rt::uiText<u8"Modificación datos Ficha de    ANA ROJAS">;
    bool codeDisabled = false, focusOnSurname = false, allPages = false;
    std::string code, civil;
    GuiScript script;
    script.waitUntil([&] { return (form = findWindow(L"#32770", title)) != nullptr && page1(form); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(page1(form), 2102); })
        .then([&] {
            HWND p = page1(form);
            focusOnSurname = true;
            codeDisabled = !IsWindowEnabled(GetDlgItem(p, 2101));
            code = fieldText(GetDlgItem(p, 2101));
            civil = textOf(GetDlgItem(p, 2110));
            allPages = enabledTabs(findChild(form, L"SysTabControl32"));
            clickButton(GetDlgItem(p, 401));   // the form ends the run as it closes
        });
    call("DBSELECTAREA", {text("NMCTATRA")});
    call("DBGOTOP");
    script.run([] { app::payroll::employeeFile('M'); });

    EXPECT_FALSE(script.timedOut()) << script.stepsDone();
    EXPECT_TRUE(focusOnSurname);
    EXPECT_TRUE(codeDisabled);
    EXPECT_TRUE(allPages);
    EXPECT_EQ(code, "E01");
    EXPECT_EQ(civil, "Viudo");   // a blank code reads as the last word of its row
}

}  // namespace employeeform_test

namespace employeeform_test {

// The fields are edit fields with pictures: text upper-cased as typed, the birth date laid over
// "99-99-9999" (the age shown as it is left), the salary shown with thousands separators once
// left; the four tabs carry their pictures, drawn without their corner colour.
TEST_F(EmployeeFormScreen, FieldsEditUnderTheirPicturesAndTheTabsShowTheirPictures) {
    HWND form = nullptr, tab = nullptr;
    std::string code, surname, birth, age, salary;
    int tabImages = 0, framePixels = 0;
    std::vector<int> tabImage;
    GuiScript script;
    script.waitUntil([&] { return (form = findWindow(L"#32770", "Inicio Ficha Trabajador")) != nullptr && page1(form); });
    const std::pair<int, std::string> keys[] = {{2101, "n05"}, {2102, "gomez"}, {2103, "ana"}, {2104, "12"}};
    for (const auto& [id, typed] : keys)
        script.then([&form, id = id, typed = typed] { typeInto(GetDlgItem(page1(form), id), typed); })
            .waitUntil([&form, id = id, typed = typed] { return fieldText(GetDlgItem(page1(form), id)).size() == typed.size(); });
    script.then([&] { postKey(GetDlgItem(page1(form), 2104), VK_TAB); })
        .waitUntil([&] { return enabledTabs(tab = findChild(form, L"SysTabControl32")); })
        .then([&] {
            code = fieldText(GetDlgItem(page1(form), 2101));
            surname = fieldText(GetDlgItem(page1(form), 2102));
            typeInto(GetDlgItem(page1(form), 2105), "01021990");
        })
        .waitUntil([&] { return fieldText(GetDlgItem(page1(form), 2105)).find(' ') == std::string::npos; })
        .then([&] {
            birth = fieldText(GetDlgItem(page1(form), 2105));
            postKey(GetDlgItem(page1(form), 2105), VK_TAB);
        })
        .waitUntil([&] { return !textOf(GetDlgItem(page1(form), 106)).empty(); })
        .then([&] {
            age = textOf(GetDlgItem(page1(form), 106));
            HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendMessageW(tab, TCM_GETIMAGELIST, 0, 0));
            tabImages = list ? ImageList_GetImageCount(list) : 0;
            for (int i = 0; i < 4; ++i) {
                TCITEMW item{};
                item.mask = TCIF_IMAGE;
                SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                tabImage.push_back(item.iImage);
            }
        })
        // The first tab's picture shows: a colour only it has among the four, sampled until
        // the display shows it.
        .waitUntil([&] {
            RECT rect{}, first{};
            const COLORREF firstOwn =
                librarypictures::ownColour(win::resourceModule(), "StickEmpl1", {"StickEmpl2", "StickEmpl3", "StickEmpl4"});
            win::ScreenImage shot = capture(form, "tabs", rect);
            SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
            MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&first), 2);
            framePixels = 0;
            for (int y = first.top; y < first.bottom; ++y)
                for (int x = first.left; x < first.right; ++x)
                    framePixels += shot.colourAt(x - rect.left, y - rect.top) == firstOwn;
            return framePixels > 2;
        })
        .then([&] { clickTab(tab, 1); })
        .waitUntil([&] { return page2(form) && IsWindowVisible(page2(form)); })
        .then([&] { typeInto(GetDlgItem(page2(form), 2101), "2500000"); })
        .waitUntil([&] { return fieldText(GetDlgItem(page2(form), 2101)).size() >= 7; })
        .then([&] { postKey(GetDlgItem(page2(form), 2101), VK_TAB); })
        .waitUntil([&] { return fieldText(GetDlgItem(page2(form), 2101)).find(',') != std::string::npos; })
        .then([&] {
            salary = fieldText(GetDlgItem(page2(form), 2101));
            clickButton(GetDlgItem(page2(form), 400));   // the form ends the run as it closes
        });
    script.run([] { app::payroll::employeeFile('I'); });

    EXPECT_FALSE(script.timedOut()) << script.stepsDone();
    EXPECT_EQ(code, "N05");
    EXPECT_EQ(surname, "GOMEZ");
    EXPECT_EQ(birth, "01-02-1990");
    EXPECT_EQ(age.rfind("Edad:  ", 0), 0u) << age;
    EXPECT_EQ(salary, "2,500,000");
    EXPECT_EQ(tabImages, 4);
    EXPECT_EQ(tabImage, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GT(framePixels, 2);
    EXPECT_EQ(stored("N05", "APELLIDO"), "GOMEZ");
    EXPECT_EQ(stored("N05", "SUELDO"), "2500000");
}

}  // namespace employeeform_test

namespace employeeform_test {

// The form and the extra-field editor called by name over a script's buffer and list: what the
// operator typed comes back in them.
TEST_F(EmployeeFormScreen, TheFormAndTheExtraFieldEditorAnswerByName) {
    Value list = call("FUNCCONTRL");
    std::vector<Value> values = app::payroll::newEmployeeForm(app::payroll::extraFieldsOfRow()).values;
    Value buffer = Value::array(values);
    Value result;
    HWND form = nullptr;
    GuiScript script;
    typeKeys(script, form, "N07");
    script.then([&] { clickButton(GetDlgItem(page1(form), 400)); });   // the form ends the run as it closes
    script.run([&] { result = call("PANTAEMPL", {text("I"), buffer, list}); });
    EXPECT_FALSE(script.timedOut()) << script.stepsDone();
    EXPECT_TRUE(result.asLogical());
    EXPECT_EQ(rt::lib::trimmed(buffer.arr()->items[app::payroll::kApellido].str()), "PEREZ");
    EXPECT_EQ(stored("N07", "APELLIDO"), "PEREZ");

    ASSERT_GE(list.arr()->size(), 21u);
    Value changed;
    GuiScript editor;
    editor
        .waitUntil([] { return findWindow(L"#32770", rt::uiText<u8"Actualización de datos adicionales">) != nullptr; })
        .then([] {
            HWND box = findWindow(L"#32770", rt::uiText<u8"Actualización de datos adicionales">);
            SendMessageW(GetDlgItem(box, 104), CB_SETCURSEL, 0, 0);
            clickButton(GetDlgItem(box, 400));
        });
    editor.run([&] { changed = call("ACTUA_REG", {Value(), list, num(21)}); });
    EXPECT_FALSE(editor.timedOut()) << editor.stepsDone();
    EXPECT_TRUE(changed.asLogical());
    EXPECT_EQ(list.arr()->items[20].arr()->items[2].str(), "ROJO");
}

}  // namespace employeeform_test

namespace employeeform_test {

// The contract data: each field of "Dlg_Contrato" made once (a field defined twice is a library
// error that stops the screen); it opens on the contract date and closes through "&Cancelar".
TEST_F(EmployeeFormScreen, TheContractDataOpenOnTheirDateAndCloseThroughCancelar) {
    const std::string title = rt::uiText<u8"Datos para Impresión de Contrato de Trabajo">;
    HWND box = nullptr;
    bool focusOnDate = false;
    std::string proposed, typedDate, typedBirth;
    GuiScript script;
    script.waitUntil([&] { return (box = findWindow(L"#32770", title)) != nullptr; })
        .waitUntil([&] { return GetFocus() == GetDlgItem(box, 113); })
        .then([&] {
            focusOnDate = true;
            proposed = textOf(GetDlgItem(box, 113));
            // Home and digits over the filled date: its mask "@ ##-##-####" keeps the dashes.
            postKey(GetDlgItem(box, 113), VK_HOME);
            for (char c : std::string("01022024")) postKey(GetDlgItem(box, 113), 0, static_cast<wchar_t>(c));
        })
        .then([&] { typeInto(GetDlgItem(box, 104), "15051980"); })
        .then([&] {
            typedDate = textOf(GetDlgItem(box, 113));
            typedBirth = textOf(GetDlgItem(box, 104));
            clickButton(GetDlgItem(box, 202));   // the dialog ends the run as it closes
        });
    script.run([] { call("DATSCONTRATO"); });
    EXPECT_FALSE(script.timedOut()) << script.stepsDone();
    EXPECT_TRUE(focusOnDate);
    EXPECT_EQ(proposed.size(), 10u);   // today, "dd-mm-yyyy"
    EXPECT_EQ(typedDate, "01-02-2024");
    EXPECT_EQ(typedBirth, "15-05-1980");
    EXPECT_EQ(findWindow(L"#32770", title), nullptr);
}

}  // namespace employeeform_test
