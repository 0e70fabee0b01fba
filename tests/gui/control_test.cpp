// The control base inside a dialog: deferred validation, the Cancel shortcut, tool tips.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dde.h>

#include <cstring>
#include <fstream>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/runtime/error_capture.h"

namespace control_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;

// Exercises the library's windows and controls through the runtime: focus and validation in a
// dialog, tool tips, leaks, docking, DDE commands, design mode and drag and drop. The dialog tests
// bind objects to the controls of a resource dialog, give them code blocks as instance data and
// let runModal play a GuiScript while the dialog is up. The window tests build a parent with
// TWINDOW, usually add STATIC children with childOf and send messages straight to the windows, so
// the effect can be checked on the next line. Blocks capture test locals by reference, so those
// locals must outlive the windows that call them.
Value resourceDialog() {
    rt::runtime().call("SETRESOURCES", {text("RORER.DLL")});
    // Empty parameters except the sixth, the name of the dialog template, which takes the place of
    // coordinates and a caption.
    std::vector<Value> args(20);
    args[5] = text("PRUEBA");
    return rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
}

// A test control, or a push button of the library (which the control base treats as a button).
Value bind(const Value& dlg, int id, bool button = false) {
    // The id must be that of a control in the template, because redefining attaches an object to
    // an existing control instead of creating one. The binding is made before the dialog is
    // activated.
    if (button) return rt::send(rt::runtime().call("TBUTTON"), "ReDefine", {num(id), Value(), dlg});
    Value c = newTestControl();
    rt::send(c, "Redefine", {num(id), dlg});
    return c;
}

// The sixth parameter asks for a modal dialog, so Activate returns after the dialog has ended. A
// script must therefore contain the step that ends it.
void runModal(const Value& dlg, GuiScript& script) {
    script.run([&] { rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true)}); });
}

// One Tab is refused and a second accepted, with the same block answering both.
TEST(Control, TabbingOutOfAnInvalidFieldKeepsTheFocusThere) {
    Value dlg = resourceDialog();
    Value first = bind(dlg, 101), second = bind(dlg, 102), ok = bind(dlg, 400);
    int validations = 0;
    bool valid = false;
    // The block reads the flag each time it is called, so a step can change the answer while the
    // dialog is open.
    win::setData(first, "bValid", rt::nativeBlock([&](rt::Frame&) {
        ++validations;
        return Value::logical(valid);
    }));
    win::setData(ok, "bAction", rt::nativeBlock([&](rt::Frame&) { return rt::send(dlg, "End", {num(1)}); }));
    HWND hDlg = nullptr;
    GuiScript script;
    // Validation happens when the focus leaves the field, so field 101 must really have it before
    // the first Tab.
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770")) != nullptr && GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] { postKey(GetDlgItem(hDlg, 101), VK_TAB); })
        .waitUntil([&] { return validations == 1; })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] {
            // Set before the key is posted, so the second validation finds it true. The next wait
            // asks for exactly two validations, which means that giving the focus back after the
            // refusal did not count as another.
            valid = true;
            postKey(GetDlgItem(hDlg, 101), VK_TAB);
        })
        .waitUntil([&] { return validations == 2 && GetFocus() == GetDlgItem(hDlg, 102); })
        .then([&] { clickButton(GetDlgItem(hDlg, 400)); });
    runModal(dlg, script);
    // The 1 passed to End by the button's block comes back as the dialog's result.
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 1);
    EXPECT_TRUE(win::getData(dlg, "oCtlFocus").isObject());
}

TEST(Control, ACancelButtonSkipsTheFieldsValidation) {
    Value dlg = resourceDialog();
    Value first = bind(dlg, 101), cancel = bind(dlg, 401, true);
    int validations = 0;
    // Would refuse if it were ever asked, so both the counter and the dialog's ending show that it
    // was skipped.
    win::setData(first, "bValid", rt::nativeBlock([&](rt::Frame&) {
        ++validations;
        return Value::logical(false);
    }));
    win::setData(cancel, "bAction", rt::nativeBlock([&](rt::Frame&) { return rt::send(dlg, "End", {num(2)}); }));
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770")) != nullptr && GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] {
            // The button is marked before the focus moves, because leaving field 101 is the moment
            // when the field would be validated.
            win::setData(cancel, "lCancel", Value::logical(true));
            win::setData(cancel, "cCaption", text("&Cancelar"));
            // A mouse press on the button: the focus moves to it, then it is clicked.
            SetFocus(GetDlgItem(hDlg, 401));
            clickButton(GetDlgItem(hDlg, 401));
        });
    runModal(dlg, script);
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(win::getData(dlg, "nResult").asInt64(), 2);
}

TEST(Control, ToolTipCoversTheClientArea) {
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), text("Con ayuda")});
    Value tip = rt::runtime().call("CREATETOOLTIP", {win::getData(w, "hWnd"), text("Ayuda"), Value::logical(false)});
    HWND h = win::toHwnd(tip);
    ASSERT_NE(h, nullptr);
    // Asks the tip window itself how many tools it serves; the one expected is the window it was
    // created for.
    EXPECT_EQ(SendMessageW(h, TTM_GETTOOLCOUNT, 0, 0), 1);
    DestroyWindow(h);
    DestroyWindow(win::windowOf(w));
}

TEST(Control, WindowsDialogsAndAlertsLeaveNoGdiOrUserObjects) {
    HANDLE me = GetCurrentProcess();
    DWORD gdi = GetGuiResources(me, GR_GDIOBJECTS), user = GetGuiResources(me, GR_USEROBJECTS);
    // GetGuiResources returns 0 when it cannot answer, and comparing two zeros would pass without
    // testing anything.
    if (gdi == 0 && user == 0) GTEST_SKIP() << "this system does not count GDI and USER objects";
    // Three rounds against a slack of two objects: a leak of a single object per round adds 3 and
    // fails, while one or two objects created on first use and kept are tolerated.
    for (int round = 0; round < 3; ++round) {
        Value w = rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), text("Ciclo")});
        DestroyWindow(win::windowOf(w));
        GuiScript script;
        // ALERT blocks until its box closes, so the script finds the box by its dialog class and
        // posts it a close.
        script.waitUntil([] { return findWindow(L"#32770") != nullptr; }).then([] { PostMessageW(findWindow(L"#32770"), WM_CLOSE, 0, 0); });
        script.run([] { rt::runtime().call("ALERT", {text("Uno;Dos")}); });
    }
    EXPECT_LE(GetGuiResources(me, GR_GDIOBJECTS), gdi + 2);
    EXPECT_LE(GetGuiResources(me, GR_USEROBJECTS), user + 2);
}

TEST(Control, AfterScreensComeAndGoTheTrackerListsNothingNew) {
    std::string before = trackerReport();
    {
        // Creating a window of an unregistered class raises an error, which this capture takes so
        // that the test can go on. The inner scope also lets go of the half-made window before the
        // final report is compared.
        rt::testing::ErrorCapture failedCreation;
        Value orphan = rt::runtime().call("TWINDOW");
        win::setData(orphan, "nClrPane", Value::integer(0x123456));   // a colour of its own: a tracked brush
        rt::send(orphan, "Register");
        // Proves that the tracker did list the new brush; without this, equal reports at the end
        // could mean that it records nothing.
        EXPECT_NE(trackerReport(), before);
        rt::send(orphan, "Create", {text("NOSUCHCLASS")});
    }
    for (int round = 0; round < 2; ++round) {
        // The negative height asks for the size of the characters, without the font's internal
        // leading.
        Value font = rt::send(rt::runtime().call("TFONT"), "New", {text("Arial"), num(0), num(-12)});
        Value brush = rt::send(rt::runtime().call("TBRUSH"), "New", {text("TILED")});
        Value solid = rt::send(rt::runtime().call("TBRUSH"), "New", {Value(), num(0x336699)});
        Value w = rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), text("Ciclo")});
        rt::send(w, "SetFont", {font});
        GuiScript script;
        script.waitUntil([] { return findWindow(L"#32770") != nullptr; }).then([] { PostMessageW(findWindow(L"#32770"), WM_CLOSE, 0, 0); });
        script.run([] { rt::runtime().call("ALERT", {text("Uno;Dos")}); });
        // The window goes first because it still uses the font; the font and brushes are ended
        // after it.
        DestroyWindow(win::windowOf(w));
        for (const Value& o : {font, brush, solid}) rt::send(o, "End");
    }
    EXPECT_EQ(trackerReport(), before);
}

}  // namespace control_test

namespace control_test {

using rt::Value;
using namespace guitest;

Value number(int64_t n) { return Value::integer(n); }

// Places a STATIC child at its parent's top left corner. The edges are inclusive, so a height of
// 30 gives nBottom 29, and nRight 49 makes it 50 wide. The data is set before Create, which builds
// the window from it.
Value childOf(const Value& parent, int id, int height) {
    Value c = newTestControl();
    win::setData(c, "oWnd", parent);
    win::setData(c, "nTop", number(0));
    win::setData(c, "nLeft", number(0));
    win::setData(c, "nBottom", number(height - 1));
    win::setData(c, "nRight", number(49));
    win::setData(c, "nId", number(id));
    win::setData(c, "nStyle", number(WS_VISIBLE));
    rt::send(c, "Create", {Value::string("STATIC")});
    return c;
}

TEST(Control, DockedControlsFollowTheirParentsSize) {
    // The final true, the 21st parameter, makes the coordinates pixels instead of text rows and
    // columns.
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New",
                       {number(0), number(0), number(299), number(399), Value::string("Acoplado"), Value(), Value(), Value(),
                        Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                        Value(), Value::logical(true)});
    ShowWindow(win::windowOf(w), SW_SHOW);
    Value top = childOf(w, 10, 30), client = childOf(w, 11, 20);
    // The leading underscore calls the property's setter, which does the docking. Here 2 docks at
    // the top and 6 fills what is left.
    rt::send(top, "_nAlign", {number(2)});
    rt::send(client, "_nAlign", {number(6)});
    EXPECT_EQ(rt::send(top, "nAlign").asInt64(), 2);
    EXPECT_EQ(rt::send(client, "nAlign").asInt64(), 6);
    // A bar docked at the top overlaps the parent's edges by a pixel; the client area starts
    // under it (top-level parent: y = T - 2, height Ch - T + 1 - B + 3 - 1).
    auto check = [&] {
        // The client size is read on each call, so the same checks serve both window sizes. With a
        // bar 30 high the client control starts at 30 - 2 = 28 and is c.bottom - 27 high, so its
        // last row, 28 + c.bottom - 27 - 1, comes out as c.bottom itself.
        RECT c{};
        GetClientRect(win::windowOf(w), &c);
        EXPECT_EQ(rt::send(top, "nTop").asInt64(), -1);
        EXPECT_EQ(rt::send(top, "nLeft").asInt64(), -1);
        EXPECT_EQ(win::getData(top, "nRight").asInt64(), c.right);
        EXPECT_EQ(rt::send(client, "nTop").asInt64(), 28);
        EXPECT_EQ(rt::send(client, "nLeft").asInt64(), -1);
        EXPECT_EQ(win::getData(client, "nBottom").asInt64(), 28 + (c.bottom - 30 + 1 + 3 - 1) - 1);
    };
    check();
    // Nothing is docked again after this, so the second check passes only if the parent's resizing
    // moved the children.
    SetWindowPos(win::windowOf(w), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    check();
    DestroyWindow(win::windowOf(w));
}

TEST(Window, DdeExecuteHandsTheCommandTextToItsBlockAndAcknowledges) {
    Value server = rt::send(rt::runtime().call("TWINDOW"), "New", {number(1), number(1), number(5), number(20), Value::string("Servidor")});
    // Needed as a real window because the acknowledgement is posted to the sender's handle.
    Value client = rt::send(rt::runtime().call("TWINDOW"), "New", {number(1), number(1), number(5), number(20), Value::string("Cliente")});
    std::string received;
    win::setData(server, "bDdeExecute", rt::nativeBlock([&](rt::Frame& f) {
        received = f.arg(2).str();
        return Value();
    }));
    const char command[] = "[Abrir(\"NOMINA\")]";
    // DDE passes its data as a movable global memory handle. The size includes the closing zero,
    // so the receiver can read the command as a string.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof command);
    std::memcpy(GlobalLock(mem), command, sizeof command);
    GlobalUnlock(mem);
    // SendMessageW returns after the server has handled the command, so the received text can be
    // checked at once.
    SendMessageW(win::windowOf(server), WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(win::windowOf(client)), reinterpret_cast<LPARAM>(mem));
    EXPECT_EQ(received, command);
    MSG m{};
    // The acknowledgement is posted, not sent, so it waits in this thread's queue and is fetched
    // by window and message number.
    ASSERT_TRUE(PeekMessageW(&m, win::windowOf(client), WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE));
    EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(win::windowOf(server)));
    // The parameters are packed by the system (PackDDElParam); wine re-marshals posted DDE
    // acknowledgements even inside one process, so their unpacked values are not compared here.
    FreeDDElParam(WM_DDE_ACK, m.lParam);
    // For an execute command the memory stays the sender's, so it is freed here, after the
    // acknowledgement has arrived.
    GlobalFree(mem);
    DestroyWindow(win::windowOf(server));
    DestroyWindow(win::windowOf(client));
}

}  // namespace control_test

namespace control_test {

using rt::Value;

TEST(Control, DesignModeMovesByWholeGridSteps) {
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New", {Value::integer(1), Value::integer(1), Value::integer(20), Value::integer(60),
                                                              Value::string(rt::uiText<u8"Diseño">)});
    ShowWindow(win::windowOf(w), SW_SHOW);
    Value c = childOf(w, 12, 20);
    // Turns on design mode for the control, in which mouse messages move it.
    win::setData(c, "lDrag", Value::logical(true));
    HWND h = win::windowOf(c);
    RECT before{};
    GetWindowRect(h, &before);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    // 13 pixels hold one whole step of 8; the remaining 5 are dropped, so the window moves 8.
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(13, 0));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(13, 0));
    RECT after{};
    GetWindowRect(h, &after);
    EXPECT_EQ(after.left - before.left, 8);
    EXPECT_EQ(after.top, before.top);
    // Left of the control while captured: 65526 stands for -10, one grid step back (and a bit).
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0xFFF6, 0));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(0xFFF6, 0));
    RECT back{};
    GetWindowRect(h, &back);
    // Steps are rounded downwards: -10 / 8 is -1.25, which becomes -2 steps or -16 pixels. Cutting
    // towards zero would have given -8.
    EXPECT_EQ(back.left - after.left, -16);
    // The stored coordinate must agree with what the method reports, so that the object has
    // followed its window.
    EXPECT_EQ(win::getData(c, "nLeft").asInt64(), rt::send(c, "nLeft").asInt64());
    DestroyWindow(win::windowOf(w));
}

TEST(Control, DraggingOntoAWindowWithADropBlockDeliversTheDrop) {
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New", {Value::integer(0), Value::integer(0), Value::integer(299), Value::integer(399),
                                                              Value::string("Arrastre"), Value(), Value(), Value(), Value(), Value(),
                                                              Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                                                              Value(), Value(), Value::logical(true)});
    ShowWindow(win::windowOf(w), SW_SHOW);
    UpdateWindow(win::windowOf(w));
    Value source = childOf(w, 13, 20);
    win::setData(source, "oDragCursor", rt::send(rt::runtime().call("TRECT"), "New"));   // any object marks a drag source
    int begun = 0;
    win::setData(source, "bDragBegin", rt::nativeBlock([&](rt::Frame&) {
        ++begun;
        return Value();
    }));
    // Stays empty if no drop arrives, which makes the comparison at the end fail.
    std::vector<int64_t> drop;
    win::setData(w, "bDropOver", rt::nativeBlock([&](rt::Frame& f) {
        drop = {f.arg(2).asInt64(), f.arg(3).asInt64()};
        return Value();
    }));
    rt::runtime().call("SETDROPINFO", {Value::string("fila 7")});
    HWND h = win::windowOf(source);
    // The press at (2, 2) is the point from which the drag distance is measured.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 3));   // within the threshold: no drag yet
    EXPECT_EQ(begun, 0);
    // Far past the threshold, and outside the 50 by 20 source, so the point lies over the parent,
    // which has the drop block.
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 120));
    EXPECT_EQ(begun, 1);
    // Still sent to the source, because the window where the drag began holds the mouse. x = 100
    // and y = 120 must reach the block as row 120, column 100.
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(100, 120));
    // The drop carries NMAKELONG(row, column) in the source's client coordinates.
    EXPECT_EQ(drop, (std::vector<int64_t>{120, 100}));
    DestroyWindow(win::windowOf(w));
}

}  // namespace control_test

namespace control_test {

using rt::Value;
using namespace guitest;

TEST(Control, DeleteInDesignModeAsksThenRemovesTheControl) {
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New", {Value::integer(1), Value::integer(1), Value::integer(20), Value::integer(60),
                                                              Value::string("Borrar")});
    Value c = childOf(w, 14, 20);
    // The control is put in the parent's list by hand, so that the test can see the deletion take
    // it out again.
    win::getData(w, "aControls").arr()->items.push_back(c);
    win::setData(c, "lDrag", Value::logical(true));
    HWND h = win::windowOf(c);
    std::string question;
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770");
        // Read before the answer is posted, while the box still exists.
        question = textOf(box);
        // The same command the Yes button would send; posting it lets the step finish before the
        // box closes.
        PostMessageW(box, WM_COMMAND, IDYES, 0);
    });
    // The key message does not return until the question is answered, so it has to run under the
    // script.
    script.run([&] { SendMessageW(h, WM_KEYDOWN, VK_DELETE, 0); });
    EXPECT_EQ(question, "Select an option");
    EXPECT_EQ(win::getData(w, "aControls").arr()->size(), 0u);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);   // the posted close
    EXPECT_FALSE(IsWindow(h));
    DestroyWindow(win::windowOf(w));
}

}  // namespace control_test
