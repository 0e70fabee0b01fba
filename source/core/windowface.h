// TWindow as the application's screens drive it: its messages and data as typed C++ calls. A
// message is sent itself, so a class that overrides it is honoured as for a script; the blocks
// and colours below that are plain data are read and written by slot.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win::window {

// What Activate takes, by name; an empty field is left out.
struct Activation {
    std::string show = {};     // "NORMAL", "MAXIMIZED", "ICONIZED" or "HIDDEN"; empty: normal
    rt::Value painted = {};    // bPainted(hDC, cPS, window): after each painting
    rt::Value valid = {};      // bValid: may the window close
};
// Shows the window; for the program's first window, runs the message loop until it closes.
void activate(const rt::Value& window, const Activation& options);
// The same with no options (a document window inside the frame, a control of its own).
void activate(const rt::Value& window);

// The window's blocks: bInit (once shown), bPainted (after each painting), bRClicked.
void onInit(const rt::Value& window, const rt::Value& block);
void onPainted(const rt::Value& window, const rt::Value& block);
void onRightClick(const rt::Value& window, const rt::Value& block);

// Blocks kept in the window's data: bLDblClick (a double click), bKeyDown (nKey, nFlags) and
// bResized (nSizeType, nWidth, nHeight); a control's bChange is core/controlface.h's. Nil takes
// a block back.
void onDoubleClick(const rt::Value& window, const rt::Value& block);
void onKeyDown(const rt::Value& window, const rt::Value& block);
void onResized(const rt::Value& window, const rt::Value& block);

void setBrush(const rt::Value& window, const rt::Value& brush);
// oBrush as given, before the window shows: no count taken, the caller ends the brush.
void useBrush(const rt::Value& window, const rt::Value& brush);
// nClrPane: its background colour (BGR); nil when it has none.
rt::Value paneColour(const rt::Value& window);
// nTop, nLeft, nBottom, nRight: its place as the window keeps it (pixels).
struct Bounds {
    int64_t top = 0, left = 0, bottom = 0, right = 0;
};
Bounds boundsOf(const rt::Value& window);
// SetFocus: the focus to the window.
void focus(const rt::Value& window);
void setText(const rt::Value& window, const std::string& text);
// SetMsg: its message bar (or its owner's) shows the text.
void showMessage(const rt::Value& window, const std::string& text);
// Its height in pixels (nHeight), as a bar keeps it.
void setHeight(const rt::Value& window, int64_t pixels);
void center(const rt::Value& window);
void adjust(const rt::Value& window);
void disable(const rt::Value& window);
// End: closes the window when its valid block allows.
void end(const rt::Value& window);
// Its hWnd as the run-time holds it.
rt::Value handleOf(const rt::Value& window);

// More of the window's blocks; nil takes one back (a block that holds the screen's locals).
void onGotFocus(const rt::Value& window, const rt::Value& block);     // bGotFocus
void onLostFocus(const rt::Value& window, const rt::Value& block);    // bLostFocus
void setToolTip(const rt::Value& window, const std::string& text);     // cToolTip
// nId: the number its owner knows it by.
void setId(const rt::Value& window, int64_t id);
// oFont: the TFont it writes with; nil when it has none.
rt::Value fontOf(const rt::Value& window);
// oMenu: its TMenu; nil when it has none.
rt::Value menuOf(const rt::Value& window);
// nLastKey: the last key it took (a dialog's Escape, say).
int64_t lastKey(const rt::Value& window);
// Refresh and SetColor(nClrText, nClrPane) as the window's class answers them.
void refresh(const rt::Value& window);
void setColors(const rt::Value& window, int64_t text, int64_t pane);

}  // namespace win::window
