// TCBrowse and its TCColumns as the application's screens make them: the options of New by
// name instead of by position, and typed calls for the looks and widths a screen sets.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win {

// A column browse in a window, placed in pixels.
struct ColumnBrowseOptions {
    int row = 0, col = 0, width = 0, height = 0;
    rt::Value window = {};
    rt::Value font = {};                      // a TFont
    int64_t textColour = 0, paneColour = 0;   // BGR
    rt::Value alias = {};                     // the work area it browses
};
rt::Value makeColumnBrowse(const ColumnBrowseOptions& options);

// The colours (BGR) of the row with the focus and of the headings, and the line style.
struct ColumnBrowseLooks {
    int64_t focusText = 0, focusPane = 0, headText = 0, headPane = 0;
    int64_t lineStyle = 0;
};
void setColumnBrowseLooks(const rt::Value& browse, const ColumnBrowseLooks& looks);

// A column whose cells are `data` evaluated on each row, not added yet (AddColumn adds it); its
// width in pixels.
rt::Value makeBrowseColumn(const std::string& heading, const rt::Value& data);
void setBrowseColumnWidth(const rt::Value& column, int64_t width);

}  // namespace win
