// Spooled pages read and played (see pageplay.h).
#include "source/winapi/pageplay.h"

#include <vector>

namespace win::pageplay {

HENHMETAFILE enhancedFromWindowsMetafile(const std::string& file) {
    HMETAFILE meta = file.empty() ? nullptr : GetMetaFileA(file.c_str());
    if (!meta) return nullptr;
    // The first call asks only for the size; the second must copy exactly that many bytes, or the
    // result stays null. The enhanced metafile is a separate object, so the source goes either way
    // and the caller owns what comes back.
    UINT size = GetMetaFileBitsEx(meta, 0, nullptr);
    std::vector<BYTE> bits(size);
    HENHMETAFILE emf = nullptr;
    if (size && GetMetaFileBitsEx(meta, size, bits.data()) == size) emf = SetWinMetaFileBits(size, bits.data(), nullptr, nullptr);
    DeleteMetaFile(meta);
    return emf;
}

bool playAtNaturalSize(HDC dc, HENHMETAFILE emf) {
    ENHMETAHEADER head{};
    // The millimetre sizes are divisors below, so a header without them is refused. With 1920
    // pixels over 500 mm, a right edge of 21000 becomes 21000 * 1920 / 50000 = 806.
    if (!emf || !GetEnhMetaFileHeader(emf, sizeof head, &head) || head.szlMillimeters.cx <= 0 ||
        head.szlMillimeters.cy <= 0)
        return false;
    // The frame (hundredths of a millimetre) in the reference device's pixels.
    RECT r{MulDiv(head.rclFrame.left, head.szlDevice.cx, head.szlMillimeters.cx * 100),
           MulDiv(head.rclFrame.top, head.szlDevice.cy, head.szlMillimeters.cy * 100),
           MulDiv(head.rclFrame.right, head.szlDevice.cx, head.szlMillimeters.cx * 100),
           MulDiv(head.rclFrame.bottom, head.szlDevice.cy, head.szlMillimeters.cy * 100)};
    return PlayEnhMetaFile(dc, emf, &r) != 0;
}

bool playPageFile(HDC dc, const std::string& file) {
    HMETAFILE meta = GetMetaFileA(file.c_str());
    if (!meta) return false;
    // The page's records may change the mapping and the selected objects; the restore keeps them
    // from reaching the next page.
    const int saved = SaveDC(dc);
    const bool played = PlayMetaFile(dc, meta) != 0;
    RestoreDC(dc, saved);
    DeleteMetaFile(meta);
    return played;
}

}  // namespace win::pageplay
