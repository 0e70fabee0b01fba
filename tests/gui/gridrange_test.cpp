// The data grid's key range over a table ordered by name, as a user walks it with the keys: a
// range whose upper bound is below its lower bound runs down the order, from the last key the
// lower bound takes in to the first the upper bound takes in. Keys posted through the queue;
// every read waits for the record it checks.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"
#include "tests/gui/wbrowsetests.h"

namespace gridrange_test {

using namespace guitest;
using gridwindow::focusedEdit;
using gridwindow::runSteps;   // the grid's window is not activated: the steps run on this loop
using rt::lib::text;
using rt::Value;

// A table T (NAME C10) of `names` with a NAME order, in a folder of its own, and a grid over T
// in a shown window.
class GridRange : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::current_path() / "gridrange";
        call("DBCLOSEALL");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string dbf = (dir / "t.dbf").string();
        call("DBCREATE", {text(dbf), Value::array({Value::array({text("NAME"), text("C"), num(10), num(0)})})});
        call("DBUSEAREA", {Value::logical(true), Value(), text(dbf), text("T"), Value::logical(true), Value::logical(false)});
        for (const char* n : {"uno", "dos", "tres", "cuatro", "tu", "cinco"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(n)});
        }
        call("DBCOMMIT");
        call("DBUNLOCK");
        call("ORDCREATE", {text((dir / "t.cdx").string()), text("NAME"), text("NAME")});
        call("ORDSETFOCUS", {text("NAME")});
        call("DBGOTOP");
        call("DBUSEAREA", {Value::logical(true), Value(), text(dbf), text("OTRO"), Value::logical(true), Value::logical(false)});
        if (call("ORDCOUNT").asInt64() == 0) call("ORDLISTADD", {text((dir / "t.cdx").string())});   // its keys kept too
        call("DBSELECTAREA", {text("T")});
        window = picturetest::newShownWindow("Rango");
        std::vector<Value> args(29);
        args[2] = num(300), args[3] = num(200), args[7] = window, args[19] = text("T"), args[20] = Value::logical(true);
        grid = rt::send(call("TSBROWSE"), "New", args);
        rt::send(grid, "LoadFields", {Value::logical(false)});
        hwnd = win::toHwnd(win::getData(grid, "hWnd"));
    }
    void TearDown() override {
        rt::send(window, "End");
        call("DBCLOSEALL");
    }
    // The name of the record the grid stands on.
    static std::string name() {
        call("DBSELECTAREA", {text("T")});
        std::string n = call("FIELDGET", {num(1)}).str();
        return n.substr(0, n.find_last_not_of(' ') + 1);
    }
    // Posts `key` to the grid and waits for the record named `expected`.
    bool keyTo(UINT key, const std::string& expected) {
        postKey(hwnd, key);
        return pumpUntil([&] { return name() == expected; }, 5000);
    }
    // The editable NAME column as the order's column, appending allowed.
    void editableNames() {
        Value col = rt::send(grid, "GetColumn", {num(1)});
        win::setData(grid, "lCellBrw", Value::logical(true));
        win::setData(col, "lEdit", Value::logical(true));
        win::setData(col, "lIndexCol", Value::logical(true));
        win::setData(col, "cOrder", text("NAME"));
        rt::send(grid, "SetAppendMode", {Value::logical(true)});
    }
    // Steps that open a new row below the last (Down on it) and type `typed` into its editor,
    // until the editor shows it.
    GuiScript& typedIntoANewRow(GuiScript& script, HWND& editor, std::string typed) {
        return script
            .then([&] {
                SetFocus(hwnd);
                rt::send(grid, "GoBottom");
                postKey(hwnd, VK_DOWN);
            })
            .waitUntil([&] { return (editor = focusedEdit()) != nullptr; })
            .then([&, typed] {
                EXPECT_TRUE(win::getData(grid, "lAppendMode").asLogical());
                for (char ch : typed) postKey(editor, 0, static_cast<wchar_t>(ch));
            })
            .waitUntil([&, typed] { return IsWindow(editor) && textOf(editor).rfind(typed, 0) == 0; });
    }
    // Record `rec`'s name as the other opening reads it, "" past the table's end.
    static std::string otherName(int rec) {
        call("DBSELECTAREA", {text("OTRO")});
        std::string n;
        if (call("LASTREC").asInt64() >= rec) {
            call("DBGOTO", {num(rec)});
            call("DBSKIP", {num(0)});
            n = call("FIELDGET", {num(1)}).str();
        }
        call("DBSELECTAREA", {text("T")});
        return n.substr(0, n.find_last_not_of(' ') + 1);
    }
    // Appends `n` through the other opening, as another terminal would.
    static void appendElsewhere(const char* n) {
        call("DBSELECTAREA", {text("OTRO")});
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(n)});
        call("DBCOMMIT");
        call("DBUNLOCK");
        call("DBSELECTAREA", {text("T")});
    }
    std::filesystem::path dir;
    Value window, grid;
    HWND hwnd = nullptr;
};

TEST_F(GridRange, AnUpperBoundBelowTheLowerRunsDownTheOrder) {
    rt::send(grid, "SetFilter", {text("NAME"), text("t"), text("d")});
    ASSERT_TRUE(win::getData(grid, "lFilterMode").asLogical());
    EXPECT_TRUE(win::getData(grid, "lDescend").asLogical());
    EXPECT_EQ(rt::send(grid, "RecCount").asInt64(), 3) << "tu, tres, dos";
    SetFocus(hwnd);
    rt::send(grid, "GoTop");
    EXPECT_EQ(name(), "tu") << "the last key \"t\" begins";
    EXPECT_TRUE(keyTo(VK_DOWN, "tres")) << name();
    EXPECT_TRUE(keyTo(VK_DOWN, "dos")) << name();
    // Past the range's end the grid stays on its last row.
    postKey(hwnd, VK_DOWN);
    EXPECT_TRUE(pumpUntil([&] { return win::getData(grid, "lHitBottom").asLogical(); }, 5000));
    EXPECT_EQ(name(), "dos") << "cuatro and cinco lie below the range";
    EXPECT_TRUE(keyTo(VK_UP, "tres")) << name();
    EXPECT_TRUE(keyTo(VK_PRIOR, "tu")) << name();
    EXPECT_TRUE(keyTo(VK_NEXT, "dos")) << name();
    EXPECT_TRUE(keyTo(VK_UP, "tres")) << name();
    EXPECT_TRUE(keyTo(VK_UP, "tu")) << name();
    postKey(hwnd, VK_UP);
    EXPECT_TRUE(pumpUntil([&] { return win::getData(grid, "lHitTop").asLogical(); }, 5000));
    EXPECT_EQ(name(), "tu") << "uno lies above the range";
}

// The same table with the bounds the usual way round: the range runs up the order.
TEST_F(GridRange, ALowerBoundBelowTheUpperRunsUpTheOrder) {
    rt::send(grid, "SetFilter", {text("NAME"), text("d"), text("t")});
    EXPECT_FALSE(win::getData(grid, "lDescend").asLogical());
    EXPECT_EQ(rt::send(grid, "RecCount").asInt64(), 3) << "dos, tres, tu";
    SetFocus(hwnd);
    rt::send(grid, "GoTop");
    EXPECT_EQ(name(), "dos");
    EXPECT_TRUE(keyTo(VK_DOWN, "tres")) << name();
    EXPECT_TRUE(keyTo(VK_NEXT, "tu")) << name();
    EXPECT_TRUE(keyTo(VK_PRIOR, "dos")) << name();
}

// Down on the range's last row starts a new row; its name is typed and Enter stores it (another
// opening reads it). A name inside the range joins it: the grid stands on it and counts one row
// more. A name outside the range is stored too, but the grid goes back to the row it left and
// the range keeps its rows.
TEST_F(GridRange, ARowAppendedInsideTheRangeJoinsItAndOneOutsideItIsLeft) {
    editableNames();
    struct Case {
        const char* typed;
        int64_t rows;
        const char* after;   // the record the grid stands on afterwards
    };
    int rec = 7;
    for (const Case c : {Case{"efe", 4, "efe"}, Case{"zeta", 4, "tu"}}) {
        SCOPED_TRACE(c.typed);
        rt::send(grid, "SetFilter", {text("NAME"), text("d"), text("t")});
        HWND editor = nullptr;
        GuiScript script;
        typedIntoANewRow(script, editor, c.typed)
            .then([&] { postKey(editor, VK_RETURN); })
            .waitUntil([&] { return !win::getData(grid, "lEditing").asLogical() && otherName(rec) == c.typed; });
        runSteps(script, 6);
        EXPECT_EQ(otherName(rec), c.typed);
        EXPECT_FALSE(win::getData(grid, "lAppendMode").asLogical());
        EXPECT_EQ(win::getData(grid, "nLen").asInt64(), c.rows);
        EXPECT_EQ(rt::send(grid, "RecCount").asInt64(), c.rows);
        EXPECT_EQ(name(), c.after);
        EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u) << "the grid keeps no lock";
        ++rec;
    }
}

// A new row the table refuses (another opening holds the file locked): "Registro No Agregado"
// titled "Trata Nuevamente", nothing stored and the editor gone.
TEST_F(GridRange, ARowTheTableRefusesIsReportedAndNothingIsStored) {
    editableNames();
    call("DBSELECTAREA", {text("OTRO")});
    ASSERT_TRUE(call("FLOCK").asLogical());
    call("DBSELECTAREA", {text("T")});
    HWND editor = nullptr;
    std::string boxText;
    GuiScript script;
    typedIntoANewRow(script, editor, "efe")
        .then([&] { postKey(editor, VK_RETURN); })
        .waitUntil([&] { return findWindow(L"#32770", "Trata Nuevamente") != nullptr; })
        .then([&] {
            HWND box = findWindow(L"#32770", "Trata Nuevamente");
            boxText = messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        })
        .waitUntil([&] { return windowGone(L"#32770", "Trata Nuevamente") && !win::getData(grid, "lEditing").asLogical(); });
    runSteps(script, 8);
    EXPECT_EQ(boxText, "Registro No Agregado");
    EXPECT_EQ(otherName(7), "") << "nothing appended";
    EXPECT_FALSE(IsWindow(editor) && IsWindowVisible(editor));
    EXPECT_EQ(win::getData(grid, "nLen").asInt64(), 6);
    call("DBSELECTAREA", {text("OTRO")});
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("T")});
}

// The first focus of a table grid painted on a record the program chose: with lNoResetPos off
// the grid goes to its top; with it on (the default) it keeps the record.
TEST_F(GridRange, TheFirstFocusGoesToTheTopOnlyWithoutNoResetPos) {
    struct Case {
        bool noResetPos;
        const char* after;
    };
    for (const Case c : {Case{false, "cinco"}, Case{true, "tres"}}) {
        SCOPED_TRACE(c.noResetPos);
        if (!c.noResetPos) {
            EXPECT_TRUE(win::getData(grid, "lNoResetPos").asLogical()) << "on by default";
        } else {
            TearDown();
            SetUp();
        }
        win::setData(grid, "lNoResetPos", Value::logical(c.noResetPos));
        ASSERT_TRUE(pumpUntil([&] {
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return win::getData(grid, "lPainted").asLogical();
        }, 5000));
        ASSERT_TRUE(win::getData(grid, "lFirstFocus").asLogical());
        call("DBSELECTAREA", {text("T")});
        call("DBSEEK", {text("tres")});
        ASSERT_EQ(name(), "tres");
        SetFocus(hwnd);
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == hwnd && win::getData(grid, "lHasFocus").asLogical(); }, 5000));
        EXPECT_EQ(name(), c.after);
        EXPECT_FALSE(win::getData(grid, "lFirstFocus").asLogical());
    }
}

// A column's order made active runs bSetOrder with (grid, order); every change of the search
// text runs bSeekChange: each typed character, and the move that clears the text.
TEST_F(GridRange, TheOrderAndTheSearchTextTellTheirChanges) {
    Value col = rt::send(grid, "GetColumn", {num(1)});
    win::setData(col, "cOrder", text("NAME"));
    win::setData(grid, "nColOrder", num(0));
    win::setData(grid, "lUpperSeek", Value::logical(false));
    std::vector<std::string> orders, seeks;
    win::setData(grid, "bSetOrder", rt::nativeBlock([&](rt::Frame& f) {
                     orders.push_back(f.arg(1).identical(grid) && f.arg(2).isString() ? f.arg(2).str() : "?");
                     return Value();
                 }));
    win::setData(grid, "bSeekChange", rt::nativeBlock([&](rt::Frame&) {
                     const Value t = win::getData(grid, "cSeek");
                     seeks.push_back(t.isString() ? t.str() : "?");
                     return Value();
                 }));
    call("DBSELECTAREA", {text("T")});
    call("ORDSETFOCUS", {num(0)});
    EXPECT_TRUE(rt::send(grid, "SetOrder", {num(1)}).asLogical());
    ASSERT_EQ(orders, std::vector<std::string>{"NAME"});
    EXPECT_FALSE(rt::send(grid, "SetOrder", {num(1)}).asLogical()) << "already the order";
    EXPECT_EQ(orders.size(), 1u);
    SetFocus(hwnd);
    rt::send(grid, "GoTop");
    seeks.clear();
    postKey(hwnd, 0, L't');
    EXPECT_TRUE(pumpUntil([&] { return name() == "tres"; }, 5000)) << name();
    postKey(hwnd, 0, L'u');
    EXPECT_TRUE(pumpUntil([&] { return name() == "tu"; }, 5000)) << name();
    postKey(hwnd, VK_DOWN);
    EXPECT_TRUE(pumpUntil([&] { return name() == "uno"; }, 5000)) << name();
    EXPECT_EQ(seeks, (std::vector<std::string>{"t", "tu", ""}));
}

// Reset puts the cursor on the first row and column, counts the rows again (rows another
// opening added), or with a key range active applies the range again, and clears both hit
// flags.
TEST_F(GridRange, ResetCountsTheRowsAgainOrAppliesTheRangeAgain) {
    SetFocus(hwnd);
    rt::send(grid, "GoBottom");
    ASSERT_TRUE(win::getData(grid, "lHitBottom").asLogical());
    ASSERT_EQ(win::getData(grid, "nLen").asInt64(), 6);
    appendElsewhere("doce");
    appendElsewhere("abel");
    rt::send(grid, "Reset");
    EXPECT_EQ(win::getData(grid, "nLen").asInt64(), 8);
    EXPECT_EQ(win::getData(grid, "nRowPos").asInt64(), 1);
    EXPECT_EQ(win::getData(grid, "nCell").asInt64(), 1);
    EXPECT_FALSE(win::getData(grid, "lHitTop").asLogical());
    EXPECT_FALSE(win::getData(grid, "lHitBottom").asLogical());

    rt::send(grid, "SetFilter", {text("NAME"), text("d"), text("t")});
    ASSERT_EQ(win::getData(grid, "nLen").asInt64(), 4) << "doce, dos, tres, tu";
    rt::send(grid, "GoBottom");
    appendElsewhere("sara");
    appendElsewhere("zoe");
    rt::send(grid, "Reset");
    EXPECT_EQ(win::getData(grid, "nLen").asInt64(), 5) << "sara joins the range, zoe does not";
    EXPECT_EQ(name(), "doce") << "the range's first row";
    EXPECT_FALSE(win::getData(grid, "lHitTop").asLogical());
    EXPECT_FALSE(win::getData(grid, "lHitBottom").asLogical());
    EXPECT_TRUE(keyTo(VK_NEXT, "tu")) << name();
}

// SyncChild: each move of the master grid sends the child to its top, runs the child's block
// with (master, child) and resets the child (its rows counted again).
TEST_F(GridRange, AMasterGridSendsItsChildToItsTopOnEveryMove) {
    std::vector<Value> args(29);
    args[1] = num(310), args[2] = num(200), args[3] = num(200), args[7] = window, args[20] = Value::logical(true);
    Value master = rt::send(call("TSBROWSE"), "New", args);
    rt::send(master, "SetArray", {Value::array({Value::array({text("a")}), Value::array({text("b")}), Value::array({text("c")})})});
    std::vector<Value> col(19);
    col[0] = text("Letra"), col[1] = rt::nativeBlock([master](rt::Frame&) {
        const int64_t at = win::getData(master, "nAt").asInt64();
        return win::getData(master, "aArray").arr()->items[static_cast<size_t>(at - 1)].arr()->items[0];
    });
    col[5] = num(60), col[18] = master;
    rt::send(master, "AddColumn", {rt::send(call("TSCOLUMN"), "New", col)});
    std::vector<std::string> seen;   // the child's row when its block runs
    const Value child = grid;
    rt::send(master, "SyncChild", {child, rt::nativeBlock([master, child, &seen](rt::Frame& f) {
                 seen.push_back(f.arg(1).identical(master) && f.arg(2).identical(child) ? name() : "?");
                 return Value();
             })});
    HWND m = win::toHwnd(win::getData(master, "hWnd"));
    ASSERT_NE(m, nullptr);
    // Every paint of the master (Display) runs its bChange too: the moves are counted once it
    // has painted and has the focus.
    SetFocus(m);
    ASSERT_TRUE(pumpUntil([&] {
        RedrawWindow(m, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return win::getData(master, "lPainted").asLogical() && GetFocus() == m;
    }, 5000));
    for (UINT key : {VK_DOWN, VK_DOWN, VK_UP}) {
        SCOPED_TRACE(key);
        seen.clear();
        rt::send(grid, "GoBottom");
        appendElsewhere("abel");   // one row more each time, which the reset counts
        ASSERT_EQ(name(), "uno");
        postKey(m, key);
        EXPECT_TRUE(pumpUntil([&] { return !seen.empty(); }, 5000)) << "master at " << win::getData(master, "nAt").asInt64();
        EXPECT_EQ(seen, std::vector<std::string>{"abel"}) << "the child at its top, once";
        EXPECT_EQ(name(), "abel");
        EXPECT_EQ(win::getData(grid, "nRowPos").asInt64(), 1);
        call("DBSELECTAREA", {text("OTRO")});
        const int64_t records = call("LASTREC").asInt64();
        call("DBSELECTAREA", {text("T")});
        EXPECT_EQ(win::getData(grid, "nLen").asInt64(), records) << "counted again";
    }
    rt::send(master, "SyncChild", {Value()});   // the block refers to this test's locals
}

// A click on a data row of a table grid with no rows (a range nothing lies in) starts a new row
// when appending is allowed: its editor opens, and what Enter stores joins the range.
TEST_F(GridRange, AClickOnAGridWithNoRowsStartsANewRow) {
    editableNames();
    rt::send(grid, "SetFilter", {text("NAME"), text("v"), text("w")});
    ASSERT_EQ(win::getData(grid, "nLen").asInt64(), 0);
    HWND editor = nullptr;
    GuiScript script;
    script.then([&] {
              SetFocus(hwnd);
              const int y = static_cast<int>(win::getData(grid, "nHeightHead").asInt64() + 2 * win::getData(grid, "nHeightCell").asInt64());
              PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, y));
              PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(40, y));
          })
        .waitUntil([&] { return (editor = focusedEdit()) != nullptr; })
        .then([&] {
            EXPECT_TRUE(win::getData(grid, "lAppendMode").asLogical());
            for (wchar_t ch : std::wstring(L"vera")) postKey(editor, 0, ch);
        })
        .waitUntil([&] { return IsWindow(editor) && textOf(editor).rfind("vera", 0) == 0; })
        .then([&] { postKey(editor, VK_RETURN); })
        .waitUntil([&] { return !win::getData(grid, "lEditing").asLogical() && otherName(7) == "vera"; });
    runSteps(script, 6);
    EXPECT_EQ(otherName(7), "vera");
    EXPECT_EQ(win::getData(grid, "nLen").asInt64(), 1);
    EXPECT_EQ(name(), "vera");
    EXPECT_FALSE(win::getData(grid, "lAppendMode").asLogical());
}

}  // namespace gridrange_test
