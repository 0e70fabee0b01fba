// The system plays the page into a 24-bit DIB section the size of the paper.
#include "source/pdf/pageraster.h"

#include <windows.h>

#include <cmath>

#include "source/winapi/gdi.h"

namespace pdfout {

namespace {
// A metafile handle, deleted at scope exit.
struct EnhMetaFile {
    HENHMETAFILE h;
    ~EnhMetaFile() {
        if (h) DeleteEnhMetaFile(h);
    }
};
}  // namespace

bool rasterizePage(const std::filesystem::path& page, double widthPt, double heightPt, int dpi,
                   RgbImage& out) {
    const EnhMetaFile emf{GetEnhMetaFileW(page.wstring().c_str())};
    // Points are 1/72 inch: A4 at 150 dpi gives 595.28 / 72 * 150 = 1240.2, so 1240 pixels across,
    // and 1754 down.
    const int w = static_cast<int>(std::lround(widthPt / 72.0 * dpi));
    const int h = static_cast<int>(std::lround(heightPt / 72.0 * dpi));
    if (!emf.h || w <= 0 || h <= 0) return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;   // rows from the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    win::gdi::Bitmap dib(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    win::gdi::DeviceContext dc = win::gdi::DeviceContext::compatibleWith(nullptr);
    if (!dib || !bits || !dc.get()) return false;
    win::gdi::Selection chosen(dc, dib);
    const RECT all{0, 0, w, h};
    // The page is painted white first, since the metafile draws only its own marks and the rest
    // has to look like paper.
    PatBlt(dc, 0, 0, w, h, WHITENESS);
    if (!PlayEnhMetaFile(dc, emf.h, &all)) return false;
    // GDI may hold drawing calls in a batch; they have to be finished before the bits are read
    // directly.
    GdiFlush();
    // DIB rows are padded to a multiple of 4 bytes: 1241 pixels take 3723 bytes, so the stride is
    // 3724. The output has no padding.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    out.width = w;
    out.height = h;
    out.rgb.resize(size_t(w) * h * 3);
    const auto* src = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = src + y * stride + x * 3;
            unsigned char* q = out.rgb.data() + (size_t(y) * w + x) * 3;
            // A 24-bit DIB stores blue, green, red; the picture wants red first.
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    return true;
}

}  // namespace pdfout
