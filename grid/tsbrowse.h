// TSBrowse's files: the class and its construction (tsbrowse.cpp) add the methods of the
// others, one topic each.
#pragma once

#include "runtime/runtime.h"

namespace win {

void addSBrowseDrawMethods(rt::ClassBuilder& b);      // tsbrowse_draw.cpp: painting entry points
void addSBrowseSourceMethods(rt::ClassBuilder& b);    // tsbrowse_sources.cpp: array, text, table object, tree
void addSBrowseNavMethods(rt::ClassBuilder& b);       // tsbrowse_nav.cpp: rows, bars, modes, focus
void addSBrowseOrderMethods(rt::ClassBuilder& b);     // tsbrowse_orders.cpp: orders, key range, search
void addSBrowseColumnMethods(rt::ClassBuilder& b);    // tsbrowse_columns.cpp: cells and columns
void addSBrowseModeMethods(rt::ClassBuilder& b);      // tsbrowse_modes.cpp: append, delete, select, focus
void addSBrowseBuildMethods(rt::ClassBuilder& b);     // tsbrowse_build.cpp: Default and the columns it builds
void addSBrowseKeyMethods(rt::ClassBuilder& b);       // tsbrowse_keys.cpp: the movement keys
void addSBrowsePaintMethods(rt::ClassBuilder& b);     // tsbrowse_paint.cpp: paint pass, rows, one-row scroll
void addSBrowseHeaderMethods(rt::ClassBuilder& b);    // tsbrowse_headers.cpp: headers, footers, super headers
void addSBrowseInputMethods(rt::ClassBuilder& b);     // tsbrowse_input.cpp: key table, typed characters, double click
void addSBrowseEditMethods(rt::ClassBuilder& b);      // tsbrowse_edit.cpp: the cell editor, storing, UpStable
void addSBrowseMouseMethods(rt::ClassBuilder& b);     // tsbrowse_mouse.cpp: clicks, column sizing and dragging
void addSBrowseLookMethods(rt::ClassBuilder& b);      // tsbrowse_looks.cpp: alignments, 3D look, column widths
void addSBrowseReportMethods(rt::ClassBuilder& b);    // tsbrowse_report.cpp: printing through the report engine
void addSBrowseIconMethods(rt::ClassBuilder& b);      // tsbrowse_icons.cpp: the icon view
void addSBrowseFontMethods(rt::ClassBuilder& b);      // tsbrowse_fonts.cpp: ChangeFont, ShowSizes
void addSBrowseColourMethods(rt::ClassBuilder& b);    // tsbrowse_colours.cpp: SetColor by slot
// A press in the icon view selects the icon under it (true: the press was the view's).
bool iconViewClick(const rt::Value& s, int64_t y, int64_t x);
// The mouse over an icon of the icon view focuses it (true: it was over one).
bool iconViewMove(const rt::Value& s, int64_t y, int64_t x);

// A press of either mouse button on data row `row` moves the cursor there: the old cursor row
// is drawn plain, the rows and the bar follow, the edge and append states end and bChange runs;
// nothing on the cursor's own row (tsbrowse_mouse.cpp).
void pressRow(const rt::Value& s, int64_t row);

}  // namespace win
