// TFGet's scroll bars, view, drawing, caret and selection commands (tfget.h): the window's own
// bars as TScrollBar objects whose actions scroll the editor, the margin moves, a paragraph's
// alignment, the height check without a vertical bar, drawing lines on demand, and the
// selection's primitives.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "runtime/runtime.h"
#include "source/base/windowtable.h"
#include "source/controls/tscrollbardata.h"
#include "source/base/twindowdata.h"
#include "source/richtext/richtext.h"
#include "source/richtext/tfget.h"
#include "source/richtext/tfgetdata.h"
#include "source/controls/tscrollbar.h"

namespace win {

namespace {
namespace tfget_view_local {

HWND hwnd(const Value& s) { return windowOf(s); }
gtf::Editor& editorOf(const Value& s) { return fgetModel(s).editor; }

// A bar's action: a message to the editor of the window, found by its handle when the action
// runs (the bar holds no reference to the editor), with the bar's position or, given `step`, one
// of the editor's data.
Value barAction(HWND window, const char* message, std::optional<FGetData> step = std::nullopt) {
    return rt::nativeBlock([window, selector = std::make_shared<const rt::Selector>(message), step](Frame& f) {
        Value editor = objectFromHwnd(window);
        if (!editor.isObject()) return Value();
        return (*selector)(editor, {step ? getData(editor, *step) : f.arg(1)});
    });
}

Value newBar(const Value& s, bool vertical, Value up, Value down, Value pageUp, Value pageDown, Value position) {
    static const rt::Selector kWinNew("WinNew");
    Value bar = tscrollbar::bare();
    kWinNew(bar, {num(0), num(1), num(1), flag(vertical), s, up, down, pageUp, pageDown, position});
    setData(bar, ScrollBarData::bTrack, position);
    return bar;
}

Value afterView(const Value& s, bool changed) {
    if (changed) repaintEditor(s);
    return num(0);
}

int pixels(Frame& f, int i) { return static_cast<int>(f.arg(i).asInt64()); }

// TextLeft(nPixels), TextRight(nPixels), TextPos(nPixels): the margin moved within the text.
template <void (gtf::Editor::*Move)(int)>
Value marginMove(Frame& f) {
    gtf::Editor& e = editorOf(f.self());
    int before = e.state().margin;
    (e.*Move)(pixels(f, 1));
    return afterView(f.self(), before != e.state().margin);
}

// AlignParagraph(line, nAlign)
Value mAlignParagraph(Frame& f) {
    const Value& s = f.self();
    editorOf(s).alignParagraph(lineIndex(s, f.arg(1)), static_cast<int>(f.arg(2).asInt64()));
    repaintEditor(s);
    return Value();
}

// lStopVScroll(): without a vertical bar, lines taller than the window beep and answer true.
Value mStopVScroll(Frame& f) {
    if (!editorOf(f.self()).overflows()) return flag(false);
    if (callIfDefined("MSGBEEP", {}).isNil()) MessageBeep(0);
    return flag(true);
}

// VScrAdjust / HScrAdjust: the bars set again from the text, whatever they showed.
Value mScrAdjust(Frame& f) {
    FGetModel& m = fgetModel(f.self());
    m.vbar.fill(-1);
    m.hbar.fill(-1);
    syncEditor(f.self());
    return Value();
}

Value mDrawLines(Frame& f) {
    drawLines(f.self());
    return Value();
}

// DrawLine(line, nRow, lShowBlock, lForce): one line painted at a row of the window.
Value mDrawLine(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    HWND h = hwnd(s);
    if (!h || !m.dc) return num(0);
    const gtf::Line& l = m.editor.lines()[lineIndex(s, f.arg(1))];
    int row = f.arg(2).isNumber() ? pixels(f, 2) : m.editor.rowOf(lineIndex(s, f.arg(1)));
    Value background = getData(s, WindowData::nClrPane);
    bool show = f.arg(3).isLogical() ? f.arg(3).asLogical() : true;
    m.painted.clear();   // drawn outside the record of what is on screen
    HideCaret(h);
    int64_t value = paintLine(m.device, l.runs,
                              {h, m.dc->get(), row, m.editor.state().margin, l.align,
                               background.isNumber() ? static_cast<COLORREF>(background.asInt64()) : GetSysColor(COLOR_WINDOW),
                               show ? l.block : std::nullopt, std::nullopt});
    ShowCaret(h);
    return num(value);
}

Value mDrawCurLine(Frame& f) {
    const Value& s = f.self();
    fgetModel(s).painted.clear();
    drawLines(s, true);
    return Value();
}

Value mShowCaret(Frame& f) {
    showEditorCaret(f.self());
    return Value();
}

Value mHideCaret(Frame& f) {
    if (GetFocus() == hwnd(f.self())) DestroyCaret();
    return Value();
}

// GetStartWord(line, nCol) / GetEndWord(line, nCol): {line number, column}.
Value wordEdge(Frame& f, bool start) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    size_t line = lineIndex(s, f.arg(1));
    gtf::Pos p{line, std::min(static_cast<size_t>(std::max<int64_t>(f.arg(2).asInt64(), 0)), e.lines()[line].length())};
    gtf::Pos edge = start ? e.startWord(p) : e.endWord(p);
    return Value::array({num(static_cast<int64_t>(edge.line) + 1), num(static_cast<int64_t>(edge.col))});
}

// BlockUp: the marks from the anchor to the caret, while Shift or the mouse extends them.
Value mBlockUp(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (m.shift || m.selecting) {
        m.editor.extendToCaret();
        repaintEditor(s);
    }
    return Value();
}

// BlockDown: the marks removed, unless Shift or the mouse extends them.
Value mBlockDown(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (!m.shift && !m.selecting) {
        m.editor.dropSelection();
        repaintEditor(s);
    }
    return Value();
}

// VisibleBlock(lShow): the selection shown or hidden until the focus changes.
Value mVisibleBlock(Frame& f) {
    const Value& s = f.self();
    fgetModel(s).blockShown = f.arg(1).isLogical() ? f.arg(1).asLogical() : true;
    drawLines(s);
    return Value();
}

// DelBlock: the selected text removed (no undo step), the lines re-wrapped.
Value mDelBlock(Frame& f) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    if (!e.hasSelection()) return Value();
    e.delBlock();
    e.lineAdjust();
    repaintEditor(s);
    return Value();
}

// FormatBlock(hFont or nil, nColor or nil): the selection takes a font of the editor's table
// and/or a colour.
Value mFormatBlock(Frame& f) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    const gtf::FontSlot* slot = f.arg(1).isNumber() ? e.fontSlot(f.arg(1).asInt64()) : nullptr;
    std::optional<int64_t> colour;
    if (f.arg(2).isNumber()) colour = f.arg(2).asInt64();
    if (!slot && !colour) return Value();
    e.setFormat(slot ? std::optional<gtf::FontEntry>(slot->entry) : std::nullopt, colour);
    repaintEditor(s);
    return Value();
}

// FindText(line, nCol, cText): {line number, column} where the text next starts, nil when it
// does not.
Value mFindText(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(3).isString()) return Value();
    gtf::Editor& e = editorOf(s);
    size_t line = lineIndex(s, f.arg(1));
    auto found = e.findFrom({line, static_cast<size_t>(std::max<int64_t>(f.arg(2).asInt64(), 0))}, f.arg(3).str());
    if (!found) return Value();
    return Value::array({num(static_cast<int64_t>(found->first.line) + 1), num(static_cast<int64_t>(found->first.col))});
}

}  // namespace tfget_view_local
}  // namespace

void makeEditorBars(const Value& s, bool vertical, bool horizontal) {
    using namespace tfget_view_local;
    HWND h = hwnd(s);
    if (!h) return;
    if (vertical && !getData(s, WindowData::oVScroll).isObject())
        setData(s, WindowData::oVScroll,
                newBar(s, true, barAction(h, "LineUp"), barAction(h, "LineDown"), barAction(h, "PageUp"),
                       barAction(h, "PageDown"), barAction(h, "Page")));
    if (horizontal && !getData(s, WindowData::oHScroll).isObject())
        setData(s, WindowData::oHScroll,
                newBar(s, false, barAction(h, "TextLeft", FGetData::nCharWidth), barAction(h, "TextRight", FGetData::nCharWidth),
                       barAction(h, "TextLeft", FGetData::nTextWidth), barAction(h, "TextRight", FGetData::nTextWidth),
                       barAction(h, "TextPos")));
}

void addFGetViewMethods(rt::ClassBuilder& b) {
    using namespace tfget_view_local;
    b.method("TextLeft", marginMove<&gtf::Editor::textLeft>).method("TextRight", marginMove<&gtf::Editor::textRight>);
    b.method("TextPos", marginMove<&gtf::Editor::setMargin>);
    b.method("AlignParagraph", mAlignParagraph).method("lStopVScroll", mStopVScroll);
    b.method("VScrAdjust", mScrAdjust).method("HScrAdjust", mScrAdjust);
    b.method("DrawLines", mDrawLines).method("DrawLine", mDrawLine).method("DrawCurLine", mDrawCurLine);
    b.method("ShowCaret", mShowCaret).method("HideCaret", mHideCaret);
    b.method("GetStartWord", [](Frame& f) { return wordEdge(f, true); });
    b.method("GetEndWord", [](Frame& f) { return wordEdge(f, false); });
    b.method("BlockUp", mBlockUp).method("BlockDown", mBlockDown).method("VisibleBlock", mVisibleBlock);
    b.method("DelBlock", mDelBlock).method("FormatBlock", mFormatBlock).method("FindText", mFindText);
}

}  // namespace win
