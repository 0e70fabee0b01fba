// The character screen: 25 rows of 80 cells, each a code page 850 byte and a colour attribute
// (foreground in the low four bits, background in the high four), as @ ... SAY, @ ... BOX,
// SCROLL, SAVESCREEN/RESTSCREEN and the READ machinery paint it.
//
// Texts of the program (code page 1252) enter through our CP1252 -> CP850 table; frame
// characters of a box and screens saved by SAVESCREEN are bytes of the screen already and go
// in as they are. The cursor stays the output holder's (output.h: row, col). Nothing here
// draws: whoever shows the cells (a window under Windows, the tests natively) reads them back
// and hears of each change through `onChange`.
//
// Colours are the SETCOLOR strings: pairs "fore/back" separated by ","; the pair in position
// 0 is the standard colour, 1 the enhanced (the get being edited), 4 the unselected (the other
// gets). Each half is a colour letter (N B G BG R RB GR W, also U and I) or a number 0-15, "+"
// brightens the foreground and "*" the background; a missing pair takes the default's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

class TextScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;
    static constexpr unsigned char kBlank = ' ';
    static constexpr unsigned char kPlainAttr = 0x07;   // "W/N"

    TextScreen() { clear(); }

    unsigned char charAt(int row, int col) const { return inside(row, col) ? cells_[index(row, col)] : 0; }
    unsigned char attrAt(int row, int col) const { return inside(row, col) ? cells_[index(row, col) + 1] : 0; }
    // The characters of one row from `col` on, `count` of them (fewer at the edge).
    std::string rowText(int row, int col, int count) const;

    // Writes screen bytes from row, col on, cut at the right edge (no wrap).
    void write(int row, int col, std::string_view oemBytes, unsigned char attr);
    // Fills the rectangle (corners included, clipped to the screen) with blanks of `attr`.
    void fill(int top, int left, int bottom, int right, unsigned char attr);
    // Moves the rectangle's contents `rows` up (negative: down) and `cols` left (negative:
    // right); the cells left behind become blanks of `attr`. Both 0 clears the rectangle.
    void scroll(int top, int left, int bottom, int right, int rows, int cols, unsigned char attr);
    // A frame of eight bytes (top-left, top, top-right, right, bottom-right, bottom,
    // bottom-left, left) and an optional ninth that fills the inside.
    void box(int top, int left, int bottom, int right, std::string_view frame, unsigned char attr);
    // Two bytes a cell (character, attribute), row by row; restore takes them back, as many as
    // given, into the same rectangle.
    std::string save(int top, int left, int bottom, int right) const;
    void restore(int top, int left, int bottom, int right, std::string_view saved);
    void clear();

    // SAVE SCREEN / RESTORE SCREEN without a variable: one whole screen kept aside.
    void keepAside() { aside_ = save(0, 0, kRows - 1, kCols - 1); }
    void bringBack() {
        if (!aside_.empty()) restore(0, 0, kRows - 1, kCols - 1, aside_);
    }

    // Told after every change (the window repaints).
    std::function<void()> onChange;

    // What the READ machinery keeps between calls: the @ ... PROMPTs waiting for MENU TO, and
    // READKILL's request that the READ running end.
    struct Prompt {
        int row, col;
        std::string text;
        Value message;
    };
    std::vector<Prompt> prompts;
    bool readKilled = false;

private:
    static bool inside(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }
    static size_t index(int row, int col) { return (static_cast<size_t>(row) * kCols + static_cast<size_t>(col)) * 2; }
    void changed() {
        if (onChange) onChange();
    }

    std::string cells_;   // kRows * kCols * 2 bytes
    std::string aside_;
};

// The attribute of pair `pair` of a SETCOLOR string.
unsigned char colorAttribute(std::string_view colors, int pair);
// The text of pair `pair` of a SETCOLOR string ("W+/B"), the default's when it has none.
std::string colorPairText(std::string_view colors, int pair);
// The attribute of a pair of the SETCOLOR in force.
unsigned char currentColor(int pair);
// The frame bytes of DISPBOX's 1 (single line) and 2 (double line).
std::string_view singleFrame();
std::string_view doubleFrame();
// DISPBOX: the frame (eight bytes and an optional ninth that fills the inside) in `attr`;
// the cursor ends inside the top-left corner.
void dispBox(int top, int left, int bottom, int right, std::string_view frame, unsigned char attr);

// The process's one character screen, held by the run-time beside its keyboard and output
// holder (libstate.h).
TextScreen& textScreen();

// The screen's functions, registered with the run-time's library (library.cpp):
void registerTextScreenFunctions();   // textscreenfuncs.cpp: SCROLL, DISPBOX, SAVESCREEN, RESTSCREEN, ...
void registerReadFunctions();         // readmodal.cpp: READMODAL, READKILL, RANGECHECK, __MENUTO, ...

// Writes the program's text at the cursor in `attr` (the output holder's position).
void paintAtCursor(std::string_view ansiText, unsigned char attr);
// The same in the standard pair of `color` (a SETCOLOR text), or of the SETCOLOR in force.
void screenPaint(std::string_view ansiText, const Value& color);

}  // namespace rt
