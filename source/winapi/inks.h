// Solid colours for one drawing on a context, taken the way the context takes them (asked
// once): a window's or a memory bitmap's context in plain pixels draws with its own brush and
// pen colours (DC_BRUSH, DC_PEN), so a painting of many bands and lines makes and deletes no
// graphics object per stroke; metafile and printer contexts record or scale what they draw, so
// they get objects of their own.
//
// A made brush is deleted before the next is made. One made pen is kept: the next is selected
// in its place before it is deleted, so a drawing of any number of colours holds at most two
// pens for a moment and one between strokes. Everything selected or set is put back when the
// inks go.
#pragma once

#include <windows.h>

#include <optional>

#include "source/winapi/gdi.h"

namespace win::paint {

class Inks {
public:
    explicit Inks(HDC dc);
    ~Inks();
    Inks(const Inks&) = delete;
    Inks& operator=(const Inks&) = delete;

    bool inPixels() const { return pixels_; }

    // A brush of the colour, for FillRect.
    HBRUSH brush(COLORREF colour);
    // A one-pixel solid pen of the colour, selected.
    void pen(COLORREF colour);

private:
    HDC dc_;
    bool pixels_;
    gdi::Brush brush_;
    gdi::Pen pen_;                   // declared before the selection: deleted after the previous pen is back
    gdi::Selection selectedPen_;     // the previous pen selected back
    std::optional<COLORREF> previousBrushColour_, previousPenColour_;
};

}  // namespace win::paint
