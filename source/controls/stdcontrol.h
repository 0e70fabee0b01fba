// What the controls over the system's own window classes (labels, buttons, check boxes, radio
// buttons, groups, meters, scroll bars, folders) share: the argument types their constructors
// and setters accept, joining the owner, and the caption of a value.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "source/base/prelude.h"
#include "source/graphics/gdifuncs.h"

namespace win {

// True when every argument is nil or of its kind, one letter per argument: N number, C text,
// L logical, B block, O object, A array, '.' anything. Otherwise an argument error naming the
// receiver's class and the method ("TBUTTON:NEW") is raised and the answer is false.
bool argsOfKinds(const Frame& f, std::string_view method, std::string_view kinds);

// The control holds the font object given to it (one more count, given back when the
// control's window goes); a missing font leaves the owner's to be taken when the window is made.
void holdFont(const Value& self, const Value& font);

// The owner argument, else the default window.
Value ownerArg(const Frame& f, int i);

// With the owner's window: the control's window of the system class `winClass` is made inside
// it, takes the control's font (else the owner's) and joins the owner's controls. Without: the
// owner records the control and the dialog makes it from its template record.
void joinOwner(const Value& self, const Value& owner, const char* winClass);

// The value as a caption: through the picture when there is one, else as text.
std::string captionOf(const Value& value, const Value& picture);

// Text and background colours: the given ones, else the owner's text colour and `pane`.
void setColours(const Value& self, const Value& owner, const Value& text, const Value& back, COLORREF pane);

// The pixel width of the text in the font object (the system font without one).
int textWidthIn(const Value& font, const std::string& text);

// A number right-aligned in three characters (the design mode's source lines).
std::string threeWide(int64_t n);

// What the design mode's source line of a control shows: top, left, width and height (right
// − left + `extra`, bottom − top + `extra`) and the caption.
struct DesignPlace {
    int64_t top, left, width, height;
    std::string caption;
};
DesignPlace designPlaceOf(const Value& self, int64_t extra);

// Initiate's caption: a known one is written to the window, else the window's is read.
void writeOrReadCaption(const Value& self);

// The data nearly every constructor sets: cMsg, lUpdate, bWhen and bValid.
void setUsualData(const Value& self, const Value& msg, const Value& update, const Value& when, const Value& valid);

// An existing file (not a folder) of that name.
bool fileExists(const std::string& path);

// A block answering that text.
Value textBlock(std::string text);

// Methods the check box and the radio button share (tcheckbox.cpp): EraseBkGnd erases nothing
// in a themed program unless the control is transparent; SetText first paints the parent's
// themed background behind it; cToChar builds a "BUTTON" record.
Value themedEraseBkGnd(Frame& f);
Value themedSetText(Frame& f);
Value buttonClassRecord(Frame& f);

// A logical argument (false when missing or of another type).
inline bool flagArg(const Frame& f, int i) { return f.arg(i).isLogical() && f.arg(i).asLogical(); }

}  // namespace win
