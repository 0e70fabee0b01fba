// TClipBoard: the clipboard opened for a window, with text (format 1, in both of the library's
// forms), bitmaps (2, put as a copy) and enhanced metafiles (14).
#include <windows.h>

#include <string>

#include "source/base/clipboard.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/tbitmapdata.h"
#include "source/controls/tclipboarddata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/controls/tclipboard.h"
#include "source/base/classmake.h"
#include "source/core/windowfuncs.h"

namespace win {

namespace {
namespace tclipboard_local {

constexpr int64_t kText = CF_TEXT, kBitmap = CF_BITMAP, kMetafile = CF_ENHMETAFILE;
// A metafile object's page handle, asked of the object (the printing layer stands above).
const rt::Selector kHMeta("hMeta");

HWND ownerOf(const Value& s) { return windowOf(getData(s, ClipBoardData::oWnd)); }

// Another program may hold the clipboard for a moment: a few tries, 10 ms apart.
bool openFor(const Value& s) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(ownerOf(s))) return true;
        Sleep(10);
    }
    return false;
}

// The clipboard's data of a format as a value: text, or a handle (0 when none).
Value dataOf(int64_t format) {
    if (format == kText) return Value::string(clipboard::text());
    return handleValue(GetClipboardData(static_cast<UINT>(format)));
}

// What the clipboard takes for a picture of a format (a bitmap as a copy); null for nothing.
HANDLE handleFor(int64_t format, const Value& data) {
    if (format == kBitmap)
        return data.asInt64() ? CopyImage(toHandle<HANDLE>(data), IMAGE_BITMAP, 0, 0, 0) : nullptr;
    return toHandle<HANDLE>(data);
}

// Open, empty, put, close: true only when the put and the close succeeded.
Value put(const Value& s, int64_t format, const Value& data) {
    if (!openFor(s)) return flag(false);
    EmptyClipboard();
    bool ok = false;
    if (format == kText) {
        ok = data.isString() && clipboard::putText(data.str());
    } else {
        HANDLE h = handleFor(format, data);
        ok = h && SetClipboardData(static_cast<UINT>(format), h);
        if (!ok && h && format == kBitmap) win::gdi::deleteObject(h);
    }
    return flag(CloseClipboard() && ok);
}

Value take(const Value& s, int64_t format) {
    if (!openFor(s)) return format == kText ? Value::string("") : num(0);
    Value v = dataOf(format);
    CloseClipboard();
    return v;
}

int64_t formatOf(const Value& s) { return getData(s, ClipBoardData::nFormat).asInt64(); }

// New(nFormat = 1, oWnd = the main window, else the default window)
Value mNew(Frame& f) {
    const Value& s = f.self();
    setData(s, ClipBoardData::nFormat, rt::lib::valueOr(f, 1, num(kText)));
    Value owner = f.arg(2);
    if (!owner.isObject()) owner = mainWindowObject();
    if (!owner.isObject()) owner = defaultWindow();
    setData(s, ClipBoardData::oWnd, owner);
    return s;
}

Value mOpen(Frame& f) { return flag(openFor(f.self())); }
Value mEmpty(Frame&) { return flag(EmptyClipboard() != 0); }
Value mClose(Frame&) { return flag(CloseClipboard() != 0); }
Value mClear(Frame& f) {
    if (!openFor(f.self())) return flag(false);
    EmptyClipboard();
    return flag(CloseClipboard() != 0);
}

Value mSetData(Frame& f) { return put(f.self(), formatOf(f.self()), f.arg(1)); }
Value mGetData(Frame& f) { return take(f.self(), formatOf(f.self())); }
Value mSetText(Frame& f) { return put(f.self(), kText, f.arg(1)); }
Value mGetText(Frame& f) { return take(f.self(), kText); }
Value mSetBitmap(Frame& f) {
    Value picture = f.arg(1).isObject() ? optionalData(f.arg(1), BitmapData::hBitmap) : f.arg(1);
    return put(f.self(), kBitmap, picture);
}
Value mGetBitmap(Frame& f) { return take(f.self(), kBitmap); }
Value mSetMetaFile(Frame& f) {
    Value meta = f.arg(1).isObject() ? sendIf(f.arg(1), kHMeta) : f.arg(1);
    return put(f.self(), kMetafile, meta);
}
Value mGetMetaFile(Frame& f) { return take(f.self(), kMetafile); }

// IsEmpty(): empty text or a 0 handle counts as empty; so do other formats and a clipboard
// that cannot be opened. The clipboard is closed again.
Value mIsEmpty(Frame& f) {
    int64_t format = formatOf(f.self());
    if ((format != kText && format != kBitmap && format != kMetafile) || !openFor(f.self())) return flag(true);
    Value v = dataOf(format);
    CloseClipboard();
    return flag(format == kText ? v.str().empty() : v.asInt64() == 0);
}

}  // namespace tclipboard_local
}  // namespace

void registerTClipBoard() {
    using namespace tclipboard_local;
    rt::ClassBuilder b("TClipBoard");
    b.dataList<ClipBoardData>();
    b.method("New", mNew).method("Clear", mClear).method("Open", mOpen).method("Empty", mEmpty);
    b.method("Close", mClose).method("IsEmpty", mIsEmpty).method("SetData", mSetData).method("GetData", mGetData);
    b.method("SetText", mSetText).method("GetBitmap", mGetBitmap).method("SetBitmap", mSetBitmap);
    b.method("SetMetaFile", mSetMetaFile).method("GetMetaFile", mGetMetaFile).method("GetText", mGetText);
    b.method("End", mClose);
    b.build();
}

rt::Value clipboard::make(NewArgs newArgs) { return newObjectOf("TClipboard", newArgs); }

}  // namespace win
