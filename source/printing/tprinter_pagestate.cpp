// What Say leaves on a printer's output context during a page: the font, the background mode and
// the text colour are set when they change and kept, not set and put back for every text. A
// spooled page is recorded as a metafile, and each of those calls is a record played for every
// text: kept, a page of texts in one font records one font selection instead of one per text.
//
// A page starts with nothing kept (forgetPageState at StartPage), so the first text of every
// page sets what it needs and each page file plays alone. The context's own font goes back
// before the page ends and before a font that may be selected is released, so no context keeps
// a font that is deleted. Metafile contexts answer no queries of their state, so the state is
// kept in the printer's data, not read back from the context; it names the context it was left
// on, so an output context replaced by any means (a rebuilt or switched printer, a script
// assigning hDCOut) starts with nothing kept. Whoever else draws on hDCOut during a page leaves
// its font, background mode and text colour as found (SaveDC and RestoreDC).
#include <windows.h>

#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinter_parts.h"
#include "source/printing/tprinterdata.h"

namespace win::printer {

namespace {
namespace tprinter_pagestate_local {

using D = PrinterData;

void clearKept(const Value& p) {
    setData(p, D::hFontFirst, num(0));
    setData(p, D::hFontOut, num(0));
    setData(p, D::oFontOut, Value());
    setData(p, D::nBkModeOut, num(0));
    setData(p, D::nClrOut, Value());
}

// The state kept is that of `out`: what was kept for another context is dropped (that context
// may be gone; nothing is put back on it).
void keepFor(const Value& p, HDC out) {
    if (toHandle<HDC>(getData(p, D::hDCKept)) == out) return;
    clearKept(p);
    setData(p, D::hDCKept, handleValue(out));
}

}  // namespace tprinter_pagestate_local
}  // namespace

void useFont(const Value& p, HDC out, const Value& font, HFONT h) {
    using namespace tprinter_pagestate_local;
    if (!out || !h) return;
    keepFor(p, out);
    if (toHandle<HFONT>(getData(p, D::hFontOut)) == h && getData(p, D::oFontOut).identical(font)) return;
    HGDIOBJ previous = SelectObject(out, h);
    if (!getData(p, D::hFontFirst).asInt64()) setData(p, D::hFontFirst, handleValue(previous));
    setData(p, D::oFontOut, font);
    setData(p, D::hFontOut, handleValue(h));
}

void useBkMode(const Value& p, HDC out, int mode) {
    using namespace tprinter_pagestate_local;
    if (!out) return;
    keepFor(p, out);
    if (getData(p, D::nBkModeOut).asInt64() == mode) return;
    SetBkMode(out, mode);
    setData(p, D::nBkModeOut, num(mode));
}

void useTextColour(const Value& p, HDC out, COLORREF colour) {
    using namespace tprinter_pagestate_local;
    if (!out) return;
    keepFor(p, out);
    const Value& kept = getData(p, D::nClrOut);
    if (kept.isNumber() && static_cast<COLORREF>(kept.asInt64()) == colour) return;
    SetTextColor(out, colour);
    setData(p, D::nClrOut, num(static_cast<int64_t>(colour)));
}

void putBackFont(const Value& p) {
    using namespace tprinter_pagestate_local;
    HDC out = outputOf(p);
    HGDIOBJ first = toHandle<HGDIOBJ>(getData(p, D::hFontFirst));
    if (out && first && toHandle<HDC>(getData(p, D::hDCKept)) == out) SelectObject(out, first);
    setData(p, D::hFontFirst, num(0));
    setData(p, D::hFontOut, num(0));
    setData(p, D::oFontOut, Value());
}

void forgetPageState(const Value& p) {
    using namespace tprinter_pagestate_local;
    putBackFont(p);
    clearKept(p);
    setData(p, D::hDCKept, num(0));
}

}  // namespace win::printer
