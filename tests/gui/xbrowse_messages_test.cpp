// The extended browse and its columns answer, by name, every message a script may send them:
// the list of names below would meet error 1004 if one went. Then what the newer ones answer:
// the bands and the vertical bar's scale, the column measures and text styles, the group runs,
// the footer repainted alone, the margins kept, a row's text for the clipboard and a chosen
// font reaching the columns.
#include <gtest/gtest.h>

#include <windows.h>

#include "runtime/classes.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_messages_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }

RECT clientOf(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return r;
}

class XBrowseMessages : public ::testing::Test {
protected:
    void SetUp() override {
        window = picturetest::newShownWindow("Mensajes");
        MoveWindow(hwnd(window), 0, 0, 640, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 10, 10, 309, 509);
        Value rows = Value::array();
        for (int i = 1; i <= rowCount; ++i) rows.arr()->items.push_back(Value::array({text("fila " + std::to_string(i)), num(i * 10)}));
        call("XBRWSETDATASOURCE", {brw, rows});
        send(brw, "_lFooter", {yes()});
        send(brw, "CreateFromCode");
        pump();
    }
    void TearDown() override { send(window, "End"); }
    int rowCount = 8;
    Value window, brw;
};

// Names scripts send, by the class that must answer them.
TEST_F(XBrowseMessages, EveryNameAScriptSendsIsAnswered) {
    const char* browseNames[] = {
        "New", "CreateFromCode", "CreateFromResource", "Initiate", "Destroy", "SetRDD", "SetArray", "SetoDbf", "SetTree",
        "SetAdo", "SetExcelRange", "SetMySql", "SetDolphin", "AddCol", "InsCol", "DelCol", "SwapCols", "MoveCol",
        "ReArrangeCols", "SelectCol", "GoUp", "GoDown", "GoLeft", "GoRight", "GoLeftMost", "GoRightMost", "PageUp",
        "PageDown", "GoTop", "GoBottom", "Skip", "KeyNo", "KeyCount", "BookMark", "SetPos", "Seek", "Select", "Adjust",
        "Paint", "Refresh", "SaveState", "RestoreState", "Report", "ToExcel", "ToCalc", "Copy", "Paste", "ClpRow",
        "MakeTotals", "SetBackground", "_cBmpAdjBrush", "MakeBrush", "FontSize", "BrwFitSize", "GetDisplayCols",
        "GetVisibleCols", "GetDisplayColsWidth", "ColAtPos", "SelectedCol", "ColPos", "IsDisplayPosVisible",
        "LastDisplayPos", "MouseRowPos", "MouseColPos", "MouseAtHeader", "MouseAtFooter", "ColStretch", "KeyDown",
        "KeyChar", "LButtonDown", "LButtonUp", "MouseMove", "LDblClick", "RButtonDown", "MouseWheel", "MouseLeave",
        "GetDlgCode", "HScroll", "VScroll", "SetColumns", "CancelEdit", "GoNextCtrl", "Change", "Eval", "CurrentRow",
        "DrawLine", "DrawSelect", "RefreshCurrent", "RowCount", "aCellCoor", "SetGroupHeader", "EditGetKeyDown",
        "EditGetLostFocus", "HeaderHeight", "FooterHeight", "FirstRow", "LastRow", "FooterRow", "DataRect", "nAt",
        "VSetPos", "VGetThumbPos", "VGetMax", "CalcHdrHeight", "CheckSize", "bPaste", "nRecSelColor", "aSortBmp",
        "hBmpRecSel", "aHeaderTop", "nStretchCol", "aStretchInfo", "AddColumn", "ClearBlocks", "HorzLine",
        "SortArrayData", "EraseData", "PaintHeader", "PaintFooter",
    };
    for (const char* name : browseNames) EXPECT_TRUE(rt::answers(brw, name)) << "TXBrowse:" << name;
    const char* columnNames[] = {
        "New", "Adjust", "Value", "BlankValue", "FooterStr", "RecalcTotal", "IsEditKey", "SameColAs", "SetOrder",
        "PostEdit", "CheckToggle", "SetCheck", "SetProgBar", "nAlphaLevel", "AddBitmap", "AddBmpFile", "AddResource",
        "AddBmpHandle", "aBitmap", "Show", "Hide", "WorkMergeData", "HasBorder", "MergeArea", "SumOfCols", "ClpText",
        "HeaderHeight", "HeaderWidth", "FooterHeight", "FooterWidth", "DataHeight", "DataWidth", "DefStyle",
        "SetAlign", "nWidthChr", "_nWidthChr", "RefreshFooter", "ShowBtnList", "nFooterType", "_nFooterType",
        "Box", "ChangeBitmap", "CreateButtons", "EditDateTime", "EraseData", "PaintData", "PaintHeader", "PaintFooter",
        "HeaderLButtonDown", "HeaderLButtonUp", "FooterLButtonDown", "FooterLButtonUp", "ResizeBeg", "ResizeEnd",
        "RunBtnAction", "Edit",
    };
    for (const char* name : columnNames) EXPECT_TRUE(rt::answers(column(brw, 1), name)) << "TXBrwColumn:" << name;
    const Value row = send(brw, "CurrentRow");
    for (const char* name : {"Undo", "Modified", "Save"}) EXPECT_TRUE(rt::answers(row, name)) << "TXbrRow:" << name;
}

// The bands as the rows count them: the first row under the header, the last whole row above
// the footer, the footer's first line, the data rectangle right of the record selector.
TEST_F(XBrowseMessages, TheBandsAgreeWithTheCellsDrawn) {
    const RECT c = clientOf(hwnd(brw));
    const int64_t header = send(brw, "HeaderHeight").asInt64(), footer = send(brw, "FooterHeight").asInt64();
    const int64_t row = send(brw, "nRowHeight").asInt64();
    ASSERT_GT(header, 0);
    ASSERT_GT(footer, 0);
    EXPECT_EQ(send(brw, "FirstRow").asInt64(), header);
    EXPECT_EQ(send(brw, "aCellCoor", {num(1), num(1)}).arr()->items[0].asInt64(), header) << "the first cell's top";
    EXPECT_EQ(send(brw, "LastRow").asInt64(), c.bottom - footer - row + 1);
    EXPECT_EQ(send(brw, "FooterRow").asInt64(), c.bottom - footer + 1);
    const Value rect = send(brw, "DataRect");
    ASSERT_TRUE(rect.isArray());
    const int64_t want[] = {header, 24, c.bottom - footer, c.right};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rect.arr()->items[i].asInt64(), want[i]) << "DataRect item " << i + 1;
    send(brw, "SelectCol", {num(2)});
    EXPECT_EQ(send(brw, "nAt").asInt64(), 2);
}

class XBrowseLongBar : public XBrowseMessages {
protected:
    void SetUp() override {
        rowCount = 20000;
        XBrowseMessages::SetUp();
    }
};

// Above 10,000 rows the bar counts 10,000 positions: a row and a position convert both ways.
TEST_F(XBrowseLongBar, TheBarsScaleConvertsRowsAndPositions) {
    EXPECT_EQ(send(brw, "VGetThumbPos", {num(5000)}).asInt64(), 10000) << "the middle of the bar";
    EXPECT_EQ(send(brw, "VGetMax").asInt64(), 20000);
    send(brw, "VSetPos", {num(10000)});
    EXPECT_EQ(send(brw, "nVScrollPos").asInt64(), 10000);
    EXPECT_EQ(GetScrollPos(hwnd(brw), SB_VERT), 5000);
}

// A column's width in letters, its header's height by its lines, and its text styles.
TEST_F(XBrowseMessages, AColumnMeasuresItselfAndTakesItsAlignment) {
    const Value col = column(brw, 1);
    EXPECT_EQ(send(col, "nWidthChr", {num(12)}).asInt64(), 12);
    EXPECT_NEAR(send(col, "nWidthChr").asInt64(), 12, 1);
    EXPECT_EQ(send(col, "nWidthChr", {num(1)}).asInt64(), 3) << "at least three letters";
    const int64_t oneLine = send(col, "HeaderHeight").asInt64();
    ASSERT_GT(oneLine, 0);
    send(col, "_cHeader", {text("dos\nlineas")});
    EXPECT_EQ(send(col, "HeaderHeight").asInt64(), 2 * oneLine);
    EXPECT_GE(send(col, "HeaderWidth").asInt64(), 16);
    EXPECT_GT(send(col, "DataHeight").asInt64(), 0);
    constexpr int64_t plain = DT_NOPREFIX | DT_EDITCONTROL | DT_MODIFYSTRING;
    struct Case {
        int64_t align;
        bool singleLine;
        int64_t style;
    } cases[] = {
        {0, true, plain | DT_LEFT | DT_SINGLELINE | DT_VCENTER},
        {1, true, plain | DT_RIGHT | DT_SINGLELINE | DT_VCENTER},
        {2, false, plain | DT_CENTER | DT_WORDBREAK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(col, "DefStyle", {num(c.align), yes(c.singleLine)}).asInt64(), c.style) << c.align;
    EXPECT_EQ(send(col, "SetAlign", {num(7)}).asInt64(), 2) << "clamped to centre";
    EXPECT_EQ(send(col, "nDataStrAlign").asInt64(), 2);
    EXPECT_EQ(send(col, "nDataStyle").asInt64(), plain | DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

// A group header over the first two columns is one run of aHeaderTop, its columns take the
// run's height, and the header band is measured as the layout measures it.
TEST_F(XBrowseMessages, GroupRunsAreListedAndTheirColumnsTakeTheirHeight) {
    send(brw, "SetGroupHeader", {text("Grupo"), num(1), num(2)});
    const int64_t band = send(brw, "CalcHdrHeight").asInt64();
    const Value runs = send(brw, "aHeaderTop");
    ASSERT_TRUE(runs.isArray());
    ASSERT_EQ(runs.arr()->size(), 1u);
    const Value& run = runs.arr()->items[0];
    EXPECT_EQ(run.arr()->items[0].str(), "Grupo");
    EXPECT_EQ(run.arr()->items[2].asInt64(), 1) << "first position";
    EXPECT_EQ(run.arr()->items[3].asInt64(), 2) << "last position";
    const int64_t height = run.arr()->items[4].asInt64();
    EXPECT_GT(height, 0);
    for (int n = 1; n <= 2; ++n) EXPECT_EQ(send(column(brw, n), "nGrpHeight").asInt64(), height) << n;
    send(brw, "_nHeaderHeight", {Value()});
    send(brw, "Adjust");
    EXPECT_EQ(send(brw, "nHeaderHeight").asInt64(), band) << "as the layout measures it";
}

// RefreshFooter shows a footer's new text.
TEST_F(XBrowseMessages, RefreshFooterShowsTheFootersNewText) {
    const Value col = column(brw, 2);
    send(col, "_nWidth", {num(120)});   // room for the whole text
    send(brw, "Refresh");
    const Value coor = send(brw, "aCellCoor", {num(1), num(2)});
    const int left = static_cast<int>(coor.arr()->items[1].asInt64()), right = static_cast<int>(coor.arr()->items[3].asInt64());
    const RECT c = clientOf(hwnd(brw));
    const int top = static_cast<int>(c.bottom - send(brw, "FooterHeight").asInt64());
    auto darkInFooter = [&] {
        int dark = 0;
        for (int y = top + 3; y < c.bottom - 2; ++y)
            for (int x = left + 2; x < right - 2; ++x) {
                const COLORREF p = picturetest::screenPixel(hwnd(brw), x, y);
                dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
            }
        return dark;
    };
    ASSERT_TRUE(guitest::pumpUntil([&] { return darkInFooter() == 0; })) << "waited for an empty footer";
    send(col, "_cFooter", {text("88888")});
    send(col, "RefreshFooter");
    EXPECT_TRUE(guitest::pumpUntil([&] { return darkInFooter() > 10; })) << "waited for the footer's new text";
}

// CheckSize keeps a right and a bottom margin inside the parent's client area.
TEST_F(XBrowseMessages, CheckSizeKeepsTheMargins) {
    send(brw, "_nRightMargin", {num(20)});
    send(brw, "_nBottomMargin", {num(30)});
    send(brw, "CheckSize");
    RECT r{}, room{};
    GetWindowRect(hwnd(brw), &r);
    MapWindowPoints(nullptr, hwnd(window), reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(hwnd(window), &room);
    EXPECT_EQ(r.right, room.right - 20);
    EXPECT_EQ(r.bottom, room.bottom - 30);
    EXPECT_EQ(r.left, 10) << "the browse stays where it was";
}

// ClpRow: the selected cell alone in a cell style, a full row when asked, given columns only.
TEST_F(XBrowseMessages, ClpRowGivesTheCellOrTheRow) {
    send(brw, "SelectCol", {num(1)});
    EXPECT_EQ(send(brw, "ClpRow").str(), "fila 1");
    EXPECT_EQ(send(brw, "ClpRow", {yes()}).str(), "fila 1\t10\t");
    EXPECT_EQ(send(brw, "ClpRow", {Value(), Value::array({column(brw, 2)})}).str(), "10\t");
}

// SelFont: the font confirmed in the font dialog becomes every column's data, header and footer
// font.
TEST_F(XBrowseMessages, AChosenFontReachesEveryColumn) {
    const Value before = send(brw, "oFont");
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; }).then([] {
        PostMessageW(guitest::findWindow(L"#32770"), WM_COMMAND, IDOK, 0);
    });
    script.run([&] { send(brw, "SelFont"); });
    const Value font = send(brw, "oFont");
    ASSERT_TRUE(font.isObject());
    ASSERT_FALSE(font.identical(before)) << "the dialog's font is a new one";
    for (int n = 1; n <= 2; ++n)
        for (const char* data : {"oDataFont", "oHeaderFont", "oFooterFont"})
            EXPECT_TRUE(send(column(brw, n), data).identical(font)) << n << " " << data;
}

}  // namespace xbrowse_messages_test
