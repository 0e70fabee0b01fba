// How an edit of the extended browse ends: the editor's keys (EditGetKeyDown), its focus going
// elsewhere (EditGetLostFocus), a click on a list's item, and the browse's CancelEdit. The two
// first are methods of the browse the editor sends by name, so that a subclass may replace
// them. The editor is closed before the value is posted, so that the post-edit block and the
// move that follows find the browse out of edit mode.
#include <windows.h>

#include "source/base/twindowdata.h"
#include "source/browses/txbrowse_editing.h"
#include "source/controls/tgetdata.h"
#include "source/handles.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_editend_local {

const rt::Selector kEnd("End"), kSetFocus("SetFocus"), kGoNextCtrl("GoNextCtrl"), kEditValid("bEditValid"),
    kAutoSave("lAutoSave"), kTypeOut("TypeOut"), kCommand("Command");
// Sent by name, so that a browse of a subclass may handle its editors' keys and focus its way.
const rt::Selector kEditGetKeyDown("EditGetKeyDown"), kEditGetLostFocus("EditGetLostFocus");

constexpr int64_t kEnter = 13, kEsc = 27, kTab = 9;

// Notifications the browse posts itself about its editors: a list's item chosen by a click,
// and an editor closed whose window may still stand.
constexpr int64_t kListChosen = 0x7A01, kEditorClosed = 0x7A02;

// The browse validates while bEditValid runs: the focus the block moves (a message box) does
// not end the edit.
class Validating {
public:
    explicit Validating(const Value& s) : s_(s) { setData(s_, WindowData::lValidating, flag(true)); }
    ~Validating() { setData(s_, WindowData::lValidating, flag(false)); }
    Validating(const Validating&) = delete;
    Validating& operator=(const Validating&) = delete;

private:
    Value s_;
};

bool validates(const Value& s, const Value& col, const Value& editor) {
    const Value block = kEditValid(col);
    if (!block.isBlock()) return true;
    Validating during(s);
    return rt::runtime().evalBlock(block, {editor, col}).asLogical();
}

// Closes the column's editor; with `takeFocus` the browse gets the focus the editor held.
void closeEditor(const Value& s, const Value& col, bool takeFocus) {
    const Value editor = xsel::oEditGet(col);
    put(xsel::set_oEditGet, col, Value());
    put(xsel::set_lEditMode, s, flag(false));
    hideListButton(col);
    if (!editor.isObject()) return;
    HWND e = windowOf(editor);
    HWND focus = GetFocus();
    if (takeFocus && e && focus && (focus == e || IsChild(e, focus))) SetFocus(windowOf(s));
    kEnd.sendIf(editor);
    // A list takes the close message End posts for closing its drop-down: the browse destroys
    // the window once the editor's own handling is over.
    if (e) PostMessageW(windowOf(s), WM_COMMAND, MAKEWPARAM(0, kEditorClosed), reinterpret_cast<LPARAM>(e));
}

// Every open editor ends: a column that saves automatically keeps a valid value not left by
// Esc, the others get nothing. Edit mode ends.
void cancelEditors(const Value& s, bool takeFocus) {
    const bool escaped = getData(s, WindowData::nLastKey).asInt64() == kEsc;
    for (const Value& col : data::xbrw::columns(s).items) {
        const Value editor = xsel::oEditGet(col);
        if (!editor.isObject()) continue;
        if (kAutoSave(col).asLogical() && !escaped) {
            const Value value = editedValue(col);
            if (validates(s, col, editor)) {
                closeEditor(s, col, takeFocus);
                postAndMoveOn(s, col, value, kEnter, true);
                continue;
            }
        }
        closeEditor(s, col, takeFocus);
    }
    put(xsel::set_lEditMode, s, flag(false));
}

bool printable(int64_t key) { return key >= 32 && key < 256; }

// The field is typed full: the caret stands past its last position.
bool typedOut(const Value& editor) {
    const Value get = getData(editor, GetData::oGet);
    return get.isObject() && kTypeOut.sendIf(get).asLogical();
}

// The column's editor, when the one open is still the window `e`.
Value openEditor(const Value& col, HWND e) {
    const Value editor = xsel::oEditGet(col);
    return editor.isObject() && windowOf(editor) == e ? editor : Value();
}

// A single-line field's characters: Enter and Tab end it storing, Esc without; with
// lExitGetOnTypeOut a key typed past a full field ends it with Enter, and in fast edit the
// key goes on to the browse (the next cell takes it).
Value fieldChar(const Value& s, const Value& col, HWND e, int64_t key) {
    const Value editor = openEditor(col, e);
    if (!editor.isObject()) return Value();
    if (key == kEnter || key == kTab || key == kEsc) return kEditGetKeyDown(s, {col, num(key)});
    if (printable(key) && lOf(wsel::lExitGetOnTypeOut, s) && typedOut(editor)) {
        if (endEdit(s, col, kEnter) && lOf(xsel::lFastEdit, s)) PostMessageW(windowOf(s), WM_CHAR, static_cast<WPARAM>(key), 0);
        return num(0);
    }
    return Value();
}

// A single-line field's keys: Up and Down and Esc (Enter and Tab come as characters); F4 opens
// the list of a field with a list.
Value fieldKey(const Value& s, const Value& col, HWND e, int64_t key) {
    if (key == VK_F4 && openEditor(col, e).isObject() && editTypeOf(col) == kFieldWithList) {
        showButtonList(s, col);
        return num(0);
    }
    if (!openEditor(col, e).isObject() || (key != VK_UP && key != VK_DOWN && key != VK_ESCAPE)) return Value();
    return kEditGetKeyDown(s, {col, num(key)});
}

// The other editors' keys (multi-line, list, pickers).
Value otherKey(const Value& s, const Value& col, HWND e, int64_t key) {
    if (!openEditor(col, e).isObject()) return Value();
    return kEditGetKeyDown(s, {col, num(key)});
}

// A field with a list shows its list dropped: Up and Down move in it.
bool listDropped(const Value& editor) {
    HWND h = windowOf(editor);
    wchar_t name[16] = {};
    if (h) GetClassNameW(h, name, 16);
    return h && lstrcmpiW(name, L"ComboBox") == 0 && SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// EditGetKeyDown(oCol, nKey): Esc ends without storing; Enter ends storing (in the multi-line
// editor only without Ctrl, which breaks the line), Tab too; Up and Down end single-line
// fields storing, and the row moves. 0 when the key ended the edit, else nil.
Value mEditGetKeyDown(Frame& f) {
    const Value s = f.self(), col = f.arg(1);
    const int64_t key = f.arg(2).asInt64();
    const Value editor = col.isObject() ? xsel::oEditGet(col) : Value();
    if (!editor.isObject()) return Value();
    const bool several = rt::className(editor) == "TMULTIGET";
    const int64_t type = editTypeOf(col);
    const bool singleField = !several && (type == kField || type == kFieldWithList || type == kFieldWithButton);
    if (key == kEsc) {
        dropEdit(s, col);
        return num(0);
    }
    if ((key == kEnter && !(several && GetKeyState(VK_CONTROL) < 0)) || key == kTab) {
        endEdit(s, col, kEnter);
        return num(0);
    }
    if ((key == VK_UP || key == VK_DOWN) && singleField && !listDropped(editor)) {
        endEdit(s, col, key);
        return num(0);
    }
    return Value();
}

bool isEditField(HWND h) {
    wchar_t name[32] = {};
    GetClassNameW(h, name, 32);
    return lstrcmpiW(name, L"Edit") == 0 || lstrcmpiW(name, L"RichEdit20A") == 0 || lstrcmpiW(name, L"RichEdit20W") == 0;
}

// EditGetLostFocus: the focus gone to another window of the program that is not an edit
// field cancels the edit (the focus stays there); gone to another program it cancels unless
// the column saves automatically; otherwise (and for a list, which keeps its choice) the edit
// ends, storing. Nothing while the browse validates, or when the focus went to the editor's
// own button.
void lostFocus(const Value& s, const Value& col, HWND e, HWND next) {
    if (!openEditor(col, e).isObject() || getData(s, WindowData::lValidating).asLogical()) return;
    if (next && (next == e || IsChild(e, next) || isListPart(col, next))) return;
    DWORD process = 0;
    const bool ours = next && GetWindowThreadProcessId(next, &process) && process == GetCurrentProcessId();
    const int64_t type = editTypeOf(col);
    const bool list = type == kList;
    if (!list && ((ours && !isEditField(next)) || (!ours && !kAutoSave(col).asLogical()))) {
        cancelEditors(s, false);
        data::xbrw::leaveEditedRow(s);
        repaint(s);
        return;
    }
    endEdit(s, col, kEnter, true);
}

// EditGetLostFocus(oCol, hWndNext)
Value mEditGetLostFocus(Frame& f) {
    const Value s = f.self(), col = f.arg(1);
    const Value editor = col.isObject() ? xsel::oEditGet(col) : Value();
    HWND e = editor.isObject() ? windowOf(editor) : nullptr;
    if (e) lostFocus(s, col, e, toHwnd(f.arg(2)));
    return Value();
}

// The list's item `at` (1-based) chosen: its bound value (aEditListBound, else its text) goes
// through PostEdit with no key; the browse takes the focus and stays on the cell.
void endWithChoice(const Value& s, const Value& col, int64_t at) {
    const rt::ArrayData* texts = xsel::aEditListTxt(col).arr();
    const rt::ArrayData* bound = xsel::aEditListBound(col).arr();
    const size_t i = static_cast<size_t>(at - 1);
    const Value value = bound && i < bound->size() ? bound->items[i] : texts && i < texts->size() ? texts->items[i] : Value();
    if (!validates(s, col, xsel::oEditGet(col))) return;
    closeEditor(s, col, true);
    postAndMoveOn(s, col, value, 0, true);
}

// A list (or a field's list) closed by a click on one of its items ends the edit with that
// item's value, without moving on. The list says so while it is still dropped (arrows in a
// closed list only step the choice), from inside its own handling: the end is posted back to
// the browse as a notification of our own, for the list must not be destroyed under itself.

bool listItemClicked(const Value& s, HWND from, int64_t code) {
    if (!from) return false;
    if (code == CBN_SELENDOK) {
        if (SendMessageW(from, CB_GETDROPPEDSTATE, 0, 0) == 0) return false;
        PostMessageW(windowOf(s), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(from), kListChosen), reinterpret_cast<LPARAM>(from));
        return true;
    }
    if (code != kListChosen) return false;
    for (const Value& col : data::xbrw::columns(s).items) {
        const Value editor = openEditor(col, from);
        const int64_t type = editTypeOf(col);
        if (!editor.isObject() || (type != kList && type != kFieldWithList)) continue;
        const LRESULT at = SendMessageW(from, CB_GETCURSEL, 0, 0);
        if (at == CB_ERR) return false;
        endWithChoice(s, col, static_cast<int64_t>(at) + 1);
        return true;
    }
    return false;
}

// An item of a list button's list chosen (a click or Enter): the edit ends with its value.
bool listButtonChosen(const Value& s, HWND list, int64_t code) {
    if (code != kListButtonChosen) return false;
    for (const Value& col : data::xbrw::columns(s).items) {
        const int64_t at = chosenListItem(col, list);
        if (at > 0 && xsel::oEditGet(col).isObject()) {
            endWithChoice(s, col, at);
            return true;
        }
    }
    return true;
}

// Esc in a list button's list (escapeListButton): the edit ends with the column's current value
// and no key, when that list is still the column's open one.
bool listButtonEscaped(const Value& s, HWND list, int64_t code) {
    if (code != kListButtonEscaped) return false;
    for (const Value& col : data::xbrw::columns(s).items) {
        if (!xsel::oEditGet(col).isObject() || !isListPart(col, list)) continue;
        const Value current = xsel::Value(col);
        closeEditor(s, col, true);
        if (HWND b = windowOf(s)) SetFocus(b);
        postAndMoveOn(s, col, current, 0, true);
        break;
    }
    return true;
}

// A closed editor's window, still a child of the browse and no column's open editor, goes.
bool editorWindowGone(const Value& s, HWND closed, int64_t code) {
    if (code != kEditorClosed) return false;
    if (!closed || !IsWindow(closed) || GetParent(closed) != windowOf(s)) return true;
    for (const Value& col : data::xbrw::columns(s).items)
        if (openEditor(col, closed).isObject()) return true;
    DestroyWindow(closed);
    return true;
}

// Command(nWParam, hWndCtl): the browse's own editors' notifications, then the control's.
Value mCommand(Frame& f) {
    const int64_t w = static_cast<int64_t>(f.arg(1).asHandle());
    const int64_t code = (w >> 16) & 0xFFFF;
    if (listItemClicked(f.self(), toHwnd(f.arg(2)), code) || listButtonChosen(f.self(), toHwnd(f.arg(2)), code) ||
        listButtonEscaped(f.self(), toHwnd(f.arg(2)), code) ||
        editorWindowGone(f.self(), toHwnd(f.arg(2)), code))
        return num(0);
    return kCommand.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mCancelEdit(Frame& f) {
    const Value& s = f.self();
    if (lOf(xsel::lEditMode, s)) {
        cancelEditors(s, true);
        repaint(s);
    }
    data::xbrw::leaveEditedRow(s);
    return Value();
}

}  // namespace txbrowse_editend_local
}  // namespace

namespace {
namespace txbrowse_editend_local {

// A single-line field's characters and keys, for the editor whose window is `e`.
void wireFieldKeys(const Value& s, const Value& col, const Value& field, HWND e) {
    setData(field, WindowData::bKeyChar, rt::nativeBlock([s, col, e](Frame& k) {
                const Value brw = s, column = col;   // the editor may end inside
                return fieldChar(brw, column, e, k.arg(1).asInt64());
            }, "bKeyChar"));
    setData(field, WindowData::bKeyDown, rt::nativeBlock([s, col, e](Frame& k) {
                const Value brw = s, column = col;   // the editor may end inside
                return fieldKey(brw, column, e, k.arg(1).asInt64());
            }, "bKeyDown"));
}

// The focus leaving `control`: the browse's EditGetLostFocus, while `e` is still the editor.
void wireLostFocus(const Value& s, const Value& col, const Value& control, HWND e) {
    setData(control, WindowData::bLostFocus, rt::nativeBlock([s, col, e](Frame& k) {
                const Value brw = s, column = col;
                if (openEditor(column, e).isObject()) kEditGetLostFocus(brw, {column, k.arg(2)});
                return Value();
            }, "bLostFocus"));
}

}  // namespace txbrowse_editend_local
}  // namespace

void wireEditor(const Value& s, const Value& col, const Value& editor, bool severalLines) {
    using namespace txbrowse_editend_local;
    const int64_t type = editTypeOf(col);
    // The blocks know the editor by its window (the editor does not hold itself): once it is
    // no longer the column's open editor they leave it alone.
    HWND e = windowOf(editor);
    if (!severalLines && (type == kField || type == kFieldWithButton || type == kFieldWithList)) {
        wireFieldKeys(s, col, editor, e);
    } else {
        setData(editor, WindowData::bKeyDown, rt::nativeBlock([s, col, e](Frame& k) {
                    const Value brw = s, column = col;
                    return otherKey(brw, column, e, k.arg(1).asInt64());
                }, "bKeyDown"));
    }
    wireLostFocus(s, col, editor, e);
}

bool endEdit(const Value& s, const Value& col, int64_t key, bool stay) {
    using namespace txbrowse_editend_local;
    const Value editor = xsel::oEditGet(col);
    if (!editor.isObject()) return false;
    const Value value = editedValue(col);
    if (!validates(s, col, editor)) {
        if (!stay) kSetFocus.sendIf(editor);
        return false;
    }
    closeEditor(s, col, !stay);
    postAndMoveOn(s, col, value, key, stay);
    return true;
}

void postAndMoveOn(const Value& s, const Value& col, const Value& value, int64_t key, bool stay) {
    using namespace txbrowse_editend_local;
    xsel::PostEdit(col, {value, num(key)});
    setData(s, WindowData::nLastKey, num(key == 0 ? kEnter : key));
    if (!stay) {
        if (HWND b = windowOf(s)) SetFocus(b);
        if (key == VK_UP) xsel::GoUp(s);
        else if (key == VK_DOWN) xsel::GoDown(s);
        else kGoNextCtrl.sendIf(s, {Value()});
    }
    updateBars(s);
    repaint(s);
}

void dropEdit(const Value& s, const Value& col) {
    using namespace txbrowse_editend_local;
    setData(s, WindowData::nLastKey, num(kEsc));
    closeEditor(s, col, true);
    repaint(s);
}

bool passKeyToEditor(const Value& s, int64_t key, const Value& flags) {
    using namespace txbrowse_editend_local;
    for (const Value& col : data::xbrw::columns(s).items) {
        const Value editor = xsel::oEditGet(col);
        HWND e = editor.isObject() ? windowOf(editor) : nullptr;
        if (!e || !kAutoSave(col).asLogical()) continue;
        SetFocus(e);
        PostMessageW(e, WM_CHAR, static_cast<WPARAM>(key), static_cast<LPARAM>(flags.isNumber() ? flags.asInt64() : 0));
        return true;
    }
    return false;
}

bool escapeListButton(const Value& s) {
    HWND focus = GetFocus();
    for (const Value& col : data::xbrw::columns(s).items) {
        if (!xsel::oEditGet(col).isObject() || editTypeOf(col) != kFieldWithList || !isListPart(col, focus)) continue;
        // The list is inside its own key handling: the end comes back as a notification.
        PostMessageW(windowOf(s), WM_COMMAND, MAKEWPARAM(0, kListButtonEscaped), reinterpret_cast<LPARAM>(focus));
        return true;
    }
    return false;
}

void addEditEndMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_editend_local;
    b.method("CancelEdit", mCancelEdit).method("EditGetKeyDown", mEditGetKeyDown).method("EditGetLostFocus", mEditGetLostFocus);
    b.method("Command", mCommand);
}

}  // namespace win::xbrowse
