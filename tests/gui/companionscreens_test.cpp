// The screens around the employee record as windows over a demo company: each dialog told of
// bad input keeps its entry and writes nothing; the extra-field list is photographed and its
// fixed rows sampled for their colour; a note typed in "Dlg_Exped" is stored. The fields are
// the library's edit fields: a birth date typed over its mask, one not in the calendar kept in
// the field with the reason on the message bar, the texts upper-cased.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "runtime/lib/values.h"
#include "app/payroll/companions.h"
#include "app/payroll/library.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace companionscreens_test {

using rt::Value;
using namespace guitest;
namespace fs = std::filesystem;
namespace pay = app::payroll;

using rt::lib::text;
using rt::lib::num;
using rt::lib::call;

const char* kAttentionTitle = rt::uiText<u8"Atención.....">;
const char* kStopTitle = rt::uiText<u8"Atención.....!!!">;

// Pixels of exactly `colour` inside a rectangle of a saved 32-bit window image.
int pixelsOf(const std::string& path, const RECT& inWindow, COLORREF colour) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data() + sizeof(BITMAPFILEHEADER));
    const auto* px = reinterpret_cast<const uint32_t*>(bytes.data() + sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    const int height = info->biHeight < 0 ? -info->biHeight : info->biHeight;
    const uint32_t want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int n = 0;
    for (int y = inWindow.top; y < inWindow.bottom && y < height; ++y)
        for (int x = inWindow.left; x < inWindow.right && x < info->biWidth; ++x)
            if ((px[(height - 1 - y) * info->biWidth + x] & 0xFFFFFF) == want) ++n;
    return n;
}

class CompanionScreens : public DemoScreensTest {
protected:
    void SetUp() override {
        DemoScreensTest::SetUp();
        pay::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
    }
    int64_t rowsOf(const std::string& table) {
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("CUENTA"), Value::logical(true)});
        int64_t n = 0;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) ++n;
        call("DBCLOSEAREA");
        return n;
    }
    // The fixed extra-field definitions and one of the company's own.
    void defineExtraFields() {
        std::vector<app::tables::Field> fields = app::tables::employeeFixedExtraFields();
        fields.push_back({"ZONA", 'C', 6});
        fields.push_back({"RUTA", 'C', 6});
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCAMTRA.DBF"), text("DEF"), Value::logical(false)});
        call("__DBZAP");   // the demo's own definitions give way to these
        for (const app::tables::Field& f : fields) {
            call("DBAPPEND");
            call("FIELDPUT", {call("FIELDPOS", {text("CAMPO")}), text(f.name)});
            call("FIELDPUT", {call("FIELDPOS", {text("TIPO")}), text(std::string(1, f.type))});
            call("FIELDPUT", {call("FIELDPOS", {text("LONGITUD")}), num(f.len)});
            call("FIELDPUT", {call("FIELDPOS", {text("DESCRIP")}), text(f.name)});
        }
        call("DBCLOSEAREA");
    }
    // Waits for the message box titled `title`, reads it and closes it.
    GuiScript& readMessage(GuiScript& s, const std::string& title, std::string& message) {
        return s.waitUntil([this, title] { return (box_ = findWindow(L"#32770", title)) != nullptr; })
            .then([this, &message] {
                message = textOf(GetDlgItem(box_, 100));
                message.erase(message.find_last_not_of("\r\n") + 1);
                clickButton(GetDlgItem(box_, 101));
            })
            .waitUntil([title] { return findWindow(L"#32770", title) == nullptr; });
    }

    HWND box_ = nullptr;
    ProgramWindowBar program_;
};

TEST_F(CompanionScreens, AFamilyMemberWithABadDateIsToldAndNotStored) {
    ASSERT_TRUE(app::openTable("NMFAMI", app::textVar("NMFAMI"), "S", {app::textVar("NMFAMIX1")}));
    HWND form = nullptr;
    std::string why;
    bool stayed = false, focusKept = false, stillOpen = false;
    std::string dateShown, refusal;
    GuiScript script;
    script.waitUntil([&] { return (form = findWindow(L"#32770", rt::uiText<u8"Actualización datos de Familiares">)) != nullptr; })
        .then([&] { typeOver(GetDlgItem(form, 102), "ana rojas"); })
        .then([&] { typeOver(GetDlgItem(form, 103), "31021990"); })   // its last digit: the bar says why
        // The refusal's message, the focus given back and the text kept are what is checked:
        // read until they show (bounded by the script).
        .waitUntil([&] {
            why = program_.message();
            stayed = IsWindow(form) && rt::lib::trimmed(textOf(GetDlgItem(form, 102))) == "ANA ROJAS";
            focusKept = GetFocus() == GetDlgItem(form, 103);
            dateShown = textOf(GetDlgItem(form, 103));
            return why == rt::uiText<u8"Fecha inválida: el 31-02-1990 no existe en el calendario."> && stayed && focusKept &&
                   dateShown == "31-02-1990";
        })
        .then([&] { clickButton(GetDlgItem(form, 400)); });   // refused: the date is still wrong
    readMessage(script, kAttentionTitle, refusal)
        .then([&] {
            stillOpen = IsWindow(form) != FALSE;
            clickButton(GetDlgItem(form, 401));
        });
    bool stored = true;
    script.run([&] { stored = pay::familyAction('I', "E1"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(stored);
    EXPECT_EQ(why, rt::uiText<u8"Fecha inválida: el 31-02-1990 no existe en el calendario.">);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focusKept);   // the next control, a drop-down list, does not take it
    EXPECT_EQ(dateShown, "31-02-1990");   // as typed, to be mended
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(refusal, rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">);
    call("DBCLOSEALL");
    EXPECT_EQ(rowsOf("DEMO1\\NMFAMI.DBF"), 0);
}

// A birth date typed, then typed again with Home over the filled field, replaces it; the
// member is stored with the texts upper-cased and the last date.
TEST_F(CompanionScreens, AFamilyMembersDateTypedOverTheFieldIsStoredUpperCased) {
    ASSERT_TRUE(app::openTable("NMFAMI", app::textVar("NMFAMI"), "S", {app::textVar("NMFAMIX1")}));
    HWND form = nullptr;
    std::string first, second;
    GuiScript script;
    script.waitUntil([&] { return (form = findWindow(L"#32770", rt::uiText<u8"Actualización datos de Familiares">)) != nullptr; })
        .then([&] { typeOver(GetDlgItem(form, 102), "luis rojas"); })
        .then([&] { typeOver(GetDlgItem(form, 103), "15051990"); })
        .then([&] { first = textOf(GetDlgItem(form, 103)); })
        .then([&] { typeOver(GetDlgItem(form, 103), "28021991"); })
        .then([&] { typeOver(GetDlgItem(form, 105), "docente"); })
        .then([&] {
            second = textOf(GetDlgItem(form, 103));
            clickButton(GetDlgItem(form, 400));
        });
    bool stored = false;
    script.run([&] { stored = pay::familyAction('I', "E1"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(stored);
    EXPECT_EQ(first, "15-05-1990");
    EXPECT_EQ(second, "28-02-1991");   // replaced, not inserted before
    call("DBCLOSEALL");
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMFAMI.DBF"), text("FAM"), Value::logical(true)});
    call("DBGOTOP");
    EXPECT_EQ(rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("NOMBRE")})}).str()), "LUIS ROJAS");
    EXPECT_EQ(rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("CLAOCU")})}).str()), "DOCENTE");
    EXPECT_EQ(call("DTOS", {call("FIELDGET", {call("FIELDPOS", {text("FECH_NAC")})})}).str(), "19910228");
    call("DBCLOSEAREA");
}

TEST_F(CompanionScreens, ABankWithoutANameIsToldAndNotStored) {
    const std::string listTitle = "Actualizar tabla Bancos - Entidades Financieras";
    HWND list = nullptr, form = nullptr;
    std::string message, shownTitle;
    bool stayed = false;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", listTitle)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = findWindow(L"#32770", "Incluir nueva Entidad")) != nullptr; })
        .then([&] {
            typeInto(GetDlgItem(form, 102), "b01");
            clickButton(GetDlgItem(form, 400));
        });
    readMessage(script, kAttentionTitle, message)
        .then([&] {
            stayed = IsWindow(form) && rt::lib::trimmed(textOf(GetDlgItem(form, 102))) == "B01";
            clickButton(GetDlgItem(form, 401));
        })
        .waitUntil([&] { return findWindow(L"#32770", "Incluir nueva Entidad") == nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    script.run([] { pay::runEntityTable("7"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(message, rt::uiText<u8"Por favor indique el nombre.">);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(fs::exists(folder_ / "nmAuxBc.cdx") || fs::exists(folder_ / "NMAUXBC.CDX"));
    EXPECT_EQ(rowsOf("nmAuxBc.dbf"), 0);
}

TEST_F(CompanionScreens, TheExtraFieldListShowsItsFixedRowsApartAndABadNameIsRefused) {
    defineExtraFields();
    HWND list = nullptr, form = nullptr;
    std::string nameMessage, fixedMessage;
    int fixedPixels = 0, ownPixels = 0;
    bool stayed = false;
    GuiScript script;
    const std::string title = "Adicionar Campos a la Tabla de Trabajadores";
    script.waitUntil([&] { return (list = findWindow(L"#32770", title)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 412)); });   // record 1: never deleted
    readMessage(script, kAttentionTitle, fixedMessage)
        .then([&] {
            // The last rows in view: the cursor on the company's second field, its first above.
            Value grid = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(GetDlgItem(list, 101)))});
            rt::send(grid, "GoBottom");
            SetFocus(GetDlgItem(list, 101));
        })
        // Taken again until both kinds of rows show (the display may lag the paint).
        .waitUntil([&] {
            fs::create_directories("screenshots");
            const std::string shot = "screenshots/companions_extrafields.bmp";
            saveShown(list, shot);
            RECT w{}, grid{};
            GetWindowRect(list, &w);
            GetWindowRect(GetDlgItem(list, 101), &grid);
            OffsetRect(&grid, -w.left, -w.top);
            fixedPixels = pixelsOf(shot, grid, RGB(255, 235, 215));
            ownPixels = pixelsOf(shot, grid, RGB(245, 245, 245));
            return fixedPixels > 0 && ownPixels > 0;
        })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] {
            HWND w = GetActiveWindow();
            return (form = (w && w != list && textOf(w) == title) ? w : nullptr) != nullptr;
        })
        .then([&] {
            typeInto(GetDlgItem(form, 101), "9talla");
        })
        .then([&] { SetFocus(GetDlgItem(form, 102)); });   // leaving the name checks it
    readMessage(script, kStopTitle, nameMessage)
        .waitUntil([&] { return GetFocus() == GetDlgItem(form, 101); })   // back on the name refused
        .then([&] {
            stayed = IsWindow(form) && rt::lib::trimmed(textOf(GetDlgItem(form, 101))) == "9TALLA";
            clickButton(GetDlgItem(form, 401));
        })
        .waitUntil([&] { return !IsWindow(form); })
        .then([&] { clickButton(GetDlgItem(list, 401)); });
    script.run([] { pay::runExtraFields(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(fixedPixels, 0);
    EXPECT_GT(ownPixels, 0);
    EXPECT_EQ(fixedMessage, "Los campos del 1 al 20 no pueden eliminarse.");
    EXPECT_EQ(nameMessage, rt::uiText<u8"Nombre de campo inválido. Debe comenzar con una letra.">);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(rowsOf("DEMO1\\NMCAMTRA.DBF"), 22);
}

TEST_F(CompanionScreens, AnUnknownCodeOpensThePickerAndANoteTypedIsStored) {
    HWND form = nullptr, picker = nullptr;
    std::string codeShown, codeBack;
    GuiScript script;
    script.waitUntil([&] { return (form = findWindow(L"#32770", "Expediente del Trabajador")) != nullptr; })
        .then([&] {
            codeShown = rt::lib::trimmed(textOf(GetDlgItem(form, 101)));
            typeOver(GetDlgItem(form, 101), "noexiste");
        })
        .then([&] {
            SetFocus(GetDlgItem(form, 102));   // leaving the code checks it
            SetFocus(GetDlgItem(form, 102));
        })
        .waitUntil([&] { return (picker = findWindow(L"#32770", "Seleccione un Trabajador")) != nullptr; })
        .then([&] { PostMessageW(picker, WM_COMMAND, IDCANCEL, 0); })
        .waitUntil([&] { return windowGone(L"#32770", "Seleccione un Trabajador"); })   // the form has the code back
        .then([&] {
            codeBack = rt::lib::trimmed(textOf(GetDlgItem(form, 101)));
            typeInto(GetDlgItem(form, 102), "Nota de prueba");
        })
        .then([&] { clickButton(GetDlgItem(form, 400)); });
    script.run([] { pay::runEmployeeNotes(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(codeShown.empty());
    EXPECT_EQ(codeBack, codeShown);
    EXPECT_EQ(rowsOf("DEMO1\\NMCTAEXP.DBF"), 1);
    app::setPublic("XCODTRA", text(codeShown));
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTAEXP.DBF"), text("NMCTAEXP"), Value::logical(true)});
    call("ORDLISTADD", {text("DEMO1\\NMCTEXX1.CDX")});
    EXPECT_EQ(call("BUSCAEXP").str(), "Nota de prueba");
}

}  // namespace companionscreens_test
