// What the window-free browse and the table object ask of the window library above them: a
// leaf includes no layer, so the library lends these when it registers. Where the data layer
// runs alone (its portable tests) they stay null and the calls answer nil, as when the library's
// functions were not there.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/symbols.h"
#include "runtime/value.h"

namespace data {

// A move of the extended browse's current row, as its window shows it: the row drawn at screen
// row `from` is now drawn at `to`, and the rows scrolled `scrolled` rows (above 0 down, the rows
// above coming in at the top; below 0 up, those below coming in at the bottom). `whole`: the
// move is no row step (a page, a jump, a column), so the browse is shown again whole.
struct RowMove {
    int64_t from = 0, to = 0, scrolled = 0;
    bool whole = true;
};

struct BrowseHooks {
    // The one-call browser over a table object (XBROWSE): a modal dialog; answers the browse.
    // Lent by browses/.
    rt::Value (*browseTable)(const rt::Value& table, const rt::Value& title, bool sortable) = nullptr;
    // An array of values as a save string (ASAVE) and back (AREAD): the extended browse's saved
    // layout. Lent by core/.
    rt::Value (*saveArray)(const rt::Value& values) = nullptr;
    rt::Value (*readArray)(const rt::Value& saved) = nullptr;
    // A bitmap scaled to width x height (RESIZEBMP, a new handle, 0 when it failed) and a bitmap
    // deleted (DELETEOBJECT): the extended browse's pictures pasted into a sheet. Lent by graphics/.
    rt::Value (*resizeBitmap)(const rt::Value& bitmap, int64_t width, int64_t height) = nullptr;
    rt::Value (*deleteBitmap)(const rt::Value& bitmap) = nullptr;
    // A tree of the rows' keys, one level per key block (SUMMARYDATAASTREE). Lent by controls/.
    rt::Value (*summaryTree)(const rt::Value& skip, const rt::Value& stop, const rt::Value& keyBlocks,
                             const rt::Value& cargo) = nullptr;
    // A column picture's entry {bitmap, palette, width, height, transparent colour, has alpha,
    // made here} from a bitmap handle, a ".bmp" file name or a picture name; nil when none.
    // Lent by browses/.
    rt::Value (*bitmapEntry)(const rt::Value& source) = nullptr;
    // The methods behind the column messages only a window answers, by their position in
    // xbrw_columnwindow.h's list (kColumnWindowMessageCount of them); null for none. Lent by
    // browses/.
    const rt::NativeFn* columnWindowMethods = nullptr;
    // Shows a move of the extended browse on its window (nothing for a browse without one).
    // Lent by browses/.
    void (*showRowMove)(const rt::Value& browse, const RowMove& move) = nullptr;
};

// The hooks lent so far; the library sets its fields when it registers.
BrowseHooks& browseHooks();

// A hook's answer, nil when it was not lent.
template <class Hook, class... Args>
rt::Value askLibrary(Hook hook, const Args&... args) {
    return hook ? hook(args...) : rt::Value();
}

}  // namespace data
