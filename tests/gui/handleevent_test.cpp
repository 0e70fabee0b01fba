// TWindow's HandleEvent, message by message: the method each message reaches and the arguments
// taken from wParam and lParam, on an object of a subclass that records its calls (no window
// is made: the table is walked as the common window procedure would walk it).
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/base/winmsg.h"
#include "tests/runtime/runtime_state.h"

namespace handleevent_test {

using rt::Value;

struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* calls;   // each method reached, with its arguments
};

const Case kCases[] = {
    {WM_DESTROY, 0, 0, "Destroy{}"},
    {WM_MOVE, 0, MAKELPARAM(10, 20), "Moved{20, 10}"},
    {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "ReSize{2, 300, 200}"},
    {WM_SETFOCUS, 77, 0, "GotFocus{77}"},
    {WM_PAINT, 0, 0, "BeginPaint{} Paint{} EndPaint{}"},
    {WM_CLOSE, 0, 0, "Close{0}"},
    {WM_NCACTIVATE, TRUE, 0, "NcActivate{.T.}"},
    {WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(5, 6), "NcMouseMove{2, 6, 5}"},
    {WM_KEYDOWN, VK_F5, 0x3F0001, "KeyDown{116, 4128769}"},
    {WM_COMMAND, MAKEWPARAM(501, 0), 0, "Command{501, 0}"},
    {WM_INITMENUPOPUP, 99, MAKELPARAM(3, 1), "InitMenuPopup{99, 3, .T.}"},
    {WM_CTLCOLORSTATIC, 11, 22, "CtlColor{22, 11}"},
    {WM_MENUSELECT, MAKEWPARAM(20001, MF_POPUP), 0x1234, "MenuSelect{20001, 16, 4660}"},
    {WM_MENUCHAR, MAKEWPARAM('S', MF_POPUP), 0x1234, "MenuChar{83, 16, 4660}"},
    {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30), "LButtonDown{30, 40, 1}"},
    {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120)), MAKELPARAM(100, static_cast<WORD>(-5)),
     "MouseWheel{4, -120, 100, -5}"},
    {win::kMsgHelpF1, 0, 0, "HelpF1{}"},
    {win::kMsgDropOver, 9, MAKELPARAM(7, 8), "DropOver{7, 8, 524295}"},
    {win::kMsgSocket, 3, 4, "AsyncSelect{3, 4}"},
    {WM_USER + 5, 1, 2, ""},   // no method: HandleEvent answers nil
};

std::vector<std::string> calls;

// A TWindow whose methods named in the table record their arguments and answer .T.
Value newRecorder() {
    std::set<std::string> methods;
    for (const Case& c : kCases) {
        std::string text = c.calls;
        for (size_t start = 0; start < text.size();) {
            size_t brace = text.find('{', start);
            methods.insert(text.substr(start, brace - start));
            start = text.find('}', brace) + 2;
        }
    }
    rt::ClassBuilder b("THandleEventProbe", {"TWindow"});
    for (const std::string& name : methods) {
        b.method(name, rt::nativeBlock([name](rt::Frame& f) {
            Value args = Value::array();
            for (int i = 2; i <= f.count(); ++i) args.arr()->items.push_back(f.arg(i));   // after Self
            calls.push_back(name + rttest::show(args));
            return Value::logical(true);
        }));
    }
    return rt::newObject(b.build());
}

TEST(HandleEvent, EachMessageReachesItsMethodWithItsArguments) {
    Value probe = newRecorder();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.calls);
        calls.clear();
        Value answer = rt::send(probe, "HandleEvent", {Value::integer(c.msg), Value::handle(c.wParam), Value::integer(c.lParam)});
        std::string seen;
        for (const std::string& call : calls) seen += (seen.empty() ? "" : " ") + call;
        EXPECT_EQ(seen, c.calls) << "message " << c.msg;
        EXPECT_EQ(rttest::show(answer), *c.calls ? ".T." : "NIL");
    }
}

}  // namespace handleevent_test
