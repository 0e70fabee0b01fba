// How an edit of the extended browse ends: the editor's keys (EditGetKeyDown), its focus going
// elsewhere (EditGetLostFocus) and the browse's CancelEdit. The editor is closed before the
// value is posted, so that the post-edit block and the move that follows find the browse out
// of edit mode.
#include <windows.h>

#include "source/base/twindowdata.h"
#include "source/browses/txbrowse_editing.h"
#include "source/controls/tgetdata.h"
#include "source/handles.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_editend_local {

const rt::Selector kEnd("End"), kSetFocus("SetFocus"), kGoNextCtrl("GoNextCtrl"), kEditValid("bEditValid"),
    kAutoSave("lAutoSave"), kTypeOut("TypeOut");

constexpr int64_t kEnter = 13, kEsc = 27, kTab = 9;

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
    if (!editor.isObject()) return;
    HWND e = windowOf(editor);
    HWND focus = GetFocus();
    if (takeFocus && e && focus && (focus == e || IsChild(e, focus))) SetFocus(windowOf(s));
    kEnd.sendIf(editor);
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
    if (key == kEnter || key == kTab) {
        endEdit(s, col, kEnter);
        return num(0);
    }
    if (key == kEsc) {
        dropEdit(s, col);
        return num(0);
    }
    if (printable(key) && lOf(wsel::lExitGetOnTypeOut, s) && typedOut(editor)) {
        if (endEdit(s, col, kEnter) && lOf(xsel::lFastEdit, s)) PostMessageW(windowOf(s), WM_CHAR, static_cast<WPARAM>(key), 0);
        return num(0);
    }
    return Value();
}

// A single-line field's keys: Up and Down end it storing (the row moves); Esc without storing.
Value fieldKey(const Value& s, const Value& col, HWND e, int64_t key) {
    if (!openEditor(col, e).isObject()) return Value();
    if (key == VK_UP || key == VK_DOWN) {
        endEdit(s, col, key);
        return num(0);
    }
    if (key == VK_ESCAPE) {
        dropEdit(s, col);
        return num(0);
    }
    return Value();
}

// The other editors' keys (multi-line, list, pickers): Enter ends storing (in the multi-line
// editor only without Ctrl, which breaks the line), Tab too, Esc without storing.
Value otherKey(const Value& s, const Value& col, HWND e, int64_t key, bool several) {
    if (!openEditor(col, e).isObject()) return Value();
    if (key == VK_ESCAPE) {
        dropEdit(s, col);
        return num(0);
    }
    if ((key == VK_RETURN && !(several && GetKeyState(VK_CONTROL) < 0)) || key == VK_TAB) {
        endEdit(s, col, kEnter);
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
    if (next && (next == e || IsChild(e, next))) return;
    DWORD process = 0;
    const bool ours = next && GetWindowThreadProcessId(next, &process) && process == GetCurrentProcessId();
    const int64_t type = editTypeOf(col);
    const bool list = type == kList || type == kFieldWithList;
    if (!list && ((ours && !isEditField(next)) || (!ours && !kAutoSave(col).asLogical()))) {
        cancelEditors(s, false);
        data::xbrw::leaveEditedRow(s);
        repaint(s);
        return;
    }
    endEdit(s, col, kEnter, true);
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

void wireEditor(const Value& s, const Value& col, const Value& editor, bool severalLines) {
    using namespace txbrowse_editend_local;
    const int64_t type = editTypeOf(col);
    // The blocks know the editor by its window (the editor does not hold itself): once it is
    // no longer the column's open editor they leave it alone.
    HWND e = windowOf(editor);
    if (!severalLines && (type == kField || type == kFieldWithButton)) {
        setData(editor, WindowData::bKeyChar, rt::nativeBlock([s, col, e](Frame& k) {
                    const Value brw = s, column = col;   // the editor may end inside
                    return fieldChar(brw, column, e, k.arg(1).asInt64());
                }, "bKeyChar"));
        setData(editor, WindowData::bKeyDown, rt::nativeBlock([s, col, e](Frame& k) {
                    const Value brw = s, column = col;   // the editor may end inside
                    return fieldKey(brw, column, e, k.arg(1).asInt64());
                }, "bKeyDown"));
    } else {
        setData(editor, WindowData::bKeyDown, rt::nativeBlock([s, col, e, severalLines](Frame& k) {
                    const Value brw = s, column = col;
                    return otherKey(brw, column, e, k.arg(1).asInt64(), severalLines);
                }, "bKeyDown"));
    }
    setData(editor, WindowData::bLostFocus, rt::nativeBlock([s, col, e](Frame& k) {
                const Value brw = s, column = col;
                lostFocus(brw, column, e, toHwnd(k.arg(2)));
                return Value();
            }, "bLostFocus"));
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

void addEditEndMethods(rt::ClassBuilder& b) { b.method("CancelEdit", txbrowse_editend_local::mCancelEdit); }

}  // namespace win::xbrowse
