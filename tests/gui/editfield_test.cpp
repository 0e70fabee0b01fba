// The edit field (TGet) in a dialog: typing under pictures, leaving and validating, pastes
// through the get object, the inner button, the spinner, wrong arguments.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/objdata.h"
#include "source/base/clipboard.h"
#include "source/winapi/gdi.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/runtime/error_capture.h"

namespace editfield_test {

using rt::Value;
using namespace guitest;
using namespace guitest::edits;

// Drives edit fields on a real dialog. A test binds fields to shared variables, queues a script of
// waits and actions, and runs the dialog modally; the steps capture texts and focus while it is
// up, and the checks come after it has closed. The steps hold the test's locals by reference, so
// these have to outlive runModal, and the last step ends the dialog so that runModal returns.
// Dates are built here and compared by their julian day number.
Value date(int y, int m, int d) { return Value::date(rt::julianFromYMD(y, m, d)); }

// No Tab is posted: the eighth digit fills the last position, and that alone takes the focus to
// field 102. The second date, 31 February, is refused with a beep and the focus ends up in 101
// again.
TEST(EditField, ADateTypedOverItsPictureMovesOnAndABadOneBeepsAndStays) {
    DateFormat dayFirst("dd-mm-yyyy");
    BeepRecorder beeps;
    Value dlg = editDialog();
    auto d = std::make_shared<Value>(Value::date(0));
    Value field = redefineGet(dlg, 101, variable(d), "99-99-9999");
    // A second field gives the focus somewhere to go; without it, leaving 101 could not be seen.
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
    std::string shown;
    Value afterFirst;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] { typeText(GetDlgItem(hDlg, 101), L"31012024"); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] {
            // The text and the variable are read here, before the second date is typed over the
            // first.
            shown = textOf(GetDlgItem(hDlg, 101));
            afterFirst = *d;
            SetFocus(GetDlgItem(hDlg, 101));
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] { typeText(GetDlgItem(hDlg, 101), L"31022024"); })
        .waitUntil([&] { return beeps.count > 0 && GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(shown, "31-01-2024");
    EXPECT_EQ(afterFirst.julian(), date(2024, 1, 31).julian());
    // The refused date has not reached the variable, which still holds the one accepted before.
    EXPECT_EQ(d->julian(), date(2024, 1, 31).julian());
    EXPECT_EQ(beeps.count, 1);
}

// The field has two faces: plain digits while it has the focus, the picture's separators once it
// has lost it. The letter is posted in one step and its effect read in the next, because a posted
// key is handled only when the message loop gets to it.
TEST(EditField, ANumberEditsWithoutThousandsSeparatorsAndShowsThemAfter) {
    Value dlg = editDialog();
    auto n = std::make_shared<Value>(Value::integer(0));
    redefineGet(dlg, 101, variable(n), "999,999.99");
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
    std::string whileFocused, afterLetter, after;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            whileFocused = textOf(GetDlgItem(hDlg, 101));
            typeText(GetDlgItem(hDlg, 101), L"x");
        })
        .then([&] {
            afterLetter = textOf(GetDlgItem(hDlg, 101));
            typeText(GetDlgItem(hDlg, 101), L"1234.56");
            postKey(GetDlgItem(hDlg, 101), VK_TAB);
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] {
            after = textOf(GetDlgItem(hDlg, 101));
            endDialog(dlg);
        });
    runModal(dlg, script);
    EXPECT_EQ(whileFocused.find(','), std::string::npos);
    EXPECT_EQ(afterLetter, whileFocused);
    // 1,234.56 takes eight characters, so two spaces in front fill the picture's width of ten.
    EXPECT_EQ(after, "  1,234.56");
    // The caption the field shows is the one TRANSFORM gives.
    EXPECT_EQ(after, rt::runtime().call("TRANSFORM", {Value::number(1234.56, 2), Value::string("999,999.99")}).str());
    EXPECT_DOUBLE_EQ(n->asDouble(), 1234.56);
}

TEST(EditField, AnUpperCasePictureTurnsAccentedLettersToCapitals) {
    Value dlg = editDialog();
    auto c = std::make_shared<Value>(Value::string("          "));
    redefineGet(dlg, 101, variable(c), "@!");
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            typeText(GetDlgItem(hDlg, 101), L"\u00f1and\u00fa");   // UTF-16, as the system sends it
            postKey(GetDlgItem(hDlg, 101), VK_TAB);
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    // The buffer keeps the variable's width of ten: five letters typed over spaces leave five
    // spaces behind them.
    EXPECT_EQ(c->str(), std::string(rt::uiText<u8"ÑANDÚ">) + "     ");
}

// Pastes and cuts go through the get object: the picture refuses what does not fit, literals
// stay where they are, a password field edits its buffer, never its marks.
TEST(EditField, PastesAndCutsEditTheBufferUnderThePicture) {
    DateFormat dayFirst("dd-mm-yyyy");
    Value dlg = editDialog();
    auto d = std::make_shared<Value>(date(2024, 1, 31));
    auto secret = std::make_shared<Value>(Value::string("      "));
    Value field = redefineGet(dlg, 101, variable(d), "99-99-9999");
    Value password = redefineGet(dlg, 102, variable(secret));
    win::setData(password, "lPassword", Value::logical(true));
    std::string afterLetters, afterDigits;
    HWND hDlg = nullptr;
    // The clipboard is emptied before it is filled and closed before WM_PASTE, because the field
    // has to open it in turn. The message is sent, not posted, so the field's text can be read as
    // soon as paste returns.
    auto paste = [&](int id, const char* text) {
        OpenClipboard(hDlg);
        EmptyClipboard();
        win::clipboard::putText(text);
        CloseClipboard();
        SendMessageW(GetDlgItem(hDlg, id), WM_PASTE, 0, 0);
    };
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            // Letters do not fit a 9 of the picture, so this paste leaves the date as it was. The
            // next one puts 15 over the 31 and passes no further than the day.
            paste(101, "abc");
            afterLetters = textOf(GetDlgItem(hDlg, 101));
            paste(101, "15");
            afterDigits = textOf(GetDlgItem(hDlg, 101));
            // Leaving the field stores the edited date in its variable and makes the password
            // field the current one.
            SetFocus(GetDlgItem(hDlg, 102));
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] {
            paste(102, "ab");
            // The buffer holds ab and four spaces at this point. Cutting the first position moves
            // the b to the front, and a space at the end makes up the width of six.
            SendMessageW(GetDlgItem(hDlg, 102), EM_SETSEL, 0, 1);
            SendMessageW(GetDlgItem(hDlg, 102), WM_CUT, 0, 0);
            endDialog(dlg);
        });
    runModal(dlg, script);
    EXPECT_EQ(afterLetters, "31-01-2024");
    EXPECT_EQ(afterDigits, "15-01-2024");
    EXPECT_EQ(d->julian(), date(2024, 1, 15).julian());
    EXPECT_EQ(secret->str(), "b     ");
}

TEST(EditField, AFalseValidKeepsTheFocusAndATrueOneLetsItGo) {
    Value dlg = editDialog();
    Value field = redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("abc   "))));
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("      "))));
    bool ok = false;
    int asked = 0;
    // The block answers with whatever ok holds when it is asked, so one block refuses the first
    // Tab and accepts the second. The count tells the script which of the two answers has been
    // given.
    win::setData(field, "bValid", rt::nativeBlock([&](rt::Frame&) {
        ++asked;
        return Value::logical(ok);
    }));
    // Starts at a value the check does not accept, so a step that did not run cannot pass for a
    // key set back to 0.
    int64_t lastKeyAfterRefusal = -1;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] { postKey(GetDlgItem(hDlg, 101), VK_TAB); })
        .waitUntil([&] { return asked == 1 && GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] {
            // Read before the next Tab is posted, while the dialog still shows what the refusal
            // left: the last key is back at 0.
            lastKeyAfterRefusal = win::getData(dlg, "nLastKey").asInt64();
            // The answer changes before the key is posted, so the second validation finds it true.
            ok = true;
            postKey(GetDlgItem(hDlg, 101), VK_TAB);
        })
        .waitUntil([&] { return asked == 2 && GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(lastKeyAfterRefusal, 0);
}

TEST(EditField, TheActionButtonRunsItsBlockAndGivesTheFocusBack) {
    Value dlg = editDialog();
    Value field = redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("abc   "))));
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("      "))));
    Value ranWith;
    bool refused = false;
    win::setData(field, "bAction", rt::nativeBlock([&](rt::Frame& f) {
        ranWith = f.arg(1);
        return Value();
    }));
    // A validation that refuses whenever it is asked. The flag has to stay false, which shows that
    // moving the focus from the field to its own button does not validate the field.
    win::setData(field, "bValid", rt::nativeBlock([&](rt::Frame&) {
        refused = true;
        return Value::logical(false);
    }));
    std::string caption;
    HWND hDlg = nullptr, button = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            // The button is looked up once the dialog is up, through the field's oBtn. It takes
            // the focus before the click, as it would under the mouse, so the field really loses
            // it.
            button = win::windowOf(win::getData(field, "oBtn"));
            caption = textOf(button);
            SetFocus(button);
            clickButton(button);
        })
        .waitUntil([&] { return ranWith.isObject() && GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_EQ(caption, "...");
    // The block's first argument is the field object itself, not a copy. The type is checked first
    // because obj() is meant for objects.
    EXPECT_TRUE(ranWith.isObject() && ranWith.obj() == field.obj());
    EXPECT_FALSE(refused);
}

// The part of the value that is stepped depends on where the caret is, so each field gets its
// position before the key. Page Down steps upwards here: January to February, and 1.50 to 1.51.
TEST(EditField, TheSpinnerStepsTheMonthAndTheDecimalUnderTheCaretWithinTheBound) {
    DateFormat dayFirst("dd-mm-yyyy");
    Value dlg = editDialog();
    auto d = std::make_shared<Value>(date(2024, 1, 31));
    auto n = std::make_shared<Value>(Value::number(1.5, 2));
    Value day = redefineGet(dlg, 101, variable(d), "99-99-9999", true);
    Value amount = redefineGet(dlg, 102, variable(n), "999.99", true);
    // The bound lies one hundredth above the starting 1.50, so the first step reaches it and the
    // second, to 1.52, has to be refused.
    win::setData(amount, "bMax", rt::nativeBlock([](rt::Frame&) { return Value::number(1.51, 2); }));
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            // Positions count from 1: in 31-01-2024 the fifth is the second digit of the month. A
            // month after 31 January there is no 31st, so the day falls back to the 29th, 2024
            // being a leap year.
            rt::send(day, "SetPos", {Value::integer(5)});
            postKey(GetDlgItem(hDlg, 101), VK_NEXT);
        })
        .waitUntil([&] { return d->julian() == date(2024, 2, 29).julian(); })
        .then([&] { SetFocus(GetDlgItem(hDlg, 102)); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] {
            rt::send(amount, "SetPos", {Value::integer(7)});   // after the second decimal
            postKey(GetDlgItem(hDlg, 102), VK_NEXT);
            postKey(GetDlgItem(hDlg, 102), VK_NEXT);           // past bMax: kept
        })
        .waitUntil([&] { return n->asDouble() > 1.505; })
        .then([] { Sleep(100); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(d->julian(), date(2024, 2, 29).julian());
    // The script waits for more than 1.505, halfway between the start and the bound, then a little
    // longer, so that a second step going past the bound would show here.
    EXPECT_DOUBLE_EQ(n->asDouble(), 1.51);
}

// The variable holds six spaces, not an empty text. While the field is without the focus its
// window text is empty, and with the focus the six spaces are there to be typed over.
TEST(EditField, AnEmptyFieldWithACueTextShowsNothingUntilItHasTheFocus) {
    Value dlg = editDialog();
    redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("abc   "))));
    Value cued = redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("      "))));
    win::setData(cued, "cCueText", Value::string("Nombre"));
    // Neither expected text is a question mark, so a step that did not run makes the checks fail.
    std::string unfocused = "?", focused = "?";
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            unfocused = textOf(GetDlgItem(hDlg, 102));
            SetFocus(GetDlgItem(hDlg, 102));
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] {
            focused = textOf(GetDlgItem(hDlg, 102));
            endDialog(dlg);
        });
    runModal(dlg, script);
    EXPECT_EQ(unfocused, "");
    EXPECT_EQ(focused, "      ");
}

TEST(EditField, AScreenshotShowsTheValuesAndTheActionButtonInsideItsField) {
    DateFormat dayFirst("dd-mm-yyyy");
    Value dlg = editDialog();
    Value field = redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("Hola      "))));
    // The block does nothing; having one is what gives the field its inner button.
    win::setData(field, "bAction", rt::nativeBlock([](rt::Frame&) { return Value(); }));
    redefineGet(dlg, 102, variable(std::make_shared<Value>(date(2024, 1, 31))));
    int colours = 0;
    bool inside = false;
    // GetPixel also gives this value when it fails, so neither the start nor a failed read can
    // match the window colour.
    COLORREF disabledPaper = CLR_INVALID;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            RECT f{}, b{};
            GetWindowRect(GetDlgItem(hDlg, 101), &f);
            GetWindowRect(win::windowOf(win::getData(field, "oBtn")), &b);
            // The left edge has to be strictly inside, which leaves the field some room for its
            // text; the other three edges may touch the field's.
            inside = b.left > f.left && b.right <= f.right && b.top >= f.top && b.bottom <= f.bottom;
        })
        .waitUntil([&] { return (colours = saveShown(hDlg, "editfields.bmp")) > 3; })
        // A disabled field paints in the system's grey text on the window colour, sampled once
        // the display shows its repaint.
        .then([&] { EnableWindow(GetDlgItem(hDlg, 102), FALSE); })
        .waitUntil([&] {
            HWND off = GetDlgItem(hDlg, 102);
            RECT r{};
            GetClientRect(off, &r);
            // Three pixels in from the right edge at half height: the date is drawn from the left,
            // so the point falls on paper, not on a letter.
            POINT corner{r.right - 3, r.bottom / 2};
            ClientToScreen(off, &corner);
            // A null window gives the context of the whole screen, hence the conversion to screen
            // coordinates. What is read is what the display shows, and the wait repeats until the
            // repaint has got there.
            win::gdi::WindowContext screen(nullptr);
            disabledPaper = GetPixel(screen, corner.x, corner.y);
            return disabledPaper == GetSysColor(COLOR_WINDOW);
        })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_TRUE(inside);
    EXPECT_GT(colours, 3);
    EXPECT_EQ(disabledPaper, GetSysColor(COLOR_WINDOW));
}

TEST(EditField, AWrongArgumentIsAnArgumentErrorNamingTheClass) {
    // Has to exist before the faulty call, so that the error is recorded and the test goes on
    // after it.
    rt::testing::ErrorCapture capture;
    Value get = rt::runtime().call("TGET");
    std::vector<Value> args(33);
    // New takes the picture as its seventh argument, while ReDefine takes it as its fifth; the
    // rest stay nil.
    args[6] = Value::integer(5);   // a number where the picture goes
    rt::send(get, "New", std::span<const Value>(args));
    // Stops the test if nothing was recorded, because the next lines read the last error.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::Description).str(), "Argument error");
    EXPECT_NE(capture.last(rt::ErrField::Operation).str().find("TGET"), std::string::npos);
}

TEST(EditField, AMissingTemplateItemIsReportedByItsIdAndTheDialogStillWorks) {
    rt::testing::ErrorCapture capture;
    Value dlg = editDialog();
    auto c = std::make_shared<Value>(Value::string("abc   "));
    // The template has no item 999. Both fields share one variable, so the check at the end also
    // shows that the missing one did not disturb it.
    redefineGet(dlg, 999, variable(c));
    redefineGet(dlg, 101, variable(c));
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] { typeText(GetDlgItem(hDlg, 101), L"x"); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    ASSERT_FALSE(capture.errors.empty());
    // If the first error is not an object the operation is taken as an empty text, and the checks
    // below fail instead of reading a field that is not there.
    std::string op = capture.errors.front().isObject() ? rt::errorField(capture.errors.front(), rt::ErrField::Operation).str() : "";
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the text begins with the prefix.
    EXPECT_EQ(op.rfind("No: ", 0), 0u);
    EXPECT_NE(op.find("999"), std::string::npos);
    // The x replaced the first character instead of pushing the others along, and it reached the
    // variable although the focus did not move to another field before the end.
    EXPECT_EQ(c->str(), "xbc   ");
}

// A get object is worked without a dialog: SetFocus gives it a buffer, Insert changes the buffer,
// and Assign stores it in the variable.
TEST(EditField, LxGetNewMakesAGetThatDrawsNothing) {
    auto c = std::make_shared<Value>(Value::string("hola"));
    Value g = rt::runtime().call("LXGETNEW", {Value::integer(20), Value::integer(20), variable(c), Value(), Value::string("@!")});
    EXPECT_TRUE(rt::isKindOf(g, "GET"));
    rt::send(g, "SetFocus");
    rt::send(g, "Insert", {Value::string("x")});
    // The x becomes a capital under the picture and pushes hola to the right. The width stays at
    // four, so the last letter drops off.
    EXPECT_EQ(rt::send(g, "Buffer").str(), "XHOL");
    rt::send(g, "Assign");
    EXPECT_EQ(c->str(), "XHOL");
}


namespace editfield_test {

// Changes the key table of the calling thread, which GetKeyState reads; it works because the
// dialog runs on the test's own thread. The table is read first so that the other keys keep their
// state, and 0x80 is the bit for a key held down. It stays set until it is called with false.
void setShift(bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Up one year from 29 February 2024 there is no such day, so the date becomes 28 February 2025.
// Down again it is 28 February 2024: the lost day does not come back, which tells a real round
// trip from a step that did nothing.
TEST(EditField, TheSpinnersBarIsAScrollBarObjectAndAYearStepFrom29FebruaryGivesThe28th) {
    DateFormat dayFirst("dd-mm-yyyy");
    Value dlg = editDialog();
    auto d = std::make_shared<Value>(date(2024, 2, 29));
    Value day = redefineGet(dlg, 101, variable(d), "99-99-9999", true);
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
    std::string barClass;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] {
            barClass = rt::className(rt::send(day, "oVScroll"));
            // In 29-02-2024 the year takes positions 7 to 10.
            rt::send(day, "SetPos", {Value::integer(7)});   // the year
            SendMessageW(GetDlgItem(hDlg, 101), WM_VSCROLL, SB_LINEUP, 0);   // the bar's upper arrow
        })
        .waitUntil([&] { return d->julian() != date(2024, 2, 29).julian(); })
        .then([&] { SendMessageW(GetDlgItem(hDlg, 101), WM_VSCROLL, SB_LINEDOWN, 0); })
        .waitUntil([&] { return d->julian() == date(2024, 2, 28).julian(); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(barClass, "TSCROLLBAR");
    EXPECT_EQ(d->julian(), date(2024, 2, 28).julian());
}

// A character typed onto the full field changes nothing: the caret is past the last position.
TEST(EditField, WithConfirmOnTypingIntoTheLastPositionKeepsTheFocusAndAFurtherKeyChangesNothing) {
    // The setting belongs to the whole runtime, so the old value is kept and put back before the
    // checks.
    const bool confirm = std::exchange(rt::runtime().settings.confirm, true);
    Value dlg = editDialog();
    // Two spaces under a picture of two digits: the second key already fills the field.
    auto code = std::make_shared<Value>(Value::string("  "));
    redefineGet(dlg, 101, variable(code), "99");
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
    bool stayed = false;
    std::string shown;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] { typeText(GetDlgItem(hDlg, 101), L"42"); })
        .waitUntil([&] { return textOf(GetDlgItem(hDlg, 101)) == "42"; })
        .then([&] { typeText(GetDlgItem(hDlg, 101), L"7"); })
        .then([] { Sleep(200); })
        .then([&] {
            // An ignored key leaves no sign to wait for, so the focus and the text are read after
            // a pause long enough for the 7 to be handled.
            stayed = GetFocus() == GetDlgItem(hDlg, 101);
            shown = textOf(GetDlgItem(hDlg, 101));
            endDialog(dlg);
        });
    runModal(dlg, script);
    rt::runtime().settings.confirm = confirm;
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, "42");
}

// The field has to be changed first: the x makes the block run, and its nil answer is what is in
// force when Shift+Tab arrives. Tab alone then leaves the field in spite of the same answer.
TEST(EditField, ShiftTabWithAChangeBlockAnsweringNilKeepsTheFocusAndTabMovesOn) {
    Value dlg = editDialog();
    Value first = redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("abc   "))));
    redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
    int changes = 0;
    win::setData(first, "bChange", rt::nativeBlock([&](rt::Frame&) {
                     ++changes;
                     return Value();
                 }));
    bool keptAfterShiftTab = false;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return focusIsOn(hDlg, 101); })
        .then([&] { typeText(GetDlgItem(hDlg, 101), L"x"); })
        .waitUntil([&] { return changes > 0; })
        .then([&] {
            // What counts is the state of Shift when the posted Tab is handled, not when it is
            // posted, so it stays down through the pause and is released in the step after.
            setShift(true);
            postKey(GetDlgItem(hDlg, 101), VK_TAB, L'\t');
        })
        .then([] { Sleep(200); })
        .then([&] {
            setShift(false);
            keptAfterShiftTab = GetFocus() == GetDlgItem(hDlg, 101);
            postKey(GetDlgItem(hDlg, 101), VK_TAB, L'\t');
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    // Released again here in case the script timed out with Shift still down; later tests on this
    // thread would otherwise find it held.
    setShift(false);
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(keptAfterShiftTab);
}

// Sets the general Ctrl key and the left one together, so that code asking for either sees the
// same state. As with setShift, the caller has to release it.
void setCtrl(bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Ctrl+A selects the whole buffer, so what is typed next replaces the value: a date under its
// picture and a text.
TEST(EditField, CtrlASelectsTheWholeBufferAndTypingReplacesIt) {
    DateFormat dayFirst("dd-mm-yyyy");
    struct Case {
        const char* picture;
        Value start;
        const wchar_t* typed;
        std::string shown;
    };
    const Case cases[] = {
        {"99-99-9999", date(2026, 1, 16), L"31012026", "31-01-2026"},
        {"@!", Value::string("PEREZ     "), L"gomez", "GOMEZ     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Value dlg = editDialog();
        auto v = std::make_shared<Value>(c.start);
        redefineGet(dlg, 101, variable(v), c.picture);
        redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
        // Starting values that are not the expected selection, so the wait cannot succeed before
        // the field has answered.
        DWORD from = 1, to = 0;
        std::string shown;
        HWND hDlg = nullptr;
        GuiScript script;
        script.waitUntil([&] { return focusIsOn(hDlg, 101); })
            .then([&] {
                PostMessageW(GetDlgItem(hDlg, 101), WM_KEYDOWN, VK_END, 1);   // the caret away from the start
                setCtrl(true);
                postKey(GetDlgItem(hDlg, 101), 'A');
            })
            // The selection read until it shows the whole field (bounded by the script).
            .waitUntil([&] {
                // Both values are ten characters wide, so a whole selection runs from 0 to 10.
                SendMessageW(GetDlgItem(hDlg, 101), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
                return from == 0u && to == 10u;
            })
            .then([&] {
                // Ctrl is released before the new text and the Tab, which would otherwise arrive
                // as keys pressed with Ctrl.
                setCtrl(false);
                typeText(GetDlgItem(hDlg, 101), c.typed);
                postKey(GetDlgItem(hDlg, 101), VK_TAB, L'\t');
            })
            .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
            .then([&] {
                shown = textOf(GetDlgItem(hDlg, 101));
                endDialog(dlg);
            });
        runModal(dlg, script);
        // Covers a script that timed out before its own release, so the next case starts with Ctrl
        // up.
        setCtrl(false);
        EXPECT_FALSE(script.timedOut());
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 10u);
        // For the text case, gomez in capitals is followed by five spaces; had the selection been
        // ignored, letters of the old value or its position would show.
        EXPECT_EQ(shown, c.shown);
        if (c.start.isDate()) {
            EXPECT_EQ(v->julian(), date(2026, 1, 31).julian());
        } else {
            EXPECT_EQ(v->str(), c.shown);
        }
    }
}

}  // namespace editfield_test

// A date that is not in the calendar typed to the last position keeps the focus in the field
// whatever control comes next (a multi-line field, a drop-down list, a button: none of them a
// library field that would validate it back), and the typed text stays there to be mended;
// the variable keeps its date.
TEST(EditField, AnImpossibleDateTypedToItsEndKeepsTheFocusWhateverComesNext) {
    DateFormat dayFirst("dd-mm-yyyy");
    struct Case {
        const char* next;
        std::vector<int> disabled;   // the controls between the field and the next one
        int nextId;
    };
    // Each case disables the controls that come between field 103 and the one it is after. For the
    // drop-down list, 104 and 201 are off, so the next stop is 202.
    const Case cases[] = {
        {"multi-line field", {}, 104},
        {"drop-down list", {104, 201}, 202},
        {"button", {104, 201, 202, 203}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // Made anew for each case, so the count starts from 0 and the wait for a beep cannot be
        // met by the case before.
        BeepRecorder beeps;
        Value dlg = editDialog();
        auto d = std::make_shared<Value>(date(2026, 1, 16));
        redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("          "))));
        redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::string("          "))));
        redefineGet(dlg, 103, variable(d), "99-99-9999");
        // The next control a dialog item of the library (as the screens' kit makes them).
        rt::send(rt::runtime().call("TDLGITEM"), "Redefine", {Value::integer(c.nextId), dlg});
        bool nextWasReady = false, stayed = false;
        std::string shown;
        HWND hDlg = nullptr;
        GuiScript script;
        script.waitUntil([&] { return focusIsOn(hDlg, 101); })
            .then([&] {
                for (int id : c.disabled) EnableWindow(GetDlgItem(hDlg, id), FALSE);
                // Checks the ground of the case: if the tab order led elsewhere, a kept focus
                // would say nothing about the control named.
                nextWasReady = GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, 103), FALSE) == GetDlgItem(hDlg, c.nextId);
                SetFocus(GetDlgItem(hDlg, 103));
                // Home puts the caret on the first position, so the eight digits cover the whole
                // date.
                postKey(GetDlgItem(hDlg, 103), VK_HOME);
            })
            .then([&] { typeText(GetDlgItem(hDlg, 103), L"31022024"); })
            .waitUntil([&] { return beeps.count > 0; })
            // The refusal read until it shows: the focus given back, the text kept as typed.
            .waitUntil([&] {
                // Both are stored at every try, so after a timeout the checks show the last state
                // seen.
                stayed = GetFocus() == GetDlgItem(hDlg, 103);
                shown = textOf(GetDlgItem(hDlg, 103));
                return stayed && shown == "31-02-2024";
            })
            .then([&] {
                for (int id : c.disabled) EnableWindow(GetDlgItem(hDlg, id), TRUE);
                endDialog(dlg);
            });
        runModal(dlg, script);
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(nextWasReady);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(shown, "31-02-2024");
        EXPECT_EQ(d->julian(), date(2026, 1, 16).julian());
    }
}

}  // namespace editfield_test
