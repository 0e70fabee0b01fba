// The browse's paint and mouse work as messages of their own, which the browse's painting and
// mouse handling send: a column class that overrides PaintData changes the cells drawn; a
// column's PaintHeader, PaintFooter, Box and the browse's EraseData paint what they name;
// SetAlign's stored style moves the drawn text; the header, footer, border and row-border
// messages swap, resize and click as the mouse would; an array browse sorts by a column
// (SortArrayData), a new column shows (AddColumn), the blocks go (ClearBlocks); the editors'
// buttons and pickers open by message, and Enter and typed keys edit through the column's Edit.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/classes.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_columnmessages_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr COLORREF kRed = RGB(255, 0, 0), kNavy = RGB(0, 0, 128), kBlack = RGB(0, 0, 0);

Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }
int64_t n(const Value& obj, const char* data) { return send(obj, data).asInt64(); }
bool dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }

// A column class whose PaintData fills the cell of screen row 2 in red and draws nothing
// elsewhere, as a script's subclass would (a method block: Self first).
const rt::ClassDef* redRowColumn() {
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TRedRowColumn", {"TXBrwColumn"});
        b.method("PaintData", rt::nativeBlock([](rt::Frame& f) {
            if (f.arg(8).asInt64() != 2) return Value();
            HDC dc = win::toHandle<HDC>(f.arg(9));
            const int top = static_cast<int>(f.arg(2).asInt64()), left = static_cast<int>(f.arg(3).asInt64());
            const RECT r{left, top, left + static_cast<int>(send(f.arg(1), "nWidth").asInt64()),
                         top + static_cast<int>(f.arg(4).asInt64())};
            win::gdi::Brush red(CreateSolidBrush(kRed));
            FillRect(dc, &r, red.get());
            return Value();
        }));
        return b.build();
    }();
    return c;
}

// A column class whose Edit notes the key it is given and opens nothing.
std::vector<int64_t> editKeys;
const rt::ClassDef* notingEditColumn() {
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TNotingEditColumn", {"TXBrwColumn"});
        b.method("Edit", rt::nativeBlock([](rt::Frame& f) {
            editKeys.push_back(f.arg(2).asInt64());
            return yes(false);
        }));
        return b.build();
    }();
    return c;
}

class XBrowseColumnMessages : public ::testing::Test {
protected:
    // Rows {"fila i", i * 10}; `firstColumn` a class for the first column made (nil: the usual).
    void make(const rt::ClassDef* firstColumn = nullptr) {
        window = picturetest::newShownWindow("Columnas");
        MoveWindow(hwnd(window), 0, 0, 640, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 10, 10, 309, 509);
        if (firstColumn) {
            auto made = std::make_shared<int>(0);
            send(brw, "_bColClass", {rt::nativeBlock([firstColumn, made](rt::Frame&) {
                     return ++*made == 1 ? rt::newObject(firstColumn) : call("TXBRWCOLUMN");
                 })});
        }
        Value rows = Value::array();
        for (int i = 1; i <= 8; ++i) rows.arr()->items.push_back(Value::array({text("fila " + std::to_string(i)), num(i * 10)}));
        call("XBRWSETDATASOURCE", {brw, rows});
        send(brw, "_lFooter", {yes()});
        send(brw, "CreateFromCode");
        send(column(brw, 1), "_nWidth", {num(200)});
        send(column(brw, 1), "_cFooter", {text("pie")});
        send(brw, "Refresh");
        pump();
    }
    void TearDown() override {
        if (window.isObject()) send(window, "End");
    }
    // The cell's rectangle {top, left, bottom, right} of a screen row and display position.
    RECT cell(int row, int pos) {
        const Value c = send(brw, "aCellCoor", {num(row), num(pos)});
        const auto& i = c.arr()->items;
        return RECT{static_cast<LONG>(i[1].asInt64()), static_cast<LONG>(i[0].asInt64()), static_cast<LONG>(i[3].asInt64()),
                    static_cast<LONG>(i[2].asInt64())};
    }
    COLORREF middle(const RECT& r) { return picturetest::screenPixel(hwnd(brw), (r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // The first and last columns holding dark pixels inside r (-1 when none).
    struct Span {
        int first, last;
    };
    Span inkSpan(const RECT& r) {
        int first = -1, last = -1;
        for (int x = r.left + 1; x < r.right - 1; ++x)
            for (int y = r.top + 2; y < r.bottom - 2; ++y)
                if (dark(picturetest::screenPixel(hwnd(brw), x, y))) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
    Value window, brw;
};

// The browse paints its cells through PaintData: the subclass's red row shows, its other rows
// stay empty, and the next column keeps its text.
TEST_F(XBrowseColumnMessages, AColumnClassOverridingPaintDataChangesTheCellsDrawn) {
    make(redRowColumn());
    ASSERT_EQ(rt::className(column(brw, 1)), "TREDROWCOLUMN");
    const RECT second = cell(2, 1), first = cell(1, 1), other = cell(1, 2);
    EXPECT_TRUE(guitest::pumpUntil([&] { return middle(second) == kRed; })) << "waited for the red cell of row 2";
    EXPECT_TRUE(guitest::pumpUntil([&] { return guitest::saveShown(hwnd(brw), "xbrowse_paintdata.bmp") > 3; }))
        << "waited for the shot of the browse";
    EXPECT_EQ(inkSpan(first).first, -1) << "row 1 of the overriding column draws no text";
    EXPECT_GE(inkSpan(other).first, 0) << "the usual column writes its text";
}

// SetAlign stores a style the cells are drawn with: right, the text ends at the cell's right;
// a style given by DefStyle is drawn whatever the alignment says.
TEST_F(XBrowseColumnMessages, SetAlignMovesTheDrawnText) {
    make();
    const Value col = column(brw, 1);
    const RECT r = cell(3, 1);
    send(col, "SetAlign", {num(0)});
    ASSERT_TRUE(guitest::pumpUntil([&] { return inkSpan(r).first >= 0 && inkSpan(r).first < r.left + 20; }))
        << "waited for the text at the left";
    send(col, "SetAlign", {num(1)});
    EXPECT_TRUE(guitest::pumpUntil([&] { return inkSpan(r).last > r.right - 20 && inkSpan(r).first > r.left + 60; }))
        << "waited for the text at the right";
    // The style is what is drawn: centred by its flags while the alignment still says right.
    send(col, "_nDataStyle", {send(col, "DefStyle", {num(2), yes()})});
    send(brw, "Refresh");
    EXPECT_TRUE(guitest::pumpUntil([&] {
        const Span ink = inkSpan(r);
        return ink.first > r.left + 40 && ink.last < r.right - 40;
    })) << "waited for the text in the middle";
    EXPECT_EQ(n(col, "nDataStrAlign"), 1);
}

// Each paint message paints what it names: a header and a footer pressed (white on navy), a
// box round a cell, the rows erased from a row down; the browse's bands paint them back.
TEST_F(XBrowseColumnMessages, PaintMessagesPaintTheCellsTheyName) {
    make();
    const Value col = column(brw, 1);
    const RECT c = cell(1, 1);
    const int64_t header = n(brw, "nHeaderHeight"), footer = n(brw, "nFooterHeight");
    RECT client{};
    GetClientRect(hwnd(brw), &client);
    const RECT head{c.left, 2, c.right, static_cast<LONG>(header - 1)};
    const RECT foot{c.left, static_cast<LONG>(client.bottom - footer + 3), c.right, static_cast<LONG>(client.bottom - 2)};
    send(col, "PaintHeader", {num(2), num(c.left), num(header - 3), yes()});
    EXPECT_TRUE(guitest::pumpUntil([&] { return middle(head) == kNavy; })) << "waited for the pressed header";
    send(brw, "PaintHeader");
    EXPECT_TRUE(guitest::pumpUntil([&] { return middle(head) != kNavy; })) << "waited for the header's own colours";
    send(col, "PaintFooter", {num(client.bottom - footer), num(c.left), num(footer), yes()});
    EXPECT_TRUE(guitest::pumpUntil([&] { return middle(RECT{foot.right - 12, foot.top, foot.right - 8, foot.bottom}) == kNavy; }))
        << "waited for the pressed footer";
    send(brw, "PaintFooter");
    EXPECT_TRUE(guitest::pumpUntil([&] { return middle(RECT{foot.right - 12, foot.top, foot.right - 8, foot.bottom}) != kNavy; }))
        << "waited for the footer's own colours";
    const RECT third = cell(3, 1);
    send(col, "Box", {num(third.top), num(third.left), num(third.bottom - third.top), num(2)});
    EXPECT_TRUE(guitest::pumpUntil([&] {
        return picturetest::screenPixel(hwnd(brw), third.left, (third.top + third.bottom) / 2) == kBlack;
    })) << "waited for the box's left side";
    const RECT other = cell(2, 2);
    ASSERT_GE(inkSpan(other).first, 0);
    send(column(brw, 2), "EraseData", {num(other.top), num(other.left), num(other.bottom - other.top + 1), Value(), yes()});
    EXPECT_TRUE(guitest::pumpUntil([&] { return inkSpan(other).first == -1; })) << "waited for the column's cell to be erased";
    EXPECT_GE(inkSpan(cell(2, 1)).first, 0) << "the cell beside it stays";
    ASSERT_GE(inkSpan(cell(4, 1)).first, 0);
    send(brw, "EraseData", {num(cell(4, 1).top)});
    EXPECT_TRUE(guitest::pumpUntil([&] { return inkSpan(cell(4, 1)).first == -1 && inkSpan(cell(5, 2)).first == -1; }))
        << "waited for the rows from 4 down to be erased";
    EXPECT_GE(inkSpan(cell(2, 1)).first, 0) << "the rows above stay";
}

// The mouse's messages: a border dragged by ResizeBeg/ResizeEnd sets the width (10 at least);
// a header pressed and released over another column moves it there; a footer's block runs
// when released inside its cell only; HorzLine's three steps set the row height.
TEST_F(XBrowseColumnMessages, MouseMessagesResizeSwapClickAndSizeRows) {
    make();
    Value first = column(brw, 1);
    const RECT c1 = cell(1, 1), c2 = cell(1, 2);
    const int64_t width = n(first, "nWidth");
    send(first, "ResizeBeg", {num(5), num(c1.right + 1)});
    EXPECT_EQ(n(brw, "nCapture"), 3) << "captured for a column resize";
    send(first, "ResizeEnd", {num(5), num(c1.left + width + 40)});
    EXPECT_EQ(n(first, "nWidth"), width + 40);
    EXPECT_EQ(n(brw, "nCapture"), 0);
    send(first, "ResizeBeg", {num(5), num(c1.left + width + 40)});
    send(first, "ResizeEnd", {num(5), num(c1.left + 2)});
    EXPECT_EQ(n(first, "nWidth"), 10) << "no narrower than 10 pixels";

    send(first, "_nWidth", {num(200)});
    send(brw, "Refresh");
    const RECT h1 = cell(1, 1), h2 = cell(1, 2);
    send(brw, "_lAllowColSwapping", {yes(false)});
    send(first, "HeaderLButtonDown", {num(5), num(h1.left + 10), num(MK_LBUTTON)});
    EXPECT_EQ(n(brw, "nCapture"), 0) << "nothing to swap, sort or run: no capture";
    send(brw, "_lAllowColSwapping", {yes()});
    send(first, "HeaderLButtonDown", {num(5), num(h1.left + 10), num(MK_LBUTTON)});
    EXPECT_EQ(n(brw, "nCapture"), 1) << "a header press captures";
    send(first, "HeaderLButtonUp", {num(5), num((h2.left + h2.right) / 2), num(0)});
    EXPECT_EQ(n(brw, "nCapture"), 0);
    EXPECT_TRUE(send(column(brw, 2), "SameColAs", {first}).asLogical()) << "the pressed column moved to the second place";

    auto clicks = std::make_shared<int>(0);
    send(first, "_bLClickFooter", {rt::nativeBlock([clicks](rt::Frame&) {
             ++*clicks;
             return Value();
         })});
    RECT client{};
    GetClientRect(hwnd(brw), &client);
    const int footerY = static_cast<int>(client.bottom - n(brw, "nFooterHeight") / 2);
    const RECT f = cell(1, 2);
    const int inside = (f.left + f.right) / 2;
    send(first, "FooterLButtonDown", {num(footerY), num(inside), num(MK_LBUTTON)});
    EXPECT_EQ(n(brw, "nCapture"), 2) << "a footer with a block captures";
    send(first, "FooterLButtonUp", {num(footerY), num(inside), num(0)});
    EXPECT_EQ(*clicks, 1);
    send(first, "FooterLButtonDown", {num(footerY), num(inside), num(MK_LBUTTON)});
    send(first, "FooterLButtonUp", {num(c2.top + 3), num(inside), num(0)});
    EXPECT_EQ(*clicks, 1) << "released over the data: no click";

    const int64_t row = n(brw, "nRowHeight"), top = n(brw, "nHeaderHeight");
    const int64_t bottom = top + row - 1;
    send(brw, "HorzLine", {num(bottom), num(1), num(1)});
    EXPECT_EQ(n(brw, "nCapture"), 4) << "a row resize captures";
    send(brw, "HorzLine", {num(bottom + 15), num(3)});
    send(brw, "HorzLine", {num(bottom + 15), num(2)});
    EXPECT_EQ(n(brw, "nRowHeight"), row + 14);
    EXPECT_EQ(n(brw, "nCapture"), 0);
}

// SortArrayData sorts the rows by the column's array column, the way its mark says, and the
// current row stays the one it was; AddColumn adds a shown column; ClearBlocks forgets the
// navigation blocks.
TEST_F(XBrowseColumnMessages, ArraysSortColumnsAddAndBlocksClear) {
    make();
    Value rows = Value::array();
    for (const char* name : {"pera", "Manzana", "uva", "higo"}) rows.arr()->items.push_back(Value::array({text(name), num(1)}));
    call("XBRWSETDATASOURCE", {brw, rows});
    const Value col = column(brw, 1);
    send(col, "_cSortOrder", {num(1)});
    send(col, "_cOrder", {text("A")});
    send(brw, "_nArrayAt", {num(3)});   // "uva"
    auto names = [&] {
        std::string all;
        for (const Value& r : send(brw, "aArrayData").arr()->items) all += r.arr()->items[0].str() + " ";
        return all;
    };
    ASSERT_TRUE(send(brw, "SortArrayData", {col}).asLogical());
    EXPECT_EQ(names(), "higo Manzana pera uva ");
    EXPECT_EQ(send(col, "cOrder").str(), "D");
    EXPECT_EQ(n(brw, "nArrayAt"), 4) << "still on uva";
    send(brw, "SortArrayData", {col});
    EXPECT_EQ(names(), "uva pera Manzana higo ");
    EXPECT_EQ(n(brw, "nArrayAt"), 1);

    const size_t before = send(brw, "aCols").arr()->size();
    const Value added = send(brw, "AddColumn", {text("Nuevo"), rt::nativeBlock([](rt::Frame&) { return text("xyz"); })});
    ASSERT_TRUE(added.isObject());
    EXPECT_EQ(send(brw, "aCols").arr()->size(), before + 1);
    EXPECT_EQ(send(added, "cHeader").str(), "Nuevo");
    EXPECT_GT(n(added, "nPos"), 0) << "shown";
    EXPECT_EQ(send(added, "StrData").str(), "xyz");

    send(brw, "ClearBlocks");
    for (const char* block : {"bGoTop", "bGoBottom", "bSkip", "bKeyCount", "bBookMark"})
        EXPECT_TRUE(send(brw, block).isNil()) << block;
}

// Enter and a fast-edit key on an editable cell start the edit through the column's Edit: a
// class that overrides it is given the key (0 for Enter) and nothing else opens.
TEST_F(XBrowseColumnMessages, EnterAndTypedKeysEditThroughTheColumnsEdit) {
    make(notingEditColumn());
    editKeys.clear();
    send(column(brw, 1), "_nEditType", {num(1)});
    send(brw, "_lFastEdit", {yes()});
    SetFocus(hwnd(brw));
    PostMessageW(hwnd(brw), WM_CHAR, VK_RETURN, 0);
    PostMessageW(hwnd(brw), WM_CHAR, 'x', 0);
    EXPECT_TRUE(guitest::pumpUntil([] { return editKeys.size() == 2; })) << "waited for two edits, " << editKeys.size() << " seen";
    EXPECT_EQ(editKeys, (std::vector<int64_t>{0, 'x'}));
    EXPECT_FALSE(send(brw, "lEditMode").asLogical());
    EXPECT_EQ(n(brw, "nColSel"), 1) << "no move right";
}

// The editors by message: CreateButtons makes the list button hidden; RunBtnAction takes the
// button block's value; EditDateTime opens a picker over a date cell.
TEST_F(XBrowseColumnMessages, EditorMessagesMakeButtonsRunActionsAndOpenPickers) {
    make();
    const Value col = column(brw, 1);
    send(col, "CreateButtons");
    const Value button = send(col, "oBtnList");
    ASSERT_TRUE(button.isObject());
    ASSERT_NE(hwnd(button), nullptr);
    EXPECT_FALSE(IsWindowVisible(hwnd(button))) << "hidden until an edit shows it";
    EXPECT_FALSE(send(col, "ChangeBitmap").asLogical()) << "no nBtnBmp: the arrow stays";
    // Shown for a moment, to read its face from the screen.
    SetWindowPos(hwnd(button), HWND_TOP, 100, 60, 20, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    win::ScreenImage arrow, shown;
    ASSERT_TRUE(guitest::pumpUntil([&] {
        arrow = guitest::shownImage(hwnd(button));
        return arrow.countOf(kBlack) > 0;
    })) << "waited for the arrow on the button";
    ASSERT_EQ(send(col, "AddBitmap", {text("LXBMPON")}).asInt64(), 1);
    send(col, "_nBtnBmp", {num(1)});
    EXPECT_TRUE(send(col, "ChangeBitmap").asLogical());
    EXPECT_TRUE(guitest::pumpUntil([&] {
        shown = guitest::shownImage(hwnd(button));
        return shown.pixels != arrow.pixels;
    })) << "waited for the button to show the column's picture";
    ShowWindow(hwnd(button), SW_HIDE);

    send(col, "_nEditType", {num(3)});
    send(col, "_bEditBlock", {rt::nativeBlock([](rt::Frame&) { return text("elegido"); })});
    EXPECT_TRUE(send(col, "RunBtnAction").asLogical());
    EXPECT_EQ(send(col, "Value").str(), "elegido");
    EXPECT_FALSE(send(brw, "lEditMode").asLogical());

    const Value dateCol = send(brw, "AddColumn", {text("Fecha"), rt::nativeBlock([](rt::Frame&) { return call("DATE"); })});
    send(dateCol, "_nEditType", {num(6)});
    send(brw, "Refresh");
    EXPECT_TRUE(send(dateCol, "EditDateTime").asLogical());
    EXPECT_TRUE(send(brw, "lEditMode").asLogical());
    EXPECT_TRUE(send(dateCol, "oEditGet").isObject());
    send(brw, "CancelEdit");
    EXPECT_FALSE(send(col, "EditDateTime").asLogical()) << "not a date column";
}

}  // namespace xbrowse_columnmessages_test
