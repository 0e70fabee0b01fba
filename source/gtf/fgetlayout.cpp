// The formatted-text editor's measures, word wrap and scrolled view (fgetmodel.h).
#include <algorithm>
#include <cstdlib>

#include "source/gtf/fgetmodel.h"

namespace gtf {

// Counts text bytes only. The hard break is not included, so a column runs from 0 to this value.
size_t Line::length() const {
    size_t n = 0;
    for (const Run& r : runs) n += r.text.size();
    return n;
}

std::string Line::text() const {
    std::string t;
    for (const Run& r : runs) t += r.text;
    return t;
}

// Measures the first `columns` bytes, each run in its own font; SIZE_MAX takes the whole line.
// With runs "ab" and "cd" and 3 columns it adds the extents of "ab" and "c". `trim` leaves out one
// blank at the end of the measured part.
int runsWidth(Device& d, const std::vector<Run>& runs, size_t columns, bool trim) {
    int w = 0;
    size_t left = columns;
    const Run* previous = nullptr;
    for (const Run& r : runs) {
        if (left == 0) break;
        std::string_view t(r.text);
        if (t.size() > left) t = t.substr(0, left);
        left -= t.size();
        bool last = left == 0 || &r == &runs.back();
        if (trim && last && !t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (!t.empty()) {
            w += d.extent(r.font, t);
            // Two neighbouring runs of one font, such as two colours within a word, lose one
            // overhang at their seam.
            if (previous && previous->font == r.font) w -= d.overhang(r.font);
        }
        previous = &r;
    }
    return w;
}

size_t runsFit(Device& d, const std::vector<Run>& runs, int pixels, bool round) {
    size_t total = 0;
    for (const Run& r : runs) total += r.text.size();
    if (pixels <= 0) return 0;
    // Widths grow with the count: the largest count that fits, found by halving.
    size_t lo = 0, hi = total;
    while (lo < hi) {
        // Rounded up on purpose: with lo 3 and hi 4 a mid of 3 that fits would set lo to 3 again
        // and loop forever.
        size_t mid = (lo + hi + 1) / 2;
        if (runsWidth(d, runs, mid) <= pixels) lo = mid;
        else hi = mid - 1;
    }
    if (round && lo < total) {
        int left = pixels - runsWidth(d, runs, lo), right = runsWidth(d, runs, lo + 1) - pixels;
        // A tie goes to the later column: with characters 10 wide and 25 pixels, 2 fit, both
        // distances are 5, and the result is 3.
        if (!(left < right)) ++lo;
    }
    return lo;
}

// A column on a seam belongs to the run on its left: for "ab" and "cd", column 2 gives run 0 and
// column 3 gives run 1. Past the end the result is npos, which callers must handle.
size_t runAt(const std::vector<Run>& runs, size_t column) {
    size_t end = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        end += runs[i].text.size();
        if (end >= column) return i;
    }
    return std::string::npos;
}

int runsHeight(Device& d, const std::vector<Run>& runs, std::optional<size_t> column) {
    if (column) {
        size_t i = runAt(runs, *column);
        return i == std::string::npos ? 0 : d.height(runs[i].font);
    }
    int h = 0;
    for (const Run& r : runs) h = std::max(h, d.height(r.font));
    return h;
}

int runsAscent(Device& d, const std::vector<Run>& runs) {
    int a = 0;
    for (const Run& r : runs) a = std::max(a, d.ascent(r.font));
    return a;
}

// Drops empty runs and merges neighbours of equal font and colour, yet leaves at least one run,
// since other code reads runs.front() and runs.size() - 1 unchecked.
void normalise(std::vector<Run>& runs) {
    std::vector<Run> out;
    for (Run& r : runs) {
        if (r.text.empty()) continue;
        if (!out.empty() && out.back().font == r.font && out.back().colour == r.colour) out.back().text += r.text;
        else out.push_back(std::move(r));
    }
    // `out` is empty only if no run was moved from, so the first run's format can still be read
    // here.
    if (out.empty()) out.push_back(runs.empty() ? Run{} : Run{"", runs.front().font, runs.front().colour});
    runs = std::move(out);
}

// --- lines ---

int Editor::alignOffset(size_t line) {
    const Line& l = s_.lines[line];
    int clientWidth = s_.width + 2;
    int w = runsWidth(device_, l.runs);
    // With a width of 200 and text 100 wide, clientWidth is 202: centred text starts at 52,
    // right-aligned text at 100, left-aligned text at 1.
    if (l.align == 1) return (clientWidth - w + 2) / 2;
    if (l.align == 2) return clientWidth - w - 2;
    return 1;
}

int Editor::caretX() { return runsWidth(device_, cur().runs, s_.caret.col); }

// Walks from the first painted line, whose top is rowFirst, adding heights downwards or
// subtracting them upwards. Lines above the window get negative rows.
int Editor::rowOf(size_t line) {
    int row = s_.rowFirst;
    if (line >= s_.firstLine) {
        for (size_t i = s_.firstLine; i < line; ++i) row += lineHeight(i);
    } else {
        for (size_t i = line; i < s_.firstLine; ++i) row -= lineHeight(i);
    }
    return row;
}

int Editor::caretRow() { return rowOf(s_.caret.line); }

int Editor::totalHeight() {
    int h = 0;
    for (size_t i = 0; i < s_.lines.size(); ++i) h += lineHeight(i);
    return h;
}

bool Editor::overflows() { return !vscroll && totalHeight() > s_.height; }

// Moves the text from `col` on to a new line below, which inherits the alignment and the hard
// break. The upper line is left soft, so a caller that wants a paragraph end must set the break
// again.
void Editor::splitLine(size_t line, size_t col) {
    Line& l = s_.lines[line];
    Line rest;
    rest.align = l.align;
    rest.hardBreak = l.hardBreak;
    rest.runs = subRuns(l, col, l.length());
    normalise(rest.runs);
    eraseRange(l, col, l.length());
    l.hardBreak = false;
    // The insertion can move the lines in memory, so `l` must not be used after it.
    s_.lines.insert(s_.lines.begin() + static_cast<std::ptrdiff_t>(line) + 1, std::move(rest));
    Pos& c = s_.caret;
    // A caret at or after the cut follows its text: cut at 5, column 7 becomes column 2 of the new
    // line.
    if (c.line == line && col <= c.col) {
        c.line = line + 1;
        c.col -= col;
    } else if (c.line > line) {
        ++c.line;
    }
    if (s_.anchor.line > line) ++s_.anchor.line;
    if (s_.firstLine > line) ++s_.firstLine;
}

void Editor::joinLine(size_t line) {
    if (line + 1 >= s_.lines.size()) return;
    Line& l = s_.lines[line];
    Line next = std::move(s_.lines[line + 1]);
    size_t len = l.length();
    // The placeholder run of an empty line goes first, so that joining two empty lines keeps the
    // lower line's format.
    if (l.runs.size() == 1 && l.runs[0].text.empty()) l.runs.clear();
    for (Run& r : next.runs) l.runs.push_back(std::move(r));
    normalise(l.runs);
    l.hardBreak = next.hardBreak;
    s_.lines.erase(s_.lines.begin() + static_cast<std::ptrdiff_t>(line) + 1);
    // Positions on the joined line shift by the old length, which is why `len` is taken before the
    // runs are appended: column 2 after a line of 5 becomes column 7.
    auto up = [&](Pos& p) {
        if (p.line == line + 1) {
            p.line = line;
            p.col += len;
        } else if (p.line > line + 1) {
            --p.line;
        }
    };
    up(s_.caret);
    up(s_.anchor);
    if (s_.firstLine > line) --s_.firstLine;
}

void Editor::updateTextWidth(size_t line) {
    s_.textWidth = std::max(s_.textWidth, runsWidth(device_, s_.lines[line].runs));
}

// Wraps from line `from` (by default the caret's): a line too wide is split, a soft line that fits
// is joined with the next and measured again. It stops at the first hard break at or after `to`,
// or at the end of the text.
void Editor::lineAdjust(std::optional<size_t> from, std::optional<size_t> to) {
    if (s_.width < 0) return;
    size_t i = std::min(from.value_or(s_.caret.line), s_.lines.size() - 1);
    for (;;) {
        Line& l = s_.lines[i];
        size_t len = l.length();
        bool tooWide = !hscroll && len > 1 && runsWidth(device_, l.runs, SIZE_MAX, l.align == 0) > s_.width;
        if (tooWide) {
            // Cut at the last blank whose preceding part fits, else after what fits.
            std::string t = l.text();
            size_t split = 0;
            // Tries the blanks from the right. In "aaa bbb ccc" with room for 8 equal characters,
            // the blank at 7 fits, so split is 8 and the blank stays on the upper line.
            for (size_t b = t.rfind(' '); b != std::string::npos && b > 0; b = t.rfind(' ', b - 1)) {
                if (runsWidth(device_, l.runs, b) <= s_.width) {
                    split = b + 1;
                    break;
                }
            }
            if (split == 0 && !t.empty() && t[0] == ' ') split = 1;
            // A word wider than the line is cut at what fits, but after one column at least, so
            // that each split moves forward.
            if (split == 0 || split >= len) split = std::max<size_t>(runsFit(device_, l.runs, s_.width), 1);
            if (split < len) {
                splitLine(i, split);
                if (to && i == *to) ++*to;   // the end line grew into two
                ++i;
                continue;
            }
        }
        if (l.hardBreak) {
            updateTextWidth(i);
            if (!to || i >= *to || i + 1 >= s_.lines.size()) break;
            ++i;
            continue;
        }
        if (i + 1 < s_.lines.size()) {
            joinLine(i);
            // The join took one line out, so the end line moves up with its text.
            if (to && *to > i) --*to;
            continue;
        }
        break;
    }
    updateTextWidth(s_.caret.line);
    fixView();
}

// The first painted line is kept at or above the top, and holds a row whose line is on screen.
void Editor::fixView() {
    if (s_.firstLine >= s_.lines.size()) {
        s_.firstLine = s_.lines.size() - 1;
        s_.rowFirst = 0;
    }
    // A gap above the first line is filled by taking in earlier lines; if none are left, the next
    // step pins the text to the top.
    while (s_.rowFirst > 0 && s_.firstLine > 0) {
        --s_.firstLine;
        s_.rowFirst -= lineHeight(s_.firstLine);
    }
    if (s_.rowFirst > 0) s_.rowFirst = 0;
    // Skips lines wholly above the window: with rows of 20 and rowFirst at -30, one line is passed
    // and rowFirst becomes -10. The last line is kept in any case.
    while (s_.firstLine + 1 < s_.lines.size() && s_.rowFirst + lineHeight(s_.firstLine) <= 0) {
        s_.rowFirst += lineHeight(s_.firstLine);
        ++s_.firstLine;
    }
}

// --- view ---

bool Editor::lineUp() {
    if (!vscroll) return false;
    // A line cut off at the top is first shown whole; only the next call moves to the line before.
    if (s_.rowFirst < 0) {
        s_.rowFirst = 0;
        return true;
    }
    if (s_.firstLine == 0) return false;
    --s_.firstLine;
    return true;
}

bool Editor::lineDown() {
    if (!vscroll) return false;
    size_t last = s_.lines.size() - 1;
    int lastBottom = rowOf(last) + lineHeight(last);
    if (lastBottom <= s_.height) return false;
    if (s_.firstLine >= last) {
        s_.rowFirst = 0;
        return false;
    }
    s_.rowFirst = 0;
    ++s_.firstLine;
    return true;
}

bool Editor::pageUp() {
    if (!vscroll || (s_.firstLine == 0 && s_.rowFirst == 0)) return false;
    s_.rowFirst = 0;
    int used = lineHeight(s_.firstLine);
    // The old top line counts as used and stays in view: with rows of 20 in a height of 100, the
    // view moves up 4 lines.
    while (s_.firstLine > 0 && used + lineHeight(s_.firstLine - 1) <= s_.height) {
        --s_.firstLine;
        used += lineHeight(s_.firstLine);
    }
    return true;
}

bool Editor::pageDown() {
    if (!vscroll) return false;
    size_t last = s_.lines.size() - 1;
    if (rowOf(last) + lineHeight(last) <= s_.height) return false;
    int moved = 0;
    s_.rowFirst = 0;
    while (s_.firstLine < last && moved + lineHeight(s_.firstLine) <= s_.height) {
        moved += lineHeight(s_.firstLine);
        ++s_.firstLine;
    }
    return moved > 0;
}

// Pages by line number counted from 1; 0 acts as 1 and a number too large gives the last line.
void Editor::page(size_t n) {
    if (!vscroll) return;
    s_.firstLine = std::min(std::max<size_t>(n, 1), s_.lines.size()) - 1;
    s_.rowFirst = 0;
}

bool Editor::visibleCurLine() {
    bool changed = false;
    size_t c = s_.caret.line;
    if (c < s_.firstLine || (c == s_.firstLine && s_.rowFirst < 0)) {
        s_.firstLine = c;
        s_.rowFirst = 0;
        changed = true;
    } else {
        // Below the window: the caret line at the bottom.
        int bottom = rowOf(c) + lineHeight(c);
        if (bottom > s_.height && c > s_.firstLine) {
            // Adds lines above the caret's while they fit, so the caret line ends at the bottom.
            // One taller than the window is shown from its top.
            int used = lineHeight(c);
            size_t first = c;
            while (first > 0 && used + lineHeight(first - 1) <= s_.height) used += lineHeight(--first);
            s_.firstLine = first;
            s_.rowFirst = 0;
            changed = true;
        }
    }
    if (hscroll) {
        int x = caretX(), m = s_.margin;
        // Leaves the caret a third of the width inside the edge it crossed, as far as the text
        // allows: width 300, caret at 500 and margin 0 give a margin of 300 - 300 + 100 + 100,
        // less if textWidth - width is smaller.
        if (x < m) m = std::max(0, x - s_.width / 3);
        else if (x > m + s_.width) m = std::min(s_.textWidth - s_.width, x - s_.width + s_.width / 3);
        m = std::max(m, 0);
        if (m != s_.margin) {
            s_.margin = m;
            changed = true;
        }
    }
    return changed;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp requires.
void Editor::setMargin(int px) { s_.margin = std::clamp(px, 0, std::max(0, s_.textWidth - s_.width)); }

Pos Editor::hit(int y, int x) {
    size_t line = s_.firstLine;
    int row = s_.rowFirst;
    if (y < row) {
        while (line > 0 && y < row) row -= lineHeight(--line);
    } else {
        while (line + 1 < s_.lines.size() && y >= row + lineHeight(line)) row += lineHeight(line++);
    }
    // Turns the window's x into a distance from the start of the line's text, undoing the scroll
    // margin and the alignment.
    int px = x + s_.margin - alignOffset(line);
    size_t col = runsFit(device_, s_.lines[line].runs, std::max(px, 1), true);
    return {line, std::min(col, s_.lines[line].length())};
}

}  // namespace gtf
