// TGet: the single-line edit field. The get object (TClipGet, a run-time Get that draws
// nothing) owns the buffer, the picture and the cursor; the field hands it every key and mouse
// edit and writes its buffer back to the native "EDIT" window. This file holds creation, focus,
// validation and the value; tget_keys.cpp the keys, mouse and clipboard; tget_spin.cpp the
// stepping of numbers and dates.
#include "source/controls/tget.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>

#include "runtime/lib/codepage.h"
#include "runtime/lib/picture.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/listitems.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tgetdata.h"
#include "source/core/tcontroldata.h"
#include "source/core/tdlgitemdata.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/classmake.h"
#include "source/core/tdlgitem.h"

namespace win {

namespace tget {

std::string buffer(const Value& s) {
    Value b = sel::Buffer(getObject(s));
    return b.isString() ? b.str() : std::string();
}

int64_t cursor(const Value& s) { return sel::Pos(getObject(s)).asInt64(); }

char type(const Value& s) {
    Value t = sel::Type(getObject(s));
    return t.isString() && !t.str().empty() ? t.str()[0] : 'U';
}

std::string text(const Value& s) { return windowText(windowOf(s)); }

void setText(const Value& s, const std::string& t) { SetWindowTextW(windowOf(s), wideFromAnsi(t).c_str()); }

void selection(const Value& s, int64_t& start, int64_t& end) {
    DWORD a = 0, b = 0;
    SendMessageW(windowOf(s), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    start = a;
    end = b;
}

void caretTo(const Value& s, int64_t pos) {
    WPARAM at = static_cast<WPARAM>(pos > 0 ? pos - 1 : 0);
    SendMessageW(windowOf(s), EM_SETSEL, at, static_cast<LPARAM>(at));
}

LRESULT native(const Value& s, UINT msg, WPARAM w, LPARAM l) {
    auto proc = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(getData(s, WindowData::nOldProc).asHandle()));
    return proc ? CallWindowProcW(proc, windowOf(s), msg, w, l) : DefWindowProcW(windowOf(s), msg, w, l);
}

void beep(bool onlyWithBell) {
    if (!onlyWithBell || rt::runtime().settings.bell) callIfDefined("MSGBEEP", {});
}

Value runChange(const Value& s, const Value& key, const Value& flags) {
    return evalIfBlock(s, ControlData::bChange, {key, flags, s});
}

void moveFocus(const Value& s, bool forward) {
    Value owner = getData(s, WindowData::oWnd);
    if (!owner.isObject()) return;
    // Inside a combo box the combo's owner moves the focus past the whole combo.
    Value from = s;
    if (rt::className(owner) == "TCOMBOBOX" && getData(owner, WindowData::oWnd).isObject()) {
        from = owner;
        owner = getData(owner, WindowData::oWnd);
    }
    (forward ? sel::GoNextCtrl : sel::GoPrevCtrl)(owner, {getData(from, WindowData::hWnd)});
}

bool typeInto(const Value& s, const std::string& chars) {
    Value g = getObject(s);
    bool any = false;
    for (char c : chars) {
        Value one = Value::string(std::string(1, c));
        if (type(s) == 'N' && (c == '.' || c == ',')) sel::ToDecPos(g);
        else (rt::runtime().settings.insert ? sel::Insert : sel::Overstrike)(g, {one});
        if (!sel::Rejected(g).asLogical()) any = true;
        if (sel::TypeOut(g).asLogical()) break;
    }
    return any;
}

void deleteRange(const Value& s, int64_t start, int64_t end) {
    Value g = getObject(s);
    if (end < start) std::swap(start, end);
    // From the end backwards: each delete shifts only what follows it within its run.
    for (int64_t i = end - 1; i >= start; --i) {
        sel::assign_Pos(g, {num(i + 1)});
        if (sel::Pos(g).asInt64() == i + 1) sel::Delete(g);
    }
    sel::assign_Pos(g, {num(start + 1)});
}

void editUpdate(const Value& s) {
    if (sel::HasFocus(getObject(s)).asLogical()) sel::DispText(s);
    int64_t pos = cursor(s);
    setData(s, GetData::nPos, num(pos));
    caretTo(s, pos);
}

void assignAndNotify(const Value& s) {
    sel::Assign(getObject(s));
    runChange(s, Value(), Value());
}

}  // namespace tget

namespace {
namespace tget_local {

using namespace tget;

Value owner(const Value& s) { return getData(s, WindowData::oWnd); }

bool isOn(const Value& s, GetData d) { return getData(s, d).asLogical(); }

std::string pictureOf(const Value& s) {
    Value p = getData(s, GetData::cPicture);
    return p.isString() ? p.str() : std::string();
}

bool numericWithPicture(const Value& s) { return type(s) == 'N' && !pictureOf(s).empty(); }

std::string withoutCommas(std::string p) {
    std::erase(p, ',');
    return p;
}

// Class-wide data of TGet (the focus colour shared by every field).
Value& classFlag(std::string_view name) {
    static Value spare;
    auto* def = const_cast<rt::ClassDef*>(rt::runtime().classes.find("TGET"));
    for (size_t i = 0; def && i < def->classDataDecl.size(); ++i)
        if (rt::upperName(def->classDataDecl[i].name) == name) return def->classData[i];
    spare = Value();
    return spare;
}

bool sameValue(const Value& a, const Value& b) {
    return a.deref().typeLetter() == b.deref().typeLetter() && rt::opExactEqual(a, b).asLogical();
}

bool isThemed() { return programThemed(); }

// The value shown when the field is built: through the picture, or as text.
std::string captionOf(const Value& v, const std::string& picture) {
    return rt::picture::transform(v, picture);
}

// A value block over a private text, for a field created without one.
Value privateTextBlock() {
    auto holder = std::make_shared<Value>(Value::string(std::string(50, ' ')));
    return rt::nativeBlock([holder](Frame& f) {
        if (f.count() > 0) *holder = f.arg(1);
        return *holder;
    });
}

Value defaultPostKey() {
    return rt::nativeBlock([](Frame& f) { return f.arg(2); });
}

using listitems::argumentError;
using listitems::three;

bool optBlock(const Frame& f, std::initializer_list<int> at) {
    for (int i : at)
        if (!rt::lib::optBlock(f, i)) return false;
    return true;
}

// LXGETNEW's work: the get object (a TClipGet) over a variable's block, made with those
// arguments of its New (nRow, nCol, bSetGet, cVarName, cPicture).
Value newClipGet(std::span<const Value> args) {
    Value g = rt::newObject(rt::runtime().classes.find("TCLIPGET"));
    return sel::New(g, args);
}

// The data New and ReDefine set alike.
void setCommonData(const Value& s, const Value& setGet, const Value& picture, const Value& name) {
    setData(s, ControlData::bSetGet, setGet);
    setData(s, GetData::cPicture, picture);
    setData(s, WindowData::cVarName, name);
    Value args[] = {num(20), num(20), setGet, name.isString() ? name : Value(), picture.isString() ? picture : Value()};
    setData(s, GetData::oGet, newClipGet(args));
    setData(s, GetData::bPostKey, defaultPostKey());
    setData(s, GetData::nPos, num(1));
    setData(s, GetData::hHeap, num(0));
    setData(s, GetData::nTxtStyle, num(6));
    setData(s, ControlData::nDlgCode, num(DLGC_WANTALLKEYS));
}

// Text and background colours (the system's by default), the disabled ones the same.
void setColours(const Value& s, const Value& text, const Value& pane) {
    setData(s, WindowData::nClrText, num(text.isNumber() ? text.asInt64() : GetSysColor(COLOR_WINDOWTEXT)));
    setData(s, WindowData::nClrPane, num(pane.isNumber() ? pane.asInt64() : GetSysColor(COLOR_WINDOW)));
    setData(s, GetData::nClrTextDis, getData(s, WindowData::nClrText));
    setData(s, GetData::nClrPaneDis, getData(s, WindowData::nClrPane));
}

// Keeps the bounds and turns Page Up/Down and the field's arrows into steps.
void startSpinner(const Value& s, const Value& up, const Value& down, const Value& lo, const Value& hi) {
    if (!isOn(s, GetData::lReadOnly)) sel::Spinner(s, {up, down, lo, hi});
}

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, cPict, bValid, nClrFore, nClrBack, oFont,
// lDesign, oCursor, lPixel, cMsg, lUpdate, bWhen, lCenter, lRight, bChange, lReadOnly, lPassword,
// lNoBorder, nHelpId, lSpinner, bUp, bDown, bMin, bMax, bAction, cBmpName, cVarName, cCueText)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !rt::lib::optNumber(f, 2) || !optBlock(f, {3, 8, 17, 20, 26, 27, 28, 29, 30}) ||
        !rt::lib::optString(f, 7) || !rt::lib::optNumber(f, 5) || !rt::lib::optNumber(f, 6) ||
        !rt::lib::optString(f, 33) || (!f.arg(4).isNil() && !f.arg(4).isObject()))
        return argumentError(f);
    Value parent = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    Value setGet = f.arg(3).isBlock() ? f.arg(3) : privateTextBlock();
    bool design = f.arg(12).asLogical(), pixel = f.arg(14).asLogical(), spinner = f.arg(25).asLogical();
    bool readOnly = f.arg(21).asLogical(), noBorder = f.arg(23).asLogical();
    setData(s, WindowData::oWnd, parent);
    setCommonData(s, setGet, f.arg(7), f.arg(32));
    setColours(s, f.arg(9), f.arg(10));
    setData(s, WindowData::bValid, f.arg(8));
    setData(s, WindowData::oCursor, f.arg(13));
    setData(s, WindowData::cMsg, f.arg(15));
    setData(s, ControlData::lUpdate, flag(f.arg(16).asLogical()));
    setData(s, WindowData::bWhen, f.arg(17));
    setData(s, ControlData::bChange, f.arg(20));
    setData(s, GetData::lReadOnly, flag(readOnly));
    setData(s, GetData::lPassword, flag(f.arg(22).asLogical()));
    setData(s, WindowData::nHelpId, f.arg(24));
    setData(s, GetData::lSpinner, flag(spinner));
    setData(s, GetData::bMin, f.arg(28));
    setData(s, GetData::bMax, f.arg(29));
    setData(s, GetData::bAction, f.arg(30));
    setData(s, GetData::cBmpName, f.arg(31));
    setData(s, GetData::cCueText, f.arg(33));
    setData(s, ControlData::lDrag, flag(design));

    // A font made here is the field's own; a given one is shared (SetFont counts the field in).
    Value font = f.arg(11);
    if (!font.isObject()) {
        Value args[] = {Value::string("Arial"), num(0), num(-14), flag(false), flag(true)};
        font = font::make(args);
        setData(s, WindowData::oFont, font);
    }
    std::string caption = captionOf(evalBlock(setGet, {}), pictureOf(s));
    setData(s, WindowData::cCaption, Value::string(caption));
    int64_t height = rt::lib::intOr(f, 6, 12);
    if (spinner && height < 15) height = 15;
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    if (!pixel) {
        top *= 13;
        left *= 8;
    }
    int64_t width = f.arg(5).isNumber() ? f.arg(5).asInt64() - 1 : static_cast<int64_t>((1 + caption.size()) * 3.5);
    setRectData(s, top, left, top + height - 1, left + width + (spinner ? 20 : 0));

    int64_t style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (!readOnly) style |= WS_TABSTOP;
    if (design) style |= WS_CLIPSIBLINGS;
    if (spinner) style |= WS_VSCROLL;
    if (readOnly) style |= ES_READONLY;
    if (f.arg(18).asLogical()) style |= ES_CENTER;
    else if (f.arg(19).asLogical()) style |= ES_RIGHT;
    if (getData(s, GetData::bAction).isBlock()) style |= WS_CLIPCHILDREN;
    if (!noBorder) {
        if (!isThemed()) style |= WS_BORDER;
        else if (rt::isKindOf(parent, "TDIALOG")) {
            style |= WS_BORDER;
            setData(s, WindowData::nExStyle, num(WS_EX_CLIENTEDGE));
        } else {
            setData(s, WindowData::nExStyle, num(WS_EX_CLIENTEDGE));
        }
    }
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    Value g = getObject(s);
    sel::SetFocus(g);
    sel::KillFocus(g);
    createOrDefer(s, parent);
    sel::SetFont(s, {font});
    if (windowOf(s)) {
        if (getData(s, GetData::lPassword).asLogical()) SendMessageW(windowOf(s), EM_SETPASSWORDCHAR, '*', 0);
        sel::CreateButton(s);
    }
    if (spinner) startSpinner(s, f.arg(26), f.arg(27), f.arg(28), f.arg(29));
    return s;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, cPict, bValid, nClrFore, nClrBack, oFont, oCursor, cMsg,
// lUpdate, bWhen, bChange, lReadOnly, lSpinner, bUp, bDown, bMin, bMax, bAction, cBmpName,
// cVarName, cCueText)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !optBlock(f, {2, 6, 13, 14, 17, 18, 19, 20, 21}) || !rt::lib::optString(f, 5) ||
        !rt::lib::optString(f, 24) || (!f.arg(3).isNil() && !f.arg(3).isObject()))
        return argumentError(f);
    Value setGet = f.arg(2).isBlock() ? f.arg(2) : privateTextBlock();
    if (evalBlock(setGet, {}).isNil()) evalBlock(setGet, {Value::string(std::string(30, ' '))});
    setCommonData(s, setGet, f.arg(5), f.arg(23));
    setData(s, WindowData::nHelpId, f.arg(4));
    setData(s, WindowData::bValid, f.arg(6));
    setColours(s, f.arg(7), f.arg(8));
    setData(s, WindowData::oFont, f.arg(9));
    setData(s, WindowData::oCursor, f.arg(10));
    setData(s, WindowData::cMsg, f.arg(11));
    setData(s, ControlData::lUpdate, flag(f.arg(12).asLogical()));
    setData(s, WindowData::bWhen, f.arg(13));
    setData(s, ControlData::bChange, f.arg(14));
    setData(s, GetData::lReadOnly, flag(f.arg(15).asLogical()));
    setData(s, GetData::lSpinner, flag(f.arg(16).asLogical()));
    setData(s, GetData::bMin, f.arg(19));
    setData(s, GetData::bMax, f.arg(20));
    setData(s, GetData::bAction, f.arg(21));
    setData(s, GetData::cBmpName, f.arg(22));
    setData(s, GetData::cCueText, f.arg(24));
    setData(s, ControlData::lDrag, flag(false));
    setData(s, GetData::lPassword, flag(false));
    if (f.arg(16).asLogical()) startSpinner(s, f.arg(17), f.arg(18), f.arg(19), f.arg(20));
    Value args[] = {f.arg(1), f.arg(3)};
    sel::Redefine.sendSuper(s, f.methodClass, args);
    return s;
}

// Initiate(hDlg): the template's item becomes the field.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    HWND h = windowOf(s);
    if (!h) return Value();
    Value g = getObject(s);
    sel::SetFocus(g);
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if (style & ES_PASSWORD) setData(s, GetData::lPassword, flag(true));
    if (isOn(s, GetData::lPassword)) SendMessageW(h, EM_SETPASSWORDCHAR, '*', 0);
    if (isOn(s, GetData::lReadOnly)) {
        SendMessageW(h, EM_SETREADONLY, TRUE, 0);
        if (getData(s, WindowData::nClrText).asInt64() == static_cast<int64_t>(GetSysColor(COLOR_WINDOWTEXT)) &&
            getData(s, WindowData::nClrPane).asInt64() == static_cast<int64_t>(GetSysColor(COLOR_WINDOW))) {
            setData(s, WindowData::nClrText, num(GetSysColor(COLOR_GRAYTEXT)));
            setData(s, WindowData::nClrPane, num(GetSysColor(COLOR_BTNFACE)));
        }
    }
    sel::DispText(s);
    if (pictureOf(s).find("@R") != std::string::npos) sel::Home(g);
    sel::KillFocus(g);
    RECT r{};
    GetClientRect(h, &r);
    WORD right = getData(s, GetData::bAction).isBlock() ? static_cast<WORD>(r.bottom) : 1;
    SendMessageW(h, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, right));
    sel::CreateButton(s);
    Value cue = getData(s, GetData::cCueText);
    if (cue.isString() && !cue.str().empty())
        SendMessageW(h, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(wideFromAnsi(cue.str()).c_str()));
    return Value();
}

// CreateButton(): the "..." button inside the field that runs bAction and gives the focus back.
// Our own class's fields only: subclasses build their own buttons.
Value mCreateButton(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, GetData::bAction).isBlock() || rt::className(s) != "TGET" || !windowOf(s) ||
        getData(s, GetData::oBtn).isObject())
        return Value();
    RECT r{};
    GetClientRect(windowOf(s), &r);
    int64_t side = r.bottom - 2;
    Value button = tdlgitem::bare();
    setData(button, WindowData::oWnd, s);
    setRectData(button, 1, r.right - side - 1, side, r.right - 2);
    setData(button, WindowData::cCaption, Value::string("..."));
    setData(button, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON));
    setData(button, WindowData::nId, num(1));
    setData(button, WindowData::lCancel, flag(true));
    setData(button, DlgItemData::bAction, rt::nativeBlock([field = s](Frame&) {
        evalIfBlock(field, GetData::bAction, {field});
        SetFocus(windowOf(field));
        return Value();
    }));
    sel::Create(button, {Value::string("BUTTON")});
    sel::SetFont(button, {getData(s, WindowData::oFont)});
    setData(s, GetData::oBtn, button);
    return Value();
}

// Register(): the window is a system "EDIT"; there is no class of ours to register.
Value mRegister(Frame&) { return flag(true); }

// Create(cClass = "EDIT")
Value mCreate(Frame& f) { return listitems::createAs(f, f.arg(1).isString() ? f.arg(1).str().c_str() : "EDIT"); }

// GotFocus(hPrev): edit mode from the variable, the text shown, the caret where it was.
Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    setData(s, WindowData::lFocused, flag(true));
    Value g = getObject(s);
    if (numericWithPicture(s)) sel::assign_Picture(g, {Value::string(withoutCommas(pictureOf(s)))});
    if (!getData(s, ControlData::lDrag).asLogical()) {
        // A date that does not exist, refused and given the focus back, stays as typed for the
        // operator to mend; any other visit starts from the variable.
        if (!(sel::HasFocus(g).asLogical() && sel::BadDate(g).asLogical())) {
            sel::KillFocus(g);
            sel::SetFocus(g);
        }
        Value holder = owner(s);
        if (holder.isObject() && rt::className(holder) == "TCOMBOBOX") {
            Value original = sel::Original(g);
            if (original.isString()) sel::assign_Buffer(g, {original});
        }
        if (classFlag("LCLRFOCUS").asLogical()) {
            setData(s, GetData::nOldClrPane, getData(s, WindowData::nClrPane));
            Value colour = classFlag("NCLRFOCUS");
            if (colour.deref().isBlock()) colour = evalBlock(colour, {});
            sel::SetColor(s, {getData(s, WindowData::nClrText), colour});
        }
        sel::DispText(s);
        char t = type(s);
        if (t == 'D' || t == 'N' || cursor(s) != 1) setData(s, GetData::nPos, num(cursor(s)));
        else sel::assign_Pos(g, {getData(s, GetData::nPos)});
        native(s, WM_SETFOCUS, reinterpret_cast<WPARAM>(toHwnd(f.arg(1))), 0);
        caretTo(s, getData(s, GetData::nPos).asInt64());
    } else {
        HideCaret(windowOf(s));
    }
    sel::GotFocus.sendSuper(s, f.methodClass, allArgs(f));
    return num(0);
}

// LostFocus(hNext): what changed goes to the variable (never from the marks of a password
// field); the full picture back; a bad date stays in edit mode.
Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    sel::LostFocus.sendSuper(s, f.methodClass, allArgs(f));
    Value g = getObject(s);
    // A text the window took past the get object (set from outside) becomes the buffer and is
    // assigned; a password field's window shows marks, never its text.
    if (!getData(s, GetData::lPassword).asLogical() && windowOf(s) && sel::HasFocus(g).asLogical()) {
        const std::string shown = windowText(windowOf(s));
        const Value buffer = sel::Buffer(g);
        if (!buffer.isString() || shown != buffer.str()) {
            sel::assign_Buffer(g, {Value::string(shown)});
            sel::Assign(g);
        }
    }
    if (numericWithPicture(s) && sel::HasFocus(g).asLogical()) {
        sel::Assign(g);
        sel::assign_Picture(g, {Value::string(pictureOf(s))});
        sel::UpdateBuffer(g);
        sel::KillFocus(g);
    }
    sel::SetFocus(g);
    bool bad = sel::BadDate(g).asLogical();
    if (!bad && !isOn(s, GetData::lReadOnly)) {
        Value value = sel::UnTransform(g);
        if (sel::Changed(g).asLogical() || !sameValue(value, sel::Original(g))) {
            sel::Assign(g);
            sel::UpdateBuffer(g);
        }
    }
    native(s, WM_KILLFOCUS, reinterpret_cast<WPARAM>(toHwnd(f.arg(1))), 0);
    if (classFlag("LCLRFOCUS").asLogical() && !getData(s, GetData::nOldClrPane).isNil())
        sel::SetColor(s, {getData(s, WindowData::nClrText), getData(s, GetData::nOldClrPane)});
    sel::DispText(s);
    if (bad) {
        sel::assign_Pos(g, {num(1)});
        setData(s, GetData::nPos, num(1));
    } else {
        sel::KillFocus(g);
    }
    Value holder = owner(s);
    if (holder.isObject() && rt::className(holder) == "TCOMBOBOX") listitems::comboEditPartLeft(holder, toHwnd(f.arg(1)));
    return num(0);
}

// lValid(): a bad date beeps and refuses; else the buffer is assigned and bValid decides.
Value mLValid(Frame& f) {
    const Value& s = f.self();
    Value g = getObject(s);
    // The field's own button takes the focus without validating it (a cancel button).
    Value button = getData(s, GetData::oBtn);
    if (button.isObject() && GetFocus() == windowOf(button)) return flag(true);
    // A date that does not exist beeps and refuses; its text stays in the field to be mended.
    if (sel::BadDate(g).asLogical()) {
        beep(false);
        return flag(false);
    }
    if (sel::HasFocus(g).asLogical()) sel::Assign(g);
    if (!isBlockData(s, WindowData::bValid)) return flag(true);
    bool ok = evalIfBlock(s, WindowData::bValid, {s}).asLogical();
    if (!ok && owner(s).isObject()) setData(owner(s), WindowData::nLastKey, num(0));
    return flag(ok);
}

// DispText(): the buffer in the window; a password field shows one mark per character.
Value mDispText(Frame& f) {
    const Value& s = f.self();
    std::string buf = buffer(s);
    if (isOn(s, GetData::lPassword) && type(s) == 'C') {
        size_t n = buf.find_last_not_of(' ');
        setText(s, std::string(n == std::string::npos ? 0 : n + 1, isThemed() ? '\x95' : '*'));
        return Value();
    }
    Value cue = getData(s, GetData::cCueText);
    bool empty = buf.find_first_not_of(' ') == std::string::npos;
    if (cue.isString() && !cue.str().empty() && empty && GetFocus() != windowOf(s)) setText(s, "");
    else setText(s, buf);
    return Value();
}

Value mEditUpdate(Frame& f) {
    editUpdate(f.self());
    return Value();
}

Value mValue(Frame& f) { return evalIfBlock(f.self(), ControlData::bSetGet); }

// cText: the window's text (the buffer when a cue text hides it).
Value mCText(Frame& f) {
    const Value& s = f.self();
    std::string t = text(s);
    Value cue = getData(s, GetData::cCueText);
    if (t.empty() && cue.isString() && !cue.str().empty()) return Value::string(buffer(s));
    return Value::string(t);
}

// _cText(value): the value through the get object, then shown.
Value mSetCText(Frame& f) {
    const Value& s = f.self();
    Value g = getObject(s);
    sel::VarPut(g, {f.arg(1)});
    sel::Refresh(s);
    return f.arg(1);
}

Value mAssign(Frame& f) { return sel::Assign(getObject(f.self())); }

Value mUnDo(Frame& f) {
    const Value& s = f.self();
    Value g = getObject(s);
    sel::VarPut(g, {sel::Original(g)});
    return sel::Refresh(s);
}

Value mRefresh(Frame& f) {
    const Value& s = f.self();
    Value g = getObject(s);
    sel::SetFocus(g);
    sel::UpdateBuffer(g);
    sel::DispText(s);
    sel::Home(g);
    if (!getData(s, WindowData::lFocused).asLogical()) sel::KillFocus(g);
    return Value();
}

// SetPos(nStart, nEnd): 1-based; the control's selection from start - 1 to end - 1.
Value mSetPos(Frame& f) {
    const Value& s = f.self();
    int64_t start = rt::lib::intOr(f, 1, 1), end = rt::lib::intOr(f, 2, start);
    SendMessageW(windowOf(s), EM_SETSEL, static_cast<WPARAM>(start > 0 ? start - 1 : 0),
                 static_cast<LPARAM>(end > 0 ? end - 1 : 0));
    setData(s, GetData::nPos, num(start));
    if (GetFocus() == windowOf(s)) sel::assign_Pos(getObject(s), {num(start)});
    return Value();
}

// SetSel(nStart, nEnd): 0-based, sent as they are.
Value mSetSel(Frame& f) {
    const Value& s = f.self();
    int64_t start = rt::lib::intOr(f, 1, 1), end = rt::lib::intOr(f, 2, start);
    SendMessageW(windowOf(s), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    setData(s, GetData::nPos, num(start));
    return Value();
}

Value setSel(const Value& s, int64_t start, int64_t end) {
    SendMessageW(windowOf(s), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    setData(s, GetData::nPos, num(start));
    return Value();
}

Value mSelectAll(Frame& f) { return setSel(f.self(), 0, -1); }
Value mHideSel(Frame& f) { return setSel(f.self(), -1, 0); }

// GetSel(): the selected text, or "".
Value mGetSel(Frame& f) { return listitems::selectedText(windowOf(f.self())); }

// GetSelPos(@nStart, @nEnd): the 0-based selection.
Value mGetSelPos(Frame& f) { return listitems::selectionInto(f, windowOf(f.self())); }

Value mGoHome(Frame& f) {
    const Value& s = f.self();
    sel::Home(getObject(s));
    editUpdate(s);
    return Value();
}

Value mSetMargins(Frame& f) {
    SendMessageW(windowOf(f.self()), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(rt::lib::intOr(f, 1, 0), rt::lib::intOr(f, 2, 0)));
    return Value();
}

Value mGetMargins(Frame& f) {
    LRESULT m = SendMessageW(windowOf(f.self()), EM_GETMARGINS, 0, 0);
    return Value::array({num(LOWORD(m)), num(HIWORD(m))});
}

Value mLimitText(Frame& f) {
    SendMessageW(windowOf(f.self()), EM_LIMITTEXT, 0, 0);
    return Value();
}

// SetCueBanner(lFocused, cText): sent as UTF-16.
Value mSetCueBanner(Frame& f) {
    std::wstring cue = wideFromAnsi(rt::lib::textOr(f, 2));
    setData(f.self(), GetData::cCueText, Value::string(rt::lib::textOr(f, 2)));
    SendMessageW(windowOf(f.self()), EM_SETCUEBANNER, f.arg(1).asLogical(), reinterpret_cast<LPARAM>(cue.c_str()));
    return Value();
}

Value setColorFocus(const Value& colour) {
    classFlag("LCLRFOCUS") = flag(true);
    if (!colour.isNil()) classFlag("NCLRFOCUS") = colour;
    return Value();
}

Value mSetColorFocus(Frame& f) { return setColorFocus(f.arg(1)); }
Value fnSetGetColorFocus(Frame& f) { return setColorFocus(f.arg(1)); }

// Move(...): the control base's move, then the formatting rectangle follows the client size.
Value mMove(Frame& f) {
    const Value& s = f.self();
    Value r = sel::Move.sendSuper(s, f.methodClass, allArgs(f));
    RECT c{};
    GetClientRect(windowOf(s), &c);
    SendMessageW(windowOf(s), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&c));
    return r;
}

// A colour datum: a number, or a block answering one; negative or missing falls back.
COLORREF colourOf(const Value& s, GetData d, WindowData fallback) {
    Value v = getData(s, d);
    if (v.deref().isBlock()) v = evalBlock(v, {});
    if (!v.isNumber() || v.asInt64() < 0) v = getData(s, fallback);
    return static_cast<COLORREF>(v.asInt64());
}

// Display(): an enabled field paints natively; a disabled one draws its text in the disabled
// colours (the system's grey on the window colour with lDisColors).
Value mDisplay(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h || IsWindowEnabled(h)) return Value();
    bool system = classFlag("LDISCOLORS").asLogical();
    COLORREF ink = system ? GetSysColor(COLOR_GRAYTEXT) : colourOf(s, GetData::nClrTextDis, WindowData::nClrText);
    COLORREF paper = system ? GetSysColor(COLOR_WINDOW) : colourOf(s, GetData::nClrPaneDis, WindowData::nClrPane);
    gdi::PaintContext dc(h);
    RECT r{};
    GetClientRect(h, &r);
    gdi::Brush brush(CreateSolidBrush(paper));
    FillRect(dc, &r, brush.get());
    gdi::Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    std::wstring t = wideFromAnsi(text(s));
    SIZE extent{};
    GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &extent);
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    int spin = isOn(s, GetData::lSpinner) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int x = 2;
    if (style & ES_CENTER) x = (r.right - 3 - spin - extent.cx) / 2;
    else if (style & ES_RIGHT) x = r.right - 7 - spin - (getData(s, GetData::bAction).isBlock() ? r.bottom : 0) - extent.cx;
    ExtTextOutW(dc, x, 1, ETO_CLIPPED, &r, t.c_str(), static_cast<UINT>(t.size()), nullptr);
    evalIfBlock(s, WindowData::bPainted, {handleValue(dc.get()), Value(), s});
    return num(1);
}
Value mEraseBkGnd(Frame&) { return num(1); }

// GetDlgCode(nKey): every key comes to the field.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    Value holder = owner(s);
    rt::ArrayData* controls = holder.isObject() ? getData(holder, WindowData::aControls).arr() : nullptr;
    if (controls && controls->size() > 1 && !getData(holder, WindowData::lValidating).asLogical())
        setData(holder, WindowData::nLastKey, f.arg(1));
    return num(DLGC_WANTALLKEYS);
}

Value mDestroy(Frame& f) {
    setData(f.self(), GetData::hHeap, num(0));
    return sel::Destroy.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mCToChar(Frame& f) { return listitems::recordAs(f, "EDIT"); }

// cGenPrg(): the field as one line of source.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    int64_t top = getData(s, WindowData::nTop).asInt64(), left = getData(s, WindowData::nLeft).asInt64();
    int64_t width = getData(s, WindowData::nRight).asInt64() - left, height = getData(s, WindowData::nBottom).asInt64() - top;
    return Value::string("\r\n   @ " + three(top) + ", " + three(left) + " GET oGet SIZE " + three(width) + ", " +
                         three(height) + " PIXEL OF oWnd \r\n");
}

// TClipGet: the run-time's get object with a Display that draws nothing (the field shows it).
Value mClipDisplay(Frame& f) { return f.self(); }

// LXGETNEW(nRow, nCol, bSetGet, cVarName, cPicture, cColorSpec): a new TClipGet.
Value fnLxGetNew(Frame& f) { return newClipGet(allArgs(f)); }

}  // namespace tget_local
}  // namespace

void registerTGet() {
    using namespace tget_local;
    rt::ClassBuilder clip("TClipGet", {"Get"});
    clip.method("Display", mClipDisplay);
    clip.build();

    rt::ClassBuilder b("TGet", {"TControl"});
    b.dataList<GetData>();
    b.classData("lDisColors", "Logical", flag(true)).classData("lClrFocus", "Logical", flag(false));
    b.classData("nClrFocus", "", num(RGB(235, 235, 145)));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Register", mRegister);
    b.method("Create", mCreate).method("CreateButton", mCreateButton).method("GotFocus", mGotFocus);
    b.method("LostFocus", mLostFocus).method("lValid", mLValid).method("DispText", mDispText);
    b.method("EditUpdate", mEditUpdate).method("Value", mValue).method("cText", mCText).method("_cText", mSetCText);
    b.method("Assign", mAssign).method("UnDo", mUnDo).method("Refresh", mRefresh).method("SetPos", mSetPos);
    b.method("SetSel", mSetSel).method("SelectAll", mSelectAll).method("HideSel", mHideSel).method("GetSel", mGetSel);
    b.method("GetSelPos", mGetSelPos).method("GoHome", mGoHome).method("SetMargins", mSetMargins);
    b.method("GetMargins", mGetMargins).method("LimitText", mLimitText).method("SetCueBanner", mSetCueBanner);
    b.method("SetColorFocus", mSetColorFocus).method("Move", mMove).method("Display", mDisplay);
    b.method("EraseBkGnd", mEraseBkGnd).method("GetDlgCode", mGetDlgCode).method("Destroy", mDestroy);
    b.method("cToChar", mCToChar).method("cGenPrg", mCGenPrg).method("Default", nothing);
    addKeyMethods(b);
    addSpinMethods(b);
    b.build();

    static constexpr rt::NamedFunction kFunctions[] = {{"LXGETNEW", fnLxGetNew}, {"SETGETCOLORFOCUS", fnSetGetColorFocus}};
    rt::defineLibrary(kFunctions);
}

rt::Value tget::make(NewArgs newArgs) { return newObjectOf("TGet", newArgs); }
rt::Value tget::bare() { return bareObject("TGet"); }

}  // namespace win
