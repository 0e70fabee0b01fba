// What the extended browse's row tests share: a browse in a shown window, a column class that
// notes the screen row of each cell it draws, where a cell of a screen row lies clear of its
// text, the colour the screen shows there, and keys held down for the messages that follow.
// The browse's columns are all `cellWidth` wide, the first a text (left aligned), the second a
// number (right aligned).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/classes.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowserows {

using namespace wbrowsetest;

// A column class whose PaintData hands `noted` the screen row of each cell it draws, then draws
// it as usual; the last `noted` given is the one called.
inline const rt::ClassDef* recordingColumn(std::function<void(int64_t row)> noted) {
    static std::function<void(int64_t)> current;
    static const rt::ClassDef* c = nullptr;
    current = std::move(noted);
    if (!c) {
        rt::ClassBuilder b("TRecordingRowColumn", {"TXBrwColumn"});
        b.method("PaintData", rt::nativeBlock([](rt::Frame& f) {
            current(f.arg(8).asInt64());
            std::vector<Value> args;
            for (int i = 2; i <= f.count(); ++i) args.push_back(f.arg(i));
            return rt::sendSuper(f.arg(1), c, "PaintData", args);
        }));
        c = b.build();
    }
    return c;
}

// How a row test's browse is made: over `source` (an alias or an array), in a shown window
// `windowHeight` high, its rows `bottom` pixels down, its columns `cellWidth` wide, each cell's
// background `rowColour(brw)` of the row being drawn; the classes nil for the usual ones.
struct BrowseMaking {
    Value source;
    int windowHeight = 400, bottom = 139, cellWidth = 80;
    std::function<COLORREF(const Value& brw)> rowColour;
    const rt::ClassDef* browseClass = nullptr;
    const rt::ClassDef* columnClass = nullptr;
};

struct MadeBrowse {
    Value window, brw;
};

// The browse made, created and focused, its first paint pumped.
inline MadeBrowse makeBrowse(const BrowseMaking& m) {
    MadeBrowse made;
    made.window = picturetest::newShownWindow("Filas");
    MoveWindow(hwnd(made.window), 0, 0, 500, m.windowHeight, TRUE);
    made.brw = send(m.browseClass ? rt::newObject(m.browseClass) : call("TXBROWSE"), "New", {made.window});
    if (const rt::ClassDef* column = m.columnClass)
        send(made.brw, "_bColClass", {rt::nativeBlock([column](rt::Frame&) { return rt::newObject(column); })});
    win::setRectData(made.brw, 0, 0, m.bottom, 299);
    call("XBRWSETDATASOURCE", {made.brw, m.source});
    for (const Value& col : send(made.brw, "aCols").arr()->items) {
        send(col, "_nWidth", {num(m.cellWidth)});
        send(col, "_bClrStd", {rt::nativeBlock([colour = m.rowColour, brw = made.brw](rt::Frame&) {
                 return Value::array({num(0), num(colour(brw))});
             })});
    }
    send(made.brw, "CreateFromCode");
    SetFocus(hwnd(made.brw));
    ownerdrawn::pump();
    return made;
}

// A point of a cell on screen row `row`: the text's right end in the first column, the
// number's left end in the second.
inline POINT cellPoint(const Value& brw, int cellWidth, int row, int column) {
    const int header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    const int height = static_cast<int>(send(brw, "nRowHeight").asInt64());
    const int left = 25 + (column - 1) * (cellWidth + 2);
    return {column == 1 ? left + cellWidth - 8 : left + 8, header + (row - 1) * height + height / 2};
}

inline COLORREF shownCell(const Value& brw, int cellWidth, int row, int column) {
    const POINT p = cellPoint(brw, cellWidth, row, column);
    return ownerdrawn::shownPixel(hwnd(brw), p.x, p.y) & 0xFFFFFF;
}

// Keys held down for the messages that follow (the browse reads them with GetKeyState).
inline void holdKeys(const std::vector<int>& keys) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    for (int k : {VK_SHIFT, VK_CONTROL}) state[k] = 0;
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

}  // namespace xbrowserows
