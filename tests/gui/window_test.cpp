// Window objects: creation, the window table, the road of a message to its object.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/dispatch.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/runtime/error_capture.h"

namespace window_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;

// TWindow():New(nTop, nLeft, nBottom, nRight, cTitle, ..., cBorder, lSysMenu, lCaption, lMin, lMax, lPixel)
Value newWindow(std::vector<Value> args) {
    Value w = rt::runtime().call("TWINDOW");
    // Fills the list up to the 21 positions with Nil, so a test gives just the leading arguments
    // it needs. A longer list would be cut.
    args.resize(21);
    return rt::send(w, "New", std::span<const Value>(args));
}

HWND hwnd(const Value& w) { return win::windowOf(w); }

// A row is 16 pixels and a column 8: row 20 gives 320 and column 70 gives 560. The window counts
// both edges, so its width is 560 - 16 + 1 = 545 and its height 320 - 32 + 1 = 289.
TEST(Window, NewConvertsTextCellsToPixels) {
    Value w = newWindow({num(2), num(2), num(20), num(70), Value::string("Prueba")});
    EXPECT_EQ(win::getData(w, "nTop").asInt64(), 32);
    EXPECT_EQ(win::getData(w, "nLeft").asInt64(), 16);
    EXPECT_EQ(win::getData(w, "nBottom").asInt64(), 320);
    EXPECT_EQ(win::getData(w, "nRight").asInt64(), 560);
    RECT r{};
    GetWindowRect(hwnd(w), &r);
    EXPECT_EQ(r.right - r.left, 545);
    EXPECT_EQ(r.bottom - r.top, 289);
    EXPECT_EQ(textOf(hwnd(w)), "Prueba");
    DestroyWindow(hwnd(w));
}

TEST(Window, BorderNoneWithoutCaptionIsAPlainPopup) {
    std::vector<Value> args(21);
    // Indexes count from 0 in the order of New's arguments: 15 is the border and 17 the caption
    // flag.
    args[15] = Value::string("NONE");
    args[17] = Value::logical(false);
    Value w = newWindow(args);
    // The sum is made in 64 bits so the popup bit stays positive, as the object keeps it:
    // 2147483648 + 33554432 = 2181038080, not a negative number.
    EXPECT_EQ(win::getData(w, "nStyle").asInt64(), static_cast<int64_t>(WS_CLIPCHILDREN) | static_cast<int64_t>(0x80000000));
    DestroyWindow(hwnd(w));
}

// Window a stays alive throughout, so b's slot is the one freed. Destroying b must clear its
// handle, and c must take the same slot; the count then equals the one read with a and b open.
TEST(Window, LinkKeepsTheSlotInUserDataAndFreedSlotsAreReused) {
    Value a = newWindow({}), b = newWindow({});
    int64_t slotB = static_cast<int64_t>(GetWindowLongPtrW(hwnd(b), GWLP_USERDATA));
    EXPECT_GT(slotB, 0);
    // Linking puts the library's procedure in place of the window's own, which is kept in
    // nOldProc.
    EXPECT_EQ(GetWindowLongPtrW(hwnd(b), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&win::commonWindowProc));
    EXPECT_NE(win::getData(b, "nOldProc").asInt64(), 0);
    EXPECT_TRUE(rt::runtime().call("OWNDFROMHWND", {win::handleValue(hwnd(b))}).identical(b));
    int64_t before = rt::runtime().call("NWINDOWS").asInt64();
    DestroyWindow(hwnd(b));
    EXPECT_EQ(win::getData(b, "hWnd").asInt64(), 0);
    Value c = newWindow({});
    EXPECT_EQ(static_cast<int64_t>(GetWindowLongPtrW(hwnd(c), GWLP_USERDATA)), slotB);
    EXPECT_EQ(rt::runtime().call("NWINDOWS").asInt64(), before);
    DestroyWindow(hwnd(a));
    DestroyWindow(hwnd(c));
}

TEST(Window, HandlerAnswersBecomeMessageResults) {
    Value w = newWindow({});
    Value answer;
    // The block holds the variable by reference, so the loop changes the answer without setting a
    // new block.
    win::setData(w, "bLClicked", rt::nativeBlock([&](rt::Frame&) { return answer; }));
    struct Case {
        Value answer;
        LRESULT result;
    } cases[] = {{Value::logical(true), 1}, {Value::logical(false), 0}, {num(42), 42}, {Value(), 0}};
    // True gives 1, a number gives itself, and both false and Nil give 0.
    for (const Case& c : cases) {
        answer = c.answer;
        EXPECT_EQ(SendMessageW(hwnd(w), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 7)), c.result);
    }
    DestroyWindow(hwnd(w));
}

TEST(Window, MouseCoordinatesArriveAsRowAndColumn) {
    Value w = newWindow({});
    std::vector<int64_t> seen;
    win::setData(w, "bLClicked", rt::nativeBlock([&](rt::Frame& f) {
        seen = {f.arg(1).asInt64(), f.arg(2).asInt64()};
        return Value();
    }));
    // Windows packs x in the low word and y in the high one; the handler receives them the other
    // way round, row 7 first. The column arrives unsigned: 0xFFF6 is -10 as a signed word but is
    // expected as 65526.
    SendMessageW(hwnd(w), WM_LBUTTONDOWN, 0, MAKELPARAM(0xFFF6, 7));   // column -10 while captured
    EXPECT_EQ(seen, (std::vector<int64_t>{7, 65526}));
    DestroyWindow(hwnd(w));
}

TEST(Window, AnExceptionInAHandlerGoesToTheErrorBlock) {
    rt::testing::ErrorCapture capture;
    Value w = newWindow({});
    // The return type is written out because a lambda that just throws would be deduced as void.
    // The exception must not cross SendMessageW: the capture gets one error whose description is
    // the exception's text.
    win::setData(w, "bLClicked", rt::nativeBlock([](rt::Frame&) -> Value { throw std::runtime_error("fallo del manejador"); }));
    SendMessageW(hwnd(w), WM_LBUTTONDOWN, 0, 0);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::Description).str(), "fallo del manejador");
    DestroyWindow(hwnd(w));
}

// No window class has this name, so Windows refuses the creation and the object has no window to
// destroy at the end. The error must also name the object's class.
TEST(Window, FailedCreationRaisesLibraryError6) {
    rt::testing::ErrorCapture capture;
    Value w = rt::runtime().call("TWINDOW");
    win::setData(w, "cCaption", Value::string("X"));
    rt::send(w, "Create", {Value::string("NOSUCHCLASS")});
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 6);
    EXPECT_EQ(capture.last(rt::ErrField::SubSystem).str(), "Lumtrax");
    EXPECT_NE(capture.last(rt::ErrField::Operation).str().find("Class: TWINDOW"), std::string::npos);
}

// The click of a button control reaches its action block: BM_CLICK through the queue, the
// parent's WM_COMMAND, the library's click message 2048 to the control, TControl's Click.
TEST(Window, ButtonClickReachesTheActionBlockThroughTheDispatcher) {
    static int dispatcherCalls = 0;
    static rt::NativeFn original = nullptr;
    // Read before the replacement is bound; read afterwards it would be the counting function
    // itself, which would then call itself without end.
    original = rt::runtime().symbols.current("_LXH").native;
    rt::Binding saved = rt::runtime().symbols.bindNative("_LXH", [](rt::Frame& f) {
        ++dispatcherCalls;
        return original(f);
    });
    Value w = newWindow({num(1), num(1), num(10), num(40), Value::string("Principal")});
    Value button = newTestControl();
    // The owner, place, number and style are set before Create, which makes the Windows control
    // from them.
    win::setData(button, "oWnd", w);
    win::setData(button, "nTop", num(10));
    win::setData(button, "nLeft", num(10));
    win::setData(button, "nBottom", num(40));
    win::setData(button, "nRight", num(110));
    win::setData(button, "nId", num(300));
    win::setData(button, "cCaption", Value::string("&Aceptar"));
    win::setData(button, "nStyle", num(WS_VISIBLE | BS_PUSHBUTTON));
    rt::send(button, "Create", {Value::string("BUTTON")});
    int clicks = 0;
    win::setData(button, "bAction", rt::nativeBlock([&](rt::Frame&) {
        ++clicks;
        return Value();
    }));
    // Activate keeps control until the window ends, so the click comes from the script while it
    // runs. End in the last step is what lets Activate return.
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(hwnd(w)) != 0; })
        .then([&] { clickButton(hwnd(button)); })
        .waitUntil([&] { return clicks == 1; })
        .then([&] { rt::send(w, "End"); });
    script.run([&] { rt::send(w, "Activate"); });
    // The dispatcher is put back before the checks, so later tests do not run through the counter.
    rt::runtime().symbols.restore("_LXH", saved);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(dispatcherCalls, 0);
    EXPECT_EQ(win::getData(w, "hWnd").asInt64(), 0);
}

}  // namespace window_test
