// The rich edit layer's shared state and its seams, for the functions callable by name
// (richeditfuncs.cpp, richeditole.cpp, richeditprint.cpp) and the control class TRichEdit.
//
// Ownership: every control has one OLE record of its own (its storage, callback object, data
// object and the control's IRichEditOle), made by RESETOLEINIT, bound to the control's window by
// RESETOLECALLBACK and released with the control (releaseControl). The record the functions
// without a window handle work on is the newest one, or the one of the control that last asked
// for its OLE interface.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "runtime/value.h"

namespace win::richedit {

// Opens a clicked link; the default hands it to the shell. Tests replace it.
using LinkOpener = std::function<void(HWND control, const std::string& url)>;
LinkOpener& linkOpener();

// The printing layer's job and page calls (printing.h), which REPRINT makes on the printer's
// context: a system printer's own, or one of ours recording each page.
int startDocThroughLayer(HDC dc, const DOCINFOA* doc);
int startPageThroughLayer(HDC dc);
int endPageThroughLayer(HDC dc);
int endDocThroughLayer(HDC dc);
// The printing calls REPRINT makes on the printer's context; tests replace them to count pages.
struct PageCalls {
    int (*startDoc)(HDC, const DOCINFOA*) = startDocThroughLayer;
    int (*startPage)(HDC) = startPageThroughLayer;
    int (*endPage)(HDC) = endPageThroughLayer;
    int (*endDoc)(HDC) = endDocThroughLayer;
};
PageCalls& pageCalls();

// The typed face of the functions callable by name TRichEdit calls.
//
// REGETCHARFORMAT: the selection's character format as a 14-element font array (height in
// points, weight 700 or 400, italic, underline, strike out, character set, pitch and family,
// face name); `colour`, when given, gets its colour.
rt::Value charFormat(HWND control, COLORREF* colour = nullptr);
// REDLLVERSION: the minor file version of the control library, read once; -1 when unknown.
int dllVersion();
// RESETOLEINIT: a new OLE record (storage, callback, data object), the newest one, which the
// next control to ask takes.
void startOleRecord();
// REINSERTPICTURE: a picture (a bitmap handle or a file name) inserted at the newest record's
// control's selection, at the given size in HIMETRIC (not a number: its natural size); a given
// bitmap is deleted here once.
void insertPicture(const rt::Value& picture, const rt::Value& width, const rt::Value& height);

// Releases the OLE record of a control's window (its objects, storage and interface).
void releaseControl(HWND control);
// Records alive, and the callback and data objects alive (tests check nothing outlives its control).
int liveRecords();
int liveObjects();

// True for the link schemes a click may open: http, https and mailto.
bool openableLink(const std::string& url);

}  // namespace win::richedit
