// What Say leaves on a printer's output context during a page: the font, the background mode and
// the text colour are set when they change and kept, not set and put back for every text. A
// spooled page is recorded as a metafile, and each of those calls is a record played for every
// text: kept, a page of texts in one font records one font selection instead of one per text.
//
// A page starts with nothing kept (forgetPageState at StartPage), so the first text of every
// page sets what it needs and each page file plays alone. The context's own font goes back
// before the page ends and before a font that may be selected is released, so no context keeps
// a font that is deleted. Metafile contexts answer no queries of their state, so the state is
// kept in the printer's data (aOutState, read once per text), not read back from the context;
// it names the context it was left on, so an output context replaced by any means (a rebuilt
// or switched printer, a script assigning hDCOut) starts with nothing kept. Whoever else draws
// on hDCOut during a page leaves its font, background mode and text colour as found (SaveDC and
// RestoreDC). The font stays selected from a text to the page's end across many calls, so it is
// selected through gdi::selectObject, not held by a scope's gdi::Selection.
#include <windows.h>

#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinter_parts.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/gdi.h"

namespace win::printer {

namespace {
namespace tprinter_pagestate_local {

using D = PrinterData;

// The items of aOutState: the context the state is of; the font object and handle selected
// there and the context's own font to put back (0 while none is selected); the background mode
// (0 none set); the text colour (nil none set).
enum Item : size_t { kContext, kFontObject, kFont, kFirstFont, kBkMode, kColour, kItems };

void clearKept(std::vector<Value>& kept, HDC out) {
    kept[kContext] = handleValue(out);
    kept[kFontObject] = Value();
    kept[kFont] = num(0);
    kept[kFirstFont] = num(0);
    kept[kBkMode] = num(0);
    kept[kColour] = Value();
}

// The kept items (made on first need); what was kept for another context than `out` is dropped,
// nothing put back on it (that context may be gone).
std::vector<Value>& keptFor(const Value& p, HDC out) {
    Value state = getData(p, D::aOutState);
    if (!state.isArray() || state.arr()->items.size() != kItems) {
        state = Value::array(kItems);
        setData(p, D::aOutState, state);
        clearKept(state.arr()->items, out);
    }
    std::vector<Value>& kept = state.arr()->items;   // the printer's array holds it alive
    if (toHandle<HDC>(kept[kContext]) != out) clearKept(kept, out);
    return kept;
}

}  // namespace tprinter_pagestate_local
}  // namespace

void prepareText(const Value& p, HDC out, const Value& font, HFONT h, int bkMode, std::optional<COLORREF> colour) {
    using namespace tprinter_pagestate_local;
    if (!out) return;
    std::vector<Value>& kept = keptFor(p, out);
    if (h && !(toHandle<HFONT>(kept[kFont]) == h && kept[kFontObject].identical(font))) {
        HGDIOBJ previous = gdi::selectObject(out, h);
        if (!kept[kFirstFont].asInt64()) kept[kFirstFont] = handleValue(previous);
        kept[kFontObject] = font;
        kept[kFont] = handleValue(h);
    }
    if (kept[kBkMode].asInt64() != bkMode) {
        SetBkMode(out, bkMode);
        kept[kBkMode] = num(bkMode);
    }
    if (colour && !(kept[kColour].isNumber() && static_cast<COLORREF>(kept[kColour].asInt64()) == *colour)) {
        SetTextColor(out, *colour);
        kept[kColour] = num(static_cast<int64_t>(*colour));
    }
}

void putBackFont(const Value& p) {
    using namespace tprinter_pagestate_local;
    const Value state = getData(p, D::aOutState);
    if (!state.isArray() || state.arr()->items.size() != kItems) return;
    std::vector<Value>& kept = state.arr()->items;
    HDC out = outputOf(p);
    HGDIOBJ first = toHandle<HGDIOBJ>(kept[kFirstFont]);
    if (out && first && toHandle<HDC>(kept[kContext]) == out) gdi::selectObject(out, first);
    kept[kFontObject] = Value();
    kept[kFont] = num(0);
    kept[kFirstFont] = num(0);
}

void forgetPageState(const Value& p) {
    using namespace tprinter_pagestate_local;
    putBackFont(p);
    const Value state = getData(p, D::aOutState);
    if (state.isArray() && state.arr()->items.size() == kItems) clearKept(state.arr()->items, nullptr);
}

}  // namespace win::printer
