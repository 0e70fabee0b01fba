// TGet's keys, mouse and clipboard. Every edit goes through the get object, so the picture
// rules what is typed, pasted, cut or deleted: the window's text is never taken back as the
// buffer (literals would move, letters land in numbers, a password field's marks reach the
// variable). Characters arrive as UTF-16 and enter as code page 1252 bytes.
#include <windows.h>

#include "runtime/lib/codepage.h"
#include "runtime/lib/keyboard.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/clipboard.h"
#include "source/controls/listitems.h"
#include "source/controls/tget.h"
#include "source/controls/tgetdata.h"
#include "source/core/tcontroldata.h"
#include "source/core/twindow.h"
#include "source/core/commondialogs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tget_keys_local {

using namespace tget;

bool isOn(const Value& s, GetData d) { return getData(s, d).asLogical(); }
bool down(int vk) { return GetKeyState(vk) < 0; }
Value owner(const Value& s) { return getData(s, WindowData::oWnd); }

bool hasSelection(const Value& s, int64_t& a, int64_t& b) {
    selection(s, a, b);
    return a != b;
}

// The caret's shape follows the insert mode: a block in insert mode, a bar in overwrite mode.
void shapeCaret(const Value& s) {
    HWND h = windowOf(s);
    TEXTMETRICW tm{};
    {
        gdi::WindowContext dc(h);
        gdi::Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &tm);
    }
    bool insert = rt::runtime().settings.insert;
    DestroyCaret();
    CreateCaret(h, nullptr, insert ? 6 : 2, insert ? tm.tmHeight - 1 : tm.tmHeight);
    ShowCaret(h);
}

// Typed or pasted characters through the get object; a selection goes first.
void typeText(const Value& s, const std::string& chars) {
    int64_t a = 0, b = 0;
    if (hasSelection(s, a, b)) deleteRange(s, a, b);
    else if (cursor(s) != getData(s, GetData::nPos).asInt64()) sel::assign_Pos(getObject(s), {getData(s, GetData::nPos)});
    typeInto(s, chars);
    editUpdate(s);
}

// The clipboard's text, lines joined; "" when it cannot be opened.
bool clipboardText(const Value& s, std::string& out) {
    if (!OpenClipboard(windowOf(s))) return false;
    out = clipboard::text();
    CloseClipboard();
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    return true;
}

bool putClipboard(const Value& s, const std::string& t) {
    if (!OpenClipboard(windowOf(s))) return false;
    EmptyClipboard();
    bool ok = clipboard::putText(t);
    CloseClipboard();
    return ok;
}

// The selected part of the buffer (never the marks of a password field).
std::string selectedText(const Value& s) {
    int64_t a = 0, b = 0;
    if (!hasSelection(s, a, b) || isOn(s, GetData::lPassword)) return std::string();
    std::string buf = buffer(s);
    if (b > static_cast<int64_t>(buf.size())) b = static_cast<int64_t>(buf.size());
    return a < b ? buf.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : std::string();
}

void pasteText(const Value& s, const std::string& t) {
    if (isOn(s, GetData::lReadOnly) || t.empty()) return;
    typeText(s, t);
    assignAndNotify(s);
}

void cutSelection(const Value& s) {
    if (isOn(s, GetData::lReadOnly)) return;
    int64_t a = 0, b = 0;
    if (!hasSelection(s, a, b)) return;
    std::string t = selectedText(s);
    if (!t.empty()) putClipboard(s, t);
    deleteRange(s, a, b);
    editUpdate(s);
    assignAndNotify(s);
}

void clearSelection(const Value& s) {
    if (isOn(s, GetData::lReadOnly)) return;
    int64_t a = 0, b = 0;
    if (!hasSelection(s, a, b)) {
        a = 0;
        b = static_cast<int64_t>(buffer(s).size());
    }
    deleteRange(s, a, b);
    editUpdate(s);
    assignAndNotify(s);
}

// Moves the get object's cursor by one of its moves and the caret after it.
Value moveBy(const Value& s, const rt::Selector& move) {
    move(getObject(s));
    int64_t pos = cursor(s);
    setData(s, GetData::nPos, num(pos));
    caretTo(s, pos);
    SendMessageW(windowOf(s), EM_SCROLLCARET, 0, 0);
    return num(0);
}

// At the very end of a full buffer the caret goes one past the last character.
Value toEnd(const Value& s) {
    Value g = getObject(s);
    sel::End(g);
    int64_t pos = cursor(s);
    std::string buf = buffer(s);
    if (pos == static_cast<int64_t>(buf.size()) && !buf.empty() && buf.back() != ' ') ++pos;
    setData(s, GetData::nPos, num(pos));
    caretTo(s, pos);
    return num(0);
}

Value deleteKey(const Value& s, Frame& f, bool backwards) {
    if (isOn(s, GetData::lReadOnly)) return num(0);
    if (getData(s, ControlData::lDrag).asLogical()) return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    int64_t a = 0, b = 0;
    if (hasSelection(s, a, b)) {
        deleteRange(s, a, b);
    } else {
        Value g = getObject(s);
        sel::assign_Pos(g, {getData(s, GetData::nPos)});
        (backwards ? sel::BackSpace : sel::Delete)(g);
    }
    editUpdate(s);
    runChange(s, f.arg(1), f.arg(2));
    return num(0);
}

Value pasteKey(const Value& s);

// KeyDown(nKey, nFlags)
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    Value holder = owner(s);
    if (holder.isObject()) setData(holder, WindowData::nLastKey, num(key));
    Value answer = evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2)});
    if (answer.isNumber() && answer.asInt64() == 0) return num(0);
    bool ctrl = down(VK_CONTROL), shift = down(VK_SHIFT), alt = down(VK_MENU);
    rt::ArrayData* controls = holder.isObject() ? getData(holder, WindowData::aControls).arr() : nullptr;
    bool several = controls && controls->size() > 1;
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
            if (isOn(s, GetData::lSpinner)) (key == VK_NEXT ? sel::StepUp : sel::StepDown)(s);
            return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
        case VK_UP:
        case VK_DOWN:
            if (!several) return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
            moveFocus(s, key == VK_DOWN);
            return num(1);
        case VK_LEFT: return moveBy(s, ctrl ? sel::WordLeft : sel::Left);
        case VK_RIGHT: return moveBy(s, ctrl ? sel::WordRight : sel::Right);
        case VK_INSERT:
            if (shift && !alt) return pasteKey(s);
            if (ctrl) return Value();   // the native copy
            rt::runtime().settings.insert = !rt::runtime().settings.insert;
            shapeCaret(s);
            return num(0);
        case 'V':
            if (ctrl && !alt) return pasteKey(s);
            break;
        case 'X':
            if (ctrl && !alt) {
                cutSelection(s);
                return num(0);
            }
            break;
        case 'A':
            // The whole buffer selected, so what is typed next replaces it.
            if (ctrl && !alt) {
                sel::SelectAll(s);
                return num(0);
            }
            break;
        case VK_HOME:
        case VK_END:
            if (shift) return Value();
            if (key == VK_HOME) return moveBy(s, sel::Home);
            return toEnd(s);
        case VK_DELETE:
            if (shift && !isOn(s, GetData::lReadOnly)) {
                cutSelection(s);
                return num(0);
            }
            return deleteKey(s, f, false);
        case VK_BACK: return deleteKey(s, f, true);
        case VK_TAB:
        case VK_RETURN: return Value();   // handled as characters
        default: break;
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

Value pasteKey(const Value& s) {
    std::string t;
    if (!isOn(s, GetData::lReadOnly) && clipboardText(s, t)) pasteText(s, t);
    return num(0);
}

// Tab, Shift+Tab and Enter leave the field unless bChange refuses an edit.
Value leaveKey(const Value& s, Frame& f, int64_t key) {
    Value g = getObject(s);
    bool changed = sel::Changed(g).asLogical();
    bool backwards = key == VK_TAB && down(VK_SHIFT);
    if (isBlockData(s, ControlData::bChange) && changed) {
        Value r = runChange(s, f.arg(1), f.arg(2));
        bool go = backwards ? (r.isLogical() && r.asLogical()) : !(r.isLogical() && !r.asLogical());
        if (!go) return num(0);
    }
    Value holder = owner(s);
    if (holder.isObject()) setData(holder, WindowData::nLastKey, num(key));
    moveFocus(s, !backwards);
    if (key == VK_RETURN) sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    return num(0);
}

// KeyChar(nKey, nFlags): nKey a code page 1252 byte.
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    Value answer = evalIfBlock(s, WindowData::bKeyChar, {f.arg(1), f.arg(2)});
    if (answer.isNumber() && answer.asInt64() == 0) return num(0);
    Value holder = owner(s);
    if (key == VK_ESCAPE) {
        if (holder.isObject()) sel::KeyChar(holder, allArgs(f));
        return num(1);
    }
    Value picture = getData(s, GetData::cPicture);
    if (picture.isString() && picture.str().find("@!") != std::string::npos && key >= 32 && key <= 255)
        key = rt::codepage::ansiUpper(static_cast<unsigned char>(key));
    if (f.arg(2).asInt64() & 0x1000000) {
        Value action = rt::keyboard().setKeyAction(static_cast<int>(key));
        if (action.deref().isBlock()) {
            rt::Frame* caller = rt::runtime().frameAt(4);
            rt::runtime().evalBlock(action, {Value::string(caller ? std::string(caller->name) : std::string()),
                                             num(caller ? caller->line : 0), s});
            return num(0);
        }
    }
    // Backspace and the characters of Ctrl+A, Ctrl+V and Ctrl+X: their key-down did the work.
    if (isOn(s, GetData::lReadOnly) || key == VK_BACK || key == 0x01 || key == 0x16 || key == 0x18) return num(0);
    if (key == VK_TAB || key == VK_RETURN) return leaveKey(s, f, key);
    if (key < 32 || key > 255) return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    std::string buf = buffer(s);
    if (!sel::Buffer(getObject(s)).isString() || getData(s, GetData::nPos).asInt64() > static_cast<int64_t>(buf.size()))
        return num(0);
    // The caret past the last position (the field typed full and kept, under CONFIRM or in a
    // cell editor): a further character has no place and changes nothing.
    int64_t selStart = 0, selEnd = 0;
    selection(s, selStart, selEnd);
    if (selStart == selEnd && selStart >= static_cast<int64_t>(buf.size())) {
        beep(true);
        return num(0);
    }
    Value g = getObject(s);
    typeText(s, std::string(1, static_cast<char>(key)));
    if (sel::Rejected(g).asLogical()) beep(true);
    if (cursor(s) == static_cast<int64_t>(buf.size()) && sel::TypeOut(g).asLogical()) caretTo(s, cursor(s) + 1);
    if (sel::TypeOut(g).asLogical()) {
        if (sel::BadDate(g).asLogical()) {
            // A date that does not exist keeps the field: no control beside it takes the focus
            // even for a moment, and the text stays as typed to be mended.
            beep(false);
        } else if (!rt::runtime().settings.confirm && !isOn(s, GetData::lWaitEndKey)) {
            if (holder.isObject()) setData(holder, WindowData::nLastKey, num(VK_RETURN));
            moveFocus(s, true);
        } else {
            beep(true);
        }
    }
    Value r = runChange(s, f.arg(1), f.arg(2));
    if (r.isLogical() && !r.asLogical()) return num(0);
    evalIfBlock(s, GetData::bPostKey, {s, Value::string(buffer(s))});
    return num(0);
}

// KeyUp(nKey, nFlags): the edits were made on key-down; Up and Down are consumed.
Value mKeyUp(Frame& f) {
    int64_t key = f.arg(1).asInt64();
    if (key == VK_UP || key == VK_DOWN) return num(1);
    return sel::KeyUp.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// HandleEvent: characters converted to code page 1252; the native clipboard messages
// through the get object.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    switch (f.arg(1).asInt64()) {
        case WM_CHAR: {
            int64_t ch = listitems::ansiKey(static_cast<int64_t>(f.arg(2).asHandle()));
            if (ch < 0) {
                beep(true);
                return num(0);
            }
            return sel::KeyChar(s, {num(ch), f.arg(3)});
        }
        case WM_CUT: cutSelection(s); return num(0);
        case WM_PASTE: {
            std::string t;
            if (GetFocus() == windowOf(s) && clipboardText(s, t)) pasteText(s, t);
            return num(0);
        }
        case WM_CLEAR: clearSelection(s); return num(0);
        default: return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
    }
}

void alert(const char* text, const char* title) {
    rt::runtime().call("MSGALERT", {Value::string(text), Value::string(title)});
}

// Copy(): the selection to the clipboard.
Value mCopy(Frame& f) {
    const Value& s = f.self();
    if (!putClipboard(s, selectedText(s))) alert("The clipboard is not available now!", "Alert");
    return Value();
}

// Cut(): copied, then removed through the get object.
Value mCut(Frame& f) {
    const Value& s = f.self();
    if (isOn(s, GetData::lReadOnly)) {
        alert("The get is read only!", "Can't cut");
        return Value();
    }
    cutSelection(s);
    return Value();
}

// Paste(cText): the text given or the clipboard's, typed in at the caret under the picture.
Value mPaste(Frame& f) {
    const Value& s = f.self();
    std::string t;
    if (f.arg(1).isString()) {
        t = f.arg(1).str();
    } else if (!clipboardText(s, t)) {
        alert("The clipboard is not available!", "Alert");
        return Value();
    }
    size_t first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
    t = first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
    Value g = getObject(s);
    bool focused = sel::HasFocus(g).asLogical();
    if (!focused) sel::SetFocus(g);
    pasteText(s, t);
    if (!focused) {
        sel::KillFocus(g);
        sel::DispText(s);
    }
    return Value();
}

// GetDelSel(nStart, nEnd): the characters between the 0-based positions leave the buffer.
Value mGetDelSel(Frame& f) {
    const Value& s = f.self();
    Value g = getObject(s);
    int64_t a = f.arg(1).asInt64(), b = f.arg(2).asInt64();
    deleteRange(s, a, b);
    sel::Assign(g);
    char t = type(s);
    if (t == 'D' || t == 'N') {
        sel::KillFocus(g);
        sel::SetFocus(g);
    }
    sel::assign_Pos(g, {num(std::min(a, b) + 1)});
    editUpdate(s);
    return Value();
}

// LButtonDown(nRow, nCol, nFlags): the native control places the caret, the get object follows.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, ControlData::lDrag).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    native(s, WM_LBUTTONDOWN, static_cast<WPARAM>(f.arg(3).asInt64()),
           MAKELPARAM(f.arg(2).asInt64(), f.arg(1).asInt64()));
    int64_t a = 0, b = 0;
    selection(s, a, b);
    setData(s, GetData::nPos, num(b + 1));
    Value g = getObject(s);
    if (type(s) != 'N' && b == 0) sel::Home(g);
    else sel::assign_Pos(g, {num(b + 1)});
    evalIfBlock(s, WindowData::bLClicked, {f.arg(1), f.arg(2), f.arg(3), s});
    return num(1);
}

// LButtonUp(nRow, nCol, nFlags): the caret where the get object can take it.
Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    if (getData(s, ControlData::lDrag).asLogical()) {
        sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
        sel::Refresh(s);
        return num(0);
    }
    native(s, WM_LBUTTONUP, static_cast<WPARAM>(f.arg(3).asInt64()), MAKELPARAM(f.arg(2).asInt64(), f.arg(1).asInt64()));
    std::string t = text(s);
    std::string right = t.substr(0, t.find_last_not_of(' ') + 1);
    size_t first = t.find_first_not_of(' ');
    int64_t pos = 0;
    if (!t.empty() && t[0] == '(') pos = 2;
    else if (right.empty() || right == "  /  /" || right == "   -  -" || (first != std::string::npos && right.substr(first) == "0"))
        pos = 1;
    if (pos == 0) {
        int64_t a = 0, b = 0;
        selection(s, a, b);
        if (a != b) return num(0);   // a selection made with the mouse stays
        pos = b + 1;
    }
    int64_t width = static_cast<int64_t>(buffer(s).size());
    if (pos > width && width > 0) pos = width;
    setData(s, GetData::nPos, num(pos));
    sel::assign_Pos(getObject(s), {num(pos)});
    caretTo(s, cursor(s));
    setData(s, GetData::nPos, num(cursor(s)));
    return num(0);
}

// RButtonDown(nRow, nCol, nFlags): bRClicked, else the native context menu.
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    if (GetFocus() != windowOf(s)) {
        SetFocus(windowOf(s));
        if (GetFocus() != windowOf(s)) return num(0);
    }
    if (isBlockData(s, WindowData::bRClicked)) return evalIfBlock(s, WindowData::bRClicked, {f.arg(1), f.arg(2), f.arg(3), s});
    return Value();
}

// SelFile(cMask, cTitle): a file chosen with the open dialog goes to the variable.
Value mSelFile(Frame& f) {
    const Value& s = f.self();
    Value current = evalIfBlock(s, ControlData::bSetGet);
    std::string mask = rt::lib::textOr(f, 1, current.isString() ? current.str() : std::string("*.*"));
    Value name = Value::string(chooseFile({.filterOrName = mask, .title = rt::lib::textOr(f, 2, "Please select a file")}));
    if (!name.str().empty()) {
        sel::assign_cText(s, {name});
        return name;
    }
    return Value::string("");
}

}  // namespace tget_keys_local
}  // namespace

namespace tget {

void addKeyMethods(rt::ClassBuilder& b) {
    using namespace tget_keys_local;
    b.method("KeyDown", mKeyDown).method("KeyChar", mKeyChar).method("KeyUp", mKeyUp).method("HandleEvent", mHandleEvent);
    b.method("Copy", mCopy).method("Cut", mCut).method("Paste", mPaste).method("GetDelSel", mGetDelSel);
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("RButtonDown", mRButtonDown);
    b.method("SelFile", mSelFile);
}

}  // namespace tget

}  // namespace win
