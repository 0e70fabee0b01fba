// The plain strokes of the library's painting (solid fills, one-pixel lines, two-colour
// frames, gradients): right colours on a memory bitmap and in a recorded metafile, the context left as it
// was (its selected pen and brush, its own brush and pen colours), no graphics object
// left behind however many strokes are drawn, and no more than two pens held at once by a
// drawing of many colours on a recorded page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "source/winapi/gdi.h"
#include "source/winapi/inks.h"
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

// The gradient drawn band by band, as its definition says: one two-pixel band per row
// (column), each component stepped in 8.8 fixed point, the next band over the second pixel.
void gradientByBands(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
    const int n = vertical ? r.bottom - r.top : r.right - r.left;
    int value[3] = {GetRValue(from) * 256, GetGValue(from) * 256, GetBValue(from) * 256};
    const int step[3] = {(GetRValue(to) - GetRValue(from)) * 256 / n, (GetGValue(to) - GetGValue(from)) * 256 / n,
                         (GetBValue(to) - GetBValue(from)) * 256 / n};
    for (int i = 0; i < n; ++i) {
        RECT band = vertical ? RECT{r.left, r.top + i, r.right, r.top + i + 2} : RECT{r.left + i, r.top, r.left + i + 2, r.bottom};
        paint::fill(dc, band, RGB(value[0] / 256, value[1] / 256, value[2] / 256));
        for (int c = 0; c < 3; ++c) value[c] += step[c];
    }
}

std::vector<COLORREF> pixelsOf(HDC dc) {
    std::vector<COLORREF> all;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) all.push_back(GetPixel(dc, x, y));
    return all;
}

// Bands of one colour in a row are drawn together: the pixels stay those of the bands one by
// one, for gentle slopes (many equal bands), steep ones (every band its own colour), falling
// ones and a single band; and the context keeps its own brush colour.
TEST(PaintStrokes, AGradientPaintsTheSamePixelsAsItsBandsOneByOne) {
    struct Case {
        RECT r;
        COLORREF from, to;
        bool vertical;
    };
    const Case cases[] = {
        {{2, 3, 30, 25}, RGB(255, 255, 255), RGB(245, 245, 245), true},
        {{2, 3, 30, 25}, RGB(255, 255, 255), RGB(245, 245, 245), false},
        {{0, 0, 38, 38}, RGB(0, 0, 0), RGB(255, 128, 64), true},
        {{5, 1, 35, 33}, RGB(200, 10, 250), RGB(10, 200, 5), false},
        {{4, 4, 20, 5}, kRed, kBlue, true},
        {{4, 4, 5, 20}, kRed, kBlue, false},
    };
    for (const Case& c : cases) {
        Canvas expected, drawn;
        gradientByBands(expected.dc, c.r, c.from, c.to, c.vertical);
        SetDCBrushColor(drawn.dc, RGB(7, 8, 9));
        paint::gradient(drawn.dc, c.r, c.from, c.to, c.vertical);
        EXPECT_EQ(pixelsOf(drawn.dc), pixelsOf(expected.dc)) << "gradient over " << c.r.left << "," << c.r.top << "-" << c.r.right << ","
                                                           << c.r.bottom << (c.vertical ? " down" : " across");
        EXPECT_EQ(GetDCBrushColor(drawn.dc), RGB(7, 8, 9));
    }
}

// One-pixel bands whose colours repeat paint the pixels of one fill per band, down or across.
TEST(PaintStrokes, BandsPaintTheSamePixelsAsOneFillPerBand) {
    const std::vector<COLORREF> colours{kRed, kRed, kRed, kGreen, kBlue, kBlue, kRed, kGreen, kGreen, kGreen, kGreen, kBlue};
    for (bool vertical : {true, false}) {
        const RECT r{3, 5, 33, 30};
        Canvas expected, drawn;
        for (size_t i = 0; i < colours.size(); ++i) {
            const int at = (vertical ? r.top : r.left) + static_cast<int>(i);
            paint::fill(expected.dc, vertical ? RECT{r.left, at, r.right, at + 1} : RECT{at, r.top, at + 1, r.bottom}, colours[i]);
        }
        SetDCBrushColor(drawn.dc, RGB(7, 8, 9));
        paint::bands(drawn.dc, r, colours, vertical);
        EXPECT_EQ(pixelsOf(drawn.dc), pixelsOf(expected.dc)) << (vertical ? "down" : "across");
        EXPECT_EQ(GetDCBrushColor(drawn.dc), RGB(7, 8, 9));
    }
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

// What a recorded page says of its pens: the colour each line was drawn in and the most pens
// that lived in it at once.
struct RecordedPens {
    std::vector<COLORREF> lineColours;
    int mostAlive = 0, aliveAtEnd = 0;
};

RecordedPens recordedPens(HENHMETAFILE page) {
    struct Walk {
        RecordedPens pens;
        std::map<DWORD, COLORREF> penColours;   // the page's handle slot of each live pen
        std::optional<COLORREF> selected;
    } walk;
    auto onRecord = [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
        Walk& w = *reinterpret_cast<Walk*>(data);
        switch (record->iType) {
        case EMR_CREATEPEN: {
            const auto* made = reinterpret_cast<const EMRCREATEPEN*>(record);
            w.penColours[made->ihPen] = made->lopn.lopnColor;
            w.pens.mostAlive = std::max(w.pens.mostAlive, static_cast<int>(w.penColours.size()));
            break;
        }
        case EMR_SELECTOBJECT:
            if (auto pen = w.penColours.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject); pen != w.penColours.end())
                w.selected = pen->second;
            break;
        case EMR_DELETEOBJECT: w.penColours.erase(reinterpret_cast<const EMRDELETEOBJECT*>(record)->ihObject); break;
        case EMR_LINETO: w.pens.lineColours.push_back(w.selected.value_or(CLR_INVALID)); break;
        }
        return 1;
    };
    EnumEnhMetaFile(nullptr, page, onRecord, &walk, nullptr);
    walk.pens.aliveAtEnd = static_cast<int>(walk.penColours.size());
    return walk.pens;
}

// A page recorded with hundreds of line colours by one drawing's inks holds one pen between
// strokes and two for the moment one replaces the other, and each line keeps its colour.
TEST(PaintStrokes, ARecordedPageOfManyLineColoursHoldsAtMostTwoPens) {
    constexpr int kColours = 300;
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    const int objectsBefore = gdi::liveCounts().objects;
    std::vector<COLORREF> asked;
    int mostHeld = 0;
    {
        paint::Inks inks(recorder);
        ASSERT_FALSE(inks.inPixels());
        for (int i = 0; i < kColours; ++i) {
            asked.push_back(RGB(i % 256, 255 - i % 256, i / 2));
            inks.pen(asked.back());
            mostHeld = std::max(mostHeld, gdi::liveCounts().objects - objectsBefore);
            MoveToEx(recorder, 0, i % kSide, nullptr);
            LineTo(recorder, kSide, i % kSide);
        }
    }
    EXPECT_EQ(mostHeld, 1) << "pens held between strokes";
    EXPECT_EQ(gdi::liveCounts().objects, objectsBefore) << "pens left when the drawing ended";
    HENHMETAFILE page = CloseEnhMetaFile(recorder);
    ASSERT_NE(page, nullptr);
    const RecordedPens pens = recordedPens(page);
    DeleteEnhMetaFile(page);
    EXPECT_EQ(pens.lineColours, asked);
    EXPECT_LE(pens.mostAlive, 2) << "pens alive at once in the page";
    EXPECT_EQ(pens.aliveAtEnd, 0) << "pens the page never deletes";
}

}  // namespace paintstrokes_test
