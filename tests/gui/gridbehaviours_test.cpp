// The data grid where a user reaches its edges: a record whose key an edit moves keeps its
// place on the screen; the thumb of a bar over more rows than a bar counts lands where it is
// dropped; a date that does not exist keeps its editor with a low tone; the list editor of a
// new row that loses the focus leaves nothing half-appended; the drop-down button's editor;
// Ctrl+W in the multi-line editor; frozen columns that never take the cursor; raised and
// sunken cell text. Keys, clicks and bar messages posted through the queue; states, texts and
// the screen's pixels read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/lib/output.h"
#include "tests/gui/gridrows.h"
#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace gridbehaviours_test {

using namespace guitest;
using namespace gridwindow;
using rt::lib::text;
using rt::Value;

bool editing(const GridWindow& g) { return g.editing(); }
bool appending(const GridWindow& g) { return g.appending(); }
size_t rows(const GridWindow& g) { return g.rows(); }
Value column(const GridWindow& g, int n) { return g.column(n); }
// The y of the middle of data row `row` (from 1).
int rowMiddle(const GridWindow& g, int row) {
    return static_cast<int>(g.data("nHeightHead") + (row - 1) * g.data("nHeightCell") + g.data("nHeightCell") / 2);
}
void click(HWND h, int x, int y) {
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The tones the run-time sounds while it lives.
struct ToneLog {
    std::vector<std::pair<double, double>> heard;
    ToneLog() {
        rt::consoleOutput().toneSink = [this](double frequency, double duration) { heard.emplace_back(frequency, duration); };
    }
    ~ToneLog() { rt::consoleOutput().toneSink = nullptr; }
    ToneLog(const ToneLog&) = delete;
    ToneLog& operator=(const ToneLog&) = delete;
};

// --- A key edited out of its place in the order --------------------------------------------

// A table T (CODE C4: "0100", "0200" .. "4000", order CODE) in a folder of its own, and a grid
// over it in cell mode whose code column edits, belongs to the key and keeps the cursor after
// an edit.
struct KeyTable {
    static constexpr int kRecords = 40;
    Value window, grid;
    HWND hwnd = nullptr;

    static std::string code(int i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04d", i * 100);
        return buf;
    }
    KeyTable() {
        const std::filesystem::path dir = std::filesystem::current_path() / "gridbehaviours";
        call("DBCLOSEALL");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string dbf = (dir / "t.dbf").string(), cdx = (dir / "t.cdx").string();
        call("DBCREATE", {text(dbf), Value::array({Value::array({text("CODE"), text("C"), num(4), num(0)})})});
        call("DBUSEAREA", {Value::logical(true), Value(), text(dbf), text("T"), Value::logical(true), Value::logical(false)});
        for (int i = 1; i <= kRecords; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(code(i))});
        }
        call("DBCOMMIT");
        call("DBUNLOCK");
        call("ORDCREATE", {text(cdx), text("CODE"), text("CODE")});
        call("ORDSETFOCUS", {text("CODE")});
        call("DBGOTOP");
        window = picturetest::newShownWindow("Claves");
        std::vector<Value> args(29);
        args[2] = num(300), args[3] = num(200), args[7] = window, args[19] = text("T"), args[20] = Value::logical(true);
        grid = rt::send(call("TSBROWSE"), "New", args);
        rt::send(grid, "LoadFields", {Value::logical(false)});
        win::setData(grid, "lCellBrw", Value::logical(true));
        Value col = rt::send(grid, "GetColumn", {num(1)});
        win::setData(col, "lEdit", Value::logical(true));
        win::setData(col, "lIndexCol", Value::logical(true));
        win::setData(col, "cOrder", text("CODE"));
        win::setData(col, "nEditMove", num(0));
        hwnd = win::toHwnd(win::getData(grid, "hWnd"));
    }
    ~KeyTable() {
        rt::send(window, "End");
        call("DBCLOSEALL");
    }
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;
    int64_t data(const char* name) const { return win::getData(grid, name).asInt64(); }
};

// The screen row the record must keep after its key moved it to `newPos` of `count` rows, with
// `fit` rows on the screen and the cursor on `oldRow`: near the end the rows end at the bottom,
// within the first screenful it is that row, elsewhere the row it had.
int64_t rowKept(int64_t newPos, int64_t count, int64_t fit, int64_t oldRow) {
    if (count <= fit) return newPos;
    if (newPos + (fit - oldRow) > count) return fit - (count - newPos);
    return newPos <= fit ? newPos : oldRow;
}

TEST(GridKeyEdit, TheRecordWhoseKeyAnEditMovedKeepsItsPlaceOnTheScreen) {
    // The record "1400" on screen row fit - 6 gets a new key: far into the middle of the order,
    // into the first screenful, near the end.
    for (const char* typed : {"2250", "0250", "3950"}) {
        SCOPED_TRACE(typed);
        KeyTable t;
        int64_t fit = 0, oldRow = 0, record = 0;
        std::vector<std::string> shown;
        HWND editor = nullptr;
        GuiScript script;
        script
            .then([&] {
                SetFocus(t.hwnd);
                fit = rt::send(t.grid, "nRowCount").asInt64();
                ASSERT_GE(fit, 8);
                rt::send(t.grid, "GoTop");
                for (int i = 0; i < 19; ++i) rt::send(t.grid, "GoDown");
                for (int i = 0; i < 6; ++i) rt::send(t.grid, "GoUp");
                oldRow = t.data("nRowPos");
                record = call("RECNO").asInt64();
                EXPECT_EQ(record, 14) << "1400";
                EXPECT_EQ(oldRow, fit - 6);
                for (const char* c = typed; *c; ++c) postKey(t.hwnd, 0, static_cast<wchar_t>(*c));
            })
            .waitUntil([&] { return (editor = focusedEdit()) != nullptr && textOf(editor) == typed; })
            .then([&] { postKey(editor, VK_RETURN); })
            .waitUntil([&] { return !win::getData(t.grid, "lEditing").asLogical(); })
            .then([&] { shown = shownRows(t.hwnd); });
        runSteps(script, 5);
        std::vector<std::string> order;
        for (int i = 1; i <= KeyTable::kRecords; ++i)
            if (i != 14) order.push_back(KeyTable::code(i));
        order.push_back(typed);
        std::sort(order.begin(), order.end());
        const int64_t newPos = std::find(order.begin(), order.end(), typed) - order.begin() + 1;
        EXPECT_EQ(call("RECNO").asInt64(), record) << "the edited record stays current";
        EXPECT_EQ(t.data("nRowPos"), rowKept(newPos, KeyTable::kRecords, fit, oldRow));
        const int at = static_cast<int>(t.data("nRowPos")) - 1;
        ASSERT_LT(at, static_cast<int>(shown.size()));
        EXPECT_EQ(shown[static_cast<size_t>(at)], typed) << "the cursor row shows the record";
        if (at > 0) {
            EXPECT_EQ(shown[static_cast<size_t>(at - 1)], order[static_cast<size_t>(newPos - 2)]) << "its order above it";
        }
    }
}

// --- The vertical thumb over more rows than a bar counts --------------------------------------

TEST(GridThumb, OverMoreRowsThanTheBarCountsTheThumbLandsWhereItIsDropped) {
    constexpr int kLong = 70000;
    GridWindow g;
    Value all = Value::array();
    all.arr()->items.reserve(kLong);
    for (int i = 1; i <= kLong; ++i) all.arr()->items.push_back(GridWindow::row(("Fila " + std::to_string(i)).c_str(), i, false));
    rt::send(g.grid, "SetArray", {all});
    auto bar = [&] {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(g.hwnd, SB_VERT, &si);
        EXPECT_LE(si.nMax, 65535) << "a bar's range is 16 bits";
        EXPECT_GE(si.nPos, si.nMin);
        EXPECT_LE(si.nPos, si.nMax);
        return si;
    };
    auto cursorShows = [&] {
        const std::vector<std::string> shown = shownRows(g.hwnd);
        const size_t at = static_cast<size_t>(cursorRow(g.hwnd));
        const std::string wanted = "Fila " + std::to_string(g.data("nAt")) + "\t";
        EXPECT_TRUE(at < shown.size() && shown[at].rfind(wanted, 0) == 0) << wanted;
    };
    int64_t middle = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            EXPECT_EQ(bar().nMax, 65535);
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 32768), 0);
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 32768), 0);
        });
        s.waitUntil([&] { return g.data("nAt") > 1; });
        s.then([&] {
            middle = g.data("nAt");
            EXPECT_LE(std::llabs(middle - kLong / 2), 1) << "the middle row";
            EXPECT_EQ(bar().nPos, 32768) << "the thumb stays where it was dropped";
            cursorShows();
            postKey(g.hwnd, VK_DOWN);
        });
        s.waitUntil([&] { return g.data("nAt") == middle + 1; });
        s.then([&] {
            EXPECT_LE(std::abs(bar().nPos - 32768), 1) << "one row on is the same place of the bar";
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        });
        s.waitUntil([&] { return g.data("nAt") == kLong; });
        s.then([&] {
            const SCROLLINFO end = bar();
            EXPECT_EQ(end.nPos, end.nMax - static_cast<int>(end.nPage) + 1) << "the last row: the thumb at the bar's end";
            cursorShows();
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 6554), 0);   // a tenth down
        });
        s.waitUntil([&] { return g.data("nAt") < kLong; });
        s.then([&] {
            EXPECT_LE(std::llabs(g.data("nAt") - kLong / 10), 1);
            EXPECT_EQ(bar().nPos, 6554);
            cursorShows();
        });
    });
}

// --- The cell editors --------------------------------------------------------------------------

// A date that does not exist, typed into a date cell, keeps the editor open with the text as
// typed and a 100 Hz tone of 3 ticks, for Enter and for Down; Escape then keeps the old date.
TEST(GridBehaviours, ADateThatDoesNotExistKeepsItsEditorWithALowTone) {
    GridWindow g;
    const Value day = call("STOD", {text("20240115")});
    for (Value& r : win::getData(g.grid, "aArray").arr()->items) r.arr()->items[1] = day;
    ToneLog tones;
    HWND editor = nullptr;
    std::string typed;
    withGrid(g, [&](GuiScript& s) {
        openCellEditor(s, g, 2, editor);
        s.then([&] {
            for (wchar_t ch : std::wstring(L"31022024")) postKey(editor, 0, ch);
        });
        for (UINT key : {VK_RETURN, VK_DOWN}) {
            s.then([&, key] {
                typed = textOf(editor);
                EXPECT_EQ(typed.substr(0, 2) + typed.substr(3, 2), "3102") << typed;
                tones.heard.clear();
                postKey(editor, key);
            });
            s.then([&, key] {
                SCOPED_TRACE(key);
                EXPECT_TRUE(IsWindow(editor) && IsWindowVisible(editor)) << "the editor stays";
                EXPECT_EQ(GetFocus(), editor);
                EXPECT_EQ(textOf(editor), typed) << "with the text as typed";
                EXPECT_TRUE(editing(g));
                EXPECT_EQ(tones.heard, (std::vector<std::pair<double, double>>{{100, 3}}));
                EXPECT_EQ(g.data("nAt"), 1);
            });
        }
        s.then([&] { postKey(editor, VK_ESCAPE); });
        s.waitUntil([&] { return !editing(g); });
        s.then([&] { EXPECT_EQ(call("DTOS", {g.cell(1, 2)}).str(), "20240115") << "the old date kept"; });
    });
}

// The list editor of a new row that loses the focus leaves no half-made row: a click on the
// grid ends the editor and the new row with it; the focus taken by another window comes back to
// the list (nothing was chosen yet), whose Enter then adds the whole row.
TEST(GridBehaviours, TheListEditorOfANewRowLeavesNothingHalfAppendedWhenItLosesTheFocus) {
    enum Loss { ClickOnTheNewRow, ClickOnAnOldRow, AnotherWindow };
    for (const Loss loss : {ClickOnTheNewRow, ClickOnAnOldRow, AnotherWindow}) {
        SCOPED_TRACE(loss);
        GridWindow g;
        win::setData(column(g, 1), "aList", Value::array({text("Ana"), text("Eva"), text("Zoe")}));
        rt::send(g.grid, "SetAppendMode", {Value::logical(true)});
        HWND list = nullptr;
        withGrid(g, [&](GuiScript& s) {
            s.then([&] {
                win::setData(g.grid, "nCell", num(1));
                rt::send(g.grid, "GoBottom");
                postKey(g.hwnd, VK_DOWN);
            });
            s.waitUntil([&] { return (list = focusedEdit(L"ComboBox")) != nullptr; });
            s.then([&] {
                EXPECT_TRUE(appending(g));
                if (loss == ClickOnTheNewRow) click(g.hwnd, 40, rowMiddle(g, 4));
                if (loss == ClickOnAnOldRow) click(g.hwnd, 40, rowMiddle(g, 2));
                if (loss == AnotherWindow) SetFocus(win::windowOf(g.window));
            });
            if (loss != AnotherWindow) {
                s.waitUntil([&] { return !IsWindow(list); });
                s.then([&] {
                    EXPECT_FALSE(editing(g));
                    EXPECT_FALSE(appending(g)) << "the new row is left";
                    EXPECT_EQ(rows(g), 3u);
                    EXPECT_EQ(g.data("nLen"), 3);
                    EXPECT_EQ(g.data("nAt"), loss == ClickOnAnOldRow ? 2 : 3);
                    EXPECT_EQ(shownRows(g.hwnd).size(), 3u) << "no new row drawn";
                    postKey(g.hwnd, VK_UP);
                });
                s.waitUntil([&] { return g.data("nAt") == (loss == ClickOnAnOldRow ? 1 : 2); });
                return;
            }
            s.waitUntil([&] { return GetFocus() == list; });
            s.then([&] {
                EXPECT_TRUE(appending(g)) << "still on the new row";
                SendMessageW(list, CB_SETCURSEL, 2, 0);
                postKey(list, VK_RETURN);
            });
            s.waitUntil([&] { return !editing(g) && rows(g) == 4; });
            s.then([&] {
                EXPECT_FALSE(appending(g));
                EXPECT_EQ(g.cell(4, 1).str(), "Zoe");
                EXPECT_EQ(g.cell(4, 2).asInt64(), 0) << "the row's other cells their blanks";
                EXPECT_EQ(g.data("nLen"), 4);
            });
        });
    }
}

// A button column edits in a field with its drop-down button: without its picture the button
// shows a black arrow pointing down; the focus going to the button keeps the edit, and what the
// button's action puts in the field Enter stores.
TEST(GridBehaviours, TheDropDownButtonShowsItsArrowAndWhatItsActionPutsInTheFieldIsStored) {
    GridWindow g;
    rt::send(g.grid, "SetBtnGet", {num(1), text("NoSuchBitmap"), rt::nativeBlock([](rt::Frame& f) {
                                       rt::send(f.arg(1), "_cText", {text("Zoe")});
                                       return Value();
                                   })});
    HWND editor = nullptr, button = nullptr;
    withGrid(g, [&](GuiScript& s) {
        openCellEditor(s, g, 1, editor);
        s.waitUntil([&] { return (button = GetWindow(editor, GW_CHILD)) != nullptr; });
        s.waitUntil([&] {
            RECT r{};
            GetClientRect(button, &r);
            const win::ScreenImage shot = shownImage(button);
            const int border = (shot.width - r.right) / 2;   // the image holds the window's frame
            return shot.colourAt(border + r.right / 2, border + r.bottom / 2) == RGB(0, 0, 0) &&
                   shot.colourAt(border + r.right / 2, border + r.bottom / 2 - 3) != RGB(0, 0, 0);
        });
        s.then([&] {
            saveShown(button, "gridbehaviours_dropdown.bmp");
            PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        });
        s.waitUntil([&] { return IsWindow(editor) && textOf(editor).rfind("Zoe", 0) == 0 && GetFocus() == editor; });
        s.then([&] {
            EXPECT_TRUE(editing(g)) << "the button kept the edit";
            postKey(editor, VK_RETURN);
        });
        s.waitUntil([&] { return !editing(g); });
        s.then([&] { EXPECT_EQ(g.cell(1, 1).str(), "Zoe"); });
    });
}

// Ctrl+W in the multi-line editor ends it and stores its text, as Tab does.
TEST(GridBehaviours, CtrlWEndsTheMultiLineEditorAndStoresItsText) {
    GridWindow g;
    win::getData(g.grid, "aArray").arr()->items[0].arr()->items[0] = text("Linea 1\r\nLinea 2");
    win::setData(column(g, 1), "nEditMove", num(0));
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        openCellEditor(s, g, 1, editor);
        s.then([&] {
            EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & ES_MULTILINE);
            for (wchar_t ch : std::wstring(L"Hola ")) postKey(editor, 0, ch);
        });
        s.waitUntil([&] { return textOf(editor).rfind("Hola ", 0) == 0; });
        s.then([&] {
            EXPECT_TRUE(editing(g));
            postKey(editor, 0, 23);   // Ctrl+W
        });
        s.waitUntil([&] { return !IsWindow(editor) && !editing(g); });
        s.then([&] {
            EXPECT_EQ(g.cell(1, 1).str(), "Hola Linea 1\r\nLinea 2");
            EXPECT_EQ(GetFocus(), g.hwnd);
        });
    });
}

// Typing in the cell editor, the field typed full included, leaves the run-time's SET CONFIRM
// as it is: the field waits for its ending key by a setting of its own.
TEST(GridBehaviours, TypingInTheCellEditorLeavesTheRuntimesConfirmSettingAlone) {
    GridWindow g;
    ASSERT_FALSE(rt::runtime().settings.confirm);
    std::vector<bool> confirmSeen;
    HWND editor = nullptr;
    withGrid(g, [&](GuiScript& s) {
        openCellEditor(s, g, 1, editor);
        s.then([&] {
            Value field = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(editor))});
            ASSERT_TRUE(field.isObject());
            win::setData(field, "bChange", rt::nativeBlock([&](rt::Frame&) {
                             confirmSeen.push_back(rt::runtime().settings.confirm);
                             return Value();
                         }));
            for (wchar_t ch : std::wstring(L"Bea")) postKey(editor, 0, ch);   // "Ana" is 3 wide
        });
        s.then([&] {
            EXPECT_EQ(GetFocus(), editor) << "typed full, the field waits";
            EXPECT_EQ(textOf(editor), "Bea");
            postKey(editor, VK_RETURN);
        });
        s.waitUntil([&] { return !editing(g); });
        s.then([&] { EXPECT_EQ(g.cell(1, 1).str(), "Bea"); });
    });
    EXPECT_FALSE(confirmSeen.empty());
    EXPECT_EQ(std::count(confirmSeen.begin(), confirmSeen.end(), true), 0) << "never switched on meanwhile";
}

// --- Frozen columns and the cursor -------------------------------------------------------------

// With a frozen first column and lLockFreeze the cursor never goes onto it: a click on it, Left,
// the bar's home, page left and a thumb dropped on it leave the cursor on the second column;
// without lLockFreeze each takes it to the first.
TEST(GridBehaviours, WithLockFreezeTheFrozenColumnNeverTakesTheCursor) {
    struct Move {
        const char* what;
        void (*post)(const GridWindow&);
    };
    const Move moves[] = {
        {"click", [](const GridWindow& g) { click(g.hwnd, 20, rowMiddle(g, 2)); }},
        {"Left", [](const GridWindow& g) { postKey(g.hwnd, VK_LEFT); }},
        {"bar home", [](const GridWindow& g) { PostMessageW(g.hwnd, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0); }},
        {"bar page left", [](const GridWindow& g) { PostMessageW(g.hwnd, WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), 0); }},
        {"thumb", [](const GridWindow& g) { PostMessageW(g.hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0); }},
    };
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "not locked");
        GridWindow g;
        win::setData(g.grid, "nFreeze", num(1));
        win::setData(g.grid, "lLockFreeze", Value::logical(lock));
        withGrid(g, [&](GuiScript& s) {
            s.then([&] {
                EXPECT_EQ(win::getData(column(g, 1), "lNoHiLite").asLogical(), lock);
                EXPECT_EQ(g.data("nCell"), lock ? 2 : 1) << "the first cell the cursor takes";
            });
            for (const Move& m : moves) {
                s.then([&] {
                    win::setData(g.grid, "nCell", num(2));
                    rt::send(g.grid, "GoTop");
                    m.post(g);
                });
                s.then([&] {
                    SCOPED_TRACE(m.what);
                    EXPECT_EQ(g.data("nCell"), lock ? 2 : 1);
                });
            }
        });
    }
}

// --- Raised and sunken text ----------------------------------------------------------------------

// The rows of a cell's pixels that show the light colour (red) and the shadow colour (blue),
// top and bottom; -1 when none.
struct Tints {
    int redTop = -1, redBottom = -1, blueTop = -1, blueBottom = -1;
};
Tints tintsOf(const win::ScreenImage& shot) {
    Tints t;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF c = shot.colourAt(x, y);
            const int r = GetRValue(c), b = GetBValue(c);
            if (r - b > 60) {
                if (t.redTop < 0) t.redTop = y;
                t.redBottom = y;
            }
            if (b - r > 60) {
                if (t.blueTop < 0) t.blueTop = y;
                t.blueBottom = y;
            }
        }
    return t;
}

// Cell text drawn raised shows its light colour above and its shadow below the text, sunken the
// other way round; flat text shows neither.
TEST(GridBehaviours, RaisedAndSunkenCellTextShowTheirLightAndShadowOnTheScreen) {
    enum Look { Flat, Raised, Sunken };
    for (const Look look : {Flat, Raised, Sunken}) {
        SCOPED_TRACE(look);
        GridWindow g;
        if (look != Flat)
            rt::send(g.grid, "Set3DText", {Value::logical(true), Value::logical(look == Raised), num(1), num(1),
                                           num(RGB(255, 0, 0)), num(RGB(0, 0, 255))});
        Tints t;
        withGrid(g, [&](GuiScript& s) {
            s.waitUntil([&] {
                // Row 2's name cell, off the cursor row: black text on white.
                POINT corner{0, static_cast<LONG>(g.data("nHeightHead") + g.data("nHeightCell"))};
                ClientToScreen(g.hwnd, &corner);
                const RECT cell{corner.x, corner.y, corner.x + 78, corner.y + static_cast<LONG>(g.data("nHeightCell")) - 1};
                const win::ScreenImage shot = win::captureScreen(cell);
                t = tintsOf(shot);
                const int dark = shot.countOf(RGB(0, 0, 0));
                if (dark > 0 && look == Raised) win::saveBmp(shot, "gridbehaviours_raised.bmp");
                return dark > 0 && (look == Flat || (t.redTop >= 0 && t.blueTop >= 0));
            });
        });
        if (look == Flat) {
            EXPECT_EQ(t.redTop, -1);
            EXPECT_EQ(t.blueTop, -1);
            continue;
        }
        const bool raised = look == Raised;
        EXPECT_EQ(t.redTop < t.blueTop, raised) << "the light above: " << t.redTop << " " << t.blueTop;
        EXPECT_EQ(t.blueBottom > t.redBottom, raised) << "the shadow below: " << t.redBottom << " " << t.blueBottom;
    }
}

}  // namespace gridbehaviours_test
