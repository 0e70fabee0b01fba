// The formatted-text editor's line functions callable by name: measuring a line of runs
// (LENFLINE, HEIGHTFLINE, WIDTHFLINE), the format at a column (FORMATFLINE), painting a line
// (DRAWFGETLINE) and placing the caret (CARETFLINE). A line travels as parallel arrays of texts,
// font handles and colours; the work is the editor's own (richtext/tfget.h).
#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/richtext/tfget.h"
#include "source/handles.h"
#include "source/richtext/richtext.h"

namespace win {

namespace {

const std::vector<Value>* items(const Value& v) {
    const rt::ArrayData* a = v.deref().arr();
    return a ? &a->items : nullptr;
}

// The runs of the arrays (colours optional); texts beyond the fonts take font 0.
std::vector<gtf::Run> runsOf(const Value& texts, const Value& fonts, const Value& colours = Value()) {
    std::vector<gtf::Run> runs;
    const auto* t = items(texts);
    const auto* f = items(fonts);
    const auto* c = items(colours);
    if (!t) return runs;
    for (size_t i = 0; i < t->size(); ++i) {
        gtf::Run r;
        r.text = (*t)[i].isString() ? (*t)[i].str() : std::string();
        if (f && i < f->size()) r.font = static_cast<gtf::FontId>((*f)[i].asInt64());
        if (c && i < c->size()) r.colour = (*c)[i].asInt64();
        runs.push_back(std::move(r));
    }
    return runs;
}

std::optional<size_t> columnArg(Frame& f, int i) {
    if (!f.arg(i).isNumber()) return std::nullopt;
    return static_cast<size_t>(std::max<int64_t>(f.arg(i).asInt64(), 0));
}

// LENFLINE(hDC, aTexts, aFonts, [nPixels], [lRound])
Value fnLenFLine(Frame& f) {
    DcMeasure m;
    m.dc = toHandle<HDC>(f.arg(1));
    std::vector<gtf::Run> runs = runsOf(f.arg(2), f.arg(3));
    if (!f.arg(4).isNumber()) {
        size_t n = 0;
        for (const gtf::Run& r : runs) n += r.text.size();
        return Value::integer(static_cast<int64_t>(n));
    }
    return Value::integer(static_cast<int64_t>(gtf::runsFit(m, runs, static_cast<int>(f.arg(4).asInt64()), f.arg(5).asLogical())));
}

// HEIGHTFLINE(hDC, aTexts, aFonts, [nColumn])
Value fnHeightFLine(Frame& f) {
    DcMeasure m;
    m.dc = toHandle<HDC>(f.arg(1));
    return Value::integer(gtf::runsHeight(m, runsOf(f.arg(2), f.arg(3)), columnArg(f, 4)));
}

// WIDTHFLINE(hDC, aTexts, aFonts, [nColumn], [lTrim])
Value fnWidthFLine(Frame& f) {
    DcMeasure m;
    m.dc = toHandle<HDC>(f.arg(1));
    return Value::integer(gtf::runsWidth(m, runsOf(f.arg(2), f.arg(3)), columnArg(f, 4).value_or(SIZE_MAX), f.arg(5).asLogical()));
}

// FORMATFLINE(aTexts, aFonts, aColors, nColumn): {font, colour} of the run holding the column.
Value fnFormatFLine(Frame& f) {
    std::vector<gtf::Run> runs = runsOf(f.arg(1), f.arg(2), f.arg(3));
    size_t i = gtf::runAt(runs, columnArg(f, 4).value_or(0));
    if (i == std::string::npos) return Value::array({Value::integer(0), Value::integer(0)});
    return Value::array({Value::integer(runs[i].font), Value::integer(runs[i].colour)});
}

// DRAWFGETLINE(hWnd, hDC, nRow, nLeftMargin, nAlign, aTexts, aFonts, aColors, nClrBack,
// [aBlock], [nLast])
Value fnDrawFGetLine(Frame& f) {
    DcMeasure m;
    LinePaint p;
    p.window = toHwnd(f.arg(1));
    p.dc = toHandle<HDC>(f.arg(2));
    m.dc = p.dc;
    p.row = static_cast<int>(f.arg(3).asInt64());
    p.margin = static_cast<int>(f.arg(4).asInt64());
    p.align = static_cast<int>(f.arg(5).asInt64());
    p.background = static_cast<COLORREF>(f.arg(9).isNumber() ? f.arg(9).asInt64() : GetSysColor(COLOR_WINDOW));
    std::vector<gtf::Run> runs = runsOf(f.arg(6), f.arg(7), f.arg(8));
    if (const auto* b = items(f.arg(10)); b && b->size() >= 2) {
        size_t first = static_cast<size_t>(std::max<int64_t>((*b)[0].asInt64(), 0));
        int64_t last = (*b)[1].asInt64();
        size_t length = 0;
        for (const gtf::Run& r : runs) length += r.text.size();
        p.selection = std::pair{first, last == 0 ? length : static_cast<size_t>(std::max<int64_t>(last, 0))};
    }
    if (f.arg(11).isNumber()) p.last = f.arg(11).asInt64();
    return Value::integer(paintLine(m, runs, p));
}

// CARETFLINE(hWnd, hDC, nRow, nX, nLeftMargin, nAlign, aTexts, aFonts, nColumn, [lInsert], [lClip])
Value fnCaretFLine(Frame& f) {
    DcMeasure m;
    m.dc = toHandle<HDC>(f.arg(2));
    CaretPlace c;
    c.window = toHwnd(f.arg(1));
    c.row = static_cast<int>(f.arg(3).asInt64());
    c.x = static_cast<int>(f.arg(4).asInt64());
    c.margin = static_cast<int>(f.arg(5).asInt64());
    c.align = static_cast<int>(f.arg(6).asInt64());
    c.column = columnArg(f, 9).value_or(0);
    c.insert = f.arg(10).isLogical() ? f.arg(10).asLogical() : (GetKeyState(VK_INSERT) & 1) == 0;
    c.clip = f.arg(11).isLogical() ? f.arg(11).asLogical() : true;
    std::vector<gtf::Run> runs = runsOf(f.arg(7), f.arg(8));
    if (runs.empty()) runs.push_back({});
    placeCaret(m, runs, c);
    return Value();
}

}  // namespace

void registerFormattedLineFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LENFLINE", fnLenFLine},         {"HEIGHTFLINE", fnHeightFLine},   {"WIDTHFLINE", fnWidthFLine},
        {"FORMATFLINE", fnFormatFLine},   {"DRAWFGETLINE", fnDrawFGetLine}, {"CARETFLINE", fnCaretFLine},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
