// MSGBLINK: a blinking, centred, shaded message over a window for a while. A call made while
// one shows waits in a queue; when the shown one ends (its time is up, or its window closed
// under it) its label and font are released and the next queued message shows.
#include "grid/msgblink.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "source/winapi/colourmath.h"
#include "runtime/library.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "grid/gridlib.h"
#include "source/graphics/tfont.h"

namespace win::msgblink {

// Messages this file sends, each resolved once.
namespace {
namespace msgblink_local {
const rt::Selector kEnd("End"), kNew("New");

// The message showing and the calls waiting.
struct Queue {
    Value label, font;
    bool ownFont = false;
    std::deque<std::vector<Value>> waiting;
};
Queue& queue() {
    static Queue q;
    return q;
}

void show(std::vector<Value> a) {
    a.resize(8);
    Queue& q = queue();
    Value owner = a[1].isObject() ? a[1] : defaultWindow();
    HWND ownerWindow = windowOf(owner);
    if (!ownerWindow) return;
    std::string text = a[0].isString() ? a[0].str() : "";
    for (size_t at; (at = text.find(';')) != std::string::npos;) text.replace(at, 1, "\r\n");
    const COLORREF blink = a[4].isNumber() ? static_cast<COLORREF>(a[4].asInt64()) : 65280;
    const bool sound = a[5].isLogical() ? a[5].asLogical() : true;
    const Value duration = a[6].isNumber() ? a[6] : num(3000);
    q.ownFont = !a[7].isObject();
    q.font = q.ownFont ? font::make({Value::string("Arial"), num(0), num(-16), Value(), flag(true)}) : a[7];
    // The widest line by the font, and the font's height times the lines.
    int width = 0, lines = 0;
    int lineHeight = 0;
    {
        gdi::WindowContext dc(ownerWindow);
        HFONT hf = toHandle<HFONT>(sel::hFont(q.font));
        gdi::Selection sel(dc, hf);
        lineHeight = fontHeight(dc.get(), hf);
        size_t from = 0;
        while (from <= text.size()) {
            size_t end = text.find("\r\n", from);
            std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
            SIZE size{};
            GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
            width = std::max<int>(width, size.cx);
            ++lines;
            if (end == std::string::npos) break;
            from = end + 2;
        }
    }
    RECT c{};
    GetClientRect(ownerWindow, &c);
    Value row = a[2].isNumber() ? a[2] : num(c.bottom / 2), col = a[3].isNumber() ? a[3] : num(c.right / 2 - width / 2);
    std::vector<Value> args(19);
    args[0] = row;
    args[1] = col;
    args[2] = rt::nativeBlock([text](rt::Frame&) { return Value::string(text); });
    args[3] = owner;
    args[5] = q.font;
    args[6] = flag(true);
    args[9] = flag(true);
    args[10] = Value::array({num(colour::shifted(blink, -127)), num(GetSysColor(COLOR_BTNFACE))});
    args[11] = num(width);
    args[12] = num(lineHeight * lines);
    args[15] = flag(true);
    args[17] = Value::array({num(blink), num(500), duration});
    q.label = kNew(newTSTSay(), std::span<const Value>(args));
    if (sound) Beep(500, 55);
}

// MSGBLINK(cText, oWnd, nRow, nCol, nClrBlink, lSound, nDuration, oFont)
Value fnMsgBlink(rt::Frame& f) {
    std::vector<Value> a(static_cast<size_t>(std::max(f.count(), 8)));
    for (int i = 0; i < f.count(); ++i) a[static_cast<size_t>(i)] = f.arg(i + 1);
    if (queue().label.isObject()) queue().waiting.push_back(std::move(a));
    else show(std::move(a));
    return Value();
}

}  // namespace msgblink_local
}  // namespace

void labelDone(const Value& label) {
    using namespace msgblink_local;
    Queue& q = queue();
    if (!q.label.isObject() || !q.label.identical(label)) return;
    q.label = Value();
    if (q.ownFont) kEnd(q.font);
    q.font = Value();
    if (windowOf(label)) kEnd(label);
    while (!q.label.isObject() && !q.waiting.empty()) {   // a message whose window is gone is passed over
        std::vector<Value> next = std::move(q.waiting.front());
        q.waiting.pop_front();
        show(std::move(next));
    }
    if (q.waiting.empty()) q.waiting = {};
}

}  // namespace win::msgblink

namespace win {

void registerMsgBlink() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MSGBLINK", msgblink::msgblink_local::fnMsgBlink}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
