// TFGet: the formatted-text editor, a window of its own class drawn entirely by the program,
// whose value is a GTF text. The text, its wrap and its edits live in the editor's model
// (source/gtf/fgetmodel.h); this file creates the window, loads and stores the value, keeps the
// data slots and scroll bars in step with the model and paints it. TFLine is a line as scripts
// see it. Keys, mouse and commands: tfget_keys.cpp.
#include "source/richtext/tfget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/runtime.h"
#include "source/base/windowtable.h"
#include "source/richtext/fgetstate.h"
#include "source/controls/listitems.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/richtext/richtext.h"
#include "source/richtext/tfgetdata.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/base/classmake.h"

namespace win {

// --- measuring and fonts ---

int DcMeasure::extent(gtf::FontId font, std::string_view text) {
    // A font id is the HFONT value itself, so it is cast straight back to a handle. The size
    // starts at zero, which makes a measure that fails come out as 0 wide.
    gdi::Selection keep(dc, reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(font)));
    std::wstring w = wideFromAnsi(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    return size.cx;
}

// Metrics are kept per font id after the first successful query. Since the id is a GDI handle and
// GDI may give the same value to a later font, an entry has to be forgotten when its font ends, as
// releaseFont does.
const TEXTMETRICW& DcMeasure::metrics(gtf::FontId font) {
    auto at = metrics_.find(font);
    if (at != metrics_.end()) return at->second;
    static const TEXTMETRICW none{};
    TEXTMETRICW tm{};
    gdi::Selection keep(dc, reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(font)));
    // Without a context nothing is measured, and nothing kept.
    if (!dc || !GetTextMetricsW(dc, &tm)) return none;
    return metrics_[font] = tm;
}

// The reverse of fontEntryOf: a run's font description becomes a TFont object. The argument list
// is positional, with width before height.
Value newFontObject(const gtf::FontEntry& entry) {
    gtf::FontSpec f = gtf::fontOf(entry);
    return font::make({Value::string(f.face), num(f.width), num(f.height), flag(false), flag(f.bold),
                                                  num(0), num(0), num(0), flag(f.italic), flag(f.underline), flag(f.strikeOut)});
}

// The new font's handle serves as its id in the runs. The object is kept beside the id in fonts_,
// because releaseFont must find it again to end it and fontObject to hand it to scripts.
gtf::FontId EditorDevice::makeFont(const gtf::FontEntry& entry) {
    Value font = newFontObject(entry);
    gtf::FontId id = static_cast<gtf::FontId>(sel::hFont(font).asInt64());
    fonts_.emplace_back(id, font);
    return id;
}

// An id that is not in the list is ignored. For a known one the list entry and the cached measures
// go first and the font object is ended last, so nothing here still refers to the handle when it
// is given up.
void EditorDevice::releaseFont(gtf::FontId font) {
    for (auto at = fonts_.begin(); at != fonts_.end(); ++at) {
        if (at->first != font) continue;
        // A copy, since erasing the entry destroys the stored value and End still needs the
        // object.
        Value object = at->second;
        fonts_.erase(at);
        forget(font);   // the handle may come back as another font
        // drawLines compares this count with the one it saw last: after a font has ended, an equal
        // handle no longer proves an equal font.
        ++ended_;
        sel::End(object);
        return;
    }
}

Value EditorDevice::fontObject(gtf::FontId font) const {
    for (const auto& [id, object] : fonts_)
        if (id == font) return object;
    return Value();
}

Value EditorDevice::fontObjects() const {
    std::vector<Value> all;
    for (const auto& f : fonts_) all.push_back(f.second);
    return Value::array(std::move(all));
}

// A value that is not an object gives the default entry, and an empty face name leaves the default
// face in place. Sizes come from the slots nInpHeight and nInpWidth and are stored as text, the
// form a FontEntry holds them in.
gtf::FontEntry fontEntryOf(const Value& font) {
    gtf::FontEntry e;
    if (!font.isObject()) return e;
    Value face = getData(font, FontData::cFaceName);
    if (face.isString() && !face.str().empty()) e.face = face.str();
    e.height = gtf::numberText(static_cast<double>(getData(font, FontData::nInpHeight).asInt64()));
    e.width = gtf::numberText(static_cast<double>(getData(font, FontData::nInpWidth).asInt64()));
    e.bold = getData(font, FontData::lBold).asLogical();
    e.italic = getData(font, FontData::lItalic).asLogical();
    e.underline = getData(font, FontData::lUnderline).asLogical();
    e.strikeOut = getData(font, FontData::lStrikeOut).asLogical();
    return e;
}

// --- the model of each editor ---

FGetModel& fgetModel(const Value& self) {
    // Finds the editor's model through the key in its nModel slot and makes one when the key is 0
    // or unknown. So merely asking for the model of an editor that dropped its own creates an
    // empty new one under the next key. The reference holds until dropFGetModel.
    FGetState& w = fgetState();
    int64_t key = getData(self, FGetData::nModel).asInt64();
    auto at = w.fgetModels.find(key);
    if (key > 0 && at != w.fgetModels.end()) return *at->second;
    key = w.nextFGetModel++;
    setData(self, FGetData::nModel, num(key));
    auto made = std::make_shared<FGetModel>();
    made->key = key;
    return *(w.fgetModels[key] = made);
}

// Unlike fgetModel this creates nothing: key 0 or the key of a model already dropped gives null,
// so the holder of an old key can tell that the editor is gone.
FGetModel* fgetModelByKey(int64_t key) {
    FGetState& w = fgetState();
    auto at = w.fgetModels.find(key);
    return key > 0 && at != w.fgetModels.end() ? at->second.get() : nullptr;
}

void dropFGetModel(const Value& self) {
    FGetState& w = fgetState();
    // The key is read before the slot is zeroed, since the lookup below still needs it. A second
    // call finds key 0 and just clears the slots again.
    int64_t key = getData(self, FGetData::nModel).asInt64();
    setData(self, FGetData::nModel, num(0));
    // The lines handed out keep their last state; the editor ends each of its fonts once, then
    // the device context is given back.
    if (auto at = w.fgetModels.find(key); at != w.fgetModels.end()) {
        // This reference keeps the model alive after it leaves the table, so detachLineObjects can
        // still read its lines. The model's own share ends with this block, when lookups by key
        // already fail.
        std::shared_ptr<FGetModel> gone = at->second;
        w.fgetModels.erase(at);
        detachLineObjects(*gone, true);
    }
    // The slots are emptied too, or scripts would go on seeing ended fonts and the handle of a
    // device context already given back.
    setData(self, FGetData::aFonts, Value::array());
    setData(self, FGetData::hGetDC, num(0));
}

int liveFGetModels() { return static_cast<int>(fgetState().fgetModels.size()); }

// --- painting ---

int lineStart(HWND window, int textWidth, int align) {
    // Gives the x where a line begins, before horizontal scrolling. In a client area 200 wide a
    // text of 100 starts at 1 when left aligned, at (200 - 100 + 2) / 2 = 51 when centred and at
    // 200 - 100 - 2 = 98 when right aligned. A centred or right-aligned text wider than the window
    // gets a negative start.
    RECT c{};
    GetClientRect(window, &c);
    if (align == 1) return (c.right - textWidth + 2) / 2;
    if (align == 2) return c.right - textWidth - 2;
    return 1;
}

namespace {
namespace tfget_local {

void fill(HDC dc, const RECT& r, COLORREF colour) {
    gdi::Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush);
}

// The y is the baseline because paintLine has set TA_BASELINE on the context; with the default
// alignment TextOutW would take it as the top of the text.
void textAt(HDC dc, int x, int baseline, const std::string& text) {
    std::wstring w = wideFromAnsi(text);
    TextOutW(dc, x, baseline, w.c_str(), static_cast<int>(w.size()));
}

}  // namespace tfget_local
}  // namespace

// Paints the whole band of one line: background, selection bar, then text. The result is a stamp
// of its geometry, (row + height) * (width + margin): row 16, height 16, width 100 and margin 0
// give 3200. A caller passing a nonzero last stamp that matches skips the drawing. The text itself
// is not part of the stamp, so drawLines passes none and relies on samePaint.
int64_t paintLine(DcMeasure& m, const std::vector<gtf::Run>& runs, const LinePaint& p) {
    using namespace tfget_local;
    int width = gtf::runsWidth(m, runs), height = gtf::runsHeight(m, runs), ascent = gtf::runsAscent(m, runs);
    int64_t value = static_cast<int64_t>(p.row + height) * (width + p.margin);
    if (p.last && *p.last != 0 && *p.last == value) return value;
    RECT client{};
    GetClientRect(p.window, &client);
    // The margin is the horizontal scroll offset: subtracting it moves the line left, and
    // placeCaret subtracts it in the same way so the caret stays on its character.
    int start = lineStart(p.window, width, p.align) - p.margin;
    // The band spans the full client width and not just the text, so the remains of a longer line
    // painted here before are covered.
    RECT band{0, p.row, client.right, p.row + height};
    fill(p.dc, band, p.background);
    size_t selFrom = 0, selTo = 0;
    // The two ends may come in either order, as when selecting backwards. Equal ends mean no
    // selection and leave selFrom and selTo at 0.
    if (p.selection && p.selection->first != p.selection->second) {
        selFrom = std::min(p.selection->first, p.selection->second);
        selTo = std::max(p.selection->first, p.selection->second);
        RECT marked{start + gtf::runsWidth(m, runs, selFrom), p.row, start + gtf::runsWidth(m, runs, selTo), p.row + height};
        fill(p.dc, marked, GetSysColor(COLOR_HIGHLIGHT));
    }
    SetBkMode(p.dc, TRANSPARENT);
    UINT oldAlign = SetTextAlign(p.dc, TA_BASELINE | TA_LEFT);
    COLORREF oldColour = GetTextColor(p.dc);
    size_t column = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const gtf::Run& r = runs[i];
        gdi::Selection font(p.dc, reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r.font)));
        // The run in up to three parts: before, inside and after the selection.
        size_t cuts[] = {0, std::clamp(selFrom, column, column + r.text.size()) - column,
                         std::clamp(selTo, column, column + r.text.size()) - column, r.text.size()};
        for (int k = 0; k < 3; ++k) {
            if (cuts[k + 1] <= cuts[k]) continue;
            // Each part's x is measured from the start of the line, the same way as the edges of
            // the selection bar, so highlighted text and bar line up.
            int x = start + gtf::runsWidth(m, runs, column + cuts[k]);
            SetTextColor(p.dc, k == 1 ? GetSysColor(COLOR_HIGHLIGHTTEXT) : static_cast<COLORREF>(r.colour));
            textAt(p.dc, x, p.row + ascent, r.text.substr(cuts[k], cuts[k + 1] - cuts[k]));
        }
        column += r.text.size();
    }
    // The editor holds its context from one drawing to the next, so colour and alignment are put
    // back as they were found.
    SetTextColor(p.dc, oldColour);
    SetTextAlign(p.dc, oldAlign);
    return value;
}

void placeCaret(DcMeasure& m, const std::vector<gtf::Run>& runs, const CaretPlace& c) {
    int width = c.insert ? 6 : 2;
    int height = gtf::runsHeight(m, runs, c.column);
    // A column past the last run gives an index beyond the runs, and the minimum turns it into the
    // last run. The line must have at least one run, because size() - 1 wraps round for an empty
    // list.
    size_t at = std::min(gtf::runAt(runs, c.column), runs.size() - 1);
    int fontAscent = m.ascent(runs[at].font);
    RECT client{};
    GetClientRect(c.window, &client);
    int x = lineStart(c.window, gtf::runsWidth(m, runs), c.align) + c.x - c.margin;
    // With clipping the caret is held inside the right edge: in a client area 200 wide, a caret 2
    // wide goes no further than x = 198.
    if (c.clip) x = std::min(x, static_cast<int>(client.right) - width);
    // The caret stands on the shared baseline and not at the top of the line. With a line ascent
    // of 20 and a font ascent of 12 at this column, it begins 8 pixels below the row.
    int y = c.row + gtf::runsAscent(m, runs) - fontAscent;
    // CreateCaret replaces whatever caret the thread had and leaves the new one hidden, so the
    // position can be set before ShowCaret makes it visible.
    CreateCaret(c.window, nullptr, width, height);
    SetCaretPos(x, y);
    ShowCaret(c.window);
}

namespace {
namespace tfget_local {

HWND hwnd(const Value& s) { return windowOf(s); }
gtf::Editor& editorOf(const Value& s) { return fgetModel(s).editor; }
COLORREF colourData(const Value& s, WindowData d, int sys) {
    Value v = getData(s, d);
    return v.isNumber() ? static_cast<COLORREF>(v.asInt64()) : GetSysColor(sys);
}
// Tells whether the selection is hidden while the editor lacks the focus. An answer that is not
// logical, or none, counts as true.
bool focusBlock(const Value& s) {
    static const rt::Selector kFocusBlock("lFocusBlock");
    Value v = kFocusBlock.sendIf(s);
    return v.isLogical() ? v.asLogical() : true;
}

// The bars are set only when their range or position changed: a key that leaves them alone
// costs no bar painting.
void adjustScrollBars(const Value& s) {
    HWND h = hwnd(s);
    if (!h) return;
    FGetModel& m = fgetModel(s);
    gtf::Editor& e = m.editor;
    const gtf::EditorState& st = e.state();
    if (e.vscroll) {
        int count = static_cast<int>(st.lines.size());
        // Minimum, maximum and position, counted from 1: 40 lines with index 9 at the top give {1,
        // 40, 10}. With one line or none the range becomes 0 to 1 and the position is 1.
        std::array<int, 3> bar{count <= 1 ? 0 : 1, count <= 1 ? 1 : count, static_cast<int>(st.firstLine) + 1};
        // The bar's own actions move its box: the position is compared with the bar's.
        if (bar != m.vbar || GetScrollPos(h, SB_VERT) != bar[2]) {
            // The range is set without a redraw because the SetScrollPos that follows redraws the
            // bar once for both.
            if (bar[0] != m.vbar[0] || bar[1] != m.vbar[1]) SetScrollRange(h, SB_VERT, bar[0], bar[1], FALSE);
            SetScrollPos(h, SB_VERT, bar[2], TRUE);
            m.vbar = bar;
        }
    }
    if (e.hscroll) {
        // A page of 0 stands for text exactly as wide as the editor; otherwise the page is the
        // editor's width and the range the text's, so the thumb shows the visible share.
        int page = st.textWidth != st.width ? std::max(st.width, 0) : 0;
        std::array<int, 4> bar{0, std::max(st.textWidth, 1), page, st.margin};
        if (bar != m.hbar || GetScrollPos(h, SB_HORZ) != bar[3]) {
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, bar[0], bar[1], static_cast<UINT>(page), bar[3], 0};
            SetScrollInfo(h, SB_HORZ, &si, TRUE);
            m.hbar = bar;
        }
    }
}

}  // namespace tfget_local
}  // namespace

void syncEditor(const Value& s) {
    using namespace tfget_local;
    // Copies the model's state into the data slots scripts read; nothing flows back here. Line
    // numbers become 1-based while columns stay 0-based, so a caret at the very start shows as
    // nLineRow 1 and nLineCol 0. The text must hold at least one line, since the last is taken as
    // size() - 1.
    FGetModel& m = fgetModel(s);
    gtf::Editor& e = m.editor;
    const gtf::EditorState& st = e.state();
    setData(s, FGetData::nWidth, num(st.width));
    setData(s, FGetData::nHeight, num(st.height));
    setData(s, FGetData::nAlign, num(st.align));
    setData(s, FGetData::hFont, num(st.font));
    setData(s, FGetData::nColor, num(st.colour));
    setData(s, FGetData::aFonts, m.device.fontObjects());
    setData(s, FGetData::nRow, num(e.caretRow()));
    setData(s, FGetData::nCol, num(e.caretX()));
    setData(s, FGetData::nLineRow, num(static_cast<int64_t>(st.caret.line) + 1));
    setData(s, FGetData::nLineCol, num(static_cast<int64_t>(st.caret.col)));
    setData(s, FGetData::lBak, flag(e.canUndo()));
    setData(s, FGetData::nLeftMargin, num(st.margin));
    setData(s, FGetData::lVScroll, flag(e.vscroll));
    setData(s, FGetData::lHScroll, flag(e.hscroll));
    setData(s, FGetData::nTextWidth, num(st.textWidth));
    setData(s, FGetData::nCharWidth, num(gtf::Editor::kCharStep));
    setData(s, FGetData::nLineCount, num(static_cast<int64_t>(st.lines.size())));
    setData(s, FGetData::nLineVisib, num(st.height / gtf::Editor::kVisibleStep));
    setData(s, FGetData::nRowFirst, num(st.rowFirst));
    setData(s, FGetData::nLineFirst, num(static_cast<int64_t>(st.firstLine) + 1));
    setData(s, FGetData::lShift, flag(m.shift));
    setData(s, FGetData::lBlock, flag(e.hasSelection()));
    setData(s, FGetData::nLineRowBlock, num(static_cast<int64_t>(st.anchor.line) + 1));
    setData(s, FGetData::nLineColBlock, num(static_cast<int64_t>(st.anchor.col)));
    setData(s, FGetData::hGetDC, m.dc ? handleValue(m.dc->get()) : num(0));
    setData(s, FGetData::oLine, lineObject(m, st.caret.line));
    setData(s, FGetData::oLineInit, lineObject(m, 0));
    setData(s, FGetData::oLineEnd, lineObject(m, st.lines.size() - 1));
    setData(s, FGetData::oLineFirst, lineObject(m, st.firstLine));
    detachLineObjects(m, false);
    adjustScrollBars(s);
}

void showEditorCaret(const Value& s) {
    using namespace tfget_local;
    HWND h = hwnd(s);
    // The caret is shared by the thread's windows, so an editor without the focus must not create
    // one: it would take it from the window being typed in.
    if (!h || GetFocus() != h) return;
    FGetModel& m = fgetModel(s);
    gtf::Editor& e = m.editor;
    const gtf::EditorState& st = e.state();
    const gtf::Line& line = st.lines[st.caret.line];
    placeCaret(m.device, line.runs,
               {h, e.caretRow(), e.caretX(), st.margin, line.align, st.caret.col, rt::runtime().settings.insert, !e.hscroll});
}

void locateEditor(const Value& s) {
    using namespace tfget_local;
    const gtf::EditorState& st = editorOf(s).state();
    // CheckState goes out before the bLocate block, which receives the caret's line counted from 1
    // and its column counted from 0.
    static const rt::Selector kCheckState("CheckState");
    kCheckState.sendIf(s);
    evalIfBlock(s, FGetData::bLocate, {num(static_cast<int64_t>(st.caret.line) + 1), num(static_cast<int64_t>(st.caret.col))});
}

void repaintEditor(const Value& s) {
    using namespace tfget_local;
    // The common end of an edit or scroll: slots and bars, then changed lines, then the caret.
    // Without a window nothing happens, so the data slots are not refreshed either.
    HWND h = hwnd(s);
    if (!h) return;
    syncEditor(s);
    drawLines(s);
    showEditorCaret(s);
}

namespace {
namespace tfget_local {

// Compares what decides the pixels of a line: place, scroll, client width, background, alignment,
// shown selection and each run. Fonts are compared by handle only, which holds just as long as no
// font has ended in between; drawLines sees to that.
bool samePaint(const PaintedLine& p, const gtf::Line& l, const std::optional<std::pair<size_t, size_t>>& block, int row,
               int margin, int clientWidth, COLORREF background) {
    if (p.row != row || p.margin != margin || p.clientWidth != clientWidth || p.background != background) return false;
    if (p.line.align != l.align || p.line.block != block || p.line.runs.size() != l.runs.size()) return false;
    for (size_t i = 0; i < l.runs.size(); ++i) {
        const gtf::Run &a = p.line.runs[i], &b = l.runs[i];
        if (a.font != b.font || a.colour != b.colour || a.text != b.text) return false;
    }
    return true;
}

// The runs are copied, so later edits of the line cannot change the record of what is on screen.
// The block is the one actually shown, which is empty when the selection was hidden.
PaintedLine paintedOf(const gtf::Line& l, const std::optional<std::pair<size_t, size_t>>& block, int row, int height,
                      int margin, int clientWidth, COLORREF background, int64_t value) {
    PaintedLine p{row, height, margin, clientWidth, background, gtf::Line{}, value};
    p.line.align = l.align;
    p.line.runs = l.runs;
    p.line.block = block;
    return p;
}

}  // namespace tfget_local
}  // namespace

void drawLines(const Value& s, bool force) {
    using namespace tfget_local;
    HWND h = hwnd(s);
    if (!h) return;
    FGetModel& m = fgetModel(s);
    if (!m.dc || !IsWindowVisible(h)) {
        // With no held context or a hidden window nothing can be drawn directly. The record is
        // emptied, as it no longer describes the screen, and the drawing is left to the window's
        // paint message.
        m.painted.clear();
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
        return;
    }
    HDC dc = m.dc->get();
    RECT client{};
    GetClientRect(h, &client);
    COLORREF background = colourData(s, WindowData::nClrPane, COLOR_WINDOW);
    // An explicit blockShown decides first. Without it the selection shows while the editor has
    // the focus, or at any time when lFocusBlock is false.
    bool showBlock = m.blockShown.value_or(GetFocus() == h || !focusBlock(s));
    const gtf::EditorState& st = m.editor.state();
    if (m.paintedFonts != m.device.fontsEnded()) m.painted.clear();
    m.paintedFonts = m.device.fontsEnded();
    // Drawing over a visible caret would leave traces of it. HideCaret calls add up, so this one
    // needs the matching ShowCaret at the end.
    HideCaret(h);
    int row = st.rowFirst;
    size_t k = 0;
    // The index i walks the text from the first visible line while k walks the places on screen,
    // so after scrolling a place is compared with the different line now in it.
    for (size_t i = st.firstLine; i < st.lines.size() && row < client.bottom; ++i, ++k) {
        const gtf::Line& l = st.lines[i];
        auto block = showBlock ? l.block : std::nullopt;
        // An unchanged line costs only its recorded height. If a line above grew, the row here no
        // longer matches the record and this line is drawn again at its new place.
        if (!force && k < m.painted.size() && samePaint(m.painted[k], l, block, row, st.margin, client.right, background)) {
            row += m.painted[k].height;
            continue;
        }
        int height = m.editor.lineHeight(i);
        int64_t value = paintLine(m.device, l.runs, {h, dc, row, st.margin, l.align, background, block, std::nullopt});
        ++m.linesDrawn;
        PaintedLine p = paintedOf(l, block, row, height, st.margin, client.right, background, value);
        if (k < m.painted.size()) m.painted[k] = std::move(p);
        else m.painted.push_back(std::move(p));
        row += height;
    }
    // Drops the records of places no line fills any more, so that a line coming back there later
    // is drawn and not taken as present.
    m.painted.resize(k);
    // What the lines left below them: filled once, again only when the lines end higher.
    int below = std::max(row, 0);
    // If the area was filled from 160 and the lines now end at 144, it is filled again from 144.
    // If they end at 176 nothing is needed, since the added lines have painted their own bands.
    if (below < client.bottom && (force || below < m.filledFrom)) fill(dc, {0, below, client.right, client.bottom}, background);
    m.filledFrom = below;
    ShowCaret(h);
}

namespace {
namespace tfget_local {

// --- loading and the value ---

Value setGetText(const Value& s) {
    // Evaluated without an argument the block reads the variable; LostFocus passes one to store. A
    // value that is not a string loads as an empty text.
    Value v = evalIfBlock(s, ControlData::bSetGet);
    return v.isString() ? v : Value::string("");
}

// The text as GTF in the editor's typing format, then loaded.
void loadText(const Value& s, const std::string& text) {
    gtf::Editor& e = editorOf(s);
    const gtf::FontSlot* slot = e.fontSlot(e.state().font);
    std::string g = gtf::fromText(text, e.state().align, slot ? slot->entry : gtf::FontEntry(), e.state().colour);
    e.load(g);
}

Value fontOfEditor(const Value& s) {
    // The editor's own font comes first, then its owner's, then a default one. Only the default is
    // stored in the slot, so it is made once and a later change of the owner's font is still
    // followed.
    Value font = getData(s, WindowData::oFont);
    if (font.isObject()) return font;
    Value owner = getData(s, WindowData::oWnd);
    if (owner.isObject() && getData(owner, WindowData::oFont).isObject()) return getData(owner, WindowData::oFont);
    font = font::make({});
    setData(s, WindowData::oFont, font);
    return font;
}

// Default(): the editor reset to one empty line in its font, alignment and colour; the device
// context taken again (the previous one given back first).
Value mDefault(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    HWND h = hwnd(s);
    m.dc.reset();
    m.device.forget();   // font handles are made afresh: measures of the old ones mean nothing
    if (h) m.dc = std::make_unique<gdi::DeviceContext>(gdi::DeviceContext::ofWindow(h));
    // The device keeps a bare handle to the context m.dc owns, so it has to be set again whenever
    // m.dc changes.
    m.device.dc = m.dc ? m.dc->get() : nullptr;
    RECT c{};
    if (h) GetClientRect(h, &c);
    // Two pixels of the client width are left out of the wrap width: a client area 200 wide wraps
    // at 198. mReSize takes off the same two.
    m.editor.setSize(static_cast<int>(c.right) - 2, static_cast<int>(c.bottom));
    int64_t style = h ? GetWindowLongPtrW(h, GWL_STYLE) : getData(s, WindowData::nStyle).asInt64();
    // Logical slot values win over the window style. syncEditor writes both slots as logicals, so
    // the style decides just until the first sync.
    Value lv = getData(s, FGetData::lVScroll), lh = getData(s, FGetData::lHScroll);
    m.editor.vscroll = lv.isLogical() ? lv.asLogical() : (style & WS_VSCROLL) != 0;
    m.editor.hscroll = lh.isLogical() ? lh.asLogical() : (style & WS_HSCROLL) != 0;
    makeEditorBars(s, m.editor.vscroll, m.editor.hscroll);
    m.editor.insert = rt::runtime().settings.insert;
    Value align = getData(s, FGetData::nAlign);
    m.editor.reset(fontEntryOf(fontOfEditor(s)), static_cast<int>(align.isNumber() ? align.asInt64() : 0),
                   static_cast<int64_t>(colourData(s, WindowData::nClrText, COLOR_WINDOWTEXT)));
    m.selecting = m.shift = false;
    syncEditor(s);
    locateEditor(s);
    return Value();
}

void loadValue(const Value& s) {
    // Default is sent as a message, so a derived class can replace it. It must run before the
    // load, because it empties the editor and sets the font, alignment and colour the text is then
    // given.
    sel::Default(s);
    loadText(s, setGetText(s).str());
    repaintEditor(s);
}

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, oFont, lHScroll, nClrFore, nClrBack, oCursor,
// lPixel, cMsg, lUpdate, bWhen, lCenter, lRight, lReadOnly, bValid, bChange, lDesign, lNoBorder,
// lNoVScroll)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    bool design = f.arg(21).asLogical();
    // Centring wins when both lCenter and lRight are given.
    int64_t align = f.arg(16).asLogical() ? 1 : f.arg(17).asLogical() ? 2 : 0;
    int64_t fore = rt::lib::intOr(f, 9, GetSysColor(COLOR_WINDOWTEXT)), back = rt::lib::intOr(f, 10, GetSysColor(COLOR_WINDOW));
    setData(s, WindowData::oWnd, parent);
    setData(s, ControlData::bSetGet, f.arg(3));
    setData(s, WindowData::oFont, f.arg(7));
    setData(s, WindowData::nClrText, num(fore));
    setData(s, WindowData::nClrPane, num(back));
    setData(s, WindowData::oCursor, f.arg(11));
    setData(s, WindowData::cMsg, f.arg(13));
    setData(s, ControlData::lUpdate, flag(f.arg(14).asLogical()));
    setData(s, WindowData::bWhen, f.arg(15));
    setData(s, FGetData::lReadOnly, flag(f.arg(18).asLogical()));
    setData(s, WindowData::bValid, f.arg(19));
    setData(s, ControlData::bChange, f.arg(20));
    setData(s, ControlData::lDrag, flag(design));
    setData(s, FGetData::nAlign, num(align));
    Value v = evalBlock(f.arg(3), {});
    std::string caption = gtf::fromText(v.isString() ? v.str() : std::string(), align, fontEntryOf(f.arg(7)), fore);
    // Trailing blanks are cut. For a text of blanks alone the search gives npos, which wraps to 0
    // when 1 is added, so everything is erased.
    caption.erase(caption.find_last_not_of(' ') + 1);
    setData(s, WindowData::cCaption, Value::string(caption));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Unless lPixel is set, the position is in text cells of 13 by 8 pixels: row 2, column 10
    // becomes top 26, left 80. Width and height are taken in pixels either way.
    if (!f.arg(12).asLogical()) top *= 13, left *= 8;
    // Without a width the caption's length decides, at 3.5 pixels a character and up to 90 of
    // them: 20 characters give 70, and 90 or more give 315.
    int64_t width = f.arg(5).isNumber() ? f.arg(5).asInt64()
                                        : static_cast<int64_t>(std::min<size_t>(caption.size(), 90) * 3.5);
    setRectData(s, top, left, top + rt::lib::intOr(f, 6, 11), left + width);
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (!f.arg(22).asLogical()) style |= WS_BORDER;
    if (!f.arg(23).asLogical()) style |= WS_VSCROLL;
    if (f.arg(8).asLogical()) style |= WS_HSCROLL;
    if (design) style |= WS_CLIPSIBLINGS;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    createOrDefer(s, parent);
    // The window may not exist yet after createOrDefer; loading is then left to mInitiate or
    // mRefresh. When it does exist, the caption read above is loaded, so the value block is not
    // evaluated a second time.
    if (hwnd(s)) {
        sel::Default(s);
        loadText(s, caption);
        repaintEditor(s);
    }
    return s;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, nClrFore, nClrBack, oFont, oCursor, cMsg, lUpdate, bWhen,
// lReadOnly, bValid, bChange)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    listitems::keepEditorRedefine(f);
    setData(s, FGetData::lReadOnly, flag(f.arg(12).asLogical()));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    // The parent class gets just the id and the owner. The text is not loaded here, since the
    // dialog's control exists only later: mInitiate does it.
    Value args[] = {f.arg(1), f.arg(3)};
    return sel::Redefine.sendSuper(s, f.methodClass, args);
}

Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // The parent's Initiate comes first because it ties the object to its window, and loadValue
    // needs that window's size and device context.
    Value r = sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    if (hwnd(s)) loadValue(s);
    return r;
}

Value mRefresh(Frame& f) {
    // Reads the variable again through the value block, so typing that LostFocus has not yet
    // stored is replaced by the variable's text.
    if (hwnd(f.self())) loadValue(f.self());
    return Value();
}

Value mCToChar(Frame& f) {
    Value args[] = {Value::string(rt::className(f.self()))};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, args);
}

Value mDestroy(Frame& f) {
    dropFGetModel(f.self());
    return sel::Destroy.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// End(): an editor without a window only lets its model go.
Value mEnd(Frame& f) {
    if (!hwnd(f.self())) {
        dropFGetModel(f.self());
        return flag(true);
    }
    return sel::End.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mClone(Frame& f) {
    if (!f.arg(1).isObject()) return f.self();
    editorOf(f.self()).copyFrom(editorOf(f.arg(1)));
    repaintEditor(f.self());
    return f.self();
}

// ReSize(nType, nWidth, nHeight): re-wrapped to the new width, the caret on the same character.
Value mReSize(Frame& f) {
    const Value& s = f.self();
    Value r = sel::ReSize.sendSuper(s, f.methodClass, allArgs(f));
    if (!fgetModel(s).dc) return r;   // not loaded yet: Default takes the size
    gtf::Editor& e = editorOf(s);
    e.dropSelection();
    e.setSize(static_cast<int>(f.arg(2).asInt64()) - 2, static_cast<int>(f.arg(3).asInt64()));
    // A partly scrolled first row would no longer fit the new wrap, so it starts at 0 again before
    // every line is wrapped afresh.
    e.state().rowFirst = 0;
    e.lineAdjust(0, e.lines().size() - 1);
    // No drawing is needed here: the window class is registered with CS_HREDRAW and CS_VREDRAW, so
    // a change of size makes the system repaint all of it.
    syncEditor(s);
    locateEditor(s);
    return r;
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = hwnd(s);
    FGetModel& m = fgetModel(s);
    COLORREF background = colourData(s, WindowData::nClrPane, COLOR_WINDOW);
    bool showBlock = m.blockShown.value_or(GetFocus() == h || !focusBlock(s));
    // A paint of part of the window leaves the rest as it was: what is on screen is then known
    // only for a whole paint.
    RECT whole{};
    GetClientRect(h, &whole);
    Value ps = getData(s, WindowData::cPS);
    bool all = true;
    // The slot holds the raw bytes of a PAINTSTRUCT. The size is checked before they are copied
    // out; anything else is treated as a paint of the whole window.
    if (ps.isString() && ps.str().size() == sizeof(PAINTSTRUCT)) {
        PAINTSTRUCT p{};
        std::memcpy(&p, ps.str().data(), sizeof p);
        all = EqualRect(&p.rcPaint, &whole);
    }
    HideCaret(h);
    m.painted.clear();
    // The count is taken over here so that the next drawLines does not throw away the record made
    // by this paint because of a font that ended before it.
    m.paintedFonts = m.device.fontsEnded();
    Value r = paintBuffered(s, [&](HDC dc, const RECT& client) {
        HDC held = m.device.dc;
        // While painting, lines are measured on the buffer's context they are drawn on. The held
        // context must be put back before leaving, because the buffer's is good for this paint
        // only.
        m.device.dc = dc;
        const gtf::EditorState& st = m.editor.state();
        int row = st.rowFirst;
        for (size_t i = st.firstLine; i < st.lines.size() && row < client.bottom; ++i) {
            const gtf::Line& l = st.lines[i];
            auto block = showBlock ? l.block : std::nullopt;
            int height = m.editor.lineHeight(i);
            int64_t value = paintLine(m.device, l.runs, {h, dc, row, st.margin, l.align, background, block, std::nullopt});
            if (all) m.painted.push_back(paintedOf(l, block, row, height, st.margin, client.right, background, value));
            row += height;
        }
        if (row < client.bottom) fill(dc, {0, std::max(row, 0), client.right, client.bottom}, background);
        // After a partial paint the area below the lines is not known to be clean; INT_MAX makes
        // the next drawLines fill it whatever row the lines end at.
        m.filledFrom = all ? std::max(row, 0) : INT_MAX;
        m.device.dc = held;
    });
    ShowCaret(h);
    return r;
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }
// A nonzero answer tells the system that the background is dealt with. The paint covers each
// line's band and the rest below, so erasing first would only flicker.
Value mEraseBkGnd(Frame&) { return num(1); }

Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    Value r = sel::GotFocus.sendSuper(s, f.methodClass, allArgs(f));
    // Any forced state of the selection ends with a change of focus; from here the focus and
    // lFocusBlock decide again.
    fgetModel(s).blockShown.reset();
    repaintEditor(s);
    return r;
}

// LostFocus: the value block receives the text as GTF; caret and (unless shown always) the
// selection hidden.
Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    Value r = sel::LostFocus.sendSuper(s, f.methodClass, allArgs(f));
    evalIfBlock(s, ControlData::bSetGet, {Value::string(editorOf(s).save())});
    DestroyCaret();
    fgetModel(s).blockShown.reset();
    // When the selection stays visible without the focus the lines look the same as before, so
    // there is nothing to draw.
    if (focusBlock(s)) drawLines(s);
    return r;
}

// GetDlgCode(nKey): every key; Enter and Tab recorded as the owner's last key.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    Value owner = getData(s, WindowData::oWnd);
    int64_t key = f.arg(1).asInt64();
    if (owner.isObject() && !getData(owner, WindowData::lValidating).asLogical() && (key == VK_RETURN || key == VK_TAB))
        setData(owner, WindowData::nLastKey, num(key));
    return num(DLGC_WANTALLKEYS);
}

// --- value and lines ---

Value mCText(Frame& f) { return Value::string(editorOf(f.self()).save()); }

Value mSetCText(Frame& f) {
    const Value& s = f.self();
    // Only GTF is accepted; any other value leaves the text and the variable as they are. The
    // block receives the string as given, while the result is the text as the editor saves it.
    if (f.arg(1).isString() && gtf::isGtf(f.arg(1).str())) {
        sel::Default(s);
        editorOf(s).load(f.arg(1).str());
        evalIfBlock(s, ControlData::bSetGet, {f.arg(1)});
        repaintEditor(s);
    }
    return Value::string(editorOf(s).save());
}

Value mLen(Frame& f) { return num(static_cast<int64_t>(editorOf(f.self()).length())); }

Value mSetTextFormat(Frame& f) {
    const Value& s = f.self();
    // Unlike the cText setter this neither resets the editor first nor passes the new text to the
    // value block.
    if (f.arg(1).isString()) editorOf(s).load(f.arg(1).str());
    repaintEditor(s);
    return Value();
}

Value mGetTextFormat(Frame& f) { return Value::string(editorOf(f.self()).save()); }

Value mSelectFormat(Frame& f) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    e.selectFormat();
    syncEditor(s);
    const gtf::EditorState& st = e.state();
    return evalIfBlock(s, FGetData::bFormat, {num(st.font), num(st.colour), num(st.align)});
}

}  // namespace tfget_local
}  // namespace

size_t lineIndex(const Value& s, const Value& n) {
    FGetModel& m = fgetModel(s);
    // Accepts a line object or a number counted from 1. An object that is no line of this editor,
    // or a value that is neither, means the caret's line.
    if (n.isObject()) return lineIndexOf(m, n).value_or(m.editor.state().caret.line);
    size_t count = m.editor.lines().size();
    int64_t i = n.isNumber() ? n.asInt64() : m.editor.state().caret.line + 1;
    // In a text of 5 lines, 0 gives index 0, 3 gives 2 and 9 gives 4. The text must have at least
    // one line, or the clamp's bounds would cross.
    return static_cast<size_t>(std::clamp<int64_t>(i, 1, static_cast<int64_t>(count))) - 1;
}

namespace {
namespace tfget_local {

// GetLine(n): the TFLine of line n (clamped to the text's lines), the same object while the
// line lives.
Value mGetLine(Frame& f) { return lineObject(fgetModel(f.self()), lineIndex(f.self(), f.arg(1))); }

Value mGetTextLine(Frame& f) {
    const gtf::Line& l = editorOf(f.self()).lines()[lineIndex(f.self(), f.arg(1))];
    // Only a line ending its paragraph gets the line break, so wrapped lines joined together read
    // as the unbroken paragraph.
    return Value::string(l.text() + (l.hardBreak ? "\r\n" : ""));
}

Value mGetFormatLine(Frame& f) {
    const gtf::Line& l = editorOf(f.self()).lines()[lineIndex(f.self(), f.arg(1))];
    size_t i = gtf::runAt(l.runs, static_cast<size_t>(std::max<int64_t>(f.arg(2).asInt64(), 0)));
    if (i == std::string::npos) return Value::array({num(0), num(0)});
    return Value::array({num(l.runs[i].font), num(l.runs[i].colour)});
}

Value mGetRow(Frame& f) { return num(static_cast<int64_t>(editorOf(f.self()).state().caret.line) + 1); }
Value mGetCol(Frame& f) { return num(static_cast<int64_t>(editorOf(f.self()).state().caret.col)); }
Value mGetLineCount(Frame& f) { return num(static_cast<int64_t>(editorOf(f.self()).lines().size())); }

// The metrics of a line by number, on the editor's device context.
template <int Kind>
Value lineMetric(Frame& f) {
    FGetModel& m = fgetModel(f.self());
    const gtf::Line& l = m.editor.lines()[lineIndex(f.self(), f.arg(1))];
    std::optional<size_t> col;
    // Without a second argument the optional stays empty, and the width kinds then use SIZE_MAX to
    // measure the whole line. Negative values become 0 before the cast, which would otherwise make
    // them huge.
    if (f.arg(2).isNumber()) col = static_cast<size_t>(std::max<int64_t>(f.arg(2).asInt64(), 0));
    switch (Kind) {
        case 0: return num(col ? static_cast<int64_t>(gtf::runsFit(m.device, l.runs, static_cast<int>(*col))) : static_cast<int64_t>(l.length()));
        case 1: return num(gtf::runsFit(m.device, l.runs, static_cast<int>(col.value_or(0)), true));
        case 2: return num(gtf::runsHeight(m.device, l.runs, col));
        case 3: return num(gtf::runsWidth(m.device, l.runs, col.value_or(SIZE_MAX)));
        default: return num(gtf::runsWidth(m.device, l.runs, col.value_or(SIZE_MAX), true));
    }
}

// LineAdjust([nFrom], [nTo]): the lines re-wrapped from line nFrom (default the caret's) down
// to the end of its paragraph, or through line nTo.
Value mLineAdjust(Frame& f) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    std::optional<size_t> from, to;
    // Arguments not given stay empty and are not sent through lineIndex, which would turn a
    // missing end into the caret's line.
    if (f.arg(1).isNumber()) from = lineIndex(s, f.arg(1));
    if (f.arg(2).isNumber()) to = lineIndex(s, f.arg(2));
    e.lineAdjust(from, to);
    repaintEditor(s);
    return Value();
}

Value mJoinLine(Frame& f) {
    editorOf(f.self()).joinLine(lineIndex(f.self(), f.arg(1)));
    repaintEditor(f.self());
    return Value();
}

Value mSplitLine(Frame& f) {
    const Value& s = f.self();
    size_t i = lineIndex(s, f.arg(1));
    size_t col = static_cast<size_t>(std::max<int64_t>(f.arg(2).asInt64(), 0));
    // A split at 0 or at the line's end would leave an empty piece, so those columns are ignored:
    // a line of 10 characters splits at 1 to 9.
    if (col > 0 && col < editorOf(s).lines()[i].length()) editorOf(s).splitLine(i, col);
    repaintEditor(s);
    return Value();
}

// --- scrolling ---

Value afterView(const Value& s, bool changed) {
    // At the edge of the text a scroll command changes nothing and costs no drawing.
    if (changed) repaintEditor(s);
    return num(0);
}

Value mLineUp(Frame& f) { return afterView(f.self(), editorOf(f.self()).lineUp()); }
Value mLineDown(Frame& f) { return afterView(f.self(), editorOf(f.self()).lineDown()); }
Value mPageUp(Frame& f) { return afterView(f.self(), editorOf(f.self()).pageUp()); }
Value mPageDown(Frame& f) { return afterView(f.self(), editorOf(f.self()).pageDown()); }
Value mPage(Frame& f) {
    editorOf(f.self()).page(static_cast<size_t>(std::max<int64_t>(f.arg(1).asInt64(), 1)));
    return afterView(f.self(), true);
}
Value mVisibleCurLine(Frame& f) { return afterView(f.self(), editorOf(f.self()).visibleCurLine()); }

// --- TFLine ---

// New(nAlign = 0, aTexts = {}, aFonts = {}, aColors = {}, lCrLf = .F.)
Value mLineNew(Frame& f) {
    const Value& s = f.self();
    // A missing list gets a new empty array of its own, so the slots can be indexed and grown
    // without a check for nil.
    auto array = [&](int i) { return f.arg(i).isArray() ? f.arg(i) : Value::array(); };
    setData(s, FLineData::nalign, num(rt::lib::intOr(f, 1, 0)));
    setData(s, FLineData::aText, array(2));
    setData(s, FLineData::aFonts, array(3));
    setData(s, FLineData::aColors, array(4));
    setData(s, FLineData::lCrLf, flag(f.arg(5).asLogical()));
    setData(s, FLineData::nCtrl, num(0));
    return s;
}

Value mLineEnd(Frame& f) {
    // Cuts the line off from its neighbours and its editor; 0 is a model key for which
    // fgetModelByKey answers null.
    setData(f.self(), FLineData::oUp, Value());
    setData(f.self(), FLineData::oDown, Value());
    setData(f.self(), FLineData::nModel, num(0));
    return Value();
}

}  // namespace tfget_local
}  // namespace

void registerTFGet() {
    using namespace tfget_local;
    rt::ClassBuilder b("TFGet", {"TControl"});
    b.dataList<FGetData>();
    // The class-wide default that focusBlock reads: selections are hidden while the focus is
    // elsewhere.
    b.classData("lRegistered", "Logical").classData("lFocusBlock", "Logical", flag(true));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Refresh", mRefresh);
    b.method("Default", mDefault).method("cToChar", mCToChar).method("Destroy", mDestroy).method("End", mEnd);
    b.method("Clone", mClone).method("ReSize", mReSize).method("Paint", mPaint).method("Display", mDisplay);
    b.method("EraseBkGnd", mEraseBkGnd).method("GotFocus", mGotFocus).method("LostFocus", mLostFocus);
    b.method("GetDlgCode", mGetDlgCode).method("cText", mCText).method("_cText", mSetCText).method("Len", mLen);
    b.method("SetTextFormat", mSetTextFormat).method("GetTextFormat", mGetTextFormat).method("SelectFormat", mSelectFormat);
    // CheckState does nothing here. It is a hook for derived classes, called by locateEditor
    // before the bLocate block.
    b.method("CheckState", nothing).method("GetLine", mGetLine).method("GetTextLine", mGetTextLine);
    b.method("GetFormatLine", mGetFormatLine).method("GetRow", mGetRow).method("GetCol", mGetCol);
    b.method("GetLineCount", mGetLineCount).method("LenLine", lineMetric<0>).method("LenLineRound", lineMetric<1>);
    b.method("HeightLine", lineMetric<2>).method("WidthLine", lineMetric<3>).method("WidthTrimLine", lineMetric<4>);
    b.method("LineAdjust", mLineAdjust).method("JoinLine", mJoinLine).method("SplitLine", mSplitLine);
    b.method("LineUp", mLineUp).method("LineDown", mLineDown).method("PageUp", mPageUp).method("PageDown", mPageDown);
    b.method("Page", mPage).method("VisibleCurLine", mVisibleCurLine);
    // These helpers add their methods to the same builder, so they must run before build closes
    // the class.
    addFGetKeyMethods(b);
    addFGetLineMethods(b);
    addFGetViewMethods(b);
    b.build();

    rt::ClassBuilder line("TFLine", {"TObject"});
    line.dataList<FLineData>();
    line.method("New", mLineNew).method("End", mLineEnd);
    addFLineMethods(line);
    line.build();
}

rt::Value tfline::make(NewArgs newArgs) { return newObjectOf("TFLine", newArgs); }

}  // namespace win
