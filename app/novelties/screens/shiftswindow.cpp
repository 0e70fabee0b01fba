// The window side of the shift table: "PoneTurnos" with the clock picture (199, a click opens
// the system's date and time settings) and a grid over TURNOS (101) whose "De", "A" and
// "Tipo" cells are edited in place; what they receive goes to the entry, which checks and
// writes it.
#include <windows.h>

#include <memory>
#include <string>

#include "app/novelties/shiftsform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/screengrid.h"
#include "app/shell/table.h"
#include "app/shell/usertables.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

namespace {
namespace shiftswindow_local {

namespace kit = win::kit;
using rt::Value;

enum Id { kClock = 199, kGrid = 101, kDefine = 450, kClear = 412, kPrint = 413, kExit = 402 };

// The grid moves over the TURNOS table while the entry works by line number. The handlers below
// turn the current record into a line, call the entry, and redraw the grid where the entry reports
// a change.
class ShiftsWindow : public ShiftsScreen {
public:
    void run(ShiftsEntryForm& form) override {
        ShiftsEntry& entry = *form.entry;
        kit::Dialog d = kit::Dialog::fromResource("PoneTurnos");
        // Gives the entry's line for the table's current record, or -1 when the table is closed or
        // at its end. Callers test for a negative number before the cast to size_t, which would
        // turn it into a huge index.
        auto line = [&entry]() -> int {
            Table t = Table::byAlias("TURNOS");
            return t.isOpen() && !t.eof() ? entry.lineOfRecord(t.recNo()) : -1;
        };
        // A value that is not a string counts as empty text.
        auto text = [](const Value& v) { return v.isString() ? rt::lib::trimmed(v.str()) : std::string(); };
        auto time = [&](bool start) {
            // The flag is captured by value because this function outlives the call to time: true
            // sets the "De" hour, false the "A" hour.
            return [&, start](const Value& v) {
                if (int l = line(); l >= 0) entry.setTime(static_cast<size_t>(l), start, text(v));
            };
        };
        std::vector<screens::GridColumn> columns = {
            {"Turno", screens::fieldOf("TURNOS", "TURNO"), 50},
            {"De", screens::fieldOf("TURNOS", "DE"), 70, time(true)},
            {"A", screens::fieldOf("TURNOS", "A"), 70, time(false)},
            {"Tipo", screens::fieldOf("TURNOS", "TIPO"), 110,
             [&](const Value& v) {
                 int l = line();
                 if (l < 0) return;
                 std::string typed = text(v);
                 for (const char* t : kShiftTypes)
                     if (_stricmp(typed.c_str(), t) == 0) {
                         // The match ignores case, but the spelling in kShiftTypes is what gets
                         // stored.
                         entry.setType(static_cast<size_t>(l), t);
                         return;
                     }
                 // A text that matches no type leads to a choice instead of being stored as typed.
                 entry.chooseType(static_cast<size_t>(l));
             }},
        };
        Value grid = screens::redefineGrid(d, kGrid, "TURNOS", columns, true);
        kit::Control browse = d.adopt(grid);
        auto refresh = [&] {
            screens::refreshGrid(grid);
            browse.focus();
        };
        screens::onGridKeys(grid, [&](int64_t key) {
            // Other keys answer true. Delete answers false whether or not a row was removed.
            if (key != VK_DELETE) return true;
            if (int l = line(); l >= 0 && entry.remove(static_cast<size_t>(l))) refresh();
            return false;
        });
        d.item(kClock).onAction([] { WinExec("control date/time", SW_SHOWNORMAL); });
        d.item(kDefine).onAction([&] {
            // The button has taken the focus, so it goes back to the grid before the row is
            // edited.
            browse.focus();
            modifyRow(grid);
        });
        d.item(kClear).onAction([&] {
            if (int l = line(); l >= 0 && entry.clear(static_cast<size_t>(l))) refresh();
        });
        d.item(kPrint).onAction([&] { entry.print(); });
        d.item(kExit).cancel().onAction([&] { d.end(2); });
        d.runModal();
        // The grid's handlers refer to locals of this method, so they are released before it
        // returns.
        screens::releaseGridHooks(grid);
    }
};

const app::ui::ScreenMaker kShiftsWindow([] { app::ui::installScreen<ShiftsScreen>(std::make_unique<ShiftsWindow>()); });

}  // namespace shiftswindow_local
}  // namespace

}  // namespace app::novelties
