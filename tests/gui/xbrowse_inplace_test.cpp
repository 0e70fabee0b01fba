// The extended browse's cell editor in place, over the staff table and over arrays: the editor
// is a child of the browse over the cell and the loop goes on while it is open. Up ends a
// single-line edit, stores and moves up; a bEditValid refusal keeps the editor open with its
// text; bEditWhen keeps it shut; Esc stores nothing; a memo cell opens the multi-line editor;
// a column that saves automatically keeps what was typed when the focus leaves, the others
// lose it; lExitGetOnTypeOut ends a full field. Keys posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/gui/bmpfile.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"
#include "tests/gui/xbrowseedits.h"

namespace xbrowse_inplace_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

using xbrowseedits::column;
using xbrowseedits::salaryReadElsewhere;

// The editor: the focused window when it is a child of the browse.
HWND editorOf(HWND browse) {
    HWND f = GetFocus();
    return f && f != browse && IsChild(browse, f) ? f : nullptr;
}

std::string textOf(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    std::string out;
    for (const wchar_t* p = buf; *p; ++p) out += static_cast<char>(*p);
    return out;
}

void typeInto(HWND editor, const std::string& text, bool replacing = true) {
    if (replacing) SendMessageW(editor, EM_SETSEL, 0, -1);
    for (char c : text) PostMessageW(editor, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    pump();
}

class XBrowseInPlace : public xbrowseedits::SalaryEditTest {
protected:
    void SetUp() override {
        openWindow("Editar");
        std::vector<Value> args(39);
        args[0] = window;
        args[1] = num(0), args[2] = num(0), args[3] = num(640), args[4] = num(330);
        args[17] = text("WBRW");
        args[21] = yes();
        browse = rt::runtime().call("XBROWSENEW", std::span<const Value>(args));
        SetFocus(hwnd(browse));
        pump();
        editSalary();
        PostMessageW(hwnd(browse), WM_KEYDOWN, VK_DOWN, 0);
        pump();
    }
    // Enter on the browse opens the editor of the selected cell, and the loop goes on.
    HWND openEditor() {
        PostMessageW(hwnd(browse), WM_CHAR, VK_RETURN, 0);
        pump();
        return editorOf(hwnd(browse));
    }
    // The editor's top left corner is the selected cell's.
    void expectOverTheSelectedCell(HWND editor) const {
        const Value cell = send(browse, "aCellCoor");
        RECT r{};
        GetWindowRect(editor, &r);
        MapWindowPoints(nullptr, hwnd(browse), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.top, cell.arr()->items[0].asInt64()) << "over the cell";
        EXPECT_EQ(r.left, cell.arr()->items[1].asInt64());
    }
};

TEST_F(XBrowseInPlace, UpEndsTheEditStoresItAndMovesUp) {
    ASSERT_EQ(call("RECNO").asInt64(), 2);
    HWND editor = openEditor();
    ASSERT_NE(editor, nullptr) << "the editor is a child of the browse, open after Enter returned";
    EXPECT_TRUE(send(browse, "lEditMode").asLogical());
    EXPECT_TRUE(send(salary, "oEditGet").isObject());
    expectOverTheSelectedCell(editor);
    typeInto(editor, "4321");
    guitest::postKey(editor, VK_UP);
    pump();
    EXPECT_EQ(salaryReadElsewhere(2), 4321) << "another area reads the value";
    EXPECT_EQ(call("RECNO").asInt64(), 1) << "Up moved to the row above";
    EXPECT_EQ(GetFocus(), hwnd(browse));
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_FALSE(send(browse, "lEditMode").asLogical());
    EXPECT_TRUE(send(salary, "oEditGet").isNil());
}

// A script's Edit on the salary column, while another column is selected, opens the same
// editor Enter opens, over the salary cell of the current row, with the key given typed into
// it; then the posted keys store, and another area reads the value back.
TEST_F(XBrowseInPlace, AScriptsEditOpensTheEditorInPlaceWithItsKey) {
    struct Case {
        int64_t key;
        const char* typed;
        int64_t stored;
    };
    for (const Case c : {Case{0, "4321", 4321}, Case{'7', "", 7}}) {
        send(browse, "SelectCol", {num(1)});
        ASSERT_EQ(call("RECNO").asInt64(), 2);
        EXPECT_TRUE(send(salary, "Edit", c.key ? std::initializer_list<Value>{num(c.key)} : std::initializer_list<Value>{}).asLogical());
        HWND editor = editorOf(hwnd(browse));
        ASSERT_NE(editor, nullptr) << "the editor is open after Edit returned, key " << c.key;
        EXPECT_EQ(send(browse, "nColSel").asInt64(), 3) << "the salary cell is the selected one";
        EXPECT_TRUE(send(salary, "oEditGet").isObject());
        expectOverTheSelectedCell(editor);
        if (c.key) {
            EXPECT_NE(textOf(editor).find(static_cast<char>(c.key)), std::string::npos) << textOf(editor);
        }
        if (*c.typed) typeInto(editor, c.typed);
        guitest::postKey(editor, VK_RETURN);
        pump();
        EXPECT_FALSE(IsWindow(editor)) << c.key;
        EXPECT_EQ(salaryReadElsewhere(2), c.stored) << "another area reads the value, key " << c.key;
        EXPECT_EQ(call("RECNO").asInt64(), 2) << "the row stays";
    }
}

// The browse on the screen with its editor open: the editor's field is painted over the cell
// (its window colour at its corner), and the digits typed show as dark pixels inside it.
TEST_F(XBrowseInPlace, TheEditorIsPaintedOverItsCellOnTheScreen) {
    HWND editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(editor, "8888");
    guitest::saveScreenshot(hwnd(browse), "xbrowse-inplace.bmp");
    std::ifstream in("xbrowse-inplace.bmp", std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 54u);
    RECT w{}, e{};
    GetWindowRect(hwnd(browse), &w);
    GetClientRect(editor, &e);
    MapWindowPoints(editor, nullptr, reinterpret_cast<POINT*>(&e), 2);
    const int left = e.left - w.left, top = e.top - w.top;
    EXPECT_EQ(guitest::bmpPixel(file, left + 1, top + 1), GetSysColor(COLOR_WINDOW)) << "the field's own background";
    int dark = 0;
    for (int y = top; y < top + (e.bottom - e.top); ++y)
        for (int x = left; x < left + (e.right - e.left); ++x) {
            const COLORREF c = guitest::bmpPixel(file, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
        }
    EXPECT_GT(dark, 20) << "the typed digits are drawn in the field";
    guitest::postKey(editor, VK_ESCAPE);
    pump();
}

TEST_F(XBrowseInPlace, AValidRefusalKeepsTheEditorWithItsTextAndEscStoresNothing) {
    const int64_t before = salaryReadElsewhere(2);
    int asked = 0;
    send(salary, "_bEditValid", {rt::nativeBlock([&](rt::Frame&) {
             ++asked;
             return yes(false);
         })});
    HWND editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(editor, "99");
    guitest::postKey(editor, VK_RETURN);
    pump();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(editorOf(hwnd(browse)), editor) << "still open, with the focus";
    const std::string kept = textOf(editor);
    EXPECT_EQ(kept.substr(kept.find_first_not_of(' '), 2), "99") << kept;
    guitest::postKey(editor, VK_DOWN);   // Down is refused the same way
    pump();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    guitest::postKey(editor, VK_ESCAPE);
    pump();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(salaryReadElsewhere(2), before) << "Esc stored nothing";
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    EXPECT_EQ(GetFocus(), hwnd(browse));
}

TEST_F(XBrowseInPlace, AWhenBlockThatRefusesOpensNoEditor) {
    send(salary, "_bEditWhen", {rt::nativeBlock([](rt::Frame&) { return yes(false); })});
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(GetFocus(), hwnd(browse));
    EXPECT_FALSE(send(browse, "lEditMode").asLogical());
}

// The focus leaving for another window of the program: a column that saves automatically
// keeps the typed value, the others drop it; either way the editor closes and the focus stays
// where it went.
TEST_F(XBrowseInPlace, AutomaticSaveKeepsTheTypedValueWhenTheFocusLeaves) {
    struct Case {
        bool autoSave;
        int64_t expected;
    };
    const int64_t before = salaryReadElsewhere(2);
    Value other = picturetest::newShownWindow("Otra");
    for (const Case c : {Case{false, before}, Case{true, 777}}) {
        send(salary, "_lAutoSave", {yes(c.autoSave)});
        SetActiveWindow(hwnd(window));
        SetFocus(hwnd(browse));
        pump();
        HWND editor = openEditor();
        ASSERT_NE(editor, nullptr);
        typeInto(editor, "777");
        SetActiveWindow(hwnd(other));
        SetFocus(hwnd(other));
        pump();
        EXPECT_FALSE(IsWindow(editor)) << c.autoSave;
        EXPECT_FALSE(send(browse, "lEditMode").asLogical());
        EXPECT_EQ(GetFocus(), hwnd(other)) << "the focus stays where it went";
        EXPECT_EQ(salaryReadElsewhere(2), c.expected) << c.autoSave;
    }
    send(other, "End");
}

// CancelEdit (a move of the row from a script) keeps an automatic save's value, not an Esc.
TEST_F(XBrowseInPlace, CancelEditStoresOnlyForAutomaticSave) {
    send(salary, "_lAutoSave", {yes()});
    HWND editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(editor, "555");
    send(browse, "GoUp");
    pump();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(salaryReadElsewhere(2), 555);
    EXPECT_EQ(call("RECNO").asInt64(), 1);
    EXPECT_EQ(GetFocus(), hwnd(browse));
}

// lExitGetOnTypeOut: a key typed past a full field ends the edit with Enter (and with fast
// edit starts the next cell with it); without it the key is lost and the editor stays.
TEST_F(XBrowseInPlace, AKeyPastAFullFieldEndsTheEditOnlyWhenAsked) {
    send(salary, "_cEditPicture", {text("9999")});
    HWND editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(editor, "12345");
    EXPECT_EQ(editorOf(hwnd(browse)), editor) << "without lExitGetOnTypeOut the field waits";
    guitest::postKey(editor, VK_ESCAPE);
    pump();

    send(browse, "_lExitGetOnTypeOut", {yes()});
    send(browse, "_lFastEdit", {yes()});
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(editor, "43218");
    EXPECT_EQ(salaryReadElsewhere(2), 4321) << "the full field was stored with Enter";
    // Fast edit: the key past the end started the next editable cell (the salary of row 3 by
    // nMoveType 6, which wraps to the next row's first editable column).
    HWND next = editorOf(hwnd(browse));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(call("RECNO").asInt64(), 3);
    const std::string started = textOf(next);
    EXPECT_NE(started.find('8'), std::string::npos) << started;
    guitest::postKey(next, VK_ESCAPE);
    pump();
}

// A table with a memo: its cell opens the multi-line editor; Enter stores the lines (the memo
// read back through another area), Ctrl+Enter breaks the line.
TEST(XBrowseMemo, AMemoCellOpensTheMultiLineEditorAndEnterStoresIt) {
    call("DBCLOSEALL");
    const std::filesystem::path dir = std::filesystem::current_path() / "xbrwmemo";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dbf = (dir / "notas.dbf").string();
    call("DBCREATE", {text(dbf), Value::array({Value::array({text("CODE"), text("C"), num(4), num(0)}),
                                               Value::array({text("NOTE"), text("M"), num(10), num(0)})})});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("NOTAS"), yes(true), yes(false)});
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("A1")});
    call("FIELDPUT", {num(2), text("primera")});
    call("DBCOMMIT");
    Value window = picturetest::newShownWindow("Notas");
    MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
    Value brw = send(call("TXBROWSE"), "New", {window});
    win::setRectData(brw, 0, 0, 299, 499);
    call("XBRWSETDATASOURCE", {brw, text("NOTAS")});
    send(brw, "CreateFromCode");
    const Value note = column(brw, 2);
    EXPECT_EQ(send(note, "nWidth").asInt64(), 200) << "a memo column starts 200 pixels wide";
    send(note, "_nEditType", {num(1)});
    send(brw, "SelectCol", {num(2)});
    SetFocus(hwnd(brw));
    pump();
    PostMessageW(hwnd(brw), WM_CHAR, VK_RETURN, 0);
    pump();
    HWND editor = editorOf(hwnd(brw));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & ES_MULTILINE);
    RECT r{};
    GetWindowRect(editor, &r);
    EXPECT_GT(r.bottom - r.top, send(brw, "nRowHeight").asInt64() * 2) << "several rows high";
    SendMessageW(editor, EM_SETSEL, 0, -1);
    SendMessageW(editor, WM_CHAR, 'x', 0);
    SendMessageW(editor, WM_CHAR, 'y', 0);
    pump();
    guitest::postKey(editor, VK_RETURN);
    pump();
    EXPECT_FALSE(IsWindow(editor));
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("OTRA"), yes(true), yes(false)});
    call("DBGOTO", {num(1)});
    EXPECT_EQ(field("NOTE").str(), "xy") << "another area reads the memo";
    send(window, "End");
    call("DBCLOSEALL");
}

TEST(XBrowseMemo, ATextOfSeveralLinesOpensTheMultiLineEditorAndEscKeepsIt) {
    Value window = picturetest::newShownWindow("Notas");
    Value brw = send(call("TXBROWSE"), "New", {window});
    win::setRectData(brw, 0, 0, 299, 499);
    Value rows = Value::array({Value::array({text("primera\r\nsegunda")})});
    call("XBRWSETDATASOURCE", {brw, rows});
    send(brw, "CreateFromCode");
    send(send(brw, "aCols").arr()->items[0], "_nEditType", {num(1)});
    SetFocus(hwnd(brw));
    pump();
    PostMessageW(hwnd(brw), WM_CHAR, VK_RETURN, 0);
    pump();
    HWND editor = editorOf(hwnd(brw));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & ES_MULTILINE);
    SendMessageW(editor, WM_CHAR, 'z', 0);
    guitest::postKey(editor, VK_ESCAPE);
    pump();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(rows.arr()->items[0].arr()->items[0].str(), "primera\r\nsegunda");
    send(window, "End");
}

}  // namespace xbrowse_inplace_test
