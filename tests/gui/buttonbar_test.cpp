// TBar with TBtnBmp:NewBar: the buttons' places in each look, groups and their removal, docking
// through the posted right-click menu, floating and docking back through the tool window's
// system menu and by closing it with no button lost, the INI record (fields with commas and
// line breaks included) and the source text, and 1,000 bars made and ended.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/bars/tbar.h"
#include "source/base/basestate.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace buttonbar_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// Filled by position in the tests, as in {true, false, "TOP"}, so the order l3D, l2007, mode must
// not change. Left empty, it gives a flat bar at the top.
struct BarLook {
    bool l3D = false, l2007 = false;
    std::string mode = "TOP";
};

// The look is spread over the argument list: l3D goes fourth, the mode fifth and l2007 seventh,
// with the sixth left nil. The two 28s set the step that the expected places below count on.
Value newBar(const Value& parent, const BarLook& look = {}) {
    return rt::send(call("TBAR"), "New",
                    {parent, num(28), num(28), Value::logical(look.l3D), text(look.mode), Value(), Value::logical(look.l2007)});
}

// A nil pos appends the button to the end of the bar, while a number inserts it at that place,
// counted from 1.
struct ButtonSetup {
    std::string message = "Botón";
    bool group = false;
    std::string toolTip;
    Value pos;
};

ButtonSetup setup(const std::string& message, bool group = false, const std::string& toolTip = "") {
    ButtonSetup b;
    b.message = message;
    b.group = group;
    b.toolTip = toolTip;
    return b;
}

// Positions not filled here stay nil. The indices count from 0, so args[4] is the fifth argument
// of NewBar.
Value newButton(const Value& bar, const ButtonSetup& b = {}) {
    std::vector<Value> args(25);
    args[4] = text(b.message);
    args[6] = Value::logical(b.group);
    args[7] = bar;
    args[10] = text(b.toolTip);
    args[14] = b.pos;
    return rt::send(call("TBTNBMP"), "NewBar", std::span<const Value>(args));
}

// Returns a copy of the list as it stands now. A test that adds or deletes buttons must call this
// again to see the change, and may safely index an older result.
std::vector<Value> buttons(const Value& bar) { return win::getData(bar, "aControls").arr()->items; }

// A button's place in its parent window's client area.
POINT placeOf(const Value& button) {
    RECT r{};
    HWND h = win::windowOf(button);
    GetWindowRect(h, &r);
    // The RECT is handed over as two points, so both corners are moved from screen to client
    // coordinates in one call. Asking for the present parent keeps this right when a floating bar
    // has moved its buttons to the tool window.
    MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return POINT{r.left, r.top};
}

// The order is that of the bar's list and not of the screen, so a button drawn out of turn would
// show up as a number out of sequence.
std::vector<LONG> lefts(const Value& bar) {
    std::vector<LONG> v;
    for (const Value& b : buttons(bar)) v.push_back(placeOf(b).x);
    return v;
}

// Flat places start at 8 and step by 28, giving 8, 36 and 64. A group opens a gap of 8 before its
// first button, so a group at the third moves 64 to 72.
TEST(ButtonBar, PlacesButtonsByLookAndGroups) {
    Value w = picturetest::newShownWindow("Barra");
    Value flat = newBar(w);
    for (int i = 0; i < 3; ++i) newButton(flat);
    rt::send(flat, "BtnAdjust");
    EXPECT_EQ(lefts(flat), (std::vector<LONG>{8, 36, 64}));
    EXPECT_EQ(placeOf(buttons(flat)[0]).y, -1);
    rt::send(flat, "AddGroup", {num(3)});
    EXPECT_EQ(lefts(flat), (std::vector<LONG>{8, 36, 72}));
    // Read once the display shows the bar (bounded).
    int colours = 0;
    guitest::pumpUntil([&] { return (colours = guitest::saveShown(win::windowOf(w), "buttonbar_flat.bmp")) > 2; });
    EXPECT_GT(colours, 2);
    rt::send(flat, "AddGroup", {num(3)});   // already a group: nothing changes
    EXPECT_EQ(lefts(flat), (std::vector<LONG>{8, 36, 72}));
    EXPECT_EQ(win::getData(flat, "nGroups").asInt64(), 1);
    // BtnAdjust must work the places out afresh from the group marks. If it added the gap to the
    // present places, the third button would drift from 72 to 80.
    rt::send(flat, "BtnAdjust");
    EXPECT_EQ(lefts(flat), (std::vector<LONG>{8, 36, 72}));
    DestroyWindow(win::windowOf(w));

    // The 3D look moves the first button in to 11, 3 from the flat 8, -1. The last case turns both
    // looks on and expects the same place as 2007 alone, so l2007 wins over l3D.
    struct LookCase {
        BarLook look;
        LONG firstLeft, firstTop;
    } looks[] = {{{true, false, "TOP"}, 11, 3}, {{false, true, "TOP"}, 0, -1}, {{true, true, "TOP"}, 0, -1}};
    for (const LookCase& c : looks) {
        Value v = picturetest::newShownWindow("Aspecto");
        Value bar = newBar(v, c.look);
        newButton(bar);
        rt::send(bar, "BtnAdjust");
        EXPECT_EQ(placeOf(buttons(bar)[0]).x, c.firstLeft) << c.look.l3D << c.look.l2007;
        EXPECT_EQ(placeOf(buttons(bar)[0]).y, c.firstTop) << c.look.l3D << c.look.l2007;
        DestroyWindow(win::windowOf(v));
    }
}

TEST(ButtonBar, The2007LookPaintsItsTwoBands) {
    Value w = picturetest::newShownWindow("Bandas");
    Value bar = newBar(w, {false, true, "TOP"});
    HWND h = win::windowOf(bar);
    RECT c{};
    // The bar has no buttons, so column 40 shows only its background. The client bottom is
    // exclusive, which makes bottom - 1 the last row that can be read.
    GetClientRect(h, &c);
    EXPECT_TRUE(picturetest::similar(picturetest::windowPixel(h, 40, 0), RGB(219, 230, 244), 8));
    EXPECT_TRUE(picturetest::similar(picturetest::windowPixel(h, 40, c.bottom - 1), RGB(231, 242, 255), 8));
    DestroyWindow(win::windowOf(w));
}

TEST(ButtonBar, DelPassesTheGroupMarkOn) {
    Value w = picturetest::newShownWindow("Grupos");
    Value bar = newBar(w);
    // Only the second button (i == 1) opens a group, so the bar starts with one group made of B2
    // and B3.
    for (int i = 0; i < 3; ++i) newButton(bar, setup("B" + std::to_string(i + 1), i == 1));
    EXPECT_EQ(win::getData(bar, "nGroups").asInt64(), 1);
    Value third = buttons(bar)[2];
    // Del counts from 1, so this takes out B2, which carries the group mark. B3 must inherit the
    // mark, or the group would vanish while a member is left. It then stands second, at 36 + 8 =
    // 44.
    rt::send(bar, "Del", {num(2)});
    ASSERT_EQ(buttons(bar).size(), 2u);
    EXPECT_TRUE(buttons(bar)[1].identical(third));
    EXPECT_TRUE(win::getData(third, "lGroup").asLogical());
    EXPECT_EQ(win::getData(bar, "nGroups").asInt64(), 1);
    EXPECT_EQ(lefts(bar), (std::vector<LONG>{8, 44}));
    // Taking out the last group's button takes the group with it.
    rt::send(bar, "Del", {num(2)});
    EXPECT_EQ(win::getData(bar, "nGroups").asInt64(), 0);
    DestroyWindow(win::windowOf(w));
}

TEST(ButtonBar, InsertsAButtonAtAPosition) {
    Value w = picturetest::newShownWindow("Insertar");
    Value bar = newBar(w);
    Value first = newButton(bar), second = newButton(bar);
    ButtonSetup between;
    // Position 2 puts the new button before the one now second, which moves to third. The list
    // order and the places on screen both have to follow.
    between.pos = num(2);
    Value middle = newButton(bar, between);
    ASSERT_EQ(buttons(bar).size(), 3u);
    EXPECT_TRUE(buttons(bar)[1].identical(middle));
    EXPECT_TRUE(buttons(bar)[2].identical(second));
    EXPECT_LT(placeOf(middle).x, placeOf(second).x);
    DestroyWindow(win::windowOf(w));
}

// Each button still a child window of `parent` and in the bar's list.
void expectButtonsIn(const Value& bar, const std::vector<Value>& all, HWND parent) {
    // A failed ASSERT leaves only this helper, not the calling test, so the caller's later checks
    // still run. Here it stops the loop from running over a list of the wrong length.
    ASSERT_EQ(buttons(bar).size(), all.size());
    for (const Value& b : all) {
        EXPECT_TRUE(IsWindow(win::windowOf(b)));
        EXPECT_EQ(GetParent(win::windowOf(b)), parent);
    }
}

// The command id of a tool window's system-menu entry: its item's, in the window object's TMenu.
WPARAM sysMenuId(HWND tool, const std::string& prompt) {
    // The tool window is known only by its handle, so its object is looked up first. Items whose
    // prompt is not a string are passed over before the text is compared, and the prompt must
    // match exactly, ampersand included.
    Value sys = win::getData(call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uintptr_t>(tool))}), "oSysMenu");
    for (const Value& item : win::getData(sys, "aItems").arr()->items)
        if (win::getData(item, "cPrompt").isString() && win::getData(item, "cPrompt").str() == prompt)
            return static_cast<WPARAM>(win::getData(item, "nId").asInt64());
    return 0;
}

// The bar goes top, left, floating, bottom, floating, bottom, floating, top. After each move the
// same three buttons must still exist, belong to the window that now shows them and be in the
// bar's list. Each docking also has to leave the tool window destroyed.
TEST(ButtonBar, DocksByTheRightClickMenuAndFloatsAndComesBack) {
    Value w = picturetest::newShownWindow("Acoplar");
    Value bar = newBar(w);
    HWND hBar = win::windowOf(bar);
    std::vector<Value> all;
    for (int i = 0; i < 3; ++i) all.push_back(newButton(bar));
    HWND tool = nullptr;
    // #32768 is the window class Windows gives to popup menus, so finding one means the menu is
    // open and can take keys.
    auto menuOpen = [] { return guitest::findWindow(L"#32768") != nullptr; };
    // One step down from a freshly opened menu picks its first entry. That entry differs with the
    // state of the bar: "&Left" while it is docked at the top, "&Top" while it floats.
    auto choose = [](int downs) {
        HWND menu = guitest::findWindow(L"#32768");
        for (int i = 0; i < downs; ++i) guitest::postKey(menu, VK_DOWN);
        guitest::postKey(menu, VK_RETURN);
    };
    guitest::GuiScript script;
    // Posted, because a popup menu runs its own message loop: a sent message could hold this step
    // until the menu closed, and the keys would never come. The point x = 200 lies clear of the
    // buttons, which end at 8 + 3 * 28 = 92.
    script.then([&] { PostMessageW(hBar, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 5)); })
        .waitUntil(menuOpen)
        .then([&] { choose(1); })   // "&Left"
        .waitUntil([&] { return win::getData(bar, "nMode").asInt64() == win::kBarLeft; })
        .then([&] {
            EXPECT_TRUE(win::getData(w, "oLeft").identical(bar));
            EXPECT_TRUE(win::getData(w, "oTop").isNil());
            EXPECT_TRUE(win::getData(w, "oBar").isNil());
            expectButtonsIn(bar, all, hBar);
            rt::send(bar, "GoLeft");   // already there: nothing
            EXPECT_EQ(win::getData(bar, "nMode").asInt64(), win::kBarLeft);
            rt::send(bar, "Float");
            // The bar's own window is only hidden while it floats, so the tool window is found
            // through the new parent of a button.
            tool = GetParent(win::windowOf(all[0]));
            EXPECT_NE(tool, hBar);
            EXPECT_FALSE(IsWindowVisible(hBar));
            EXPECT_TRUE(win::getData(w, "oLeft").isNil());
            expectButtonsIn(bar, all, tool);
            PostMessageW(tool, WM_SYSCOMMAND, sysMenuId(tool, "&Bottom"), 0);   // the system menu's "&Bottom"
        })
        .waitUntil([&] { return win::getData(bar, "nMode").asInt64() == win::kBarBottom; })
        .then([&] {
            EXPECT_FALSE(IsWindow(tool));
            EXPECT_TRUE(IsWindowVisible(hBar));
            EXPECT_TRUE(win::getData(w, "oBottom").identical(bar));
            expectButtonsIn(bar, all, hBar);
            rt::send(bar, "Float");
            tool = GetParent(win::windowOf(all[0]));
            PostMessageW(tool, WM_CLOSE, 0, 0);   // closing docks the bar back where it was
        })
        .waitUntil([&] { return win::getData(bar, "nMode").asInt64() == win::kBarBottom; })
        .then([&] {
            EXPECT_FALSE(IsWindow(tool));
            expectButtonsIn(bar, all, hBar);
            rt::send(bar, "Float");
            tool = GetParent(win::windowOf(all[0]));
            PostMessageW(tool, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        })
        .waitUntil(menuOpen)
        .then([&] { choose(1); })   // "&Top"
        .waitUntil([&] { return win::getData(bar, "nMode").asInt64() == win::kBarTop; })
        .then([&] {
            EXPECT_FALSE(IsWindow(tool));
            EXPECT_TRUE(win::getData(w, "oTop").identical(bar));
            EXPECT_TRUE(win::getData(w, "oBar").identical(bar));
            expectButtonsIn(bar, all, hBar);
            DestroyWindow(win::windowOf(w));
        });
    script.run([&] { rt::send(w, "Activate"); });
}

TEST(ButtonBar, IniRecordQuotesCommasAndLineBreaks) {
    std::vector<std::string> fields = {"ABRIR", "", "c:\\img\\abrir.bmp", "", "Abre, guarda", "a \"b\"", "T", "F",
                                       "línea 1\r\nlínea 2", "F"};
    std::string record = win::joinBarRecord(fields);
    // A search with rfind from position 0 that must return 0 is a test of the beginning only, so
    // the record may go on after the tenth field. A comma or a quote puts the field in quotes and
    // doubles inner quotes, while the line break becomes the four characters \r\n.
    EXPECT_EQ(record.rfind("ABRIR,,c:\\img\\abrir.bmp,,\"Abre, guarda\",\"a \"\"b\"\"\",T,F,\"línea 1\\r\\nlínea 2\",F", 0), 0u)
        << record;
    EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(win::splitBarRecord(record), fields);
}

TEST(ButtonBar, SaveIniWritesWhatRebuildsTheBar) {
    const std::string file = ".\\barra_test.ini";
    // A file left by an earlier run would make the check that an empty bar writes nothing fail.
    DeleteFileA(file.c_str());
    Value w = picturetest::newShownWindow("Guardar");
    Value bar = newBar(w, {false, false, "LEFT"});
    rt::send(bar, "SaveIni", {text("Vacia"), text(file)});
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);   // an empty bar writes nothing
    // The two buttons carry what is hard to store: a comma in the message, a line break in the
    // tooltip and, on the second, a group mark.
    newButton(bar, setup("Abre, guarda", false, "Uno\r\nDos"));
    newButton(bar, setup("Imprime", true));
    rt::send(bar, "SaveIni", {text("Principal"), text(file)});
    Value ini = rt::send(call("TINI"), "New", {text(file)});
    EXPECT_EQ(rt::send(ini, "Get", {text("ButtonBar"), text("1"), text("")}).str(), "Principal,2");
    std::vector<std::vector<std::string>> records;
    // Asks for one record more than there are buttons. A missing entry comes back as the empty
    // default and is skipped, so a surplus third record would be caught by the count of 2.
    for (int i = 1; i <= 3; ++i) {
        std::string r = rt::send(ini, "Get", {text("ButtonBar.Principal"), text("Button" + std::to_string(i)), text("")}).str();
        if (!r.empty()) records.push_back(win::splitBarRecord(r));
    }
    ASSERT_EQ(records.size(), 2u);
    // The bar rebuilt from what was read: same mode, groups and places.
    Value again = newBar(w, {false, false, "LEFT"});
    for (const auto& r : records) {
        // Of the ten fields, index 4 is the message, 6 the group mark as T or F, and 8 the tooltip
        // with its line break restored.
        ASSERT_EQ(r.size(), 10u);
        newButton(again, setup(r[4], r[6] == "T", r[8]));
    }
    EXPECT_EQ(records[0][4], "Abre, guarda");
    EXPECT_EQ(records[0][8], "Uno\r\nDos");
    EXPECT_EQ(win::getData(again, "nGroups").asInt64(), win::getData(bar, "nGroups").asInt64());
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(placeOf(buttons(again)[i]).y, placeOf(buttons(bar)[i]).y);
    DestroyWindow(win::windowOf(w));
    DeleteFileA(file.c_str());
}

// BOTTOM is written as DOWN, and a mode outside the list gives no word, just as TOP does. The
// space after oWnd stays even when the word is empty.
TEST(ButtonBar, SourceTextNamesTheSideUnlessAtTheTop) {
    struct Case {
        const char* mode;
        const char* word;
    } cases[] = {{"TOP", ""}, {"LEFT", "LEFT"}, {"RIGHT", "RIGHT"}, {"BOTTOM", "DOWN"}, {"SIDEWAYS", ""}};
    for (const Case& c : cases) {
        Value w = picturetest::newShownWindow("Fuente");
        Value bar = newBar(w, {false, false, c.mode});
        newButton(bar);
        std::string prg = rt::send(bar, "cGenPRG").str();
        EXPECT_EQ(prg, std::string("\r\n\r\n   DEFINE BUTTONBAR oBar OF oWnd ") + c.word +
                           "\r\n\r\n   DEFINE BTNBMP OF oBar ACTION MsgInfo( \"Not defined yet\" )")
            << c.mode;
        DestroyWindow(win::windowOf(w));
    }
}

// An unlisted mode is stored as 0 and not corrected to the top value, so code that compares nMode
// must allow for it. The places are those of a flat top bar: top -1, lefts 8 and 36.
TEST(ButtonBar, AModeOutsideTheListPlacesAsATopBar) {
    Value w = picturetest::newShownWindow("Modo");
    Value bar = newBar(w, {false, false, "SIDEWAYS"});
    EXPECT_EQ(win::getData(bar, "nMode").asInt64(), 0);
    EXPECT_EQ(rt::send(bar, "GetBtnTop", {Value::logical(false)}).asInt64(), -1);
    for (int i = 0; i < 2; ++i) newButton(bar);
    rt::send(bar, "BtnAdjust");
    EXPECT_EQ(lefts(bar), (std::vector<LONG>{8, 36}));
    DestroyWindow(win::windowOf(w));
}

TEST(ButtonBar, AThousandBarsLeaveNothingBehind) {
    Value w = picturetest::newShownWindow("Mil barras");
    {
        // One bar is made, painted and ended before the counts are taken, so that anything set up
        // once on first use is already in them.
        Value warm = newBar(w);
        newButton(warm);
        UpdateWindow(win::windowOf(warm));
        DestroyWindow(win::windowOf(warm));
    }
    const size_t tracked = picturetest::trackerEntries();
    const size_t windows = win::baseState().windows.size();
    // The remainders mix the looks and sides: i = 7 gives a 3D, 2007 bar on the left. Painting
    // every hundredth bar and docking every 250th at the bottom brings those paths in without
    // slowing the rest.
    for (int i = 0; i < 1000; ++i) {
        Value bar = newBar(w, {i % 2 == 1, i % 3 == 1, i % 4 == 3 ? "LEFT" : "TOP"});
        newButton(bar);
        newButton(bar, setup("", true));
        if (i % 100 == 0) UpdateWindow(win::windowOf(bar));
        if (i % 250 == 0) rt::send(bar, "GoDown");
        DestroyWindow(win::windowOf(bar));
    }
    EXPECT_EQ(picturetest::trackerEntries(), tracked);
    // The window list may grow by up to 4 entries, far below the 1,000 that one entry left per bar
    // would add. The tracker count above must match exactly.
    EXPECT_LE(win::baseState().windows.size(), windows + 4);
    DestroyWindow(win::windowOf(w));
}

}  // namespace buttonbar_test
