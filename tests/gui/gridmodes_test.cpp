// The data grid's append and delete modes as a user meets them: Down on the last row starts a
// new row whose editor opens at once, and Escape leaves it unwritten; a deletion asks
// "¿ Eliminar Registro ?" and "No" keeps the row; a record another holder has locked is not
// deleted and the grid says "Registro en uso, no puede ser bloqueado". Keys posted through the
// queue, message boxes answered by their buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/gui/gridtests.h"
#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"
#include "tests/gui/wbrowsetests.h"

namespace gridmodes_test {

using namespace guitest;
using gridwindow::focusedEdit;
using gridwindow::GridWindow;
using gridwindow::withGrid;
using rt::lib::text;
using rt::Value;

TEST(GridAppend, DownOnTheLastRowOpensTheEditorOfANewRowAndEscapeLeavesIt) {
    GridWindow g;
    rt::send(g.grid, "SetAppendMode", {Value::logical(true)});
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            rt::send(g.grid, "GoBottom");
        });
        s.then([&] {
            EXPECT_EQ(g.data("nAt"), 3);
            postKey(g.hwnd, VK_DOWN);
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] {
            EXPECT_TRUE(win::getData(g.grid, "lAppendMode").asLogical()) << "on the row after the last";
            EXPECT_TRUE(win::getData(g.grid, "lEditing").asLogical());
            postKey(editor, VK_ESCAPE);
        });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_FALSE(win::getData(g.grid, "lAppendMode").asLogical());
            EXPECT_EQ(win::getData(g.grid, "aArray").arr()->size(), 3u) << "nothing appended";
            EXPECT_EQ(g.data("nAt"), 3);
        });
    });
}

// A page up or down on the scroll bar while the new row starts (before its editor opens) leaves
// the new row: the editor that follows opens on an old row, and nothing is appended. (A key
// pressed while appending opens the new row's editor instead.)
TEST(GridAppend, PageUpAndPageDownLeaveTheNewRow) {
    struct Case {
        WPARAM code;
        int64_t at;   // the row the cursor ends on
    };
    for (const Case c : {Case{SB_PAGEUP, 1}, Case{SB_PAGEDOWN, 3}}) {
        SCOPED_TRACE(c.code);
        GridWindow g;
        rt::send(g.grid, "SetAppendMode", {Value::logical(true)});
        HWND editor = nullptr;
        withGrid(g, [&](GuiScript& s) {
            s.then([&] {
                win::setData(g.grid, "nCell", num(1));
                rt::send(g.grid, "GoBottom");
            });
            s.then([&] {
                postKey(g.hwnd, VK_DOWN);
                PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
            });
            s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
            s.then([&] {
                EXPECT_FALSE(win::getData(g.grid, "lAppendMode").asLogical());
                EXPECT_EQ(g.data("nAt"), c.at);
                EXPECT_EQ(g.data("nLen"), 3);
                postKey(editor, VK_ESCAPE);
            });
            s.waitUntil([&] { return !IsWindow(editor) || !IsWindowVisible(editor); });
            s.then([&] {
                EXPECT_EQ(win::getData(g.grid, "aArray").arr()->size(), 3u) << "nothing appended";
                EXPECT_EQ(g.data("nAt"), c.at);
            });
        });
    }
}

// A new row keeps what is typed into it. Down on the last row starts the row; the name is
// typed into its editor, or typed at once while the editor is still on its way (the grid hands
// the character to the editor); the key that ends the edit decides: Enter and Down keep the row
// with its value, Escape drops only the new row.
TEST(GridAppend, WhatIsTypedIntoTheNewRowIsKeptByEnterOrDownAndDroppedByEscape) {
    struct Case {
        bool typedAtOnce;   // the characters follow Down before the editor has opened
        UINT endKey;
        size_t rows;        // rows afterwards
    };
    for (const Case c : {Case{false, VK_RETURN, 4}, Case{true, VK_RETURN, 4}, Case{false, VK_DOWN, 4},
                         Case{true, VK_ESCAPE, 3}}) {
        SCOPED_TRACE(testing::Message() << "typed at once " << c.typedAtOnce << ", key " << c.endKey);
        GridWindow g;
        rt::send(g.grid, "SetAppendMode", {Value::logical(true)});
        HWND editor = nullptr, next = nullptr;
        withGrid(g, [&](GuiScript& s) {
            s.then([&] {
                win::setData(g.grid, "nCell", num(1));
                rt::send(g.grid, "GoBottom");
            });
            s.then([&] {
                postKey(g.hwnd, VK_DOWN);
                if (c.typedAtOnce)
                    for (wchar_t ch : std::wstring(L"Zoe")) postKey(g.hwnd, 0, ch);
            });
            s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
            s.then([&] {
                if (!c.typedAtOnce)
                    for (wchar_t ch : std::wstring(L"Zoe")) postKey(editor, 0, ch);
            });
            s.waitUntil([&] { return IsWindow(editor) && textOf(editor).rfind("Zoe", 0) == 0; });
            s.then([&] {
                EXPECT_TRUE(win::getData(g.grid, "lAppendMode").asLogical()) << "still on the new row";
                postKey(editor, c.endKey);
            });
            s.waitUntil([&] { return !IsWindow(editor) || !IsWindowVisible(editor); });
            if (c.endKey == VK_DOWN) {
                // Down from the new last row starts the next one: its editor is left with Escape.
                s.waitUntil([&] { return (next = focusedEdit()) != nullptr && win::getData(g.grid, "lEditing").asLogical(); });
                s.then([&] {
                    EXPECT_EQ(win::getData(g.grid, "aArray").arr()->size(), 4u) << "the typed row is in before the next starts";
                    postKey(next, VK_ESCAPE);
                });
            }
            s.waitUntil([&] { return !win::getData(g.grid, "lEditing").asLogical(); });
            s.then([&] {
                EXPECT_FALSE(win::getData(g.grid, "lAppendMode").asLogical());
                const rt::ArrayData* rows = win::getData(g.grid, "aArray").arr();
                ASSERT_EQ(rows->size(), c.rows);
                if (c.rows == 4) {
                    EXPECT_EQ(g.cell(4, 1).str(), "Zoe");
                }
                EXPECT_EQ(g.cell(3, 1).str(), "Eva") << "the last old row untouched";
                EXPECT_EQ(g.data("nLen"), static_cast<int64_t>(c.rows));
            });
        });
    }
}

// A table T (NAME C10: uno, dos, tres) in a folder of its own, a second opening OTRO of the same
// file, and a grid over T in a shown window.
class GridDelete : public ::testing::Test {
protected:
    void SetUp() override {
        dir = gridtest::openNames("gridmodes", "OTRO");
        window = picturetest::newShownWindow("Borrar");
        std::vector<Value> args(29);
        args[2] = num(300), args[3] = num(200), args[7] = window, args[19] = text("T"), args[20] = Value::logical(true);
        grid = rt::send(call("TSBROWSE"), "New", args);
        rt::send(grid, "LoadFields", {Value::logical(false)});
    }
    void TearDown() override {
        rt::send(window, "End");
        call("DBCLOSEALL");
    }
    // Record `rec` deleted, as the other opening sees it.
    bool deletedElsewhere(int rec) {
        call("DBSELECTAREA", {text("OTRO")});
        call("DBGOTO", {num(rec)});
        const bool deleted = call("DELETED").asLogical();
        call("DBSELECTAREA", {text("T")});
        return deleted;
    }
    // Runs DeleteRow; each message box that shows is read and answered with `answers`, in turn.
    std::vector<std::pair<std::string, std::string>> deleteAnswering(std::vector<int> answers) {
        std::vector<std::pair<std::string, std::string>> seen;
        GuiScript script;
        for (int answer : answers) {
            script.waitUntil([] { return findWindow(L"#32770") != nullptr; }).then([&seen, answer] {
                HWND box = findWindow(L"#32770");
                seen.emplace_back(textOf(box), messageBoxText(box));
                clickButton(GetDlgItem(box, answer));
            });
            script.waitUntil([] { return findWindow(L"#32770") == nullptr; });
        }
        script.run([&] { rt::send(grid, "DeleteRow"); });
        EXPECT_FALSE(script.timedOut());
        return seen;
    }
    std::filesystem::path dir;
    Value window, grid;
};

TEST_F(GridDelete, TheQuestionAnsweredNoKeepsTheRowAndYesDeletesIt) {
    rt::send(grid, "SetDeleteMode", {Value::logical(true), Value::logical(true)});
    struct Case {
        int answer;
        bool deleted;
    };
    for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
        call("DBGOTO", {num(1)});
        const auto seen = deleteAnswering({c.answer});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, "Confirmar");
        EXPECT_EQ(seen[0].second, "\xBF Eliminar Registro ?");   // in the Windows code page
        EXPECT_EQ(deletedElsewhere(1), c.deleted) << c.answer;
    }
}

TEST_F(GridDelete, ARecordLockedElsewhereIsNotDeletedAndTheGridSaysSo) {
    rt::send(grid, "SetDeleteMode", {Value::logical(true), Value::logical(false)});
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(1)});
    ASSERT_TRUE(call("DBRLOCK", {num(1)}).asLogical());
    call("DBSELECTAREA", {text("T")});
    call("DBGOTO", {num(1)});
    const auto seen = deleteAnswering({IDOK});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "Error");
    EXPECT_EQ(seen[0].second, "Registro en uso, no puede ser bloqueado");
    EXPECT_FALSE(deletedElsewhere(1));
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u) << "the grid keeps no lock";
    // Once free the same deletion goes through.
    call("DBSELECTAREA", {text("OTRO")});
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("T")});
    call("DBGOTO", {num(1)});
    EXPECT_TRUE(deleteAnswering({}).empty());
    EXPECT_TRUE(deletedElsewhere(1));
}

// The same over a table: a name typed to the field's full width (C10) is appended by Enter, as
// another area reads it; Escape appends nothing.
TEST_F(GridDelete, ANewRowTypedToTheFullWidthIsAppendedByEnterAndNotByEscape) {
    win::setData(grid, "lCellBrw", Value::logical(true));
    win::setData(rt::send(grid, "GetColumn", {num(1)}), "lEdit", Value::logical(true));
    rt::send(grid, "SetAppendMode", {Value::logical(true)});
    HWND gridWindow = win::toHwnd(win::getData(grid, "hWnd"));
    for (UINT endKey : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(endKey);
        HWND editor = nullptr;
        GuiScript script;
        script.then([&] {
                  SetFocus(gridWindow);
                  rt::send(grid, "GoBottom");
                  postKey(gridWindow, VK_DOWN);
              })
            .waitUntil([&] { return (editor = focusedEdit()) != nullptr; })
            .then([&] {
                for (wchar_t ch : std::wstring(L"diecisiete")) postKey(editor, 0, ch);
            })
            .waitUntil([&] { return IsWindow(editor) && textOf(editor) == "diecisiete"; })
            .then([&] { postKey(editor, endKey); })
            .waitUntil([&] { return !win::getData(grid, "lEditing").asLogical(); });
        script.run([&] {
            MSG m;
            while (script.stepsDone() < 6 && !script.timedOut() && GetMessageW(&m, nullptr, 0, 0)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        });
        EXPECT_FALSE(script.timedOut());
        call("DBSELECTAREA", {text("OTRO")});
        const int64_t records = call("LASTREC").asInt64();
        call("DBGOTO", {num(4)});
        const std::string name = records >= 4 ? call("FIELDGET", {num(1)}).str() : std::string();
        call("DBSELECTAREA", {text("T")});
        EXPECT_EQ(records, endKey == VK_RETURN ? 4 : 3);
        if (endKey == VK_RETURN) {
            EXPECT_EQ(name, "diecisiete");
        }
        EXPECT_FALSE(win::getData(grid, "lAppendMode").asLogical());
    }
}

// A key edited out of the grid's key range: the value is stored (another area reads it), the
// grid finds its place again without hanging, and the range then holds one row less.
TEST_F(GridDelete, AKeyEditedOutOfTheKeyRangeIsStoredAndTheRangeShrinks) {
    const std::string cdx = (dir / "t.cdx").string();
    call("ORDCREATE", {text(cdx), text("NAME"), text("NAME")});
    call("ORDSETFOCUS", {text("NAME")});
    Value name = rt::send(grid, "GetColumn", {num(1)});
    win::setData(grid, "lCellBrw", Value::logical(true));
    win::setData(name, "lEdit", Value::logical(true));
    win::setData(name, "lIndexCol", Value::logical(true));
    win::setData(name, "cOrder", text("NAME"));
    rt::send(grid, "SetFilter", {text("NAME"), text("d"), text("tz")});   // dos, tres
    ASSERT_EQ(rt::send(grid, "RecCount").asInt64(), 2);
    HWND gridWindow = win::toHwnd(win::getData(grid, "hWnd"));
    HWND editor = nullptr;
    GuiScript script;
    script.then([&] {
              SetFocus(gridWindow);
              rt::send(grid, "GoTop");
              EXPECT_EQ(call("RECNO").asInt64(), 2) << "dos";
              postKey(gridWindow, 0, L'z');
          })
        .waitUntil([&] { return (editor = focusedEdit()) != nullptr; })
        .then([&] {
            for (wchar_t ch : std::wstring(L"eta")) postKey(editor, 0, ch);
            postKey(editor, VK_RETURN);
        })
        .waitUntil([&] { return !win::getData(grid, "lEditing").asLogical(); });
    script.run([&] {
        MSG m;
        while (script.stepsDone() < 4 && !script.timedOut() && GetMessageW(&m, nullptr, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    });
    EXPECT_FALSE(script.timedOut());
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(2)});
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "zeta      ");
    call("DBSELECTAREA", {text("T")});
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u) << "the grid keeps no lock";
    EXPECT_EQ(rt::send(grid, "RecCount").asInt64(), 1);
    rt::send(grid, "GoTop");
    EXPECT_EQ(call("RECNO").asInt64(), 3) << "tres is the range's first row now";
}

}  // namespace gridmodes_test
