// TSBar: the OFFICE and CRYSTAL backgrounds on screen, button positions with group gaps,
// a group passed on by Del, SaveIni read back through TIni rebuilding the same bar (a message
// with a comma included; a name or message that is not a text written empty), an empty bar
// writing nothing, missing pictures without error, and a floating bar whose tool window is closed docking back with every button.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "source/winapi/colourmath.h"
#include "grid/inirecord.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/picturetests.h"

namespace sbar_test {

using rt::Value;
using namespace ownerdrawn;
using win::colour::shifted;
using win::colour::towardsWhite;

// The one base colour for the bars made by newBar. The expected OFFICE and CRYSTAL bands are
// derived from it, so changing it moves input and expectation together.
constexpr COLORREF kPane = RGB(0, 80, 160);

// New(oWnd, nBtnWidth, nBtnHeight, l3D, cMode, oCursor, , , nClrFore, nClrBack, uColor3, cLook)
Value newBar(const Value& w, const char* look, bool d3 = false, const char* mode = "TOP") {
    // Twelve slots, one for each parameter of New in order. Those not filled in below stay nil, so
    // slot 9 is the tenth parameter, nClrBack, and slot 11 the twelfth, cLook.
    std::vector<Value> args(12);
    args[0] = w;
    args[1] = num(44);
    args[2] = num(40);
    args[3] = Value::logical(d3);
    args[4] = text(mode);
    args[9] = num(kPane);
    args[11] = text(look);
    return rt::send(call("TSBAR"), "New", std::span<const Value>(args));
}

// The member order matters, since the tests fill it by position as {message, file, group}. An
// empty file stands for a button without a picture.
struct BarButton {
    std::string message, file;
    bool group = false;
};

// NewBar(oBar, aSize, cCaption, aResNames, aFiles, bAction, bWhen, oFont, cMsg, ... lGroup (21))
Value addButton(const Value& bar, const BarButton& b) {
    // Slots count from 0 while the parameter list counts from 1: lGroup, the 21st, goes in slot
    // 20, and cMsg, the 9th, in slot 8.
    std::vector<Value> args(25);
    args[0] = bar;
    args[4] = Value::array({text(b.file)});
    args[8] = text(b.message);
    args[20] = Value::logical(b.group);
    return rt::send(call("TSBUTTON"), "NewBar", std::span<const Value>(args));
}

// Gives a control's rectangle in its parent's client coordinates, so the results don't depend on
// where the test window stands on the desktop. The control's window must still exist when this is
// called.
RECT placeOf(const Value& control) {
    HWND h = win::windowOf(control);
    RECT r{};
    GetWindowRect(h, &r);
    // A RECT is laid out as two POINTs, top left and bottom right, hence the cast and the count of
    // 2. The null source window means screen coordinates, which is what GetWindowRect returned.
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Returns a copy of the list as it stands now. A test that adds or deletes buttons has to call it
// again to see the change.
std::vector<Value> buttonsOf(const Value& bar) { return win::getData(bar, "aControls").arr()->items; }

TEST(SBar, OfficeAndCrystalRowsOnScreen) {
    Value w = picturetest::newShownWindow("Barras");
    // Expected colours at three heights of the bar: its first row, a quarter of the way down, and
    // its last row.
    struct Case {
        const char* look;
        COLORREF top, quarter, bottom;
    };
    // These are the colours expected at a quarter of the height. OFFICE lightens its own middle
    // colour again for both edges, so top and bottom match, while CRYSTAL starts its top from
    // kPane and shifts its middle colour for the bottom.
    const COLORREF office = towardsWhite(100, kPane), crystal = towardsWhite(30, kPane);
    const Case cases[] = {{"OFFICE", towardsWhite(175, office), office, towardsWhite(175, office)},
                          {"CRYSTAL", towardsWhite(140, kPane), crystal, shifted(crystal, 10)}};
    for (const Case& c : cases) {
        Value bar = newBar(w, c.look);
        addButton(bar, {"Uno", "", false});
        HWND h = win::windowOf(bar);
        RECT client{};
        GetClientRect(h, &client);
        const int x = client.right - 5;   // past the buttons
        picturetest::windowPixel(h, x, 0);
        // Read once the display shows the bar (bounded).
        guitest::pumpUntil([&] {
            // The first two samples must match exactly, but the last row is allowed a tolerance of
            // 6.
            return ownerdrawn::shownPixel(h, x, 0) == c.top && ownerdrawn::shownPixel(h, x, client.bottom / 4) == c.quarter &&
                   picturetest::similar(ownerdrawn::shownPixel(h, x, client.bottom - 1), c.bottom, 6);
        });
        guitest::saveShown(h, std::string("sbar_") + c.look + ".bmp");
        // The wait above gives up after its time limit without failing the test, so the same three
        // samples are checked again here, where a mismatch is reported with the look's name.
        EXPECT_EQ(ownerdrawn::shownPixel(h, x, 0), c.top) << c.look;
        EXPECT_EQ(ownerdrawn::shownPixel(h, x, client.bottom / 4), c.quarter) << c.look;
        EXPECT_TRUE(picturetest::similar(ownerdrawn::shownPixel(h, x, client.bottom - 1), c.bottom, 6)) << c.look;   // the last band
        DestroyWindow(h);
        // The window is shared by both looks. Its references to the destroyed bar are cleared so
        // that the next pass builds its bar on a window that holds none.
        win::setData(w, "oTop", Value());
        win::setData(w, "oBar", Value());
    }
    DestroyWindow(win::windowOf(w));
}

TEST(SBar, ButtonsFollowWithGroupGapsAndDelPassesTheGroupOn) {
    Value w = picturetest::newShownWindow("Barras");
    Value bar = newBar(w, "", true);
    Value first = addButton(bar, {"Uno", "", false}), second = addButton(bar, {"Dos", "", false}), third = addButton(bar, {"Tres", "", true});
    EXPECT_EQ(placeOf(first).left, 11);   // 9, and 2 for the 3D look
    // The distance between two ungrouped neighbours is measured rather than written down, so the
    // test fixes only the extra 8 pixels a group start adds, whatever the step itself is.
    const int step = placeOf(second).left - placeOf(first).left;
    EXPECT_EQ(placeOf(third).left - placeOf(second).left, step + 8);
    EXPECT_EQ(win::getData(bar, "nGroups").asInt64(), 1);
    Value fourth = addButton(bar, {"Cuatro", "", false});
    rt::send(bar, "Del", {num(3)});   // the group start goes: the next button takes it
    EXPECT_TRUE(win::getData(fourth, "lGroup").asLogical());
    ASSERT_EQ(buttonsOf(bar).size(), 3u);
    // The fourth button now follows the second directly and has inherited the gap. With a step of
    // s, the second stands at 11 + s and the fourth at 11 + 2s + 8, where the deleted one was.
    EXPECT_EQ(placeOf(fourth).left - placeOf(second).left, placeOf(second).left - placeOf(first).left + 8);
    DestroyWindow(win::windowOf(w));
}

TEST(SBar, SaveIniReadBackRebuildsTheSameBar) {
    // A file left by an earlier run would make the check that an empty bar writes nothing fail, so
    // it is removed first.
    DeleteFileA("sbar.ini");
    Value w = picturetest::newShownWindow("Barras");
    Value empty = newBar(w, "", true, "LEFT");
    rt::send(empty, "SaveIni", {text("Vacia"), text("sbar.ini")});
    EXPECT_EQ(GetFileAttributesA("sbar.ini"), INVALID_FILE_ATTRIBUTES);   // an empty bar writes nothing
    DestroyWindow(win::windowOf(empty));
    // Frees the window's left side from the destroyed empty bar before the real one is built
    // there.
    win::setData(w, "oLeft", Value());
    std::string image = solidBmp("sbar_image.bmp", RGB(200, 0, 0));
    // Each entry strains a different part of the record: a comma inside a message with a picture
    // that exists, a missing picture on a group start, and a line break in a message with no
    // picture at all.
    const std::vector<BarButton> made = {{"Nuevo, con coma", image, false}, {"Abrir", "NOHAY.BMP", true}, {"Línea\r\nsegunda", "", false}};
    Value bar = newBar(w, "", true, "LEFT");
    for (const BarButton& b : made) addButton(bar, b);
    EXPECT_FALSE(win::getData(buttonsOf(bar)[1], "hBitMap1").isArray());   // the missing file: no picture, no error
    rt::send(bar, "SaveIni", {text("Prueba"), text("sbar.ini")});

    Value ini = rt::send(call("TINI"), "New", {text("sbar.ini")});
    // The head record holds the bar's name and its mode number, so for this bar it splits into
    // "Prueba" and 2.
    std::vector<std::string> head = win::inirecord::split(rt::send(ini, "Get", {text("ButtonBar"), text("1"), text("")}).str());
    ASSERT_EQ(head.size(), 2u);
    EXPECT_EQ(head[0], "Prueba");
    std::vector<Value> args(12);
    args[0] = w;
    args[1] = num(44);
    args[2] = num(40);
    args[3] = Value::logical(true);
    // Turns the stored mode number back into the word New expects, with the number as the index: 2
    // gives "LEFT". The number read must lie between 0 and 5.
    const char* modes[] = {"", "TOP", "LEFT", "RIGHT", "BOTTOM", "FLOAT"};
    args[4] = text(modes[std::stoi(head[1])]);
    std::vector<RECT> places;
    // The positions are taken while the first bar's windows still exist, since it is destroyed
    // before the rebuilt one takes its side.
    for (const Value& b : buttonsOf(bar)) places.push_back(placeOf(b));
    DestroyWindow(win::windowOf(bar));
    win::setData(w, "oLeft", Value());
    Value rebuilt = rt::send(call("TSBAR"), "New", std::span<const Value>(args));
    for (size_t i = 0; i < made.size(); ++i) {
        // Bars have a section named after them and their buttons are keyed from 1, so index 0
        // reads Button1 in ButtonBar.Prueba.
        std::string record = rt::send(ini, "Get", {text("ButtonBar.Prueba"), text("Button" + std::to_string(i + 1)), text("")}).str();
        std::vector<std::string> fields = win::inirecord::split(record);
        ASSERT_EQ(fields.size(), 10u) << record;
        EXPECT_EQ(fields[4], made[i].message);
        EXPECT_EQ(fields[6], made[i].group ? "T" : "F");
        // The new button is made purely from what was read: field 2 is the picture file, field 4
        // the message and field 6 the group flag, written as T or F.
        addButton(rebuilt, {fields[4], fields[2], fields[6] == "T"});
    }
    EXPECT_EQ(win::getData(rebuilt, "nMode").asInt64(), 2);
    EXPECT_EQ(win::getData(rebuilt, "nGroups").asInt64(), 1);
    std::vector<Value> again = buttonsOf(rebuilt);
    ASSERT_EQ(again.size(), 3u);
    // The picture is loaded again only if its file name survived the round trip, which the message
    // and group checks would not show.
    EXPECT_TRUE(win::getData(again[0], "hBitMap1").isArray());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(placeOf(again[i]).top, places[i].top) << i;
        EXPECT_EQ(placeOf(again[i]).left, places[i].left) << i;
    }
    DestroyWindow(win::windowOf(w));
}

// SaveIni writes the name it is given when it is a text and an empty name for any other value,
// as a button's message that is not a text is written empty.
TEST(SBar, SaveIniWritesTextsAndLeavesOtherValuesEmpty) {
    // Pairs the value passed as the bar's name with the text expected in the file. The same text
    // also completes the section name, so a wrong one makes the later button lookup fail too.
    struct Case {
        const char* what;
        Value name;
        const char* written;
    } cases[] = {
        {"a text", text("Prueba"), "Prueba"},
        {"a number", num(7), ""},
        {"nil", Value(), ""},
        {"a date", call("STOD", {text("20260105")}), ""},
    };
    Value w = picturetest::newShownWindow("Barras");
    Value bar = newBar(w, "", true);
    addButton(bar, {"Uno", "", false});
    // The number is set after the button is made, because addButton can pass only texts. It is the
    // second button, hence Button2 below.
    win::setData(addButton(bar, {"Dos", "", false}), "cMsg", num(12));
    for (const Case& c : cases) {
        // Each case starts without a file, so the records read back can't be left over from the
        // case before.
        DeleteFileA("sbar_names.ini");
        rt::send(bar, "SaveIni", {c.name, text("sbar_names.ini")});
        Value ini = rt::send(call("TINI"), "New", {text("sbar_names.ini")});
        const std::vector<std::string> head = win::inirecord::split(rt::send(ini, "Get", {text("ButtonBar"), text("1"), text("")}).str());
        ASSERT_EQ(head.size(), 2u) << c.what;
        EXPECT_EQ(head[0], c.written) << c.what;
        // For a name that isn't a text, the section becomes just "ButtonBar." with nothing after
        // the dot.
        const std::string section = std::string("ButtonBar.") + c.written;
        const std::vector<std::string> second = win::inirecord::split(rt::send(ini, "Get", {text(section), text("Button2"), text("")}).str());
        ASSERT_EQ(second.size(), 10u) << c.what;
        EXPECT_EQ(second[4], "") << c.what << ": a message that is a number";
    }
    DestroyWindow(win::windowOf(w));
}

TEST(SBar, ClosingTheFloatingWindowDocksTheBarBackWithItsButtons) {
    Value w = picturetest::newShownWindow("Barras");
    Value bar = newBar(w, "", true);
    addButton(bar, {"Uno", "", false});
    addButton(bar, {"Dos", "", false});
    addButton(bar, {"Tres", "", false});
    HWND tool = win::toHwnd(rt::send(bar, "Float"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(win::getData(bar, "nMode").asInt64(), 5);
    EXPECT_TRUE(win::getData(w, "oTop").isNil());
    // Floating moves the existing button windows under the tool window; the bar's list of them
    // stays in use.
    for (const Value& b : buttonsOf(bar)) EXPECT_EQ(GetParent(win::windowOf(b)), tool);
    // The close is posted, so nothing happens until pump handles the messages. The checks on the
    // docked bar must come after it.
    PostMessageW(tool, WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_EQ(win::getData(bar, "nMode").asInt64(), 1);
    EXPECT_TRUE(win::getData(w, "oTop").identical(bar));
    EXPECT_TRUE(IsWindowVisible(win::windowOf(bar)));
    ASSERT_EQ(buttonsOf(bar).size(), 3u);
    for (const Value& b : buttonsOf(bar)) {
        // Windows destroys child windows along with their parent, so a button still under the tool
        // window when it closed would be gone. This shows they were moved back in time.
        EXPECT_TRUE(IsWindow(win::windowOf(b)));
        EXPECT_EQ(GetParent(win::windowOf(b)), win::windowOf(bar));
    }
    DestroyWindow(win::windowOf(w));
}

// Adjust lowers the stored top by 23 and fits the window to its side all the same.
TEST(SBar, AdjustLowersTheStoredTopAndFitsTheBarToItsSide) {
    Value w = picturetest::newShownWindow("Barras");
    Value bar = newBar(w, "", true);
    const int64_t top = win::getData(bar, "nTop").asInt64();
    rt::send(bar, "Adjust");
    EXPECT_EQ(win::getData(bar, "nTop").asInt64(), top - 23);
    // The stored nTop and the real position differ on purpose in this check: the data drops by 23
    // while the window stays at the top of the client area.
    EXPECT_EQ(placeOf(bar).top, 0);
    RECT c{};
    GetClientRect(win::windowOf(w), &c);
    EXPECT_EQ(placeOf(bar).right, c.right);
    DestroyWindow(win::windowOf(w));
}

// A right click in the floating window opens the library's menu of sides ("&Top", "&Bottom",
// "&Left", "&Right"); "&Left" docks the bar there with its buttons.
TEST(SBar, TheFloatingWindowsMenuDocksTheBarAtTheChosenSide) {
    Value w = picturetest::newShownWindow("Barras");
    Value bar = newBar(w, "", true);
    addButton(bar, {"Uno", "", false});
    addButton(bar, {"Dos", "", false});
    HWND tool = nullptr;
    guitest::GuiScript script;
    script.then([&] {
              tool = win::toHwnd(rt::send(bar, "Float"));
              // Posting lets this step return at once, so the next wait can look for the menu. The
              // point (5, 5) is in the tool window's client coordinates.
              PostMessageW(tool, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
          })
        .waitUntil([] { return guitest::findWindow(L"#32768") != nullptr; })
        .then([] {
            // #32768 is the window class Windows itself gives to popup menus.
            HWND menu = guitest::findWindow(L"#32768");
            // The menu opens with nothing highlighted, so the first press lands on Top and the
            // third on Left.
            for (int i = 0; i < 3; ++i) guitest::postKey(menu, VK_DOWN);   // Top, Bottom, Left
            guitest::postKey(menu, VK_RETURN);
        })
        .waitUntil([&] { return win::getData(bar, "nMode").asInt64() == 2; })
        .then([&] {
            EXPECT_FALSE(IsWindow(tool));
            EXPECT_TRUE(win::getData(w, "oLeft").identical(bar));
            for (const Value& b : buttonsOf(bar)) EXPECT_EQ(GetParent(win::windowOf(b)), win::windowOf(bar));
            // Destroying the window comes last, because the checks above need the bar and its
            // buttons alive.
            DestroyWindow(win::windowOf(w));
        });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_FALSE(script.timedOut());
}

TEST(SBarRecord, FieldsWithCommasQuotesAndLineBreaksComeBackWhole) {
    // Besides empty fields, these cover a comma inside a field, quotes inside and alone, a field
    // that is only a comma, and a path whose backslashes must not be taken for an escape.
    const std::vector<std::vector<std::string>> cases = {
        {"A", "", "b.bmp", "", "Mensaje", "", "T", "F", "Ayuda", "F"},
        {"", "", "", "", "Uno, dos", "", "F", "F", "con \"comillas\"", "T"},
        {"", "", "", "", "Línea\r\nsegunda", "C:\\dir\\x", "F", "F", "\"", ","},
    };
    EXPECT_EQ(win::inirecord::join(cases[0]), "A,,b.bmp,,Mensaje,,T,F,Ayuda,F");   // plain fields as they stand
    EXPECT_EQ(win::inirecord::join({"Uno, dos"}), "\"Uno, dos\"");
    for (const auto& fields : cases) {
        std::string record = win::inirecord::join(fields);
        // An ini entry ends at the end of its line, so a field's line break has to be written in
        // some other form and restored by split.
        EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(win::inirecord::split(record), fields) << record;
    }
}

}  // namespace sbar_test
