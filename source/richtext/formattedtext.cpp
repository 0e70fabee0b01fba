// GETFCLIPDATA and SETFCLIPDATA: the formatted-text editor's texts on the clipboard under the
// registered formats "Get Text Format" and "Rich Text Format" beside plain text; and the
// portable GTF functions (source/gtf) registered with the window library.
#include <windows.h>

#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/clipboard.h"
#include "source/gtf/gtffuncs.h"
#include "source/handles.h"
#include "source/richtext/richtext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

UINT gtfFormat() { return RegisterClipboardFormatW(L"Get Text Format"); }
UINT rtfFormat() { return RegisterClipboardFormatW(L"Rich Text Format"); }

// Open while it lives; `ok` tells whether the clipboard could be opened.
struct OpenedClipboard {
    bool ok;
    explicit OpenedClipboard(HWND owner) : ok(OpenClipboard(owner) != 0) {}
    ~OpenedClipboard() {
        if (ok) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

// GETFCLIPDATA(hWnd): the text in the first format present of GTF, RTF and plain text; ""
// when none; nil when the clipboard cannot be opened.
Value fnGetFClipData(Frame& f) {
    OpenedClipboard clip(toHwnd(f.arg(1)));
    if (!clip.ok) return Value();
    for (UINT format : {gtfFormat(), rtfFormat()})
        if (IsClipboardFormatAvailable(format)) return Value::string(clipboard::bytes(format));
    return Value::string(clipboard::text());
}

// SETFCLIPDATA(hWnd, cText, cGtf, cRtf): empties the clipboard and puts the plain text, then the
// GTF and the RTF texts when given, each whole, while the previous put succeeded; true when the
// last put succeeded.
Value fnSetFClipData(Frame& f) {
    OpenedClipboard clip(toHwnd(f.arg(1)));
    if (!clip.ok) return Value::logical(false);
    EmptyClipboard();
    bool ok = clipboard::putText(f.arg(2).isString() ? f.arg(2).str() : std::string());
    if (ok && f.arg(3).isString()) ok = clipboard::putBytes(gtfFormat(), f.arg(3).str());
    if (ok && f.arg(4).isString()) ok = clipboard::putBytes(rtfFormat(), f.arg(4).str());
    return Value::logical(ok);
}

}  // namespace

void registerFormattedTextFunctions() {
    gtf::registerGtfFunctions([] { return static_cast<int64_t>(GetSysColor(COLOR_WINDOWTEXT)); });
    static constexpr rt::NamedFunction kFunctions[] = {{"GETFCLIPDATA", fnGetFClipData}, {"SETFCLIPDATA", fnSetFClipData}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
