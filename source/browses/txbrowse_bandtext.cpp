// The texts of the header and footer bands: each column's own header and footer fonts (else
// the browse's), and header fonts turned 90 degrees (written upward) or 270 degrees (downward),
// centred in their cells. The bands are measured in the same fonts.
#include <windows.h>

#include <algorithm>

#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_columnwindow.h"
#include "source/graphics/tfont.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_bandtext_local {

// Picks the fonts for a column's header, footer and group texts, measures those texts and draws
// them. The column's own font object is tried first and the browse's font is the fallback. The
// same font handle then decides, through its escapement, whether a text counts as level or turned,
// so measuring and drawing agree only when both are given the same handle.
const rt::Selector kHeaderFont("oHeaderFont"), kFooterFont("oFooterFont"), kGrpFont("oGrpFont");

// An empty text still counts as one line; "a\nb" counts as two.
int64_t linesIn(const std::string& t) { return 1 + static_cast<int64_t>(std::count(t.begin(), t.end(), '\n')); }

}  // namespace txbrowse_bandtext_local
}  // namespace

// Falls back to the browse's font both when the column holds no font object and when that object
// yields a null handle.
HFONT ownFontOr(const Value& s, const Value& own) {
    if (HFONT h = own.isObject() ? win::font::handleOf(own) : nullptr) return h;
    return fontOf(s);
}

HFONT headerFontOf(const Value& s, const Value& col) { return ownFontOr(s, txbrowse_bandtext_local::kHeaderFont(col)); }
HFONT footerFontOf(const Value& s, const Value& col) { return ownFontOr(s, txbrowse_bandtext_local::kFooterFont(col)); }
HFONT groupFontOf(const Value& s, const Value& col) { return ownFontOr(s, txbrowse_bandtext_local::kGrpFont(col)); }

// Zero means no group band, which HeaderHeight tests before adding its extra pixel. With a font
// height of 16, two lines give (16 + 2) * 2 + 2 = 38.
int64_t columnGroupHeight(const Value& s, const Value& col) {
    const std::string group = xsel::cGrpHdr(col).str();
    if (group.empty()) return 0;
    return (fontHeight(groupFontOf(s, col)) + 2) * txbrowse_bandtext_local::linesIn(group) + 2;
}

// Escapement is in tenths of a degree and may be negative, so it is first brought into 0..3599:
// -900 becomes 2700. A null font or any other angle gives 0.
int64_t turnOf(HFONT own) {
    LOGFONTW lf{};
    if (!own || !GetObjectW(own, sizeof lf, &lf)) return 0;
    const int64_t turn = ((lf.lfEscapement % 3600) + 3600) % 3600;
    return turn == 900 || turn == 2700 ? turn : 0;
}

void bandText(HDC dc, HFONT own, const std::string& t, const RECT& r, int64_t align, COLORREF colour) {
    gdi::Selection keep(dc, own);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    const std::wstring w = wideFromAnsi(t);
    if (const int64_t turn = turnOf(own)) {
        // Written along the turned baseline from a point placed so the text is centred.
        SIZE size{};
        // The extent ignores the escapement: cx runs along the baseline and cy across it.
        GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
        const int cx = static_cast<int>((r.left + r.right) / 2), cy = static_cast<int>((r.top + r.bottom) / 2);
        const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
        // For a 60 by 16 text centred on (10, 50), upward writing starts at (2, 80) and downward
        // at (18, 20).
        if (turn == 900) TextOutW(dc, cx - size.cy / 2, cy + size.cx / 2, w.c_str(), static_cast<int>(w.size()));
        else TextOutW(dc, cx + size.cy / 2, cy - size.cx / 2, w.c_str(), static_cast<int>(w.size()));
        SetTextAlign(dc, oldAlign);
        return;
    }
    const bool several = t.find('\n') != std::string::npos;
    // DT_VCENTER works only with DT_SINGLELINE, so a text of several lines starts at the top of
    // the cell.
    const UINT how = DT_NOPREFIX | DT_END_ELLIPSIS | (several ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER) |
                     (align == 1 ? DT_RIGHT : align == 2 ? DT_CENTER : DT_LEFT);
    RECT box = r;
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &box, how);
}

// A turned text's length becomes its height, and headerTextWidth swaps the other way.
int64_t headerTextHeight(const Value& s, const Value& col) {
    HFONT own = headerFontOf(s, col);
    const std::string head = xsel::cHeader(col).str();
    if (turnOf(own)) return textWidth(own, head) + 6;
    return fontHeight(own) * txbrowse_bandtext_local::linesIn(head);
}

int64_t widestLine(HFONT font, const std::string& t) {
    int64_t widest = 0;
    // The <= lets an empty text finish after one pass.
    for (size_t start = 0; start <= t.size();) {
        size_t end = t.find_first_of("\r\n", start);
        if (end == std::string::npos) end = t.size();
        widest = std::max(widest, textWidth(font, t.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

int64_t headerTextWidth(const Value& s, const Value& col) {
    HFONT own = headerFontOf(s, col);
    if (turnOf(own)) return fontHeight(own) + 6;
    return widestLine(own, xsel::cHeader(col).str());
}

int64_t footerTextHeight(const Value& s, const Value& col) { return fontHeight(footerFontOf(s, col)); }

}  // namespace win::xbrowse
