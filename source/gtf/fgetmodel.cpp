// The formatted-text editor's text: loading and saving GTF, the font table, run edits, typing,
// line breaks, deletions, format commands and undo (fgetmodel.h).
#include "source/gtf/fgetmodel.h"

#include <algorithm>
#include <cmath>

namespace gtf {

namespace {

// Text typed or pasted into one line: line breaks and the format's control bytes become blanks.
std::string lineSafe(std::string_view t) {
    std::string out(t);
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u == '\r' || u == '\n' || u == kField || u == kSection || u == kFontCode || u == kColourCode || u == kAlignCode)
            c = ' ';
    }
    return out;
}

// Decides whether fontFor may reuse a slot. Height and width are compared through numberOf, the
// other fields directly.
bool sameFont(const FontEntry& a, const FontEntry& b) {
    return a.face == b.face && numberOf(a.height) == numberOf(b.height) && numberOf(a.width) == numberOf(b.width) &&
           a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut;
}

}  // namespace

// --- font table ---

void Editor::clearFonts() {
    // Runs still holding these ids are stale afterwards, so a caller must replace the lines or
    // their fonts, as reset() and load() do.
    for (const FontSlot& f : fonts_) device_.releaseFont(f.id);
    fonts_.clear();
}

const FontSlot* Editor::fontSlot(FontId id) const {
    for (const FontSlot& f : fonts_)
        if (f.id == id) return &f;
    return nullptr;
}

// Numbers count from 1, as the saved font codes do; an id not in the table gives 1.
size_t Editor::fontNumber(FontId id) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].id == id) return i + 1;
    return 1;
}

// Reuses an equal font or appends a new one. Appending leaves the numbers of the existing slots
// unchanged.
FontId Editor::fontFor(const FontEntry& e) {
    for (const FontSlot& f : fonts_)
        if (sameFont(f.entry, e)) return f.id;
    fonts_.push_back({device_.makeFont(e), e});
    return fonts_.back().id;
}

// --- loading and saving ---

void Editor::setSize(int width, int height) {
    // Only stores the size; the lines keep their old wrap until lineAdjust() runs.
    s_.width = width;
    s_.height = height;
}

// Starts over with a single empty line and a single font, and drops the undo copy. Only the window
// size survives, which is why it is saved around the new state.
void Editor::reset(const FontEntry& font, int align, int64_t colour) {
    clearFonts();
    bak_.reset();
    pending_ = false;
    int w = s_.width, h = s_.height;
    s_ = EditorState{};
    s_.width = w;
    s_.height = h;
    fonts_.push_back({device_.makeFont(font), font});
    s_.align = align;
    s_.font = fonts_.front().id;
    s_.colour = colour;
    s_.lines.front().align = align;
    s_.lines.front().runs = {Run{"", s_.font, colour}};
}

// Text that cannot be read returns false before anything is changed. Otherwise the lines are built
// one per hard break and wrapped at the end.
bool Editor::load(std::string_view text) {
    auto doc = read(text);
    if (!doc) return false;
    if (!doc->fonts.empty()) {
        clearFonts();
        // Pushed without looking for equal fonts, so that font number n stays at index n - 1 even
        // when the table repeats a font.
        for (const FontEntry& e : doc->fonts) fonts_.push_back({device_.makeFont(e), e});
    }
    int align = s_.align;
    FontId font = doc->fonts.empty() ? s_.font : fonts_.front().id;
    int64_t colour = s_.colour;
    std::vector<Line> lines;
    Line line;
    line.runs.clear();
    bool anyText = false;
    for (const Element& e : doc->body) {
        switch (e.kind) {
            case Element::Align: align = static_cast<int>(std::clamp<int64_t>(e.value, 0, 2)); break;
            case Element::Font:
                // Font codes count from 1; a number outside the document's table gets a default
                // FontEntry.
                font = e.value >= 1 && static_cast<size_t>(e.value) <= doc->fonts.size()
                           ? fonts_[static_cast<size_t>(e.value - 1)].id
                           : fontFor(FontEntry());
                break;
            case Element::Colour: colour = e.value; break;
            case Element::Text:
                anyText = true;
                line.runs.push_back({e.text, font, colour});
                if (e.hardBreak) {
                    line.align = align;
                    line.hardBreak = true;
                    normalise(line.runs);
                    lines.push_back(std::move(line));
                    line = Line{};
                    line.runs.clear();
                }
                break;
        }
    }
    // What follows the last hard break is a line of its own, even when empty: a text of "a" and a
    // break loads as "a" and an empty line.
    if (line.runs.empty()) line.runs.push_back({"", font, colour});
    line.align = align;
    normalise(line.runs);
    lines.push_back(std::move(line));
    // With no text to carry them, the codes read become the format for typing.
    if (!anyText) {
        s_.align = align;
        s_.font = font;
        s_.colour = colour;
    }
    s_.lines = std::move(lines);
    s_.caret = s_.anchor = Pos{};
    s_.block = s_.marks = false;
    s_.firstLine = 0;
    s_.rowFirst = 0;
    lineAdjust(0, s_.lines.size() - 1);
    selectFormat();
    return true;
}

// Writes a code only where the value changes. Soft breaks leave no trace, so saved text does not
// depend on the current wrap width.
std::string Editor::save() const {
    std::vector<FontEntry> entries;
    for (const FontSlot& f : fonts_) entries.push_back(f.entry);
    std::string out = headerText(entries);
    bool first = true;
    int lastAlign = -1;
    FontId lastFont = 0;
    int64_t lastColour = 0;
    for (const Line& l : s_.lines) {
        if (l.align != lastAlign) out += alignCode(l.align);
        lastAlign = l.align;
        for (const Run& r : l.runs) {
            // `first` forces both codes for the first run, whose font or colour could equal the
            // starting value 0.
            if (first || r.font != lastFont) out += fontCode(static_cast<int64_t>(fontNumber(r.font)));
            if (first || r.colour != lastColour) out += colourCode(r.colour);
            first = false;
            lastFont = r.font;
            lastColour = r.colour;
            out += r.text;
        }
        if (l.hardBreak) out += "\r\n";
    }
    out += kSection;
    return out;
}

// Takes over the other editor's state but keeps its own size, so all the text is wrapped again.
// Font ids are translated, because each editor has its own table.
void Editor::copyFrom(const Editor& other) {
    if (&other == this) return;
    std::vector<std::pair<FontId, FontId>> ids;
    // Pairs each id of the other editor with the id of an equal font here, adding those not yet
    // present.
    for (const FontSlot& f : other.fonts_) ids.emplace_back(f.id, fontFor(f.entry));
    auto mapped = [&](FontId id) {
        for (const auto& [from, to] : ids)
            if (from == id) return to;
        return fonts_.empty() ? FontId{0} : fonts_.front().id;
    };
    int w = s_.width, h = s_.height;
    s_ = other.s_;
    s_.width = w;
    s_.height = h;
    for (Line& l : s_.lines) {
        l.id = 0;   // identities belong to the other editor
        for (Run& r : l.runs) r.font = mapped(r.font);
    }
    s_.font = mapped(s_.font);
    bak_.reset();
    pending_ = false;
    lineAdjust(0, s_.lines.size() - 1);
}

std::string Editor::plainText() const {
    std::string out;
    for (const Line& l : s_.lines) {
        out += l.text();
        if (l.hardBreak) out += "\r\n";
    }
    return out;
}

// Agrees with the size of plainText(): "ab" with a hard break and then "c" give 5.
size_t Editor::length() const {
    size_t n = 0;
    for (const Line& l : s_.lines) n += l.length() + (l.hardBreak ? 2 : 0);
    return n;
}

// --- runs ---

std::vector<Run> Editor::subRuns(const Line& l, size_t from, size_t to) const {
    std::vector<Run> out;
    size_t at = 0;
    for (const Run& r : l.runs) {
        size_t end = at + r.text.size();
        // The part of this run inside [from, to): for "abc" and "def" with 2 and 5, the pieces are
        // "c" and "de". A range with from >= to gives no runs.
        size_t a = std::max(from, at), b = std::min(to, end);
        if (a < b) out.push_back({r.text.substr(a - at, b - a), r.font, r.colour});
        at = end;
    }
    return out;
}

namespace {
// The line's runs replaced; an empty result keeps `format` on an empty run.
void setRuns(Line& l, std::vector<Run> runs, const Run& format) {
    normalise(runs);
    // normalise() would leave the empty run in some other format, so the one chosen by the caller
    // is put in.
    if (runs.size() == 1 && runs[0].text.empty()) runs[0] = Run{"", format.font, format.colour};
    l.runs = std::move(runs);
}
}  // namespace

// Rebuilds the line as the text before `col`, the new runs and the text after it. The caret, the
// wrap and the undo copy are left to the caller.
void Editor::insertRuns(Line& l, size_t col, const std::vector<Run>& runs) {
    size_t len = l.length();
    col = std::min(col, len);
    Run format = l.runs[std::min(runAt(l.runs, col), l.runs.size() - 1)];
    std::vector<Run> out = subRuns(l, 0, col);
    out.insert(out.end(), runs.begin(), runs.end());
    std::vector<Run> right = subRuns(l, col, len);
    out.insert(out.end(), right.begin(), right.end());
    setRuns(l, std::move(out), runs.empty() ? format : runs.front());
}

void Editor::eraseRange(Line& l, size_t from, size_t to) {
    size_t len = l.length();
    to = std::min(to, len);
    if (from >= to) return;
    // from + 1 finds the run of the first erased character: for "ab" and "cd" erased from 2,
    // runAt(2) would name "ab". If the line ends up empty, it keeps this format.
    Run format = l.runs[std::min(runAt(l.runs, from + 1), l.runs.size() - 1)];
    std::vector<Run> out = subRuns(l, 0, from);
    std::vector<Run> right = subRuns(l, to, len);
    out.insert(out.end(), right.begin(), right.end());
    setRuns(l, std::move(out), format);
}

// --- edits ---

void Editor::bakUp() {
    // With vscroll, a series of edits keeps its first copy and is undone as one. Without it each
    // edit needs a fresh copy, because a refused edit is rolled back to bak_.
    if (pending_ && vscroll) return;
    bak_ = s_;
    pending_ = true;
}

// Swaps instead of copying, so a second undo brings the undone text back.
void Editor::undo() {
    if (!bak_) return;
    int w = s_.width, h = s_.height;
    std::swap(s_, *bak_);
    pending_ = false;
    // The copy may date from before a resize: the present size is put back and the text wrapped to
    // it.
    if (s_.width != w || s_.height != h) {
        s_.width = w;
        s_.height = h;
        dropSelection();
        lineAdjust(0, s_.lines.size() - 1);
    }
}

// Re-wrap from the line before (a soft line may take text back), then the fit check.
Outcome Editor::finishEdit(size_t fromLine) {
    if (fromLine > 0 && !s_.lines[fromLine - 1].hardBreak) --fromLine;
    lineAdjust(fromLine);
    if (overflows()) {
        // Puts back the text and caret from before the edit, so callers must have called bakUp()
        // first.
        if (bak_) s_ = *bak_;
        pending_ = false;
        return Outcome::Refused;
    }
    visibleCurLine();
    return Outcome::Done;
}

Outcome Editor::typeString(std::string_view text) {
    std::string t = lineSafe(text);
    if (t.empty()) return Outcome::Nothing;
    bakUp();
    // Text typed over a selection takes its place: nothing after it is overwritten.
    bool replacing = hasSelection();
    if (replacing) delBlock();
    dropSelection();
    // Looked up only after the selection is deleted, since that can change the caret's line.
    Line& l = cur();
    size_t col = s_.caret.col;
    // Overwrites as many characters as are typed but stops at the line's end: "xyz" at column 4 of
    // "abcdef" gives "abcdxyz".
    if (!insert && !replacing && col < l.length()) eraseRange(l, col, col + t.size());
    insertRuns(l, col, {Run{t, s_.font, s_.colour}});
    // The column may lie past the wrap width for now; splitLine() moves the caret along when
    // finishEdit() wraps.
    s_.caret.col = col + t.size();
    return finishEdit(s_.caret.line);
}

Outcome Editor::newLine() {
    bakUp();
    if (hasSelection()) delBlock();
    dropSelection();
    size_t line = s_.caret.line, col = s_.caret.col;
    Line& l = cur();
    // Must be tested before the split, after which the line ends at `col` in every case.
    bool atEnd = col >= l.length();
    splitLine(line, col);
    Line& next = s_.lines[line + 1];
    if (atEnd) {
        // A new empty paragraph; the text's last line keeps having none, so that saving and
        // loading again gives back the same lines.
        next.align = s_.align;
        next.runs = {Run{"", s_.font, s_.colour}};
        if (line + 2 < s_.lines.size()) next.hardBreak = true;
    }
    // splitLine() left the upper line soft, and without this break the wrap would join the two
    // again.
    s_.lines[line].hardBreak = true;
    s_.caret = {line + 1, 0};
    return finishEdit(line);
}

// The character at the caret removed; at a paragraph's end its hard break.
Outcome Editor::deleteAtCaret() {
    Line& l = cur();
    size_t col = s_.caret.col, len = l.length();
    bool last = s_.caret.line + 1 >= s_.lines.size();
    if (last && col >= len) return Outcome::Nothing;
    // Three cases: inside the line the character goes; at a hard break the flag is cleared and the
    // wrap joins the lines; at a soft end the first character of the next line goes.
    if (col < len) eraseRange(l, col, col + 1);
    else if (l.hardBreak) l.hardBreak = false;
    else eraseRange(s_.lines[s_.caret.line + 1], 0, 1);
    return finishEdit(s_.caret.line);
}

Outcome Editor::deleteSelection() {
    if (!hasSelection()) return Outcome::Nothing;
    // Cleared before bakUp() to force a fresh copy and again after it, so that the next edit makes
    // its own and this deletion is undone by itself.
    pending_ = false;
    bakUp();
    pending_ = false;
    delBlock();
    return finishEdit(s_.caret.line);
}

Outcome Editor::del() {
    if (hasSelection()) return deleteSelection();
    dropSelection();
    Line& l = cur();
    // At the end of the text it returns before bakUp(), so that a key press without effect does
    // not replace the undo copy.
    if (s_.caret.line + 1 >= s_.lines.size() && s_.caret.col >= l.length()) return Outcome::Nothing;
    bakUp();
    return deleteAtCaret();
}

// Steps back one place and deletes forward from there, so both keys share the cases of
// deleteAtCaret().
Outcome Editor::backSpace() {
    if (hasSelection()) return deleteSelection();
    dropSelection();
    if (s_.caret == Pos{}) return Outcome::Nothing;
    bakUp();
    prevChar();
    return deleteAtCaret();
}

// Works on the wrapped line, not the paragraph: only the text between the line's start and the
// caret goes.
Outcome Editor::deleteInit() {
    if (s_.caret == Pos{}) return Outcome::Nothing;
    bakUp();
    dropSelection();
    eraseRange(cur(), 0, s_.caret.col);
    s_.caret.col = 0;
    return finishEdit(s_.caret.line);
}

// Erases to the end of the wrapped line and leaves its hard break, so the following paragraph is
// not pulled up.
Outcome Editor::deleteEnd() {
    Line& l = cur();
    if (s_.caret.line + 1 >= s_.lines.size() && s_.caret.col >= l.length()) return Outcome::Nothing;
    bakUp();
    dropSelection();
    eraseRange(l, s_.caret.col, l.length());
    return finishEdit(s_.caret.line);
}

Outcome Editor::paste(std::string_view gtfText) {
    // As in deleteSelection(), pasting is an undo step of its own.
    pending_ = false;
    bakUp();
    pending_ = false;
    if (hasSelection()) delBlock();
    dropSelection();
    Outcome r = putBlock(gtfText);
    if (r == Outcome::Nothing) return r;
    if (overflows()) {
        if (bak_) s_ = *bak_;
        return Outcome::Refused;
    }
    visibleCurLine();
    return Outcome::Done;
}

Outcome Editor::setFormat(std::optional<FontEntry> font, std::optional<int64_t> colour) {
    pending_ = false;
    bakUp();
    pending_ = false;
    // The typing format changes with or without a selection; without one, that is all that
    // happens.
    if (font) s_.font = fontFor(*font);
    if (colour) s_.colour = *colour;
    if (!hasSelection()) return Outcome::Done;
    auto [a, b] = selectionRange();
    for (size_t i = a.line; i <= b.line; ++i) {
        Line& l = s_.lines[i];
        size_t from = i == a.line ? a.col : 0, to = i == b.line ? b.col : l.length();
        std::vector<Run> out = subRuns(l, 0, from);
        for (Run r : subRuns(l, from, to)) {
            if (font) r.font = s_.font;
            if (colour) r.colour = *colour;
            out.push_back(std::move(r));
        }
        std::vector<Run> right = subRuns(l, to, l.length());
        out.insert(out.end(), right.begin(), right.end());
        setRuns(l, std::move(out), l.runs.front());
    }
    dropSelection();
    // Only a font can change widths, so a new colour leaves the wrap alone.
    if (font) lineAdjust(a.line, b.line);
    if (overflows()) {
        if (bak_) s_ = *bak_;
        return Outcome::Refused;
    }
    return Outcome::Done;
}

Outcome Editor::setAlign(int align) {
    pending_ = false;
    bakUp();
    pending_ = false;
    // Without a selection the caret stands for both ends; either way the range is widened to whole
    // paragraphs.
    auto [a, b] = hasSelection() ? selectionRange() : std::pair<Pos, Pos>{s_.caret, s_.caret};
    alignLines(paragraphOf(a.line).first, paragraphOf(b.line).second, align);
    return Outcome::Done;
}

void Editor::alignParagraph(size_t line, int align) {
    auto [first, last] = paragraphOf(std::min(line, s_.lines.size() - 1));
    alignLines(first, last, align);
}

std::pair<size_t, size_t> Editor::paragraphOf(size_t line) const {
    size_t first = line, last = line;
    while (first > 0 && !s_.lines[first - 1].hardBreak) --first;
    while (last + 1 < s_.lines.size() && !s_.lines[last].hardBreak) ++last;
    return {first, last};
}

void Editor::alignLines(size_t first, size_t last, int align) {
    // With hscroll every alignment becomes 0 (left).
    align = hscroll ? 0 : std::clamp(align, 0, 2);
    for (size_t i = first; i <= last; ++i) s_.lines[i].align = align;
    s_.align = align;
    // Wrapping depends on the alignment, since lineAdjust() ignores a trailing blank only on
    // left-aligned lines.
    lineAdjust(first, last);
}

// --- identities and one line's runs ---

uint64_t Editor::lineId(size_t line) {
    Line& l = s_.lines[line];
    // Identities are handed out on first request; 0 means the line has none yet.
    if (l.id == 0) l.id = nextLineId_++;
    return l.id;
}

std::optional<size_t> Editor::lineOf(uint64_t id, size_t hint) const {
    // Lines without an identity hold 0 too, so searching for 0 would match an unrelated line.
    if (id == 0) return std::nullopt;
    if (hint < s_.lines.size() && s_.lines[hint].id == id) return hint;
    for (size_t i = 0; i < s_.lines.size(); ++i)
        if (s_.lines[i].id == id) return i;
    return std::nullopt;
}

// Changes this one line only: no undo copy, no wrap and no caret move, unlike typeString().
void Editor::putText(size_t line, size_t col, std::string_view text, bool over) {
    std::string t = lineSafe(text);
    if (t.empty()) return;
    Line& l = s_.lines[line];
    col = std::min(col, l.length());
    if (over) eraseRange(l, col, col + t.size());
    insertRuns(l, col, {Run{t, s_.font, s_.colour}});
}

void Editor::eraseText(size_t line, size_t from, size_t to) { eraseRange(s_.lines[line], from, to); }

std::string Editor::bodyOf(size_t line, size_t from, size_t to) const {
    const Line& l = s_.lines[line];
    std::string out = alignCode(l.align);
    // Each run gets both codes, even if unchanged, so the piece carries its format without the
    // text before it. The font numbers are those of this editor's table.
    for (const Run& r : subRuns(l, from, to))
        out += fontCode(static_cast<int64_t>(fontNumber(r.font))) + colourCode(r.colour) + r.text;
    if (l.hardBreak && to >= l.length()) out += "\r\n";
    return out;
}

void Editor::putBody(size_t line, size_t col, std::string_view body) {
    std::vector<FontEntry> entries;
    for (const FontSlot& f : fonts_) entries.push_back(f.entry);
    // The editor's own font table goes in front, so that the numbers written by bodyOf() name the
    // same fonts here.
    auto doc = read(headerText(entries) + std::string(body) + kSection);
    if (!doc) return;
    Line& l = s_.lines[line];
    col = std::min(col, l.length());
    FontId font = s_.font;
    int64_t colour = s_.colour;
    std::vector<Run> runs;
    bool hard = false;
    for (const Element& e : doc->body) {
        if (e.kind == Element::Font) font = fontFor(doc->font(e.value));
        else if (e.kind == Element::Colour) colour = e.value;
        else if (e.kind == Element::Text) {
            if (!e.text.empty()) runs.push_back({e.text, font, colour});
            hard = hard || e.hardBreak;
        }
    }
    // Tested before the insertion lengthens the line. A break in the body is taken over only when
    // its text goes in at the end.
    bool atEnd = col >= l.length();
    insertRuns(l, col, runs);
    if (hard && atEnd) l.hardBreak = true;
}

// Takes a font id that must already be in the table, and neither wraps nor makes an undo copy;
// setFormat() does both jobs for a selection.
void Editor::formatRange(size_t line, size_t from, size_t to, std::optional<FontId> font, std::optional<int64_t> colour) {
    Line& l = s_.lines[line];
    to = std::min(to, l.length());
    if (from >= to) return;
    std::vector<Run> out = subRuns(l, 0, from);
    for (Run r : subRuns(l, from, to)) {
        if (font) r.font = *font;
        if (colour) r.colour = *colour;
        out.push_back(std::move(r));
    }
    std::vector<Run> right = subRuns(l, to, l.length());
    out.insert(out.end(), right.begin(), right.end());
    setRuns(l, std::move(out), l.runs.front());
}

void Editor::insertLine(size_t at, Line line) {
    at = std::min(at, s_.lines.size());
    // A copied line must not answer to the identity of its original in lineOf().
    line.id = 0;
    line.block.reset();
    if (line.runs.empty()) line.runs.push_back({"", s_.font, s_.colour});
    normalise(line.runs);
    s_.lines.insert(s_.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    // A caret on the line at `at` moves down with its text. firstLine moves only when it is below
    // `at`, so a line inserted at the top of the view is shown.
    if (s_.caret.line >= at) ++s_.caret.line;
    if (s_.anchor.line >= at) ++s_.anchor.line;
    if (s_.firstLine > at) ++s_.firstLine;
}

void Editor::removeLine(size_t line) {
    // The text keeps at least one line: the last one is emptied, not erased.
    if (s_.lines.size() <= 1) {
        Line& only = s_.lines.front();
        only.runs = {Run{"", s_.font, s_.colour}};
        only.hardBreak = false;
        only.block.reset();
        s_.caret = s_.anchor = Pos{};
        return;
    }
    s_.lines.erase(s_.lines.begin() + static_cast<std::ptrdiff_t>(line));
    auto up = [&](Pos& p) {
        if (p.line > line) --p.line;
        else if (p.line == line) p.col = 0;
        // A position on the erased line goes to the start of the line that takes its place, or to
        // the last line when the erased one was last.
        p.line = std::min(p.line, s_.lines.size() - 1);
        p.col = std::min(p.col, s_.lines[p.line].length());
    };
    up(s_.caret);
    up(s_.anchor);
    if (s_.firstLine > line) --s_.firstLine;
    s_.firstLine = std::min(s_.firstLine, s_.lines.size() - 1);
}

}  // namespace gtf
