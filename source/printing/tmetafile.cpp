// TMetaFile: the control that draws one spooled page file scaled into its rectangle, the whole
// page or, zoomed, the part of it from its origin. The page is read on first paint: turned into
// an enhanced metafile, else loaded as a plain one. A page file that has vanished is told once
// per control (an alert inside a paint would repaint and tell again without end); the page is
// then drawn empty.
#include <windows.h>

#include <algorithm>
#include <string>

#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/handles.h"
#include "source/printing/previewstate.h"
#include "source/printing/tmetafiledata.h"
#include "source/winapi/gdi.h"
#include "source/winapi/pageplay.h"
#include "source/graphics/tbrush.h"
#include "source/printing/tmetafile.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tmetafile_local {

using D = MetaFileData;

// Posted to the control to tell of its vanished page once the paint is over.
constexpr UINT kMsgTellMissingPage = WM_APP + 0x51;

int64_t dataInt(const Value& s, D d) { return getData(s, d).asInt64(); }
void setInt(const Value& s, D d, int64_t n) { setData(s, d, num(n)); }

std::string caption(const Value& s) {
    Value c = getData(s, WindowData::cCaption);
    return c.isString() ? c.str() : std::string();
}

bool fileExists(const std::string& file) {
    return !file.empty() && GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Releases the loaded page (enhanced or plain).
void releasePage(const Value& s) {
    if (Value h = getData(s, D::hMeta); h.asInt64()) {
        if (getData(s, D::lEMF).asLogical()) DeleteEnhMetaFile(toHandle<HENHMETAFILE>(h));
        else DeleteMetaFile(toHandle<HMETAFILE>(h));
    }
    setInt(s, D::hMeta, 0);
}

// Loads the caption's page file when none is loaded. A spooled page is a Windows metafile in
// the printer's device units: played as it is, under the control's mapping, every record lands
// where it was written (its enhanced conversion carries the display's frame instead). lEMF
// turns off for such a page.
void loadPage(const Value& s) {
    if (dataInt(s, D::hMeta)) return;
    const std::string file = caption(s);
    if (!fileExists(file)) return;
    if (HMETAFILE wmf = GetMetaFileA(file.c_str())) {
        setData(s, D::lEMF, flag(false));
        setData(s, D::hMeta, handleValue(wmf));
    } else if (HENHMETAFILE emf = GetEnhMetaFileA(file.c_str())) {
        setData(s, D::lEMF, flag(true));
        setData(s, D::hMeta, handleValue(emf));
    }
}

void repaint(const Value& s) {
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, TRUE);
}

// The shadow on the parent: 5 pixels along the bottom (from 5 in) and the right edge (from 5 down).
void drawShadow(const Value& s) {
    HWND h = windowOf(s), parent = GetParent(h);
    if (!h || !parent || !getData(s, D::lShadow).asLogical() || !IsWindowVisible(h)) return;
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    gdi::WindowContext dc(parent);
    gdi::Pen pen(CreatePen(PS_SOLID, 5, RGB(64, 64, 64)));
    gdi::Selection keep(dc, pen);
    MoveToEx(dc, r.left + 5, r.bottom + 2, nullptr);
    LineTo(dc, r.right + 2, r.bottom + 2);
    MoveToEx(dc, r.right + 2, r.top + 5, nullptr);
    LineTo(dc, r.right + 2, r.bottom + 2);
}

// The page drawn in `dc` over `client`: the logical extent from the origin onto the control.
void drawPage(const Value& s, HDC dc, const RECT& client) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Value h = getData(s, D::hMeta);
    if (!h.asInt64()) return;
    const bool emf = getData(s, D::lEMF).asLogical();
    const int w = client.right - (emf ? 6 : 0), hgt = client.bottom - (emf ? 2 : 0);
    if (w <= 0 || hgt <= 0) return;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, static_cast<int>(dataInt(s, D::nXorig)), static_cast<int>(dataInt(s, D::nYorig)), nullptr);
    SetWindowExtEx(dc, std::max<int>(1, static_cast<int>(dataInt(s, D::nWidth))),
                   std::max<int>(1, static_cast<int>(dataInt(s, D::nHeight))), nullptr);
    SetViewportExtEx(dc, w, hgt, nullptr);
    if (emf) pageplay::playAtNaturalSize(dc, toHandle<HENHMETAFILE>(h));
    else PlayMetaFile(dc, toHandle<HMETAFILE>(h));
    RestoreDC(dc, saved);
}

// New(nTop, nLeft, nWidth = 100, nHeight = 100, cFile, oWnd, nClrFore, nClrBack, nLogWidth, nLogHeight)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    const int64_t width = rt::lib::intOr(f, 3, 100), height = rt::lib::intOr(f, 4, 100);
    Value parent = f.arg(6).isObject() ? f.arg(6) : defaultWindow();
    setData(s, WindowData::oWnd, parent);
    setRectData(s, top, left, top + height - 1, left + width - 1);
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS));
    setData(s, WindowData::nId, sel::GetNewId(s));
    setData(s, ControlData::nDlgCode, num(DLGC_WANTALLKEYS));
    const std::string file = rt::lib::textOr(f, 5);
    setData(s, WindowData::cCaption, Value::string(fileExists(file) ? file : std::string()));
    const int64_t logW = rt::lib::intOr(f, 9, width), logH = rt::lib::intOr(f, 10, height);
    for (auto [d, v] : {std::pair{D::nWidth, logW}, {D::nHeight, logH}, {D::nLogWidth, logW}, {D::nLogHeight, logH},
                        {D::nXZoom, int64_t{2}}, {D::nYZoom, int64_t{4}}, {D::nXorig, int64_t{0}}, {D::nYorig, int64_t{0}}})
        setInt(s, d, v);
    setData(s, D::oPen, pen::make({num(PS_SOLID), num(5), num(RGB(64, 64, 64))}));
    sel::SetColor(s, {rt::lib::valueOr(f, 7, num(RGB(0, 0, 0))), rt::lib::valueOr(f, 8, num(RGB(255, 255, 255)))});
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS)});
    createOrDefer(s, parent);
    return s;
}

// Redefine(nId, cFile, oWnd, nClrFore, nClrBack)
Value mRedefine(Frame& f) {
    const Value& s = f.self();
    const std::string file = rt::lib::textOr(f, 2);
    setData(s, WindowData::cCaption, Value::string(fileExists(file) ? file : std::string()));
    for (D d : {D::nXorig, D::nYorig}) setInt(s, d, 0);
    setInt(s, D::nXZoom, 2);
    setInt(s, D::nYZoom, 4);
    setData(s, D::oPen, pen::make({num(PS_SOLID), num(5), num(RGB(64, 64, 64))}));
    sel::SetColor(s, {rt::lib::valueOr(f, 4, num(RGB(0, 0, 0))), rt::lib::valueOr(f, 5, num(RGB(255, 255, 255)))});
    Value idAndParent[] = {f.arg(1), f.arg(3)};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndParent);
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

Value mPaint(Frame& f) {
    const Value& s = f.self();
    loadPage(s);
    const std::string file = caption(s);
    if (!dataInt(s, D::hMeta) && !file.empty() && !getData(s, D::lMissingTold).asLogical()) {
        setData(s, D::lMissingTold, flag(true));
        // Told after the paint: an alert inside it would repaint the page below and tell again.
        PostMessageW(windowOf(s), kMsgTellMissingPage, 0, 0);
    }
    drawShadow(s);
    return paintBuffered(s, [&](HDC dc, const RECT& client) { drawPage(s, dc, client); });
}

Value mHandleEvent(Frame& f) {
    if (f.arg(1).asInt64() == kMsgTellMissingPage) {
        tellPreview("Could not find the Metafile,\r\nplease check your TEMP environment variable", "Alert", false);
        return num(0);
    }
    return sel::HandleEvent.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mShadow(Frame& f) {
    drawShadow(f.self());
    return Value();
}

// SetFile(cFile): the caption names the file when it exists, else nothing; the page is released.
Value mSetFile(Frame& f) {
    const Value& s = f.self();
    const std::string file = rt::lib::textOr(f, 1);
    releasePage(s);
    setData(s, WindowData::cCaption, Value::string(fileExists(file) ? file : std::string()));
    if (HWND h = windowOf(s)) SetWindowTextA(h, caption(s).c_str());
    repaint(s);
    return Value();
}

double dataNum(const Value& s, D d) { return getData(s, d).asDouble(); }

Value mZoomIn(Frame& f) {
    const Value& s = f.self();
    if (getData(s, D::lZoom).asLogical()) return Value();
    const double w = dataNum(s, D::nWidth), h = dataNum(s, D::nHeight);
    const double xz = std::max(0.01, dataNum(s, D::nXZoom)), yz = std::max(0.01, dataNum(s, D::nYZoom));
    setInt(s, D::nWidthori, dataInt(s, D::nWidth));
    setInt(s, D::nHeightori, dataInt(s, D::nHeight));
    if (w > h) {
        setInt(s, D::nHeight, static_cast<int64_t>(h / (yz * 0.61)));
        setInt(s, D::nWidth, static_cast<int64_t>(dataNum(s, D::nLogHeight) * 600.0 / 800.0 / xz * 1.7));
    } else {
        setInt(s, D::nWidth, static_cast<int64_t>(w / (xz * 1.0019)));
        setInt(s, D::nHeight, static_cast<int64_t>(h / (yz * 1.0019)));
    }
    setData(s, D::lZoom, flag(true));
    repaint(s);
    return Value();
}

Value mZoomOut(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, D::lZoom).asLogical()) return Value();
    setInt(s, D::nWidth, dataInt(s, D::nWidthori));
    setInt(s, D::nHeight, dataInt(s, D::nHeightori));
    setInt(s, D::nXorig, 0);
    setInt(s, D::nYorig, 0);
    setData(s, D::lZoom, flag(false));
    repaint(s);
    return Value();
}

// SetZoomFactor(nX, nY): zoomed, the shown extent follows the new factors.
Value mSetZoomFactor(Frame& f) {
    const Value& s = f.self();
    const double nx = std::max(0.01, rt::lib::numberOr(f, 1, 2)), ny = std::max(0.01, rt::lib::numberOr(f, 2, 4));
    if (getData(s, D::lZoom).asLogical()) {
        setInt(s, D::nWidth, static_cast<int64_t>(dataNum(s, D::nWidth) * dataNum(s, D::nXZoom) / nx));
        setInt(s, D::nHeight, static_cast<int64_t>(dataNum(s, D::nHeight) * dataNum(s, D::nYZoom) / ny));
    }
    setData(s, D::nXZoom, Value::number(nx, 4));
    setData(s, D::nYZoom, Value::number(ny, 4));
    repaint(s);
    return Value();
}

Value mSetOrg(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) setInt(s, D::nXorig, f.arg(1).asInt64());
    if (f.arg(2).isNumber()) setInt(s, D::nYorig, f.arg(2).asInt64());
    repaint(s);
    return Value();
}

// MouseWheel(nKeys, nDelta, nX, nY): to bMouseWheel.
Value mMouseWheel(Frame& f) {
    return evalIfBlock(f.self(), WindowData::bMouseWheel, {f.arg(1), f.arg(2), f.arg(3), f.arg(4)});
}

// SetCoors(oRect or {top, left, bottom, right}): the first height-to-width ratio is kept.
Value mSetCoors(Frame& f) {
    const Value& s = f.self();
    int64_t r[4] = {};
    if (const rt::ArrayData* a = f.arg(1).arr(); a && a->size() >= 4) {
        for (int i = 0; i < 4; ++i) r[i] = a->items[i].asInt64();
    } else if (f.arg(1).isObject()) {
        r[0] = getData(f.arg(1), RectData::nTop).asInt64();
        r[1] = getData(f.arg(1), RectData::nLeft).asInt64();
        r[2] = getData(f.arg(1), RectData::nBottom).asInt64();
        r[3] = getData(f.arg(1), RectData::nRight).asInt64();
    }
    const int64_t w = r[3] - r[1], h = r[2] - r[0];
    if (!dataInt(s, D::nVRatio) && w > 0) setData(s, D::nVRatio, Value::number(static_cast<double>(h) / static_cast<double>(w), 4));
    setRectData(s, r[0], r[1], r[2], r[3]);
    if (HWND hw = windowOf(s)) MoveWindow(hw, static_cast<int>(r[1]), static_cast<int>(r[0]), static_cast<int>(w),
                                          static_cast<int>(h), TRUE);
    return Value();
}

Value mEnd(Frame& f) {
    const Value& s = f.self();
    releasePage(s);
    sendIf(getData(s, D::oPen), sel::End);
    setData(s, D::oPen, Value());
    return sel::End.sendSuper(s, f.methodClass, {});
}

}  // namespace tmetafile_local
}  // namespace

void registerTMetaFile() {
    using namespace tmetafile_local;
    rt::ClassBuilder b("TMetaFile", {"TControl"});
    b.dataList<MetaFileData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("Redefine", mRedefine).method("Display", mDisplay);
    b.method("Paint", mPaint).method("HandleEvent", mHandleEvent).method("SetFile", mSetFile).method("Shadow", mShadow);
    b.method("End", mEnd).method("ZoomIn", mZoomIn).method("ZoomOut", mZoomOut).method("SetZoomFactor", mSetZoomFactor);
    b.method("SetOrg", mSetOrg).method("MouseWheel", mMouseWheel).method("SetCoors", mSetCoors);
    b.build();
}

rt::Value tmetafile::make(NewArgs newArgs) { return newObjectOf("TMetaFile", newArgs); }

}  // namespace win
