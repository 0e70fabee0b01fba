// The constants screen and the user tables' row editor as windows over a demo company: a new
// constant typed in "Actu_Const" shows in the list, a duplicate name says "Constante ya existe"
// and keeps the form, a cell of "Edit_Tabl" is stored in place.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "app/demo/demo.h"
#include "runtime/lib/values.h"
#include "app/shell/constants.h"
#include "app/shell/entry.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "app/shell/uiport.h"
#include "app/shell/usertables.h"
#include "app/winport/windowport.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "grid/griddata.h"
#include "source/base/objdata.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace constantsscreen_test {

using rt::Value;
using namespace guitest;

using rt::lib::text;
using rt::lib::num;
using rt::lib::call;

// Drives the constants list and its entry form, the user tables' field and definition forms and
// the row browser with typed keys and button clicks, while the screen call is still running. A
// GuiScript queues the steps, waitUntil polls for a window or a state, then acts on it, and run
// starts the screen call that the steps work on. Steps share window handles captured by reference
// and filled in by an earlier wait, so their order matters. What must be seen on screen is copied
// to locals inside the steps and checked after run returns, and stored rows are read back through
// work areas opened by alias.
Value objectOf(HWND h) { return call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(h))}); }

class ConstantsScreens : public DemoScreensTest {
protected:
    // Walks the table under an alias of its own and closes it again, so a test can count before
    // and after the screen without disturbing the screen's area.
    int64_t constants() {
        // The first true asks for a new work area, so a table already open stays open; the last
        // one opens the file shared.
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONSTA.DBF"), text("CUENTA"), Value::logical(true)});
        int64_t n = 0;
        // An empty table is at end of file straight after DBGOTOP, which gives 0.
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) ++n;
        call("DBCLOSEAREA");
        return n;
    }
    // Steps that type a constant into "Actu_Const", one field after the other (a library field
    // takes its keys while it has the focus).
    static GuiScript& typeConstant(GuiScript& script, const HWND& form, const std::string& name, const std::string& value) {
        // The steps run long after this function has returned. The form is captured by reference
        // because its handle is still null while the steps are queued, so it must be a variable
        // that outlives the run; name and value are copied because the caller's temporary strings
        // are gone by then.
        return script.then([&form, name] { typeInto(GetDlgItem(form, 101), name); })
            .then([&form] { typeInto(GetDlgItem(form, 104), "prueba de teclado"); })
            .then([&form, value] { typeOver(GetDlgItem(form, 103), value); });
    }
};

// Dialogs share the system class #32770, so the title is what tells the list from the form and the
// message boxes.
const char* kList = "Tabla de Datos Constantes";

// The new row is looked for twice: in the grid while the list is open, and in the table once the
// screen has ended. Both must show one more than the count taken at the start.
TEST_F(ConstantsScreens, ANewConstantTypedInTheFormShowsInTheList) {
    int64_t before = constants();
    HWND list = nullptr, form = nullptr;
    int64_t rowsShown = 0;
    std::string valueShown;
    GuiScript script;
    // The assignment inside the condition keeps the handle for the later steps, which use it
    // without checking it again.
    script.waitUntil([&] { return (list = findWindow(L"#32770", kList)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = findWindow(L"#32770", "Adicionar Constante")) != nullptr; });
    typeConstant(script, form, "tasa_uno", "12.5")   // the name in capitals
        .then([&] { clickButton(GetDlgItem(form, 400)); })
        .waitUntil([&] { return windowGone(L"#32770", "Adicionar Constante"); })   // the list refreshed after it
        .then([&] {
            // The grid's row count belongs to a live window, so it is read before button 402
            // closes the list.
            Value grid = objectOf(GetDlgItem(list, 101));
            rowsShown = win::getData(grid, win::SBrowseData::nLen).asInt64();
            // The test opens no area under this alias itself, so the lookup runs while the list is
            // up. A DBSEEK that finds nothing leaves the area at end of file, where the field
            // reads blank and the comparison below fails.
            call("DBSELECTAREA", {text("NMCONSTA")});
            call("DBSEEK", {text("TASA_UNO")});
            valueShown = call("FIELDGET", {call("FIELDPOS", {text("VAL_CHAR")})}).str();
            clickButton(GetDlgItem(list, 402));
        });
    script.run([] { app::constantsScreen(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(constants(), before + 1);
    EXPECT_EQ(rowsShown, before + 1);
    // The typed 12.5 is stored with six decimals, as 12.500000. That is nine characters, and the
    // rest of the field is not compared.
    EXPECT_EQ(valueShown.substr(0, 9), "12.500000");
}

TEST_F(ConstantsScreens, ADuplicateNameIsToldAndTheFormStays) {
    // The clashing row is written straight to the table and the area closed before the screen
    // starts, which releases the appended row's lock and lets the form find the name.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONSTA.DBF"), text("ALTA"), Value::logical(true)});
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("TOPE")});
    call("DBCLOSEAREA");
    // Counted after TOPE was added, so a refused duplicate must leave exactly this number, not one
    // more.
    int64_t before = constants();
    HWND list = nullptr, form = nullptr, told = nullptr;
    std::string message;
    bool formStayed = false;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", kList)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = findWindow(L"#32770", "Adicionar Constante")) != nullptr; });
    typeConstant(script, form, "TOPE", "1")
        .then([&] { clickButton(GetDlgItem(form, 400)); })
        .waitUntil([&] { return (told = findWindow(L"#32770", rt::uiText<u8"Atención.....!!!">)) != nullptr; })
        .then([&] {
            // The text is copied before button 101 closes the box that holds it.
            message = textOf(GetDlgItem(told, 100));
            clickButton(GetDlgItem(told, 101));
        })
        .waitUntil([&] { return windowGone(L"#32770", rt::uiText<u8"Atención.....!!!">); })
        .then([&] {
            // Sampled between the end of the message and button 401; any later, the form would be
            // gone for a good reason and the check would prove nothing.
            formStayed = findWindow(L"#32770", "Adicionar Constante") != nullptr;
            clickButton(GetDlgItem(form, 401));
        })
        .waitUntil([&] { return findWindow(L"#32770", "Adicionar Constante") == nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    script.run([] { app::constantsScreen(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(message.find("Constante ya existe"), std::string::npos) << message;
    EXPECT_TRUE(formStayed);
    EXPECT_EQ(constants(), before);
}

TEST_F(ConstantsScreens, ACellOfAUserTableIsEditedInPlace) {
    // Each field is given as name, type, width and decimals: NOMBRE holds 12 characters, TASA 8
    // positions with 2 decimals.
    call("DBCREATE", {text("DEMO1\\NMVCELDA.TBL"),
                      Value::array({Value::array({text("NOMBRE"), text("C"), num(12), num(0)}),
                                    Value::array({text("TASA"), text("N"), num(8), num(2)})})});
    // The browser is handed a title and no table, so the rows it shows come from this open area.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMVCELDA.TBL"), text("TABLADIC"), Value::logical(true)});
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("VIEJO")});
    // In a shared table DBAPPEND leaves the new row locked. It is written out and unlocked here,
    // so that the edit has to get the lock by itself.
    call("DBCOMMIT");
    call("DBRUNLOCK");
    call("DBGOTOP");
    const std::string title = rt::uiText<u8"Edición de Fichero:  NMVCELDA.TBL">;
    HWND rows = nullptr;
    std::string shown;
    GuiScript script;
    script.waitUntil([&] { return (rows = findWindow(L"#32770", title)) != nullptr; })
        .waitUntil([&] {   // the grid shows its row
            // The window can be found before its grid has a current row, and PostEdit works on
            // that row, hence the second wait.
            return win::getData(objectOf(GetDlgItem(rows, 101)), win::SBrowseData::nRowPos).asInt64() > 0;
        })
        .then([&] {
            // The value the cell's editor ends with, stored by the grid in place: through the
            // column's block, under the row's lock. (The editor pop-up itself is the grid's.)
            Value grid = objectOf(GetDlgItem(rows, 101));
            // Column 1 is NOMBRE, so NUEVO must replace VIEJO.
            rt::send(grid, "PostEdit", {text("NUEVO"), num(1)});
            shown = textOf(rows);
            clickButton(GetDlgItem(rows, 402));
        });
    script.run([&] { app::browseTableRows(title); });
    EXPECT_FALSE(script.timedOut());
    // Browsing may leave another area selected or the row pointer elsewhere, so both are set again
    // before reading.
    call("DBSELECTAREA", {text("TABLADIC")});
    call("DBGOTOP");
    // NOMBRE is padded to 12 characters, so the five letters of NUEVO are followed by blanks that
    // are left out here.
    EXPECT_EQ(call("FIELDGET", {num(1)}).str().substr(0, 5), "NUEVO");
    EXPECT_EQ(call("LASTREC").asInt64(), 1);   // the same row, not a new one
    EXPECT_EQ(shown, title);
}

// A user table's field typed as a user does: its name in capitals of letters and digits only,
// its width in digits.
TEST_F(ConstantsScreens, AUserTableFieldTakesWhatItsPicturesAllow) {
    auto* screen = app::ui::screen<app::UserTablesScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* name;
        const char* width;
        std::string storedName;
        int storedWidth;
    };
    // In the first case the underscore is dropped and the letters raised, tasa_1 becoming TASA1.
    // In the second the x of x7 is refused, leaving width 7, while 9x shows that a name may begin
    // with a digit.
    const Case cases[] = {{"tasa_1", "12", "TASA1", 12}, {"9x", "x7", "9X", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedName);
        app::UserTableFieldForm form;
        form.typeWord = "Fecha";
        app::UserTableFieldForm saved;
        // The form hands its fields over through this callback. The copy is what gets checked, and
        // returning true lets the dialog end as accepted.
        form.save = [&](const app::UserTableFieldForm& f) {
            saved = f;
            return true;
        };
        HWND dlg = nullptr;
        GuiScript script;
        // No title is given here, so the presence of control 103 confirms that this is the field
        // form and that its controls exist.
        script.waitUntil([&] { return (dlg = findWindow(L"#32770")) != nullptr && GetDlgItem(dlg, 103) != nullptr; })
            .then([&] { typeInto(GetDlgItem(dlg, 101), c.name); })
            .then([&] { typeInto(GetDlgItem(dlg, 103), c.width); })
            .then([] { Sleep(100); })
            .then([&] { clickButton(GetDlgItem(dlg, 400)); });
        bool accepted = false;
        script.run([&] { accepted = screen->editField(form); });
        EXPECT_FALSE(script.timedOut());
        // Stops the test here because without acceptance the saved copy would hold nothing worth
        // comparing.
        ASSERT_TRUE(accepted);
        EXPECT_EQ(saved.name, c.storedName);
        EXPECT_EQ(saved.width, c.storedWidth);
        EXPECT_EQ(saved.typeWord, "Fecha");
    }
}

// The value of a new constant typed as a user does, under the picture of the type chosen in
// the list by keys: a number with its decimals, a date over its mask, a text in capitals;
// each read back from the stored table as its text.
TEST_F(ConstantsScreens, TheValueIsTypedUnderThePictureOfTheTypeChosen) {
    edits::DateFormat dayFirst("dd-mm-yyyy");
    // An empty stored text marks a value the form must refuse; the script and the checks both
    // branch on it.
    struct Case {
        const char* name;
        int downs;   // Down keys in the type's list from "Numérico"
        const char* typed;
        const char* stored;
        const char* type;
    };
    // The number of Down keys picks the type: 0 gives N, 1 gives C and 2 gives D. 31012026 becomes
    // 31-01-2026 through the mask, and 31022026 fills the mask but names no real day.
    const Case cases[] = {
        {"VALOR_N", 0, "1234.25", "1234.250000", "N"},
        {"VALOR_F", 2, "31012026", "31-01-2026", "D"},
        {"VALOR_C", 1, "banco uno", "BANCO UNO", "C"},
        {"VALOR_X", 2, "31022026", "", "D"},   // no such day: told, kept, then cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = nullptr, form = nullptr;
        std::string shownAfterType;
        bool kept = true;
        GuiScript script;
        script.waitUntil([&] { return (list = findWindow(L"#32770", kList)) != nullptr; })
            .then([&] { clickButton(GetDlgItem(list, 410)); })
            .waitUntil([&] { return (form = findWindow(L"#32770", "Adicionar Constante")) != nullptr; })
            .then([&] { typeOver(GetDlgItem(form, 101), c.name); })
            .then([&] {
                // The keys are posted, so the selection changes some time later. The next wait
                // holds the script until the list stands at the wanted entry; otherwise the value
                // could be typed under the former type's picture.
                SetFocus(GetDlgItem(form, 102));
                for (int i = 0; i < c.downs; ++i) postKey(GetDlgItem(form, 102), VK_DOWN);
            })
            .waitUntil([&] { return SendMessageW(GetDlgItem(form, 102), CB_GETCURSEL, 0, 0) == c.downs; })
            .then([&] { typeOver(GetDlgItem(form, 103), c.typed); })
            // Read once the field shows the keys taken (a refused one keeps them as typed, and the
            // focus), bounded by the script.
            .waitUntil([&] {
                // Refreshed on each poll, so the last text seen is at hand for the failure
                // messages. Accepted cases pass on the first poll; the refused one must show the
                // whole date and still have the focus.
                shownAfterType = textOf(GetDlgItem(form, 103));
                return *c.stored || (shownAfterType == "31-02-2026" && GetFocus() == GetDlgItem(form, 103));
            })
            .then([&] {
                if (*c.stored) {
                    clickButton(GetDlgItem(form, 400));
                } else {
                    // Read before button 401 is clicked, since closing the form takes the focus
                    // away. Accepted cases keep the initial true.
                    kept = GetFocus() == GetDlgItem(form, 103);
                    clickButton(GetDlgItem(form, 401));
                }
            })
            .waitUntil([&] { return findWindow(L"#32770", "Adicionar Constante") == nullptr; })
            .then([&] { clickButton(GetDlgItem(list, 402)); });
        script.run([] { app::constantsScreen(); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(kept) << shownAfterType;
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONSTA.DBF"), text("LEER"), Value::logical(true)});
        call("DBGOTOP");
        std::string stored, type;
        bool found = false;
        for (; !call("EOF").asLogical(); call("DBSKIP")) {
            // Character fields come back padded with blanks, so the name is trimmed before it is
            // compared.
            if (rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("CONST")})}).str()) != c.name) continue;
            found = true;
            stored = rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("VAL_CHAR")})}).str());
            type = rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("TIPO")})}).str());
        }
        call("DBCLOSEAREA");
        // Works both ways: a valid value must have left a row, and the refused VALOR_X must have
        // left none.
        EXPECT_EQ(found, *c.stored != 0) << shownAfterType;
        if (*c.stored) {
            EXPECT_EQ(stored, c.stored) << shownAfterType;
            EXPECT_EQ(type, c.type);
        } else {
            EXPECT_EQ(shownAfterType, "31-02-2026");
        }
    }
}

// A user table's description typed in its multi-line library field as a user does (in
// capitals, after what it held): the form takes it whole.
TEST_F(ConstantsScreens, AUserTableDescriptionIsTypedInItsMultiLineField) {
    auto* screen = app::ui::screen<app::UserTablesScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* held;
        const char* typed;
        std::string taken;
    };
    // The second case starts with a space, so BANCOS and the typed text join as two words. It
    // would fail if typing replaced the old text or went in front of it.
    const Case cases[] = {{"", "tasas de riesgo", "TASAS DE RIESGO"}, {"BANCOS", " y cajas", "BANCOS Y CAJAS"}};
    // An empty field list for the form, which knows it by alias alone; the area therefore stays
    // open through both cases and is closed after the loop.
    call("DBCREATE", {text("DEMO1\\BUFDESC.DBF"),
                      Value::array({Value::array({text("CODTABLA"), text("C"), num(5), num(0)}),
                                    Value::array({text("CAMPO"), text("C"), num(10), num(0)}),
                                    Value::array({text("TIPO"), text("C"), num(1), num(0)}),
                                    Value::array({text("LONG"), text("N"), num(2), num(0)})})});
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\BUFDESC.DBF"), text("BUFDESC"), Value::logical(true)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app::UserTableDefinition form;
        form.code = "RIESG";
        form.description = c.held;
        form.bufferAlias = "BUFDESC";
        form.fileLabel = [](const std::string& code) { return "NMV" + code + ".TBL"; };
        // The script presses nothing that edits or deletes a field, but an empty std::function
        // throws when called, so harmless bodies are supplied.
        form.editField = [](char, const std::string&) {};
        form.deleteField = [] {};
        app::UserTableDefinition saved;
        form.save = [&](const app::UserTableDefinition& t) {
            saved = t;
            return true;
        };
        HWND dlg = nullptr;
        std::string fieldClass;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770")) != nullptr && GetDlgItem(dlg, 102) != nullptr; })
            .then([&] {
                HWND description = GetDlgItem(dlg, 102);
                // Recorded so the test also proves that the control is the library's multi-line
                // field and not a plain edit box.
                fieldClass = rt::className(objectOf(description));
                SetFocus(description);
                // Both ends lie past the text, so the edit control puts the caret at its end with
                // nothing selected: after the sixth letter of BANCOS.
                SendMessageW(description, EM_SETSEL, 0x7FFF, 0x7FFF);   // after what it holds
                // Going through unsigned char keeps a byte above 127 from being sign-extended into
                // a wrong character. The keys are posted, so a short pause follows before the form
                // is accepted.
                for (const char* p = c.typed; *p; ++p) postKey(description, 0, static_cast<wchar_t>(static_cast<unsigned char>(*p)));
            })
            .then([] { Sleep(100); })
            .then([&] { clickButton(GetDlgItem(dlg, 400)); });
        bool accepted = false;
        script.run([&] { accepted = screen->define(form); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(accepted);
        EXPECT_EQ(fieldClass, "TMULTIGET");
        EXPECT_EQ(saved.description, c.taken);
    }
    call("DBCLOSEAREA");
}

}  // namespace constantsscreen_test
