// Painting of menus, meters, browse cells, list items and tabs, read back from DIB sections;
// the tab functions on a real tab control; themed header cells.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "source/graphics/gdifuncs.h"
#include "tests/gui/canvas.h"

namespace ctrlpaint_test {

using rt::Value;
using namespace guitest;

// Tests that call the library's drawing and control functions by name, let them paint into a
// memory canvas, and read single pixels back. The canvases for painting start in a flat colour,
// usually pure green, so a pixel still green shows that nothing was drawn there. Native structures
// travel as addresses wrapped in values, and the tab and docking tests check real windows instead
// of pixels. The tests that depend on visual styles ask the environment whether the theme library
// is switched off and skip themselves in the wrong kind of run, so covering both branches takes
// two runs.
bool libraryOff(const char* name);

// Passes the bare address of a native structure, widened to 64 bits, as a handle value. Nothing is
// copied or owned here, so the structure must stay alive until the call that receives it returns.
template <class T>
Value pointerValue(T* p) {
    return Value::handle(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
}

// The percentage is padded to three places, so 5 gives "  5%" and 100 gives "100%". A caption is
// followed by one space and then the padded number, hence the two spaces in "Copia  37%"; with the
// percentage turned off the caption keeps its trailing space.
TEST(Meter, TheLabelAndItsSplitAtTheBarsEdge) {
    EXPECT_EQ(win::meterLabel("", 37, true), " 37%");
    EXPECT_EQ(win::meterLabel("", 5, true), "  5%");
    EXPECT_EQ(win::meterLabel("", 100, true), "100%");
    EXPECT_EQ(win::meterLabel("Copia", 37, true), "Copia  37%");
    EXPECT_EQ(win::meterLabel("Copia", 37, false), "Copia ");

    PlainWindow w(201, 40);
    const COLORREF pane = RGB(255, 255, 255), ink = RGB(0, 0, 0), bar = RGB(0, 0, 128), barInk = RGB(255, 255, 0);
    auto paint = [&](Canvas& c, int percent) {
        call("METERPAINT", {w.value(), c.dcValue(), Value(), Value(), num(percent), Value::string(""), Value::logical(true),
                            num(pane), num(ink), num(bar), num(barInk)});
    };
    // Green is neither the pane nor the bar colour, so a spot the function left unpainted cannot
    // pass for either.
    Canvas canvas(201, 40, RGB(0, 255, 0));
    paint(canvas, 37);
    // The split is reckoned on 200, one less than the window's width: 37 * 200 / 100 = 74. The
    // checks look at pixels 73 and 75, one on each side, and leave the edge pixel itself open.
    const int edge = 37 * 200 / 100;
    EXPECT_EQ(canvas.at(edge - 1, 3), bar);
    EXPECT_EQ(canvas.at(edge + 1, 3), pane);
    EXPECT_EQ(canvas.at(1, 3), bar);
    EXPECT_EQ(canvas.at(198, 3), pane);
    // At 37 percent the whole label lies to the right of the edge, so its glyphs take the ink for
    // the pane and none take the ink for the bar. Exact colour matches are counted, so the
    // threshold is kept low to tolerate smoothed glyph edges and differing fonts.
    int inked = 0, barInked = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 4; y < 36; ++y) {
            inked += canvas.at(x, y) == ink;
            barInked += canvas.at(x, y) == barInk;
        }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(barInked, 0);

    // A percentage above 100 would put the edge at 150 * 200 / 100 = 300, past the window; the bar
    // is expected to reach the right end rather than wrap or vanish.
    Canvas over(201, 40, RGB(0, 255, 0));
    paint(over, 150);
    EXPECT_EQ(over.at(198, 3), bar);
}

// The message is empty, so the text drawn comes from the default, "Listo"; finding ink in the left
// part of the bar proves it was used.
TEST(MessageBar, TheDefaultTextOnThePaneInARaisedFrameAndItsItems) {
    PlainWindow w(200, 24);
    Canvas canvas(200, 24, RGB(0, 255, 0));
    const COLORREF pane = RGB(200, 220, 240), ink = RGB(0, 0, 128);
    call("MSGPAINT", {w.value(), Value::string(""), Value::string("Listo"), Value::logical(true), Value::logical(false), num(0),
                      num(ink), num(pane), num(0), Value::logical(false), canvas.dcValue()});
    // A light left column and a dark right column make the frame look raised.
    EXPECT_EQ(canvas.at(0, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.at(199, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.at(150, 10), pane);
    // The strip between the frame and the pane stays untouched, so whoever calls this function has
    // to have filled the background beforehand.
    EXPECT_EQ(canvas.at(2, 10), RGB(0, 255, 0));
    int inked = 0;
    for (int x = 4; x < 60; ++x)
        for (int y = 4; y < 20; ++y) inked += canvas.at(x, y) == ink;
    EXPECT_GT(inked, 5);

    Canvas item(60, 20, RGB(0, 255, 0));
    // The rectangle's last two numbers are the bottom and then the right, matching the canvas of
    // 60 by 20.
    call("DRAWMSGITEM", {item.dcValue(), Value::string("NUM"), rectValue(0, 0, 20, 60)});
    EXPECT_EQ(item.at(1, 1), RGB(192, 192, 192));
}

TEST(WithoutLibraries, TheGripAndTheGripperInButtonColours) {
    // The pixels expected below are plain system button colours, which a themed drawing need not
    // produce, so this test makes sense just in the run without the library.
    if (!libraryOff("uxtheme")) GTEST_SKIP() << "runs with the visual-styles library switched off";
    PlainWindow w(200, 24);
    Canvas canvas(200, 24, RGB(0, 255, 0));
    call("MSGPAINT3L", {w.value(), num(RGB(1, 2, 3)), canvas.dcValue()});
    // The separating colour passed in shows up at x = 186, left of the grip. In the grip a shadow
    // pixel and a highlight pixel lie two rows apart in the same column.
    EXPECT_EQ(canvas.at(186, 12), RGB(1, 2, 3));
    EXPECT_EQ(canvas.at(197, 11), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.at(197, 13), GetSysColor(COLOR_BTNHIGHLIGHT));
    Canvas bar(200, 24, RGB(0, 255, 0));
    call("BARPAINT", {w.value(), bar.dcValue()});
    // The top row is highlighted, and the gripper near the left end is built of vertical lines:
    // light at x = 4, dark at 6 and again at 9.
    EXPECT_EQ(bar.at(100, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(bar.at(4, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(bar.at(6, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(bar.at(9, 10), GetSysColor(COLOR_BTNSHADOW));
}

// A 300 x 200 parent with a 40 x 30 child bar docked by mode, a message bar of 20 below.
TEST(Bars, DockedToEachEdgeLeavingRoomForTheMessageBar) {
    PlainWindow parent(300, 200);
    HWND bar = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 5, 5, 40, 30, parent.get(), nullptr, nullptr, nullptr);
    // Modes 1 to 4 dock to the top, left, right and bottom. The message bar takes 20 of the 200
    // rows, so the side bars end at 180 and the bottom bar runs from 180 - 30 = 150 to 180; the
    // right bar starts at 300 - 40 = 260.
    struct Case {
        int mode;
        RECT expected;  // left, top, right, bottom in the parent
    } cases[] = {
        {1, {0, 0, 300, 30}}, {2, {0, 0, 40, 180}}, {3, {260, 0, 300, 180}}, {4, {0, 150, 300, 180}},
    };
    for (const Case& c : cases) {
        // Docking stretches the bar along its edge, so the size goes back to 40 x 30 before each
        // case; otherwise the 300 pixels of width from mode 1 would carry over into mode 2, which
        // expects 40.
        SetWindowPos(bar, nullptr, 5, 5, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        call("BARADJUST", {win::handleValue(bar), num(c.mode), Value::logical(true), num(20)});
        RECT r{};
        GetWindowRect(bar, &r);
        // GetWindowRect answers in screen coordinates. A RECT is laid out as two points, so
        // mapping two points turns both corners into the parent's coordinates.
        MapWindowPoints(HWND_DESKTOP, parent.get(), reinterpret_cast<POINT*>(&r), 2);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(Themed, AGroupBoxGetsTheWhiteBrushOtherControlsTheNullOne) {
    PlainWindow parent(200, 100);
    HWND group = CreateWindowExW(0, L"BUTTON", L"Grupo", WS_CHILD | BS_GROUPBOX, 0, 0, 100, 50, parent.get(), nullptr, nullptr, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"Texto", WS_CHILD, 0, 60, 100, 20, parent.get(), nullptr, nullptr, nullptr);
    Canvas canvas(10, 10);
    // Starting from OPAQUE makes the last check meaningful: the transparent mode found there must
    // have been set by the calls.
    SetBkMode(canvas.dc(), OPAQUE);
    // Stock brushes are shared system objects with one handle each, so comparing handle numbers is
    // enough and there is nothing to delete.
    EXPECT_EQ(call("DRAWTHEMED", {win::handleValue(group), canvas.dcValue()}).asInt64(),
              static_cast<int64_t>(reinterpret_cast<uintptr_t>(GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(call("DRAWTHEMED", {win::handleValue(label), canvas.dcValue()}).asInt64(),
              static_cast<int64_t>(reinterpret_cast<uintptr_t>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
}

// The height of a browse row is that of the font selected in the DC plus one pixel. The cell test
// works out its sample points from this, which keeps it independent of the font installed.
int rowHeight(HDC dc) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight + 1;
}

TEST(BrowseCell, LineStylesOneToFour) {
    PlainWindow w(200, 100);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int style = 1; style <= 4; ++style) {
        Canvas canvas(200, 100, RGB(0, 255, 0));
        call("TCDRAWCELL", {w.value(), canvas.dcValue(), num(1), num(10), num(50), Value::string("Dato"), num(DT_LEFT),
                            num(RGB(0, 0, 0)), num(RGB(255, 255, 255)), num(0), Value::logical(false), Value(), num(style)});
        // Row 0 is the band at the top, so row 1 starts one row height down. With a font 16 high a
        // row takes 17 pixels, giving top 17 and bottom 33. The right edge is the column's start
        // 10 plus its width 50 plus 2, less 1, which is 61.
        const int top = rowHeight(canvas.dc()), bottom = 2 * top - 1, right = 10 + 50 + 2 - 1;
        SCOPED_TRACE(style);
        EXPECT_EQ(canvas.at(30, top + 2), RGB(255, 255, 255));
        switch (style) {
        case 1:
            // In styles 1 and 2 the left line stands at x = 9, one pixel before the column; in
            // style 3 it stands on the column's first pixel.
            EXPECT_EQ(canvas.at(9, top + 3), RGB(0, 0, 0));
            EXPECT_EQ(canvas.at(30, top), RGB(0, 0, 0));
            EXPECT_EQ(canvas.at(30, bottom), RGB(0, 0, 0));
            EXPECT_EQ(canvas.at(right, top + 3), RGB(0, 0, 0));
            break;
        case 2:
            EXPECT_EQ(canvas.at(9, top + 3), shadow);
            EXPECT_EQ(canvas.at(30, bottom), shadow);
            break;
        case 3:
            // Style 3 is a raised cell: light along the left and top, shadow along the bottom and
            // right, with the bottom shadow one pixel above the row's last line.
            EXPECT_EQ(canvas.at(10, top + 3), light);
            EXPECT_EQ(canvas.at(30, top), light);
            EXPECT_EQ(canvas.at(30, bottom - 1), shadow);
            EXPECT_EQ(canvas.at(right, top + 3), shadow);
            break;
        case 4:
            // A dotted line is recognised by two neighbouring pixels that differ, whatever the two
            // colours are.
            EXPECT_NE(canvas.at(30, top), canvas.at(31, top));
            break;
        }
    }
    Canvas below(200, 100, RGB(0, 255, 0));
    // This is the first row that does not fit completely. With rows of 17 pixels, 100 / 17 = 5,
    // and row 5 would cover 85 to 101 on a canvas that ends at 99, so the function is expected to
    // draw nothing at all.
    const int rows = 100 / rowHeight(below.dc());
    call("TCDRAWCELL", {w.value(), below.dcValue(), num(rows), num(10), num(50), Value::string("Dato"), num(0), Value(), Value(),
                        num(0), Value::logical(false), Value(), num(1)});
    for (int y = 0; y < 100; ++y) EXPECT_EQ(below.at(30, y), RGB(0, 255, 0));
}

// A pop-up menu "Abrir", separator, "Cerrar", each drawn through a native DRAWITEMSTRUCT.
struct MenuFixture {
    // Created before the constructor body appends to it and destroyed with the fixture, so a
    // structure from item() is good just as long as the fixture lives.
    HMENU menu = CreatePopupMenu();
    MenuFixture() {
        AppendMenuW(menu, MF_STRING, 101, L"Abrir");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, 102, L"Cerrar");
    }
    ~MenuFixture() { DestroyMenu(menu); }
    // For menus Windows puts the menu's handle in hwndItem, which is why it is cast to a window
    // here. The item rectangle matches the 150 x 22 canvases; itemData stays zero.
    DRAWITEMSTRUCT item(HDC dc, UINT id, UINT state, UINT action = ODA_DRAWENTIRE) const {
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_MENU;
        d.itemID = id;
        d.itemAction = action;
        d.itemState = state;
        d.hwndItem = reinterpret_cast<HWND>(menu);
        d.hDC = dc;
        d.rcItem = RECT{0, 0, 150, 22};
        return d;
    }
};

// The prompt is handed over separately from the structure, so a test must pass the text that
// belongs to the item id it chose. The structure is read during the call and can be reused
// afterwards.
Value drawMenuItem(DRAWITEMSTRUCT& d, const char* prompt) {
    return call("MENUDRAW2007", {pointerValue(&d), Value::string(prompt), num(0), num(0), num(0)});
}

TEST(Menu2007, SelectedDisabledAndFocusOnlyItems) {
    MenuFixture m;
    Canvas selected(150, 22, RGB(0, 255, 0));
    DRAWITEMSTRUCT d = m.item(selected.dc(), 101, ODS_SELECTED);
    EXPECT_TRUE(drawMenuItem(d, "Abrir\tCtrl+A").asLogical());
    // The same border colour at the left side and at the bottom right corner shows a frame around
    // the full item.
    EXPECT_EQ(selected.at(0, 5), RGB(221, 207, 155));
    EXPECT_EQ(selected.at(149, 21), RGB(221, 207, 155));
    // The selection is a vertical gradient sampled at x = 140, clear of the text: red stays at 255
    // while blue falls from above 230 near the top to below 120 at row 12.
    EXPECT_EQ(GetRValue(selected.at(140, 1)), 255);
    EXPECT_GT(GetBValue(selected.at(140, 1)), 230);
    EXPECT_EQ(GetRValue(selected.at(140, 15)), 255);
    EXPECT_LT(GetBValue(selected.at(140, 12)), 120);

    Canvas disabled(150, 22, RGB(0, 255, 0));
    // Disabled wins over selected: the item keeps the plain gutter, its dividing line at x = 24
    // and the plain background, with no selection gradient.
    d = m.item(disabled.dc(), 102, ODS_SELECTED | ODS_GRAYED);
    EXPECT_TRUE(drawMenuItem(d, "Cerrar").asLogical());
    EXPECT_EQ(disabled.at(10, 10), RGB(233, 238, 238));
    EXPECT_EQ(disabled.at(24, 10), RGB(197, 197, 197));
    EXPECT_EQ(disabled.at(140, 1), RGB(250, 250, 250));
    int grey = 0, black = 0;
    // Counting starts at x = 25, past the gutter and its line, so what is counted is the text:
    // grey, with no black pixel.
    for (int x = 25; x < 150; ++x)
        for (int y = 0; y < 22; ++y) {
            grey += disabled.at(x, y) == RGB(192, 192, 192);
            black += disabled.at(x, y) == RGB(0, 0, 0);
        }
    EXPECT_GT(grey, 5);
    EXPECT_EQ(black, 0);

    Canvas separator(150, 22, RGB(0, 255, 0));
    // Id 0 is the separator. Its line is at row 3, and row 10 is already background.
    d = m.item(separator.dc(), 0, 0);
    drawMenuItem(d, "");
    EXPECT_EQ(separator.at(100, 3), RGB(197, 197, 197));
    EXPECT_EQ(separator.at(100, 10), RGB(250, 250, 250));

    Canvas focus(150, 22, RGB(0, 255, 0));
    // A request that is merely about focus answers false and leaves the canvas alone, so that
    // moving the focus does not repaint an item.
    d = m.item(focus.dc(), 101, ODS_FOCUS, ODA_FOCUS);
    EXPECT_FALSE(drawMenuItem(d, "Abrir").asLogical());
    EXPECT_EQ(focus.at(10, 10), RGB(0, 255, 0));
}

TEST(Menu2007, ItemsBecomeOwnerDrawnWithTheirMenuAsData) {
    MenuFixture m;
    // The separator is counted and converted along with the two text items.
    EXPECT_EQ(call("MITEMS2007", {win::handleValue(m.menu)}).asInt64(), 3);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_DATA;
    // TRUE asks by position, so 2 is "Cerrar", the third entry.
    GetMenuItemInfoW(m.menu, 2, TRUE, &mi);
    EXPECT_TRUE(mi.fType & MFT_OWNERDRAW);
    // A MEASUREITEMSTRUCT has no field for the menu. Storing the menu's handle as item data is
    // what lets ISMISEPARATOR look the item up while it is being measured.
    EXPECT_EQ(mi.dwItemData, reinterpret_cast<ULONG_PTR>(m.menu));
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemData = reinterpret_cast<ULONG_PTR>(m.menu);
    measure.itemID = 0;
    EXPECT_TRUE(call("ISMISEPARATOR", {pointerValue(&measure)}).asLogical());
    measure.itemID = 101;
    EXPECT_FALSE(call("ISMISEPARATOR", {pointerValue(&measure)}).asLogical());
    measure.itemData = 0;
    EXPECT_FALSE(call("ISMISEPARATOR", {pointerValue(&measure)}).asLogical());
    Canvas canvas(10, 10);
    DRAWITEMSTRUCT d = m.item(canvas.dc(), 102, 0);
    // The text can still be read after the item became owner-drawn. This structure has no item
    // data, so the menu is identified through hwndItem.
    EXPECT_EQ(call("MISTEXT", {pointerValue(&d)}).str(), "Cerrar");
    EXPECT_TRUE(call("ISMENUITEM", {pointerValue(&d)}).asLogical());
}

TEST(ListItem, IndexesOutsideTheArraysDrawNoTextAndNoPicture) {
    Canvas canvas(100, 20, RGB(0, 255, 0));
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_LISTBOX;
    d.itemAction = ODA_DRAWENTIRE;
    d.hDC = canvas.dc();
    d.rcItem = RECT{0, 0, 100, 20};
    // Index 5 lies past the two texts, and the picture array is empty. The row is still filled
    // with the DC's background colour, and the call still answers true.
    d.itemID = 5;
    Value items = Value::array({Value::string("Uno"), Value::string("Dos")});
    EXPECT_TRUE(call("LBXDRAWITEM", {pointerValue(&d), Value::array(), items, num(0)}).asLogical());
    EXPECT_EQ(canvas.at(50, 10), RGB(255, 255, 255));
    d.itemID = 1;
    d.itemState = ODS_SELECTED;
    call("LBXDRAWITEM", {pointerValue(&d), Value::array(), items, num(0)});
    EXPECT_EQ(canvas.at(90, 1), GetSysColor(COLOR_HIGHLIGHT));
    // Drawing a selected row has to put the DC's own background colour back, or the highlight
    // would leak into whatever is drawn next.
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 255, 255));
}

TEST(Tabs, TheFunctionsOnARealTabControl) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
    // Registers the tab control's window class; without it the window below could not be created.
    InitCommonControlsEx(&icc);
    PlainWindow tab(300, 100, WC_TABCONTROLW);
    ASSERT_NE(tab.get(), nullptr);
    Value h = tab.value();
    call("TABCTRLADD", {h, Value::string("Uno"), Value::logical(false), num(0)});
    call("TABCTRLADD", {h, Value::string("Dos"), Value::logical(false), num(0)});
    auto textOf = [&](int i) {
        wchar_t buf[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = 32;
        SendMessageW(tab.get(), TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return std::wstring(buf);
    };
    // Each added tab goes to the front, so adding "Uno" and then "Dos" leaves "Dos" at index 0.
    EXPECT_EQ(textOf(0), L"Dos");
    EXPECT_EQ(textOf(1), L"Uno");
    call("TABCTRL_SETCURSEL", {h, num(1)});
    // Setting the selection answers the index selected before, so the repeated call gives 1 and
    // thereby confirms the first one.
    EXPECT_EQ(call("TABCTRL_SETCURSEL", {h, num(1)}).asInt64(), 1);
    // TABSETITEM counts tabs from one, unlike the selection calls, which count from zero: 2 here
    // changes index 1.
    EXPECT_TRUE(call("TABSETITEM", {h, num(2), Value::string("Tres")}).asLogical());
    EXPECT_EQ(textOf(1), L"Tres");
    EXPECT_EQ(call("TABCTRL_GETCURSEL", {h}).asInt64(), 1);
    EXPECT_EQ(call("TABGETROWCOUNT", {h}).asInt64(), 1);
    Value area = call("TABCTRL_ADJUSTRECT", {h});
    EXPECT_GT(area.arr()->items[0].asInt64(), 0);
    EXPECT_LT(area.arr()->items[3].asInt64(), 300);
    call("TABDELALLITEMS", {h});
    EXPECT_EQ(SendMessageW(tab.get(), TCM_GETITEMCOUNT, 0, 0), 0);
}

// Under the system's theme the header cell paints; with the visual-styles library switched off
// (a run of its own with it in WINEDLLOVERRIDES) nothing is themed and nothing drawn.
bool libraryOff(const char* name) {
    const char* o = std::getenv("WINEDLLOVERRIDES");
    // An unset variable means the library is on. The search is for a substring, so the mere
    // mention of the name counts as switched off, whatever mode the entry gives.
    return o && std::string(o).find(name) != std::string::npos;
}

// A pixel painted in exactly the fill colour goes uncounted, so callers fill with a colour the
// drawing is unlikely to use and pass the canvas's own width and height.
int changedPixels(const Canvas& c, int w, int h, COLORREF fill) {
    int n = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) n += c.at(x, y) != fill;
    return n;
}

// The canvas can be const because the drawing goes through its DC. The four numbers are top, left,
// bottom and right, covering the 80 x 20 canvas.
void drawHeader(const Canvas& canvas, HWND w) {
    call("DRAWHEADER", {win::handleValue(w), canvas.dcValue(), num(0), num(0), num(20), num(80), Value::string("Nombre"),
                        Value::logical(false)});
}

TEST(ThemedHeader, PaintsUnderTheSystemsTheme) {
    if (libraryOff("uxtheme")) GTEST_SKIP() << "visual styles switched off in this run";
    EXPECT_TRUE(call("ISAPPTHEMED").asLogical());
    EXPECT_TRUE(call("ISTHEMEACTIVE").asLogical());
    PlainWindow w(80, 20);
    Canvas canvas(80, 20, RGB(0, 255, 0));
    drawHeader(canvas, w.get());
    // The theme decides the colours, so the test asks just for more than 100 of the 1600 pixels to
    // have changed.
    EXPECT_GT(changedPixels(canvas, 80, 20, RGB(0, 255, 0)), 100);
}

TEST(WithoutLibraries, NoThemedHeaderCell) {
    if (!libraryOff("uxtheme")) GTEST_SKIP() << "runs with the visual-styles library switched off";
    EXPECT_FALSE(call("ISAPPTHEMED").asLogical());
    EXPECT_FALSE(call("ISTHEMEACTIVE").asLogical());
    PlainWindow w(80, 20);
    Canvas canvas(80, 20, RGB(0, 255, 0));
    drawHeader(canvas, w.get());
    // Drawn on the same canvas as the header, so the single count below shows that neither call
    // painted anything.
    call("DRAWPBACK", {w.value(), canvas.dcValue()});
    EXPECT_EQ(changedPixels(canvas, 80, 20, RGB(0, 255, 0)), 0);
}

}  // namespace ctrlpaint_test
