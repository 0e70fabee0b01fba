// TXBrowse's column pictures: the entries its columns' AddBitmap and SetCheck keep ({bitmap,
// palette, width, height, transparent colour, has alpha, made here}), made from a bitmap handle
// (used as it is), a ".bmp" file, a picture the library draws itself or a bitmap of the
// resource module; and the drawing of one in a cell.
#include <windows.h>

#include <algorithm>

#include "runtime/lib/strings.h"
#include "source/browses/txbrowse.h"
#include "source/base/restrack.h"
#include "source/data/browsehooks.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_pictures_local {

// Positions in a picture entry, which is a plain array. Entries begin in entryOf, pictureOf turns
// one into the CellPicture that drawPicture paints, and releasePictures frees the bitmaps whose
// kMadeHere is true. The order is shared by all of them, so a new field has to be added in entryOf
// as well. kEntrySize comes last and so equals the field count, 7.
enum Entry : size_t { kBitmap, kPalette, kWidth, kHeight, kTransparent, kAlpha, kMadeHere, kEntrySize };

// The name must be longer than the extension: "a.bmp" passes, a bare ".bmp" does not. Case is
// ignored.
bool endsWithBmp(const std::string& name) {
    return name.size() > 4 && rt::upperName(name.substr(name.size() - 4)) == ".BMP";
}

// Measures the bitmap once, so that drawing needs no further queries. A null handle or an empty
// size gives Nil, which pictureOf reads as no picture.
Value entryOf(HBITMAP bmp, HPALETTE palette, bool madeHere) {
    if (!bmp) return Value();
    const SIZE size = bitmaps::sizeOf(bmp);
    if (size.cx <= 0 || size.cy <= 0) return Value();
    return Value::array({handleValue(bmp), handleValue(palette), num(size.cx), num(size.cy),
                         num(static_cast<int64_t>(bitmaps::topLeftColour(bmp))), flag(bitmapHasAlpha(bmp)), flag(madeHere)});
}

// A number is a borrowed handle and is never freed here; whatever is made from a name is marked as
// made here. The order of the tests decides what a name means.
Value makeEntry(const Value& source) {
    if (source.isNumber())
        return entryOf(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(source.asInt64())), nullptr, false);
    if (!source.isString() || source.str().empty()) return Value();
    const std::string name = source.str();
    if (endsWithBmp(name)) return entryOf(readBitmapFile(nullptr, name), nullptr, true);
    // Other names with a dot are refused, so only dotless names reach the drawn pictures and the
    // resources.
    if (name.find('.') != std::string::npos) return Value();
    // A drawn picture wins over a resource of the same name.
    if (HBITMAP drawn = storedPicture(rt::upperName(name))) return entryOf(drawn, nullptr, true);
    const Value loaded = loadPaletteBitmap(source);
    const rt::ArrayData* pair = loaded.arr();
    if (!pair || pair->size() < 1 || pair->items[0].asInt64() == 0) return Value();
    return entryOf(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(pair->items[0].asInt64())),
                   pair->size() > 1 ? reinterpret_cast<HPALETTE>(static_cast<uintptr_t>(pair->items[1].asInt64())) : nullptr, true);
}

}  // namespace txbrowse_pictures_local
}  // namespace

void lendPictureMaker() { data::browseHooks().bitmapEntry = txbrowse_pictures_local::makeEntry; }

// Gives nullopt for whatever cannot be drawn. A bare handle is measured anew at each call, then
// read through the same path as a kept entry.
std::optional<CellPicture> pictureOf(const Value& entry) {
    using namespace txbrowse_pictures_local;
    if (entry.isNumber()) {
        const Value made = entryOf(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(entry.asInt64())), nullptr, false);
        return made.isArray() ? pictureOf(made) : std::nullopt;
    }
    const rt::ArrayData* e = entry.arr();
    // Six fields are enough to draw; kMadeHere matters only for releasing.
    if (!e || e->size() < kAlpha + 1 || e->items[kBitmap].asInt64() == 0) return std::nullopt;
    return CellPicture{reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(e->items[kBitmap].asInt64())),
                       SIZE{static_cast<LONG>(e->items[kWidth].asInt64()), static_cast<LONG>(e->items[kHeight].asInt64())},
                       static_cast<COLORREF>(e->items[kTransparent].asInt64()), e->items[kAlpha].asLogical()};
}

void drawPicture(HDC dc, const CellPicture& p, int x, int y, bool transparent, int alpha) {
    // `alpha` counts only for a picture with its own alpha channel, and is held to a byte: 300
    // becomes 255, -5 becomes 0. If the blend fails, the masked or plain copy below draws instead.
    if (p.alpha && bitmaps::alphaBlend(dc, x, y, p.bitmap, static_cast<BYTE>(std::clamp(alpha, 0, 255)))) return;
    if (transparent) bitmaps::drawMasked(dc, p.bitmap, x, y);
    else bitmaps::blt(dc, p.bitmap, x, y, 0, 0, SRCCOPY);
}

namespace {
namespace txbrowse_pictures_local {

const rt::Selector kRecSel("hBmpRecSel"), kSetRecSel("_hBmpRecSel"), kSortBmp("aSortBmp"), kSetSortBmp("_aSortBmp");

// A browse picture kept in `data`, made from the stored picture `name` when still empty.
std::optional<CellPicture> keptPicture(const Value& s, const rt::Selector& data, const rt::Selector& assign, const char* name) {
    Value kept = data(s);
    // Only Nil is filled in, so a picture already set is kept. If making it fails, Nil is stored
    // and the next call tries again.
    if (kept.isNil()) {
        kept = entryOf(storedPicture(name), nullptr, true);
        assign(s, {kept});
    }
    return pictureOf(kept);
}

}  // namespace txbrowse_pictures_local
}  // namespace

std::optional<CellPicture> recordSelectorPicture(const Value& s) {
    using namespace txbrowse_pictures_local;
    return keptPicture(s, kRecSel, kSetRecSel, "LXRARROW");
}

std::optional<CellPicture> sortPicture(const Value& s, bool ascending) {
    using namespace txbrowse_pictures_local;
    Value marks = kSortBmp(s);
    // Both marks are made together, ascending first, and replace a value that is not a list of at
    // least two.
    if (!marks.isArray() || marks.arr()->size() < 2) {
        marks = Value::array({entryOf(storedPicture("LXBMPASC"), nullptr, true), entryOf(storedPicture("LXBMPDES"), nullptr, true)});
        kSetSortBmp(s, {marks});
    }
    return pictureOf(marks.arr()->items[ascending ? 0 : 1]);
}

void releaseBrowsePictures(const Value& s) {
    using namespace txbrowse_pictures_local;
    releasePictures(kSortBmp(s));
    // This data holds a single entry, so it is wrapped in a list of one.
    releasePictures(Value::array({kRecSel(s)}));
}

// Frees only full entries marked as made here, leaving borrowed handles to their owners. The
// handle numbers stay in the entry, so release comes after the last drawing.
void releasePictures(const Value& list) {
    using namespace txbrowse_pictures_local;
    rt::ArrayData* a = list.arr();
    if (!a) return;
    for (Value& e : a->items) {
        rt::ArrayData* entry = e.arr();
        if (!entry || entry->size() < kEntrySize || !entry->items[kMadeHere].asLogical()) continue;
        const uint64_t bmp = static_cast<uint64_t>(entry->items[kBitmap].asInt64());
        const uint64_t pal = static_cast<uint64_t>(entry->items[kPalette].asInt64());
        // A bitmap with a palette is freed together with it; one without is untracked and deleted
        // directly.
        if (pal) freePaletteBitmap(entry->items[kBitmap], entry->items[kPalette]);
        else if (bmp) {
            untrackResource(bmp);
            DeleteObject(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(bmp)));
        }
        // Clearing the mark makes a second release of the same entry skip it, so its handles are
        // not freed twice.
        entry->items[kMadeHere] = flag(false);
    }
}

}  // namespace win::xbrowse
