// The ready-made waits and the one-value dialog: the box MSGRUN shows while its block runs
// (painted first, closed however the block ends), STOPUNTIL's condition tested without any
// message arriving, WAITSECONDS, and MSGGET confirmed and cancelled.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"

namespace waits_test {

using rt::Value;
using namespace guitest;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;

// The box of this thread showing that text: a dialog with a static child of that text.
HWND boxShowing(const std::string& shown) {
    // Carries the wanted text into the enumeration and the window found out of it. The callback is
    // a plain function pointer and cannot capture, so both travel through its LPARAM.
    struct Search {
        const std::string* text;
        HWND box;
    } search{&shown, nullptr};
    // Only top-level windows of the calling thread are visited, so an equal text in another thread
    // or program does not count.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            auto* s = reinterpret_cast<Search*>(l);
            HWND label = findChild(h, L"Static");
            // TRUE goes on to the next window and FALSE ends the enumeration, so the first visible
            // match wins.
            if (!IsWindowVisible(h) || !label || textOf(label) != *s->text) return TRUE;
            s->box = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Null when no visible box has the text, which callers also use to check that a box is gone.
    return search.box;
}

// The block runs inside MSGRUN, so the box has to be found and sampled there; after the call only
// its absence can be checked. More than one colour in the capture means that something was drawn
// on it.
TEST(MsgRun, TheBoxShowsItsTextWhileTheBlockRunsAndGoesAfter) {
    HWND seen = nullptr;
    int colours = 0;
    call("MSGRUN", {text("Calculando la nomina"), Value(), rt::nativeBlock([&](rt::Frame& f) {
                        EXPECT_TRUE(f.arg(1).isObject());
                        seen = boxShowing("Calculando la nomina");
                        // The display shows the box's paint some time later: read until it
                        // does, bounded, serving no message (the box painted before the block).
                        const ULONGLONG end = GetTickCount64() + 5000;
                        while (seen && (colours = saveShown(seen, "msgrun.bmp")) <= 1 && GetTickCount64() < end) Sleep(20);
                        // The block's own result plays no part here; what it saw leaves through
                        // the captured variables.
                        return Value();
                    })});
    ASSERT_TRUE(seen) << "no box visible inside the block";
    EXPECT_GT(colours, 1) << "the box was not painted before the block ran";
    EXPECT_FALSE(IsWindow(seen));
}

TEST(MsgRun, ATitleWiderThanTheTextSizesTheBox) {
    const std::string title = "Un titulo bastante mas largo que el texto";
    // Stays zero if the box is not found, so the width check then fails too.
    RECT r{};
    call("MSGRUN", {text("Espere"), text(title), rt::nativeBlock([&](rt::Frame&) {
                        HWND box = boxShowing("Espere");
                        if (box) GetClientRect(box, &r);
                        return Value();
                    })});
    // A client rectangle starts at 0, so right is the width. The title has 41 characters, which
    // asks for at least (41 + 4) * 7 = 315, far more than the short text would need.
    EXPECT_GE(r.right, static_cast<LONG>((title.size() + 4) * 7));
}

TEST(MsgRun, AnErrorInTheBlockStillClosesTheBox) {
    HWND seen = nullptr;
    bool caught = false;
    try {
        // The return type is spelled out because a body that only throws would be deduced as void,
        // and the block must give a Value.
        call("MSGRUN", {text("Fallara"), Value(), rt::nativeBlock([&](rt::Frame&) -> Value {
                            seen = boxShowing("Fallara");
                            throw rt::BreakSignal{num(7)};
                        })});
    } catch (const rt::BreakSignal& b) {
        // The 7 shows that the signal arriving here is the one the block threw, passed on through
        // MSGRUN with its value intact.
        caught = b.value.asInt64() == 7;
    }
    EXPECT_TRUE(caught);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(IsWindow(seen));
}

// The condition is tested before any waiting, and once it is true it is not tested again.
TEST(Waits, StopUntilReturnsAtOnceForATrueCondition) {
    int tests = 0;
    call("STOPUNTIL", {rt::nativeBlock([&](rt::Frame&) {
             ++tests;
             return Value::logical(true);
         })});
    EXPECT_EQ(tests, 1);
}

TEST(Waits, StopUntilSeesAConditionTurnTrueWithoutAnyMessage) {
    MSG m;
    // Empties the queue first, so that a message left by an earlier test cannot be what wakes the
    // wait.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    int tests = 0;
    // False twice and true the third time. A wait that tested again only after a message could
    // hang here, and one that tested past the first true would count more than 3.
    call("STOPUNTIL", {rt::nativeBlock([&](rt::Frame&) { return Value::logical(++tests >= 3); })});
    EXPECT_EQ(tests, 3);
}

TEST(Waits, WaitSecondsAndMsgWaitLastAtLeastTheirTime) {
    ULONGLONG start = GetTickCount64();
    call("WAITSECONDS", {Value::number(0.2, 1)});
    // GetTickCount64 advances in steps of some 10 to 16 ms, so the bounds lie 10 ms under the 200
    // and 300 asked for.
    EXPECT_GE(GetTickCount64() - start, 190u);
    start = GetTickCount64();
    call("MSGWAIT", {text("Un momento"), Value(), Value::number(0.3, 1)});
    EXPECT_GE(GetTickCount64() - start, 290u);
    EXPECT_EQ(boxShowing("Un momento"), nullptr);
}

// MSGGET over the value in `cell`, typing `typed` and pressing the button `button`.
bool answerMsgGet(rt::Cell& cell, const std::string& typed, const std::string& button) {
    // These are filled in by the script's steps while MSGGET is still running, so they live out
    // here and are captured by reference. The steps are queued first and take effect only inside
    // run.
    HWND dlg = nullptr;
    bool answer = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Dato")) != nullptr; })
        .then([&] {
            HWND edit = findChild(dlg, L"Edit");
            ASSERT_TRUE(edit);
            // Replaces the whole text at once without going through the keyboard, so the old value
            // need not be erased.
            SetWindowTextA(edit, typed.c_str());
            // Buttons are visited by index until findChild gives none, and the one to press is
            // picked by its caption, ampersand included.
            for (int i = 0; HWND b = findChild(dlg, L"Button", i); ++i)
                if (textOf(b) == button) clickButton(b);
        });
    script.run([&] { answer = call("MSGGET", {text("Dato"), text("Nombre:"), Value::byRef(&cell)}).asLogical(); });
    EXPECT_FALSE(script.timedOut());
    return answer;
}

// The text keeps the length it came with: the 7 letters of Beatriz are padded to the 10 of the
// original. The number comes back as a number, not as the text typed.
TEST(MsgGet, ConfirmedWritesTheEditedValueBack) {
    rt::Cell name(text("Ana       "));
    EXPECT_TRUE(answerMsgGet(name, "Beatriz", "&Ok"));
    EXPECT_EQ(name.value.str(), "Beatriz   ");
    rt::Cell amount(num(10));
    EXPECT_TRUE(answerMsgGet(amount, "1234", "&Ok"));
    EXPECT_EQ(amount.value.asInt64(), 1234);
}

TEST(MsgGet, TheFieldEditsUnderTheValuesTypeAsTheLibrarysEditField) {
    edits::DateFormat format("dd-mm-yyyy");
    rt::Cell day(Value::date(rt::julianFromYMD(2024, 1, 1)));
    // edit is shared by several steps: the first one sets it and the later ones read the same
    // field.
    HWND dlg = nullptr, edit = nullptr;
    std::string shown;
    bool answer = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Fecha")) != nullptr; })
        .then([&] {
            edit = findChild(dlg, L"Edit");
            ASSERT_TRUE(edit);
            // The typed characters are meant for a field being edited, so it takes the focus
            // before them.
            SetFocus(edit);
            edits::typeText(edit, L"3101x2024");   // the letter is refused, the dashes skipped
        })
        .waitUntil([&] { return textOf(edit) == "31-01-2024"; })
        .then([&] {
            shown = textOf(edit);
            for (int i = 0; HWND b = findChild(dlg, L"Button", i); ++i)
                if (textOf(b) == "&Ok") clickButton(b);
        });
    script.run([&] { answer = call("MSGGET", {text("Fecha"), text("Fecha:"), Value::byRef(&day)}).asLogical(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(answer);
    EXPECT_EQ(shown, "31-01-2024");
    // The variable must still hold a date, not the text of the field, before its day number is
    // compared.
    ASSERT_TRUE(day.value.isDate());
    EXPECT_EQ(day.value.julian(), rt::julianFromYMD(2024, 1, 31));
}

// MSGGET over `cell` answered from the keyboard alone: the characters typed into the field as
// a user types them, then `key` (Enter or Esc) posted to the field, as the loop receives it.
bool keyedMsgGet(rt::Cell& cell, const std::wstring& typed, UINT key) {
    HWND dlg = nullptr, edit = nullptr;
    bool answer = false;
    GuiScript script;
    // Typing waits until the field has the focus, which the script never sets itself, so the
    // dialog has to give it. The closing key is a step of its own after the characters.
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Dato")) != nullptr; })
        .waitUntil([&] { return (edit = findChild(dlg, L"Edit")) != nullptr && GetFocus() == edit; })
        .then([&] { edits::typeText(edit, typed); })
        .then([&] { postKey(edit, key); });
    script.run([&] { answer = call("MSGGET", {text("Dato"), text("Nombre:"), Value::byRef(&cell)}).asLogical(); });
    EXPECT_FALSE(script.timedOut());
    return answer;
}

TEST(MsgGet, EnterConfirmsWhatWasTypedAndEscapeKeepsTheOriginal) {
    struct Case {
        Value start;
        std::wstring typed;
        UINT key;
        bool answer;
        Value after;
    };
    // Each kind of value is both confirmed and abandoned. With Escape the typed text differs from
    // the start, so a dialog that wrote it back anyway would be noticed.
    const Case cases[] = {
        {text("Ana       "), L"Beatriz", VK_RETURN, true, text("Beatriz   ")},
        {num(10), L"1234", VK_RETURN, true, num(1234)},
        {text("Ana       "), L"Otra", VK_ESCAPE, false, text("Ana       ")},
        {num(10), L"77", VK_ESCAPE, false, num(10)},
    };
    for (const Case& c : cases) {
        // A new cell per case, because a confirmed dialog writes into it.
        rt::Cell cell(c.start);
        EXPECT_EQ(keyedMsgGet(cell, c.typed, c.key), c.answer) << rt::valueText(c.after);
        EXPECT_TRUE(rt::opExactEqual(cell.value, c.after).asLogical())
            << "expected " << rt::valueText(c.after) << ", got " << rt::valueText(cell.value);
    }
}

// The field already shows the new text when Cancel is pressed, so this checks that the variable is
// written only on confirmation.
TEST(MsgGet, CancelledLeavesTheVariableAlone) {
    rt::Cell name(text("Ana"));
    EXPECT_FALSE(answerMsgGet(name, "Otra", "&Cancel"));
    EXPECT_EQ(name.value.str(), "Ana");
}

}  // namespace waits_test
