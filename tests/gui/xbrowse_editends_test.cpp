// How the extended browse's cell editors end: a list ends on a click on one of its items, a
// field with a list takes a typed text or a chosen item, the editor's keys and focus loss go
// through the browse's EditGetKeyDown and EditGetLostFocus (a subclass may replace them), and
// the focus going to another program cancels the edit unless the column saves automatically.
// Keys and clicks posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/peer/peer_process.h"
#include "tests/gui/trackerkinds.h"
#include "source/graphics/tfont.h"
#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_editends_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }

// What a browse of the probe class saw: each EditGetKeyDown and EditGetLostFocus, with the key.
std::vector<std::string> seen;
int64_t refusedKey = 0;   // a key the probe keeps for itself (the edit goes on)

Value probeKeyDown(rt::Frame& f) {
    const int64_t key = f.arg(2).asInt64();
    seen.push_back("EditGetKeyDown " + std::to_string(key));
    if (key == refusedKey) return num(0);   // taken, and nothing done
    static const rt::Selector kEditGetKeyDown("EditGetKeyDown");
    return kEditGetKeyDown.sendSuper(f.self(), f.methodClass, std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
}

Value probeLostFocus(rt::Frame& f) {
    seen.push_back("EditGetLostFocus");
    static const rt::Selector kEditGetLostFocus("EditGetLostFocus");
    return kEditGetLostFocus.sendSuper(f.self(), f.methodClass, std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
}

// A browse class of its own that replaces the two editor methods, as a script's subclass would.
Value newProbeBrowse() {
    static const rt::ClassDef* probe = [] {
        rt::ClassBuilder b("TXBrwEditProbe", {"TXBrowse"});
        b.method("EditGetKeyDown", probeKeyDown).method("EditGetLostFocus", probeLostFocus);
        return b.build();
    }();
    return rt::newObject(probe);
}

// A shown window with an extended browse over {text, number} rows at 0,0, 500 x 300; the
// number column (2) edits through a list of "Uno", "Dos", "Tres" standing for 1, 2, 3.
struct ListBrowse {
    Value window, brw, rows;
    explicit ListBrowse(Value browse = call("TXBROWSE")) {
        rows = Value::array({Value::array({text("uno"), num(1)}), Value::array({text("dos"), num(2)})});
        window = picturetest::newShownWindow("Listas");
        MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
        brw = send(browse, "New", {window});
        win::setRectData(brw, 0, 0, 299, 499);
        call("XBRWSETDATASOURCE", {brw, rows});
        send(brw, "CreateFromCode");
        const Value col = column(brw, 2);
        send(col, "_aEditListTxt", {Value::array({text("Uno"), text("Dos"), text("Tres")})});
        send(col, "_aEditListBound", {Value::array({num(1), num(2), num(3)})});
        send(col, "_bOnPostEdit", {rt::nativeBlock([](rt::Frame& f) {
                 if (f.arg(3).asInt64() != VK_ESCAPE) send(f.arg(1), "Value", {f.arg(2)});
                 return Value();
             })});
        send(brw, "SelectCol", {num(2)});
        SetFocus(hwnd(brw));
        pump();
    }
    ~ListBrowse() { send(window, "End"); }
    Value cell(int row) const { return rows.arr()->items[static_cast<size_t>(row - 1)].arr()->items[1]; }
    // Enter on the browse opens the selected cell's editor: the combo box, a child of the browse.
    HWND openList() const {
        PostMessageW(hwnd(brw), WM_CHAR, VK_RETURN, 0);
        pump();
        for (HWND f = GetFocus(); f && f != hwnd(brw); f = GetParent(f))
            if (guitest::classOf(f) == L"ComboBox" && GetParent(f) == hwnd(brw)) return f;
        return nullptr;
    }
};

// Drops the combo's list and clicks its item `index` (0-based) through the queue.
void clickItem(HWND combo, int index) {
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT item{};
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
    PostMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
    pump();
}

TEST(XBrowseEditEnds, AListEndsOnAClickOnAnItemAlone) {
    ListBrowse b;
    send(column(b.brw, 2), "_nEditType", {num(2)});
    HWND combo = b.openList();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetWindow(combo, GW_CHILD), nullptr) << "a list only: nothing to type into";
    clickItem(combo, 2);
    EXPECT_EQ(b.cell(1).asInt64(), 3) << "\"Tres\" stands for 3";
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_FALSE(send(b.brw, "lEditMode").asLogical());
    EXPECT_EQ(GetFocus(), hwnd(b.brw));
    EXPECT_EQ(send(b.brw, "nArrayAt").asInt64(), 1) << "a click stays on the row";
}

// The open field of a field with a list (Enter on the selected cell), a child of the browse.
HWND openField(const ListBrowse& b) {
    PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
    pump();
    HWND field = GetFocus();
    return field && guitest::classOf(field) == L"Edit" && GetParent(field) == hwnd(b.brw) ? field : nullptr;
}

// The browse's shown child of a window class (the list button, the button's list).
HWND shownChild(const ListBrowse& b, const wchar_t* cls) {
    for (HWND h = GetWindow(hwnd(b.brw), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h) && guitest::classOf(h) == cls) return h;
    return nullptr;
}

// A press and release in the middle of a child window, through the queue.
void clickMiddle(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(h, WM_LBUTTONUP, 0, at);
    pump();
}

// Clicks item `index` (0-based) of a list box through the queue.
void clickListItem(HWND list, int index) {
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    pump();
}

TEST(XBrowseEditEnds, AFieldWithAListTakesATypedTextOrAChosenItem) {
    ListBrowse b;
    send(column(b.brw, 2), "_nEditType", {num(4)});
    struct Case {
        const char* typed;
        int64_t stored;
    };
    for (const Case c : {Case{"7", 7}, Case{"Dos", 2}, Case{"Tres", 3}}) {
        send(b.brw, "GoTop");
        HWND field = openField(b);
        ASSERT_NE(field, nullptr) << c.typed;
        SendMessageW(field, EM_SETSEL, 0, -1);
        for (const char* p = c.typed; *p; ++p) PostMessageW(field, WM_CHAR, static_cast<WPARAM>(*p), 0);
        pump();
        PostMessageW(field, WM_CHAR, VK_RETURN, 0);
        pump();
        EXPECT_FALSE(IsWindow(field)) << c.typed;
        EXPECT_EQ(b.cell(1).asInt64(), c.stored) << c.typed;
        EXPECT_EQ(shownChild(b, L"Button"), nullptr) << "the list button goes with its field";
    }
    // The value shows in the field as its list text; the button's list, clicked on an item,
    // ends with its value.
    send(b.brw, "GoTop");
    HWND field = openField(b);
    ASSERT_NE(field, nullptr);
    std::string shown = guitest::textOf(field);
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), "Tres");
    HWND button = shownChild(b, L"Button");
    ASSERT_NE(button, nullptr);
    clickMiddle(button);
    HWND list = shownChild(b, L"ListBox");
    ASSERT_NE(list, nullptr);
    clickListItem(list, 0);
    EXPECT_EQ(b.cell(1).asInt64(), 1);
    EXPECT_FALSE(IsWindow(field));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), hwnd(b.brw));
}

// The list button stands at the cell's right end beside the field, as tall as the field, and
// shows the down arrow (black on white) over the button face; its list opens under the cell,
// one line per item, on the item bound to the column's value, whatever the field was given.
TEST(XBrowseEditEnds, TheListButtonStandsBesideTheFieldAndOpensTheListUnderTheCell) {
    ListBrowse b;
    send(column(b.brw, 2), "_nEditType", {num(4)});
    b.rows.arr()->items[0].arr()->items[1] = num(2);   // "Dos"
    send(column(b.brw, 2), "_nWidth", {num(90)});
    send(b.brw, "Refresh");
    pump();
    HWND field = openField(b);
    ASSERT_NE(field, nullptr);
    HWND button = shownChild(b, L"Button");
    ASSERT_NE(button, nullptr);
    RECT f{}, r{};
    GetWindowRect(field, &f);
    GetWindowRect(button, &r);
    EXPECT_EQ(r.top, f.top);
    EXPECT_EQ(r.bottom, f.bottom);
    EXPECT_NEAR(r.left, f.right, 1) << "beside the field";
    EXPECT_EQ(r.right - r.left, 15);
    const Value coor = send(b.brw, "aCellCoor", {num(1), num(2)});
    POINT cellRight{static_cast<LONG>(coor.arr()->items[3].asInt64()), 0};
    ClientToScreen(hwnd(b.brw), &cellRight);
    EXPECT_NEAR(r.right, cellRight.x, 2) << "at the cell's right end";
    // The look, from the screen: black arrow pixels inside the button, none in the field's right
    // half (the field holds "Dos").
    guitest::saveScreenshot(hwnd(b.brw), "xbrowse_listbutton.bmp");
    win::gdi::WindowContext screen(nullptr);
    int black = 0;
    for (LONG y = r.top + 2; y < r.bottom - 2; ++y)
        for (LONG x = r.left + 2; x < r.right - 2; ++x) black += GetPixel(screen, x, y) == RGB(0, 0, 0);
    EXPECT_GE(black, 15) << "the arrow (25 black pixels) shows";
    EXPECT_LE(black, 40);
    // F4 in the field opens the list: one line per item, under the cell, on "Dos", the value
    // stored, not "Tres" typed over it.
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (const char* p = "Tres"; *p; ++p) PostMessageW(field, WM_CHAR, static_cast<WPARAM>(*p), 0);
    pump();
    guitest::postKey(field, VK_F4);
    pump();
    HWND list = shownChild(b, L"ListBox");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1) << "the item bound to the value";
    RECT l{};
    GetWindowRect(list, &l);
    EXPECT_EQ(l.top, f.bottom) << "under the cell";
    EXPECT_EQ(l.left, f.left);
    EXPECT_TRUE(send(b.brw, "lEditMode").asLogical()) << "the edit goes on while the list is open";
    guitest::saveScreenshot(hwnd(b.brw), "xbrowse_listbutton_list.bmp");
}

// The list button's arrow picture is listed by the resource tracker while the button lives and
// given back with the browse: nothing it made stays listed or alive after it.
TEST(XBrowseEditEnds, TheListButtonsPictureGoesWithTheBrowse) {
    const auto tracked = guitest::trackedKinds(guitest::trackerReport());
    const win::gdi::LiveCounts live = win::gdi::liveCounts();
    {
        ListBrowse b;
        send(column(b.brw, 2), "_nEditType", {num(4)});
        HWND field = openField(b);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(shownChild(b, L"Button"), nullptr);
        guitest::postKey(field, VK_ESCAPE);
        pump();
    }
    pump();
    // Handles an earlier test left for later may go meanwhile: none may be added.
    for (const auto& [kind, count] : guitest::trackedKinds(guitest::trackerReport()))
        EXPECT_LE(count, tracked.count(kind) ? tracked.at(kind) : 0) << kind;
    EXPECT_LE(win::gdi::liveCounts().objects, live.objects);
}

// Keys of the button's list: Down then Enter ends with the next item's value; Esc ends with
// the column's current value, so the cell keeps it.
TEST(XBrowseEditEnds, TheButtonsListTakesDownEnterAndEsc) {
    ListBrowse b;
    send(column(b.brw, 2), "_nEditType", {num(4)});
    struct Case {
        UINT key;
        int64_t stored;
    };
    for (const Case c : {Case{VK_RETURN, 3}, Case{VK_ESCAPE, 2}}) {
        send(b.brw, "GoTop");
        b.rows.arr()->items[0].arr()->items[1] = num(2);
        HWND field = openField(b);
        ASSERT_NE(field, nullptr);
        clickMiddle(shownChild(b, L"Button"));
        HWND list = shownChild(b, L"ListBox");
        ASSERT_NE(list, nullptr) << c.key;
        guitest::postKey(list, VK_DOWN);
        pump();
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
        guitest::postKey(list, c.key);
        pump();
        EXPECT_EQ(b.cell(1).asInt64(), c.stored) << c.key;
        EXPECT_FALSE(IsWindow(field)) << c.key;
        EXPECT_FALSE(send(b.brw, "lEditMode").asLogical()) << c.key;
        EXPECT_EQ(send(b.brw, "nArrayAt").asInt64(), 1) << "the row stays";
    }
}

// The list button is drawn in the column's header colours, raised: the face in the header's
// background, the arrow in the header's text colour; it takes the column's data font. Read
// from the screen.
TEST(XBrowseEditEnds, TheListButtonIsDrawnInTheHeaderColoursAndTheDataFont) {
    ListBrowse b;
    const Value col = column(b.brw, 2);
    send(col, "_nEditType", {num(4)});
    constexpr COLORREF kFore = RGB(200, 0, 0), kBack = RGB(0, 128, 255);
    send(col, "_bClrHeader", {rt::nativeBlock([](rt::Frame&) { return Value::array({num(kFore), num(kBack)}); })});
    const Value font = send(call("TFONT"), "New", {text("Courier New"), num(0), num(-17)});
    send(col, "_oDataFont", {font});
    send(b.brw, "Refresh");
    pump();
    HWND field = openField(b);
    ASSERT_NE(field, nullptr);
    HWND button = shownChild(b, L"Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), win::font::handleOf(font));
    RECT r{};
    GetWindowRect(button, &r);
    const int inner = (r.right - r.left - 4) * (r.bottom - r.top - 4);
    int face = 0, arrow = 0, black = 0;
    win::ScreenImage shot;
    EXPECT_TRUE(guitest::pumpUntil([&] {
        shot = guitest::shownImage(button);
        face = shot.countOf(kBack), arrow = shot.countOf(kFore), black = shot.countOf(RGB(0, 0, 0));
        return face + arrow >= inner && arrow >= 15;
    })) << "face " << face << ", arrow " << arrow << " of " << inner;
    EXPECT_EQ(arrow, 25) << "the arrow's pixels alone";
    EXPECT_LT(black, arrow) << "no system-coloured arrow";
    // The arrow stands in the middle of the face; the raised edge is not the face's colour.
    const int w = r.right - r.left, h = r.bottom - r.top;
    int arrowX = 0, arrowY = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shot.colourAt(x, y) == kFore) arrowX += x, arrowY += y;
    if (arrow > 0) {
        EXPECT_NEAR(arrowX / arrow, w / 2, 2);
        EXPECT_NEAR(arrowY / arrow, h / 2, 2);
    }
    EXPECT_NE(shot.colourAt(0, 0), kBack);
    EXPECT_NE(shot.colourAt(w - 1, h - 1), kBack);
    win::saveBmp(shot, "xbrowse_listbutton_colours.bmp");
}

// A 10 x 10 picture: its top row magenta (the top-left pixel's colour, left out when drawn),
// the rest red on the left half and green on the right.
win::gdi::Bitmap redGreenPicture() {
    constexpr int kSide = 10;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    win::gdi::Bitmap picture(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* px = static_cast<RGBQUAD*>(bits);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            px[y * kSide + x] = y == 0 ? RGBQUAD{255, 0, 255, 0} : x < kSide / 2 ? RGBQUAD{0, 0, 255, 0} : RGBQUAD{0, 255, 0, 0};
    GdiFlush();
    return picture;
}

// ChangeBitmap with nBtnBmp: the list button shows that column picture in its own colours, the
// face showing where the picture is transparent. With nBtnBmp 0 the arrow comes back, pixel for
// pixel: at once through ChangeBitmap, else at the button's next paint. Read from the screen.
TEST(XBrowseEditEnds, TheListButtonShowsTheColumnsPictureAndTheArrowAgain) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kMagenta = RGB(255, 0, 255);
    const win::gdi::Bitmap picture = redGreenPicture();   // the column borrows it: it outlives the browse
    ListBrowse b;
    const Value col = column(b.brw, 2);
    send(col, "_nEditType", {num(4)});
    HWND field = openField(b);
    ASSERT_NE(field, nullptr);
    HWND button = shownChild(b, L"Button");
    ASSERT_NE(button, nullptr);
    win::ScreenImage arrow;
    ASSERT_TRUE(guitest::pumpUntil([&] {
        arrow = guitest::shownImage(button);
        return arrow.countOf(RGB(0, 0, 0)) == 25;
    })) << "waited for the arrow's 25 pixels";
    win::savePng(arrow, "xbrowse_listbutton_arrow.png");
    const int64_t n = send(col, "AddBitmap", {num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(picture.get())))}).asInt64();
    ASSERT_GT(n, 0);

    for (const bool throughChangeBitmap : {true, false}) {
        send(col, "_nBtnBmp", {num(n)});
        EXPECT_TRUE(send(col, "ChangeBitmap").asLogical());
        win::ScreenImage shown;
        EXPECT_TRUE(guitest::pumpUntil([&] {
            shown = guitest::shownImage(button);
            return shown.countOf(kRed) == 45 && shown.countOf(kGreen) == 45;
        })) << "waited for the picture: red " << shown.countOf(kRed) << ", green " << shown.countOf(kGreen);
        EXPECT_EQ(shown.countOf(kMagenta), 0) << "the transparent row shows the face";
        EXPECT_EQ(shown.countOf(RGB(0, 0, 0)), 0) << "no arrow under the picture";
        win::savePng(shown, "xbrowse_listbutton_picture.png");

        send(col, "_nBtnBmp", {num(0)});
        if (throughChangeBitmap) {
            EXPECT_FALSE(send(col, "ChangeBitmap").asLogical()) << "no column picture named";
        } else {
            InvalidateRect(button, nullptr, TRUE);
        }
        EXPECT_TRUE(guitest::pumpUntil([&] {
            shown = guitest::shownImage(button);
            return shown.pixels == arrow.pixels;
        })) << "waited for the arrow as before, through ChangeBitmap " << throughChangeBitmap;
    }
    EXPECT_TRUE(IsWindow(field)) << "the edit goes on meanwhile";
    guitest::postKey(field, VK_ESCAPE);
    pump();
}

// Esc in the button's list ends the edit with the column's current value, not with the item
// the list shows nor the text typed in the field: the post-edit block runs once, with that
// value and no key, and the browse stays on the cell with the focus.
TEST(XBrowseEditEnds, EscInTheButtonsListEndsWithTheCurrentValue) {
    ListBrowse b;
    const Value col = column(b.brw, 2);
    send(col, "_nEditType", {num(4)});
    b.rows.arr()->items[0].arr()->items[1] = num(2);
    std::vector<std::pair<int64_t, int64_t>> posted;
    send(col, "_bOnPostEdit", {rt::nativeBlock([&posted](rt::Frame& f) {
             posted.emplace_back(f.arg(2).asInt64(), f.arg(3).asInt64());
             if (f.arg(3).asInt64() != VK_ESCAPE) send(f.arg(1), "Value", {f.arg(2)});
             return Value();
         })});
    HWND field = openField(b);
    ASSERT_NE(field, nullptr);
    SendMessageW(field, EM_SETSEL, 0, -1);
    PostMessageW(field, WM_CHAR, '7', 0);
    pump();
    clickMiddle(shownChild(b, L"Button"));
    HWND list = shownChild(b, L"ListBox");
    ASSERT_NE(list, nullptr);
    const LRESULT first = SendMessageW(list, LB_GETCURSEL, 0, 0);
    guitest::postKey(list, VK_DOWN);
    EXPECT_TRUE(guitest::pumpUntil([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == first + 1; }));
    guitest::postKey(list, VK_ESCAPE);
    EXPECT_TRUE(guitest::pumpUntil([&] { return !IsWindow(field) && !posted.empty(); }));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 2) << "the current value";
    EXPECT_EQ(posted[0].second, 0) << "ended as a choice, with no key";
    EXPECT_EQ(b.cell(1).asInt64(), 2);
    EXPECT_FALSE(send(b.brw, "lEditMode").asLogical());
    EXPECT_TRUE(guitest::pumpUntil([&] { return !IsWindowVisible(list) || !IsWindow(list); }));
    EXPECT_EQ(GetFocus(), hwnd(b.brw));
    EXPECT_EQ(send(b.brw, "nArrayAt").asInt64(), 1) << "the row stays";
    EXPECT_EQ(send(b.brw, "nColSel").asInt64(), 2) << "the column stays";
}

// The editor's keys go through the browse's EditGetKeyDown: a subclass that keeps a key for
// itself keeps the editor open; the others end it as the browse does.
TEST(XBrowseEditEnds, ASubclassReplacesTheEditorsKeyAndFocusMethods) {
    seen.clear();
    refusedKey = VK_UP;
    ListBrowse b(newProbeBrowse());
    send(column(b.brw, 2), "_nEditType", {num(1)});
    send(column(b.brw, 2), "_aEditListTxt", {Value()});
    PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
    pump();
    HWND field = GetFocus();
    ASSERT_TRUE(field && IsChild(hwnd(b.brw), field));
    guitest::postKey(field, VK_UP);
    pump();
    EXPECT_TRUE(IsWindow(field)) << "the subclass kept Up";
    EXPECT_TRUE(send(b.brw, "lEditMode").asLogical());
    SendMessageW(field, EM_SETSEL, 0, -1);
    PostMessageW(field, WM_CHAR, '9', 0);
    PostMessageW(field, WM_CHAR, VK_RETURN, 0);
    pump();
    EXPECT_FALSE(IsWindow(field));
    EXPECT_EQ(b.cell(1).asInt64(), 9);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "EditGetKeyDown 38");
    EXPECT_EQ(seen.back(), "EditGetKeyDown 13");

    // The focus leaving the editor goes through EditGetLostFocus.
    seen.clear();
    PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
    pump();
    field = GetFocus();
    ASSERT_TRUE(field && IsChild(hwnd(b.brw), field));
    Value other = picturetest::newShownWindow("Otra");
    SetFocus(hwnd(other));
    pump();
    EXPECT_FALSE(IsWindow(field));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "EditGetLostFocus"), 1);
    send(other, "End");
    refusedKey = 0;
}

// The focus going to another program's window (a second process that activates its own):
// the edit is cancelled, unless the column saves automatically, which keeps what was typed.
TEST(XBrowseEditEnds, FocusLostToAnotherProgramCancelsUnlessSavedAutomatically) {
    struct Case {
        bool autoSave;
        int64_t stored;
    };
    for (const Case c : {Case{false, 1}, Case{true, 777}}) {
        ListBrowse b;
        const Value col = column(b.brw, 2);
        send(col, "_aEditListTxt", {Value()});
        send(col, "_nEditType", {num(1)});
        send(col, "_lAutoSave", {yes(c.autoSave)});
        SetForegroundWindow(hwnd(b.window));
        SetFocus(hwnd(b.brw));
        PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
        pump();
        HWND field = GetFocus();
        ASSERT_TRUE(field && IsChild(hwnd(b.brw), field)) << c.autoSave;
        SendMessageW(field, EM_SETSEL, 0, -1);
        for (char ch : std::string("777")) PostMessageW(field, WM_CHAR, static_cast<WPARAM>(ch), 0);
        pump();
        guitest::PeerProcess peer(L"focus");
        ASSERT_TRUE(peer.started());
        for (ULONGLONG end = GetTickCount64() + 10000; IsWindow(field) && GetTickCount64() < end; Sleep(20)) pump();
        EXPECT_FALSE(IsWindow(field)) << "the editor closed when the other program took the focus, " << c.autoSave;
        EXPECT_FALSE(send(b.brw, "lEditMode").asLogical());
        EXPECT_EQ(b.cell(1).asInt64(), c.stored) << c.autoSave;
    }
}

}  // namespace xbrowse_editends_test
