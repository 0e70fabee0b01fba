// GUI test harness: test steps run from a thread timer inside whichever message loop is
// active (the main loop, a modal dialog's, a message box's), each wait bounded; input goes
// through the queue; windows are found by class, title and id.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/winapi/screencapture.h"

namespace guitest {

class GuiScript {
public:
    // A step that runs once, when its turn comes.
    GuiScript& then(std::function<void()> action);
    // A step that waits (polled on every tick) until the condition holds; `what` names what it
    // waits for in the failure of a run that times out in it.
    GuiScript& waitUntil(std::function<bool()> condition, std::string what = {});
    // Runs `body`, which enters some message loop, with the steps ticking every 20 ms. When the
    // steps are not done within kLeastLimitMs, every window of the thread is closed so the body
    // returns, and the test fails. A run that needs longer passes its own bound; a smaller one
    // means nothing (it is raised to the floor), so callers leave it out.
    void run(const std::function<void()>& body, DWORD limitMs = kLeastLimitMs);
    // The one bound of every window test. On two loaded cores a flow of three dialogs took more
    // than 15 s: a bound is for a run that hangs, and a test that passes ends as soon as its
    // steps are done.
    static constexpr DWORD kLeastLimitMs = 60000;

    bool timedOut() const { return timedOut_; }
    size_t stepsDone() const { return next_; }

private:
    struct Step {
        std::function<bool()> condition;
        std::function<void()> action;
        std::string what;
    };
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
    void abandon();

    std::vector<Step> steps_;
    size_t next_ = 0;
    ULONGLONG started_ = 0, deadline_ = 0, lastStepAt_ = 0;
    bool timedOut_ = false;
    std::string leftOpen_;   // at a time-out: the thread's visible windows, for the failure's text
};

// Top-level window of this thread with that class ("#32770" for dialogs) and, when given,
// that exact title (code page 1252); visible ones only. Null when none.
HWND findWindow(const std::wstring& cls, const std::string& title = std::string());
// True when the thread has no window of that class and title at all, shown or hidden. A modal
// dialog's end hides it and lets waiting messages (a script's ticks among them) run before its
// loop returns to the code that opened it; only then is it destroyed. Wait for this, not for
// findWindow's null, before reading what that code does after the dialog.
bool windowGone(const std::wstring& cls, const std::string& title = std::string());
// The n-th (0-based) child of that class, null when none.
HWND findChild(HWND parent, const std::wstring& cls, int nth = 0);
std::string textOf(HWND h);
// The message of a system message box: its static control that is not the icon.
std::string messageBoxText(HWND box);
std::wstring classOf(HWND h);
// Posts a button click as the button itself would (through the queue).
void clickButton(HWND button);
// Posts a mouse click in the middle of tab `index` (0-based) of a tab control.
void clickTab(HWND tab, int index);
// Posts a key (WM_KEYDOWN and WM_KEYUP) or, when `ch` is given, the typed character (WM_CHAR).
void postKey(HWND target, UINT vk, wchar_t ch = 0);
// What the screen shows of the window's area now. Nothing is redrawn: what a window paints
// reaches the display some time later (later still under load), so a read taken right after a
// redraw may see the erased background. Read it in a wait, until it shows what is checked.
win::ScreenImage shownImage(HWND h);
// Saves what the screen shows of the window (shownImage) as a BMP file; returns the number of
// distinct colours in it. Take it in the wait for what the test checks of it, e.g.
//     .waitUntil([&] { return (colours = saveShown(h, "shot.bmp")) > 3; })
int saveShown(HWND h, const std::string& path);
// The window redrawn whole (erased first) and then saved as saveShown saves it: the display may
// not show the redraw yet, so the image may hold the erased background. Kept for the record
// shots of tests that read the file they save; a check reads saveShown in a wait.
int saveScreenshot(HWND h, const std::string& path);
// Pixels of the window's area on the screen equal to `colour`, every second pixel sampled.
int pixelsOnScreen(HWND h, COLORREF colour);
// For code that runs outside a GuiScript (never inside one of its steps: the steps would run
// again from the nested loop): the thread's messages are served, so windows paint and the
// display shows it, until `condition` holds or `limitMs` pass; answers whether it held.
bool pumpUntil(const std::function<bool()>& condition, DWORD limitMs = 10000);
// The mouse over the middle of the window's client area, real and posted: the cursor is put
// there (so the system reports where it really is) and the move goes through the queue.
void hoverMiddle(HWND h);

// A control class for tests: a TControl whose Click evaluates bAction; cToChar builds a
// "BUTTON" record. Registered on first use.
rt::Value newTestControl();

// The entries of a fresh resource tracker report without their times (other tests of the
// process may have left some): compare one taken before with one taken after.
std::string trackerReport();

}  // namespace guitest
