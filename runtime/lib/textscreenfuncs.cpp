// The character screen's functions: SCROLL, DISPBOX, SAVESCREEN, RESTSCREEN, __XSAVESCREEN,
// __XRESTSCREEN, and the cells that DEVOUT, DEVOUTPICT and DISPOUT paint (screenPaint).
//
// Rows and columns default to the whole screen; a colour argument is a SETCOLOR string whose
// standard pair is used, else the standard pair in force.
#include <string>

#include "runtime/lib/codepage.h"
#include "runtime/lib/ioargs.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

int numberOr(const Frame& f, int i, int otherwise) {
    return f.arg(i).isNumber() ? static_cast<int>(f.arg(i).asInt64()) : otherwise;
}

unsigned char colorArg(const Frame& f, int i) {
    return f.arg(i).isString() ? colorAttribute(f.arg(i).str(), 0) : currentColor(0);
}

struct Rect {
    int top, left, bottom, right;
};

// (top, left, bottom, right) from arguments first..first+3, each defaulting to the screen's edge.
Rect rectArgs(const Frame& f, int first = 1) {
    return {numberOr(f, first, 0), numberOr(f, first + 1, 0), numberOr(f, first + 2, TextScreen::kRows - 1),
            numberOr(f, first + 3, TextScreen::kCols - 1)};
}

bool numbersOrNil(const Frame& f, int from, int to) {
    for (int i = from; i <= to; ++i)
        if (!ioargs::optNumber(f, i)) return false;
    return true;
}

// SCROLL([top], [left], [bottom], [right], [rows], [cols]): rows up (negative down) and
// columns left; without a count the rectangle is cleared in the standard colour.
Value fnScroll(Frame& f) {
    if (!numbersOrNil(f, 1, 6)) return ioargs::argumentError(f);
    Rect r = rectArgs(f);
    textScreen().scroll(r.top, r.left, r.bottom, r.right, numberOr(f, 5, 0), numberOr(f, 6, 0), currentColor(0));
    return Value();
}

// DISPBOX(top, left, bottom, right, [frame], [colour]): frame 1 single line (also when
// missing), 2 double line, or a text of eight frame bytes and an optional ninth that fills
// the inside. The cursor ends inside the top-left corner.
Value fnDispBox(Frame& f) {
    if (!numbersOrNil(f, 1, 4) || !ioargs::optString(f, 6)) return ioargs::argumentError(f);
    Rect r = rectArgs(f);
    const Value& frame = f.arg(5);
    std::string bytes(frame.isNumber() && frame.asInt64() == 2 ? doubleFrame() : singleFrame());
    if (frame.isString() && !frame.str().empty()) bytes = frame.str();
    dispBox(r.top, r.left, r.bottom, r.right, bytes, colorArg(f, 6));
    return Value();
}

// SAVESCREEN([top], [left], [bottom], [right]): two bytes a cell, character and attribute.
Value fnSaveScreen(Frame& f) {
    if (!numbersOrNil(f, 1, 4)) return ioargs::argumentError(f);
    Rect r = rectArgs(f);
    return Value::string(textScreen().save(r.top, r.left, r.bottom, r.right));
}

// RESTSCREEN(top, left, bottom, right, saved): the cells back as SAVESCREEN gave them.
Value fnRestScreen(Frame& f) {
    if (!numbersOrNil(f, 1, 4) || !f.arg(5).isString()) return ioargs::argumentError(f);
    Rect r = rectArgs(f);
    textScreen().restore(r.top, r.left, r.bottom, r.right, f.arg(5).str());
    return Value();
}

Value fnXSaveScreen(Frame&) {
    textScreen().keepAside();
    return Value();
}

Value fnXRestScreen(Frame&) {
    textScreen().bringBack();
    return Value();
}

}  // namespace

void dispBox(int top, int left, int bottom, int right, std::string_view frame, unsigned char attr) {
    textScreen().box(top, left, bottom, right, frame, attr);
    consoleOutput().row = top + 1;
    consoleOutput().col = left + 1;
}

void screenPaint(std::string_view ansiText, const Value& color) {
    paintAtCursor(ansiText, color.isString() ? colorAttribute(color.str(), 0) : currentColor(0));
}

void registerTextScreenFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SCROLL", fnScroll},          {"DISPBOX", fnDispBox},         {"SAVESCREEN", fnSaveScreen},
        {"RESTSCREEN", fnRestScreen}, {"__XSAVESCREEN", fnXSaveScreen}, {"__XRESTSCREEN", fnXRestScreen},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
