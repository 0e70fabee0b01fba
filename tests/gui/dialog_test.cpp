// Dialogs: from RORER.DLL and from templates built in memory, modal and modeless, nesting.
#include <gtest/gtest.h>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/runtime/error_capture.h"

namespace dialog_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;

// TDialog():New(nTop, nLeft, nBottom, nRight, cTitle, cResName, hResources, ...)
Value newDialog(std::vector<Value> args) {
    // Parameters a test leaves out are filled up to twenty with default Values, so New gets a list
    // of the same length each time. The later tests index into the same layout: 5 is the resource
    // name, 16 the help id and 19 the transparency flag.
    args.resize(20);
    Value d = rt::runtime().call("TDIALOG");
    return rt::send(d, "New", std::span<const Value>(args));
}

// Activate(bLClicked, bMoved, bPainted, lCentered, bValid, lModal, bInit, ...)
void activate(const Value& dlg, bool modal, Value init = Value()) {
    // A modal call comes back only once the dialog has ended, so callers read nResult right after
    // it. A modeless call returns with the window open and leaves the message loop to somebody
    // else.
    rt::send(dlg, "Activate", {Value(), Value(), Value(), Value::logical(true), Value(), Value::logical(modal), init});
}

// A test control bound to item `id` of the dialog, whose click runs `action`.
Value redefine(const Value& dlg, int id, std::function<void()> action = nullptr) {
    // Binding happens before Activate, while no window exists yet. The block holds its own copy of
    // the action, so it can outlive this call, but whatever the action captured by reference must
    // live until the dialog has ended.
    Value c = newTestControl();
    rt::send(c, "Redefine", {num(id), dlg});
    if (action)
        win::setData(c, "bAction", rt::nativeBlock([action](rt::Frame&) {
            action();
            return Value();
        }));
    return c;
}

// The answer is zero when the library could not be set, which the first test checks. The library
// stays selected for the dialogs created afterwards, so this must run before a template is looked
// up by name.
Value rorer() { return rt::runtime().call("SETRESOURCES", {text("RORER.DLL")}); }

const std::string kTitle = rt::uiText<u8"Prueba de diálogo">;

TEST(Dialog, ResourceDialogFromTheResourceLibraryOpensAndEnds) {
    ASSERT_NE(rorer().asInt64(), 0);
    Value dlg = newDialog({Value(), Value(), Value(), Value(), Value(), text("PRUEBA")});
    // The action captures the dialog by value and ends it with 1, the number later expected in
    // nResult. Without this action the click on item 400 would not supply that result.
    redefine(dlg, 400, [dlg] { rt::send(dlg, "End", {num(1)}); });
    HWND seen = nullptr;
    GuiScript script;
    // The handle is stored by the condition itself, so the next step can use it and the test can
    // still ask, after the run, whether that window was destroyed.
    script.waitUntil([&] { return (seen = findWindow(L"#32770", kTitle)) != nullptr; })
        .then([&] {
            EXPECT_EQ(textOf(GetDlgItem(seen, 99)), "&Nombre:");
            EXPECT_EQ(classOf(GetDlgItem(seen, 101)), L"Edit");
            clickButton(GetDlgItem(seen, 400));
        });
    // Activation runs inside the script because it blocks: the steps above have to be carried out
    // while the modal dialog is open, and the checks below only hold once it has returned.
    script.run([&] { activate(dlg, true); });
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 1);
    EXPECT_FALSE(IsWindow(seen));
}

TEST(Dialog, MissingResourceRaisesError3WithTheName) {
    // The capture has to exist before activation so that the error lands in its list and can be
    // inspected. Exactly one entry is expected for creation and activation together.
    rt::testing::ErrorCapture capture;
    rorer();
    Value dlg = newDialog({Value(), Value(), Value(), Value(), Value(), text("SINPLANTILLA")});
    activate(dlg, true);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 3);
    EXPECT_EQ(capture.last(rt::ErrField::Description).str(), "Cannot create Dialog Box");
    EXPECT_NE(capture.last(rt::ErrField::Operation).str().find("Resource: SINPLANTILLA"), std::string::npos);
}

TEST(Dialog, InMemoryDialogRunsItsControls) {
    Value dlg = newDialog({num(1), num(1), num(10), num(40), text("En memoria")});
    int clicks = 0;
    // The control is bound with id 0 and the id is then cleared, which makes the template builder
    // choose one. As the test does not know that id, it later finds the button by its window class
    // instead.
    Value button = redefine(dlg, 0, [&] {
        ++clicks;
        rt::send(dlg, "End", {num(7)});
    });
    win::setData(button, "nId", Value());   // an id is handed out when the template is built
    win::setData(button, "cCaption", text("&Listo"));
    // The four edges describe a button 80 wide (100 - 20) and 25 high (45 - 20). They must be set
    // before activation, because the template is built from the control's data at that point.
    win::setData(button, "nTop", num(20));
    win::setData(button, "nLeft", num(20));
    win::setData(button, "nBottom", num(45));
    win::setData(button, "nRight", num(100));
    HWND seen = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (seen = findWindow(L"#32770", "En memoria")) != nullptr; })
        .then([&] {
            HWND b = findChild(seen, L"Button");
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(textOf(b), "&Listo");
            clickButton(b);
        });
    script.run([&] { activate(dlg, true); });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 7);
}

TEST(Dialog, FiftyOneNestedModalDialogsGiveAClearErrorAndAllClose) {
    rt::testing::ErrorCapture capture;
    int opened = 0;
    // A std::function is used so the lambda can call itself by name. It is captured by reference,
    // so it has to stay alive until the outermost dialog has returned.
    std::function<void(int)> open = [&](int level) {
        Value dlg = newDialog({num(1), num(1), num(8), num(30), Value::string("Nivel " + std::to_string(level))});
        // Level and dialog are captured by value, since every nesting level needs its own pair,
        // while the counter is shared. The block runs as the dialog opens, so each level opens the
        // next before ending itself, and the dialogs close from the innermost outwards.
        activate(dlg, true, rt::nativeBlock([&, level, dlg](rt::Frame&) {
            ++opened;
            // Level 50 still asks for level 51, the one that must fail. The bound also stops the
            // recursion there if no limit were enforced, so the test would fail on its counts
            // instead of recursing without end.
            if (level < 51) open(level + 1);
            rt::send(dlg, "End", {num(1)});
            return Value();
        }));
    };
    GuiScript script;
    script.run([&] { open(1); });
    // Levels 1 to 50 each run their init block and count once. Level 51 raises the error before
    // its block runs, so the counter stays at 50 and the single error names "Nivel 51" together
    // with the limit.
    EXPECT_EQ(opened, 50);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 3);
    EXPECT_NE(capture.last(rt::ErrField::Operation).str().find("Nivel 51"), std::string::npos);
    EXPECT_NE(capture.last(rt::ErrField::Operation).str().find("50"), std::string::npos);
    // The refused level must leave nothing behind either: an entry left on the modal stack, or a
    // loop still marked as running, would carry over into the tests that follow in the same
    // process.
    EXPECT_TRUE(win::baseState().modalStack.empty());
    EXPECT_FALSE(win::coreState().running);
}

TEST(Dialog, ModelessDialogTakesItsDialogKeysInTheOneLoop) {
    rorer();
    Value main = rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(20), num(60), text("Principal")});
    Value dlg = newDialog({Value(), Value(), Value(), Value(), Value(), text("PRUEBA")});
    redefine(dlg, 101);
    redefine(dlg, 102);
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(main)) != 0; })
        .then([&] {
            // This activation returns at once, so the handle can be read on the next line. From
            // here on the dialog's keys are served by the loop that the main window's Activate is
            // running.
            activate(dlg, false);
            hDlg = win::windowOf(dlg);
            SetFocus(GetDlgItem(hDlg, 101));
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] { postKey(GetDlgItem(hDlg, 101), VK_TAB); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] { postKey(GetDlgItem(hDlg, 102), 'X', L'x'); })
        .waitUntil([&] { return textOf(GetDlgItem(hDlg, 102)) == "x"; })
        .then([&] {
            // The recorded key is the character and not the key code: 'x' is 120, while the posted
            // key 'X' is 88. It shows that typing in a modeless dialog updates the last key as
            // well.
            EXPECT_EQ(rt::runtime().call("_LASTKEY").asInt64(), 'x');
            rt::send(dlg, "End");
        })
        .waitUntil([&] { return !IsWindow(hDlg); })
        .then([&] { rt::send(main, "End"); });
    // This call supplies the only message loop of the test. It returns after the last step ends
    // the main window, which waits until the dialog's window is gone.
    script.run([&] { rt::send(main, "Activate"); });
    EXPECT_FALSE(rt::runtime().call("DEREGDIALOG", {win::handleValue(hDlg)}).asLogical());   // deregistered on destroy
}

TEST(Dialog, TemplateRecordsHaveTheirSizes) {
    Value ctl = rt::runtime().call("CCTRL2CHR", {num(1), num(1), num(10), num(40), num(1), num(0), text("BUTTON"), text("OK")});
    // The sum is 18 bytes of fixed item fields, 14 for "BUTTON" and 6 for "OK" as UTF-16 with
    // their terminators, and 2 for the empty creation data: 40, already a multiple of four.
    EXPECT_EQ(ctl.strLen(), 40u);
    Value head = rt::runtime().call("CDLG2CHR", {num(0), num(0), num(0), num(10), num(10), text(""), num(0)});
    // An empty title gives 18 bytes of fixed header, 2 for no menu, 2 for the default class and 2
    // for the title's terminator, 24 in total.
    EXPECT_EQ(head.strLen(), 24u);
    // A long title no longer overflows the header: the buffer grows.
    Value longHead = rt::runtime().call("CDLG2CHR", {num(0), num(0), num(0), num(10), num(10), Value::string(std::string(300, 'T')), num(0)});
    // The 22 bytes before the title stay the same, and 300 letters plus the terminator take 301 *
    // 2 = 602. The total of 624 divides by four, so no padding is added.
    EXPECT_EQ(longHead.strLen(), 22u + 602u + 0u);
}

TEST(Dialog, NewIdsRunUpTo30000AndRestartAt100) {
    Value c = newTestControl();
    // The expected count is derived from the first id received, so the test does not depend on
    // where the numbering stands when it begins. The declaration order matters, as id is
    // initialised from first.
    int64_t first = rt::send(c, "GetNewId").asInt64(), id = first, calls = 1;
    // The second condition is a stop for the case that 30000 never comes up; the loop would
    // otherwise not end.
    while (id != 30000 && calls <= 30000) {
        id = rt::send(c, "GetNewId").asInt64();
        ++calls;
    }
    // Both ends are counted: a first id of 100 needs 30000 - 100 + 1 = 29901 calls. A skipped or
    // repeated number would change the count.
    EXPECT_EQ(calls, 30000 - first + 1);
    EXPECT_EQ(rt::send(c, "GetNewId").asInt64(), 100);
    EXPECT_EQ(rt::send(c, "GetNewId").asInt64(), 101);
}

}  // namespace dialog_test

namespace dialog_test {

using rt::Value;
using namespace guitest;

Value n(int64_t v) { return Value::integer(v); }

// The dialog is created but not activated, so each test can pass its own blocks to Activate.
// Without a resource name the template is built in memory, and the title serves to find the
// window.
Value plainDialog(const char* title) {
    std::vector<Value> args = {n(1), n(1), n(8), n(30), Value::string(title)};
    args.resize(20);
    return rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
}

TEST(DialogRules, AFalseWhenShowsNothingAndLeavesNoNesting) {
    Value dlg = plainDialog("Nunca");
    // The ninth argument is the block asked before anything is shown. When it answers false,
    // Activate returns without running a loop, so no GuiScript is needed, and nResult is 2, the
    // same value Escape leaves.
    rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true), Value(), Value(),
                               rt::nativeBlock([](rt::Frame&) { return Value::logical(false); })});
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 2);
    EXPECT_FALSE(win::getData(dlg, "lVisible").asLogical());
    EXPECT_EQ(win::coreState().activateNesting, 0);
}

TEST(DialogRules, EndWithAFailingValidKeepsAModalDialogOpen) {
    Value dlg = plainDialog("Validado");
    // The valid block reads this flag by reference each time it is asked, so one dialog can first
    // refuse to end and then agree. It has to outlive the activation below.
    bool allow = false;
    Value first, second;
    GuiScript script;
    // The first End is refused and answers false. The next step confirms that the window is still
    // there before it raises the flag and tries again, so the second answer of true comes from the
    // changed flag.
    script.waitUntil([] { return findWindow(L"#32770", "Validado") != nullptr; })
        .then([&] { first = rt::send(dlg, "End", {n(1)}); })
        .then([&] {
            EXPECT_NE(findWindow(L"#32770", "Validado"), nullptr);
            allow = true;
            second = rt::send(dlg, "End", {n(1)});
        });
    script.run([&] {
        rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(),
                                   rt::nativeBlock([&](rt::Frame&) { return Value::logical(allow); }), Value::logical(true)});
    });
    EXPECT_FALSE(first.asLogical());
    EXPECT_TRUE(second.asLogical());
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 1);
}

TEST(DialogRules, EnterMovesToTheNextFieldAndEscCancels) {
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
    std::vector<Value> args(20);
    args[5] = Value::string("PRUEBA");
    Value dlg = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
    HWND h = nullptr;
    GuiScript script;
    // Waiting for the window alone is not enough: the key is posted to field 101, and the test
    // means to start from the focus the dialog gives by itself.
    script.waitUntil([&] { return (h = findWindow(L"#32770")) != nullptr && GetFocus() == GetDlgItem(h, 101); })
        .then([&] { postKey(GetDlgItem(h, 101), VK_RETURN); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(h, 102); })
        .then([&] { postKey(GetDlgItem(h, 102), VK_ESCAPE); });
    // None of the controls is redefined here, so the movement from 101 to 102 on Enter is the
    // dialog's own doing. Had Enter accepted the dialog, field 102 would not have received the
    // focus and the result would not be 2.
    script.run([&] { rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true)}); });
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 2);
}

}  // namespace dialog_test

namespace dialog_test {

TEST(DialogRules, Resize16WidensAResourceDialogAndItsChildren) {
    using rt::Value;
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
    auto widths = [](bool widen) {
        std::vector<Value> args(20);
        args[5] = Value::string("PRUEBA");
        Value dlg = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
        int dialog = 0, edit = 0, top = 0;
        // The measuring is done in the init block, where the window and its children already
        // exist. Ending the dialog from there lets the modal call return by itself, without a
        // script.
        rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true),
                                   rt::nativeBlock([&](rt::Frame&) {
                                       HWND h = win::windowOf(dlg);
                                       RECT r{}, e{};
                                       GetWindowRect(h, &r);
                                       GetWindowRect(GetDlgItem(h, 101), &e);
                                       dialog = r.right - r.left;
                                       edit = e.right - e.left;
                                       // The offset is taken from the dialog's own top edge, so
                                       // the position of the window on the screen does not enter
                                       // into the comparison.
                                       top = e.top - r.top;
                                       rt::send(dlg, "End");
                                       return Value();
                                   }),
                                   Value(), Value(), Value::logical(widen)});
        return std::vector<int>{dialog, edit, top};
    };
    std::vector<int> plain = widths(false), wide = widths(true);
    // The same template is measured without and with the flag, and only the ratio counts. A width
    // of 300 should become about 350, and the tolerance of 2 pixels absorbs rounding; vertical
    // positions must match exactly.
    EXPECT_NEAR(wide[0], plain[0] * 1.16668, 2);
    EXPECT_NEAR(wide[1], plain[1] * 1.16668, 2);
    EXPECT_EQ(wide[2], plain[2]);
}

}  // namespace dialog_test

namespace dialog_test {

TEST(DialogRules, ABreakInsideADialogEndsItAndReachesTheCaller) {
    using rt::Value;
    std::vector<Value> args = {Value::integer(1), Value::integer(1), Value::integer(8), Value::integer(30), Value::string("Quiebre")};
    args.resize(20);
    Value dlg = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
    int64_t caught = 0;
    try {
        // The signal is thrown inside the init block, with the dialog half opened, and has to
        // travel through Activate to the handler below. The starting value 0 of caught makes the
        // test fail if it is swallowed on the way.
        rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true),
                                   rt::nativeBlock([](rt::Frame&) -> Value { throw rt::BreakSignal{Value::integer(5)}; })});
    } catch (const rt::BreakSignal& b) {
        caught = b.value.asInt64();
    }
    EXPECT_EQ(caught, 5);
    // Leaving by an exception must undo the same state as a normal end: the modal stack, the
    // nesting count and the window itself.
    EXPECT_TRUE(win::baseState().modalStack.empty());
    EXPECT_EQ(win::coreState().activateNesting, 0);
    EXPECT_EQ(guitest::findWindow(L"#32770", "Quiebre"), nullptr);
}

}  // namespace dialog_test

namespace dialog_test {

TEST(DialogRules, HotKeysOfLabelsLeadToTheFieldAfterThem) {
    using rt::Value;
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
    std::vector<Value> args(20);
    args[5] = Value::string("PRUEBA");
    Value dlg = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
    HWND label = nullptr, cancel = nullptr, none = nullptr, expectedEdit = nullptr;
    rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true),
                               rt::nativeBlock([&](rt::Frame&) {
                                   HWND h = win::windowOf(dlg);
                                   expectedEdit = GetDlgItem(h, 101);
                                   // The letter is found in the label "&Nombre:", although asked
                                   // in lower case. A label cannot take the focus, so the answer
                                   // is the edit field after it and not the label's own window.
                                   label = win::toHwnd(rt::send(dlg, "GetHotPos", {Value::integer('n')}));
                                   cancel = win::toHwnd(rt::send(dlg, "GetHotPos", {Value::integer('C')}));
                                   none = win::toHwnd(rt::send(dlg, "GetHotPos", {Value::integer('z')}));
                                   rt::send(dlg, "End");
                                   return Value();
                               })});
    EXPECT_EQ(label, expectedEdit);
    EXPECT_NE(cancel, nullptr);
    EXPECT_EQ(none, nullptr);
}

}  // namespace dialog_test

namespace dialog_test {

TEST(DialogRules, ATransparentDialogLetsItsLabelsShowTheBrush) {
    using rt::Value;
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
    std::vector<Value> args(20);
    args[5] = Value::string("PRUEBA");
    args[19] = Value::logical(true);
    Value dlg = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
    Value button = newTestControl();
    // The button is bound before activation so that it can take over the dialog's transparency;
    // its lTransparent is checked at the end.
    rt::send(button, "Redefine", {Value::integer(400), dlg});
    bool labelFixed = false, editLeft = false, once = false;
    rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true),
                               rt::nativeBlock([&](rt::Frame&) {
                                   HWND h = win::windowOf(dlg), label = GetDlgItem(h, 99);
                                   labelFixed = GetPropW(label, L"__LXTRANS") != nullptr;
                                   editLeft = GetPropW(GetDlgItem(h, 101), L"__LXTRANS") == nullptr;
                                   LONG_PTR proc = GetWindowLongPtrW(label, GWLP_WNDPROC);
                                   // FIXSAYS is run a second time on labels already treated. The
                                   // window procedure must stay as it was, and the property must
                                   // not hold that same procedure, because one that forwards to
                                   // the stored value would then call itself.
                                   rt::runtime().call("FIXSAYS", {win::handleValue(h)});
                                   once = GetWindowLongPtrW(label, GWLP_WNDPROC) == proc &&
                                          GetPropW(label, L"__LXTRANS") != reinterpret_cast<HANDLE>(proc);
                                   rt::send(dlg, "End");
                                   return Value();
                               })});
    EXPECT_TRUE(labelFixed);
    EXPECT_TRUE(editLeft);
    EXPECT_TRUE(once);
    EXPECT_TRUE(win::getData(button, "lTransparent").asLogical());
}

}  // namespace dialog_test

namespace dialog_test {

// The recorder below is a plain function and cannot capture anything, so its list lives here. The
// test empties it before use.
std::vector<int64_t> helpTopics;
Value recordHelpTopic(rt::Frame& f) {
    helpTopics.push_back(f.arg(1).asInt64());
    return Value();
}

// The message is sent and not posted, because it carries a pointer to a local structure that must
// still exist while it is handled. It also means the topic is recorded by the time this returns.
void askHelpFor(HWND dlg, HWND control) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = GetDlgCtrlID(control);
    info.hItemHandle = control;
    SendMessageW(dlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

TEST(DialogRules, HelpLeavesTheQuestionModeAndTakesTheControlsTopicOrTheDialogs) {
    // A control's numeric help id reaches HELPPOPUP, a window's HELPTOPIC: both recorded.
    static constexpr rt::NamedFunction kBound[] = {{"HELPTOPIC", recordHelpTopic}, {"HELPPOPUP", recordHelpTopic}};
    rt::defineApplication(kBound);
    helpTopics.clear();
    rorer();
    std::vector<Value> args(20);
    args[5] = text("PRUEBA");
    args[16] = num(77);
    Value dlg = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
    // Only field 101 gets a help id of its own. Field 102 is bound without one, so help asked for
    // it must fall back to the dialog's 77.
    win::setData(redefine(dlg, 101), "nHelpId", num(55));
    redefine(dlg, 102);
    std::vector<int64_t> afterControl, afterClick;
    // Both flags start with the opposite of what is expected, so the test also fails if the script
    // never reaches its steps.
    bool iconAfterButton = false, iconAfterHelp = true;
    HWND h = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (h = findWindow(L"#32770", kTitle)) != nullptr; })
        .then([&] {
            SendMessageW(h, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
            iconAfterButton = win::getData(dlg, "lHelpIcon").asLogical();
            askHelpFor(h, GetDlgItem(h, 101));
            iconAfterHelp = win::getData(dlg, "lHelpIcon").asLogical();
            // Copies are taken because the list keeps growing: it holds 55 after the first
            // question, still only 55 after the click, and 55 and 77 at the end.
            afterControl = helpTopics;
            SendMessageW(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));   // an ordinary click asks no help
            afterClick = helpTopics;
            askHelpFor(h, GetDlgItem(h, 102));
            rt::send(dlg, "End", {num(2)});
        });
    script.run([&] { activate(dlg, true); });
    EXPECT_TRUE(iconAfterButton);
    EXPECT_FALSE(iconAfterHelp);
    EXPECT_EQ(afterControl, std::vector<int64_t>{55});
    EXPECT_EQ(afterClick, std::vector<int64_t>{55});
    EXPECT_EQ(helpTopics, (std::vector<int64_t>{55, 77}));
}

// A control standing for a tool bar's object, which records the commands handed to it.
Value newToolBarObject(std::vector<int64_t>& commands) {
    // The method is a lambda without captures in a class built once, so it reaches the list
    // through this static pointer. Each call redirects it to the new caller's vector, which must
    // outlive the use of the object.
    static std::vector<int64_t>* seen = nullptr;
    seen = &commands;
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TTestToolBar", {"TControl"});
        b.method("Command", [](rt::Frame& f) {
            seen->push_back(f.arg(1).asInt64());
            return Value();
        });
        return b.build();
    }();
    return rt::newObject(c);
}

TEST(DialogRules, ACommandFromAToolBarGoesToTheBarAndNotToTheDialog) {
    std::vector<int64_t> commands;
    Value bar = newToolBarObject(commands);
    Value dlg = plainDialog("Con barra");
    bool stillOpen = false;
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32770", "Con barra") != nullptr; })
        .then([&] {
            HWND h = findWindow(L"#32770", "Con barra");
            // The bar is a child of the dialog's window and is destroyed with it. Its handle is
            // stored in the object before Link, so a command carrying that handle can be led to
            // the object.
            HWND tool = CreateWindowExW(0, L"ToolbarWindow32", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, h,
                                        reinterpret_cast<HMENU>(300), GetModuleHandleW(nullptr), nullptr);
            ASSERT_NE(tool, nullptr);
            win::setData(bar, "hWnd", win::handleValue(tool));
            rt::send(bar, "Link");
            // Id 1 with code 0 from any other control would end the dialog as accepted.
            SendMessageW(h, WM_COMMAND, MAKEWPARAM(1, 0), reinterpret_cast<LPARAM>(tool));
            // The command was sent and therefore handled already, so both facts can be read at
            // once. The dialog is then ended with 2 to tell that result from the 1 an accepted
            // command would leave.
            stillOpen = IsWindow(h) && win::getData(dlg, "nResult").asInt64() != 1;
            rt::send(dlg, "End", {num(2)});
        });
    script.run([&] { activate(dlg, true); });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(commands, std::vector<int64_t>{1});
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 2);
}

}  // namespace dialog_test
