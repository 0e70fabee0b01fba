// TGet's parts shared between its files: the get object it drives and the native edit window
// it keeps in step with the get object's buffer and cursor.
#pragma once

#include <windows.h>

#include <string>

#include "source/base/prelude.h"
#include "source/controls/tgetdata.h"
#include "source/base/newargs.h"

namespace win::tget {

// The get object (a TClipGet) and its data.
inline Value getObject(const Value& s) { return getData(s, GetData::oGet); }
std::string buffer(const Value& s);
int64_t cursor(const Value& s);   // the get object's 1-based position
char type(const Value& s);        // 'C', 'N', 'D', 'L' or 'U'

// The window's text in code page 1252, and writing it.
std::string text(const Value& s);
void setText(const Value& s, const std::string& t);
// The native selection, 0-based.
void selection(const Value& s, int64_t& start, int64_t& end);
// The native caret at a 1-based position.
void caretTo(const Value& s, int64_t pos);
// The native window procedure with this message (the control was subclassed).
LRESULT native(const Value& s, UINT msg, WPARAM w, LPARAM l);

// MSGBEEP by name (the application plays its sound); only when SET BELL is on with `onlyWithBell`.
void beep(bool onlyWithBell);
// bChange with (key, flags, field); its answer.
Value runChange(const Value& s, const Value& key, const Value& flags);
// Gives the focus to the control after (or before) this one in its owner.
void moveFocus(const Value& s, bool forward);

// Edits through the get object, so that the picture rules every change.
// Characters typed into the buffer (inserted or overwritten as the insert mode says); false when
// the get object refused every one.
bool typeInto(const Value& s, const std::string& chars);
// The characters between the 0-based positions removed from the buffer; literals stay.
void deleteRange(const Value& s, int64_t start, int64_t end);
// The buffer shown and the caret on the get object's position.
void editUpdate(const Value& s);
// The buffer written to the variable and bChange run with (nil, nil, field).
void assignAndNotify(const Value& s);

// The key, mouse and clipboard handlers (tget_keys.cpp) and the stepping (tget_spin.cpp).
void addKeyMethods(rt::ClassBuilder& b);
void addSpinMethods(rt::ClassBuilder& b);

// TGet as the library's C++ makes it, instead of the class function by name.
// A new TGet object, as TGet():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
// A bare TGet object, as TGet() gives it, for a constructor other than New.
rt::Value bare();

}  // namespace win::tget
