// TGroup: the group frame ("BUTTON", group box) with its caption; a transparent one shows the
// owner's brush through it.
#include <windows.h>

#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tbrush.h"

namespace win {

namespace {
namespace tgroup_local {

// Sends the stored text and pane colours back through SetColor with a NULL brush, so both
// constructors call it only after setColours; run earlier, it would pass on colours not yet
// settled.
void useNullBrush(const Value& s) {
    sel::SetColor(s, {getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane),
                      brush::make({Value::string("NULL")})});
}

// New(nTop, nLeft, nBottom, nRight, cCaption, oWnd, nClrText, nClrBack, lPixel, lDesign, oFont, lTransparent)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // Arguments of the wrong kinds end the constructor with nil instead of the object, before any
    // data is set.
    if (!argsOfKinds(f, "NEW", "NNNNCONNLLOL")) return Value();
    Value owner = ownerArg(f, 6);
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::cCaption, f.arg(5).isString() ? f.arg(5) : Value::string(""));
    holdFont(s, f.arg(11));
    setData(s, WindowData::lDesign, flag(flagArg(f, 10)));
    setData(s, ControlData::lTransparent, flag(flagArg(f, 12)));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0), bottom = rt::lib::intOr(f, 3, 3),
            right = rt::lib::intOr(f, 4, 3);
    // Without lPixel the coordinates are rows of 14 pixels and columns of 7, and the defaults are
    // scaled too: an omitted bottom and right of 3 become 42 and 21, but stay 3 pixels when lPixel
    // is on.
    if (!flagArg(f, 9)) {
        top *= 14;
        bottom *= 14;
        left *= 7;
        right *= 7;
    }
    setRectData(s, top, left, bottom, right);
    int64_t style = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    if (flagArg(f, 10)) style |= WS_TABSTOP | WS_CLIPSIBLINGS;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    // A pane colour that is not a number falls back to the owner's, so the frame blends with the
    // window it sits on.
    setColours(s, owner, f.arg(7), f.arg(8).isNumber() ? f.arg(8) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    if (flagArg(f, 12)) useNullBrush(s);
    joinOwner(s, owner, "BUTTON");
    return s;
}

// ReDefine(nId, cCaption, oWnd, nClrText, nClrBack, oFont, lTransparent)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NCONNOL")) return Value();
    Value owner = ownerArg(f, 3);
    // Stored as given, so an omitted caption stays nil here, where New stores an empty string.
    setData(s, WindowData::cCaption, f.arg(2));
    holdFont(s, f.arg(6));
    setData(s, ControlData::lTransparent, flag(flagArg(f, 7)));
    setColours(s, owner, f.arg(4), f.arg(5).isNumber() ? f.arg(5) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    if (flagArg(f, 7)) useNullBrush(s);
    // A missing id is replaced by a fresh one, as in New; the base Redefine receives only the id
    // and the owner, the rest being already in the object's data.
    Value idAndOwner[] = {f.arg(1).isNumber() ? f.arg(1) : sel::GetNewId(s), owner};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mInitiate(Frame& f) {
    const Value& s = f.self();
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    writeOrReadCaption(s);
    return Value();
}

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    // A native group box answers this hit test as transparent, which lets the mouse through to
    // what lies beneath. While lDrag is on, DefWindowProcW answers instead, so the frame itself
    // receives the mouse.
    if (msg == WM_NCHITTEST && getData(s, ControlData::lDrag).asLogical())
        return num(DefWindowProcW(windowOf(s), WM_NCHITTEST, static_cast<WPARAM>(f.arg(2).asInt64()),
                                  static_cast<LPARAM>(f.arg(3).asInt64())));
    Value answer = sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
    // The control handles the change of its cues first; then the owner's whole client area is
    // invalidated with erasing, so the background behind the frame is painted anew.
    if (msg == WM_UPDATEUISTATE)
        if (HWND owner = windowOf(getData(s, WindowData::oWnd))) InvalidateRect(owner, nullptr, TRUE);
    return answer;
}

// EraseBkGnd(hDC): in a dialog the base erases; else bEraseBkGnd, else the owner's brush (its
// pattern lined up with the owner's) for a transparent frame, its own otherwise.
Value mEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    Value owner = getData(s, WindowData::oWnd);
    // The class name is compared exactly, so an owner of a class derived from TDIALOG takes the
    // path below.
    if (owner.isObject() && rt::className(owner) == "TDIALOG") return sel::EraseBkGnd.sendSuper(s, f.methodClass, allArgs(f));
    if (isBlockData(s, WindowData::bEraseBkGnd)) return evalIfBlock(s, WindowData::bEraseBkGnd, {f.arg(1)});
    bool transparent = getData(s, ControlData::lTransparent).asLogical();
    Value brush = transparent ? getData(owner, WindowData::oBrush) : getData(s, WindowData::oBrush);
    HBRUSH fill = toHandle<HBRUSH>(sendIf(brush, sel::hBrush));
    HDC dc = toHandle<HDC>(f.arg(1));
    HWND h = windowOf(s);
    if (!fill || !dc || !h) return num(0);
    // The origin must be set before the fill. With nLeft 20 and a pattern 8 wide, x is 8 - 20 =
    // -12, which is 8 in the owner's coordinates: a tile boundary, so the pattern runs on without
    // a seam.
    if (HBITMAP pattern = toHandle<HBITMAP>(getData(brush, BrushData::hBitmap))) {
        BITMAP info{};
        GetObjectW(pattern, sizeof info, &info);
        SetBrushOrgEx(dc, info.bmWidth - static_cast<int>(getData(s, WindowData::nLeft).asInt64()),
                      info.bmHeight - static_cast<int>(getData(s, WindowData::nTop).asInt64()), nullptr);
    }
    RECT r{};
    GetClientRect(h, &r);
    FillRect(dc, &r, fill);
    return num(0);
}

// Nothing needs registering, since BUTTON is a window class the system provides.
Value mRegister(Frame&) { return flag(true); }

}  // namespace tgroup_local
}  // namespace

void registerTGroup() {
    using namespace tgroup_local;
    rt::ClassBuilder b("TGroup", {"TControl"});
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("HandleEvent", mHandleEvent);
    b.method("EraseBkGnd", mEraseBkGnd).method("cToChar", buttonClassRecord).method("Register", mRegister);
    b.build();
}

}  // namespace win
