// The calendar's helper functions: rectangle tests, month lengths, dates from numbers, the
// sine table, counting a text inside another, and the block transfers on memory contexts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/ops.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace {

using rt::Value;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;
// The day number comes from the calendar date, so the tables below can set real days beside
// Value::date(0), the date that holds no day.
Value date(int y, int m, int d) { return Value::date(rt::julianFromYMD(y, m, d)); }
// The order is top, left, bottom, right, unlike a Windows RECT, which starts with left.
Value rect(int top, int left, int bottom, int right) { return Value::array({num(top), num(left), num(bottom), num(right)}); }

// The years are picked for the leap rule: 2000 divides by 400 and has 29 days in February, 1900
// divides by 100 but not by 400 and has 28. The day within the month must not matter, and a date
// with no day gives 0.
TEST(CanvasFunctions, DaysInMonth) {
    const struct {
        Value day;
        int64_t days;
    } cases[] = {
        {date(2000, 2, 10), 29}, {date(1900, 2, 1), 28}, {date(2024, 2, 29), 29}, {date(2023, 2, 28), 28},
        {date(2024, 1, 31), 31}, {date(2024, 4, 1), 30}, {date(2024, 12, 5), 31}, {date(2024, 9, 30), 30},
        {Value::date(0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(call("NDAYSMONTH", {c.day}).asInt64(), c.days) << rt::valueText(c.day);
}

// Numbers that name no day, such as 31/4 or month 13, must give a date whose day number is 0, not
// a neighbouring day such as 1 May.
TEST(CanvasFunctions, DateFromNumbers) {
    const struct {
        int d, m, y;
        int64_t julian;
    } cases[] = {
        {31, 4, 2024, 0},
        {30, 4, 2024, rt::julianFromYMD(2024, 4, 30)},
        {29, 2, 2023, 0},
        {29, 2, 2024, rt::julianFromYMD(2024, 2, 29)},
        {1, 13, 2024, 0},
        {0, 1, 2024, 0},
    };
    for (const auto& c : cases) {
        Value got = call("NS2DATE", {num(c.d), num(c.m), num(c.y)});
        // The empty result must still be of date type, and julian() is read only after this holds.
        ASSERT_TRUE(got.isDate());
        EXPECT_EQ(got.julian(), c.julian) << c.d << "/" << c.m << "/" << c.y;
    }
}

// Angles outside one turn wrap (390 counts as 30, 420 as 60), a fraction of a degree is dropped
// (30.9 gives the sine of 30), and values have four decimals, so 45 gives exactly 0.7071. The
// cosine of 90 is a true 0, which a computed cosine would miss by a rounding error.
TEST(CanvasFunctions, SineAndCosineFromTheTable) {
    const struct {
        const char* fn;
        double degrees, value;
    } cases[] = {
        {"SENO", 30, 0.5},      {"SENO", 390, 0.5},     {"SENO", 0, 0},        {"SENO", 90, 1},
        {"SENO", 150, 0.5},     {"SENO", 210, -0.5},    {"SENO", 330, -0.5},   {"SENO", 360, 0},
        {"SENO", 45, 0.7071},   {"SENO", 30.9, 0.5},    {"SENO", -30, -0.5},   {"COSENO", 180, -1},
        {"COSENO", 0, 1},       {"COSENO", 60, 0.5},    {"COSENO", 120, -0.5}, {"COSENO", 240, -0.5},
        {"COSENO", 300, 0.5},   {"COSENO", 90, 0},      {"COSENO", 420, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(call(c.fn, {Value::number(c.degrees, 1)}).asDouble(), c.value) << c.fn << "(" << c.degrees << ")";
}

// The result is the number of characters covered, not the number of matches: "an" is found twice
// in "banana" and gives 2 x 2 = 4. Matches don't overlap, so "aa" in "aaaaa" is found twice and
// gives 4. An empty text to look for gives 0.
TEST(CanvasFunctions, CharacterCount) {
    const struct {
        const char* sub;
        const char* text;
        int64_t count;
    } cases[] = {
        {"a", "banana", 3}, {"an", "banana", 4}, {"x", "banana", 0}, {"", "banana", 0}, {"aa", "aaaaa", 4},
        {"\r\n", "a\r\nb\r\nc", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(call("CHRCOUNT", {text(c.sub), text(c.text)}).asInt64(), c.count) << c.sub;
}

// Edges are exclusive: a rectangle that begins at row 10 or column 10 does not meet one that ends
// there.
TEST(CanvasFunctions, ClippedRectangles) {
    const struct {
        Value outer, inner;
        bool clipped;
    } cases[] = {
        {rect(0, 0, 10, 10), rect(5, 5, 20, 20), true},     // top-left corner inside
        {rect(0, 0, 10, 10), rect(5, -5, 20, 5), true},     // top-right corner inside
        {rect(0, 0, 10, 10), rect(10, 0, 20, 10), false},   // only touching along an edge
        {rect(0, 0, 10, 10), rect(0, 10, 10, 20), false},
        {rect(0, 0, 10, 10), rect(20, 20, 30, 30), false},
        {rect(0, 0, 10, 10), rect(-5, -5, 5, 5), true},     // bottom-right corner inside
    };
    for (const auto& c : cases) EXPECT_EQ(call("LISCLIPPED", {c.outer, c.inner}).asLogical(), c.clipped);
}

TEST(CanvasFunctions, BothRectangles) {
    Value got = call("AMASB", {rect(5, 10, 50, 60), rect(2, 20, 40, 80)});
    const rt::ArrayData* a = got.arr();
    ASSERT_TRUE(a);
    // The first four are the rectangle around both: min(5, 2), min(10, 20), max(50, 40), max(60,
    // 80). The last two are the larger top and the larger left, max(5, 2) and max(10, 20).
    const int64_t expected[] = {2, 10, 50, 80, 5, 20};
    ASSERT_EQ(a->size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(a->items[i].asInt64(), expected[i]) << i;
}

TEST(CanvasFunctions, MemoryContextsCopyAndStretch) {
    win::gdi::WindowContext screen(nullptr);
    Value dc = call("COMPATDC", {win::handleValue(screen.get())});
    Value dc2 = call("COMPATDC", {win::handleValue(screen.get())});
    // The bitmaps are made for the screen and not for the memory context: a new memory context
    // holds a monochrome bitmap, and one made to match it could not keep the red.
    Value bmp = call("COMPATBMP", {win::handleValue(screen.get()), num(8), num(6)});
    Value bmp2 = call("COMPATBMP", {win::handleValue(screen.get()), num(16), num(12)});
    ASSERT_TRUE(dc.asInt64() && bmp.asInt64());
    EXPECT_EQ(call("PBMPWIDTH", {bmp}).asInt64(), 8);
    EXPECT_EQ(call("PBMPHEIGHT", {bmp}).asInt64(), 6);
    HDC a = win::toHandle<HDC>(dc), b = win::toHandle<HDC>(dc2);
    {
        // Both selections end with this block, before the contexts and bitmaps are deleted below;
        // GDI does not delete a bitmap that is still selected into a context.
        win::gdi::Selection onA(a, win::toHandle<HBITMAP>(bmp));
        win::gdi::Selection onB(b, win::toHandle<HBITMAP>(bmp2));
        RECT all{0, 0, 8, 6};
        win::gdi::Brush red(CreateSolidBrush(RGB(255, 0, 0)));
        FillRect(a, &all, red);
        EXPECT_TRUE(call("STRETCHBLT", {dc2, num(0), num(0), num(16), num(12), dc, num(0), num(0), num(8), num(6),
                                        num(SRCCOPY)})
                        .asLogical());
        // The 8 x 6 source is doubled to 16 x 12, so (15, 11) is the last pixel the stretch must
        // reach.
        EXPECT_EQ(GetPixel(b, 15, 11), RGB(255, 0, 0));
        PatBlt(a, 0, 0, 8, 6, WHITENESS);
        EXPECT_TRUE(call("BITBLT", {dc2, num(0), num(0), num(4), num(4), dc, num(0), num(0), num(SRCCOPY)}).asLogical());
        EXPECT_EQ(GetPixel(b, 1, 1), RGB(255, 255, 255));
        // Only the 4 x 4 corner was copied from the whitened source, so this pixel keeps the red
        // of the stretch.
        EXPECT_EQ(GetPixel(b, 10, 10), RGB(255, 0, 0));
    }
    DeleteDC(a);
    DeleteDC(b);
    win::gdi::deleteObject(win::toHandle<HBITMAP>(bmp));
    win::gdi::deleteObject(win::toHandle<HBITMAP>(bmp2));
}

}  // namespace
