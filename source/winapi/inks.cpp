// The brush and pen colours of one drawing (inks.h).
#include "source/winapi/inks.h"

#include <utility>

namespace win::paint {

namespace {

bool drawsInPixels(HDC dc) {
    const DWORD kind = GetObjectType(dc);
    return (kind == OBJ_DC || kind == OBJ_MEMDC) && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY &&
           GetMapMode(dc) == MM_TEXT;
}

}  // namespace

Inks::Inks(HDC dc) : dc_(dc), pixels_(drawsInPixels(dc)), selectedPen_(dc, nullptr) {}

Inks::~Inks() {
    if (previousBrushColour_) SetDCBrushColor(dc_, *previousBrushColour_);
    if (previousPenColour_) SetDCPenColor(dc_, *previousPenColour_);
}

HBRUSH Inks::brush(COLORREF colour) {
    if (!pixels_) {
        brush_.reset();
        brush_.reset(CreateSolidBrush(colour));
        return brush_;
    }
    const COLORREF previous = SetDCBrushColor(dc_, colour);
    if (!previousBrushColour_) previousBrushColour_ = previous;
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

void Inks::pen(COLORREF colour) {
    if (!pixels_) {
        gdi::Pen next(CreatePen(PS_SOLID, 1, colour));
        if (!next) return;   // the pen drawn with so far stays
        selectedPen_.select(next);
        pen_ = std::move(next);   // the pen it replaces is no longer selected: deleted here
        return;
    }
    const COLORREF previous = SetDCPenColor(dc_, colour);
    if (previousPenColour_) return;
    previousPenColour_ = previous;
    selectedPen_.select(GetStockObject(DC_PEN));
}

}  // namespace win::paint
