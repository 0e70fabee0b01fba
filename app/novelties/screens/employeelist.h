// "Dlg_Noved" as the list of an employee's rows (loans, severance advances): the employee
// header, the rows in a pick grid on the list (110) with the screen's own columns (the
// template's column labels 120-124 hidden), "&Nuevo" (410), "&Modificar" (411, Enter and a
// double click), "&Borrar" (412) and "&Salir" (402). The entry does the work: its lines(),
// add(screen), change(line, screen) and remove(line).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/novelties/screens/employeeheader.h"
#include "app/shell/screens/pickgrid.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::novelties {

// `cells(line)` gives a line's texts in the order of `columns`.
template <class Entry, class Screen, class Cells>
void runEmployeeList(Entry& entry, Screen& screen, const char* title, std::vector<screens::GridColumn> columns,
                     Cells cells) {
    win::kit::Dialog d = win::kit::Dialog::fromResource("Dlg_Noved");
    std::function<void(int)> show;
    EmployeeHeader header(d, entry, [&show](int row) { show(row); });
    std::function<void()> change;
    screens::PickGrid grid(d, {.id = 110, .columns = std::move(columns), .take = [&] { change(); }});
    show = [&](int row) {
        header.show();
        std::vector<std::vector<std::string>> rows;
        for (const auto& line : entry.lines()) rows.push_back(cells(line));
        grid.setRows(rows, row < 0 ? 0 : row);
    };
    change = [&] {
        int row = grid.row();
        if (row >= 0) entry.change(static_cast<size_t>(row), screen);
        show(row);
    };
    d.item(410).onAction([&] {
        entry.add(screen);
        show(static_cast<int>(entry.lines().size()) - 1);
    });
    d.item(411).onAction([&] { change(); });
    d.item(412).onAction([&] {
        int row = grid.row();
        if (row >= 0) entry.remove(static_cast<size_t>(row));
        show(0);
    });
    d.item(402).cancel().onAction([&] { d.end(1); });
    d.onInit([&] {
        SetWindowTextW(d.handle(), win::wideFromAnsi(title).c_str());
        for (int id = 120; id <= 124; ++id) ShowWindow(d.itemHandle(id), SW_HIDE);
        header.place(d);
        show(0);
        return true;
    });
    d.runModal();
}

}  // namespace app::novelties
