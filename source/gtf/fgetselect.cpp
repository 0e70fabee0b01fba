// The formatted-text editor's caret moves, selection, GTF blocks and find (fgetmodel.h).
#include <algorithm>

#include "source/gtf/fgetmodel.h"

namespace gtf {

namespace {
// Only the space separates words: tabs and punctuation count as part of a word for startWord and
// endWord.
bool blank(char c) { return c == ' '; }
}  // namespace

// --- moves ---

size_t Editor::lineEnd(size_t line) const {
    // On a soft line the blank at the wrap point is left outside the line's end, so End on "abc "
    // gives column 3, not 4. The last line and lines with a hard break keep their full length,
    // trailing blanks included.
    const Line& l = s_.lines[line];
    size_t len = l.length();
    bool last = line + 1 >= s_.lines.size();
    if (!l.hardBreak && !last && len > 0 && l.text().back() == ' ') return len - 1;
    return len;
}

void Editor::selectFormat() {
    const Line& l = s_.lines[s_.caret.line];
    // runAt picks the first run whose end reaches the column, so on a boundary between two runs
    // the typing format is that of the left one. The clamp turns an npos result into the last run;
    // it relies on every line having at least one run.
    size_t i = std::min(runAt(l.runs, s_.caret.col), l.runs.size() - 1);
    s_.font = l.runs[i].font;
    s_.colour = l.runs[i].colour;
    s_.align = l.align;
}

void Editor::moveTo(Pos p) {
    // The line is clamped first because the column limit is read from that line. The selection and
    // the view are left as they are.
    p.line = std::min(p.line, s_.lines.size() - 1);
    p.col = std::min(p.col, s_.lines[p.line].length());
    s_.caret = p;
}

bool Editor::prevChar() {
    Pos& c = s_.caret;
    if (c.col > 0) {
        --c.col;
    } else if (c.line > 0) {
        --c.line;
        const Line& l = s_.lines[c.line];
        // On a soft line the column equal to its length is the same text position as column 0 of
        // the next line, so stepping back from there must land one character earlier. From the
        // start of the line after a soft "abc " the caret goes to column 3, before the blank;
        // after a hard break it goes to the full length, since the break is itself a step.
        c.col = l.hardBreak || l.length() == 0 ? l.length() : l.length() - 1;
    } else {
        return false;
    }
    return true;
}

bool Editor::nextChar() {
    Pos& c = s_.caret;
    const Line& l = s_.lines[c.line];
    bool last = c.line + 1 >= s_.lines.size();
    // This mirrors prevChar: a soft line's last reachable column is its length less one, and the
    // next step goes to column 0 of the following line, so the wrap point isn't visited twice.
    size_t end = l.hardBreak || last || l.length() == 0 ? l.length() : l.length() - 1;
    if (c.col < end) {
        ++c.col;
    } else if (!last) {
        ++c.line;
        c.col = 0;
    } else {
        return false;
    }
    return true;
}

// The same visual x on another line: the nearest character boundary.
static size_t columnAtX(Editor& e, size_t line, int x) {
    // The line's own alignment offset is taken off, since the two lines may start at different x.
    // An x left of the text is raised to 1 pixel.
    int px = std::max(x - e.alignOffset(line), 1);
    return std::min(runsFit(e.device(), e.lines()[line].runs, px, true), e.lines()[line].length());
}

bool Editor::prevLine() {
    if (s_.caret.line == 0) return false;
    // The x must be taken before the caret changes line, because both terms are measured on the
    // line it is leaving.
    int x = alignOffset(s_.caret.line) + caretX();
    s_.caret.line--;
    s_.caret.col = columnAtX(*this, s_.caret.line, x);
    return true;
}

bool Editor::nextLine() {
    if (s_.caret.line + 1 >= s_.lines.size()) return false;
    int x = alignOffset(s_.caret.line) + caretX();
    s_.caret.line++;
    s_.caret.col = columnAtX(*this, s_.caret.line, x);
    return true;
}

void Editor::beginLine() { s_.caret.col = 0; }
void Editor::endLine() { s_.caret.col = lineEnd(s_.caret.line); }

bool Editor::top() {
    // A caret already at the start returns false before the view is reset, so a view scrolled
    // elsewhere stays where it is.
    if (s_.caret == Pos{}) return false;
    s_.caret = Pos{};
    s_.firstLine = 0;
    s_.rowFirst = 0;
    return true;
}

bool Editor::bottom() {
    Pos end{s_.lines.size() - 1, lineEnd(s_.lines.size() - 1)};
    if (s_.caret == end) return false;
    s_.caret = end;
    return true;
}

bool Editor::goPage(bool down) {
    // Row and x are read before the page moves, as caretRow is relative to the view. Afterwards
    // hit finds the text now at that spot: the extra pixel puts the point inside the row, a row
    // above the view counts as 0, and the margin is taken off to turn a text x into a view x.
    int row = caretRow(), x = alignOffset(s_.caret.line) + caretX();
    if (!(down ? pageDown() : pageUp())) return false;
    s_.caret = hit(std::max(row, 0) + 1, x - s_.margin);
    return true;
}

// Numbers out of range are clamped: in a text of 10 lines, 0 goes to the first line and 99 to the
// last.
void Editor::goLine(size_t n) { s_.caret = {std::min(std::max<size_t>(n, 1), s_.lines.size()) - 1, 0}; }

Pos Editor::startWord(Pos p) const {
    // The character before a position, crossing soft line ends; false at a paragraph's start.
    auto before = [&](Pos q, char& ch, Pos& prev) {
        if (q.col > 0) {
            prev = {q.line, q.col - 1};
        } else if (q.line > 0 && !s_.lines[q.line - 1].hardBreak && s_.lines[q.line - 1].length() > 0) {
            prev = {q.line - 1, s_.lines[q.line - 1].length() - 1};
        } else {
            return false;
        }
        ch = s_.lines[prev.line].text()[prev.col];
        return true;
    };
    // Blanks before the position are skipped first, then the word before them. In "one two",
    // column 5 gives 4, while column 4 steps over the blank and the whole of "one" to 0.
    char ch = 0;
    Pos prev;
    while (before(p, ch, prev) && blank(ch)) p = prev;
    while (before(p, ch, prev) && !blank(ch)) p = prev;
    return p;
}

Pos Editor::endWord(Pos p) const {
    // The character at a position, crossing soft line ends; false at a paragraph's end.
    auto at = [&](Pos& q, char& ch) {
        const Line* l = &s_.lines[q.line];
        if (q.col >= l->length() && !l->hardBreak && q.line + 1 < s_.lines.size()) {
            q = {q.line + 1, 0};
            l = &s_.lines[q.line];
        }
        if (q.col >= l->length()) return false;
        ch = l->text()[q.col];
        return true;
    };
    // The word is passed first, then the blanks after it, so the result is the start of the next
    // word: in "one two", column 1 gives 4.
    char ch = 0;
    while (at(p, ch) && !blank(ch)) ++p.col;
    while (at(p, ch) && blank(ch)) ++p.col;
    return p;
}

bool Editor::prevWord() {
    Pos p = startWord(s_.caret);
    // An unmoved position means a paragraph's start, which startWord doesn't cross; prevChar then
    // steps over the hard break.
    if (p == s_.caret) return prevChar();
    s_.caret = p;
    return true;
}

bool Editor::nextWord() {
    Pos p = endWord(s_.caret);
    if (p == s_.caret) return nextChar();
    s_.caret = p;
    return true;
}

// --- selection ---

bool Editor::hasSelection() const { return s_.block && !(s_.anchor == s_.caret); }

std::pair<Pos, Pos> Editor::selectionRange() const {
    return s_.anchor < s_.caret ? std::pair{s_.anchor, s_.caret} : std::pair{s_.caret, s_.anchor};
}

// Only an editor that marked something walks its lines: typing costs the lines it touches.
void Editor::clearMarks() {
    if (!s_.marks) return;
    for (Line& l : s_.lines) l.block.reset();
    s_.marks = false;
}

void Editor::anchorHere() {
    // Old marks go before the new one is set. The selection is now open but still empty, so
    // hasSelection stays false until the caret leaves the anchor.
    clearMarks();
    s_.anchor = s_.caret;
    s_.block = true;
    s_.marks = true;
    cur().block = std::pair{s_.caret.col, s_.caret.col};
}

void Editor::extendToCaret() {
    // Without an earlier anchorHere there is no valid anchor to extend from.
    if (!s_.block) return;
    clearMarks();
    s_.marks = true;
    auto [a, b] = selectionRange();
    for (size_t i = a.line; i <= b.line; ++i) {
        size_t from = i == a.line ? a.col : 0, to = i == b.line ? b.col : s_.lines[i].length();
        s_.lines[i].block = std::pair{from, to};
    }
}

void Editor::dropSelection() {
    s_.block = false;
    clearMarks();
}

void Editor::selectAll() {
    Pos end{s_.lines.size() - 1, lineEnd(s_.lines.size() - 1)};
    if (s_.block && s_.anchor == Pos{} && s_.caret == end) return;
    s_.caret = Pos{};
    anchorHere();
    s_.caret = end;
    extendToCaret();
}

void Editor::selectWord() {
    Pos c = s_.caret;
    bool paragraphStart = c.col == 0 && (c.line == 0 || s_.lines[c.line - 1].hardBreak);
    Pos from = paragraphStart ? c : startWord(c);
    Pos to = endWord(c);
    s_.caret = from;
    anchorHere();
    s_.caret = to;
    extendToCaret();
}

void Editor::delBlock() {
    if (!hasSelection()) {
        dropSelection();
        return;
    }
    auto [a, b] = selectionRange();
    if (a.line == b.line) {
        eraseRange(s_.lines[a.line], a.col, b.col);
    } else {
        Line& first = s_.lines[a.line];
        eraseRange(first, a.col, first.length());
        Line& lastLine = s_.lines[b.line];
        eraseRange(lastLine, 0, b.col);
        // The tail is copied because erasing the lines below destroys lastLine and everything it
        // refers to.
        std::vector<Run> rest = lastLine.runs;
        bool hard = lastLine.hardBreak;
        s_.lines.erase(s_.lines.begin() + static_cast<std::ptrdiff_t>(a.line) + 1,
                       s_.lines.begin() + static_cast<std::ptrdiff_t>(b.line) + 1);
        insertRuns(s_.lines[a.line], a.col, rest);
        // The joined line ends the way the last selected line did, so the paragraph that follows
        // stays separate.
        s_.lines[a.line].hardBreak = hard;
        // The first painted line may have been erased or renumbered, so the view restarts at the
        // joined line.
        if (s_.firstLine > a.line) {
            s_.firstLine = a.line;
            s_.rowFirst = 0;
        }
    }
    s_.caret = a;
    s_.anchor = a;
    dropSelection();
}

std::string Editor::getBlock() const {
    if (!hasSelection()) return std::string();
    auto [a, b] = selectionRange();
    std::vector<FontId> used;
    std::string body;
    int lastAlign = -1;
    FontId lastFont = 0;
    int64_t lastColour = -1;
    bool first = true;
    for (size_t i = a.line; i <= b.line; ++i) {
        const Line& l = s_.lines[i];
        size_t from = i == a.line ? a.col : 0, to = i == b.line ? b.col : l.length();
        if (l.align != lastAlign) body += alignCode(l.align);
        lastAlign = l.align;
        for (const Run& r : subRuns(l, from, to)) {
            // Fonts are numbered from 1 in order of first use, not by their place in the editor's
            // table: fonts 7, 9, 7 are written as 1, 2, 1.
            auto at = std::find(used.begin(), used.end(), r.font);
            if (at == used.end()) at = used.insert(used.end(), r.font);
            if (first || r.font != lastFont) body += fontCode(at - used.begin() + 1);
            if (first || r.colour != lastColour) body += colourCode(r.colour);
            first = false;
            lastFont = r.font;
            lastColour = r.colour;
            body += r.text;
        }
        // Soft line ends write nothing, so wrapped lines come back as one paragraph and can be
        // wrapped anew at another width.
        if (i < b.line && l.hardBreak) body += "\r\n";
    }
    std::vector<FontEntry> entries;
    for (FontId id : used) {
        const FontSlot* slot = fontSlot(id);
        entries.push_back(slot ? slot->entry : FontEntry());
    }
    // The header can only be built now, once the body has shown which fonts are used.
    return headerText(entries) + body + kSection;
}

Outcome Editor::putBlock(std::string_view text) {
    auto doc = read(text);
    if (!doc) return Outcome::Nothing;
    // Text ahead of the block's first codes takes the current typing format.
    int align = s_.align;
    FontId font = s_.font;
    int64_t colour = s_.colour;
    std::vector<Line> block;
    Line line;
    line.runs.clear();
    auto close = [&](bool hard) {
        line.align = align;
        line.hardBreak = hard;
        if (line.runs.empty()) line.runs.push_back({"", font, colour});
        normalise(line.runs);
        block.push_back(std::move(line));
        // A fresh Line comes with one empty run, which must be cleared so that only parsed runs
        // are collected.
        line = Line{};
        line.runs.clear();
    };
    for (const Element& e : doc->body) {
        if (e.kind == Element::Align) align = static_cast<int>(std::clamp<int64_t>(e.value, 0, 2));
        else if (e.kind == Element::Font) font = fontFor(doc->font(e.value));
        else if (e.kind == Element::Colour) colour = e.value;
        else {
            if (!e.text.empty()) line.runs.push_back({e.text, font, colour});
            if (e.hardBreak) close(true);
        }
    }
    // The text after the last hard break is closed too, even when empty. So the block has at least
    // one line, and one ending in a hard break pushes the text after the caret onto a new line.
    close(false);
    size_t at = s_.caret.line, col = s_.caret.col;
    auto nonEmpty = [](const Line& l) {
        std::vector<Run> r;
        for (const Run& x : l.runs)
            if (!x.text.empty()) r.push_back(x);
        return r;
    };
    if (block.size() == 1) {
        insertRuns(s_.lines[at], col, nonEmpty(block[0]));
        s_.caret.col = col + block[0].length();
    } else {
        Line& l = s_.lines[at];
        // The caret's line is cut in two around the block. With "ab|cd" and a block of X, break,
        // Y, the lines become "abX" with a hard break and "Ycd", which takes over the old line's
        // break.
        std::vector<Run> rest = subRuns(l, col, l.length());
        bool restHard = l.hardBreak;
        eraseRange(l, col, l.length());
        insertRuns(l, col, nonEmpty(block.front()));
        l.hardBreak = true;
        Line last = std::move(block.back());
        // This is measured before the cut-off tail is appended, so the caret ends up right after
        // the pasted text: column 1 in "Ycd".
        size_t lastLen = last.length();
        insertRuns(last, lastLen, rest);
        last.hardBreak = restHard;
        std::vector<Line> inserted(std::make_move_iterator(block.begin() + 1), std::make_move_iterator(block.end() - 1));
        inserted.push_back(std::move(last));
        s_.lines.insert(s_.lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::make_move_iterator(inserted.begin()),
                        std::make_move_iterator(inserted.end()));
        if (s_.firstLine > at) ++s_.firstLine;
        s_.caret = {at + block.size() - 1, lastLen};
    }
    dropSelection();
    lineAdjust(at, s_.caret.line);
    return Outcome::Done;
}

// --- find ---

std::optional<std::pair<Pos, Pos>> Editor::findFrom(Pos start, std::string_view text, size_t skip) const {
    if (text.empty() || start.line >= s_.lines.size()) return std::nullopt;
    // The search goes back to the paragraph's first line so that offsets count from its start;
    // `from` below still keeps matches before the start position out.
    size_t para = start.line;
    while (para > 0 && !s_.lines[para - 1].hardBreak) --para;
    for (size_t first = para; first < s_.lines.size();) {
        // One paragraph: its lines joined, with where each starts.
        std::string joined;
        std::vector<size_t> starts;
        size_t last = first;
        for (;; ++last) {
            starts.push_back(joined.size());
            joined += s_.lines[last].text();
            if (s_.lines[last].hardBreak || last + 1 >= s_.lines.size()) break;
        }
        size_t from = 0;
        if (start.line >= first && start.line <= last) from = starts[start.line - first] + start.col + skip;
        size_t hit = from <= joined.size() ? joined.find(text, from) : std::string::npos;
        if (hit != std::string::npos) {
            // An offset at a soft line end names two positions. A match starts on the later line
            // and ends on the earlier one: with "hello " and "world", finding "world" starts at
            // column 0 of the second line, while "hello " ends at column 6 of the first.
            auto locate = [&](size_t offset, bool preferLater) {
                size_t i = starts.size() - 1;
                while (i > 0 && (starts[i] > offset || (!preferLater && starts[i] == offset))) --i;
                return Pos{first + i, offset - starts[i]};
            };
            return std::pair{locate(hit, true), locate(hit + text.size(), false)};
        }
        first = last + 1;
    }
    return std::nullopt;
}

bool Editor::find(std::string_view text, bool next) {
    // After a hit the caret stands at the match's start, so the next search skips one character or
    // it would find the same match again. Overlapping matches are still found: "aa" in "aaa" is
    // hit at 0, then at 1.
    auto found = findFrom(next ? s_.caret : Pos{}, text, next && hasSelection() ? 1 : 0);
    if (!found) return false;
    // The anchor goes to the match's end and the caret to its start, which the skip above depends
    // on.
    s_.caret = found->second;
    anchorHere();
    s_.caret = found->first;
    extendToCaret();
    visibleCurLine();
    return true;
}

}  // namespace gtf
