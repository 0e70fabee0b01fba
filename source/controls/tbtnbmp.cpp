// TBtnBmp: the bitmap push button with up to four pictures (normal, pressed, disabled, hover),
// a caption and an optional popup. A click happens on release over the button or on key-up;
// a click while one is being processed is ignored, and the mark is cleared however the action
// ends. The window region of a rounded button belongs to the window once set. Painting is in
// tbtnbmp_paint.cpp.
#include "source/controls/tbtnbmp.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/graphics/bitmaps.h"
#include "source/base/classmake.h"
#include "source/graphics/palettelist.h"

namespace win {

namespace {
namespace tbtnbmp_local {

constexpr BtnBmpData kBitmaps[] = {BtnBmpData::hBitmap1, BtnBmpData::hBitmap2, BtnBmpData::hBitmap3, BtnBmpData::hBitmap4};
constexpr BtnBmpData kPalettes[] = {BtnBmpData::hPalette1, BtnBmpData::hPalette2, BtnBmpData::hPalette3,
                                    BtnBmpData::hPalette4};
constexpr BtnBmpData kResNames[] = {BtnBmpData::cResName1, BtnBmpData::cResName2, BtnBmpData::cResName3,
                                    BtnBmpData::cResName4};
constexpr BtnBmpData kFiles[] = {BtnBmpData::cBmpFile1, BtnBmpData::cBmpFile2, BtnBmpData::cBmpFile3,
                                 BtnBmpData::cBmpFile4};
constexpr int kPopupArrowWidth = 13;

const rt::Selector kClick("Click"), kLoadBitmaps("LoadBitmaps"), kShowPopup("ShowPopup");

void setFlag(const Value& s, BtnBmpData d, bool on) { setData(s, d, flag(on)); }
bool isOn(const Value& s, BtnBmpData d) { return getData(s, d).asLogical(); }

bool fileExists(const Value& file) {
    if (!file.isString() || file.str().empty()) return false;
    DWORD a = GetFileAttributesA(file.str().c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The picture of slot i freed with its palette and its palette-list slot.
void freeSlot(const Value& s, int i) {
    Value b = getData(s, kBitmaps[i]), p = getData(s, kPalettes[i]);
    if (b.asInt64() || p.asInt64()) freePaletteBitmap(b, p);
    setData(s, kBitmaps[i], num(0));
    setData(s, kPalettes[i], num(0));
}

void setPicture(const Value& s, int i, const Value& pair) {
    const rt::ArrayData* a = pair.arr();
    if (!a || a->size() != 2 || !a->items[0].asInt64()) return;
    freeSlot(s, i);
    setData(s, kBitmaps[i], a->items[0]);
    setData(s, kPalettes[i], a->items[1]);
    paletteListAdd(windowOf(s), toHandle<HBITMAP>(a->items[0]), toHandle<HPALETTE>(a->items[1]));
}

// LoadBitmaps(cRes1, cRes2, cFile1, cFile2, cRes3, cFile3, cRes4, cFile4): resources, then the
// existing files, a file winning over a resource for the same slot.
Value mLoadBitmaps(Frame& f) {
    const Value& s = f.self();
    constexpr int resArg[] = {1, 2, 5, 7}, fileArg[] = {3, 4, 6, 8};
    for (int i = 0; i < 4; ++i) {
        const Value& res = f.arg(resArg[i]);
        if ((res.isString() && !res.str().empty()) || (res.isNumber() && res.asInt64())) {
            setData(s, kResNames[i], res);
            setPicture(s, i, loadPaletteBitmap(res));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const Value& file = f.arg(fileArg[i]);
        if (!fileExists(file)) continue;
        setData(s, kFiles[i], file);
        gdi::WindowContext dc(windowOf(s));
        setPicture(s, i, readPaletteBitmap(dc.get(), file));
    }
    std::vector<Value> alpha;
    for (int i = 0; i < 4; ++i)
        alpha.push_back(Value::logical(bitmapHasAlpha(toHandle<HBITMAP>(getData(s, kBitmaps[i])))));
    setData(s, BtnBmpData::aAlpha, Value::array(alpha));
    return Value();
}

Value mFreeBitmaps(Frame& f) {
    const Value& s = f.self();
    for (int i = 0; i < 4; ++i) freeSlot(s, i);
    setData(s, BtnBmpData::aAlpha, Value::array({flag(false), flag(false), flag(false), flag(false)}));
    return Value();
}

int layoutNumber(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const char* names[] = {"TOP", "LEFT", "BOTTOM", "RIGHT"};
    for (int i = 0; i < 4; ++i)
        if (upper == names[i]) return i + 1;
    return 0;
}

// Where New and ReDefine take the arguments they share (1-based).
struct ArgPlaces {
    int action, msg, when, adjust, update, prompt, font, border, layout, look2007, transparent, toolTip, round;
    int res[4], file[4];
};
constexpr ArgPlaces kNewArgs{9, 11, 12, 13, 14, 15, 16, 19, 20, 21, 24, 25, 26, {5, 6, 17, 22}, {7, 8, 18, 23}};
constexpr ArgPlaces kReDefineArgs{7, 6, 10, 9, 11, 13, 14, 17, 18, 19, 22, 12, 23, {2, 3, 15, 20}, {4, 5, 16, 21}};

// The data New and ReDefine set alike; true when the button has a border.
bool setUp(Frame& f, const ArgPlaces& at, const Value& parent) {
    const Value& s = f.self();
    bool border = f.arg(at.border).isLogical() ? f.arg(at.border).asLogical() : true;
    setData(s, WindowData::oWnd, parent);
    setData(s, BtnBmpData::bAction, f.arg(at.action));
    setData(s, WindowData::cMsg, rt::lib::valueOr(f, at.msg, Value::string(" ")));
    setData(s, WindowData::bWhen, f.arg(at.when));
    setFlag(s, BtnBmpData::lAdjust, f.arg(at.adjust).asLogical());
    setData(s, ControlData::lUpdate, flag(f.arg(at.update).asLogical()));
    setData(s, WindowData::cCaption, f.arg(at.prompt).isString() ? f.arg(at.prompt) : Value::string(""));
    setData(s, WindowData::oFont, f.arg(at.font));
    setFlag(s, BtnBmpData::lBorder, border);
    setData(s, BtnBmpData::nLayout, num(layoutNumber(rt::lib::textOr(f, at.layout, "TOP"))));
    setFlag(s, BtnBmpData::l2007, f.arg(at.look2007).asLogical());
    setData(s, ControlData::lTransparent, flag(f.arg(at.transparent).asLogical()));
    setData(s, WindowData::cToolTip, f.arg(at.toolTip));
    setFlag(s, BtnBmpData::lRound, f.arg(at.round).isLogical() ? f.arg(at.round).asLogical() : true);
    setData(s, BtnBmpData::hAlphaLevel, num(255));
    setData(s, BtnBmpData::aAlpha, Value::array({flag(false), flag(false), flag(false), flag(false)}));
    if (isBlockData(parent, WindowData::bClrGrad)) setData(s, WindowData::bClrGrad, getData(parent, WindowData::bClrGrad));
    return border;
}

void loadPictures(Frame& f, const ArgPlaces& at) {
    kLoadBitmaps(f.self(), {f.arg(at.res[0]), f.arg(at.res[1]), f.arg(at.file[0]), f.arg(at.file[1]), f.arg(at.res[2]),
                            f.arg(at.file[2]), f.arg(at.res[3]), f.arg(at.file[3])});
}

// New(nTop, nLeft, nWidth, nHeight, cResName1, cResName2, cBmpFile1, cBmpFile2, bAction, oWnd,
//     cMsg, bWhen, lAdjust, lUpdate, cPrompt, oFont, cResName3, cBmpFile3, lBorder, cLayout,
//     l2007, cResName4, cBmpFile4, lTransparent, cToolTip, lRound)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(10).isObject() ? f.arg(10) : defaultWindow();
    const bool border = setUp(f, kNewArgs, parent), look2007 = f.arg(21).asLogical();
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    int64_t width = rt::lib::intOr(f, 3, 20), height = rt::lib::intOr(f, 4, 20);
    setRectData(s, top, left, top + height - 1, left + width - 1);
    std::string parentClass = parent.isObject() ? rt::className(parent) : std::string();
    bool onBar = parentClass == "TBAR" || parentClass == "TOUTLOOK" || parentClass == "TXBROWSE";
    int64_t style = WS_CHILD | WS_VISIBLE;
    if (border && !look2007) style |= WS_BORDER;
    if (border && !onBar) style |= WS_TABSTOP;
    setData(s, WindowData::nStyle, num(style));
    if (!onBar) setData(s, ControlData::nDlgCode, num(DLGC_WANTARROWS));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::SetColor(s, {getData(parent, WindowData::nClrText), num(GetSysColor(COLOR_BTNFACE))});
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    createOrDefer(s, parent);
    loadPictures(f, kNewArgs);
    return s;
}

// ReDefine(nId, cResName1, cResName2, cBmpFile1, cBmpFile2, cMsg, bAction, oWnd, lAdjust, bWhen,
//          lUpdate, cToolTip, cPrompt, oFont, cResName3, cBmpFile3, lBorder, cLayout, l2007,
//          cResName4, cBmpFile4, lTransparent, lRound): the dialog's control of that id.
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(8).isObject() ? f.arg(8) : defaultWindow();
    setUp(f, kReDefineArgs, parent);
    setData(s, ControlData::nDlgCode, num(DLGC_WANTARROWS));
    sel::SetColor(s, {getData(parent, WindowData::nClrText), num(GetSysColor(COLOR_BTNFACE))});
    loadPictures(f, kReDefineArgs);
    Value idAndParent[] = {f.arg(1), parent};
    sel::Redefine.sendSuper(s, f.methodClass, idAndParent);
    return s;
}

// Click(): nothing but a beep when bWhen says no; ignored while a click is being processed or
// the button is shown pressed. The mark goes however the action ends (an error included).
Value mClick(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, WindowData::bWhen) && !evalIfBlock(s, WindowData::bWhen).asLogical()) {
        MessageBeep(MB_OK);
        return Value();
    }
    if (isOn(s, BtnBmpData::lProcessing) || isOn(s, BtnBmpData::lPressed)) return Value();
    struct Processing {
        const Value& s;
        explicit Processing(const Value& v) : s(v) { setFlag(s, BtnBmpData::lProcessing, true); }
        ~Processing() { setFlag(s, BtnBmpData::lProcessing, false); }
    } mark(s);
    evalIfBlock(s, BtnBmpData::bAction, {s});
    return sel::Click.sendSuper(s, f.methodClass, {});
}

// LButtonDown: the button takes the focus, captures the mouse and shows itself pressed.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, ControlData::lDrag).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    HWND h = windowOf(s);
    SetFocus(h);
    if (GetFocus() == h) {
        SetCapture(h);
        setFlag(s, BtnBmpData::lPressed, true);
        repaintButton(s);
    }
    return num(0);
}

bool over(const Value& s, int64_t row, int64_t col) {
    RECT r{};
    GetClientRect(windowOf(s), &r);
    return row >= 0 && col >= 0 && row < r.bottom && col < r.right;
}

// LButtonUp(nRow, nCol): the capture ends, the button goes up (a toggle stays down); over the
// button the popup opens from its last 13 pixels, elsewhere on it the button clicks.
Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    evalIfBlock(s, WindowData::bLButtonUp, {f.arg(1), f.arg(2), f.arg(3), s});
    HWND h = windowOf(s);
    bool wasPressed = isOn(s, BtnBmpData::lPressed);
    if (GetCapture() == h) ReleaseCapture();
    setFlag(s, BtnBmpData::lPressed, isOn(s, BtnBmpData::lBtnDown));
    repaintButton(s);
    int64_t row = f.arg(1).asInt64(), col = f.arg(2).asInt64();
    if (!wasPressed || !over(s, row, col)) return num(0);
    RECT r{};
    GetClientRect(h, &r);
    if (!getData(s, WindowData::oPopup).isNil() && col >= r.right - kPopupArrowWidth) kShowPopup(s);
    else kClick(s);
    return num(0);
}

// ShowPopup(): the menu (or the block's menu) under the button.
Value mShowPopup(Frame& f) {
    const Value& s = f.self();
    Value popup = getData(s, WindowData::oPopup);
    bool made = popup.deref().isBlock();
    Value menu = made ? rt::runtime().evalBlock(popup, {s}) : popup;
    RECT r{};
    GetWindowRect(windowOf(s), &r);
    MapWindowPoints(nullptr, windowOf(getData(s, WindowData::oWnd)), reinterpret_cast<POINT*>(&r), 2);
    sendIf(menu, sel::Activate, {num(r.bottom), num(std::max<LONG>(r.left, 1)), getData(s, WindowData::oWnd)});
    if (made) sendIf(menu, sel::End);
    return Value();
}

// MouseMove: the first move marks the mouse over the button and asks for the leave notice; a
// pressed button shows itself up while the pointer is off it.
Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!isOn(s, BtnBmpData::lMOver)) {
        setFlag(s, BtnBmpData::lMOver, true);
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, h, 0};
        TrackMouseEvent(&t);
        repaintButton(s);
    }
    const bool held = (f.arg(3).asInt64() & MK_LBUTTON) != 0;
    if (flatButton(s) && !held && !isOn(s, BtnBmpData::lPressed)) {
        showFlatBorder(s, over(s, f.arg(1).asInt64(), f.arg(2).asInt64()));
    } else if (GetCapture() == h && !isOn(s, BtnBmpData::lBtnDown)) {
        bool inside = over(s, f.arg(1).asInt64(), f.arg(2).asInt64());
        if (inside != isOn(s, BtnBmpData::lPressed)) {
            setFlag(s, BtnBmpData::lPressed, inside);
            repaintButton(s);
        }
    }
    if (Value bar = getData(getData(s, WindowData::oWnd), WindowData::oMsgBar); bar.isObject())
        sendIf(bar, sel::SetMsg, {getData(s, WindowData::cMsg)});
    return num(0);
}

Value mMouseLeave(Frame& f) {
    if (flatButton(f.self()) && !isOn(f.self(), BtnBmpData::lPressed)) showFlatBorder(f.self(), false);
    setFlag(f.self(), BtnBmpData::lMOver, false);
    repaintButton(f.self());
    return Value();
}

// KeyChar: Enter and space show the button pressed; the click comes with the key-up.
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    if (key == VK_RETURN || key == VK_SPACE) {
        setFlag(s, BtnBmpData::lPressed, true);
        repaintButton(s);
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    if (msg == WM_KEYUP && isOn(s, BtnBmpData::lPressed) && !isOn(s, BtnBmpData::lBtnDown)) {
        setFlag(s, BtnBmpData::lPressed, false);
        repaintButton(s);
        kClick(s);
        return num(0);
    }
    if (msg == WM_MOUSELEAVE) return mMouseLeave(f);
    return sel::HandleEvent.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

Value mGoUp(Frame& f) {
    setFlag(f.self(), BtnBmpData::lPressed, false);
    setFlag(f.self(), BtnBmpData::lBtnDown, false);
    repaintButton(f.self());
    return Value();
}
Value mGoDown(Frame& f) {
    setFlag(f.self(), BtnBmpData::lPressed, true);
    setFlag(f.self(), BtnBmpData::lBtnDown, true);
    repaintButton(f.self());
    return Value();
}
Value mToggle(Frame& f) {
    bool down = !isOn(f.self(), BtnBmpData::lBtnDown);
    setFlag(f.self(), BtnBmpData::lBtnDown, down);
    setFlag(f.self(), BtnBmpData::lPressed, down);
    repaintButton(f.self());
    return Value();
}
Value mResetBorder(Frame& f) {
    setFlag(f.self(), BtnBmpData::lBorder, false);
    repaintButton(f.self());
    return Value();
}
Value mEraseBkGnd(Frame&) { return num(1); }
Value mCGenPrg(Frame&) {
    return Value::string("\r\n\r\n   DEFINE BTNBMP OF oBar ACTION MsgInfo( \"Not defined yet\" )");
}

Value mSetFile(Frame& f) {
    mFreeBitmaps(f);
    kLoadBitmaps(f.self(), {Value(), Value(), f.arg(1), f.arg(2)});
    repaintButton(f.self());
    return Value();
}

// HasAlpha(hBitmap, nSlot)
Value mHasAlpha(Frame& f) {
    Value has = Value::logical(bitmapHasAlpha(toHandle<HBITMAP>(f.arg(1))));
    if (rt::ArrayData* a = getData(f.self(), BtnBmpData::aAlpha).arr())
        if (Value* cell = a->at(f.arg(2).asInt64())) *cell = has;
    return has;
}

Value mNAlphaLevel(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) setData(s, BtnBmpData::hAlphaLevel, f.arg(1));
    else if (isBlockData(s, BtnBmpData::bAlphaLevel)) setData(s, BtnBmpData::hAlphaLevel, evalIfBlock(s, BtnBmpData::bAlphaLevel, {s}));
    return getData(s, BtnBmpData::hAlphaLevel);
}

// Destroy(): the pictures freed and a popup ended; the window region is the window's since
// SetWindowRgn and goes with it.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    mFreeBitmaps(f);
    if (!getData(s, WindowData::oPopup).deref().isBlock()) sendIf(getData(s, WindowData::oPopup), sel::End);
    setData(s, BtnBmpData::hRgn, num(0));
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

Value mEnd(Frame& f) {
    if (HWND h = windowOf(f.self())) {
        DestroyWindow(h);
        return Value();
    }
    return mDestroy(f);
}

Value mEnableState(Frame& f, bool on) {
    EnableWindow(windowOf(f.self()), on ? TRUE : FALSE);
    setData(f.self(), WindowData::lActive, flag(on));
    repaintButton(f.self());
    return Value();
}
Value mEnable(Frame& f) { return mEnableState(f, true); }
Value mDisable(Frame& f) { return mEnableState(f, false); }

}  // namespace tbtnbmp_local
}  // namespace

void registerTBtnBmp() {
    using namespace tbtnbmp_local;
    rt::ClassBuilder b("TBtnBmp", {"TControl"});
    b.dataList<BtnBmpData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Click", mClick).method("Disable", mDisable).method("Enable", mEnable);
    b.method("End", mEnd).method("EraseBkGnd", mEraseBkGnd).method("FreeBitmaps", mFreeBitmaps).method("GoUp", mGoUp);
    b.method("GoDown", mGoDown).method("ResetBorder", mResetBorder).method("cGenPRG", mCGenPrg);
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("LoadBitmaps", mLoadBitmaps);
    b.method("KeyChar", mKeyChar).method("MouseMove", mMouseMove).method("Destroy", mDestroy);
    b.method("SetFile", mSetFile).method("Toggle", mToggle).method("HandleEvent", mHandleEvent);
    b.method("HasAlpha", mHasAlpha).method("MouseLeave", mMouseLeave).method("ShowPopup", mShowPopup);
    b.method("nAlphaLevel", mNAlphaLevel).method("_nAlphaLevel", mNAlphaLevel);
    addBtnBmpPaintMethods(b);
    addBtnBmpBarMethods(b);
    addBtnBmpFocusMethods(b);
    b.build();
}

rt::Value tbtnbmp::bare() { return bareObject("TBtnBmp"); }

}  // namespace win
