// The small dialog routines callable by name; their window parts go through the screen.
#include "app/shell/dialogroutines.h"

#include <cmath>

#include "app/shell/backup.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/datetext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "app/shell/windowlibrary.h"

namespace app {

namespace {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;

// Colours are held as 0xBBGGRR, so 16711680, which is 0xFF0000, is full blue.
constexpr int64_t kRestoredSayColour = 16711680;
constexpr double kCentimetresPerInch = 2.54;

// Null when no window side is present, so callers test it and then use the port or do nothing.
DialogRoutinesScreen* window() { return ui::screen<DialogRoutinesScreen>(); }

// MSGBEEP(): "DING.WAV", asynchronously.
Value fnMsgBeep(Frame&) {
    if (DialogRoutinesScreen* w = window()) w->beep("DING.WAV");
    return Value();
}

// MSGLIST(aItems, cTitle, nTop, nLeft, nBottom, nRight, cButton) -> the 1-based index chosen.
Value fnMsgList(Frame& f) {
    const Value& items = f.arg(1).deref();
    // A bad or empty list returns NIL, which a caller can tell from the 0 of a list closed without
    // a choice.
    if (!items.isArray() || items.arr()->items.empty()) {
        alert(rt::uiText<u8"Alguno de los Parámetros pasados a MsgList es incorrecto">);
        return Value();
    }
    MessageList list;
    // Items that are not strings are turned into text, so the list shown has one row per array
    // element and the index returned fits the caller's array.
    for (const Value& v : items.arr()->items) list.items.push_back(v.deref().isString() ? v.deref().str() : msgValueText(v));
    // The values already in the MessageList serve as the defaults for arguments not given.
    list.title = rt::lib::textOr(f, 2, list.title);
    list.top = static_cast<int>(intOr(f, 3, list.top));
    list.left = static_cast<int>(intOr(f, 4, list.left));
    list.bottom = static_cast<int>(intOr(f, 5, list.bottom));
    list.right = static_cast<int>(intOr(f, 6, list.right));
    list.button = rt::lib::textOr(f, 7, list.button);
    if (DialogRoutinesScreen* w = window()) {
        w->listItems(list);
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& item : list.items) rows.push_back({item});
        // The port counts rows from 0 and the routine answers from 1, so row 0 becomes 1.
        list.selected = ui::port().pickRow(ui::PickList{list.title, {}, rows, 0}) + 1;
    }
    return Value::integer(list.selected);
}

// EXISTEWIND(cCaption) -> {.T., oWnd} for the first MDI child whose caption begins with it.
Value fnExisteWind(Frame& f) {
    std::optional<Value> child = openChildWindow(rt::lib::textOr(f, 1));
    // The array has two elements in both cases; the second is NIL when no window matched.
    return Value::array({Value::logical(child.has_value()), child.value_or(Value())});
}

// RESTAURACLRSAY(oSay): the label back to blue, shown again, its CARGO .F.
Value fnRestauraClrSay(Frame& f) {
    static const rt::Selector kCapture("Capture"), kSetColor("SetColor"), kPane("nClrPane"), kHide("Hide"),
        kShow("Show"), kCargo("_Cargo"), kRefresh("Refresh");
    const Value& say = f.arg(1);
    // Anything but an object is ignored, so the routine can be called before the label exists.
    if (!say.isObject()) return Value();
    kCapture.sendIf(say);
    kSetColor.sendIf(say, {Value::integer(kRestoredSayColour), kPane.sendIf(say)});
    kHide.sendIf(say);
    kShow.sendIf(say);
    kCargo.sendIf(say, {Value::logical(false)});
    // Gives up the mouse capture that the Capture message above asked for; without it the label
    // would go on receiving the mouse.
    if (ui::WindowLibrary* windows = ui::windowLibrary()) windows->releaseCapture();
    kRefresh.sendIf(say);
    return Value();
}

// PONEELDLGABAJO(oDlg, nMargin): centred on the main frame, `margin` above its bottom.
Value fnPoneElDlgAbajo(Frame& f) {
    placeDialogAtBottom(f.arg(1), static_cast<int>(intOr(f, 2, kDialogBottomMargin)));
    return Value();
}

// The page's device context: a handle, or an object holding one in hDC.
uint64_t handleOf(const Value& v, const char* data) {
    // Callers may pass the raw handle or the printer or pen object; `data` names the member to
    // read from an object. Anything else gives 0, which fnStroke takes as no page or as the
    // context's own pen.
    if (v.isNumber()) return static_cast<uint64_t>(v.asInt64());
    if (v.isObject()) {
        rt::Selector read(data);
        Value h = read.sendIf(v);
        if (h.isNumber()) return static_cast<uint64_t>(h.asInt64());
    }
    return 0;
}

// LINEA / CAJARECT(nTop, nLeft, nBottom, nRight, oPrn, oPen, nMode): mode 1 (default) in
// centimetres, 2 in the page's pixels.
template <bool box>
Value fnStroke(Frame& f) {
    // One body serves both routines: the template flag only sets `box`, and the window side does
    // the drawing.
    PageStroke s;
    s.top = rt::lib::numberOr(f, 1, 0);
    s.left = rt::lib::numberOr(f, 2, 0);
    s.bottom = rt::lib::numberOr(f, 3, 0);
    s.right = rt::lib::numberOr(f, 4, 0);
    s.dc = handleOf(f.arg(5), "hDC");
    s.pen = handleOf(f.arg(6), "hPen");
    // Any mode but 2 means centimetres, not just 1.
    s.centimetres = intOr(f, 7, 1) != 2;
    s.box = box;
    // Without a device context there is nothing to draw on, so the call is dropped; a pen of 0 is
    // still passed on.
    if (DialogRoutinesScreen* w = window(); w && s.dc) w->stroke(s);
    return Value();
}

// Hands its first argument back unchanged.
Value fnVsOpcion(Frame& f) { return f.arg(1); }

// MSGINFO1(cText): an empty dialog object, nothing shown.
Value fnMsgInfo1(Frame&) {
    ui::WindowLibrary* windows = ui::windowLibrary();
    return windows ? windows->makeDialog() : Value();
}

// QVCOMPRZIP(cFile): the company backup, then the current area closed.
Value fnQvComprZip(Frame&) {
    backupOrRestore(BackupJob::Backup);
    Table::current().close();
    return Value();
}

// COGEFECHA(dDate, cTitle) -> the day clicked, or the date given.
Value fnCogeFecha(Frame& f) {
    // Without a date the picker starts from today, and today is then also the answer when nothing
    // is clicked.
    int64_t given = f.arg(1).isDate() ? f.arg(1).julian() : rt::lib::localNow().julian;
    std::string title = rt::lib::textOr(f, 2, "Pulse sobre el dia que elija");
    int64_t chosen = given;
    if (DialogRoutinesScreen* w = window()) {
        MonthPick pick{title};
        int d = 0;
        // Only year and month are given to the picker; the day is split off and not used.
        rt::ymdFromJulian(given, pick.year, pick.month, d);
        // Reads year and month back from `pick`, since the operator may have moved to another
        // month; the cell means nothing without them.
        if (w->pickDay(pick)) chosen = dateOfCell(pick.year, pick.month, pick.cell);
    } else {
        ui::port().askDate(title, chosen);
        // A 0 from the port stands for no date, so the given one is kept.
        if (chosen == 0) chosen = given;
    }
    return Value::date(chosen);
}

}  // namespace

int64_t centimetresToPixels(double cm, int dotsPerInch) {
    // Rounds to the nearest pixel: 2.54 cm at 300 dots per inch is 300, and 1 cm is 118.11, so
    // 118.
    return static_cast<int64_t>(std::lround(cm * dotsPerInch / kCentimetresPerInch));
}

// The cell holding day 1 equals its weekday number, so the date is the first plus the distance
// between the two. March 2024 starts on a Friday (5): cell 5 is 1 March, cell 1 is 26 February and
// cell 36 is 1 April.
int64_t dateOfCell(int year, int month, int cell) {
    int64_t first = rt::julianFromYMD(year, month, 1);
    int weekday = static_cast<int>((first + 1) % 7);   // Sunday 0
    // The grid's weeks end on Sunday. Left at 0, a month starting on Sunday would come out a week
    // late from cell 7, giving the 8th instead of the 1st.
    if (weekday == 0) weekday = 7;                     // Monday 1 .. Sunday 7
    return first + cell - weekday;
}

// Walks from the main window to its client area and then to the list of children. A step that does
// not yield an object leaves NIL for the next, so a missing main window ends as nothing found.
std::optional<Value> openChildWindow(std::string_view captionStart) {
    static const rt::Selector kClient("oWndClient"), kChildren("aWnd"), kGetText("GetText");
    Value frame = pub::OWIN.get();
    Value client = frame.isObject() ? kClient.sendIf(frame) : Value();
    Value children = client.isObject() ? kChildren.sendIf(client) : Value();
    if (const rt::ArrayData* list = children.isArray() ? children.arr() : nullptr) {
        for (const Value& child : list->items) {
            Value caption = kGetText.sendIf(child);
            // The match is case-sensitive and the first child in list order wins. An empty
            // `captionStart` matches the first child that has a text caption.
            if (caption.isString() && std::string_view(caption.str()).starts_with(captionStart)) return child;
        }
    }
    return std::nullopt;
}

void placeDialogAtBottom(const Value& dialog, int margin) {
    // Placing needs a real window, so without one the dialog stays as it is.
    if (DialogRoutinesScreen* w = window()) w->placeAtBottom(dialog, margin);
}

void registerDialogRoutines() {
    // LINEA and CAJARECT are the two instances of fnStroke, so a change to its arguments affects
    // both names.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MSGBEEP", fnMsgBeep}, {"MSGLIST", fnMsgList}, {"EXISTEWIND", fnExisteWind},
        {"RESTAURACLRSAY", fnRestauraClrSay}, {"PONEELDLGABAJO", fnPoneElDlgAbajo}, {"LINEA", fnStroke<false>},
        {"CAJARECT", fnStroke<true>}, {"VSOPCION", fnVsOpcion}, {"MSGINFO1", fnMsgInfo1},
        {"QVCOMPRZIP", fnQvComprZip}, {"COGEFECHA", fnCogeFecha},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
