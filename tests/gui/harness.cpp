// The GUI test harness (see harness.h).
#include "tests/gui/harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <fstream>

#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"
#include "source/winapi/wintext.h"

namespace guitest {

namespace {
namespace harness_local {

// The script being served. A timer callback gets no pointer of the caller's, so run sets this
// before the body and clears it after; tick does nothing while it is null. It holds one script at
// a time.
GuiScript* running = nullptr;

// Carries the search into the EnumThreadWindows callback and the result back out through its
// LPARAM. An empty title matches any title.
struct FindData {
    std::wstring cls;
    std::string title;
    bool hiddenToo = false;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND h, LPARAM lp) {
    auto* d = reinterpret_cast<FindData*>(lp);
    if ((!d->hiddenToo && !IsWindowVisible(h)) || classOf(h) != d->cls) return TRUE;
    if (!d->title.empty() && textOf(h) != d->title) return TRUE;
    d->found = h;
    // FALSE ends the enumeration, so the first match is the one kept.
    return FALSE;
}

// " [class "title"]" for each visible window: what a timed-out test left on the screen.
BOOL CALLBACK describeWindow(HWND h, LPARAM lp) {
    if (!IsWindowVisible(h)) return TRUE;
    std::string cls;
    for (wchar_t c : classOf(h)) cls.push_back(c < 128 ? static_cast<char>(c) : '?');
    *reinterpret_cast<std::string*>(lp) += " [" + cls + " \"" + textOf(h) + "\"" + (IsWindowEnabled(h) ? "" : " disabled") + "]";
    return TRUE;
}

BOOL CALLBACK closeWindow(HWND h, LPARAM) {
    // EndDialog makes a modal dialog's loop return IDCANCEL even where its procedure would ignore
    // a close; the posted WM_CLOSE serves the other windows.
    if (classOf(h) == L"#32770") EndDialog(h, IDCANCEL);
    PostMessageW(h, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace harness_local
}  // namespace

GuiScript& GuiScript::then(std::function<void()> action) {
    steps_.push_back(Step{nullptr, std::move(action), {}});
    return *this;
}

GuiScript& GuiScript::waitUntil(std::function<bool()> condition, std::string what) {
    steps_.push_back(Step{std::move(condition), nullptr, std::move(what)});
    return *this;
}

// Takes at most one step per tick. A wait whose condition is false keeps its place and is asked
// again at the next tick; one that holds is passed like an action.
void CALLBACK GuiScript::tick(HWND, UINT, UINT_PTR, DWORD) {
    using namespace harness_local;
    GuiScript* s = running;
    if (!s) return;
    // Checked before the end of the list, so a body still in its loop after the last step is ended
    // too. Past the deadline each further tick abandons again until the body returns.
    if (GetTickCount64() > s->deadline_) {
        s->timedOut_ = true;
        s->abandon();
        return;
    }
    if (s->next_ >= s->steps_.size()) return;
    // The index moves before the action: an action that opens a modal loop lets the following
    // steps run from inside that loop.
    Step& step = s->steps_[s->next_];
    if (step.condition && !step.condition()) return;
    // A copy, because step refers into steps_: an action that adds steps could move the vector's
    // storage while it is running.
    std::function<void()> action = step.action;
    ++s->next_;
    s->lastStepAt_ = GetTickCount64();
    if (action) action();
}

void GuiScript::abandon() {
    using namespace harness_local;
    leftOpen_.clear();
    // The windows are listed before any is closed, since a dialog that has been ended is hidden
    // and would be missing from the failure's text.
    EnumThreadWindows(GetCurrentThreadId(), describeWindow, reinterpret_cast<LPARAM>(&leftOpen_));
    EnumThreadWindows(GetCurrentThreadId(), closeWindow, 0);
    // Ends a main loop that waits for WM_QUIT rather than for a window to close.
    PostQuitMessage(0);
}

void GuiScript::run(const std::function<void()>& body, DWORD limitMs) {
    using namespace harness_local;
    running = this;
    limitMs = std::max(limitMs, kLeastLimitMs);
    started_ = lastStepAt_ = GetTickCount64();
    deadline_ = started_ + limitMs;
    // With no window the timer belongs to the thread, and whichever loop dispatches WM_TIMER calls
    // tick. The system picks the id, so KillTimer needs the returned value. Steps advance only
    // while the body dispatches messages.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, tick);
    body();
    KillTimer(nullptr, timer);
    running = nullptr;
    // The body may end before the next tick looks at the waits left at the end: those that
    // hold now have run. Not after a time-out: every window is gone then, and a wait that reads
    // what it will check would overwrite the last reading with one of no window.
    while (!timedOut_ && next_ < steps_.size() && !steps_[next_].action && steps_[next_].condition && steps_[next_].condition())
        ++next_;
    // Drop a quit message the abandon path may have left for the next loop.
    MSG m;
    while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    const std::string waitingFor = next_ < steps_.size() && !steps_[next_].what.empty() ? "; waiting for " + steps_[next_].what : "";
    EXPECT_FALSE(timedOut_) << "GUI steps timed out after " << next_ << " of " << steps_.size() << " steps (the last at "
                            << lastStepAt_ - started_ << " ms of " << limitMs << ")" << waitingFor << "; windows open:"
                            << (leftOpen_.empty() ? std::string(" none") : leftOpen_);
    // Also catches a body that returned early, without a time-out, leaving actions or unmet waits
    // behind.
    EXPECT_EQ(next_, steps_.size()) << "not every GUI step ran";
}

HWND findWindow(const std::wstring& cls, const std::string& title) {
    using namespace harness_local;
    FindData d{cls, title};
    EnumThreadWindows(GetCurrentThreadId(), matchWindow, reinterpret_cast<LPARAM>(&d));
    return d.found;
}

bool windowGone(const std::wstring& cls, const std::string& title) {
    using namespace harness_local;
    FindData d{cls, title, true};
    EnumThreadWindows(GetCurrentThreadId(), matchWindow, reinterpret_cast<LPARAM>(&d));
    return d.found == nullptr;
}

// Looks at direct children only, ignoring case in the class name. nth drops only on a class match:
// with nth 1 the first match lowers it to 0 and the second is returned.
HWND findChild(HWND parent, const std::wstring& cls, int nth) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (_wcsicmp(classOf(c).c_str(), cls.c_str()) == 0 && nth-- == 0) return c;
    return nullptr;
}

std::string textOf(HWND h) { return win::windowText(h); }

std::wstring classOf(HWND h) {
    wchar_t buf[128] = {};
    GetClassNameW(h, buf, 128);
    return buf;
}

// Posted, not sent: if the click opens a modal dialog, a send would hold the calling step until
// that dialog closed.
void clickButton(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void postKey(HWND target, UINT vk, wchar_t ch) {
    // A typed character arrives as WM_CHAR alone: a posted key-down would be translated into
    // a second one by the loop.
    if (ch) {
        PostMessageW(target, WM_CHAR, ch, 1);
        return;
    }
    PostMessageW(target, WM_KEYDOWN, vk, 1);
    // The key-up's lParam has a repeat count of 1 plus bits 30 and 31, which mark a key that was
    // down and is being released.
    PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

void clickTab(HWND tab, int index) {
    RECT r{};
    // The rectangle comes in the tab control's client coordinates, as mouse messages expect, so
    // nothing is converted. A tab from (2, 2) to (62, 20) is clicked at (32, 11).
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tab, WM_LBUTTONUP, 0, at);
}

win::ScreenImage shownImage(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return win::captureScreen(r);
}

int saveShown(HWND h, const std::string& path) {
    win::ScreenImage shot = shownImage(h);
    win::saveBmp(shot, path);
    return shot.distinctColours();
}

int saveScreenshot(HWND h, const std::string& path) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return saveShown(h, path);
}

bool pumpUntil(const std::function<bool()>& condition, DWORD limitMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    // The condition is tested before any message is served, so one that already holds returns at
    // once.
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        // Sleeps until a message arrives or 20 ms pass, so a condition that depends on no message
        // is still polled without spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

void hoverMiddle(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    POINT middle{r.right / 2, r.bottom / 2};
    POINT screen = middle;
    ClientToScreen(h, &screen);
    // The cursor is placed in screen coordinates, while the posted move carries client ones.
    SetCursorPos(screen.x, screen.y);
    PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
}

// Steps by two both ways, so the count is about a quarter of the real area: a 100 by 40 window
// gives at most 1000.
int pixelsOnScreen(HWND h, COLORREF colour) {
    RECT r{};
    GetWindowRect(h, &r);
    win::gdi::WindowContext screen(nullptr);
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            if ((GetPixel(screen, x, y) & 0xFFFFFF) == colour) ++n;
    return n;
}

namespace {
namespace harness_local {

rt::Value testClick(rt::Frame& f) {
    rt::Value b = rt::send(f.self(), "bAction");
    // Without a block in bAction the click answers nil; otherwise the block receives the control
    // itself.
    return b.deref().isBlock() ? rt::runtime().evalBlock(b, {f.self()}) : rt::Value();
}

rt::Value testCToChar(rt::Frame& f) {
    rt::Value cls[] = {rt::Value::string("BUTTON")};
    // The search starts above the class that defines this method, not the object's own class, so a
    // subclass would not come back here endlessly.
    return rt::sendSuper(f.self(), f.methodClass, "cToChar", cls);
}

}  // namespace harness_local
}  // namespace

rt::Value newTestControl() {
    using namespace harness_local;
    // Static, so the class is built once and later controls share it.
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TTestControl", {"TControl"});
        b.data("bAction");
        b.method("Click", testClick).method("cToChar", testCToChar);
        return b.build();
    }();
    return rt::newObject(c);
}

std::string messageBoxText(HWND box) {
    for (int i = 0; HWND s = findChild(box, L"Static", i); ++i)
        if (!(GetWindowLongPtrW(s, GWL_STYLE) & SS_ICON) && !textOf(s).empty()) return textOf(s);
    return std::string();
}

std::string trackerReport() {
    // An earlier report is removed first, so its entries cannot be read as fresh ones.
    DeleteFileA("checkres.txt");
    rt::runtime().call("CHECKRES");
    std::ifstream in("checkres.txt", std::ios::binary);
    std::string line, report;
    // Only lines with a comma count as entries. The cut is at the first colon followed by a space,
    // so "10:15:02: a,b" gives "a,b".
    while (std::getline(in, line))
        if (line.find(",") != std::string::npos) report += line.substr(line.find(": ") + 2) + "\n";   // without the time
    return report;
}

}  // namespace guitest
