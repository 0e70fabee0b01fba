// TBitmap: a control showing one picture from the resource library or a .bmp file, stretched,
// zoomed or at its own size with scroll bars, optionally transparent; the control owns the
// picture and its palette and enters every picture in the palette list. nX is the picture's
// vertical offset and nY its horizontal one (0 or negative). Scrolling is in tbitmap_scroll.cpp.
#include "source/controls/tbitmap.h"

#include <windows.h>

#include <algorithm>

#include "runtime/lib/trim.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tbitmapdata.h"
#include "source/core/commondialogs.h"
#include "source/core/tcontroldata.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/graphics/bitmaps.h"
#include "source/base/classmake.h"
#include "source/controls/tclipboard.h"
#include "source/graphics/palettelist.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tbitmap_local {
const rt::Selector kGetBitmap("GetBitmap"), kSetBitmap("SetBitmap");

const rt::Selector kLoadBmp("LoadBMP"), kLoadImage("LoadImage"), kHasAlpha("HasAlpha"), kScrollAdjust("ScrollAdjust"), kDefault("Default");

bool fileExists(const std::string& path) {
    DWORD a = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

using rt::lib::trimmed;

// The window whose context a picture is made for: the control's, else its parent's.
HWND contextWindow(const Value& s) {
    HWND h = windowOf(s);
    return h ? h : windowOf(getData(s, WindowData::oWnd));
}

// The picture's {bitmap, palette} read by the rule of the class: a resource wins, else an
// existing file. {0, 0} when nothing was read.
Value readPicture(const Value& s, const Value& res, const std::string& file, bool imageLibrary) {
    if ((res.isString() && !trimmed(res.str()).empty()) || (res.isNumber() && res.asInt64()))
        return loadPaletteBitmap(res);
    if (!fileExists(file)) return Value::array({num(0), num(0)});
    if (imageLibrary) {
        HBITMAP h = loadImageFile(file);
        return Value::array({h ? handleValue(h) : num(0), num(0)});
    }
    gdi::WindowContext dc(contextWindow(s));
    return readPaletteBitmap(dc.get(), Value::string(file));
}

// LoadImage(cResName, cBmpFile) of TBitmap and TImage: on success the names are kept, the old
// picture freed and the new one entered in the palette list; the old one stays otherwise.
Value loadImage(Frame& f, bool imageLibrary) {
    const Value& s = f.self();
    Value res = f.arg(1).isNil() ? getData(s, BitmapData::cResName) : f.arg(1);
    Value file = f.arg(2).isNil() ? getData(s, BitmapData::cBmpFile) : f.arg(2);
    Value pair = readPicture(s, res, trimmed(file.str()), imageLibrary);
    const rt::ArrayData* a = pair.arr();
    bool loaded = a && a->size() == 2 && a->items[0].asInt64() != 0;
    if (loaded) {
        bool fromResource = (res.isString() && !trimmed(res.str()).empty()) || res.isNumber();
        setData(s, BitmapData::cResName, fromResource ? res : Value::string(""));
        setData(s, BitmapData::cBmpFile, fromResource ? Value::string("") : file);
        adoptPicture(s, a->items[0], a->items[1]);
    }
    kHasAlpha(s);
    return flag(loaded);
}

Value mLoadImage(Frame& f) { return loadImage(f, false); }

// ReLoad(cResName, cBmpFile): LoadImage, then scroll bars, offsets and a repaint.
Value reload(const Value& s, const Value& res, const Value& file) {
    Value loaded = kLoadImage(s, {res, file});
    if (loaded.asLogical() && windowOf(s)) {
        kScrollAdjust(s);
        setData(s, BitmapData::nX, num(0));
        setData(s, BitmapData::nY, num(0));
        InvalidateRect(windowOf(s), nullptr, TRUE);
    }
    return loaded;
}

Value mReLoad(Frame& f) { return reload(f.self(), f.arg(1), f.arg(2)); }
Value mSetBmp(Frame& f) { return reload(f.self(), f.arg(1), Value()); }
Value mLoadBmp(Frame& f) {
    Value loaded = reload(f.self(), Value::string(""), Value::string(trimmed(f.arg(1).str())));
    kHasAlpha(f.self());
    return loaded;
}

// LoadFromString(cImage): a whole .bmp file in a string; false (the picture kept) when empty or
// not a bitmap.
Value mLoadFromString(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).str().empty()) return flag(false);
    gdi::WindowContext dc(contextWindow(s));
    Value h = handleValue(bitmapFromImage(dc.get(), f.arg(1).str()));
    if (!h.asInt64()) return flag(false);
    adoptPicture(s, h, num(0));
    kHasAlpha(s);
    return flag(true);
}

Value mLoadFromClipboard(Frame& f) {
    const Value& s = f.self();
    Value clip = clipboard::make({num(CF_BITMAP), f.arg(1)});
    Value h = kGetBitmap(clip);
    if (!h.asInt64()) return flag(false);
    // The clipboard keeps its own bitmap: the control takes a copy it owns.
    Value copy = handleValue(CopyImage(toHandle<HANDLE>(h), IMAGE_BITMAP, 0, 0, 0));
    if (!copy.asInt64()) return flag(false);
    adoptPicture(s, copy, num(0));
    kScrollAdjust(s);
    setData(s, BitmapData::nX, num(0));
    setData(s, BitmapData::nY, num(0));
    return flag(true);
}

Value mCopyToClipboard(Frame& f) {
    Value clip = clipboard::make({num(CF_BITMAP), f.self()});
    return kSetBitmap(clip, {f.self()});
}

// New(nRow, nCol, nWidth, nHeight, cResName, cBmpFile, lNoBorder, oWnd, bLClicked, bRClicked,
//     lScroll, lStretch, oCursor, -, lUpdate, bWhen, lPixel, bValid, lDesign)
Value mNew(Frame& f) {
    const Value& s = f.self();
    initBitmapData(s);
    Value parent = f.arg(8).isObject() ? f.arg(8) : defaultWindow();
    setData(s, WindowData::oWnd, parent);
    setData(s, BitmapData::lScroll, flag(f.arg(11).asLogical()));
    setData(s, BitmapData::lStretch, flag(f.arg(12).asLogical()));
    setData(s, WindowData::bLClicked, f.arg(9));
    setData(s, WindowData::bRClicked, f.arg(10));
    setData(s, WindowData::oCursor, f.arg(13));
    setData(s, ControlData::lUpdate, flag(f.arg(15).asLogical()));
    setData(s, WindowData::bWhen, f.arg(16));
    setData(s, WindowData::bValid, f.arg(18));
    setData(s, WindowData::lDesign, flag(f.arg(19).asLogical()));
    kLoadImage(s, {f.arg(5), f.arg(6)});
    bool named = !f.arg(5).str().empty() || !f.arg(6).str().empty();
    SIZE picture = pictureSize(s);
    RECT area{0, 0, 100, 100};
    if (HWND p = windowOf(parent)) GetClientRect(p, &area);
    auto side = [&](int i, LONG pic, LONG room) {
        if (f.arg(i).isNumber()) return f.arg(i).asInt64();
        return named && pic ? static_cast<int64_t>(std::min(pic, room)) : int64_t{100};
    };
    int64_t width = side(3, picture.cx, area.right), height = side(4, picture.cy, area.bottom);
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    if (!f.arg(17).asLogical()) {
        top *= 14;
        left *= 8;
    }
    setRectData(s, top, left, top + height - 1, left + width - 1);
    int64_t style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
    if (!f.arg(7).asLogical()) style |= WS_BORDER;
    if (f.arg(11).asLogical()) style |= WS_VSCROLL | WS_HSCROLL;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::SetColor(s, {num(GetSysColor(COLOR_WINDOWTEXT)), num(GetSysColor(COLOR_BTNFACE))});
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    createOrDefer(s, parent);
    if (windowOf(s)) kDefault(s);
    return s;
}

// Define(cResName, cBmpFile, oWnd): a picture holder without window.
Value mDefine(Frame& f) {
    const Value& s = f.self();
    initBitmapData(s);
    setData(s, WindowData::hWnd, num(0));
    setData(s, WindowData::oWnd, f.arg(3).isObject() ? f.arg(3) : defaultWindow());
    kLoadImage(s, {f.arg(1), f.arg(2)});
    return s;
}

// ReDefine(nId, cResName, cBmpFile, oWnd, bLClicked, bRClicked, lScroll, lStretch, oCursor, -,
//          lUpdate, bWhen, bValid, lTransparent)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    initBitmapData(s);
    setData(s, BitmapData::lScroll, f.arg(7).isLogical() ? f.arg(7) : Value());
    setData(s, BitmapData::lStretch, flag(f.arg(8).asLogical()));
    setData(s, WindowData::bLClicked, f.arg(5));
    setData(s, WindowData::bRClicked, f.arg(6));
    setData(s, WindowData::oCursor, f.arg(9));
    setData(s, ControlData::lUpdate, flag(f.arg(11).asLogical()));
    setData(s, WindowData::bWhen, f.arg(12));
    setData(s, WindowData::bValid, f.arg(13));
    setData(s, ControlData::lTransparent, flag(f.arg(14).asLogical()));
    kLoadImage(s, {f.arg(2), f.arg(3)});
    Value idAndParent[] = {f.arg(1), f.arg(4)};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndParent);
}

Value mInitiate(Frame& f) {
    sel::Initiate.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    return kDefault(f.self());
}

// Default(): scroll bars as the window has them, the picture entered with the window.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (getData(s, BitmapData::lScroll).isNil())
        setData(s, BitmapData::lScroll, flag(h && (GetWindowLongPtrW(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL))));
    if (getData(s, BitmapData::lScroll).asLogical()) kScrollAdjust(s);
    if (getData(s, BitmapData::hBitmap).asInt64())
        paletteListAdd(h, toHandle<HBITMAP>(getData(s, BitmapData::hBitmap)), toHandle<HPALETTE>(getData(s, BitmapData::hPalette)));
    return Value();
}

Value mCenter(Frame& f) {
    const Value& s = f.self();
    RECT area{};
    GetClientRect(windowOf(getData(s, WindowData::oWnd)), &area);
    int64_t height = getData(s, WindowData::nBottom).asInt64() - getData(s, WindowData::nTop).asInt64() + 1;
    int64_t width = getData(s, WindowData::nRight).asInt64() - getData(s, WindowData::nLeft).asInt64() + 1;
    int64_t top = std::max<int64_t>(0, (area.bottom - height) / 2), left = std::max<int64_t>(0, (area.right - width) / 2);
    setRectData(s, top, left, top + height - 1, left + width - 1);
    if (HWND h = windowOf(s)) MoveWindow(h, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                                        static_cast<int>(height), TRUE);
    return Value();
}

Value mZoom(Frame& f) {
    if (f.arg(1).isNumber()) setData(f.self(), BitmapData::nZoom, f.arg(1));
    return getData(f.self(), BitmapData::nZoom);
}

// nWidth / nHeight: the picture's size times the zoom (the control's own size while dragged).
Value zoomedSide(Frame& f, bool width) {
    const Value& s = f.self();
    SIZE p = pictureSize(s);
    return num(static_cast<int64_t>((width ? p.cx : p.cy) * getData(s, BitmapData::nZoom).asDouble()));
}
Value mNWidth(Frame& f) {
    if (getData(f.self(), ControlData::lDrag).asLogical()) return sel::nWidth.sendSuper(f.self(), f.methodClass, {});
    return zoomedSide(f, true);
}
Value mNHeight(Frame& f) {
    if (getData(f.self(), ControlData::lDrag).asLogical()) return sel::nHeight.sendSuper(f.self(), f.methodClass, {});
    return zoomedSide(f, false);
}

// EraseBkGnd(hDC): the erase block, else nothing erased under a picture, else the brush.
Value mEraseBkGnd(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, WindowData::bEraseBkGnd)) return evalIfBlock(s, WindowData::bEraseBkGnd, {f.arg(1)});
    if (getData(s, BitmapData::hBitmap).asInt64()) return num(1);
    return fillWithBrush(s, toHandle<HDC>(f.arg(1))) ? num(1) : Value();
}

// Command(nWParam, nLParam): the click message to the control that sent the command (the whole
// handle: a 64-bit window handle does not fit a word).
Value mCommand(Frame& f) {
    if (HWND from = toHwnd(f.arg(2))) SendMessageW(from, 2048, 0, 0);
    return num(0);
}

Value mGotFocus(Frame& f) {
    Value r = sel::GotFocus.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    paletteListSetForeground(toHandle<HBITMAP>(getData(f.self(), BitmapData::hBitmap)),
                             toHandle<HPALETTE>(getData(f.self(), BitmapData::hPalette)));
    return r;
}

Value mSetFore(Frame& f) {
    return paletteListSetForeground(toHandle<HBITMAP>(getData(f.self(), BitmapData::hBitmap)),
                                    toHandle<HPALETTE>(getData(f.self(), BitmapData::hPalette)));
}

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    if (msg == WM_MOUSELEAVE) {
        int64_t l = f.arg(3).asInt64();
        return evalIfBlock(s, BitmapData::bMLeave, {num(signedWord(hiWord(l))), num(signedWord(loWord(l))), f.arg(2), s});
    }
    if (msg == WM_NCHITTEST) return Value();
    return sel::HandleEvent.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// Inspect(cData): for "cBmpFile" a block that asks for a .bmp file and loads it; nil otherwise.
Value mInspect(Frame& f) {
    if (!f.arg(1).isString() || lstrcmpiA(f.arg(1).str().c_str(), "cBmpFile") != 0) return Value();
    Value self = f.self();
    return rt::nativeBlock(
        [self](Frame&) {
            const std::string file = chooseFile({.filterOrName = "*.bmp|*.bmp", .title = "Select a BMP file"});
            if (!file.empty()) kLoadBmp(self, {Value::string(file)});
            return Value();
        },
        "bInspect");
}

Value mMouseLeave(Frame& f) {
    return evalIfBlock(f.self(), BitmapData::bMLeave, {f.arg(1), f.arg(2), f.arg(3), f.self()});
}

Value mHasAlpha(Frame& f) {
    const Value& s = f.self();
    setData(s, BitmapData::lHasAlpha, Value::logical(bitmapHasAlpha(toHandle<HBITMAP>(getData(s, BitmapData::hBitmap)))));
    return getData(s, BitmapData::lHasAlpha);
}

Value mNAlphaLevel(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) setData(s, BitmapData::hAlphaLevel, f.arg(1));
    else if (isBlockData(s, BitmapData::bAlphaLevel)) setData(s, BitmapData::hAlphaLevel, evalIfBlock(s, BitmapData::bAlphaLevel, {s}));
    return getData(s, BitmapData::hAlphaLevel);
}

// Destroy(): the picture and palette freed, then the window (a holder: its brush).
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    adoptPicture(s, num(0), num(0));
    if (!windowOf(s)) return sendIf(getData(s, WindowData::oBrush), sel::End);
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

Value mEnd(Frame& f) {
    if (!windowOf(f.self())) return mDestroy(f);
    return sel::End.sendSuper(f.self(), f.methodClass, {});
}

Value mReSize(Frame& f) {
    kScrollAdjust(f.self());
    return sel::ReSize.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
}

}  // namespace tbitmap_local
}  // namespace

void initBitmapData(const Value& s) {
    for (BitmapData d : {BitmapData::nX, BitmapData::nY, BitmapData::nOldX, BitmapData::nOldY, BitmapData::hBitmap,
                         BitmapData::hPalette})
        setData(s, d, num(0));
    setData(s, BitmapData::aHotAreas, Value::array());
    setData(s, BitmapData::nVStep, num(1));
    setData(s, BitmapData::nHStep, num(1));
    setData(s, BitmapData::nZoom, num(1));
    setData(s, BitmapData::hAlphaLevel, num(255));
}

void adoptPicture(const Value& s, const Value& bitmap, const Value& palette) {
    Value oldBitmap = getData(s, BitmapData::hBitmap), oldPalette = getData(s, BitmapData::hPalette);
    if (oldBitmap.asInt64() || oldPalette.asInt64()) freePaletteBitmap(oldBitmap, oldPalette);
    setData(s, BitmapData::hBitmap, bitmap.asInt64() ? bitmap : num(0));
    setData(s, BitmapData::hPalette, palette.asInt64() ? palette : num(0));
    if (bitmap.asInt64())
        paletteListAdd(windowOf(s), toHandle<HBITMAP>(bitmap), toHandle<HPALETTE>(getData(s, BitmapData::hPalette)));
}

SIZE pictureSize(const Value& s) {
    BITMAP bm{};
    HBITMAP h = toHandle<HBITMAP>(getData(s, BitmapData::hBitmap));
    if (!h || !GetObjectW(h, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

Value loadImageWith(Frame& f, bool imageLibrary) { return tbitmap_local::loadImage(f, imageLibrary); }

void addBitmapScrollMethods(rt::ClassBuilder& b);   // tbitmap_scroll.cpp
void addBitmapPaintMethods(rt::ClassBuilder& b);    // tbitmap_paint.cpp

void registerTBitmap() {
    using namespace tbitmap_local;
    rt::ClassBuilder b("TBitmap", {"TControl"});
    b.dataList<BitmapData>();
    b.classData("lRegistered", "Logical");
    std::vector<Value> props;
    for (const char* p : {"cBmpFile", "lStretch", "nTop", "nLeft", "nWidth", "nHeight", "nZoom"}) props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    b.method("New", mNew).method("Define", mDefine).method("ReDefine", mReDefine).method("Center", mCenter);
    b.method("CopyToClipboard", mCopyToClipboard).method("Destroy", mDestroy).method("EraseBkGnd", mEraseBkGnd);
    b.method("Zoom", mZoom).method("Command", mCommand).method("Default", mDefault).method("GotFocus", mGotFocus);
    b.method("End", mEnd).method("HandleEvent", mHandleEvent).method("LoadFromClipboard", mLoadFromClipboard);
    b.method("LoadFromString", mLoadFromString).method("LoadImage", mLoadImage).method("ReLoad", mReLoad);
    b.method("ReSize", mReSize).method("SetBMP", mSetBmp).method("SetFore", mSetFore).method("LoadBMP", mLoadBmp);
    b.method("Initiate", mInitiate).method("nHeight", mNHeight).method("nWidth", mNWidth);
    b.method("HasAlpha", mHasAlpha).method("nAlphaLevel", mNAlphaLevel).method("_nAlphaLevel", mNAlphaLevel);
    b.method("MouseLeave", mMouseLeave).method("Inspect", mInspect);
    addBitmapScrollMethods(b);
    addBitmapPaintMethods(b);
    b.build();
}

rt::Value tbitmap::make(NewArgs newArgs) { return newObjectOf("TBitmap", newArgs); }
rt::Value tbitmap::bare() { return bareObject("TBitmap"); }

}  // namespace win
