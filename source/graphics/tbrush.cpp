// TBrush: a GDI brush shared among its holders (solid, stock, hatched, one of the library's
// four built-in 8 x 8 patterns made by LXBRUSHES, or a pattern read from a picture file).
#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "runtime/lib/colorcode.h"
#include "runtime/lib/logfile.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/base/restrack.h"
#include "source/graphics/graphicsstate.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tbrush.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/classmake.h"
#include "source/graphics/bitmaps.h"

namespace win {

namespace {
namespace tbrush_local {

// Makes GDI brushes that equal requests share, and registers the script classes for brushes, pens
// and rectangles. mNew stores the request in the fresh object, then searches
// graphicsState().brushes for a live brush with the same four values; it either raises that
// brush's nCount and returns it, or builds a handle and lists the new object. mEnd lowers nCount
// and, once it falls below 1, unlists the object and deletes what it owns. Since New may answer
// with another object than its receiver, callers must keep the returned one and pair each New with
// one End.
const char* const kPatternNames[] = {"BORLAND", "BRICKS", "TILED", "TABS"};
// The order follows GDI's HS_ constants, HS_HORIZONTAL = 0 to HS_DIAGCROSS = 5, because mNew
// passes the position found here as the hatch style.
const char* const kHatchNames[] = {"HORIZONTAL", "VERTICAL", "FDIAGONAL", "BDIAGONAL", "CROSS", "DIAGCROSS"};

// Pairs a colour with the index GetStockObject takes for the ready-made brush of that colour.
struct StockColour {
    int64_t rgb;
    int object;
};
// White, black and three greys, 0xC0C0C0, 0x808080 and 0x404040. Red, green and blue are equal in
// each, so the byte order of a COLORREF makes no difference here.
constexpr StockColour kStockColours[] = {{16777215, WHITE_BRUSH}, {0, BLACK_BRUSH}, {12632256, LTGRAY_BRUSH},
                                         {8421504, GRAY_BRUSH}, {4210752, DKGRAY_BRUSH}};

// Index (1-based) of the first name the text selects: equal, or a leading part of the name.
int nameIndex(const std::string& text, const char* const* names, int count) {
    std::string up = rt::upperName(text);
    // An empty text would compare equal to the first name at length zero, so it is turned away
    // before the loop.
    if (up.empty()) return 0;
    // The first match wins, so the order of the names decides short forms: "T" gives TILED (3),
    // and only "TA" reaches TABS (4). A text longer than a name never matches it.
    for (int i = 0; i < count; ++i)
        if (std::string(names[i]).compare(0, up.size(), up) == 0) return i + 1;
    return 0;
}

// Equality for the sharing search: nil equals only nil, strings must agree in case too, numbers
// are compared as integers, and a string never equals a number. "Bricks" and "BRICKS" therefore
// make two brushes, though both draw the same pattern.
bool sameValue(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.isString() && b.isString()) return a.str() == b.str();
    return a.isNumber() && b.isNumber() && a.asInt64() == b.asInt64();
}

bool fileExists(const std::string& name) {
    return !name.empty() && GetFileAttributesW(wideFromAnsi(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Hands the bitmap to the brush object, whose mEnd deletes it. With a null bitmap hBrush keeps the
// 0 that mNew put there.
void makePattern(const Value& s, HBITMAP bmp) {
    setData(s, BrushData::hBitmap, handleValue(bmp));
    if (bmp) setData(s, BrushData::hBrush, handleValue(newPatternBrush(bmp)));
}

bool isBmpFile(const std::string& name) {
    // The length must exceed four, so a bare ".bmp" with nothing before the dot does not count.
    return name.size() > 4 && rt::upperName(name.substr(name.size() - 4)) == ".BMP";
}

// A pattern file of any picture format: a .bmp read directly, any other through the image
// library, whose format the brush keeps.
HBITMAP readPatternFile(const Value& s, const std::string& name) {
    if (isBmpFile(name)) return readBitmapFile(nullptr, name);
    std::optional<int> format;
    HBITMAP bmp = loadImageFile(name, &format);
    // nBmpFormat is written only when the image library reports a format, so otherwise it keeps
    // its earlier value.
    if (format) setData(s, BrushData::nBmpFormat, num(*format));
    return bmp;
}

// New(cStyle, nRGBColor, cBmpFile, cBmpRes, hBitmap)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // Both handles start as numeric 0, so a request that fits none of the branches below still
    // leaves values mEnd can test.
    setData(s, BrushData::hBrush, num(0));
    setData(s, BrushData::hBitmap, num(0));
    // The arguments are stored as given, nil included, before the search, because the search
    // compares stored data with stored data.
    setData(s, BrushData::cStyle, f.arg(1));
    setData(s, BrushData::nRGBColor, f.arg(2));
    setData(s, BrushData::cBmpFile, f.arg(3));
    setData(s, BrushData::cBmpRes, f.arg(4));
    setData(s, BrushData::lSystem, Value::logical(false));
    int64_t hBitmap = f.arg(5).asInt64();
    // A brush made from a bitmap handle gets the handle's decimal text as its file name. That
    // gives it an identity: handle 1234 is stored as "1234", and a second request with the same
    // handle finds this brush.
    if (hBitmap) setData(s, BrushData::cBmpFile, Value::string(std::to_string(hBitmap)));
    std::vector<Value>& shared = graphicsState().brushes;
    // The loop walks a copy because End, called inside it, erases from the shared list; the copy
    // also keeps other valid after that.
    for (const Value& other : std::vector<Value>(shared)) {
        bool same = true;
        for (BrushData n : {BrushData::cStyle, BrushData::nRGBColor, BrushData::cBmpFile, BrushData::cBmpRes})
            same = same && sameValue(getData(other, n), getData(s, n));
        if (!same) continue;
        // A match with a bitmap but neither file nor resource name, such as a built-in pattern, is
        // not reused: it is ended until its count runs out and a new brush is built. Brushes made
        // from a handle carry the handle text in cBmpFile and so are shared normally.
        if (getData(other, BrushData::hBitmap).asInt64() && getData(other, BrushData::cBmpFile).isNil() &&
            getData(other, BrushData::cBmpRes).isNil()) {
            while (getData(other, BrushData::nCount).asInt64() > 0) sel::End(other);
            break;
        }
        setData(other, BrushData::nCount, num(getData(other, BrushData::nCount).asInt64() + 1));
        // The receiver is left without a handle and off the list; the existing brush takes its
        // place.
        return other;
    }
    Value style = f.arg(1), colour = f.arg(2);
    std::string file =
        getData(s, BrushData::cBmpFile).isString() ? getData(s, BrushData::cBmpFile).str() : std::string();
    auto stock = [&](int object) {
        setData(s, BrushData::hBrush, handleValue(GetStockObject(object)));
        // Marks the handle as the system's, which keeps mEnd from deleting it.
        setData(s, BrushData::lSystem, Value::logical(true));
    };
    // A numeric colour decides only when no style text is given, and then it outranks a bitmap
    // handle, file or resource.
    if (!style.isString() && colour.isNumber()) {
        const StockColour* found = nullptr;
        for (const StockColour& c : kStockColours)
            if (c.rgb == colour.asInt64()) found = &c;
        // Colour 0 takes the stock black brush, while 255 is not in the table and gets a solid
        // brush of its own.
        if (found) stock(found->object);
        else setData(s, BrushData::hBrush, handleValue(newSolidBrush(static_cast<COLORREF>(colour.asInt64()))));
    } else if (style.isString()) {
        // Compared as a whole word, unlike the names below, which may be shortened.
        if (rt::upperName(style.str()) == "NULL") {
            stock(NULL_BRUSH);
        } else if (int p = nameIndex(style.str(), kPatternNames, 4)) {
            makePattern(s, newPatternBitmap(p));
        } else if (int h = nameIndex(style.str(), kHatchNames, 6)) {
            // Positions count from 1 and hatch styles from 0: CROSS is found at 5 and passed as 4,
            // HS_CROSS. Patterns are tried first, so "B" means BORLAND and BDIAGONAL needs at
            // least "BD".
            setData(s, BrushData::hBrush, handleValue(newHatchBrush(h - 1, static_cast<COLORREF>(colour.asInt64()))));
        } else if (fileExists(file)) {
            // A style text that names no pattern or hatch falls back to the file, read here as a
            // bitmap without going through the image library.
            makePattern(s, readBitmapFile(nullptr, file));
        }
    } else if (hBitmap) {
        // The brush takes over the caller's bitmap: mEnd deletes it with the brush, so the caller
        // must not delete it as well.
        makePattern(s, reinterpret_cast<HBITMAP>(static_cast<intptr_t>(hBitmap)));
    } else if (fileExists(file)) {
        makePattern(s, readPatternFile(s, file));
    } else if (f.arg(4).isString()) {
        makePattern(s, toHandle<HBITMAP>(loadBitmap(resourceModule(), f.arg(4))));
    }
    setData(s, BrushData::nCount, num(1));
    // Listed whatever branch ran, stock brushes included, so the next equal request can find it.
    shared.push_back(s);
    return s;
}

// Serves as both End and Release, so either call gives back one count.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    // An object whose count was never set is treated as having one holder, so its first End
    // releases it.
    int64_t count = getData(s, BrushData::nCount).isNil() ? 1 : getData(s, BrushData::nCount).asInt64();
    setData(s, BrushData::nCount, num(--count));
    if (count >= 1) return Value();
    Value h = getData(s, BrushData::hBrush);
    std::vector<Value>& shared = graphicsState().brushes;
    // Searches for this very object rather than an equal one; an object that was never listed is
    // simply not found.
    auto it = std::find_if(shared.begin(), shared.end(), [&](const Value& o) { return o.identical(s); });
    if (it != shared.end()) shared.erase(it);
    // A failed deletion is only logged, and the bitmap and the fields are still dealt with below.
    if (h.asInt64() && !getData(s, BrushData::lSystem).asLogical() &&
        !deleteGdiObject(h)) {
        Value line[] = {Value::string("DeleteObject( ::hBrush ) failed from TBrush:End()"), h};
        rt::libfiles::appendLogLine("resources.txt", line);
    }
    if (Value bmp = getData(s, BrushData::hBitmap); bmp.asInt64()) deleteGdiObject(bmp);
    // With the handles at 0, a further End finds nothing to delete.
    setData(s, BrushData::hBrush, num(0));
    setData(s, BrushData::hBitmap, num(0));
    return Value();
}

// cGenPRG(cName = "oBrush"): source text that recreates the brush.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    std::string out = "DEFINE BRUSH " + (f.arg(1).isString() ? f.arg(1).str() : std::string("oBrush"));
    Value style = getData(s, BrushData::cStyle), colour = getData(s, BrushData::nRGBColor),
          file = getData(s, BrushData::cBmpFile), res = getData(s, BrushData::cBmpRes);
    if (style.isString() && !style.str().empty()) out += " STYLE '" + style.str() + "'";
    if (colour.asInt64()) out += " COLOR " + rt::lib::colorAsCode(colour);
    // The file name outranks the resource name, so at most one of the two clauses is written.
    if (file.isString() && !file.str().empty()) out += " FILE '" + file.str() + "'";
    else if (res.isString() && !res.str().empty()) out += " RESOURCE '" + res.str() + "'";
    return Value::string(out);
}

// Resized(nWidth, nHeight, nMode): a new brush over a resized copy of the pattern bitmap; the
// new brush owns the copy and the receiver keeps its own.
Value mResized(Frame& f) {
    std::optional<int> mode;
    // Without a numeric third argument the mode stays empty, and the choice is left to
    // resizeBitmap.
    if (f.arg(3).isNumber()) mode = static_cast<int>(f.arg(3).asInt64());
    const Value copy = handleValue(resizeBitmap(toHandle<HBITMAP>(getData(f.self(), BrushData::hBitmap)),
                                                static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()), mode));
    // Passing the copy as the fifth argument makes New adopt it, so ending the new brush deletes
    // the copy.
    return brush::make({Value(), Value(), Value(), Value(), copy});
}

Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TBRUSH:SAVE"); }

Value mLoad(Frame& f) {
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return f.self();
}

Value mSaveToText(Frame& f) { return Value::string(objectToText(f.self(), "oBrush", static_cast<int>(f.arg(1).asInt64()), true)); }

// TPen: New(nStyle = 0, nWidth = 1, nColor = 0, oDevice); not shared.
Value penNew(Frame& f) {
    const Value& s = f.self();
    Value style = f.arg(1).isNumber() ? f.arg(1) : num(0), width = f.arg(2).isNumber() ? f.arg(2) : num(1),
          colour = f.arg(3).isNumber() ? f.arg(3) : num(0);
    setData(s, PenData::hPen, handleValue(CreatePen(static_cast<int>(style.asInt64()), static_cast<int>(width.asInt64()),
                                                    static_cast<COLORREF>(colour.asInt64()))));
    setData(s, PenData::nStyle, style);
    setData(s, PenData::nWidth, width);
    setData(s, PenData::nColor, colour);
    if (f.arg(4).isObject()) {
        HDC dc = toHandle<HDC>(getData(f.arg(4), WindowData::hDC));
        setData(s, PenData::nWidth, num(width.asInt64() * GetDeviceCaps(dc, LOGPIXELSY) / 72));
        setData(s, PenData::oDevice, f.arg(4));
    }
    return s;
}

// Pens carry no count, so the first End deletes the handle, and anyone else still using the pen
// loses it.
Value penEnd(Frame& f) {
    deleteGdiObject(getData(f.self(), PenData::hPen));
    setData(f.self(), PenData::hPen, num(0));
    return Value();
}

Value rectNew(Frame& f) {
    setRectData<RectData>(f.self(), f.arg(1).asInt64(), f.arg(2).asInt64(), f.arg(3).asInt64(), f.arg(4).asInt64());
    return f.self();
}

// Both edges belong to the rectangle, hence the added 1: left 10 and right 19 give a width of 10.
Value rectWidth(Frame& f) {
    return num(getData(f.self(), RectData::nRight).asInt64() - getData(f.self(), RectData::nLeft).asInt64() + 1);
}
// Counts the bottom row as well, so equal top and bottom give a height of 1.
Value rectHeight(Frame& f) {
    return num(getData(f.self(), RectData::nBottom).asInt64() - getData(f.self(), RectData::nTop).asInt64() + 1);
}

}  // namespace tbrush_local
}  // namespace

void registerTBrush() {
    using namespace tbrush_local;
    {
        rt::ClassBuilder b("TBrush");
        b.dataList<BrushData>();
        std::vector<Value> props;
        for (const char* p : {"cStyle", "cBmpFile", "cBmpRes", "nRGBColor", "lSystem"}) props.push_back(Value::string(p));
        b.classData("aProperties", "Array", Value::array(props));
        b.method("New", mNew).method("End", mEnd).method("Release", mEnd).method("cGenPRG", mCGenPrg);
        b.method("Load", mLoad).method("Save", mSave).method("Resized", mResized).method("SaveToText", mSaveToText);
        b.build();
    }
    {
        rt::ClassBuilder b("TPen");
        b.dataList<PenData>();
        b.method("New", penNew).method("End", penEnd).method("Release", penEnd);
        b.build();
    }
    {
        rt::ClassBuilder b("TRect");
        b.dataList<RectData>();
        b.method("New", rectNew).method("nWidth", rectWidth).method("nHeight", rectHeight);
        b.build();
    }
}

rt::Value brush::make(NewArgs newArgs) { return newObjectOf("TBrush", newArgs); }

rt::Value pen::make(NewArgs newArgs) { return newObjectOf("TPen", newArgs); }

rt::Value trect::make(NewArgs newArgs) { return newObjectOf("TRect", newArgs); }

// New(cStyle, nRGBColor, cBmpFile, cBmpRes, hBitmap)
Value brushFromResource(const std::string& name) { return brush::make({Value(), Value(), Value(), Value::string(name)}); }
Value brushFromFile(const std::string& path) { return brush::make({Value(), Value(), Value::string(path)}); }
Value solidBrush(int64_t colour) { return brush::make({Value(), Value::integer(colour)}); }

void release(const Value& object) {
    // End is called by name, so the object's own class decides what happens. The selector is built
    // once, on the first call.
    static const rt::Selector kEnd("End");
    kEnd(object);
}

}  // namespace win
