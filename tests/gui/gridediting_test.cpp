// The data grid's editing hooks and row operations as a user meets them on an array grid:
// the column's valid block decides whether an edit is stored, bPrevEdit may refuse the editor,
// lAutoEdit opens the next editor by itself, a new row takes aDefault, Up on an empty new row
// leaves it, Delete asks "¿ Eliminar Renglón ?" and bDelete and bPostDel decide and follow,
// moves run bChange (GoPos once), and a double click in select mode marks rows, which paint in
// the selection colours. Keys and clicks posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"

namespace gridediting_test {

using namespace guitest;
using gridwindow::focusedEdit;
using gridwindow::GridWindow;
using gridwindow::withGrid;
using rt::lib::text;
using rt::Value;

// Each test prepares a GridWindow with blocks or modes, then hands withGrid a function that queues
// steps on a GuiScript: waitUntil steps repeat a condition until it holds, then steps act or check
// once. Keys and clicks are posted, so their effect comes later and is awaited in a step of its
// own before it is checked. The steps and the blocks share the test's local variables by
// reference, so those must be declared before withGrid and outlive it. Totals gathered by the
// blocks are mostly compared after withGrid returns.
bool editing(const GridWindow& g) { return win::getData(g.grid, "lEditing").asLogical(); }
// Counts the rows in the grid's array; a new row abandoned while still empty does not add to it.
size_t rows(const GridWindow& g) { return win::getData(g.grid, "aArray").arr()->size(); }
// Drops trailing blanks, so that a padded text compares equal to the one typed. For an empty or
// all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an empty
// string; a value that is no string does too.
std::string trimmed(const Value& v) {
    std::string t = v.isString() ? v.str() : std::string();
    return t.substr(0, t.find_last_not_of(' ') + 1);
}
Value column(const GridWindow& g, int n) { return rt::send(g.grid, "GetColumn", {num(n)}); }

// Types `typed` on the grid (the first character opens the editor) and ends the edit with `key`.
void typeAndEnd(GuiScript& s, const GridWindow& g, const std::wstring& typed, UINT key, HWND& editor) {
    // The text is captured by value because the step runs after this function has returned; the
    // grid and the editor variable are captured by reference and must live until the script ends.
    s.then([&g, typed] {
        for (wchar_t ch : typed) postKey(g.hwnd, 0, ch);
    });
    // The condition itself stores the handle, in the caller's variable, so the following steps and
    // the test can use it.
    s.waitUntil([&editor] { return (editor = focusedEdit()) != nullptr; });
    s.then([&editor, key] { postKey(editor, key); });
    // A destroyed editor and a hidden one both count as ended. The grid's own state may settle
    // later, which is why callers go on to wait for editing() to turn false.
    s.waitUntil([&editor] { return !IsWindow(editor) || !IsWindowVisible(editor); });
}

TEST(GridEditing, TheColumnsValidBlockDecidesWhetherTheEditIsStored) {
    GridWindow g;
    std::vector<std::string> asked;
    // The block gets the edited value first and refuses only "X", so the same test sees one edit
    // rejected and the next one stored.
    win::setData(column(g, 1), "bValid", rt::nativeBlock([&](rt::Frame& f) {
                     asked.push_back(trimmed(f.arg(1)));
                     EXPECT_TRUE(f.arg(2).identical(g.grid)) << "the grid second";
                     return Value::logical(trimmed(f.arg(1)) != "X");
                 }));
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] { win::setData(g.grid, "nCell", num(1)); });
        typeAndEnd(s, g, L"X", VK_RETURN, editor);
        // The second edit must not start until the first is over, or focusedEdit could find the
        // old editor again.
        s.waitUntil([&] { return !editing(g); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "Ana") << "refused: nothing stored";
            EXPECT_EQ(g.data("nAt"), 1);
        });
        typeAndEnd(s, g, L"B", VK_RETURN, editor);
        s.waitUntil([&] { return !editing(g); });
        s.then([&] { EXPECT_EQ(trimmed(g.cell(1, 1)), "B") << "accepted: stored"; });
    });
    // One question per edit, in the order typed; a repeated validation would add an entry.
    EXPECT_EQ(asked, (std::vector<std::string>{"X", "B"}));
}

TEST(GridEditing, APrevEditBlockAnsweringFalseOpensNoEditor) {
    GridWindow g;
    int asked = 0;
    win::setData(column(g, 1), "bPrevEdit", rt::nativeBlock([&](rt::Frame&) {
                     ++asked;
                     return Value::logical(false);
                 }));
    int ticks = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, VK_RETURN);
            postKey(g.hwnd, 0, L'Q');
        });
        // There is no event to wait for when nothing should open, so the script lets the condition
        // be tried eleven times to give both posted keys time to be handled.
        s.waitUntil([&] { return ++ticks > 10; });
        s.then([&] {
            EXPECT_EQ(focusedEdit(), nullptr);
            EXPECT_FALSE(editing(g));
            EXPECT_EQ(g.data("nKeyDown"), 0) << "the typed key is forgotten";
            EXPECT_EQ(g.cell(1, 1).str(), "Ana");
        });
    });
    EXPECT_EQ(asked, 2) << "Enter and the typed key each ask";
}

TEST(GridEditing, WithAutoEditTheNextEditorOpensAfterAStore) {
    GridWindow g;
    win::setData(g.grid, "lAutoEdit", Value::logical(true));
    HWND editor = nullptr, next = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] { win::setData(g.grid, "nCell", num(1)); });
        typeAndEnd(s, g, L"B", VK_RETURN, editor);
        // The variable editor still holds the first handle, so the comparison keeps the wait from
        // ending on the editor that is just closing.
        s.waitUntil([&] { return (next = focusedEdit()) != nullptr && next != editor; });
        s.then([&] {
            EXPECT_EQ(trimmed(g.cell(1, 1)), "B") << "stored before the next editor opens";
            EXPECT_TRUE(editing(g));
            // Escape ends the second edit, so the script finishes with no editor open.
            postKey(next, VK_ESCAPE);
        });
        s.waitUntil([&] { return !editing(g); });
    });
}

TEST(GridEditing, ANewRowTakesTheDefaultsAndUpOnAnEmptyNewRowLeavesIt) {
    GridWindow g;
    rt::send(g.grid, "SetAppendMode", {Value::logical(true)});
    // The nil entries leave columns 1 and 3 without a default here: the first is typed by the
    // test, the third falls back to its column's own value.
    win::setData(g.grid, "aDefault", Value::array({Value(), num(777), Value()}));
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            // Down makes a new row only from the last one, so the cursor goes to the bottom first.
            rt::send(g.grid, "GoBottom");
            postKey(g.hwnd, VK_DOWN);
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] {
            for (wchar_t ch : std::wstring(L"Zoe")) postKey(editor, 0, ch);
            postKey(editor, VK_RETURN);
        });
        // Both conditions are needed: the array has grown from 3 to 4 rows and the edit is over.
        s.waitUntil([&] { return rows(g) == 4 && !editing(g); });
        s.then([&] {
            EXPECT_EQ(g.cell(4, 1).str(), "Zoe");
            EXPECT_EQ(g.cell(4, 2).asInt64(), 777) << "aDefault fills the other columns";
            EXPECT_FALSE(g.cell(4, 3).asLogical()) << "aDefValue stays where aDefault has none";
            postKey(g.hwnd, VK_DOWN);   // another new row, left empty
        });
        // Waiting for append mode as well makes sure that this editor belongs to the second new
        // row.
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr && win::getData(g.grid, "lAppendMode").asLogical(); });
        s.then([&] { postKey(editor, VK_UP); });
        s.waitUntil([&] { return !editing(g); });
        s.then([&] {
            EXPECT_FALSE(win::getData(g.grid, "lAppendMode").asLogical());
            EXPECT_EQ(rows(g), 4u) << "the empty row is not added";
        });
    });
}

TEST(GridEditing, DeleteAsksForTheRowAndItsBlocksDecideAndFollow) {
    struct Case {
        int answer;
        bool allow;      // what bDelete answers
        size_t left;     // rows afterwards
        int postDel;     // bPostDel runs
    };
    // With No the row stays whatever bDelete would answer; with Yes bDelete may still refuse. When
    // both agree, one of the three rows goes and bPostDel runs once.
    for (const Case c : {Case{IDNO, true, 3, 0}, Case{IDYES, false, 3, 0}, Case{IDYES, true, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.allow);
        GridWindow g;
        int postDel = 0;
        std::vector<int64_t> offered;
        rt::send(g.grid, "SetDeleteMode", {Value::logical(true), Value::logical(true), rt::nativeBlock([&](rt::Frame& f) {
                                               offered.push_back(f.arg(1).asInt64());
                                               return Value::logical(c.allow);
                                           }),
                                           rt::nativeBlock([&](rt::Frame&) {
                                               ++postDel;
                                               return Value();
                                           })});
        std::string title, question;
        withGrid(g, [&](GuiScript& s) {
            s.then([&] { postKey(g.hwnd, VK_DELETE); });
            // #32770 is the window class of system dialogs, message boxes included.
            s.waitUntil([] { return findWindow(L"#32770") != nullptr; });
            s.then([&] {
                HWND box = findWindow(L"#32770");
                title = textOf(box);
                question = messageBoxText(box);
                // The buttons of a message box carry their answers as control ids, so IDYES or
                // IDNO finds the button to click.
                clickButton(GetDlgItem(box, c.answer));
            });
            s.waitUntil([] { return windowGone(L"#32770"); });
        });
        EXPECT_EQ(title, "Confirmar");
        // A hex escape runs on while hex digits follow; the space and the n end these two after
        // one byte each.
        EXPECT_EQ(question, "\xBF Eliminar Rengl\xF3n ?");   // in the Windows code page
        EXPECT_EQ(rows(g), c.left);
        EXPECT_EQ(postDel, c.postDel);
        if (c.answer == IDYES) {
            // Checked for Yes only, when bDelete has been asked about the row under the cursor.
            EXPECT_EQ(offered, std::vector<int64_t>{1}) << "bDelete is given the row number";
        }
        if (c.left == 2) {
            // The first row was deleted, so the former second row has moved up to its place.
            EXPECT_EQ(g.cell(1, 1).str(), "Luis & Co");
        }
    }
}

TEST(GridMoves, KeysRunBChangeWithTheKeyAndGoPosRunsItOnce) {
    GridWindow g;
    std::vector<int64_t> keys;
    win::setData(g.grid, "bChange", rt::nativeBlock([&](rt::Frame& f) {
                     keys.push_back(f.arg(2).asInt64());
                     return Value();
                 }));
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            keys.clear();   // the paints so far run it with 0
            postKey(g.hwnd, VK_DOWN);
        });
        // Each move is awaited before the next key, so the order of the recorded keys is certain.
        s.waitUntil([&] { return g.data("nAt") == 2; });
        s.then([&] { postKey(g.hwnd, VK_UP); });
        s.waitUntil([&] { return g.data("nAt") == 1; });
        s.then([&] {
            EXPECT_EQ(keys, (std::vector<int64_t>{VK_DOWN, VK_UP}));
            keys.clear();
            // This is a direct call, not a posted key, so its result can be checked in the same
            // step. It goes from row 1 to row 3, where a step by step move would run the block
            // twice.
            rt::send(g.grid, "GoPos", {num(3), num(2)});
            EXPECT_EQ(g.data("nAt"), 3);
            EXPECT_EQ(g.data("nRowPos"), 3);
            EXPECT_EQ(g.data("nCell"), 2);
            EXPECT_EQ(keys.size(), 1u) << "once, not once per row";
        });
    });
}

TEST(GridMoves, ADoubleClickInSelectModeMarksTheRowWhichPaintsInTheSelectionColours) {
    GridWindow g;
    // Each entry pairs the row number with whether the row is now marked.
    std::vector<std::pair<int64_t, bool>> told;
    rt::send(g.grid, "SetSelectMode", {Value::logical(true), rt::nativeBlock([&](rt::Frame& f) {
                                           told.emplace_back(f.arg(2).asInt64(), f.arg(3).asLogical());
                                           return Value();
                                       })});
    // The header, the rows above and half a cell: with a header of 20 and cells of 16, row 3 gives
    // 20 + 32 + 8 = 60. It holds while the first row of data is at the top.
    auto rowMiddle = [&](int row) {
        return static_cast<int>(g.data("nHeightHead") + (row - 1) * g.data("nHeightCell") + g.data("nHeightCell") / 2);
    };
    auto selected = [&] {
        std::vector<int64_t> out;
        for (const Value& v : win::getData(g.grid, "aSelected").arr()->items) out.push_back(v.asInt64());
        return out;
    };
    auto doubleClick = [&](int row) { PostMessageW(g.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(70, rowMiddle(row))); };
    withGrid(g, [&](GuiScript& s) {
        s.then([&] { doubleClick(1); });
        s.waitUntil([&] { return selected().size() == 1; });
        s.then([&] {
            EXPECT_EQ(selected(), std::vector<int64_t>{1});
            // The cursor goes to row 2 so that rows 1 and 3, whose pixels are read next, are both
            // free of its colours.
            postKey(g.hwnd, VK_DOWN);
        });
        s.waitUntil([&] { return g.data("nAt") == 2; });
        s.then([&] {
            g.repaint();
            EXPECT_EQ(g.pixel(70, rowMiddle(1)), RGB(192, 192, 192)) << "the marked row in nClrSeleBack";
            EXPECT_EQ(g.pixel(70, rowMiddle(3)), RGB(255, 255, 255)) << "an unmarked row in the pane colour";
            doubleClick(2);
        });
        // The second click on row 2 waits until the first has marked it; it then takes the mark
        // away and the count falls back to 1.
        s.waitUntil([&] { return selected().size() == 2; });
        s.then([&] { doubleClick(2); });
        s.waitUntil([&] { return selected().size() == 1; });
        s.then([&] { EXPECT_EQ(selected(), std::vector<int64_t>{1}); });
    });
    EXPECT_EQ(told, (std::vector<std::pair<int64_t, bool>>{{1, true}, {2, true}, {2, false}}));
}

}  // namespace gridediting_test

namespace gridediting_test {

// A column with a spinner: the editor's up and down arrows step the number by one (the
// defaults SetSpinner gives), and Enter stores the stepped value.
TEST(GridEditing, TheSpinnersArrowsStepTheEditedNumberByOne) {
    struct Case {
        WPARAM arrow;
        int64_t stored;
    };
    // The cell starts at 1500, so a single step gives 1501 or 1499.
    for (const Case c : {Case{SB_LINEUP, 1501}, Case{SB_LINEDOWN, 1499}}) {
        SCOPED_TRACE(c.arrow);
        GridWindow g;
        EXPECT_TRUE(rt::send(g.grid, "SetSpinner", {num(2)}).identical(g.grid));
        EXPECT_TRUE(win::getData(column(g, 2), "lSpinner").asLogical());
        // Success returns the grid itself; a column number past the last returns nil.
        EXPECT_TRUE(rt::send(g.grid, "SetSpinner", {num(9)}).isNil()) << "no such column";
        HWND editor = nullptr;
        const std::string wanted = std::to_string(c.stored);
        withGrid(g, [&](GuiScript& s) {
            s.then([&] {
                win::setData(g.grid, "nCell", num(2));
                postKey(g.hwnd, VK_RETURN);
            });
            s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
            // The arrow is simulated by posting the scroll message to the editor, with the
            // direction in the low word.
            s.then([&] { PostMessageW(editor, WM_VSCROLL, MAKEWPARAM(c.arrow, 0), 0); });
            // Searching within the text allows for padding around the number, and the wait keeps
            // Enter from storing the value before the step is made.
            s.waitUntil([&] { return IsWindow(editor) && textOf(editor).find(wanted) != std::string::npos; });
            s.then([&] { postKey(editor, VK_RETURN); });
            s.waitUntil([&] { return !editing(g); });
            s.then([&] { EXPECT_EQ(g.cell(1, 2).asInt64(), c.stored); });
        });
    }
}

}  // namespace gridediting_test

namespace gridediting_test {

// An edit opened by a typed character ends with Right storing and moving right even when the
// column's cursor rule says down (the key wins); Tab leaves the editor open.
TEST(GridEditing, RightEndsATypedEditAndMovesRightWhileTabKeepsTheEditor) {
    GridWindow g;
    win::setData(column(g, 1), "nEditMove", num(2));
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, 0, L'B');
        });
        // rfind with position 0 tests for a prefix, so blanks after the typed letter do no harm.
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr && textOf(editor).rfind("B", 0) == 0; });
        s.then([&] { postKey(editor, VK_TAB); });
        s.then([&] {
            EXPECT_TRUE(IsWindow(editor) && IsWindowVisible(editor)) << "Tab keeps the editor";
            EXPECT_TRUE(editing(g));
            // Right has to override the column's rule: the cell becomes 2 while the row stays 1,
            // where obeying nEditMove would have gone to row 2.
            postKey(editor, VK_RIGHT);
        });
        s.waitUntil([&] { return !editing(g); });
        s.then([&] {
            EXPECT_EQ(trimmed(g.cell(1, 1)), "B");
            EXPECT_EQ(g.data("nCell"), 2) << "moved right";
            EXPECT_EQ(g.data("nAt"), 1) << "not down";
        });
    });
}

}  // namespace gridediting_test

namespace gridediting_test {

// Characters typed quickly onto a cell all reach its editor: the first opens it, the ones that
// reached the grid before the editor took the focus follow it into the editor.
TEST(GridEditing, CharactersTypedBeforeTheEditorTakesTheFocusAreKept) {
    GridWindow g;
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            // All three characters are posted to the grid in one step, before it can handle the
            // first, so the last two are already queued for the grid when the editor opens.
            for (wchar_t ch : std::wstring(L"Bea")) postKey(g.hwnd, 0, ch);
        });
        // The whole word must be at the start of the editor's text: a lost or reordered character
        // would keep this condition from coming true.
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr && textOf(editor).rfind("Bea", 0) == 0; });
        s.then([&] { postKey(editor, VK_RETURN); });
        s.waitUntil([&] { return !editing(g); });
        s.then([&] { EXPECT_EQ(trimmed(g.cell(1, 1)), "Bea"); });
    });
}

}  // namespace gridediting_test
