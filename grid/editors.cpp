// The grid's editor controls (celleditor.h holds them in the editor's pop-up): TSGet and
// TSBtnGet over TGet, the drop-down button TBtnDown over TBtnBmp, TSCombo over TComboBox and
// TSMulti over TMultiGet; and GETBTN. Each hands its ending keys to its bKeyDown (the grid's
// EditExit) and reports a focus loss to the editor, which cancels the edit unless the focus
// stayed inside the pop-up.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid/celleditor.h"
#include "grid/griddata.h"
#include "grid/gridlib.h"
#include "grid/popupmenu.h"
#include "runtime/lib/console.h"
#include "source/base/prelude.h"
#include "source/base/selectors.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/controls/tgetdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"

namespace win {

namespace {
namespace editors_local {

const rt::Selector kClick("Click"), kLValid("lValid"), kCloseUp("CloseUp");

bool down(int vk) { return GetKeyState(vk) < 0; }
int64_t keyOf(Frame& f) { return f.arg(1).asInt64(); }
Value owner(const Value& s) { return getData(s, WindowData::oWnd); }

// The key goes to the field, its dialog and the dialog's owner (the grid's parent) as their
// last key.
void keepLastKey(const Value& s, int64_t key) {
    Value at = s;
    for (int i = 0; i < 3 && at.isObject(); ++i, at = owner(at)) setData(at, WindowData::nLastKey, num(key));
}

Value runKeyHandler(const Value& s, Frame& f, bool withTrue = false) {
    if (withTrue) return evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2), flag(true)});
    return evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2)});
}

// GetDlgCode(nKey): every key is the editor's (the dialog keeps none).
Value mGetDlgCode(Frame& f) {
    keepLastKey(f.self(), keyOf(f));
    return num(DLGC_WANTALLKEYS);
}

Value mLostFocusReported(Frame& f) {
    Value r = sel::LostFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
    grid::editorFocusLeft(f.self(), toHwnd(f.arg(1)));
    return r;
}

// --- TSGet and TSBtnGet --------------------------------------------------------------------

bool acceptKey(const Value& s, int64_t key) {
    if (key == VK_DOWN || key == VK_UP || key == VK_RETURN) return true;
    return (key == VK_LEFT || key == VK_RIGHT) && getData(s, SGetData::lRightLeftExit).asLogical();
}

// lValid(): the buffer assigned; a bad date keeps the editor with a low tone.
Value mFieldValid(Frame& f) {
    const Value& s = f.self();
    Value g = getData(s, GetData::oGet);
    if (sel::BadDate(g).asLogical()) {
        rt::lib::tone(100, 3);
        return flag(false);
    }
    sel::Assign(g);
    if (!isBlockData(s, WindowData::bValid)) return flag(true);
    return flag(evalIfBlock(s, WindowData::bValid, {s}).asLogical());
}

// The caret: a 6-pixel block with lFixCaret, else as the insert mode says.
void shapeCaret(const Value& s) {
    HWND h = windowOf(s);
    if (!h) return;
    RECT r{};
    GetClientRect(h, &r);
    const bool block = getData(s, SGetData::lFixCaret).asLogical() || rt::runtime().settings.insert;
    CreateCaret(h, nullptr, block ? 6 : 2, std::max<int>(r.bottom - 4, 8));
    ShowCaret(h);
}

// KeyDown(nKey, nFlags): the accept keys end the edit once lValid passes; Escape and Tab go
// to the key handler; the fire key presses the button; Insert switches the insert mode.
Value mFieldKeyDown(Frame& f) {
    const Value& s = f.self();
    const int64_t key = keyOf(f);
    keepLastKey(s, key);
    if (acceptKey(s, key)) {
        if (!kLValid(s).asLogical()) {
            keepLastKey(s, 0);
            sel::DispText(s);
            return num(0);
        }
        runKeyHandler(s, f);
        return num(0);
    }
    if (key == VK_ESCAPE || key == VK_TAB) {
        runKeyHandler(s, f);
        return num(0);
    }
    Value button = getData(s, GetData::oBtn);
    if (button.isObject() && key == getData(s, SBtnGetData::nFireKey).asInt64()) {
        setData(s, SBtnGetData::lReturn, flag(true));
        kClick(button);
        return num(0);
    }
    if (key == VK_INSERT && !down(VK_SHIFT) && !down(VK_CONTROL)) {
        rt::runtime().settings.insert = !rt::runtime().settings.insert;
        shapeCaret(s);
        return num(0);
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

// KeyChar(nKey, nFlags): Tab, Enter and Escape did their work on key-down.
Value mFieldKeyChar(Frame& f) {
    const int64_t key = keyOf(f);
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return num(0);
    return sel::KeyChar.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mFieldGotFocus(Frame& f) {
    Value r = sel::GotFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
    keepLastKey(f.self(), 0);
    shapeCaret(f.self());
    return r;
}

// RButtonDown(nRow, nCol, nFlags): bRClicked when set, else the edit menu 60 pixels above the
// mouse (in Spanish for TSGet, in English for TSBtnGet).
Value mFieldRButtonDown(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, WindowData::bRClicked)) return evalIfBlock(s, WindowData::bRClicked, {f.arg(1), f.arg(2), f.arg(3)});
    HWND h = windowOf(s);
    if (!h) return Value();
    static const char* const kSpanish[] = {"&Deshacer", "Cor&tar", "&Copiar", "&Pegar", "&Borrar", "&Seleccionar Todo"};
    static const char* const kEnglish[] = {"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"};
    const char* const* names = rt::className(s) == "TSBTNGET" ? kEnglish : kSpanish;
    DWORD start = 0, end = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end, writable = !getData(s, GetData::lReadOnly).asLogical();
    const bool changed = sel::Changed(getData(s, GetData::oGet)).asLogical();
    const bool pasteable = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
    const std::vector<grid::PopupLine> lines{{1, names[0], writable && changed}, {0, "", false},
                                             {2, names[1], selected && writable}, {3, names[2], selected},
                                             {4, names[3], pasteable && writable}, {5, names[4], selected && writable},
                                             {0, "", false}, {6, names[5], true}};
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64() - 60)};
    switch (grid::choosePopup(s, at, lines)) {
        case 1: win::sel::UnDo(s); break;
        case 2: win::sel::Cut(s); break;
        case 3: win::sel::Copy(s); break;
        case 4: win::sel::Paste(s); break;
        case 5: win::sel::GetDelSel(s, {num(start), num(end)}); break;
        case 6: win::sel::SelectAll(s); break;
        default: break;
    }
    return num(0);
}

void addFieldMethods(rt::ClassBuilder& b) {
    b.method("GetDlgCode", mGetDlgCode).method("KeyDown", mFieldKeyDown).method("KeyChar", mFieldKeyChar);
    b.method("lValid", mFieldValid).method("GotFocus", mFieldGotFocus).method("LostFocus", mLostFocusReported);
    b.method("RButtonDown", mFieldRButtonDown);
}

// TSBtnGet's CreateButton(): the drop-down button at the field's right edge, running bAction
// with the field and giving the focus back; the text stops before it.
Value mBtnGetCreateButton(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h || !isBlockData(s, GetData::bAction) || getData(s, GetData::oBtn).isObject()) return Value();
    RECT r{};
    GetClientRect(h, &r);
    const Value bitmap = getData(s, GetData::cBmpName);
    const bool withBitmap = bitmap.isString() && !bitmap.str().empty();
    const int64_t width = withBitmap ? 20 : 14, left = r.right - (withBitmap ? 20 : 15);
    Value action = rt::nativeBlock([field = s](Frame&) {
        evalIfBlock(field, GetData::bAction, {field});
        if (HWND fh = windowOf(field)) SetFocus(fh);
        return Value();
    });
    std::vector<Value> a(19);
    a[0] = num(1), a[1] = num(left), a[2] = num(width), a[3] = num(std::max<LONG>(r.bottom - 2, 4));
    a[4] = withBitmap ? bitmap : Value(), a[8] = action, a[9] = s, a[18] = flag(true);
    Value button = sel::New(newTBtnDown(), std::span<const Value>(a));
    setData(s, GetData::oBtn, button);
    const int64_t bmpWidth = getData(s, GetData::nBmpWidth).asInt64() > 0 ? getData(s, GetData::nBmpWidth).asInt64() : 16;
    const int64_t margin = withBitmap ? bmpWidth + 4 : bmpWidth - 5;
    SendMessageW(h, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, static_cast<WORD>(std::max<int64_t>(margin, width + 1))));
    return Value();
}

Value mClassNameTGet(Frame&) { return Value::string("TGET"); }

// --- TBtnDown -------------------------------------------------------------------------------

// Paint(): the button as TBtnBmp paints it; without a picture (none named, or the one named
// not found), a black triangle pointing down, a pixel lower and to the right while pressed.
Value mBtnDownPaint(Frame& f) {
    const Value& s = f.self();
    Value r = sel::Paint.sendSuper(s, f.methodClass, allArgs(f));
    HWND h = windowOf(s);
    if (!h || getData(s, BtnBmpData::hBitmap1).asInt64() != 0) return r;
    RECT c{};
    GetClientRect(h, &c);
    const LONG shift = getData(s, BtnBmpData::lPressed).asLogical() ? 1 : 0;
    const LONG w = c.right / 2 + shift, y = c.bottom / 2 + shift;
    POINT points[] = {{w - 2, y - 1}, {w, y + 1}, {w + 2, y - 1}};
    gdi::WindowContext dc(h);
    gdi::Brush black(CreateSolidBrush(RGB(0, 0, 0)));
    gdi::Selection brush(dc, black);
    gdi::Selection pen(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, points, 3);
    return r;
}

// Click(): the focus leaves the button first (back to the field through its action).
Value mBtnDownClick(Frame& f) {
    const Value& s = f.self();
    setData(s, BtnBmpData::lMOver, flag(false));
    return sel::Click.sendSuper(s, f.methodClass, allArgs(f));
}

Value mClassNameTBtnBmp(Frame&) { return Value::string("TBTNBMP"); }

// --- TSCombo --------------------------------------------------------------------------------

// KeyDown(nKey, nFlags): Tab, Enter and Escape go to the key handler (an open list closes on
// Escape first).
Value mComboKeyDown(Frame& f) {
    const Value& s = f.self();
    const int64_t key = keyOf(f);
    keepLastKey(s, key);
    HWND h = windowOf(s);
    if (key == VK_ESCAPE && h && SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0))
        return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        runKeyHandler(s, f, true);
        return num(0);
    }
    return Value();   // the list's own keys (the control base would hand them to the key handler)
}

Value mComboKeyChar(Frame& f) {
    const int64_t key = keyOf(f);
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return num(0);
    return sel::KeyChar.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// CloseUp(): a choice made in the dropped list is taken as Enter would take it (not when
// Escape closed the list).
Value mComboCloseUp(Frame& f) {
    Value r = kCloseUp.sendSuper(f.self(), f.methodClass, allArgs(f));
    if (HWND h = windowOf(f.self()); h && !down(VK_ESCAPE)) PostMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
    return r;
}

// --- TSMulti --------------------------------------------------------------------------------

constexpr int64_t kCtrlW = 23;

bool multiValid(const Value& s) {
    if (!isBlockData(s, WindowData::bValid)) return true;
    return evalIfBlock(s, WindowData::bValid, {Value::string(windowText(windowOf(s)))}).asLogical();
}

// KeyDown(nKey, nFlags): Tab (and 23) end the edit once the text is valid; Escape cancels it;
// Enter and the arrows stay the text's.
Value mMultiKeyDown(Frame& f) {
    const Value& s = f.self();
    const int64_t key = keyOf(f);
    keepLastKey(s, key);
    if (key == VK_ESCAPE || ((key == VK_TAB || key == kCtrlW) && multiValid(s))) {
        runKeyHandler(s, f);
        return num(0);
    }
    // Pastes, cuts and deletions through TMultiGet; the caret keys are the text's own (the
    // control base would hand them to the key handler).
    const bool ctrl = down(VK_CONTROL), shift = down(VK_SHIFT);
    if ((key == VK_INSERT && shift) || (ctrl && (key == 'V' || key == 'X')) || key == VK_DELETE)
        return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    return Value();
}

// KeyChar(nKey, nFlags): Ctrl+W (23) ends the edit as Tab does.
Value mMultiKeyChar(Frame& f) {
    const Value& s = f.self();
    const int64_t key = keyOf(f);
    if (key == VK_TAB || key == VK_ESCAPE) return num(0);
    if (key == kCtrlW) {
        if (multiValid(s)) runKeyHandler(s, f);
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
}

// GotFocus: the text unselected, the caret at its start.
Value mMultiGotFocus(Frame& f) {
    Value r = sel::GotFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
    if (HWND h = windowOf(f.self())) SendMessageW(h, EM_SETSEL, 0, 0);
    return r;
}

// GETBTN(hWnd, nMargin): the edit's formatting rectangle narrowed on the right, not redrawn.
Value fnGetBtn(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    if (!h) return Value();
    RECT r{};
    SendMessageW(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    r.right -= static_cast<LONG>(f.arg(2).asInt64());
    SendMessageW(h, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    return Value();
}

}  // namespace editors_local
}  // namespace

void registerGridEditors() {
    using namespace editors_local;
    {
        rt::ClassBuilder b("TSGet", {"TGet"});
        b.dataList<SGetData>();
        addFieldMethods(b);
        b.build();
    }
    {
        rt::ClassBuilder b("TSBtnGet", {"TGet"});
        b.dataList<SBtnGetData>();
        addFieldMethods(b);
        b.method("CreateButton", mBtnGetCreateButton).method("ClassName", mClassNameTGet);
        b.build();
    }
    {
        rt::ClassBuilder b("TBtnDown", {"TBtnBmp"});
        b.method("Paint", mBtnDownPaint).method("Click", mBtnDownClick).method("ClassName", mClassNameTBtnBmp);
        b.build();
    }
    {
        rt::ClassBuilder b("TSCombo", {"TComboBox"});
        b.dataList<SComboData>();
        b.method("GetDlgCode", mGetDlgCode).method("KeyDown", mComboKeyDown).method("KeyChar", mComboKeyChar);
        b.method("CloseUp", mComboCloseUp).method("LostFocus", mLostFocusReported);
        b.build();
    }
    {
        rt::ClassBuilder b("TSMulti", {"TMultiGet"});
        b.method("GetDlgCode", mGetDlgCode).method("KeyDown", mMultiKeyDown).method("KeyChar", mMultiKeyChar);
        b.method("GotFocus", mMultiGotFocus).method("LostFocus", mLostFocusReported);
        b.build();
    }
    static constexpr rt::NamedFunction kFunctions[] = {{"GETBTN", fnGetBtn}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win

namespace win {

rt::Value newTSCombo() { return rt::newObject(rt::runtime().classes.find("TSCombo")); }

}  // namespace win

namespace win {

rt::Value newTSMulti() { return rt::newObject(rt::runtime().classes.find("TSMulti")); }

}  // namespace win

namespace win {

rt::Value newTBtnDown() { return rt::newObject(rt::runtime().classes.find("TBtnDown")); }

}  // namespace win
