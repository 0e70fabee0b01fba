// What the month calendar's two files share (controls/tcalendar.cpp, tcalendar_paint.cpp).
#pragma once

#include <windows.h>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::calendar {

// Cells are numbered from 1, row by row, seven to a row.
constexpr int kCols = 7;
constexpr int kMaxCells = 49;

// The registered colours: aColors[i] = {colour, brush or nil, pen or nil, nil}.
int64_t registerColour(const rt::Value& s, COLORREF colour, bool brush, bool pen);
HBRUSH brushAt(const rt::Value& s, const rt::Value& index);
HPEN penAt(const rt::Value& s, const rt::Value& index);

bool focused(const rt::Value& s);
bool paintsSelectionWithoutFocus(const rt::Value& s);

// Painting (tcalendar_paint.cpp).
void build(const rt::Value& s);
void paintItem(const rt::Value& s, int cell, HDC dc, bool selected);
void paintCellIntoCanvas(const rt::Value& s, int day);
void paintOption(const rt::Value& s);
rt::Value paint(const rt::Value& s);
// {top, left} of a cell.
POINT cellOrigin(const rt::Value& s, int cell);

// TCalendar as the library's C++ makes it, instead of the class function by name.
// A new TCalendar object, as TCalendar():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);

}  // namespace win::calendar
