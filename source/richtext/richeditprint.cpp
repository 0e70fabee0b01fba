// Printing a rich edit control's text by format ranges: REPREVIEW (one page into an output
// context), REPRINT (a whole document with page range, selection, copies and collation) and
// REPRINTBOX (into one box). Margins are {top, left, right, bottom} in twips. Jobs and pages go
// through the printing layer, so our own printers (whose context only measures) record them.
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/printing/printerlayer.h"
#include "source/richtext/richeditstate.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/printing.h"

namespace win::richedit {

using rt::Frame;
using rt::Value;

namespace {

LRESULT sendTo(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(h, msg, w, l); }

LONG item(const Value& a, size_t i) {
    const rt::ArrayData* arr = a.arr();
    return arr && arr->size() > i && arr->items[i].isNumber() ? static_cast<LONG>(arr->items[i].asInt64()) : 0;
}

}  // namespace

void stalled() { rt::runtime().call("MSGALERT", {Value::string(kStalledPage)}); }

namespace {

// True when the text from `from` to `to` holds nothing but line and page breaks and blanks: the
// end of the text, which takes no page of its own.
bool onlyBreaksLeft(HWND h, LONG from, LONG to) {
    std::vector<char> buf(static_cast<size_t>(std::max<LONG>(to - from, 0)) + 1);
    TEXTRANGEA range{CHARRANGE{from, to}, buf.data()};
    LRESULT n = sendTo(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    return std::all_of(buf.begin(), buf.begin() + std::clamp<LRESULT>(n, 0, static_cast<LRESULT>(buf.size()) - 1),
                       [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\f'; });
}

// The page of `dc` in twips (its capabilities as the printing layer answers them), and the render
// rectangle inset by the margins.
void pageRects(HDC dc, const Value& margins, RECT& page, RECT& render) {
    int px = printing::deviceCaps(dc, LOGPIXELSX), py = printing::deviceCaps(dc, LOGPIXELSY);
    page = RECT{0, 0, px ? MulDiv(printing::deviceCaps(dc, HORZRES), 1440, px) : 0,
                py ? MulDiv(printing::deviceCaps(dc, VERTRES), 1440, py) : 0};
    render = RECT{page.left + item(margins, 1), page.top + item(margins, 0), page.right - item(margins, 2),
                  page.bottom - item(margins, 3)};
}

// REPREVIEW(hWnd, hDC, hDCOut, aMargins, nFrom): one page rendered into hDCOut; the first
// character of the next page.
Value fnRePreview(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    HDC dc = toHandle<HDC>(f.arg(2)), out = toHandle<HDC>(f.arg(3));
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = out;
    pageRects(dc, f.arg(4), fr.rcPage, fr.rc);
    fr.chrg = CHARRANGE{static_cast<LONG>(f.arg(5).asInt64()), -1};
    LRESULT next = sendTo(h, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr));
    sendTo(h, EM_FORMATRANGE, FALSE, 0);
    return Value::integer(next);
}

// One page formatted from fr.chrg and drawn: onto the page in hand when `draw` (the printer's
// context, or the page's recording of one of ours), else onto a scratch context like the
// printer's, so a page left out breaks where a printed one would; the first character of the
// next page. The control draws in the units of the context it is given (its reference's pixels
// for a recording), so the recording's printer pixels are scaled to them while it draws.
LONG formatPage(HWND h, HDC dc, FORMATRANGE& fr, bool draw) {
    if (!draw) {
        gdi::DeviceContext scratch = gdi::DeviceContext::compatibleWith(dc);
        fr.hdc = scratch;
        LONG next = static_cast<LONG>(sendTo(h, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr)));
        fr.hdc = dc;
        return next;
    }
    HDC page = printing::pageContext(dc);
    if (!page) return static_cast<LONG>(sendTo(h, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr)));
    const int saved = SaveDC(page);
    if (page != dc && GetMapMode(page) == MM_ANISOTROPIC) {
        SIZE ext{};
        GetWindowExtEx(page, &ext);
        const int own = printing::deviceCaps(dc, LOGPIXELSX), drawn = GetDeviceCaps(page, LOGPIXELSX);
        if (own > 0 && drawn > 0) SetWindowExtEx(page, MulDiv(ext.cx, drawn, own), MulDiv(ext.cy, drawn, own), nullptr);
    }
    fr.hdc = page;
    LONG next = static_cast<LONG>(sendTo(h, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr)));
    fr.hdc = dc;
    RestoreDC(page, saved);
    return next;
}

// REPRINT(hWnd, cDocName, hDC, lPageNums, lSelection, lCollate, aPages, nCopies, aMargins)
Value fnRePrint(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    HDC dc = toHandle<HDC>(f.arg(3));
    bool pageNums = f.arg(4).asLogical(), onlySelection = f.arg(5).asLogical(), collate = f.arg(6).asLogical();
    LONG from = item(f.arg(7), 0), to = item(f.arg(7), 1);
    int copies = f.arg(8).isNumber() ? std::max<int>(1, static_cast<int>(f.arg(8).asInt64())) : 1;
    const PageCalls& calls = pageCalls();
    SetMapMode(dc, MM_TEXT);
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = dc;
    pageRects(dc, f.arg(9), fr.rcPage, fr.rc);
    const RECT render = fr.rc;
    std::string name = f.arg(2).str();
    DOCINFOA doc{sizeof(DOCINFOA), name.c_str(), nullptr, nullptr, 0};
    GETTEXTLENGTHEX req{GTL_PRECISE, CP_ACP};
    LONG length = static_cast<LONG>(sendTo(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&req), 0));
    int runs = collate ? copies : 1, perPage = collate ? 1 : copies;
    for (int run = 0; run < runs; ++run) {
        LONG page = 1, end = length;
        fr.chrg = CHARRANGE{0, -1};
        if (onlySelection) {
            sendTo(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&fr.chrg));
            end = fr.chrg.cpMax;
        }
        if (calls.startDoc(dc, &doc) <= 0) break;
        LONG next = 0;
        bool pageFailed = false;   // told to the user by the layer; the job ends there
        do {
            if (!pageNums || page >= from) {
                for (int i = 0; i < perPage && !pageFailed; ++i) {
                    fr.rc = render;
                    pageFailed = calls.startPage(dc) <= 0;
                    if (pageFailed) break;
                    next = formatPage(h, dc, fr, true);
                    pageFailed = calls.endPage(dc) <= 0;
                }
                if (pageFailed) break;
            } else {
                next = formatPage(h, dc, fr, false);
            }
            // A page that takes no character would come round again for ever: the end, said.
            if (next <= fr.chrg.cpMin && next < end) {
                if (!onlyBreaksLeft(h, fr.chrg.cpMin, end)) stalled();
                break;
            }
            if (next < end) fr.chrg = CHARRANGE{next, end};
            fr.rc = render;
            ++page;
        } while (next < end && (!pageNums || page <= to));
        sendTo(h, EM_FORMATRANGE, FALSE, 0);
        if (calls.endDoc(dc) <= 0 || pageFailed) break;
    }
    return Value();
}

// REPRINTBOX(hWnd, hDC, lSelection, nTop, nLeft, nBottom, nRight, nStart): {next character,
// bottom of the printed text in pixels}.
Value fnRePrintBox(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    HDC dc = toHandle<HDC>(f.arg(2));
    SetMapMode(dc, MM_TEXT);
    int px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
    if (!px || !py) return Value::array({f.arg(8).isNumber() ? f.arg(8) : Value::integer(0), Value::integer(0)});
    auto twips = [](int64_t v, int dpi) { return static_cast<LONG>(v * 1440 / dpi); };
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = dc;
    fr.rc = RECT{twips(f.arg(5).asInt64(), px), twips(f.arg(4).asInt64(), py), twips(f.arg(7).asInt64(), px),
                 twips(f.arg(6).asInt64(), py)};
    fr.rcPage = fr.rc;
    fr.chrg = CHARRANGE{static_cast<LONG>(f.arg(8).asInt64()), -1};
    if (f.arg(3).asLogical()) sendTo(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&fr.chrg));
    LRESULT next = sendTo(h, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&fr));
    sendTo(h, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&fr.rc));
    sendTo(h, EM_FORMATRANGE, FALSE, 0);
    return Value::array({Value::integer(next), Value::number(static_cast<double>(fr.rc.bottom) * py / 1440.0, 2)});
}

}  // namespace

int startDocThroughLayer(HDC dc, const DOCINFOA* doc) {
    return printing::startDoc(dc, doc && doc->lpszDocName ? doc->lpszDocName : "", "");
}
// A failed page or job is told to the user once, as every printout of the library tells it.
int startPageThroughLayer(HDC dc) { return startJobPage(dc) ? 1 : SP_ERROR; }
int endPageThroughLayer(HDC dc) { return endJobPage(dc) ? 1 : SP_ERROR; }
int endDocThroughLayer(HDC dc) { return finishPrintJob(dc); }

void registerPrintFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"REPREVIEW", fnRePreview}, {"REPRINT", fnRePrint}, {"REPRINTBOX", fnRePrintBox}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win::richedit
