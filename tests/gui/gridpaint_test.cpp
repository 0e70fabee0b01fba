// The data grid on the screen: an array grid in a window, its cells as the renderer was asked
// to draw them (a recording of TSDRAWCELL) and its pixels read from the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "grid/cellrender.h"
#include "grid/editmemo.h"
#include "grid/rowgeometry.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/canvas.h"
#include "tests/gui/cellrecorder.h"
#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"

namespace gridpaint_test {

using rt::Value;
using namespace guitest;
using namespace gridwindow;

TEST(GridPaint, CellsAsRecordedHeadersRowsPhantomAndCheckBoxes) {
    GridWindow g;
    std::unique_ptr<CellRecorder> rec;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            rec = std::make_unique<CellRecorder>();
            g.repaint();
        });
        s.then([&] {
            const CellCall* name = rec->lastWithText("Nombre");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->kind(), 1);
            EXPECT_EQ(name->back(), kWhite);
            EXPECT_TRUE(name->arg(25).asLogical());   // gradient to navy
            EXPECT_EQ(name->num(24), kNavy);
            const CellCall* ana = rec->lastWithText("Ana");
            ASSERT_NE(ana, nullptr);
            EXPECT_EQ(ana->row(), 1);
            EXPECT_EQ(ana->back(), kGreen);
            EXPECT_EQ(ana->fore(), 0);
            const CellCall* luis = rec->lastWithText("Luis & Co");
            ASSERT_NE(luis, nullptr);
            EXPECT_EQ(luis->row(), 2);
            EXPECT_EQ(luis->back(), kWhite);
            EXPECT_EQ(luis->x(), 0);
            std::vector<int> ticks;
            for (const CellCall& c : rec->ofKind(0))
                if (c.textKind() == 3 || c.textKind() == 4) ticks.push_back(c.textKind());
            EXPECT_EQ(ticks, (std::vector<int>{3, 4, 3}));
            // The phantom column after the third: to the right edge, in the last column's colour.
            int phantoms = 0;
            for (const CellCall& c : rec->ofKind(0)) phantoms += c.width() == -1 && c.x() == 240;
            EXPECT_EQ(phantoms, 3);
            EXPECT_EQ(rec->leakedAfterCalls(), 0);
        });
    });
}

TEST(GridPaint, CursorRowGreenHeaderGradientAndUnfocusedRowOnTheScreen) {
    GridWindow g;
    int head = 0, cell = 0;
    auto cursorPixel = [&] { return g.pixel(70, head + cell / 2); };
    // Points of the grid's client area and the colours they should show.
    struct Sample {
        int x, y;
        COLORREF colour;
    };
    std::vector<Sample> samples;
    auto shown = [&] {
        return std::all_of(samples.begin(), samples.end(), [&](const Sample& p) { return g.pixel(p.x, p.y) == p.colour; });
    };
    int tries = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            head = static_cast<int>(g.data("nHeightHead"));
            cell = static_cast<int>(g.data("nHeightCell"));
            const int boxTop = (cell + 1) / 2 + head - 1 - 8, boxLeft = 160 + 4;   // row 1, third column
            samples = {{70, head + cell / 2, RGB(0, 228, 0)},                        // the cursor row: 58368
                       {70, head + cell + cell / 2, RGB(255, 255, 255)},
                       {75, 0, win::grid::gradientColour(kWhite, kNavy, head, 1)},   // header line 0 is at y -1
                       {75, 3, win::grid::gradientColour(kWhite, kNavy, head, 4)},
                       {boxLeft + 9, boxTop + 7, RGB(0, 0, 0)},                       // the check mark
                       {boxLeft + 12, boxTop + 12, RGB(255, 255, 255)}};
            g.repaint();
        });
        // The display shows what was drawn a little later: wait (bounded) for it.
        s.waitUntil([&] { return shown() || ++tries > 100; });
        s.then([&] {
            for (const Sample& p : samples) EXPECT_EQ(g.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
            SetFocus(nullptr);
            rt::send(g.grid, "DrawSelect");
        });
        s.waitUntil([&] { return cursorPixel() != RGB(0, 228, 0); });
        s.then([&] { EXPECT_EQ(cursorPixel(), RGB(192, 192, 192)); });   // selection colours without the focus
    });
}

// With lNoGrayBar the cursor row of a grid without the focus looks like a plain row (white),
// not in the selection colours; with the focus back it is green again. From the screen.
TEST(GridPaint, WithNoGrayBarTheUnfocusedCursorRowIsPlain) {
    GridWindow g;
    win::setData(g.grid, "lNoGrayBar", Value::logical(true));
    auto cursorPixel = [&] { return g.pixel(70, static_cast<int>(g.data("nHeightHead") + g.data("nHeightCell") / 2)); };
    withGrid(g, [&](GuiScript& s) {
        s.then([&] { g.repaint(); });
        s.waitUntil([&] { return cursorPixel() == RGB(0, 228, 0); });
        s.then([&] {
            SetFocus(nullptr);
            rt::send(g.grid, "DrawSelect");
        });
        s.waitUntil([&] { return cursorPixel() != RGB(0, 228, 0); });
        s.then([&] {
            EXPECT_EQ(cursorPixel(), RGB(255, 255, 255)) << "a plain row, not the grey bar";
            SetFocus(g.hwnd);
        });
        s.waitUntil([&] { return cursorPixel() == RGB(0, 228, 0); });
    });
}

// A grid made inside a window that already exists (as the employee list in its MDI child) draws
// its headers and every row by itself: its first paint only completes it, and nothing else
// asks Windows for the paint that draws.
TEST(GridPaint, GridMadeInAnExistingWindowDrawsEveryRowWithoutBeingAsked) {
    auto recorder = std::make_shared<CellRecorder>();
    GridWindow g;
    std::set<int> rows;
    bool headers = false;
    GuiScript s;
    s.waitUntil([&] {
         for (const CellCall& c : recorder->ofKind(0)) rows.insert(c.row());
         headers = headers || !recorder->ofKind(1).empty();
         return rows.size() >= 3 && headers;
     })
        .then([&] { rt::send(g.window, "End"); });
    s.run([&] { rt::send(g.window, "Activate"); });
    EXPECT_FALSE(s.timedOut());
    EXPECT_TRUE(g.painted());
    EXPECT_TRUE(headers);
    EXPECT_EQ(rows, (std::set<int>{1, 2, 3}));
}

// The editor's text without the blanks that pad it to the field's width.
std::string shownText(HWND editor) {
    std::string t = textOf(editor);
    t.erase(t.find_last_not_of(' ') + 1);
    t.erase(0, std::min(t.size(), t.find_first_not_of(' ')));
    return t;
}

TEST(GridEdit, TypedDigitOpensTheEditorHoldingItAndEnterStoresIt) {
    GridWindow g;
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(2));
            postKey(g.hwnd, 0, L'5');
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr && shownText(editor) == "5"; });
        s.then([&] {
            EXPECT_TRUE(win::getData(g.grid, "lEditing").asLogical());
            postKey(editor, VK_TAB);   // Tab keeps the editor open
        });
        s.then([&] {
            EXPECT_TRUE(IsWindow(editor));
            postKey(editor, VK_RETURN);
        });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 2).asInt64(), 5);
            EXPECT_FALSE(win::getData(g.grid, "lEditing").asLogical());
            EXPECT_TRUE(win::getData(g.grid, "lChanged").asLogical());
            EXPECT_EQ(GetFocus(), g.hwnd);
            postKey(g.hwnd, 0, L'a');   // a letter is no edit key of a number
        });
        s.then([&] { EXPECT_EQ(focusedEdit(), nullptr); });
    });
}

TEST(GridEdit, EscapeLeavesTheValueAndAnEndingArrowWinsOverTheEditMove) {
    GridWindow g;
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, 0, L'X');
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] { postKey(editor, VK_ESCAPE); });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "Ana");
            win::setData(win::getData(g.grid, "aColumns").arr()->items[0], "nEditMove", num(1));   // right
            postKey(g.hwnd, 0, L'B');
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr && shownText(editor) == "B"; });
        s.then([&] { postKey(editor, VK_DOWN); });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "B  ");
            EXPECT_EQ(g.data("nAt"), 2);     // Down moved down: the key wins over nEditMove
            EXPECT_EQ(g.data("nCell"), 1);
        });
    });
}

TEST(GridEdit, CheckBoxCellsToggleByLetterAndDoubleClick) {
    GridWindow g;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(3));
            postKey(g.hwnd, 0, L'n');
        });
        s.waitUntil([&] { return !g.cell(1, 3).asLogical(); });
        s.then([&] { postKey(g.hwnd, 0, L'S'); });
        s.waitUntil([&] { return g.cell(1, 3).asLogical(); });
        s.then([&] {
            const int y = static_cast<int>(g.data("nHeightHead") + g.data("nHeightCell") / 2);
            PostMessageW(g.hwnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(170, y));
        });
        s.waitUntil([&] { return !g.cell(1, 3).asLogical(); });
        s.then([&] { EXPECT_EQ(focusedEdit(), nullptr); });
    });
}

// While the editor is open the parent's valid block lets the focus go; a click on the grid
// ends the edit without storing and gives the parent its own block back.
TEST(GridEdit, AClickOnTheGridEndsTheEditAndGivesTheParentItsValidBlockBack) {
    GridWindow g;
    const Value own = rt::nativeBlock([](rt::Frame&) { return Value::logical(true); });
    win::setData(g.window, "bValid", own);
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, 0, L'Z');
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] {
            EXPECT_FALSE(win::getData(g.window, "bValid").identical(own));
            const int y = static_cast<int>(g.data("nHeightHead") + g.data("nHeightCell") * 2 + g.data("nHeightCell") / 2);
            PostMessageW(g.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
            PostMessageW(g.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, y));
        });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_TRUE(win::getData(g.window, "bValid").identical(own));
            EXPECT_FALSE(win::getData(g.grid, "lEditing").asLogical());
            EXPECT_EQ(g.cell(1, 1).str(), "Ana");
        });
    });
}

Value gridColumn(const GridWindow& g, int n) { return rt::send(g.grid, "GetColumn", {num(n)}); }

// A column with a list edits through a drop-down list: the item chosen is stored, or the value
// the list stores in its place.
TEST(GridEdit, ListColumnsStoreTheChosenItemOrItsStoredValue) {
    GridWindow g;
    win::setData(gridColumn(g, 1), "aList", Value::array({text("Ana"), text("Eva"), text("Luis & Co")}));
    win::setData(gridColumn(g, 2), "aList", Value::array({Value::array({text("Bajo"), text("Alto")}), Value::array({num(100), num(900)})}));
    HWND list = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, VK_RETURN);
        });
        s.waitUntil([&] { return (list = focusedEdit(L"ComboBox")) != nullptr; });
        s.then([&] {
            EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);   // the value's item
            SendMessageW(list, CB_SETCURSEL, 1, 0);
            postKey(list, VK_RETURN);
        });
        s.waitUntil([&] { return !IsWindow(list); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "Eva");
            win::setData(g.grid, "nCell", num(2));
            postKey(g.hwnd, VK_RETURN);
        });
        s.waitUntil([&] { return (list = focusedEdit(L"ComboBox")) != nullptr; });
        s.then([&] {
            SendMessageW(list, CB_SETCURSEL, 1, 0);
            postKey(list, VK_RETURN);
        });
        s.waitUntil([&] { return !IsWindow(list); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 2).asInt64(), 900);
            EXPECT_EQ(GetFocus(), g.hwnd);
        });
    });
}

// With lLogicDrop a logical cell edits through "Si"/"No"; the focus leaving the editor for
// another window cancels the edit.
TEST(GridEdit, LogicalDropDownStoresTheWordChosenAndAFocusLossCancels) {
    GridWindow g;
    win::setData(gridColumn(g, 3), "lBitMap", Value::logical(false));
    win::setData(g.grid, "lLogicDrop", Value::logical(true));
    HWND list = nullptr, editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(3));
            postKey(g.hwnd, VK_RETURN);
        });
        s.waitUntil([&] { return (list = focusedEdit(L"ComboBox")) != nullptr; });
        s.then([&] {
            EXPECT_EQ(textOf(list), "Si");   // the value, true
            SendMessageW(list, CB_SETCURSEL, 1, 0);
            postKey(list, VK_RETURN);
        });
        s.waitUntil([&] { return !IsWindow(list); });
        s.then([&] {
            EXPECT_FALSE(g.cell(1, 3).asLogical());
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, 0, L'Q');
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] { SetFocus(win::windowOf(g.window)); });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "Ana");
            EXPECT_FALSE(win::getData(g.grid, "lEditing").asLogical());
        });
    });
}

// Text holding a line break edits in a multi-line field; Tab stores it, Escape keeps the old.
TEST(GridEdit, TextWithALineBreakEditsInAMultiLineFieldThatTabStores) {
    GridWindow g;
    win::getData(g.grid, "aArray").arr()->items[0].arr()->items[0] = text("Linea 1\r\nLinea 2");
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, VK_RETURN);
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] {
            EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & ES_MULTILINE);
            EXPECT_EQ(textOf(editor), "Linea 1\r\nLinea 2");
            postKey(editor, VK_RETURN);   // a new line, the edit goes on
        });
        s.then([&] {
            EXPECT_TRUE(IsWindow(editor));
            SetWindowTextW(editor, L"Otra\r\nnota");
            postKey(editor, VK_TAB);
        });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "Otra\r\nnota");
            postKey(g.hwnd, VK_RETURN);
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr; });
        s.then([&] {
            SetWindowTextW(editor, L"nada");
            postKey(editor, VK_ESCAPE);
        });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] { EXPECT_EQ(g.cell(1, 1).str(), "Otra\r\nnota"); });
    });
}

// A column with a button resource edits in a field with its drop-down button, which runs the
// column's action with the field; the fire key presses it too.
TEST(GridEdit, ButtonColumnsEditInAFieldWhoseButtonRunsTheAction) {
    GridWindow g;
    int runs = 0;
    rt::send(g.grid, "SetBtnGet", {num(1), text("NoSuchBitmap"), rt::nativeBlock([&runs](rt::Frame& f) {
                                       ++runs;
                                       EXPECT_TRUE(f.arg(1).isObject());
                                       return Value();
                                   }), num(16)});
    HWND editor = nullptr, button = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(1));
            postKey(g.hwnd, VK_RETURN);
        });
        s.waitUntil([&] { return (editor = focusedEdit()) != nullptr && (button = GetWindow(editor, GW_CHILD)) != nullptr; });
        s.then([&] {
            RECT field{}, b{};
            GetClientRect(editor, &field);
            GetWindowRect(button, &b);
            POINT corner{b.right, b.top};
            ScreenToClient(editor, &corner);
            EXPECT_GE(corner.x, field.right - 2);   // at the field's right edge
            PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        });
        s.waitUntil([&] { return runs == 1; });
        s.then([&] { postKey(GetFocus(), VK_F2); });   // the grid's fire key
        s.waitUntil([&] { return runs == 2; });
        s.then([&] {
            EXPECT_TRUE(IsWindow(editor));
            postKey(editor, VK_ESCAPE);
        });
        s.waitUntil([&] { return !IsWindow(editor); });
        s.then([&] { EXPECT_EQ(g.cell(1, 1).str(), "Ana"); });
    });
}

// EDITMEMO's dialog: "&Aceptar" gives the text back, "&Cancelar" leaves it.
TEST(GridEdit, MemoEditorGivesTheTextBackOnlyWhenAccepted) {
    struct Case {
        int button;
        bool accepted;
        const char* after;
    };
    for (const Case& c : {Case{1, true, "Nuevo texto"}, Case{2, false, "Texto"}}) {
        std::string memo = "Texto";
        bool answer = !c.accepted;
        std::string title;
        GuiScript s;
        s.waitUntil([&] { return findWindow(L"#32770", "Editando: Notas") != nullptr; }).then([&] {
            HWND d = findWindow(L"#32770", "Editando: Notas");
            SetWindowTextW(GetDlgItem(d, 101), L"Nuevo texto");
            title = textOf(d);
            clickButton(GetDlgItem(d, c.button));
        });
        s.run([&] { answer = win::grid::editMemo(memo, "Notas", Value()); });
        EXPECT_FALSE(s.timedOut());
        EXPECT_EQ(title, "Editando: Notas");
        EXPECT_EQ(answer, c.accepted);
        EXPECT_EQ(memo, c.after);
    }
}

// EDITMEMO's layout: the edit fills the dialog but for 17 pixels of its width and 69 of its
// height; under it "&Aceptar", "&Cancelar" and "A&yuda", equal, left to right at 250, 167 and
// 84 pixels from the right edge, in one row; Arial throughout.
TEST(GridEdit, MemoEditorLaysOutItsEditAndButtons) {
    RECT client{}, edit{};
    std::vector<RECT> buttons;
    std::vector<std::string> captions;
    std::wstring face;
    GuiScript s;
    s.waitUntil([&] { return findWindow(L"#32770", "Editando: Campo Memo") != nullptr; }).then([&] {
        HWND d = findWindow(L"#32770", "Editando: Campo Memo");
        GetClientRect(d, &client);
        auto placed = [d](HWND h) {
            RECT r{};
            GetWindowRect(h, &r);
            MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        edit = placed(GetDlgItem(d, 101));
        for (int id : {1, 2, 3}) {
            buttons.push_back(placed(GetDlgItem(d, id)));
            captions.push_back(textOf(GetDlgItem(d, id)));
        }
        LOGFONTW lf{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(d, 101), WM_GETFONT, 0, 0)), sizeof lf, &lf);
        face = lf.lfFaceName;
        clickButton(GetDlgItem(d, 2));
    });
    std::string memo = "Texto";
    s.run([&] { win::grid::editMemo(memo, "", Value()); });
    ASSERT_FALSE(s.timedOut());
    EXPECT_EQ(captions, (std::vector<std::string>{"&Aceptar", "&Cancelar", "A&yuda"}));
    EXPECT_EQ(face, L"Arial");
    EXPECT_EQ(edit.right - edit.left, client.right - 17);
    EXPECT_EQ(edit.bottom - edit.top, client.bottom - 69);
    ASSERT_EQ(buttons.size(), 3u);
    const int rights[] = {250, 167, 84};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].left, client.right - rights[i]) << i;
        EXPECT_EQ(buttons[i].top, buttons[0].top) << "one row";
        EXPECT_EQ(buttons[i].right - buttons[i].left, buttons[0].right - buttons[0].left) << "equal";
        EXPECT_GE(buttons[i].top, edit.bottom) << "under the edit";
        EXPECT_LE(buttons[i].bottom, client.bottom);
    }
}

TEST(GridKeys, RemappedKeyIsLeftToItsBlockAndOthersMove) {
    GridWindow g;
    int ran = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            Value block = rt::nativeBlock([&](rt::Frame&) { return num(++ran); });
            Value f = Value::logical(false), t = Value::logical(true);
            win::setData(g.grid, "aKeyRemap", Value::array({Value::array({num(VK_DOWN), t, f, f, f, f, block})}));
            postKey(g.hwnd, VK_DOWN);
        });
        s.then([&] {
            EXPECT_EQ(ran, 1);
            EXPECT_EQ(g.data("nAt"), 1);
            postKey(g.hwnd, VK_NEXT);
        });
        s.then([&] {
            EXPECT_EQ(g.data("nAt"), 3);
            EXPECT_EQ(rt::send(g.grid, "GetDlgCode", {num(VK_DOWN)}).asInt64(), DLGC_WANTALLKEYS);
            EXPECT_EQ(rt::send(g.grid, "GetDlgCode", {num(VK_ESCAPE)}).asInt64(), 0);
        });
    });
}

// Every window of this thread, children included.
int threadWindows() {
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
        ++*reinterpret_cast<int*>(l);
        EnumChildWindows(h, [](HWND, LPARAM c) -> BOOL { return ++*reinterpret_cast<int*>(c), TRUE; }, l);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&n));
    return n;
}

// The resource tracker's report (CHECKRES writes it to checkres.txt), its lines without the
// time they were written.
std::vector<std::string> trackerReport() {
    std::filesystem::remove("checkres.txt");
    call("CHECKRES");
    std::ifstream in("checkres.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(std::min(line.size(), line.find(": ") + 2)));
    return lines;
}

TEST(GridPaint, OneRowMoveScrollsAndDrawsOneRowOnly) {
    GridWindow g;
    std::vector<Value> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back(GridWindow::row(("Fila " + std::to_string(i)).c_str(), i, i % 2 == 0));
    rt::send(g.grid, "SetArray", {Value::array(rows)});
    std::unique_ptr<CellRecorder> rec;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            const int64_t visible = rt::send(g.grid, "nRowCount").asInt64();
            for (int64_t i = 1; i < visible; ++i) rt::send(g.grid, "GoDown");
            ASSERT_EQ(g.data("nRowPos"), visible);
            rec = std::make_unique<CellRecorder>();
            rt::send(g.grid, "KeyDown", {num(VK_DOWN), num(0)});
            // What the move itself drew, before any paint message: two rows, no headers.
            EXPECT_FALSE(win::getData(g.grid, "lRePaint").asLogical());   // the next paint is swallowed
            EXPECT_EQ(g.data("nRowPos"), visible);
            EXPECT_EQ(g.data("nAt"), visible + 1);
            EXPECT_TRUE(rec->ofKind(1).empty());   // no header drawn: no repaint
            ASSERT_FALSE(rec->calls().empty());
            for (const CellCall& c : rec->calls()) EXPECT_TRUE(c.row() == visible || c.row() == visible - 1) << c.row();
        });
    });
}

// The cursor said to stand lower than the rows above its record allow (a count that took in
// rows the skips do not reach): the paint draws the cursor on its record's row and keeps it.
TEST(GridPaint, ACursorRowBelowItsRecordsPlaceMovesUpToTheRecord) {
    GridWindow g;
    std::unique_ptr<CellRecorder> rec;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            rt::send(g.grid, "GoDown");
            win::setData(g.grid, "nRowPos", num(3));   // row 2 current, one row above it
            rec = std::make_unique<CellRecorder>();
            g.repaint();
        });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), 2);
            EXPECT_EQ(g.data("nAt"), 2);
            const CellCall* luis = rec->lastWithText("Luis & Co");
            ASSERT_NE(luis, nullptr);
            EXPECT_EQ(luis->row(), 2);
            EXPECT_EQ(luis->back(), kGreen);
            const CellCall* eva = rec->lastWithText("Eva");
            ASSERT_NE(eva, nullptr);
            EXPECT_EQ(eva->back(), kWhite);
        });
    });
}

TEST(GridPaint, PagesAndEditsLeaveNoResourceAndNoWindowBehind) {
    GridWindow g;
    std::vector<Value> rows;
    for (int i = 1; i <= 200; ++i) rows.push_back(GridWindow::row("Nombre", i, true));
    rt::send(g.grid, "SetArray", {Value::array(rows)});
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            const std::vector<std::string> report = trackerReport();
            const int windows = threadWindows();
            const win::gdi::LiveCounts gdi = win::gdi::liveCounts();
            // 400 pages go round the 200 rows many times: enough for any per-page leak to
            // show, and short enough for a loaded core (1,000 took over a minute there).
            for (int i = 0; i < 400; ++i) {
                if (win::getData(g.grid, "lHitBottom").asLogical()) rt::send(g.grid, "GoTop");
                rt::send(g.grid, "PageDown");
            }
            win::setData(g.grid, "nCell", num(2));
            for (int i = 0; i < 50; ++i) {
                rt::send(g.grid, "KeyChar", {num('7'), num(0)});
                rt::send(g.grid, "EditExit", {num(VK_RETURN)});
            }
            EXPECT_EQ(trackerReport(), report);
            EXPECT_EQ(threadWindows(), windows);
            EXPECT_EQ(win::gdi::liveCounts().objects, gdi.objects);
            EXPECT_EQ(win::gdi::liveCounts().contexts, gdi.contexts);
            EXPECT_EQ(win::gdi::liveCounts().selections, gdi.selections);
            EXPECT_EQ(win::grid::cellRendererLiveObjects(), 0);
        });
    }, 120000);
}

TEST(GridLooks, AlignmentsLooksAndWidthsReachTheColumnsAndThePhantom) {
    GridWindow g;
    auto col = [&](int i) { return win::getData(g.grid, "aColumns").arr()->items[static_cast<size_t>(i - 1)]; };
    rt::send(g.grid, "SetAlign", {num(2), num(1), num(2)});
    EXPECT_EQ(win::getData(col(2), "nAlign").asInt64(), 2);
    EXPECT_NE(win::getData(col(1), "nAlign").asInt64(), 2);
    rt::send(g.grid, "Look3D", {Value::logical(true), num(0), num(2), Value::logical(false)});
    EXPECT_TRUE(win::getData(col(3), "l3DLookHead").asLogical());
    EXPECT_FALSE(win::getData(col(3), "l3DLook").asLogical());
    EXPECT_EQ(g.data("nPhantom"), -2);
    rt::send(g.grid, "SetColSize", {Value::array({num(1), num(3)}), num(50)});
    EXPECT_EQ(win::getData(col(1), "nWidth").asInt64(), 50);
    EXPECT_EQ(win::getData(col(3), "nWidth").asInt64(), 50);
    EXPECT_EQ(win::getData(g.grid, "aColSizes").arr()->items[2].asInt64(), 50);
    EXPECT_EQ(win::getData(col(2), "nWidth").asInt64(), 80);
    rt::send(g.window, "End");
}

TEST(GridPaint, SuperHeaderSpansItsColumnsWithAFillerBeforeAndThePhantomAfter) {
    GridWindow g;
    std::unique_ptr<CellRecorder> rec;
    ASSERT_TRUE(rt::send(g.grid, "AddSuperHead", {num(2), num(3), text("Pago")}).isObject());
    EXPECT_GT(g.data("nHeightSuper"), 1);
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            rec = std::make_unique<CellRecorder>();
            g.repaint();
        });
        s.then([&] {
            const std::vector<CellCall> supers = rec->ofKind(3);
            ASSERT_GE(supers.size(), 3u);
            EXPECT_EQ(supers[0].text(), "");     // the filler over column 1
            EXPECT_EQ(supers[0].x(), 0);
            EXPECT_EQ(supers[0].width(), 80);
            EXPECT_EQ(supers[1].text(), "Pago");
            EXPECT_EQ(supers[1].x(), 80);
            EXPECT_EQ(supers[1].width(), 160);
            EXPECT_EQ(supers[2].width(), -1);    // the phantom part to the right edge
            // Headers and rows sit below the super-header row.
            EXPECT_EQ(rec->lastWithText("Nombre")->num(19), g.data("nHeightSuper"));
        });
    });
}

}  // namespace gridpaint_test
