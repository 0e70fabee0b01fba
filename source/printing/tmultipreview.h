// TMultiPreview, the print preview: a window (an MDI child of the main frame by default) with a
// button bar, a zoom-factor box, a page label and two page controls (TMetaFile) over the page
// files a spooling printer recorded. It pages through them, zooms into one at a factor, shows
// two side by side and prints all or some of them again.
//
//   New ──refused (no Prev32.dll, too many open)──> the printer ended (files erased, context gone)
//    └──> window ──Activate──> shown, counted open ──window gone──> page controls and printer
//                                                                    ended, counted out
//
// The preview's texts, pictures, cursor, icon and the "PRINT" dialog come from Prev32.dll,
// switched in only while they are read or the dialog runs (ResourceSwitch). The window's end
// is caught whatever ends it (its close box, End, the frame closing): the page files never
// outlive it. Files: tmultipreview.cpp (opening, paging, keys, the end), _view.cpp (layout,
// zoom, two pages, scrolling), _print.cpp (the "PRINT" dialog and printing again), _menu.cpp
// (the window's menu).
#pragma once

#include <windows.h>

#include <string>

#include "runtime/classes.h"
#include "runtime/selector.h"
#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::mpreview {

inline constexpr const char* kLibrary = "Prev32.dll";

// The messages the preview sends its page controls, bars and labels.
inline const rt::Selector kSetFile{"SetFile"}, kGetPos{"GetPos"}, kSetPos{"SetPos"}, kGetRange{"GetRange"},
    kSetRange{"SetRange"}, kSetPage{"SetPage"}, kSetCoors{"SetCoors"}, kZoomIn{"ZoomIn"}, kZoomOut{"ZoomOut"},
    kSetOrg{"SetOrg"}, kSetZoomFactor{"SetZoomFactor"}, kSetText{"SetText"}, kBuildBtnBar{"BuildBtnBar"},
    kBuildMeta{"BuildMeta"}, kLoadBitmaps{"LoadBitmaps"};

// Prev32.dll made the current resource module for the object's life; the previous one comes
// back at its end, whatever way it is left.
class ResourceSwitch {
public:
    ResourceSwitch();
    ~ResourceSwitch();
    ResourceSwitch(const ResourceSwitch&) = delete;
    ResourceSwitch& operator=(const ResourceSwitch&) = delete;
    explicit operator bool() const { return library_ != nullptr; }
    HMODULE library() const { return library_; }

private:
    HMODULE library_;
    HMODULE previous_;
};

// String n of Prev32.dll (code page 1252); empty when the library or the string is missing.
std::string text(int id);
// An "&" removed (tool tips).
std::string withoutAmpersand(std::string s);
// The beep of a refused move (MSGBEEP when the program has it).
void beep();
int64_t pageCount(const rt::Value& s);
// The display uses large fonts (more than 96 pixels per inch).
bool largeFonts();
bool landscapeDevice(const rt::Value& s);
std::string pageFile(const rt::Value& s, int64_t page);
// The window's bar of that orientation (its TScrollBar), nil when none.
rt::Value scrollBar(const rt::Value& s, bool vertical);

// Methods of the other files.
void addViewMethods(rt::ClassBuilder& b);
void addPrintMethods(rt::ClassBuilder& b);
// PaintMeta, Zoom and SetFactor for the other files.
void paintMeta(const rt::Value& s);
void zoom(const rt::Value& s);
void setFactor(const rt::Value& s, const rt::Value& factor, bool zoomIn);
void scrollTo(const rt::Value& s, bool vertical, int64_t dir, bool page, const rt::Value& pos);
void printPage(const rt::Value& s);
// The window's menu (tmultipreview_menu.cpp), and its zoom and page pairs shown as the view stands.
void buildMenu(const rt::Value& s);
void showMenuStates(const rt::Value& s);

// TMultiPreview as the library's C++ makes it, instead of the class function by name.
// A new TMultiPreview object, as TMultiPreview():New(newArgs...) gives it (oDevice).
rt::Value make(NewArgs newArgs);
// RPREVIEW (previewfuncs.cpp): the publics the preview reads declared, then a preview made over
// the spooling printer `device` and activated.
void openPreview(const rt::Value& device);

}  // namespace win::mpreview
