// Finding another process's windows and reading them: the driver's view of the desktop.
//
// A selector names a window in two parts, both optional:
//   top level  title="..." (contained in the title), wholetitle="...", class=NAME, in="..." (as
//              title); MDI children count as top level when no real top-level window matches;
//   child      id=N, child=CLASS, text="..." (contained), wholetext="...", nth=K (0-based, among
//              the descendants that match);
//   handle     handle=0x... (as answers give it): that window in place of the top-level part.
// Only visible windows count unless hidden=1. Among several matches the first in Z order (the
// topmost) is taken.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/guidriver/command.h"

namespace guidriver {

struct Selector {
    std::wstring title, wholeTitle, cls;
    bool anyTopLevel = true;    // no top-level key given
    int id = -1;
    std::wstring childClass, text, wholeText;
    int nth = 0;
    bool child = false;         // a child key was given
    bool hidden = false;
    HWND handle = nullptr;

    std::string describe() const;
};

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);

// The selector of a command's options; false with a message for a malformed one.
bool selectorOf(const Command& cmd, Selector& sel, std::string& error);
// The window now, or null.
HWND findWindow(const Selector& sel);
// Waits (polling) until the window is there, at most timeoutMs; null when it never came.
HWND waitWindow(const Selector& sel, DWORD timeoutMs);
// Waits until no window matches; false when one is still there after timeoutMs.
bool waitGone(const Selector& sel, DWORD timeoutMs);

std::wstring classOf(HWND h);
// The window's text, asked of its owner (bounded), else as the system keeps it.
std::wstring textOf(HWND h);
// The window's top-level ancestor (itself for a top-level window).
HWND topLevelOf(HWND h);
// Every descendant, in the order the system lists them.
std::vector<HWND> descendants(HWND h);
// The window that has the keyboard focus in the thread of `h` (`h` itself when none).
HWND focusIn(HWND h);
// A list or combo box's item texts; false when `h` is neither.
bool itemsOf(HWND h, std::vector<std::wstring>& items, int& selected);

}  // namespace guidriver
