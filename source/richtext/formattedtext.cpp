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
#include "source/richtext/formattedclip.h"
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
    const std::optional<std::string> text = formattedClipText(toHwnd(f.arg(1)));
    return text ? Value::string(*text) : Value();
}

// SETFCLIPDATA(hWnd, cText, cGtf, cRtf): empties the clipboard and puts the plain text, then the
// GTF and the RTF texts when given, each whole, while the previous put succeeded; true when the
// last put succeeded.
Value fnSetFClipData(Frame& f) {
    auto optionalText = [&](int i) { return f.arg(i).isString() ? std::optional<std::string>(f.arg(i).str()) : std::nullopt; };
    return Value::logical(putFormattedClipTexts(toHwnd(f.arg(1)), f.arg(2).isString() ? f.arg(2).str() : std::string(),
                                                optionalText(3), optionalText(4)));
}

}  // namespace

std::optional<std::string> formattedClipText(HWND owner) {
    OpenedClipboard clip(owner);
    if (!clip.ok) return std::nullopt;
    for (UINT format : {gtfFormat(), rtfFormat()})
        if (IsClipboardFormatAvailable(format)) return clipboard::bytes(format);
    return clipboard::text();
}

bool putFormattedClipTexts(HWND owner, const std::string& plain, const std::optional<std::string>& gtf,
                           const std::optional<std::string>& rtf) {
    OpenedClipboard clip(owner);
    if (!clip.ok) return false;
    EmptyClipboard();
    bool ok = clipboard::putText(plain);
    if (ok && gtf) ok = clipboard::putBytes(gtfFormat(), *gtf);
    if (ok && rtf) ok = clipboard::putBytes(rtfFormat(), *rtf);
    return ok;
}

void registerFormattedTextFunctions() {
    gtf::registerGtfFunctions([] { return static_cast<int64_t>(GetSysColor(COLOR_WINDOWTEXT)); });
    static constexpr rt::NamedFunction kFunctions[] = {{"GETFCLIPDATA", fnGetFClipData}, {"SETFCLIPDATA", fnSetFClipData}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
