// A logical palette selected into a device context and realized for a scope; the previous
// palette goes back as a background palette and is realized again at scope exit.
#pragma once

#include <windows.h>

namespace win::gdi {

class PaletteSelection {
public:
    // A null palette selects nothing.
    PaletteSelection(HDC dc, HPALETTE palette, bool background = false) : dc_(dc) {
        if (!dc || !palette) return;
        previous_ = SelectPalette(dc, palette, background ? TRUE : FALSE);
        mapped_ = RealizePalette(dc);
    }
    ~PaletteSelection() {
        if (!previous_) return;
        SelectPalette(dc_, previous_, TRUE);
        RealizePalette(dc_);
    }
    PaletteSelection(const PaletteSelection&) = delete;
    PaletteSelection& operator=(const PaletteSelection&) = delete;
    // Entries the realization mapped (GDI_ERROR on failure, 0 when nothing was selected).
    UINT mapped() const { return mapped_; }

private:
    HDC dc_;
    HPALETTE previous_ = nullptr;
    UINT mapped_ = 0;
};

}  // namespace win::gdi
