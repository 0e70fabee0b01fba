// The window parts of the small dialog routines: the beep, MSGLIST's resizable list, the month
// picker "VerMes", a dialog placed above the frame's bottom and strokes on a page.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>

#include "app/shell/dialogroutines.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "runtime/lib/paths.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/classes.h"
#include "source/base/objdata.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace app {

namespace {
namespace dialogroutineswindow_local {

namespace kit = win::kit;
using rt::Value;

enum ListId { kItems = 101, kClose = 201 };
// The 42 day cells, 100 to 141, must keep consecutive ids: the loops walk the range, and a cell's
// number is its id less 99. The month and year controls follow on from 142.
enum MonthId { kFirstCell = 100, kLastCell = 141, kMonthBack = 142, kMonthName, kMonthOn, kYearBack, kYearOn, kYear,
               kCancel = 401 };

constexpr const char* kMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

int daysIn(int year, int month) {
    int next = month == 12 ? 1 : month + 1, nextYear = month == 12 ? year + 1 : year;
    return static_cast<int>(dateOfCell(nextYear, next, 1) - dateOfCell(year, month, 1));
}

void setItemText(const kit::Dialog& d, int id, const std::string& text) {
    SetDlgItemTextW(d.handle(), id, win::wideFromAnsi(text).c_str());
}

// The cells of the month shown: each cell its day number, blank outside the month.
void showMonth(const kit::Dialog& d, const MonthPick& p) {
    // The month must already be 1 to 12, as it indexes the table directly; pickDay's buttons keep
    // it there, but the first value comes from the caller.
    setItemText(d, kMonthName, kMonths[p.month - 1]);
    char year[16];
    // The year is shown with a thousands comma: 2024 becomes "2,024" and 987 becomes "0,987".
    std::snprintf(year, sizeof year, "%d,%03d", p.year / 1000, p.year % 1000);
    setItemText(d, kYear, year);
    const int64_t first = rt::julianFromYMD(p.year, p.month, 1);
    const int days = daysIn(p.year, p.month);
    for (int id = kFirstCell; id <= kLastCell; ++id) {
        // Turns the cell's date into a day of this month: the date of the 1st gives 1, the day
        // before gives 0 and so stays blank. pickDay relies on that blank text to refuse the
        // click.
        int64_t day = dateOfCell(p.year, p.month, id - kFirstCell + 1) - first + 1;
        setItemText(d, id, day >= 1 && day <= days ? std::to_string(day) : std::string());
    }
}

class DialogRoutinesWindow : public DialogRoutinesScreen {
public:
    // Plays the file without waiting for it to end. A missing file or a failed start falls back to
    // the system beep; SND_NODEFAULT keeps Windows from putting its own default sound in place of
    // the file.
    void beep(const std::string& soundFile) override {
        std::string native = rt::paths::resolve(soundFile);
        if (GetFileAttributesA(native.c_str()) == INVALID_FILE_ATTRIBUTES ||
            !PlaySoundW(win::wideFromAnsi(native).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
            MessageBeep(MB_OK);
    }

    void listItems(MessageList& list) override {
        // Scales the caller's coordinates to the dialog's size, 8 across and 14 down: a span of 40
        // by 20 gives 320 by 280.
        const int width = (list.right - list.left) * 8, height = (list.bottom - list.top) * 14;
        kit::Dialog d = kit::Dialog::inMemory(list.title, width, height, kit::Dialog::kStandardStyle | WS_THICKFRAME);
        d.font("Courier", 12);
        kit::Control items, close;
        // The list and the button follow the dialog's size.
        auto layout = [&](int w, int h) {
            // The same offsets as at creation in onInit, so the first resize does not make the
            // controls jump. The list leaves 40 pixels below it for the button, and the lower
            // limits keep sizes and positions from going negative in a tiny window.
            MoveWindow(items.handle(), 0, 0, std::max(w, 10), std::max(h - 40, 10), TRUE);
            MoveWindow(close.handle(), std::max(w - 84, 0), std::max(h - 34, 0), 76, 26, TRUE);
        };
        win::window::onResized(d.object(), rt::nativeBlock([&](rt::Frame& f) -> Value {
            // A resize can arrive before onInit has made the two controls, hence the handle
            // checks.
            if (items.handle() && close.handle()) layout(static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()));
            return Value();
        }));
        d.onInit([&] {
            items = d.add("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                          {0, 0, width, height - 40}, kItems);
            // The list box has no LBS_SORT style, so positions match list.items and the index read
            // back on closing names the right item.
            for (const std::string& item : list.items)
                items.send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(item).c_str()));
            items.send(LB_SETCURSEL, 0);
            close = d.add("BUTTON", list.button, BS_DEFPUSHBUTTON | WS_TABSTOP, {width - 84, height - 34, 76, 26}, kClose);
            close.onAction([&] {
                // The selection is handed back counted from 1. An empty list has no current item,
                // LB_GETCURSEL returns -1 and the result is 0. Closing the dialog without this
                // button leaves list.selected as the caller set it.
                list.selected = static_cast<int>(items.send(LB_GETCURSEL)) + 1;
                d.end(1);
            });
            items.focus();
            return false;
        });
        d.runModal();
    }

    // The month and year buttons change pick in place, so the month last shown reaches the caller
    // even after a cancel. Only a click on a numbered cell sets a cell and returns true.
    bool pickDay(MonthPick& pick) override {
        kit::Dialog d = kit::Dialog::fromResource("VerMes");
        int cell = 0;
        auto move = [&](int months) {
            pick.month += months;
            if (pick.month < 1) pick.month = 12;      // the month wraps within its year
            if (pick.month > 12) pick.month = 1;
            showMonth(d, pick);
        };
        auto moveYear = [&](int years) {
            // Stops at years 1 and 9999 instead of wrapping as the month does.
            pick.year = std::clamp(pick.year + years, 1, 9999);
            showMonth(d, pick);
        };
        d.item(kMonthBack).onAction([&] { move(-1); });
        d.item(kMonthOn).onAction([&] { move(1); });
        d.item(kYearBack).onAction([&] { moveYear(-1); });
        d.item(kYearOn).onAction([&] { moveYear(1); });
        for (int id = kFirstCell; id <= kLastCell; ++id)
            d.item(id).onAction([&, id] {
                if (GetWindowTextLengthW(d.itemHandle(id)) == 0) return;   // a blank cell lies outside the month
                // Numbered from 1 as dateOfCell expects: id 100 is cell 1 and id 141 is cell 42.
                // It is the position in the grid, not the day of the month.
                cell = id - kFirstCell + 1;
                d.end(1);
            });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(pick.title).c_str());
            showMonth(d, pick);
            return true;
        });
        bool chosen = d.runModal() == 1 && cell > 0;
        // Stays 0 when no day was clicked.
        pick.cell = cell;
        return chosen;
    }

    // Centres the dialog across the main window, its lower edge margin pixels above the window's
    // bottom. With a frame from 0 to 1000 across and 0 to 700 down, a 300 by 100 dialog and a
    // margin of 20 go to 350, 580.
    void placeAtBottom(const Value& dialog, int margin) override {
        HWND h = win::windowOf(dialog), frame = win::windowOf(pub::OWIN.get());
        RECT r{}, f{};
        if (!h || !GetWindowRect(h, &r)) return;
        // Without a usable main window the desktop's work area stands in, which leaves out the
        // taskbar.
        if (!frame || !GetWindowRect(frame, &f)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &f, 0);
        const int w = r.right - r.left, ht = r.bottom - r.top;
        SetWindowPos(h, nullptr, f.left + (f.right - f.left - w) / 2, f.bottom - margin - ht, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void stroke(const PageStroke& s) override {
        HDC dc = reinterpret_cast<HDC>(s.dc);
        // Centimetres are converted with each axis's own resolution, as a printer's may differ;
        // other values are taken as device units and lose their fraction.
        auto x = [&](double v) { return static_cast<int>(s.centimetres ? centimetresToPixels(v, GetDeviceCaps(dc, LOGPIXELSX)) : v); };
        auto y = [&](double v) { return static_cast<int>(s.centimetres ? centimetresToPixels(v, GetDeviceCaps(dc, LOGPIXELSY)) : v); };
        win::gdi::Selection pen(dc, reinterpret_cast<HGDIOBJ>(s.pen));
        if (s.box) {
            // Rectangle fills its inside with the current brush; the null brush leaves what is
            // already on the page visible within the box.
            win::gdi::Selection hollow(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, x(s.left), y(s.top), x(s.right), y(s.bottom));
        } else {
            MoveToEx(dc, x(s.left), y(s.top), nullptr);
            LineTo(dc, x(s.right), y(s.bottom));
        }
    }
};

const ui::ScreenMaker kDialogRoutines([] { ui::installScreen<DialogRoutinesScreen>(std::make_unique<DialogRoutinesWindow>()); });

}  // namespace dialogroutineswindow_local
}  // namespace

}  // namespace app
