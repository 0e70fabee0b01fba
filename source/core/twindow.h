// TWindow, the root window class, and the helpers its subclasses share.
#pragma once

#include <windows.h>

#include "runtime/runtime.h"
#include "source/base/newargs.h"

namespace win {

// TWindow's HandleEvent table and default event methods (twindow_events.cpp).
void addWindowEventMethods(rt::ClassBuilder& b);
// TWindow's colours, fonts, texts, menus, controls and focus navigation (twindow_helpers.cpp).
void addWindowHelperMethods(rt::ClassBuilder& b);
// TWindow's device context and drawing (twindow_draw.cpp).
void addWindowDrawMethods(rt::ClassBuilder& b);
// TWindow's position, size and show state (twindow_geometry.cpp).
void addWindowGeometryMethods(rt::ClassBuilder& b);
// TWindow's tool tips and help (twindow_tooltip.cpp).
void addWindowToolTipMethods(rt::ClassBuilder& b);
// TWindow's save formats (twindow_save.cpp).
void addWindowSaveMethods(rt::ClassBuilder& b);
// TWindow's menu methods and owner-drawn items (twindow_menus.cpp).
void addWindowMenuMethods(rt::ClassBuilder& b);

// Ends the tool tip shown, if any (the mouse left, the focus went, a menu opened).
void endToolTip();

// The window's client area filled with its brush (oBrush): false when it has none.
bool fillWithBrush(const rt::Value& self, HDC dc);

// TWindow's HandleEvent for a subclass that falls back to it.
rt::Value windowHandleEvent(const rt::Value& self, int64_t msg, const rt::Value& wParam, const rt::Value& lParam);

// WNDCREATEERROR: library error 6 with the class, caption and system error text.
rt::Value windowCreateError(const rt::Value& self);
// CREATEDLGERROR: library error 3 with the dialog's resource or title (tdialog.cpp).
rt::Value dialogCreateError(const rt::Value& self);

}  // namespace win

namespace win::window {
// TWindow as the library's C++ makes it, instead of the class function by name.
// A new TWindow object, as TWindow():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
// A bare TWindow object, as TWindow() gives it, for a constructor other than New.
rt::Value bare();
}  // namespace win::window
