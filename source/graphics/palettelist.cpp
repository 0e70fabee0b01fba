// PALBMPNEW, SETFOREBMP, QRYNEWPALEVENT and PALCHGEVENT: the bitmaps shown in windows with
// their palettes, so that on a palette display the foreground picture owns the system
// palette and the others repaint with the new mapping. A freed picture frees its slot; a
// slot whose window or palette is gone is freed when it is met, never selected.
#include "source/graphics/palettelist.h"

#include <windows.h>

#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/palette.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Keeps one list of shown pictures for the whole process, with a 1-based mark on the entry that
// owns the foreground palette. The script functions only convert handles and pass them to the
// exported functions, which work on the same list. Slots are emptied in place and refilled later,
// so the other entries keep their numbers. The mark is set only on an entry with both a window and
// a palette, and it is dropped when that entry is freed or overwritten. Because windows and
// palettes can vanish at any time, an entry is tested before its handles are used for painting.
struct Entry {
    uint64_t window = 0, palette = 0, bitmap = 0;   // bitmap 0: a free slot
};

struct PaletteList {
    std::vector<Entry> entries;
    size_t foreground = 0;   // 1-based, 0 for none
    bool handling = false;   // on since WM_QUERYNEWPALETTE, off when another program changed it
};

PaletteList& list() {
    static PaletteList l;
    return l;
}

void freeSlot(size_t index) {
    PaletteList& l = list();
    // The slot is zeroed rather than erased: erasing would shift later entries, changing the
    // numbers paletteListAdd has handed out and the entry the foreground mark points to.
    l.entries[index] = Entry{};
    if (l.foreground == index + 1) l.foreground = 0;
}

// An entry whose window or palette no longer exists is freed instead of being used.
bool alive(size_t index) {
    const Entry& e = list().entries[index];
    // A zero window or palette passes, since an entry may lack either; only a handle that is set
    // but no longer valid frees the slot.
    bool ok = (!e.window || IsWindow(reinterpret_cast<HWND>(e.window))) &&
              (!e.palette || GetObjectType(reinterpret_cast<HGDIOBJ>(e.palette)) == OBJ_PAL);
    if (!ok) freeSlot(index);
    return ok;
}

long indexOfBitmap(uint64_t bitmap) {
    const std::vector<Entry>& es = list().entries;
    for (size_t i = 0; i < es.size(); ++i)
        if (es[i].bitmap == bitmap) return static_cast<long>(i);
    return -1;
}

void repaint(uint64_t window) { InvalidateRect(reinterpret_cast<HWND>(window), nullptr, FALSE); }

// PALBMPNEW(hWnd, hBitmap, hPalette)
Value fnPalBmpNew(Frame& f) {
    return Value::integer(paletteListAdd(toHandle<HWND>(f.arg(1)), toHandle<HBITMAP>(f.arg(2)), toHandle<HPALETTE>(f.arg(3))));
}

// SETFOREBMP(hBitmap, hPalette)
Value fnSetForeBmp(Frame& f) { return paletteListSetForeground(toHandle<HBITMAP>(f.arg(1)), toHandle<HPALETTE>(f.arg(2))); }

Value fnQryNewPalEvent(Frame&) { return Value::integer(paletteQueryNew()); }

// PALCHGEVENT(hWndChanged)
Value fnPalChgEvent(Frame& f) {
    paletteChanged(toHandle<HWND>(f.arg(1)));
    return Value::integer(0);
}

}  // namespace

int paletteListAdd(HWND window, HBITMAP bitmap, HPALETTE palette) {
    PaletteList& l = list();
    Entry e{reinterpret_cast<uint64_t>(window), reinterpret_cast<uint64_t>(palette), reinterpret_cast<uint64_t>(bitmap)};
    if (!e.bitmap) return 0;
    long at = indexOfBitmap(e.bitmap);
    // Searching for bitmap 0 finds the first freed slot. With three entries and the second freed,
    // the next new bitmap becomes number 2 again.
    if (at < 0) at = indexOfBitmap(0);
    if (at < 0) {
        l.entries.push_back(e);
        at = static_cast<long>(l.entries.size() - 1);
    } else {
        // The mark belonged to the old contents, so it goes first; a foreground bitmap entered
        // again without a palette therefore stops being foreground.
        if (l.foreground == static_cast<size_t>(at) + 1) l.foreground = 0;
        l.entries[static_cast<size_t>(at)] = e;
    }
    if (e.window && e.palette) l.foreground = static_cast<size_t>(at) + 1;
    return static_cast<int>(at + 1);
}

Value paletteListSetForeground(HBITMAP bitmapHandle, HPALETTE paletteHandle) {
    PaletteList& l = list();
    uint64_t bitmap = reinterpret_cast<uint64_t>(bitmapHandle), palette = reinterpret_cast<uint64_t>(paletteHandle);
    Value before;
    // alive() may free the slot and clear the mark, in which case the result stays nil.
    if (l.foreground && alive(l.foreground - 1)) {
        const Entry& fore = l.entries[l.foreground - 1];
        before = Value::array({Value::handle(fore.bitmap), Value::handle(fore.palette)});
        if (fore.bitmap == bitmap && fore.palette == palette) return before;
    }
    long at = bitmap ? indexOfBitmap(bitmap) : -1;
    if (at >= 0 && alive(static_cast<size_t>(at))) {
        const Entry& e = l.entries[static_cast<size_t>(at)];
        if (e.window && e.palette) {
            l.foreground = static_cast<size_t>(at) + 1;
            // Without handling switched on, only the mark moves and no repaint is requested.
            if (l.handling) repaint(e.window);
        }
    }
    return before;
}

int paletteQueryNew() {
    PaletteList& l = list();
    // Handling goes on even when there is no foreground entry to realize, so a later SETFOREBMP
    // can repaint.
    l.handling = true;
    if (!l.foreground || !alive(l.foreground - 1)) return 0;
    const Entry& e = l.entries[l.foreground - 1];
    HWND window = reinterpret_cast<HWND>(e.window);
    gdi::WindowContext dc(window);
    UINT mapped;
    {
        gdi::PaletteSelection fore(dc, reinterpret_cast<HPALETTE>(e.palette));
        mapped = fore.mapped();
    }
    // GDI_ERROR is tested before the count is used, as it is a nonzero value and would otherwise
    // pass for mapped colours.
    if (mapped == GDI_ERROR) return 0;
    if (mapped) repaint(e.window);
    return static_cast<int>(mapped);
}

void paletteChanged(HWND changedWindow) {
    PaletteList& l = list();
    uint64_t changed = reinterpret_cast<uint64_t>(changedWindow);
    bool ours = false;
    for (const Entry& e : l.entries) ours = ours || (e.bitmap && e.window == changed);
    if (l.handling && !ours) l.handling = false;
    for (size_t i = 0; i < l.entries.size(); ++i) {
        const Entry& e = l.entries[i];
        // alive() comes last, so only entries that would be repainted are tested. It may empty the
        // slot during the loop, but the vector keeps its length, so the index and reference stay
        // valid.
        if (e.bitmap && e.window && e.palette && l.foreground != i + 1 && alive(i)) repaint(e.window);
    }
}

void paletteListForget(uint64_t bitmap) {
    long at = bitmap ? indexOfBitmap(bitmap) : -1;
    if (at >= 0) freeSlot(static_cast<size_t>(at));
}

bool paletteIsForeground(uint64_t palette) {
    const PaletteList& l = list();
    // alive() must run before the palette is compared: a dead foreground entry is freed here and
    // the answer is false.
    return palette && l.handling && l.foreground && alive(l.foreground - 1) && l.entries[l.foreground - 1].palette == palette;
}

size_t paletteListSize() {
    size_t n = 0;
    for (const Entry& e : list().entries) n += e.bitmap != 0;
    return n;
}

void registerPaletteListFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PALBMPNEW", fnPalBmpNew}, {"SETFOREBMP", fnSetForeBmp}, {"QRYNEWPALEVENT", fnQryNewPalEvent},
        {"PALCHGEVENT", fnPalChgEvent},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
