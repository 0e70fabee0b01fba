// The plain strokes of the library's painting (solid fills, one-pixel lines, two-colour
// frames): right colours on a memory bitmap and in a recorded metafile, the context left as it
// was (its selected pen and brush, its own brush and pen colours), and no graphics object
// left behind however many strokes are drawn.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"

namespace paintstrokes_test {

using namespace win;

constexpr int kSide = 40;
constexpr COLORREF kRed = RGB(200, 10, 20), kGreen = RGB(10, 180, 40), kBlue = RGB(30, 40, 220), kWhite = RGB(255, 255, 255);

// A 32-bit bitmap selected into a memory context, white to begin with.
struct Canvas {
    gdi::DeviceContext dc = gdi::DeviceContext::compatibleWith(nullptr);
    gdi::Bitmap bitmap;
    std::optional<gdi::Selection> selected;
    Canvas() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kSide;
        info.bmiHeader.biHeight = -kSide;   // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        selected.emplace(dc, bitmap);
        paint::fill(dc, RECT{0, 0, kSide, kSide}, kWhite);
    }
};

// Every stroke once: a fill, a line and a two-colour frame.
void drawStrokes(HDC dc) {
    paint::fill(dc, RECT{2, 2, 12, 12}, kRed);
    paint::line(dc, 2, 20, 30, 20, kGreen);
    paint::frameLines(dc, 20, 25, 35, 35, kBlue, kGreen);
}

void expectStrokes(HDC dc) {
    EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(dc, 11, 11), kRed);
    EXPECT_EQ(GetPixel(dc, 12, 12), kWhite);
    EXPECT_EQ(GetPixel(dc, 2, 20), kGreen);
    EXPECT_EQ(GetPixel(dc, 29, 20), kGreen);
    EXPECT_EQ(GetPixel(dc, 30, 20), kWhite);   // a line stops short of its end
    EXPECT_EQ(GetPixel(dc, 20, 30), kBlue);    // left side: the first colour
    EXPECT_EQ(GetPixel(dc, 27, 25), kBlue);    // top side
    EXPECT_EQ(GetPixel(dc, 27, 35), kGreen);   // bottom side: the second colour
    EXPECT_EQ(GetPixel(dc, 35, 30), kGreen);   // right side
    EXPECT_EQ(GetPixel(dc, 27, 30), kWhite);   // inside untouched
}

TEST(PaintStrokes, DrawTheirColoursOnAMemoryBitmapAndLeaveTheContextAsItWas) {
    Canvas canvas;
    HDC dc = canvas.dc;
    gdi::Pen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    gdi::Brush brush(CreateSolidBrush(RGB(4, 5, 6)));
    gdi::Selection withPen(dc, pen), withBrush(dc, brush);
    SetDCBrushColor(dc, RGB(7, 8, 9));
    SetDCPenColor(dc, RGB(10, 11, 12));
    drawStrokes(dc);
    expectStrokes(dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), static_cast<HGDIOBJ>(pen.get()));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), static_cast<HGDIOBJ>(brush.get()));
    EXPECT_EQ(GetDCBrushColor(dc), RGB(7, 8, 9));
    EXPECT_EQ(GetDCPenColor(dc), RGB(10, 11, 12));
}

TEST(PaintStrokes, ManyStrokesLeaveNoGraphicsObjectBehind) {
    Canvas canvas;
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 500; ++i) drawStrokes(canvas.dc);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    expectStrokes(canvas.dc);
}

// A metafile keeps the colours it was drawn in: played back on a white bitmap, each stroke's
// colour shows (the playback may place a one-pixel line a pixel off, so colours are counted).
TEST(PaintStrokes, AMetafileRecordsEachStrokeInItsOwnColour) {
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    paint::fill(recorder, RECT{0, 0, kSide, kSide}, kWhite);
    drawStrokes(recorder);
    HENHMETAFILE recorded = CloseEnhMetaFile(recorder);
    ASSERT_NE(recorded, nullptr);
    Canvas canvas;
    RECT whole{0, 0, kSide, kSide};
    PlayEnhMetaFile(canvas.dc, recorded, &whole);
    DeleteEnhMetaFile(recorded);
    std::map<COLORREF, int> seen;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) ++seen[GetPixel(canvas.dc, x, y)];
    EXPECT_GT(seen[kRed], 50);
    EXPECT_GT(seen[kGreen], 20);
    EXPECT_GT(seen[kBlue], 10);
    EXPECT_EQ(seen.size(), 4u) << "only white and the three strokes' colours";
}

}  // namespace paintstrokes_test
