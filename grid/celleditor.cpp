// The grid's in-cell editor (celleditor.h): the pop-up dialog over the cell and the editor
// control made in it when it starts.
#include "grid/celleditor.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/gridbase.h"
#include "grid/paintparts.h"
#include "source/base/dispatch.h"
#include "source/base/prelude.h"
#include "source/controls/tgetdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"
#include "runtime/lib/valuetext.h"
#include "grid/gridlib.h"

namespace win::grid {

namespace {
namespace celleditor_local {

using C = SColumnData;

// Runs one editor control at a time in a pop-up dialog laid over a grid cell and keeps its state
// in a single shared record. openEditor closes any earlier editor, fills the record and builds the
// control while the dialog starts; from then on the control's key block passes keys to the grid's
// EditExit. A focus loss is only posted by editorFocusLeft, and cancelProc checks the focus again
// when the message arrives. editorValue must be read before closeEditor, which restores the
// owner's valid block and empties the record.
constexpr UINT kCancelLater = WM_APP + 0x51;   // posted on a focus loss: cancel once it is safe
constexpr UINT kRefocusLater = WM_APP + 0x52;  // posted on a focus loss: take the focus back

const rt::Selector kEditExit("EditExit"), kSelectAll("SelectAll"), kEnd("End"), kSelect("Select");

// The one open editor of the program. The value cell is what the control's bSetGet reads
// and writes.
struct OpenEditor {
    // Set from openEditor until closeEditor moves it out; closeEditor takes a null here to mean
    // that nothing is open.
    std::unique_ptr<kit::Dialog> dialog;
    Value control, grid, font, stored;
    Value owner, ownerValid;   // the grid's parent and its valid block while the editor is open
    // Shared with the control's bSetGet block, so that block keeps a valid cell even after
    // closeEditor resets this pointer.
    std::shared_ptr<Value> cell;
    EditorKind kind = EditorKind::Get;
    bool rightLeftExit = false;
    // Lets the dialog close and silences the focus handlers; it stays true until the next
    // openEditor.
    bool closing = false;
};
OpenEditor& current() {
    static OpenEditor e;
    return e;
}

// A non-nil argument is stored and the current value is returned either way. Nil counts as a plain
// read, so the cell cannot be set to nil through this block.
Value setGetOf(const std::shared_ptr<Value>& cell) {
    return rt::nativeBlock(
        [cell](Frame& f) {
            if (f.count() > 0 && !f.arg(1).isNil()) *cell = f.arg(1);
            return *cell;
        },
        "bSetGet");
}

// bKeyDown of every editor control: the grid's EditExit with the mode of its kind and the
// valid block of the edit.
Value keyHandler(const EditorRequest& q, int64_t mode) {
    // The old value and valid block are captured when the editor opens, but the control is looked
    // up at each key, because the block is made before e.control is assigned.
    return rt::nativeBlock(
        [grid = q.grid, old = q.value, valid = q.valid, mode](Frame& f) {
            Value control = current().control;
            return kEditExit(grid, {f.arg(1), control, old, valid, num(mode)});
        },
        "bKeyDown");
}

int64_t width(const RECT& r) { return r.right - r.left; }
int64_t height(const RECT& r) { return r.bottom - r.top; }

// The list's item chosen first: the one holding (or starting with) the typed letter, else the
// one the value names.
int64_t firstChoice(const EditorRequest& q) {
    // An item list that is not an array counts as empty, and the result is then mostly 1.
    const rt::ArrayData* items = q.items.arr();
    const size_t n = items ? items->size() : 0;
    auto upper = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    auto text = [&](size_t i) { return items->items[i].isString() ? upper(items->items[i].str()) : std::string(); };
    if (q.typed) {
        const std::string typed = upper(std::string(1, static_cast<char>(q.typed)));
        for (size_t i = 0; i < n; ++i) {
            const std::string t = text(i);
            // A logic list accepts the letter anywhere in the item; other lists need it as the
            // first character, since rfind with position 0 matches only there.
            if (q.kind == EditorKind::LogicDrop ? t.find(typed) != std::string::npos : t.rfind(typed, 0) == 0)
                return static_cast<int64_t>(i + 1);
        }
        // When no logic item holds the letter, T gives item 1 and F gives item 2; any other letter
        // falls back to 1.
        const size_t letter = q.kind == EditorKind::LogicDrop ? std::string_view("TF").find(typed[0]) : std::string_view::npos;
        return letter == std::string_view::npos ? 1 : static_cast<int64_t>(letter + 1);
    }
    // Stored values run parallel to the items and are compared through valueAsChar: a match at
    // index 2 chooses item 3, and no match chooses the first.
    if (const rt::ArrayData* stored = q.stored.arr()) {
        for (size_t i = 0; i < stored->size(); ++i)
            if (rt::lib::valueAsChar(stored->items[i]) == rt::lib::valueAsChar(q.value))
                return static_cast<int64_t>(i + 1);
        return 1;
    }
    // A number is taken as the one-based position itself and is not checked against the item
    // count.
    if (q.value.isNumber()) return q.value.asInt64();
    if (q.value.isLogical()) return q.value.asLogical() ? 1 : 2;
    if (q.value.isString()) {
        std::string v = upper(q.value.str());
        // Drops the padding, so "ANA   " is searched as "ANA". An all-blank value becomes empty,
        // since npos + 1 is 0, and the loop is skipped; otherwise it would match the first item as
        // a prefix.
        v.erase(v.find_last_not_of(' ') + 1);
        for (size_t i = 0; i < n && !v.empty(); ++i)
            if (text(i).rfind(v, 0) == 0) return static_cast<int64_t>(i + 1);
    }
    return 1;
}

// The control of the request, made inside the started dialog at its client origin.
Value makeControl(const EditorRequest& q, const Value& dialog, OpenEditor& e) {
    const Value column = q.column;
    const int64_t w = width(q.screen), h = height(q.screen);
    const Value setGet = setGetOf(e.cell);
    switch (q.kind) {
        case EditorKind::List:
        case EditorKind::LogicDrop: {
            std::vector<Value> a(23);
            a[0] = num(-2), a[1] = num(0), a[2] = setGet, a[3] = q.items;
            // A cell 120 wide gives 94; anything narrower than 46 gets the minimum of 20.
            a[4] = num(std::max<int64_t>(w - 26, 20)), a[5] = num(q.kind == EditorKind::List ? 82 : 32);
            a[6] = dialog, a[10] = q.fore, a[11] = q.back, a[12] = flag(true), a[13] = q.font;
            a[14] = getData(column, C::cMsg), a[16] = getData(column, C::bWhen);
            Value combo = sel::New(newTSCombo(), std::span<const Value>(a));
            setData(combo, SComboData::lAppend, flag(isOn(q.grid, D::lAppendMode)));
            kSelect(combo, {num(firstChoice(q))});
            // The last argument is the mode EditExit receives: 2 for a logic list, 1 for a plain
            // list and 0 for the other editors.
            setData(combo, WindowData::bKeyDown, keyHandler(q, q.kind == EditorKind::LogicDrop ? 2 : 1));
            return combo;
        }
        case EditorKind::Multi: {
            std::vector<Value> a(23);
            // Starting at -1 with w + 1, the control ends exactly at the cell's right edge; the
            // field below uses w + 2 and passes it by one.
            a[0] = num(-1), a[1] = num(-1), a[2] = setGet, a[3] = dialog, a[4] = num(w + 1), a[5] = num(h + 1);
            a[6] = q.font, a[8] = q.fore, a[9] = q.back, a[11] = flag(true), a[12] = getData(column, C::cMsg);
            a[14] = getData(column, C::bWhen);
            Value multi = sel::New(newTSMulti(), std::span<const Value>(a));
            setData(multi, WindowData::bKeyDown, keyHandler(q, 0));
            return multi;
        }
        case EditorKind::Get:
        case EditorKind::ButtonGet: {
            const bool button = q.kind == EditorKind::ButtonGet;
            // The column's spinner applies only to numbers and dates; for other values its step
            // and limit blocks stay nil.
            const bool spinner = getData(column, C::lSpinner).asLogical() && (q.value.isNumber() || q.value.isDate());
            std::vector<Value> a(31);
            a[0] = num(-1), a[1] = num(-1), a[2] = setGet, a[3] = dialog, a[4] = num(w + 2), a[5] = num(h + 1);
            a[6] = q.picture, a[8] = q.fore, a[9] = q.back, a[10] = q.font, a[13] = flag(true);
            a[14] = getData(column, C::cMsg), a[16] = getData(column, C::bWhen), a[24] = flag(spinner);
            if (spinner) a[25] = getData(column, C::bUp), a[26] = getData(column, C::bDown);
            if (spinner) a[27] = getData(column, C::bMin), a[28] = getData(column, C::bMax);
            if (button) a[29] = getData(column, C::bAction), a[30] = getData(column, C::cResName);
            // Created without running New, so the data set below is already in place when New
            // runs.
            Value field = rt::newObject(rt::runtime().classes.find(button ? "TSBTNGET" : "TSGET"));
            if (button) {
                const Value bmpWidth = getData(column, C::nBmpWidth);
                setData(field, GetData::nBmpWidth, bmpWidth.isNumber() && bmpWidth.asInt64() > 0 ? bmpWidth : num(16));
                setData(field, SBtnGetData::nFireKey, num(q.fireKey));
            }
            setData(field, SGetData::lFixCaret, flag(q.fixCaret));
            // Typed full, the field waits for its ending key: it is the pop-up's only control.
            setData(field, GetData::lWaitEndKey, flag(true));
            setData(field, SGetData::lRightLeftExit, flag(e.rightLeftExit));
            setData(field, WindowData::bKeyDown, keyHandler(q, 0));
            sel::New(field, std::span<const Value>(a));
            // Stored a second time so that this handler stands even if New has put its own in the
            // slot.
            setData(field, WindowData::bKeyDown, keyHandler(q, 0));
            return field;
        }
    }
    // A kind with no case yields nil, which openEditor treats as a failure to open.
    return Value();
}

void startControl(const EditorRequest& q, OpenEditor& e) {
    HWND h = windowOf(e.control);
    if (!h) return;
    // The focus comes first, so the typed character goes to a field that already has it.
    SetFocus(h);
    if ((q.kind == EditorKind::Get || q.kind == EditorKind::ButtonGet) && q.typed) {
        // The typed character replaces the value, as typing over a selected field does.
        kSelectAll.sendIf(e.control);
        sel::KeyChar(e.control, {num(q.typed), num(q.typedFlags)});
    }
    if (q.kind == EditorKind::Multi) {
        // Puts the caret at the start with nothing selected.
        SendMessageW(h, EM_SETSEL, 0, 0);
    }
}

// Subclass procedure of the dialog for the two posted messages. Both test the state again, because
// the editor may be closing or the focus may have come back since the post.
LRESULT CALLBACK cancelProc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (msg == kRefocusLater) {
        OpenEditor& e = current();
        HWND mine = e.dialog ? e.dialog->handle() : nullptr;
        HWND control = windowOf(e.control), focus = GetFocus();
        if (!e.closing && control && mine && focus != control && !IsChild(mine, focus)) SetFocus(control);
        return 0;
    }
    if (msg == kCancelLater) {
        OpenEditor& e = current();
        HWND mine = e.dialog ? e.dialog->handle() : nullptr;
        HWND focus = GetFocus();
        // GetFocus gives null when no window of this thread has the focus, as when another program
        // is in front; that cancels too.
        if (!e.closing && e.control.isObject() && mine && (!focus || (focus != mine && !IsChild(mine, focus)))) {
            // Local copies keep both objects alive through the call, even if EditExit closes the
            // editor and empties the record.
            Value grid = e.grid, control = e.control;
            guarded([&] { return kEditExit(grid, {num(VK_ESCAPE), control, Value(), Value(), num(0)}); });
        }
        return 0;
    }
    return DefSubclassProc(h, msg, w, l);
}

}  // namespace celleditor_local
}  // namespace

bool openEditor(const EditorRequest& q) {
    using namespace celleditor_local;
    // Must come before the owner's valid block is saved. If an editor were still open on the same
    // owner, the temporary block would be saved as the original and later restored for good.
    closeEditor();
    OpenEditor& e = current();
    e.grid = q.grid;
    e.kind = q.kind;
    e.font = q.font;
    e.stored = q.stored;
    // The parent may lose the focus to the editor: it lets it go unless Escape is held.
    e.owner = q.owner;
    e.ownerValid = getData(q.owner, WindowData::bValid);
    // GetKeyState is negative while the key is down, so the block answers false just then.
    setData(q.owner, WindowData::bValid, rt::nativeBlock([](Frame&) { return flag(GetKeyState(VK_ESCAPE) >= 0); }));
    // A list's variable holds its chosen text (the old value chooses the first item instead).
    const bool list = q.kind == EditorKind::List || q.kind == EditorKind::LogicDrop;
    e.cell = std::make_shared<Value>(list ? Value::string("") : q.value);
    e.closing = false;
    // True when a typed character opened the editor, false when it opened without one.
    e.rightLeftExit = q.typed != 0;
    e.dialog = std::make_unique<kit::Dialog>(kit::Dialog::inMemory("", static_cast<int>(width(q.screen)),
                                                                    static_cast<int>(height(q.screen)),
                                                                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
    kit::Dialog& d = *e.dialog;
    setData(d.object(), WindowData::oWnd, q.owner);
    // Only the editor closes its dialog: Escape or the close command reach EditExit instead.
    d.valid([] { return current().closing; });
    // The request is copied into the block, while d and e are references: e is static and d lives
    // as long as e.dialog.
    d.onInit([&d, &e, q] {
        d.placeClient(q.screen.left + 1, q.screen.top, static_cast<int>(width(q.screen)), static_cast<int>(height(q.screen)));
        SetWindowSubclass(d.handle(), cancelProc, 1, 0);
        e.control = makeControl(q, d.object(), e);
        startControl(q, e);
        // As with WM_INITDIALOG, false says the focus is already set, here by startControl.
        return false;
    });
    d.openModeless();
    // closeEditor also clears up a half-made editor: it ends the font and gives the owner its
    // valid block back.
    if (!d.handle() || !e.control.isObject()) {
        closeEditor();
        return false;
    }
    return true;
}

// False as soon as closing starts, although the control is still in the record then.
bool editorOpen() { return celleditor_local::current().control.isObject() && !celleditor_local::current().closing; }
bool editorOf(const Value& grid) { return editorOpen() && celleditor_local::current().grid.isObject() && celleditor_local::current().grid.identical(grid); }
Value editorStoredValues() { return celleditor_local::current().stored; }
Value editorControl() { return editorOpen() ? celleditor_local::current().control : Value(); }
EditorKind editorKind() { return celleditor_local::current().kind; }
bool editorRightLeftExit() { return celleditor_local::current().rightLeftExit; }

// One-based position of the chosen item: a CB_GETCURSEL of 0 gives 1. It returns 0 when nothing is
// chosen, the control has no window or the editor is not a list.
int64_t editorChoice() {
    using namespace celleditor_local;
    HWND h = windowOf(current().control);
    if (!h || (current().kind != EditorKind::List && current().kind != EditorKind::LogicDrop)) return 0;
    const LRESULT at = SendMessageW(h, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? 0 : static_cast<int64_t>(at) + 1;
}

// How the value is read depends on the kind: a list yields nil when nothing is chosen, a
// multi-line editor gives its window text, and a field must first Assign its contents so that the
// cell holds them.
Value editorValue() {
    using namespace celleditor_local;
    OpenEditor& e = current();
    if (!e.control.isObject()) return Value();
    switch (e.kind) {
        case EditorKind::List:
        case EditorKind::LogicDrop: return editorChoice() ? sel::VarGet(e.control) : Value();
        case EditorKind::Multi: return Value::string(windowText(windowOf(e.control)));
        default:
            sel::Assign(e.control);
            return *e.cell;
    }
}

void closeEditor() {
    using namespace celleditor_local;
    OpenEditor& e = current();
    if (!e.dialog) return;
    // Set before close, because the dialog's valid block refuses to close while this is false.
    e.closing = true;
    // Moved out first, so that a nested call made while the dialog closes finds no dialog and
    // returns at once.
    std::unique_ptr<kit::Dialog> dialog = std::move(e.dialog);
    if (HWND h = dialog->handle()) ShowWindow(h, SW_HIDE);
    dialog->close();
    dialog.reset();
    // Ended only after the dialog is gone, as the control was made with this font.
    if (e.font.isObject()) kEnd.sendIf(e.font);
    e.font = Value();
    e.stored = Value();
    if (e.owner.isObject()) setData(e.owner, WindowData::bValid, e.ownerValid);
    e.owner = Value();
    e.ownerValid = Value();
    e.control = Value();
    e.grid = Value();
    e.cell.reset();
}

void editorFocusLeft(const Value& control, HWND next) {
    using namespace celleditor_local;
    OpenEditor& e = current();
    // A loss reported for a control other than the current one, such as that of an earlier editor,
    // is ignored.
    if (e.closing || !e.dialog || !e.control.isObject() || !e.control.identical(control)) return;
    HWND mine = e.dialog->handle();
    // Moves within the dialog, to the control or one of its children, are not a loss.
    if (next && mine && (next == mine || IsChild(mine, next))) return;
    // A list on a new row that no key has reached yet takes the focus back: the row is ended
    // by the list's own keys, never left half made.
    const bool list = e.kind == EditorKind::List || e.kind == EditorKind::LogicDrop;
    const bool untouched = getData(control, WindowData::nLastKey).asInt64() == 0;
    if (list && untouched && getData(control, SComboData::lAppend).asLogical()) {
        // Posted, because the focus change is still under way and setting the focus here would
        // interfere with it.
        PostMessageW(mine, kRefocusLater, 0, 0);
        return;
    }
    // Cancelling can destroy the control that is reporting the loss, so it waits until that
    // message has been handled.
    PostMessageW(mine, kCancelLater, 0, 0);
}

}  // namespace win::grid
