// TSButton: the owner-drawn push button of dialogs and bars, a window of its own class painted
// whole by SBTNPAINT. This file builds it (New, ReDefine, NewBar, Default) and keeps its
// images: up to five, loaded once per name for all buttons and counted in the class data
// (aBitMaps, aHandlers, aCounter), or one strip of frames in slot 1.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "grid/tsbutton.h"
#include "runtime/expr/macro.h"
#include "runtime/selector.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/graphics/tfont.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/palettelist.h"

namespace win::sbutton {

// Messages this file sends, each resolved once.
namespace {
namespace tsbutton_local {
// nHeight and nWidth are asked of fonts; New is sent to the buttons that mNewGroup makes.
const rt::Selector kNHeight("nHeight"), kNWidth("nWidth"), kNew("New");
}  // namespace tsbutton_local
}  // namespace

// Slot n is entry n - 1, here and in kNames. Loading and freeing use one index for both tables, so
// their order must stay the same.
constexpr SButtonData kImages[] = {SButtonData::hBitMap1, SButtonData::hBitMap2, SButtonData::hBitMap3,
                                   SButtonData::hBitMap4, SButtonData::hBitMap5};
constexpr SButtonData kNames[] = {SButtonData::cBitMap1, SButtonData::cBitMap2, SButtonData::cBitMap3,
                                  SButtonData::cBitMap4, SButtonData::cBitMap5};

// Without a window this does nothing. FALSE leaves the background unerased, which avoids a flicker
// before the button paints its whole face again.
void repaint(const Value& s) {
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, FALSE);
}

// The slot runs from 1 to 5 and is not checked. A filled slot holds a pair of bitmap and palette;
// an empty one holds 0, and a failed load a pair of zeros, and both give a null handle. The bitmap
// belongs to the cache and may be shown by other buttons, so a caller must not delete it.
HBITMAP imageOf(const Value& s, int slot) {
    const rt::ArrayData* pair = getData(s, kImages[slot - 1]).arr();
    return pair && pair->size() == 2 ? toHandle<HBITMAP>(pair->items[0]) : nullptr;
}

// Goes by the exact class name of the owner, so a bar class derived under another name does not
// count.
bool inBar(const Value& s) {
    Value parent = getData(s, WindowData::oWnd);
    if (!parent.isObject()) return false;
    std::string cls = rt::className(parent);
    return cls == "TSBAR" || cls == "TBAR";
}

namespace {
namespace tsbutton_local {

const rt::Selector kLoadBitmaps("LoadBitmaps"), kFreeBitmaps("FreeBitmaps"), kGetWH("GetWH"),
    kSetAnimated("SetAnimated"), kCalcClips("CalcClips"), kDefault("Default"), kGetBtnTop("GetBtnTop"),
    kGetBtnLeft("GetBtnLeft"), kAEvalWhen("AEvalWhen"), kRefresh("Refresh"), kDisable("Disable");

// Cuts blanks at both ends and raises the letters. A value that is not a string gives an empty
// text, and so does one of blanks only: the first erase then removes everything and the second
// starts at 0.
std::string upperTrim(const Value& v) {
    if (!v.isString()) return {};
    std::string t = v.str();
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Searches again from the start after each cut, so a word that forms when its surroundings close
// up goes too. The word must not be empty, or the loop would not end.
void eraseAll(std::string& text, const char* word) {
    for (size_t at; (at = text.find(word)) != std::string::npos;) text.erase(at, std::char_traits<char>::length(word));
}

// The list argument as `n` values (missing ones nil; a single value is the first).
std::vector<Value> fixed(const Value& v, size_t n) {
    // The result has exactly n entries, so callers index it without a check; what a longer list
    // holds beyond n is dropped.
    std::vector<Value> out(n);
    if (const rt::ArrayData* a = v.arr())
        for (size_t i = 0; i < n && i < a->size(); ++i) out[i] = a->items[i];
    else if (!v.isNil()) out[0] = v;
    return out;
}

// --- the image cache in the class data ---

// The class's own class data, declared last and in this order (registerTSButton).
enum CacheSlot : size_t { kCacheNames, kCacheHandles, kCacheCounts, kOwnClassData = 4 };

// A view of the three class data arrays, made afresh for each use. They run in parallel: entry i
// of names, handles and counts describes one image, so whatever adds or removes an entry must do
// it in all three.
struct Cache {
    rt::ArrayData *names = nullptr, *handles = nullptr, *counts = nullptr;
    Cache() {
        auto* c = const_cast<rt::ClassDef*>(rt::runtime().classes.find("TSButton"));
        // When the class or its data is not there the pointers stay null. Callers test names
        // alone, as the three are set together.
        if (!c || c->classData.size() < kOwnClassData) return;
        // Counted from the end, because the class data of the parent classes comes before. With 10
        // entries in all the first is 6, so names, handles and counts are 6, 7 and 8, and 9 is
        // lRegistered.
        const size_t first = c->classData.size() - kOwnClassData;
        names = c->classData[first + kCacheNames].arr();
        handles = c->classData[first + kCacheHandles].arr();
        counts = c->classData[first + kCacheCounts].arr();
    }
    // The comparison is exact, letter case included; mLoadBitmaps raises the names before they get
    // here.
    int find(const std::string& name) const {
        for (size_t i = 0; names && i < names->size(); ++i)
            if (names->items[i].isString() && names->items[i].str() == name) return static_cast<int>(i);
        return -1;
    }
};

// The pair of a name: from the cache (counted once more), else loaded and entered.
Value cachedImage(const Value& s, const std::string& name, bool fromFile) {
    Cache cache;
    if (!cache.names) return Value();
    if (int i = cache.find(name); i >= 0) {
        // One more user of an image already loaded. Each such request must be matched by one
        // releaseImage, or the bitmap stays loaded.
        Value& n = cache.counts->items[static_cast<size_t>(i)];
        n = num(n.asInt64() + 1);
        return cache.handles->items[static_cast<size_t>(i)];
    }
    Value pair;
    if (fromFile) {
        gdi::WindowContext dc(windowOf(s));
        pair = readPaletteBitmap(dc.get(), Value::string(name));
    } else {
        pair = loadPaletteBitmap(Value::string(name));
    }
    const rt::ArrayData* a = pair.arr();
    // A failed load is not entered in the cache, so the next request for that name tries again.
    if (!a || a->size() != 2 || !a->items[0].asInt64()) return Value::array({num(0), num(0)});   // missing: empty
    // The three entries are added together, which keeps their indexes equal. The count starts at 1
    // for the button that asked.
    cache.names->items.push_back(Value::string(name));
    cache.handles->items.push_back(pair);
    cache.counts->items.push_back(num(1));
    paletteListAdd(windowOf(s), toHandle<HBITMAP>(a->items[0]), toHandle<HPALETTE>(a->items[1]));
    return pair;
}

// Takes one user off the image. A count of 3 becomes 2 and the bitmap stays; a count of 1 frees
// bitmap and palette and removes the entry. A name not in the cache is ignored.
void releaseImage(const std::string& name) {
    Cache cache;
    int i = cache.names ? cache.find(name) : -1;
    if (i < 0) return;
    auto at = static_cast<size_t>(i);
    int64_t left = cache.counts->items[at].asInt64() - 1;
    if (left > 0) {
        cache.counts->items[at] = num(left);
        return;
    }
    // Freed before the entries are erased, since the pair is reached through the handles array.
    if (const rt::ArrayData* pair = cache.handles->items[at].arr(); pair && pair->size() == 2)
        freePaletteBitmap(pair->items[0], pair->items[1]);
    // The same index goes from all three arrays; the entries behind it move down together.
    cache.names->items.erase(cache.names->items.begin() + i);
    cache.handles->items.erase(cache.handles->items.begin() + i);
    cache.counts->items.erase(cache.counts->items.begin() + i);
}

// A directory of that name does not count as a file.
bool fileExists(const std::string& file) {
    DWORD a = GetFileAttributesA(file.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// LoadBitmaps(aResNames, aFiles): a strip when the first four resource names are equal, or
// the first holds "ANIMATED" (frames from the second name) or "MULTI" with more text.
Value mLoadBitmaps(Frame& f) {
    const Value& s = f.self();
    std::vector<std::string> res(5), files(5);
    std::vector<Value> r = fixed(f.arg(1), 5), fl = fixed(f.arg(2), 5);
    // Names are trimmed and raised first, so "open" and " OPEN" share one cache entry, and the key
    // words below are found in either case.
    for (size_t i = 0; i < 5; ++i) res[i] = upperTrim(r[i]), files[i] = upperTrim(fl[i]);
    bool strip = false;
    // Four equal names mean one bitmap holding four frames side by side.
    if (!res[0].empty() && res[0] == res[1] && res[0] == res[2] && res[0] == res[3]) {
        strip = true;
        setData(s, SButtonData::nClips, num(4));
    } else if (contains(res[0], "ANIMATED") && res[0] != "ANIMATED") {
        strip = true;
        // The rest of the text is the bitmap's name and the second name is the number of frames:
        // "ANIMATED GLOBE" with "6" loads GLOBE as six frames.
        eraseAll(res[0], "ANIMATED");
        res[0].erase(0, res[0].find_first_not_of(' '));
        setFlag(s, SButtonData::lAnimated, true);
        // A text that is not a number gives 0, which the last step of this method replaces by a
        // count worked out from the bitmap.
        setData(s, SButtonData::nClips, num(std::atoi(res[1].c_str())));
        res[1].clear();
    } else if (contains(res[0], "MULTI") && res[0] != "MULTI") {
        strip = true;
        // The longer words go first; taking MULTI out of MULTIPLE would leave PLE in front of the
        // name.
        for (const char* w : {"MULTIPLE", "MULTIBMP", "MULTI"}) eraseAll(res[0], w);
        res[0].erase(0, res[0].find_first_not_of(' '));
        setData(s, SButtonData::nClips, num(4));
    }
    if (strip) {
        setFlag(s, SButtonData::lMulti, true);
        // A strip lives in slot 1, so slots 2 to 4 are not loaded. Slot 5, the shape bitmap, is
        // still taken.
        for (int i = 1; i < 4; ++i) res[static_cast<size_t>(i)].clear(), files[static_cast<size_t>(i)].clear();
    }
    for (size_t i = 0; i < 5; ++i) {
        if (res[i].empty()) continue;
        setData(s, kImages[i], cachedImage(s, res[i], false));
        setData(s, kNames[i], Value::string(res[i]));
    }
    for (size_t i = 0; i < 5; ++i) {
        std::string file = files[i];
        if (file.empty()) continue;
        // OPEN becomes OPEN.BMP. The completed name is also the cache key and the name kept in the
        // slot.
        if (file.find('.') == std::string::npos) file += ".BMP";
        // A file that is not there leaves the slot as it is.
        if (!fileExists(file)) continue;
        setData(s, kImages[i], cachedImage(s, file, true));
        setData(s, kNames[i], Value::string(file));
    }
    // An animated strip given no count divides its width into frames.
    if (isOn(s, SButtonData::lAnimated) && numOf(s, SButtonData::nClips) <= 0) kCalcClips(s);
    return Value();
}

// FreeBitmaps(nMask): bit 1 slot 1 ... bit 16 slot 5.
Value mFreeBitmaps(Frame& f) {
    const Value& s = f.self();
    // 31 is 1 + 2 + 4 + 8 + 16, the five slots. A mask of 18 frees slots 2 and 5.
    int64_t mask = rt::lib::intOr(f, 1, 31);
    for (int i = 0; i < 5; ++i) {
        if (!(mask & (int64_t{1} << i))) continue;
        // The cache is told by name, not by handle, so the name in the slot must still be the one
        // it was loaded under.
        if (getData(s, kImages[i]).isArray()) releaseImage(getData(s, kNames[i]).isString() ? getData(s, kNames[i]).str() : "");
        // With 0 in the slot it is no longer an array, so a second call finds nothing to release
        // and does not count the image down twice.
        setData(s, kImages[i], num(0));
        setData(s, kNames[i], Value::string(""));
    }
    return Value();
}

// ChangeBitMap(slots, names, lResource)
Value mChangeBitMap(Frame& f) {
    const Value& s = f.self();
    // A single slot or name is treated as a list of one.
    std::vector<Value> slots = f.arg(1).isArray() ? f.arg(1).arr()->items : std::vector<Value>{f.arg(1)};
    std::vector<Value> names = f.arg(2).isArray() ? f.arg(2).arr()->items : std::vector<Value>{f.arg(2)};
    // Slots and names belong together by position, so lists of different length change nothing.
    if (slots.size() != names.size() || names.empty()) return Value();
    // Without a logical third argument the first name decides for the whole list: if it contains
    // .BMP the names are files, otherwise resources.
    bool resource = f.arg(3).isLogical() ? f.arg(3).asLogical() : !contains(upperTrim(names[0]), ".BMP");
    std::vector<Value> res(5), files(5);
    int64_t mask = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        int64_t slot = slots[i].asInt64();
        if (slot < 1 || slot > 5) continue;
        // Slots 1 and 3 give the mask 5. A slot outside 1 to 5 was passed over together with its
        // name.
        mask |= int64_t{1} << (slot - 1);
        (resource ? res : files)[static_cast<size_t>(slot - 1)] = names[i];
    }
    // The old images are released before the new ones are loaded, because loading overwrites the
    // names by which they are released. Slots outside the mask keep their images, as their new
    // names are nil.
    kFreeBitmaps(s, {num(mask)});
    kLoadBitmaps(s, {Value::array(res), Value::array(files)});
    repaint(s);
    return Value();
}

// CalcClips(): from round(w / h) + 1 down to the first count that divides the width.
Value mCalcClips(Frame& f) {
    const Value& s = f.self();
    // The answer when slot 1 has no bitmap.
    int64_t clips = 1;
    if (HBITMAP b = imageOf(s, 1)) {
        BITMAP bm{};
        GetObjectW(b, sizeof bm, &bm);
        if (bm.bmHeight > 0) {
            // Adding half the height rounds the division. A strip of 100 by 20 starts at 6; 100
            // does not divide by 6 but does by 5, so it has five frames. The loop stops at 1 at
            // the latest.
            clips = (bm.bmWidth + bm.bmHeight / 2) / bm.bmHeight + 1;
            while (clips > 1 && bm.bmWidth % clips) --clips;
        }
    }
    setData(s, SButtonData::nClips, num(clips));
    return num(clips);
}

// --- looks, shapes and the caption's markers ---

struct Look {
    int border;
    bool transparent;
};
// Expects raised text. The word LOOK is dropped, so W97LOOK and W97 are the same. W97 may stand
// anywhere in the text, while the other names must match whole; a text that matches none gives a
// solid button with no box.
Look lookOf(std::string text) {
    eraseAll(text, "LOOK");
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text == "NOBOXTR") return {Border::NoBox, true};
    if (contains(text, "W97")) return {Border::W97, false};
    if (text == "NOBORDER") return {Border::NoBorder, false};
    if (text == "BORDER") return {Border::WithBorder, false};
    return {Border::NoBox, false};
}

int shapeOf(const std::string& text) {
    // The place in this table plus one is the Shape value, so XP at index 5 gives 6. A name added
    // here must keep to the numbering of the Shape constants.
    static const char* const kShapes[] = {"RECT", "ROUND", "ROUNDRECT", "BITMAP", "OFFICE", "XP", "CRYSTAL", "SUNSET"};
    // SHAPE is another word for BITMAP.
    if (text == "SHAPE") return Shape::Bitmap;
    if (contains(text, "2007")) return Shape::Office;
    for (int i = 0; i < 8; ++i)
        if (text == kShapes[i]) return i + 1;
    return Shape::Rect;
}

// The caption without its 3D markers; l3DMode from them or from the 3D text argument.
std::string applyMarkers(const Value& s, std::string caption, const Value& text3D) {
    std::string t3 = upperTrim(text3D);
    // Starts from the stored mode, so a caption without markers and an empty 3D text change
    // nothing.
    Value mode = getData(s, SButtonData::l3DMode);
    // The double bar is tested before the single one, which it contains. The 3D text may be a part
    // of the long word, such as BASS or SHADED; RELIEF is in both words and so counts here, as the
    // first test wins.
    if (contains(caption, "||") || (!t3.empty() && contains("BASSRELIEFSHADED", t3.c_str()))) mode = flag(false);
    else if (contains(caption, "|") || (!t3.empty() && contains("HIGHRELIEFRAISED", t3.c_str()))) mode = flag(true);
    // Removes every bar: "||Save" becomes "Save" with l3DMode false.
    std::erase(caption, '|');
    setData(s, SButtonData::l3DMode, mode);
    return caption;
}

// The letter after the first &, raised: "&Save" gives S. Without an &, or with one at the very
// end, the result is empty.
std::string accelOf(const std::string& caption) {
    size_t at = caption.find('&');
    return at != std::string::npos && at + 1 < caption.size()
               ? std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at + 1]))))
               : std::string();
}

// A bar's data: a TSBar's by slot; the library's other bar (TBar) answers by name.
Value barData(const Value& bar, SBarData slot, const char* name) {
    if (!bar.isObject()) return Value();
    // The slot number fits only a TSBar's own data, so the other bar is asked by the message name.
    return rt::className(bar) == "TSBAR" ? getData(bar, slot) : sendIf(bar, rt::Selector(name));
}

// New, ReDefine and NewBar fill this by position, so a field added or moved here shifts their
// argument lists.
struct Options {
    Value caption, colours, captPos, look, shape, adjust, text3D, menu;
    // Which constructor is calling; ReDefine leaves both false.
    bool forBar = false, forNew = false;
};

// What New, ReDefine and NewBar share: look, shape, colours, caption position and markers.
void settle(const Value& s, const Value& parent, const Options& o) {
    bool barParent = parent.isObject() && (rt::className(parent) == "TSBAR" || rt::className(parent) == "TBAR");
    // A button with no look given takes W97 in a bar and BORDER elsewhere.
    std::string lookText = o.look.isString() ? upperTrim(o.look) : (barParent ? "W97" : "BORDER");
    Look look = lookOf(lookText);
    bool barOffice = barParent && barData(parent, SBarData::lOffice, "lOffice").asLogical();
    // Only NewBar passes on the bar's crystal look, while the office look reaches whatever button
    // has a bar as its parent.
    bool barCrystal = barParent && o.forBar && barData(parent, SBarData::lCrystal, "lCrystal").asLogical();
    // A shape given as text wins; then come the bar's office look, its crystal look and the plain
    // rectangle.
    int shape = o.shape.isString() ? shapeOf(upperTrim(o.shape)) : barOffice ? Shape::Office : barCrystal ? Shape::Crystal : Shape::Rect;
    setData(s, SButtonData::nBorder, num(look.border));
    setData(s, SButtonData::nShape, num(shape));
    // A bitmap shape is transparent whatever the look says, and so is a round button made by New.
    setFlag(s, SButtonData::lTranspar, look.transparent || shape == Shape::Bitmap || (o.forNew && shape == Shape::Round));
    // Replaces the border of the look. The background colour further down still goes by
    // look.border, which is not changed here.
    if (o.forBar && shape == Shape::Office) setData(s, SButtonData::nBorder, num(Border::W97));
    // Other shapes leave nCorner as it was.
    if (shape == Shape::RoundRect || shape == Shape::Sunset) setData(s, SButtonData::nCorner, num(9));
    std::vector<Value> c = fixed(o.colours, 3);
    Value fore = c[0], back = c[1], bord = c[2];
    // In a bar the text is black unless a colour is given. Elsewhere it is the system's button
    // text colour, or the title bar's text colour for a crystal button made by New.
    if (fore.isNil())
        fore = num(o.forBar ? 0 : GetSysColor(o.forNew && shape == Shape::Crystal ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT));
    if (back.isNil()) {
        // A W97 button blends into its parent by taking the parent's pane colour; if the parent
        // has none, a system colour is used as for the others.
        if (look.border == Border::W97) back = getData(parent, WindowData::nClrPane);
        if (back.isNil())
            back = num(GetSysColor((o.forNew && shape == Shape::Crystal) || (o.forBar && shape == Shape::Office) ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    }
    if (bord.isNil()) bord = num(shape == Shape::Xp ? GetSysColor(COLOR_ACTIVECAPTION) : 0);
    setData(s, SButtonData::nClrFore, fore);
    setData(s, SButtonData::nClrBack, back);
    setData(s, SButtonData::nClrBord, bord);
    // Called here so that the stored caption has lost its markers before New measures it.
    std::string caption = applyMarkers(s, o.caption.isString() ? o.caption.str() : std::string(), o.text3D);
    setData(s, WindowData::cCaption, Value::string(caption));
    setFlag(s, SButtonData::lAdjust, o.adjust.asLogical());
    setData(s, SButtonData::bMenu, o.menu);
    // A menu block becomes the action only when there is none. This relies on setCommon having
    // stored bAction first, as the three constructors do.
    if (!isBlockData(s, SButtonData::bAction) && o.menu.deref().isBlock()) setData(s, SButtonData::bAction, o.menu);
    setData(s, SButtonData::bBitmapHeight, rt::compileBlock("{|hBmp|nBmpHeight(hBmp)}"));
    setData(s, SButtonData::bBitmapWidth, rt::compileBlock("{|hBmp|nBmpWidth(hBmp)}"));
}

// The caption position once the images are known.
void settleCaptionPosition(const Value& s, const Value& given) {
    // Slot 1 is final only after LoadBitmaps and settleShapeBitmap, since the latter may empty it;
    // hence the order in the constructors.
    bool hasImage = imageOf(s, 1) != nullptr;
    std::string caption = getData(s, WindowData::cCaption).str();
    // Without a position given, a button that has both caption and image takes 4, and one that
    // lacks either takes 5.
    int64_t pos = given.isNumber() ? given.asInt64() : (caption.empty() || !hasImage ? 5 : 4);
    // Overrules a given position too.
    if (isOn(s, SButtonData::lAdjust) || (numOf(s, SButtonData::nShape) == Shape::Bitmap && !hasImage)) pos = 5;
    setData(s, SButtonData::nCaptPos, num(pos));
}

// A BITMAP shape given only a normal image takes it as its shape bitmap; any shape bitmap
// makes a borderless BITMAP button.
void settleShapeBitmap(const Value& s) {
    if (numOf(s, SButtonData::nShape) == Shape::Bitmap && !imageOf(s, 5) && imageOf(s, 1) && !imageOf(s, 2)) {
        // The image moves from slot 1 to slot 5 and is not loaded again, so the cache has counted
        // it once. Slot 1 must be emptied below, or FreeBitmaps would release it twice.
        setData(s, SButtonData::hBitMap5, getData(s, SButtonData::hBitMap1));
        setData(s, SButtonData::cBitMap5, getData(s, SButtonData::cBitMap1));
        setData(s, SButtonData::hBitMap1, num(0));
        setData(s, SButtonData::cBitMap1, Value::string(""));
    }
    // Overrides the shape and border that settle chose, which is why this runs after it.
    if (imageOf(s, 5)) {
        setData(s, SButtonData::nShape, num(Shape::Bitmap));
        setData(s, SButtonData::nBorder, num(Border::NoBox));
        setFlag(s, SButtonData::lTranspar, true);
    }
}

// What every constructor takes alike.
struct Given {
    // Also filled by position, by all three constructors; the order must match their lists.
    Value parent, toolTip, action, when, valid, font, msg, helpId, cancel, update, opaque, brush;
};
// Stores what needs no working out. It runs before settle, which looks at bAction.
void setCommon(const Value& s, const Given& g) {
    setData(s, WindowData::oWnd, g.parent);
    setData(s, WindowData::cToolTip, g.toolTip);
    setData(s, SButtonData::cTipTool, g.toolTip);
    // Each button gets an array of its own, to which mAddHotSpot appends.
    setData(s, SButtonData::aHotSpot, Value::array());
    for (SButtonData d : kNames) setData(s, d, Value::string(""));
    setData(s, SButtonData::bAction, g.action);
    setData(s, WindowData::bWhen, g.when);
    setData(s, WindowData::bValid, g.valid);
    setData(s, WindowData::oFont, g.font);
    // Without a message text the tool tip serves as the message.
    setData(s, WindowData::cMsg, g.msg.isString() ? g.msg : g.toolTip);
    setData(s, WindowData::nHelpId, g.helpId.isNil() ? num(0) : g.helpId);
    setData(s, WindowData::lCancel, flag(g.cancel.asLogical()));
    setData(s, ControlData::lUpdate, flag(g.update.asLogical()));
    setFlag(s, SButtonData::lOpaque, g.opaque.asLogical());
    setData(s, SButtonData::oPBrush, g.brush);
}

// The sign is dropped, because a Windows font height may be negative, meaning character height. A
// missing font or a height of 0 gives the fallback.
int fontHeightOf(const Value& font, int fallback) {
    if (!font.isObject()) return fallback;
    int64_t h = kNHeight(font).asInt64();
    return h ? static_cast<int>(h < 0 ? -h : h) : fallback;
}
// Works as fontHeightOf does, for the average character width.
int fontWidthOf(const Value& font, int fallback) {
    if (!font.isObject()) return fallback;
    int64_t w = kNWidth(font).asInt64();
    return w ? static_cast<int>(w < 0 ? -w : w) : fallback;
}

// New(nRow, nCol, cCaption, oWnd, aResNames, aFiles, aSize, lPixel, bAction, bWhen, bValid,
//     lDefault, oFont, cMsg, cToolTip, nHelpId, cLook, lCancel, lAdjust, aColors, nCaptPos,
//     lOpaque, oPBrush, cShape, bMenu, lNoTabStop, lDesign, lUpdate, c3DText)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    // Position 11 in this list is the opaque flag and 12 the brush; the list follows Given from
    // parent to brush.
    setCommon(s, {parent, f.arg(15), f.arg(9), f.arg(10), f.arg(11), f.arg(13), f.arg(14), f.arg(16), f.arg(18), f.arg(28),
                  f.arg(22), f.arg(23)});
    setData(s, WindowData::lDesign, flag(f.arg(27).asLogical()));
    settle(s, parent, {f.arg(3), f.arg(20), f.arg(21), f.arg(17), f.arg(24), f.arg(19), f.arg(29), f.arg(25), false, true});
    std::vector<Value> size = fixed(f.arg(7), 2);
    const int fontH = fontHeightOf(f.arg(13), 14), fontW = fontWidthOf(f.arg(13), 8);
    std::string caption = getData(s, WindowData::cCaption).str();
    // Two characters wider than the caption: "Save" with no font is (4 + 2) * 8 = 48 pixels. The
    // height is a quarter more than the font's, 14 + 3 = 17.
    int64_t width = size[0].isNumber() ? size[0].asInt64() : static_cast<int64_t>(caption.size() + 2) * fontW;
    int64_t height = size[1].isNumber() ? size[1].asInt64() : fontH + fontH / 4;
    // With no width given the one above is provisional; mDefault measures the caption and images
    // and sets the real size.
    setFlag(s, SButtonData::lSizePend, !size[0].isNumber());
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Row and column count in cells of the font unless lPixel is on: row 2, column 10 without a
    // font is top 28, left 80.
    if (!f.arg(8).asLogical()) top *= fontH, left *= fontW;
    setRectData(s, top, left, top + height - 1, left + width - 1);
    // Judged from the arguments, since the images are loaded only after the window has been made
    // and its style is needed before.
    bool hasImages = !fixed(f.arg(5), 5)[0].isNil() || !fixed(f.arg(6), 5)[0].isNil();
    int64_t style = WS_CHILD | WS_VISIBLE | (hasImages ? 128 : 0);
    // A W97 button, or one with lNoTabStop, is left out of the Tab order.
    if (numOf(s, SButtonData::nBorder) != Border::W97 && !f.arg(26).asLogical()) style |= WS_TABSTOP;
    if (f.arg(12).asLogical()) style |= BS_DEFPUSHBUTTON;
    if (f.arg(27).asLogical()) style |= WS_CLIPSIBLINGS;
    setData(s, WindowData::nStyle, num(style));
    // DLGC_WANTALLKEYS makes the dialog manager hand the keys to the button. A button in a bar, or
    // one with a menu block, does not ask for them.
    setData(s, ControlData::nDlgCode, inBar(s) || f.arg(25).deref().isBlock() ? Value() : num(DLGC_WANTALLKEYS));
    setData(s, WindowData::nId, sel::GetNewId(s));
    // The window class must be registered before the window is made. The two class styles redraw
    // the whole button when its size changes.
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    createOrDefer(s, parent);
    // After the creation, because an image read from a file uses the device context of the
    // button's window.
    kLoadBitmaps(s, {f.arg(5), f.arg(6)});
    settleShapeBitmap(s);
    settleCaptionPosition(s, f.arg(21));
    // A button whose creation was put off has no window to work on yet; mInitiate sends Default
    // for it.
    if (windowOf(s)) kDefault(s);
    sel::SetColor(s, {getData(parent, WindowData::nClrText), getData(parent, WindowData::nClrPane)});
    return s;
}

// NewGroup(aLayout, nRow, nCol, aCaptions, oWnd, aResNames, aFiles, aSize, bAction, bWhen, ...
//          the rest of New's arguments from bWhen to c3DText ..., nGap): one button per item of
// aLayout (a sub-array is a row of buttons), made by New in pixels from (nRow, nCol), nGap
// pixels apart (1); a caption each from aCaptions; an item of aResNames or aFiles that is an
// array gives that button its own images. Answers the buttons in the layout's shape.
Value mNewGroup(Frame& f) {
    constexpr int kRest = 20;   // New's arguments from bWhen (10) to c3DText (29)
    const Value layout = f.arg(1);
    const rt::ArrayData* rows = layout.arr();
    // A layout that is not an array gives no buttons.
    if (!rows) return Value::array();
    const std::vector<Value> captions = f.arg(4).isArray() ? f.arg(4).arr()->items : std::vector<Value>{};
    const int64_t gap = rt::lib::intOr(f, 10 + kRest, 1);
    // Argument 13 is the font in this list and in New's, as the two agree from bWhen on.
    const Value font = f.arg(13);
    const int64_t fontW = font.isObject() ? std::abs(kNWidth(font).asInt64()) : 7;
    const int64_t fontH = font.isObject() ? std::abs(kNHeight(font).asInt64()) : 10;
    std::vector<Value> size = fixed(f.arg(8), 2);
    const size_t firstLength = captions.empty() || !captions[0].isString() ? 0 : captions[0].str().size();
    // The first caption sets the width for the whole group: "Save" without a font gives (4 + 2) *
    // 7 = 42, and the height is 10 + 2 = 12. A font that reports 0 counts as no font.
    const int64_t width = size[0].isNumber() ? size[0].asInt64() : static_cast<int64_t>(firstLength + 2) * (fontW ? fontW : 7);
    const int64_t height = size[1].isNumber() ? size[1].asInt64() : (fontH ? fontH : 10) + (fontH ? fontH : 10) / 4;
    // If item i of the list is itself an array, it is that button's own list of images; otherwise
    // the whole list goes to the button, so the group shares it.
    auto perButton = [](const Value& list, size_t i) {
        const rt::ArrayData* a = list.arr();
        if (a && i < a->size() && a->items[i].isArray()) return a->items[i];
        return list;
    };
    std::vector<Value> made;
    // Counts through the whole group and not per row, so captions and images are given in reading
    // order.
    size_t n = 0;
    int64_t top = f.arg(2).asInt64();
    for (const Value& row : rows->items) {
        std::vector<Value> line;
        int64_t left = f.arg(3).asInt64();
        // An item that is not an array makes a row of one button.
        size_t count = row.isArray() ? row.arr()->size() : 1;
        for (size_t i = 0; i < count; ++i, ++n) {
            // Index k holds New's argument k + 1.
            std::vector<Value> a(29);
            a[0] = num(top);
            a[1] = num(left);
            a[2] = n < captions.size() ? captions[n] : Value::string("");
            a[3] = f.arg(5);
            a[4] = perButton(f.arg(6), n);
            a[5] = perButton(f.arg(7), n);
            // Both sizes are given as numbers, so New leaves lSizePend off and the buttons keep
            // the common size.
            a[6] = Value::array({num(width), num(height)});
            a[7] = flag(true);
            a[8] = f.arg(9);
            // Fills entries 9 to 28, New's arguments 10 to 29, from the same numbers in this
            // method's list.
            for (int k = 0; k < kRest; ++k) a[static_cast<size_t>(9 + k)] = f.arg(10 + k);
            line.push_back(kNew(newTSButton(), std::span<const Value>(a)));
            // With a width of 42 and a gap of 1 the next button starts 43 pixels further on.
            left += width + gap;
        }
        // A single item is put in as the button itself and not as a list of one, so the answer has
        // the layout's shape. line[0] exists because such an item counts as one button.
        made.push_back(row.isArray() ? Value::array(line) : line[0]);
        top += height + gap;
    }
    return Value::array(made);
}

// ReDefine(nId, aResNames, aFiles, cMsg, bAction, nHelpId, cLook, oDlg, bWhen, bValid, cToolTip,
//          cCaption, oFont, lCancel, nCaptPos, aColors, lOpaque, oPBrush, cShape, bMenu, lAdjust,
//          lUpdate, c3DText)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(8).isObject() ? f.arg(8) : defaultWindow();
    setCommon(s, {parent, f.arg(11), f.arg(5), f.arg(9), f.arg(10), f.arg(13), f.arg(4), f.arg(6), f.arg(14), f.arg(22),
                  f.arg(17), f.arg(18)});
    // A missing 3D text becomes a blank, which applyMarkers trims to nothing, so it has no effect
    // on the mode.
    settle(s, parent, {f.arg(12), f.arg(16), f.arg(15), f.arg(7), f.arg(19), f.arg(21), rt::lib::valueOr(f, 23, Value::string(" ")),
                       f.arg(20), false, false});
    // The control's size comes from the dialog's template, so there is nothing to measure.
    setData(s, SButtonData::lSizePend, flag(false));
    setData(s, ControlData::nDlgCode, f.arg(20).deref().isBlock() ? Value() : num(DLGC_WANTALLKEYS));
    // TControl's: the message by name would find this very method again.
    const Value idAndOwner[] = {f.arg(1), parent};
    sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
    kLoadBitmaps(s, {f.arg(2), f.arg(3)});
    settleShapeBitmap(s);
    // Default is not sent from here; mInitiate does that.
    settleCaptionPosition(s, f.arg(15));
    return s;
}

// NewBar(oBar, aSize, cCaption, aResNames, aFiles, bAction, bWhen, oFont, cMsg, cToolTip,
//        nHelpId, cLook, lCancel, lAdjust, aColors, nCaptPos, lOpaque, cShape, oPBrush, bMenu,
//        lGroup, lFlag, bDropOver, lUpdate, c3DText)
Value mNewBar(Frame& f) {
    const Value& s = f.self();
    const Value& bar = f.arg(1);
    // Without a font of its own the button takes the bar's. There is no bValid argument, hence the
    // nil.
    setCommon(s, {bar, f.arg(10), f.arg(6), f.arg(7), Value(), f.arg(8).isObject() ? f.arg(8) : getData(bar, WindowData::oFont),
                  f.arg(9), f.arg(11), f.arg(13), f.arg(24), f.arg(17), f.arg(19)});
    setData(s, WindowData::bDropOver, f.arg(23));
    setFlag(s, SButtonData::lGroup, f.arg(21).asLogical());
    settle(s, bar, {f.arg(3), f.arg(15), f.arg(16), f.arg(12), f.arg(18), f.arg(14), f.arg(25), f.arg(20), true, false});
    std::vector<Value> size = fixed(f.arg(2), 2);
    // The bar supplies whatever part of the size is not given as a number.
    int64_t width = size[0].isNumber() ? size[0].asInt64() : barData(bar, SBarData::nBtnWidth, "nBtnWidth").asInt64();
    int64_t height = size[1].isNumber() ? size[1].asInt64() : barData(bar, SBarData::nBtnHeight, "nBtnHeight").asInt64();
    // The bar works out the place, and it is asked before Add, while this button is not yet among
    // its buttons.
    int64_t top = kGetBtnTop(bar, {f.arg(21), f.arg(22)}).asInt64();
    int64_t left = kGetBtnLeft(bar, {f.arg(21), f.arg(22)}).asInt64();
    // In a 3D bar the button sits 5 pixels lower and is 2 narrower: a width of 40 becomes 38.
    if (barData(bar, SBarData::l3D, "l3D").asLogical()) top += 5, width -= 2;
    setRectData(s, top, left, top + height - 1, left + width - 1);
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE));
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    // Created at once, unlike New, which may put it off; the bar must have its window by now.
    sel::Create(s);
    kLoadBitmaps(s, {f.arg(4), f.arg(5)});
    settleShapeBitmap(s);
    settleCaptionPosition(s, f.arg(16));
    kDefault(s);
    sel::SetColor(s, {getData(bar, WindowData::nClrText), getData(bar, WindowData::nClrPane)});
    // The bar gets the button only after its window, images and size are settled.
    sel::Add(bar, {s});
    // bWhen is tried once here, so that a button whose condition is false starts out disabled.
    if (isBlockData(s, WindowData::bWhen) && !evalIfBlock(s, WindowData::bWhen).asLogical()) kDisable(s);
    return s;
}

// Default(): caption and window text agree, the accelerator, a font for a caption, the size
// still pending, the transparent style.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    // Every step below needs the window.
    if (!h) return Value();
    std::string caption = getData(s, WindowData::cCaption).isString() ? getData(s, WindowData::cCaption).str() : "";
    // With no caption in the data, as for a dialog control given none, the window's own text is
    // taken, up to 511 characters, and cleared of its markers. Otherwise the data's caption goes
    // to the window.
    if (caption.empty()) {
        char buf[512] = {};
        GetWindowTextA(h, buf, sizeof buf);
        caption = applyMarkers(s, buf, Value());
        setData(s, WindowData::cCaption, Value::string(caption));
    } else {
        SetWindowTextA(h, caption.c_str());
    }
    setData(s, SButtonData::cAccel, Value::string(accelOf(caption)));
    // Looks for a font in the parent, then in the parent's own parent, and at last makes one. A
    // button without a caption needs none.
    if (!caption.empty() && !getData(s, WindowData::oFont).isObject()) {
        Value parent = getData(s, WindowData::oWnd);
        Value font = getData(parent, WindowData::oFont);
        if (!font.isObject()) font = getData(getData(parent, WindowData::oWnd), WindowData::oFont);
        if (!font.isObject()) font = font::make({Value::string("MS Sans Serif"), num(0), num(-8)});
        sel::SetFont(s, {font});
    }
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    setFlag(s, SButtonData::lDefault, (style & BS_DEFPUSHBUTTON) == BS_DEFPUSHBUTTON);
    // The default button of a dialog is the one Enter presses from its other controls; the
    // dialog manager knows only its own buttons' styles, so it is told.
    wchar_t parentClass[16] = {};
    // #32770 is the window class of Windows dialogs; a parent of another class is not sent the
    // message.
    if (isOn(s, SButtonData::lDefault) && GetClassNameW(GetParent(h), parentClass, 16) && std::wstring_view(parentClass) == L"#32770")
        SendMessageW(GetParent(h), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(h)), 0);
    // Changed only when there is a border: every change of style costs a round trip to the system.
    if (style & WS_BORDER) SetWindowLongPtrW(h, GWL_STYLE, style & ~WS_BORDER);
    if (isOn(s, SButtonData::lSizePend)) {
        // Cleared before the resizing, so a second Default does not undo a size set in the
        // meantime.
        setFlag(s, SButtonData::lSizePend, false);
        RECT r{};
        GetWindowRect(h, &r);
        // GetWindowRect answers in screen coordinates while MoveWindow wants a child's place in
        // its parent's; the 2 converts both corners of the rectangle.
        MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
        int w = static_cast<int>(kGetWH(s, {flag(true)}).asInt64());
        // In a bar the height stays as it is and only the width follows the contents.
        int ht = inBar(s) ? r.bottom - r.top : static_cast<int>(kGetWH(s, {flag(false)}).asInt64());
        MoveWindow(h, r.left, r.top, w, ht, TRUE);
    }
    if (isOn(s, SButtonData::lTranspar)) {
        setData(s, WindowData::oBrush, brush::make({Value::string("NULL")}));
        // With this style the siblings beneath are painted before the button, so they can show
        // through; the null brush keeps the background from covering them.
        SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    }
    // Comes after the pending size and so overrules it: a button with a shape bitmap is exactly as
    // large as the bitmap.
    if (HBITMAP shape = imageOf(s, 5)) {
        BITMAP bm{};
        GetObjectW(shape, sizeof bm, &bm);
        SetWindowPos(h, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (isOn(s, SButtonData::lAnimated) && isOn(s, SButtonData::lMulti))
        kSetAnimated(s, {flag(true), Value(), getData(s, SButtonData::nClips)});
    return Value();
}

Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    // After TControl's part, as Default does nothing while there is no window.
    kDefault(f.self());
    return r;
}

// GetWH(lWidth, lShape)
Value mGetWH(Frame& f) {
    const Value& s = f.self();
    bool wantWidth = f.arg(1).asLogical(), shape = f.arg(2).asLogical();
    HBITMAP image = imageOf(s, shape ? 5 : 1);
    // Zeroed, so that without an image its width and height count as 0.
    BITMAP bm{};
    if (image) GetObjectW(image, sizeof bm, &bm);
    int64_t imgW = bm.bmWidth, imgH = bm.bmHeight;
    // Width of one frame, with at least four assumed: a strip of 128 pixels gives 32. The shape
    // bitmap is not a strip and keeps its full width.
    if (isOn(s, SButtonData::lMulti) && !shape) imgW /= std::max<int64_t>(4, numOf(s, SButtonData::nClips));
    if (shape) return num(wantWidth ? imgW : imgH);
    std::string caption = getData(s, WindowData::cCaption).str();
    // The & only marks the accelerator and must not add to the width.
    std::erase(caption, '&');
    int64_t pos = numOf(s, SButtonData::nCaptPos);
    SIZE text{};
    int fontH = 14;
    // Without a window the text cannot be measured: its width stays 0 and the font height 14.
    if (HWND h = windowOf(s)) {
        gdi::WindowContext dc(h);
        gdi::Selection font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        fontH = tm.tmHeight;
    }
    // At positions 2, 4 and 5 the caption adds no height. Elsewhere it adds the font height plus
    // 5: an image 24 high and a font of 13 make 42.
    int64_t captH = pos == 2 || pos == 4 || pos == 5 ? 0 : fontH + 5;
    if (!wantWidth) return num(imgH + captH);
    // Take a text of 40 and an image of 24. Positions 2 and 4 add them up, 40 + 24 + 10 = 74;
    // positions 0, 1 and 3 go by the image alone, 34; the others take the wider of the two, 50.
    int64_t w = pos == 2 || pos == 4 ? text.cx + imgW + 10 : pos == 0 || pos == 1 || pos == 3 ? imgW + 10 : std::max<int64_t>(imgW, text.cx) + 10;
    // Extra room for a button with a menu.
    if (getData(s, SButtonData::bMenu).deref().isBlock()) w += 12;
    return num(w);
}

Value mNRows(Frame& f) {
    Value c = getData(f.self(), WindowData::cCaption);
    // Counts carriage returns, so "One" and "Two" parted by a CR LF pair are two rows. A caption
    // that is not a string is one row.
    return num(c.isString() ? std::count(c.str().begin(), c.str().end(), '\r') + 1 : 1);
}

// SetText(cCaption, nRow, nCol, l3D, nClrLight, nClrShadow)
Value mSetText(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    // Row and column are stored even when nil, while the 3D mode and its two colours change only
    // when given.
    setData(s, SButtonData::nRowText, f.arg(2));
    setData(s, SButtonData::nColText, f.arg(3));
    if (!f.arg(4).isNil()) setData(s, SButtonData::l3DMode, f.arg(4));
    if (!f.arg(5).isNil()) setData(s, SButtonData::nClrLight, f.arg(5));
    if (!f.arg(6).isNil()) setData(s, SButtonData::nClrShadow, f.arg(6));
    // Hidden while text and size change, so the steps between are not seen.
    if (h) ShowWindow(h, SW_HIDE);
    // Runs after the l3D argument has been stored, so a bar marker in the caption overrules it.
    std::string caption = applyMarkers(s, f.arg(1).isString() ? f.arg(1).str() : std::string(), Value());
    setData(s, WindowData::cCaption, Value::string(caption));
    setData(s, SButtonData::cAccel, Value::string(accelOf(caption)));
    if (h) {
        SetWindowTextA(h, caption.c_str());
        RECT r{};
        GetClientRect(h, &r);
        // With a shape bitmap the width needed is the bitmap's; otherwise it is that of caption
        // and image.
        int64_t need = kGetWH(s, {flag(true), flag(imageOf(s, 5) != nullptr)}).asInt64();
        // The button is only made wider, so a shorter caption leaves its width alone. The height
        // stays.
        if (need > r.right) SetWindowPos(h, nullptr, 0, 0, static_cast<int>(need), r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        repaint(s);
        ShowWindow(h, SW_SHOW);
    }
    return Value();
}

// SetColor(nClrFore, nClrBack): a value is taken when it, or a block's result, is a number
// (the background also when it is an array).
Value mSetColor(Frame& f) {
    const Value& s = f.self();
    // A block is evaluated only to see whether it gives a number; what gets stored is the block
    // itself and not its result.
    auto numberLike = [&](const Value& v) {
        Value r = v.deref().isBlock() ? rt::runtime().evalBlock(v, {s}) : v;
        return r.isNumber();
    };
    if (numberLike(f.arg(1))) setData(s, SButtonData::nClrFore, f.arg(1));
    if (numberLike(f.arg(2)) || f.arg(2).isArray()) setData(s, SButtonData::nClrBack, f.arg(2));
    return Value();
}

// AddHotSpot(aRect, bAction | cAction, cToolTip)
Value mAddHotSpot(Frame& f) {
    const rt::ArrayData* r = f.arg(1).arr();
    // The rectangle must be four numbers; mCheckHotSpot later reads them as top, left, bottom and
    // right without checking again.
    if (!r || r->size() != 4) return Value();
    for (const Value& v : r->items)
        if (!v.isNumber()) return Value();
    Value action = f.arg(2);
    // The text becomes the body of a block with one parameter: "This:Hide()" is compiled as
    // {|This|This:Hide()}.
    if (action.isString()) action = rt::compileBlock("{|This|" + action.str() + "}");
    if (!action.deref().isBlock()) return Value();
    rt::ArrayData* spots = getData(f.self(), SButtonData::aHotSpot).arr();
    // The rectangle goes first in the entry, where mCheckHotSpot looks for it.
    if (spots) spots->items.push_back(Value::array({f.arg(1), action, f.arg(3)}));
    return Value();
}

// CheckHotSpot(nRow, nCol): the hot spot's index, or -1.
Value mCheckHotSpot(Frame& f) {
    const rt::ArrayData* spots = getData(f.self(), SButtonData::aHotSpot).arr();
    int64_t row = f.arg(1).asInt64(), col = f.arg(2).asInt64();
    for (size_t i = 0; spots && i < spots->size(); ++i) {
        const rt::ArrayData* r = spots->items[i].arr()->items[0].arr();
        // All four edges belong to the spot. Where spots overlap, the one added first answers, and
        // the index counts from 1.
        if (row >= r->items[0].asInt64() && col >= r->items[1].asInt64() && row <= r->items[2].asInt64() &&
            col <= r->items[3].asInt64())
            return num(static_cast<int64_t>(i) + 1);
    }
    return num(-1);
}

Value mRefresh(Frame& f) {
    const Value& s = f.self();
    // A button in a bar hands the refresh to the bar's AEvalWhen and does not repaint itself here.
    if (inBar(s)) return kAEvalWhen(getData(s, WindowData::oWnd));
    if (!windowOf(s)) return Value();
    return kRefresh.sendSuper(s, f.methodClass, {});
}

Value mCToChar(Frame& f) {
    // BUTTON is the window class of the standard Windows push button.
    const Value cls[] = {Value::string("BUTTON")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// Destroy(): the images go back to the cache; the animation of this button ends.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    // Each image is counted down once here. The slots are emptied by it, so another call would
    // release nothing more.
    kFreeBitmaps(s, {num(31)});
    if (getData(s, WindowData::cCaption).isString() && getData(s, WindowData::cCaption).str().empty())
        setData(s, WindowData::oFont, Value());
    // Must come before TControl's Destroy, while the button still has the window by which its
    // animation is recognised.
    if (isOn(s, SButtonData::lAnimated) && isAnimating(windowOf(s))) stopAnimation();
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

}  // namespace tsbutton_local
}  // namespace

}  // namespace win::sbutton

namespace win {

void registerTSButton() {
    using namespace sbutton;
    using namespace tsbutton_local;
    rt::ClassBuilder b("TSButton", {"TControl"});
    b.dataList<SButtonData>();
    // The image cache (kCacheNames, kCacheHandles, kCacheCounts), then lRegistered: kOwnClassData.
    b.classData("aBitMaps", "Array", Value::array()).classData("aHandlers", "Array", Value::array());
    // Cache finds its arrays by counting back from the end of the class data. An item added to
    // these four, or a change of their order, needs the same change in CacheSlot and
    // kOwnClassData.
    b.classData("aCounter", "Array", Value::array()).classData("lRegistered", "Logical");
    b.method("New", mNew).method("NewGroup", mNewGroup).method("ReDefine", mReDefine).method("NewBar", mNewBar).method("Default", mDefault);
    b.method("Initiate", mInitiate).method("LoadBitmaps", mLoadBitmaps).method("FreeBitmaps", mFreeBitmaps);
    b.method("ChangeBitMap", mChangeBitMap).method("CalcClips", mCalcClips).method("GetWH", mGetWH);
    b.method("nRows", mNRows).method("SetText", mSetText).method("SetColor", mSetColor);
    b.method("AddHotSpot", mAddHotSpot).method("CheckHotSpot", mCheckHotSpot).method("Refresh", mRefresh);
    b.method("cToChar", mCToChar).method("Destroy", mDestroy);
    // The event and paint methods join the same builder, so both calls must come before build().
    addEventMethods(b);
    addPaintMethods(b);
    b.build();
}

}  // namespace win

namespace win {

// Only makes the object. It has no window or data from a constructor until New, ReDefine or NewBar
// is sent to it, as mNewGroup does with New.
rt::Value newTSButton() { return rt::newObject(rt::runtime().classes.find("TSButton")); }

}  // namespace win
