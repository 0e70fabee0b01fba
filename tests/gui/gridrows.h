// The rows a grid shows, read back from its painting: each data row's cells in column order,
// trimmed, joined by tabs; and the row its cursor is on.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "grid/griddata.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/cellrecorder.h"

namespace guitest {

inline std::vector<std::string> shownRows(HWND grid) {
    std::map<int, std::map<int, std::string>> cells;   // row -> x -> text
    {
        CellRecorder painted;
        InvalidateRect(grid, nullptr, TRUE);
        UpdateWindow(grid);
        for (const CellCall& c : painted.ofKind(0)) {
            std::string t = c.text();
            t.erase(t.find_last_not_of(' ') + 1);
            cells[c.row()][c.x()] = t;
        }
    }
    std::vector<std::string> rows;
    for (const auto& [row, byX] : cells) {
        std::string line;
        bool any = false;
        for (const auto& [x, text] : byX) {
            line += (x == byX.begin()->first ? "" : "\t") + text;
            any = any || !text.empty();
        }
        while (!line.empty() && line.back() == '\t') line.pop_back();   // the blank filler column after the last
        if (any) rows.push_back(line);   // the blank rows below the data are not rows
    }
    return rows;
}

// The 0-based row of the grid's cursor among the rows shown.
inline int cursorRow(HWND grid) {
    rt::Value obj = rt::runtime().call("OWNDFROMHWND", {rt::Value::handle(reinterpret_cast<uint64_t>(grid))});
    return static_cast<int>(win::getData(obj, win::SBrowseData::nRowPos).asInt64()) - 1;
}

}  // namespace guitest
