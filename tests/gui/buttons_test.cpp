// Labels, push buttons, check boxes and radio groups in dialogs built in memory: a cancel
// button closes without validating, a click runs once however its action ends, Enter clicks
// once, a check box resets to false, radio positions beyond the radios select nothing, and a
// wrong argument type is an error naming the class.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "runtime/error.h"
#include "source/base/objdata.h"
#include "source/controls/tbuttonbmpdata.h"
#include "source/controls/tbuttondata.h"
#include "source/controls/tradiodata.h"
#include "source/base/twindowdata.h"
#include "source/kit/dialog.h"
#include "tests/gui/controltests.h"
#include "tests/runtime/error_capture.h"

namespace buttons_test {

using namespace controltest;
using guitest::GuiScript;
namespace kit = win::kit;

// Asks the Windows control itself, not the object's variable, so a test can tell when the two
// disagree.
bool checked(const Value& ctl) { return SendMessageW(win::windowOf(ctl), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// TButton():New at a pixel position with a caption, owner, action and size; cancel on request.
Value newButton(const Value& owner, const char* caption, Value action, int top, bool cancel = false) {
    // The number before each value is its argument position, counted from 1, and 18 is the length
    // of the whole list. Position 17 marks the button as a cancel button.
    return make("TBUTTON", "New", 18,
                {{1, num(top)}, {2, num(10)}, {3, text(caption)}, {4, owner}, {5, std::move(action)}, {6, num(80)},
                 {7, num(24)}, {11, yes()}, {17, Value::logical(cancel)}});
}

TEST(Buttons, ACancelButtonClosesTheDialogWithoutValidatingTheField) {
    kit::Dialog d = kit::Dialog::inMemory("Cancelar", 220, 120);
    int validations = 0;
    // This validation refuses every value, so a button that did run it on leaving the field could
    // not close the dialog.
    d.add("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, {10, 10, 100, 22}, 301).valid([&] {
        ++validations;
        return false;
    });
    Value cancel = newButton(d.object(), "&Cancelar", rt::nativeBlock([&](rt::Frame&) {
                                 d.end(2);
                                 return Value();
                             }),
                             50, true);
    GuiScript script;
    // The click waits until the field has the focus. Without that there would be no field to
    // leave, and the count of 0 validations would prove nothing.
    script.waitUntil([&] { return d.handle() && GetFocus() == d.itemHandle(301); })
        .then([&] { guitest::clickButton(win::windowOf(cancel)); });
    int code = 0;
    script.run([&] { code = d.runModal(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(code, 2);
    EXPECT_EQ(validations, 0);
}

// However a click ends, lProcessing has to be false again afterwards, or the button would ignore
// later clicks. No dialog is run here: Click is sent straight to the object.
TEST(Buttons, AClickRunsOnceAtATimeAndEveryEndLeavesTheButtonReady) {
    enum class End { Normally, Raising, Refused };
    for (End how : {End::Normally, End::Raising, End::Refused}) {
        Value btn = newButton(newDialog(100, 60), "&Ok", Value(), 10);
        int runs = 0;
        win::setData(btn, win::ButtonData::bAction, rt::nativeBlock([&](rt::Frame&) -> Value {
            ++runs;
            // lProcessing is what the count relies on here: were this inner click let through, the
            // action would call itself without end.
            rt::send(btn, "Click");   // a second click while the action runs is ignored
            if (how == End::Raising) throw rt::BreakSignal{Value()};
            return Value();
        }));
        // A when-clause that returns false refuses the click before the action starts, so runs
        // stays at 0.
        if (how == End::Refused) win::setData(btn, win::WindowData::bWhen, rt::nativeBlock([](rt::Frame&) { return Value::logical(false); }));
        try {
            rt::send(btn, "Click");
        } catch (const rt::BreakSignal&) {
        }
        EXPECT_EQ(runs, how == End::Refused ? 0 : 1);
        EXPECT_FALSE(win::getData(btn, win::ButtonData::lProcessing).asLogical());
        // The second click needs a working button: the refusing when-clause is removed, and the
        // raising action gives way to one that only counts. The totals are then 0 + 1 = 1 after a
        // refusal and 1 + 1 = 2 otherwise.
        win::setData(btn, win::WindowData::bWhen, Value());
        if (how == End::Raising) win::setData(btn, win::ButtonData::bAction, counting(runs));
        rt::send(btn, "Click");
        EXPECT_EQ(runs, how == End::Refused ? 1 : 2) << static_cast<int>(how);
    }
}

// The script does not end the dialog on the first run of the action. It pauses first, so that a
// second click caused by the same key press has a chance to raise the count above 1.
TEST(Buttons, EnterOnAFocusedButtonClicksItOnce) {
    Value dlg = newDialog(200, 100);
    int runs = 0;
    Value btn = newButton(dlg, "&Aceptar", counting(runs), 20);
    GuiScript script;
    script.waitUntil([&] { return win::windowOf(btn) && IsWindowVisible(win::windowOf(dlg)); })
        .then([&] {
            SetFocus(win::windowOf(btn));
            // Sent straight to the button, so the key reaches the button's own handling without
            // passing through the dialog's message loop.
            SendMessageW(win::windowOf(btn), WM_KEYDOWN, VK_RETURN, 1);
        })
        .waitUntil([&] { return runs >= 1; })
        .then([] { Sleep(100); })
        .then([&] { rt::send(dlg, "End", {num(1)}); });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(runs, 1);
}

TEST(CheckBox, StartsFromItsVariableClicksAndResetsToFalse) {
    Value dlg = newDialog(220, 120);
    // Three starting values: nil, true and the number 5. The nil one must be turned into a logical
    // false as soon as its box is made, before any window exists.
    Var none, on(yes()), count(num(5));
    std::vector<Value> changes;
    // Keeps the arguments of the latest call only: the new value and the box. Since the first box
    // must still be the one recorded at the end, this also shows that the later Resets of the
    // other two did not run the change block.
    Value change = rt::nativeBlock([&](rt::Frame& f) {
        changes = {f.arg(1), f.arg(2)};
        return Value();
    });
    auto box = [&](const Var& v, int top) {
        return make("TCHECKBOX", "New", 18,
                    {{1, num(top)}, {2, num(10)}, {3, text("Activo")}, {4, v.block()}, {5, dlg}, {6, num(100)},
                     {7, num(20)}, {9, change}, {15, yes()}});
    };
    Value first = box(none, 5), second = box(on, 30), third = box(count, 55);
    EXPECT_TRUE((*none).isLogical() && !(*none).asLogical());
    bool startedRight = false, resetCleared = false;
    GuiScript script;
    script.waitUntil([&] { return win::windowOf(third) && IsWindowVisible(win::windowOf(dlg)); })
        .then([&] {
            // The states are read into plain flags while the dialog is open, because the windows
            // are gone by the time the checks after runModal are made.
            startedRight = !checked(first) && checked(second);
            guitest::clickButton(win::windowOf(first));
        })
        .waitUntil([&] { return !changes.empty(); })
        .then([&] {
            rt::send(second, "Reset");
            rt::send(third, "Reset");
            resetCleared = !checked(second);
            rt::send(dlg, "End", {num(1)});
        });
    runModal(dlg, script);
    EXPECT_TRUE(startedRight);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].asLogical());
    EXPECT_TRUE(changes[1].identical(first));
    EXPECT_TRUE((*none).asLogical());
    EXPECT_TRUE((*on).isLogical() && !(*on).asLogical());
    EXPECT_TRUE(resetCleared);
    // Reset keeps the type of a numeric variable: 5 becomes 0 and not false.
    EXPECT_EQ((*count).asInt64(), 0);
}

// The variable starts at 0, which is no radio, and is set to 1 when the group is made. Positions 9
// and -1 must leave variable, marks and change count alone, and must raise no error either.
TEST(RadMenu, StartsAtOneAndIgnoresPositionsBeyondItsRadios) {
    Value dlg = newDialog(220, 140);
    Var option(num(0));
    int changes = 0;
    Value items = Value::array({text("Uno"), text("Dos"), text("Tres")});
    Value group = make("TRADMENU", "New", 18,
                       {{1, num(10)}, {2, num(10)}, {3, items}, {4, option.block()}, {5, dlg}, {7, counting(changes)},
                        {13, num(80)}, {14, num(20)}, {18, yes()}});
    EXPECT_EQ((*option).asInt64(), 1);
    bool ok = false;
    rt::testing::ErrorCapture errors;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(dlg)); }).then([&] {
        // The list counts from 0 and the options from 1, so option 2 is radios[1].
        const auto& radios = win::getData(group, win::RadMenuData::aItems).arr()->items;
        bool startMarks = checked(radios[0]) && !checked(radios[1]);
        rt::send(group, "SetOption", {num(9)});
        rt::send(group, "SetOption", {num(-1)});
        bool unchangedBeyond = (*option).asInt64() == 1 && changes == 0;
        rt::send(group, "SetOption", {num(2)});
        bool moved = (*option).asInt64() == 2 && checked(radios[1]) && !checked(radios[0]) && changes == 1;
        // With the third radio refusing, GoNext from option 2 has to pass over it and wrap round
        // to option 1. Landing on 3 or staying on 2 would both fail the check.
        win::setData(radios[2], win::WindowData::bWhen, rt::nativeBlock([](rt::Frame&) { return Value::logical(false); }));
        rt::send(group, "GoNext");   // skips the third, whose when-clause is false
        ok = startMarks && unchangedBeyond && moved && (*option).asInt64() == 1;
        rt::send(dlg, "End", {num(1)});
    });
    runModal(dlg, script);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(errors.errors.empty());
}

TEST(Labels, ShowTheValueThroughThePictureAndRefreshReadsTheBlockAgain) {
    Value dlg = newDialog(220, 100);
    Var code(text("1234"));
    // The block returns whatever code holds at the time of the call, so replacing the held value
    // changes nothing on screen until Refresh runs the block again. The picture @R 99-99 puts the
    // dash in without it being part of the value: "1234" shows as "12-34".
    Value say = make("TSAY", "New", 21,
                     {{1, num(2)}, {2, num(3)}, {3, rt::nativeBlock([&](rt::Frame&) { return *code; })}, {4, dlg},
                      {5, text("@R 99-99")}, {13, num(50)}, {14, num(12)}});
    EXPECT_EQ(rt::send(say, "cGenPrg").str(), "\r\n   @  32,  18 SAY \"12-34\" SIZE  49,  11 PIXEL OF oWnd\r\n");
    std::string shown, refreshed;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(dlg)); }).then([&] {
        shown = guitest::textOf(win::windowOf(say));
        *code.held = text("5678");
        rt::send(say, "Refresh");
        refreshed = guitest::textOf(win::windowOf(say));
        rt::send(dlg, "End", {num(1)});
    });
    runModal(dlg, script);
    EXPECT_EQ(shown, "12-34");
    EXPECT_EQ(refreshed, "56-78");
}

TEST(Buttons, SourceLineAndBitmapButtonSize) {
    // Position 11, the pixel flag, is left out here, so row 1 and column 2 are converted and come
    // out as 18 and 12 in the source line. The size of 40 by 14 is written as 41 by 15.
    Value btn = make("TBUTTON", "New", 18, {{1, num(1)}, {2, num(2)}, {3, text("&Ok")}, {4, newDialog(100, 60)}, {6, num(40)}, {7, num(14)}});
    EXPECT_EQ(rt::send(btn, "cGenPrg").str(),
              "\r\n   @  18,  12 BUTTON \"&Ok\" SIZE  41,  15 PIXEL OF oWnd ;\r\n      ACTION MsgInfo( \"Not defined yet!\" )\r\n");
    // A 16 x 16 bitmap and no size: the button is 25 x 25.
    std::string bmp(54 + 16 * 16 * 3, '\0');
    // Writes a number lowest byte first, as the bitmap headers need. The file size is 54 + 768 =
    // 822, or hex 336, and is stored as the bytes 36 03 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    // The pixels start at 54, after a file header of 14 bytes and an info header of 40. A row
    // takes 16 * 3 = 48 bytes, already a multiple of 4, so no padding is needed.
    put32(10, 54);
    put32(14, 40);
    put32(18, 16);
    put32(22, 16);
    bmp[26] = 1;
    bmp[28] = 24;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the button loads it.
    std::ofstream("boton16.bmp", std::ios::binary).write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
    Value bb = make("TBUTTONBMP", "New", 19, {{1, num(0)}, {2, num(0)}, {4, newDialog(100, 60)}, {11, yes()}, {19, text("boton16.bmp")}});
    EXPECT_EQ(win::getData(bb, win::WindowData::nRight).asInt64() - win::getData(bb, win::WindowData::nLeft).asInt64(), 25);
    EXPECT_EQ(win::getData(bb, win::WindowData::nBottom).asInt64() - win::getData(bb, win::WindowData::nTop).asInt64(), 25);
    rt::send(bb, "LoadBitmap", {Value()});   // the bitmap goes with the button's next picture
    EXPECT_EQ(win::getData(bb, win::ButtonBmpData::hBitmap).asInt64(), 0);
}

TEST(ControlArguments, AWrongTypeIsAnArgumentErrorNamingTheClass) {
    // Each row puts one value of the wrong type at position at, counted from 1, in a list of count
    // arguments. The operation expected in the error is the class and method in capitals.
    struct Case {
        const char* cls;
        const char* method;
        int count, at;
        Value wrong;
        const char* operation;
    };
    const Case cases[] = {
        {"TSAY", "New", 21, 4, num(3), "TSAY:NEW"},
        {"TRSAY", "New", 19, 1, text("x"), "TRSAY:NEW"},
        {"TBUTTON", "New", 18, 1, text("x"), "TBUTTON:NEW"},
        {"TBUTTONBMP", "ReDefine", 13, 2, num(1), "TBUTTONBMP:REDEFINE"},
        {"TCHECKBOX", "ReDefine", 12, 2, num(1), "TCHECKBOX:REDEFINE"},
        {"TRADIO", "New", 19, 6, text("1"), "TRADIO:NEW"},
        {"TRADMENU", "New", 18, 3, text("a"), "TRADMENU:NEW"},
        {"TGROUP", "New", 12, 5, num(1), "TGROUP:NEW"},
        {"TMETER", "New", 17, 4, text("x"), "TMETER:NEW"},
        {"TVMETER", "New", 18, 15, num(1), "TVMETER:NEW"},
        {"TSCROLLBAR", "New", 22, 3, text("a"), "TSCROLLBAR:NEW"},
        {"TFOLDER", "New", 16, 3, num(1), "TFOLDER:NEW"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts apart, so exactly one error must come from
        // this call alone.
        rt::testing::ErrorCapture errors;
        make(c.cls, c.method, c.count, {{c.at, c.wrong}});
        ASSERT_EQ(errors.errors.size(), 1u) << c.operation;
        EXPECT_EQ(errors.last(rt::ErrField::Operation).str(), c.operation);
        EXPECT_EQ(errors.last(rt::ErrField::GenCode).asInt64(), rt::eg::Arg) << c.operation;
    }
    // Made without arguments, which must be accepted. The capture starts only afterwards, so the
    // single error counted belongs to SetOption, which takes a number and is given the text "2".
    Value group = make("TRADMENU", "Define", 4, {});
    rt::testing::ErrorCapture errors;
    rt::send(group, "SetOption", {text("2")});
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.last(rt::ErrField::Operation).str(), "TRADMENU:SETOPTION");
}

}  // namespace buttons_test
