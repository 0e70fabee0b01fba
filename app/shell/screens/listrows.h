// List boxes of rows of cells shown one line each, cells separated by tabs (the novelty screens).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::screens {

// The list emptied and filled with `rows`, the row `current` selected.
inline void fillRows(const win::kit::Control& list, const std::vector<std::vector<std::string>>& rows, int current) {
    list.send(LB_RESETCONTENT);
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
        list.send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(line).c_str()));
    }
    if (!rows.empty()) list.send(LB_SETCURSEL, current >= 0 && static_cast<size_t>(current) < rows.size() ? current : 0);
}

// The selected row, -1 when none.
inline int selectedRow(const win::kit::Control& list) {
    LRESULT row = list.send(LB_GETCURSEL);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

}  // namespace app::screens
