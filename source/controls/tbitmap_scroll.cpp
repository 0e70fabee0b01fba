// TBitmap's scrolling: offsets nX (vertical) and nY (horizontal) between 0 and minus the part
// of the picture that does not fit the visible (client) area, so that scrolled to the end the
// picture's last row or column ends the visible area; child controls follow the picture.
#include <windows.h>

#include <algorithm>

#include "source/base/prelude.h"
#include "source/controls/tbitmap.h"
#include "source/controls/tbitmapdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win {

namespace {
namespace tbitmap_scroll_local {

// One direction of scrolling.
struct Axis {
    BitmapData offset, oldOffset, step;
    int bar;
    bool vertical;
};
constexpr Axis kVertical{BitmapData::nX, BitmapData::nOldX, BitmapData::nVStep, SB_VERT, true};
constexpr Axis kHorizontal{BitmapData::nY, BitmapData::nOldY, BitmapData::nHStep, SB_HORZ, false};

int64_t pictureSide(const Value& s, const Axis& a) {
    SIZE p = pictureSize(s);
    return a.vertical ? p.cy : p.cx;
}

int64_t visibleSide(const Value& s, const Axis& a) {
    RECT r{};
    GetClientRect(windowOf(s), &r);
    return a.vertical ? r.bottom : r.right;
}

// What does not fit: how far the offset may go below 0.
int64_t extra(const Value& s, const Axis& a) { return std::max<int64_t>(0, pictureSide(s, a) - visibleSide(s, a)); }

int64_t stepOf(const Value& s, const Axis& a) { return std::max<int64_t>(1, getData(s, a.step).asInt64()); }

// Moves the picture to `offset` (clamped), the bar and the child controls with it.
void moveTo(const Value& s, const Axis& a, int64_t offset) {
    offset = std::clamp<int64_t>(offset, -extra(s, a), 0);
    int64_t old = getData(s, a.offset).asInt64();
    setData(s, a.oldOffset, num(old));
    setData(s, a.offset, num(offset));
    HWND h = windowOf(s);
    if (!h) return;
    SetScrollPos(h, a.bar, static_cast<int>(-offset / stepOf(s, a)), TRUE);
    if (offset == old) return;
    InvalidateRect(h, nullptr, FALSE);
    const rt::ArrayData* children = getData(s, WindowData::aControls).arr();
    for (size_t i = 0; children && i < children->size(); ++i) {
        HWND c = windowOf(children->items[i]);
        RECT r{};
        if (!c || !GetWindowRect(c, &r)) continue;
        MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
        int dy = a.vertical ? static_cast<int>(offset - old) : 0, dx = a.vertical ? 0 : static_cast<int>(offset - old);
        SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int64_t offsetOf(const Value& s, const Axis& a) { return getData(s, a.offset).asInt64(); }

void lineForward(const Value& s, const Axis& a) { moveTo(s, a, offsetOf(s, a) - stepOf(s, a)); }
void lineBack(const Value& s, const Axis& a) { moveTo(s, a, offsetOf(s, a) + stepOf(s, a)); }
void pageForward(const Value& s, const Axis& a) { moveTo(s, a, offsetOf(s, a) - visibleSide(s, a)); }
void pageBack(const Value& s, const Axis& a) { moveTo(s, a, offsetOf(s, a) + visibleSide(s, a)); }

// A scroll-bar message: nil for the codes that do not move the picture.
Value scrolled(const Value& s, const Axis& a, int64_t code) {
    switch (code) {
        case SB_LINEUP: lineBack(s, a); break;
        case SB_LINEDOWN: lineForward(s, a); break;
        case SB_PAGEUP: pageBack(s, a); break;
        case SB_PAGEDOWN: pageForward(s, a); break;
        case SB_TOP: moveTo(s, a, 0); break;
        case SB_BOTTOM: moveTo(s, a, -extra(s, a)); break;
        default: return Value();
    }
    return num(0);
}

Value mScrollUp(Frame& f) { lineForward(f.self(), kVertical); return Value(); }
Value mScrollDown(Frame& f) { lineBack(f.self(), kVertical); return Value(); }
Value mScrollLeft(Frame& f) { lineForward(f.self(), kHorizontal); return Value(); }
Value mScrollRight(Frame& f) { lineBack(f.self(), kHorizontal); return Value(); }
Value mPageUp(Frame& f) { pageBack(f.self(), kVertical); return Value(); }
Value mPageDown(Frame& f) { pageForward(f.self(), kVertical); return Value(); }
Value mPageLeft(Frame& f) { pageBack(f.self(), kHorizontal); return Value(); }
Value mPageRight(Frame& f) { pageForward(f.self(), kHorizontal); return Value(); }
Value mVScroll(Frame& f) { return scrolled(f.self(), kVertical, loWord(f.arg(1).asInt64())); }
Value mHScroll(Frame& f) { return scrolled(f.self(), kHorizontal, loWord(f.arg(1).asInt64())); }
Value mNXExtra(Frame& f) { return num(extra(f.self(), kVertical)); }
Value mNYExtra(Frame& f) { return num(extra(f.self(), kHorizontal)); }

// KeyDown(nKey): with scroll bars the arrows and page keys move the picture.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, BitmapData::lScroll).asLogical()) {
        switch (f.arg(1).asInt64()) {
            case VK_UP: lineBack(s, kVertical); return num(0);
            case VK_DOWN: lineForward(s, kVertical); return num(0);
            case VK_PRIOR: pageBack(s, kVertical); return num(0);
            case VK_NEXT: pageForward(s, kVertical); return num(0);
        }
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// ScrollAdjust(): a bar for each direction the picture does not fit (none when stretched);
// twice, since a bar that appears narrows the other direction's visible side.
Value mScrollAdjust(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h || !getData(s, BitmapData::lScroll).asLogical()) return Value();
    bool stretched = getData(s, BitmapData::lStretch).asLogical();
    for (int pass = 0; pass < 2; ++pass)
        for (const Axis& a : {kVertical, kHorizontal}) {
            int64_t more = stretched ? 0 : extra(s, a);
            SetScrollRange(h, a.bar, 0, static_cast<int>(more / stepOf(s, a)), TRUE);
            if (!more) setData(s, a.offset, num(0));
            if (!offsetOf(s, a)) SetScrollPos(h, a.bar, 0, TRUE);
        }
    return Value();
}

// AdjControls(): the children already follow every move (moveTo); kept for callers.
Value mAdjControls(Frame&) { return Value(); }

}  // namespace tbitmap_scroll_local
}  // namespace

void addBitmapScrollMethods(rt::ClassBuilder& b) {
    using namespace tbitmap_scroll_local;
    b.method("AdjControls", mAdjControls).method("KeyDown", mKeyDown).method("PageUp", mPageUp);
    b.method("PageDown", mPageDown).method("PageLeft", mPageLeft).method("PageRight", mPageRight);
    b.method("ScrollAdjust", mScrollAdjust).method("ScrollUp", mScrollUp).method("ScrollLeft", mScrollLeft);
    b.method("ScrollDown", mScrollDown).method("ScrollRight", mScrollRight).method("nXExtra", mNXExtra);
    b.method("nYExtra", mNYExtra).method("VScroll", mVScroll).method("HScroll", mHScroll);
}

}  // namespace win
