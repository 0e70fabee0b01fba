// TImage: a TBitmap whose files are read by the image library (any format it knows, without
// palette) and whose picture can be saved in another format.
#include <windows.h>

#include <optional>

#include "source/base/prelude.h"
#include "source/controls/tbitmap.h"
#include "source/controls/tbitmapdata.h"
#include "source/controls/timagedata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/controls/timage.h"
#include "source/base/classmake.h"
#include "source/graphics/bitmaps.h"

namespace win {

namespace {
namespace timage_local {

const rt::Selector kHasAlpha("HasAlpha"), kLoadImage("LoadImage");

Value mNew(Frame& f) {
    sel::New.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    setData(f.self(), ImageData::nProgress, num(1));
    return f.self();
}

// Define(cResName, cFile, oWnd): a holder without window, its file read by the image library.
Value mDefine(Frame& f) {
    const Value& s = f.self();
    initBitmapData(s);
    setData(s, WindowData::hWnd, num(0));
    setData(s, WindowData::oWnd, f.arg(3));
    kLoadImage(s, {f.arg(1), f.arg(2)});
    return s;
}

Value mLoadImage(Frame& f) { return loadImageWith(f, true); }

// LoadFromMemory(cImage): the old picture kept when the data is no picture.
Value mLoadFromMemory(Frame& f) {
    const Value& s = f.self();
    std::optional<int> format;
    Value h = handleValue(loadImageFromMemory(f.arg(1).str(), &format));
    setData(s, ImageData::nFormat, num(format.value_or(-1)));
    if (!h.asInt64()) return flag(false);
    adoptPicture(s, h, num(0));
    kHasAlpha(s);
    return flag(true);
}

// SaveImage(cFile, nFormat, nFlags): through a temporary .bmp of the picture, of a unique name
// and always erased.
Value mSaveImage(Frame& f) {
    const Value& s = f.self();
    char folder[MAX_PATH + 1] = {}, temp[MAX_PATH + 1] = {};
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "img", 0, temp)) return flag(false);
    HGLOBAL dib = dibFromBitmap(toHandle<HBITMAP>(getData(s, BitmapData::hBitmap)), toHandle<HPALETTE>(getData(s, BitmapData::hPalette)));
    bool written = dib && writeDibFile(temp, dib);
    if (dib) GlobalFree(dib);
    bool saved = written && saveImageFile(temp, f.arg(1).str(), static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()));
    DeleteFileA(temp);
    return flag(saved);
}

Value mProgress(Frame& f) {
    setData(f.self(), ImageData::nProgress, num(f.arg(1).asLogical() ? 1 : 0));
    return Value();
}

}  // namespace timage_local
}  // namespace

void registerTImage() {
    using namespace timage_local;
    rt::ClassBuilder b("TImage", {"TBitmap"});
    b.dataList<ImageData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("Define", mDefine).method("LoadImage", mLoadImage).method("SaveImage", mSaveImage);
    b.method("Progress", mProgress).method("LoadFromMemory", mLoadFromMemory);
    b.build();
}

rt::Value timage::make(NewArgs newArgs) { return newObjectOf("TImage", newArgs); }

}  // namespace win
