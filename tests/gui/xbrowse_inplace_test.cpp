// The extended browse's cell editor over the staff table and over an array: Up ends a
// single-line edit, stores and moves up; a bEditValid refusal keeps the editor open with its
// text; bEditWhen keeps it shut; Esc stores nothing; a text of several lines opens the
// multi-line editor. Keys posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"
#include "tests/gui/xbrowseedits.h"

namespace xbrowse_inplace_test {

using namespace wbrowsetest;
using ownerdrawn::pump;
using xbrowseedits::column;
using xbrowseedits::salaryReadElsewhere;

HWND editorWindow(HWND browse) {
    HWND f = GetFocus();
    return f && f != browse ? f : nullptr;
}

std::string textOf(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    std::string out;
    for (const wchar_t* p = buf; *p; ++p) out += static_cast<char>(*p);
    return out;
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
};

TEST_F(XBrowseInPlace, UpEndsTheEditStoresItAndMovesUp) {
    ASSERT_EQ(call("RECNO").asInt64(), 2);
    guitest::GuiScript script;
    script.waitUntil([&] { return editorWindow(hwnd(browse)) != nullptr; })
        .then([&] {
            HWND editor = GetFocus();
            SendMessageW(editor, EM_SETSEL, 0, -1);
            for (char c : std::string("4321")) PostMessageW(editor, WM_CHAR, static_cast<WPARAM>(c), 0);
        })
        .then([&] { guitest::postKey(GetFocus(), VK_UP); });
    script.run([&] {
        PostMessageW(hwnd(browse), WM_CHAR, VK_RETURN, 0);
        pump();
    });
    ASSERT_FALSE(script.timedOut());
    EXPECT_EQ(salaryReadElsewhere(2), 4321) << "another area reads the value";
    EXPECT_EQ(call("RECNO").asInt64(), 1) << "Up moved to the row above";
    EXPECT_EQ(GetFocus(), hwnd(browse));
}

TEST_F(XBrowseInPlace, AValidRefusalKeepsTheEditorWithItsTextAndEscStoresNothing) {
    const int64_t before = salaryReadElsewhere(2);
    int asked = 0;
    send(salary, "_bEditValid", {rt::nativeBlock([&](rt::Frame&) {
             ++asked;
             return yes(false);
         })});
    std::string kept;
    bool stillOpen = false;
    guitest::GuiScript script;
    script.waitUntil([&] { return editorWindow(hwnd(browse)) != nullptr; })
        .then([&] {
            HWND editor = GetFocus();
            SendMessageW(editor, EM_SETSEL, 0, -1);
            for (char c : std::string("99")) PostMessageW(editor, WM_CHAR, static_cast<WPARAM>(c), 0);
        })
        .then([&] { guitest::postKey(GetFocus(), VK_RETURN); })
        .waitUntil([&] { return asked > 0; })
        .then([&] {
            HWND editor = editorWindow(hwnd(browse));
            stillOpen = editor != nullptr;
            if (editor) kept = textOf(editor);
            guitest::postKey(GetFocus(), VK_ESCAPE);
        });
    script.run([&] {
        PostMessageW(hwnd(browse), WM_CHAR, VK_RETURN, 0);
        pump();
    });
    ASSERT_FALSE(script.timedOut());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept.substr(kept.find_first_not_of(' '), 2), "99") << kept;
    EXPECT_EQ(salaryReadElsewhere(2), before) << "Esc stored nothing";
    EXPECT_EQ(call("RECNO").asInt64(), 2);
}

TEST_F(XBrowseInPlace, AWhenBlockThatRefusesOpensNoEditor) {
    send(salary, "_bEditWhen", {rt::nativeBlock([](rt::Frame&) { return yes(false); })});
    PostMessageW(hwnd(browse), WM_CHAR, VK_RETURN, 0);
    pump();
    EXPECT_EQ(GetFocus(), hwnd(browse));
    EXPECT_FALSE(send(browse, "lEditMode").asLogical());
}

TEST(XBrowseMemo, ATextOfSeveralLinesOpensTheMultiLineEditor) {
    Value window = picturetest::newShownWindow("Notas");
    Value brw = send(call("TXBROWSE"), "New", {window});
    win::setRectData(brw, 0, 0, 299, 499);
    Value rows = Value::array({Value::array({text("primera\r\nsegunda")})});
    call("XBRWSETDATASOURCE", {brw, rows});
    send(brw, "CreateFromCode");
    send(send(brw, "aCols").arr()->items[0], "_nEditType", {num(1)});
    SetFocus(hwnd(brw));
    pump();
    LONG_PTR style = 0;
    guitest::GuiScript script;
    script.waitUntil([&] { return editorWindow(hwnd(brw)) != nullptr; }).then([&] {
        style = GetWindowLongPtrW(GetFocus(), GWL_STYLE);
        guitest::postKey(GetFocus(), VK_ESCAPE);
    });
    script.run([&] {
        PostMessageW(hwnd(brw), WM_CHAR, VK_RETURN, 0);
        pump();
    });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_EQ(rows.arr()->items[0].arr()->items[0].str(), "primera\r\nsegunda");
    send(window, "End");
}

}  // namespace xbrowse_inplace_test
