// The formatted-text editor's model, free of windows: lines of formatted runs, word wrap, the
// caret and its moves, typing and deleting, the selection and its GTF block, one-level undo by
// snapshot, find across soft line ends and the scrolled view. The window class draws it and
// feeds it keys; a Device measures text and makes fonts (GDI there, a fixed-width fake in tests).
//
// Invariants kept by every edit:
//  - there is always at least one line, and every line at least one run (possibly empty);
//  - neighbouring runs of one line never share font and colour (they are merged), and no run is
//    empty unless it is the line's only one;
//  - the caret's line exists and its column is at most that line's length;
//  - the font table only grows while a text is loaded: runs of an undo snapshot keep naming live
//    fonts, and every font made is released once, when the table is cleared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/gtf/gtf.h"

namespace gtf {

using FontId = int64_t;

// Measuring and fonts, given by whoever shows the editor.
class Device {
public:
    virtual ~Device() = default;
    virtual int extent(FontId font, std::string_view text) = 0;   // pixels
    virtual int height(FontId font) = 0;
    virtual int ascent(FontId font) = 0;
    virtual int overhang(FontId font) = 0;
    // A font for a table entry (default-width entries as fontOf says), and its release.
    virtual FontId makeFont(const FontEntry& entry) = 0;
    virtual void releaseFont(FontId font) = 0;
};

struct Run {
    std::string text;
    FontId font = 0;
    int64_t colour = 0;
};

struct Line {
    int align = 0;                   // 0 left, 1 centre, 2 right
    std::vector<Run> runs{Run{}};
    bool hardBreak = false;          // ends a paragraph
    std::optional<std::pair<size_t, size_t>> block;   // selected columns [first, last)
    uint64_t id = 0;                 // identity within its editor, given on first need (0: none yet)
    size_t length() const;
    std::string text() const;
};

// Runs measured one after another: a run in the same font as the one before it loses that
// font's overhang, so split italic runs measure as one.
int runsWidth(Device& d, const std::vector<Run>& runs, size_t columns = SIZE_MAX, bool trim = false);
// Characters that fit into `pixels`; with `round`, the nearer character boundary.
size_t runsFit(Device& d, const std::vector<Run>& runs, int pixels, bool round = false);
// The greatest font height, or the height of the font of the run holding `column`.
int runsHeight(Device& d, const std::vector<Run>& runs, std::optional<size_t> column = std::nullopt);
int runsAscent(Device& d, const std::vector<Run>& runs);
// The index of the run holding a column (the first whose end is at or after it); npos for none.
size_t runAt(const std::vector<Run>& runs, size_t column);
// Neighbours of equal font and colour merged; empty runs dropped but one.
void normalise(std::vector<Run>& runs);

struct Pos {
    size_t line = 0;   // 0-based
    size_t col = 0;
    bool operator==(const Pos&) const = default;
    bool operator<(const Pos& o) const { return line < o.line || (line == o.line && col < o.col); }
};

enum class Outcome { Nothing, Done, Refused };   // Refused: the text would overflow; undone

struct FontSlot {
    FontId id = 0;
    FontEntry entry;
};

// Everything an undo snapshot holds.
struct EditorState {
    std::vector<Line> lines{Line{}};
    Pos caret;
    Pos anchor;
    bool block = false;
    bool marks = false;     // some line may hold a selection mark
    int align = 0;
    FontId font = 0;
    int64_t colour = 0;
    size_t firstLine = 0;   // first painted line
    int rowFirst = 0;       // its top: 0 or negative
    int margin = 0;         // horizontal scroll offset
    int textWidth = 0;      // widest line seen
    int width = 0, height = 0;
};

class Editor {
public:
    explicit Editor(Device& d) : device_(d) {}
    ~Editor() { clearFonts(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // --- settings and loading ---
    bool vscroll = true, hscroll = false, insert = true;
    static constexpr int kCharStep = 14, kVisibleStep = 18;
    // Size of the usable area: width = client width - 2.
    void setSize(int width, int height);
    // One empty line in the given font (copied into a fresh font table), alignment and colour.
    void reset(const FontEntry& font, int align, int64_t colour);
    // Reads a GTF text after reset; a text that is not GTF leaves the empty line.
    bool load(std::string_view gtf);
    std::string save() const;
    std::string plainText() const;
    // This editor becomes a deep copy of another's text, caret, view and selection; its fonts
    // are matched in (or added to) this editor's own table, never shared.
    void copyFrom(const Editor& other);
    size_t length() const;   // characters plus 2 per hard break

    // --- access ---
    EditorState& state() { return s_; }
    const EditorState& state() const { return s_; }
    const std::vector<Line>& lines() const { return s_.lines; }
    const std::vector<FontSlot>& fonts() const { return fonts_; }
    Device& device() { return device_; }
    const FontSlot* fontSlot(FontId id) const;
    size_t fontNumber(FontId id) const;   // 1-based, at least 1
    int lineHeight(size_t line) { return runsHeight(device_, s_.lines[line].runs); }
    int alignOffset(size_t line);           // x where the line's text starts, before the margin
    int caretX();                           // x of the caret within its line's text
    int caretRow();                         // top of the caret line relative to the view
    int rowOf(size_t line);
    int totalHeight();

    // A line's identity, given on first need; never reused by this editor, kept by undo snapshots.
    uint64_t lineId(size_t line);
    // The line holding an identity (looked for at `hint` first); nullopt when it is gone.
    std::optional<size_t> lineOf(uint64_t id, size_t hint = 0) const;

    // --- one line's runs (no re-wrap, no undo step) ---
    // Text in the typing format inserted at a column (clamped); with `over`, as many characters
    // as it has are replaced first.
    void putText(size_t line, size_t col, std::string_view text, bool over = false);
    void eraseText(size_t line, size_t from, size_t to);
    // Runs of a body in the editor's own font numbering (codes and text, no header), and back.
    std::string bodyOf(size_t line, size_t from = 0, size_t to = SIZE_MAX) const;
    void putBody(size_t line, size_t col, std::string_view body);
    // Columns [from, to) take a font and/or colour; neighbours of equal format merge.
    void formatRange(size_t line, size_t from, size_t to, std::optional<FontId> font, std::optional<int64_t> colour);
    // Lines added and removed by number; the last line is emptied, never removed.
    void insertLine(size_t at, Line line);
    void removeLine(size_t line);

    // --- layout ---
    void lineAdjust(std::optional<size_t> from = std::nullopt, std::optional<size_t> to = std::nullopt);
    void splitLine(size_t line, size_t col);
    void joinLine(size_t line);
    // True when the editor has no vertical bar and the lines are taller than the window.
    bool overflows();

    // --- view ---
    bool lineUp();
    bool lineDown();
    bool pageUp();
    bool pageDown();
    void page(size_t n);   // view starts at line n (1-based)
    bool visibleCurLine();
    void textLeft(int px) { setMargin(s_.margin - px); }
    void textRight(int px) { setMargin(s_.margin + px); }
    void setMargin(int px);

    // --- moves (false: at the text's start or end, nothing moved) ---
    bool prevChar();
    bool nextChar();
    bool prevWord();
    bool nextWord();
    bool prevLine();
    bool nextLine();
    void beginLine();
    void endLine();
    bool top();
    bool bottom();
    void goLine(size_t n);   // 1-based
    // A page up or down, the caret kept at the same row and visual x.
    bool goPrevPage() { return goPage(false); }
    bool goNextPage() { return goPage(true); }
    void moveTo(Pos p);
    // The line and nearest column under a point of the view (x from the client's left).
    Pos hit(int y, int x);
    Pos startWord(Pos p) const;
    Pos endWord(Pos p) const;
    size_t lineEnd(size_t line) const;   // length, less one for a soft line ending in a blank
    // The typing format from the caret's run and line; called after moves.
    void selectFormat();

    // --- selection ---
    void anchorHere();           // empty selection at the caret
    void extendToCaret();        // anchor..caret marked
    void dropSelection();
    bool hasSelection() const;
    std::pair<Pos, Pos> selectionRange() const;
    void selectAll();
    void selectWord();
    void delBlock();
    std::string getBlock() const;
    Outcome putBlock(std::string_view gtf);

    // --- editing ---
    Outcome typeChar(char c) { return typeString(std::string(1, c)); }
    Outcome typeString(std::string_view text);
    Outcome newLine();
    Outcome del();
    Outcome backSpace();
    Outcome deleteInit();
    Outcome deleteEnd();
    Outcome deleteSelection();
    Outcome paste(std::string_view gtf);
    Outcome setFormat(std::optional<FontEntry> font, std::optional<int64_t> colour);
    Outcome setAlign(int align);
    // Every line of the paragraph holding `line` takes the alignment (left with horizontal
    // scrolling); no undo step.
    void alignParagraph(size_t line, int align);
    // The font slot equal to the entry, made when none is.
    FontId fontFor(const FontEntry& e);

    // --- undo ---
    void bakUp();
    bool canUndo() const { return bak_.has_value(); }
    void undo();
    void clearPending() { pending_ = false; }

    // --- find ---
    bool find(std::string_view text, bool next);
    // The first match at or after a position (skipping `skip` characters), as [start, end).
    std::optional<std::pair<Pos, Pos>> findFrom(Pos start, std::string_view text, size_t skip = 0) const;

private:
    Line& cur() { return s_.lines[s_.caret.line]; }
    void insertRuns(Line& l, size_t col, const std::vector<Run>& runs);
    void clearMarks();
    std::pair<size_t, size_t> paragraphOf(size_t line) const;   // its first and last lines
    void alignLines(size_t first, size_t last, int align);
    void eraseRange(Line& l, size_t from, size_t to);
    std::vector<Run> subRuns(const Line& l, size_t from, size_t to) const;
    Outcome finishEdit(size_t fromLine);
    Outcome deleteAtCaret();
    void clearFonts();
    void updateTextWidth(size_t line);
    void fixView();
    bool goPage(bool down);

    Device& device_;
    EditorState s_;
    std::vector<FontSlot> fonts_;
    std::optional<EditorState> bak_;
    bool pending_ = false;
    uint64_t nextLineId_ = 1;
};

}  // namespace gtf
