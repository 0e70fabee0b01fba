// The small shared routines of the dialogs: MSGBEEP, MSGLIST, EXISTEWIND, RESTAURACLRSAY,
// PONEELDLGABAJO, LINEA/CAJARECT, VSOPCION, MSGINFO1, QVCOMPRZIP and COGEFECHA. What needs a
// window goes through DialogRoutinesScreen; without it (natively) the routines fall back to
// the UI port or do nothing visible.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace app {

// MSGLIST's dialog: resizable, a list box of the items and one closing button.
struct MessageList {
    std::vector<std::string> items;
    std::string title = "Array list";
    int top = 9, left = 9, bottom = 22, right = 95;   // text cells
    std::string button = "&Close";
    int selected = 0;                                  // out: 1-based, 0 none
};

// COGEFECHA's month picker ("VerMes"): opens on `year`/`month`; the operator may move the
// month and year; out: the month shown and the 1-based cell clicked (1 .. 42).
struct MonthPick {
    std::string title;
    int year = 0;
    int month = 1;
    int cell = 0;
};

// A line or a box on a page, in device pixels.
struct PageStroke {
    uint64_t dc = 0;          // the device context the caller gives
    uint64_t pen = 0;         // a pen handle, 0 for the context's own
    double top = 0, left = 0, bottom = 0, right = 0;
    bool centimetres = true;  // mode 1: the coordinates are centimetres
    bool box = false;         // CAJARECT
};

class DialogRoutinesScreen {
public:
    virtual ~DialogRoutinesScreen() = default;
    virtual void beep(const std::string& soundFile) = 0;            // played asynchronously
    virtual void listItems(MessageList& list) = 0;
    virtual bool pickDay(MonthPick& pick) = 0;                      // true when a cell was clicked
    virtual void placeAtBottom(const rt::Value& dialog, int margin) = 0;
    virtual void stroke(const PageStroke& s) = 0;
};

// PONEELDLGABAJO: the dialog centred on the main frame, `margin` pixels above its bottom.
inline constexpr int kDialogBottomMargin = 30;
void placeDialogAtBottom(const rt::Value& dialog, int margin = kDialogBottomMargin);

// A length in centimetres as pixels at `dotsPerInch`.
int64_t centimetresToPixels(double cm, int dotsPerInch);

// COGEFECHA's answer: the date of `cell` (1-based, weeks from Monday) in the month shown; cells
// before the first or after the last day give the neighbouring months' days.
int64_t dateOfCell(int year, int month, int cell);

// EXISTEWIND: the first MDI child of the main window (OWIN) whose caption begins with
// `captionStart`; nothing when there is none.
std::optional<rt::Value> openChildWindow(std::string_view captionStart);

void registerDialogRoutines();

}  // namespace app
