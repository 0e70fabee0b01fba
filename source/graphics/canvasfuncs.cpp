// Small drawing and date helpers callable by name that the month calendar and its canvas use:
// compatible contexts and bitmaps, block transfers, rectangle tests, month lengths, dates from
// numbers, whole-degree sine and cosine from a table, and counting a text inside another.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/gdiargs.h"
#include "source/graphics/graphics.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/monthdays.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// COMPATDC(hDC): a memory context the caller deletes.
Value fnCompatDC(Frame& f) { return handleValue(CreateCompatibleDC(dcArg(f, 1))); }

// COMPATBMP(hDC, nWidth, nHeight)
Value fnCompatBmp(Frame& f) { return handleValue(CreateCompatibleBitmap(dcArg(f, 1), intArg(f, 2), intArg(f, 3))); }

// BITBLT(hDCDest, nX, nY, nWidth, nHeight, hDCSrc, nXSrc, nYSrc, nRop)
Value fnBitBlt(Frame& f) {
    return Value::logical(BitBlt(dcArg(f, 1), intArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 5), dcArg(f, 6),
                                 intArg(f, 7), intArg(f, 8), static_cast<DWORD>(f.arg(9).asInt64())) != 0);
}

// STRETCHBLT(hDCDest, nX, nY, nWidth, nHeight, hDCSrc, nXSrc, nYSrc, nWidthSrc, nHeightSrc, nRop)
Value fnStretchBlt(Frame& f) {
    return Value::logical(StretchBlt(dcArg(f, 1), intArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 5), dcArg(f, 6),
                                     intArg(f, 7), intArg(f, 8), intArg(f, 9), intArg(f, 10),
                                     static_cast<DWORD>(f.arg(11).asInt64())) != 0);
}

Value fnPBmpWidth(Frame& f) { return Value::integer(bitmapSize(toHandle<HBITMAP>(f.arg(1))).cx); }
Value fnPBmpHeight(Frame& f) { return Value::integer(bitmapSize(toHandle<HBITMAP>(f.arg(1))).cy); }

// LISCLIPPED(aRect, aRect2): a corner of the second rectangle strictly inside the first.
Value fnIsClipped(Frame& f) {
    RECT outer{}, inner{};
    if (!rectFromArray(f.arg(1), outer) || !rectFromArray(f.arg(2), inner)) return Value::logical(false);
    auto inside = [&](LONG y, LONG x) { return y > outer.top && y < outer.bottom && x > outer.left && x < outer.right; };
    return Value::logical(inside(inner.top, inner.left) || inside(inner.top, inner.right) ||
                          inside(inner.bottom, inner.left) || inside(inner.bottom, inner.right));
}

// AMASB(aRect, aRect2): {smaller top, smaller left, larger bottom, larger right, larger top,
// larger left}.
Value fnBothRects(Frame& f) {
    RECT a{}, b{};
    rectFromArray(f.arg(1), a);
    rectFromArray(f.arg(2), b);
    auto n = [](LONG v) { return Value::integer(v); };
    return Value::array({n(std::min(a.top, b.top)), n(std::min(a.left, b.left)), n(std::max(a.bottom, b.bottom)),
                         n(std::max(a.right, b.right)), n(std::max(a.top, b.top)), n(std::max(a.left, b.left))});
}

// NDAYSMONTH(dDate): 0 for the empty date.
Value fnDaysInMonth(Frame& f) { return Value::integer(daysInMonthOf(f.arg(1).julian())); }

// NS2DATE(nDay, nMonth, nYear): the empty date when that day does not exist.
Value fnDateFromNumbers(Frame& f) {
    return Value::date(julianOfDay(f.arg(1).asInt64(), f.arg(2).asInt64(), f.arg(3).asInt64()));
}

// Sines of 0..90 whole degrees rounded to four decimals.
const std::array<double, 91>& sineTable() {
    static const std::array<double, 91> table = [] {
        std::array<double, 91> t{};
        for (int d = 0; d <= 90; ++d) t[d] = std::round(std::sin(d * 3.14159265358979323846 / 180.0) * 10000.0) / 10000.0;
        return t;
    }();
    return table;
}

// Whole degrees brought into 0..360: above 360 modulo 360, below 0 counted back from 360.
int wholeDegrees(const Value& v) {
    int64_t d = static_cast<int64_t>(std::trunc(v.asDouble()));
    if (d > 360) d %= 360;
    if (d < 0) d = (d % 360 + 360) % 360;
    return static_cast<int>(d);
}

double sineOf(int d) {
    const auto& t = sineTable();
    if (d <= 90) return t[d];
    if (d <= 180) return t[180 - d];
    if (d <= 270) return -t[d - 180];
    return -t[360 - d];
}

double cosineOf(int d) {
    const auto& t = sineTable();
    if (d <= 90) return t[90 - d];
    if (d <= 180) return -t[d - 90];
    if (d <= 270) return -t[270 - d];
    return t[d - 270];
}

// Four decimals; a zero keeps no sign.
Value tableValue(double v) { return Value::number(v == 0.0 ? 0.0 : v, 4); }

Value fnSine(Frame& f) { return tableValue(sineOf(wholeDegrees(f.arg(1)))); }
Value fnCosine(Frame& f) { return tableValue(cosineOf(wholeDegrees(f.arg(1)))); }

// CHRCOUNT(cSub, cText): the length cText loses when every cSub is taken out of it.
Value fnCharCount(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString()) return Value::integer(0);
    const std::string sub = f.arg(1).str(), text = f.arg(2).str();
    if (sub.empty()) return Value::integer(0);
    size_t removed = 0;
    for (size_t at = text.find(sub); at != std::string::npos; at = text.find(sub, at + sub.size())) removed += sub.size();
    return Value::integer(static_cast<int64_t>(removed));
}

}  // namespace

int daysInMonthOf(int64_t julian) {
    if (julian <= 0) return 0;
    int y = 0, m = 0, d = 0;
    rt::ymdFromJulian(julian, y, m, d);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2) return rt::julianFromYMD(y, 2, 29) ? 29 : 28;
    return kDays[m - 1];
}

int64_t julianOfDay(int64_t day, int64_t month, int64_t year) {
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 9999) return 0;
    return rt::julianFromYMD(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

void registerCanvasFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"COMPATDC", fnCompatDC},     {"COMPATBMP", fnCompatBmp},       {"BITBLT", fnBitBlt},
        {"STRETCHBLT", fnStretchBlt}, {"PBMPWIDTH", fnPBmpWidth}, {"PBMPHEIGHT", fnPBmpHeight},
        {"LISCLIPPED", fnIsClipped},  {"AMASB", fnBothRects},           {"NDAYSMONTH", fnDaysInMonth},
        {"NS2DATE", fnDateFromNumbers}, {"SENO", fnSine},               {"COSENO", fnCosine},
        {"CHRCOUNT", fnCharCount},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
