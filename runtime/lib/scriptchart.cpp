// Chart helpers for scripts: the scale maximum of an axis, colours between RGB and HSL on
// the 0-239 scale, and world coordinates mapped into a window through the memory
// variables AWINDOW and ACOORD.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/scriptmath.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// --- DETMAXVAL ---

// Scales are looked for from 10^9 down to 10^-9; below that the maximum is 0.
constexpr int kHighestPower = 9;
constexpr int kLowestPower = -9;
// Quotients are rounded to this many decimals first, so that 0.3 / 0.1 counts as 3 wholes
// and no fraction rather than 2.9999999999999996.
constexpr double kQuotientGrain = 1e9;

// The chart scale maximum of |x|: whole units of the largest power of ten that fits, plus the
// first quarter at or above the rest.
double scaleMaximum(double a) {
    for (int k = kHighestPower; k >= kLowestPower; --k) {
        double power = std::pow(10.0, std::abs(k));
        double q = k >= 0 ? a / power : a * power;
        q = std::round(q * kQuotientGrain) / kQuotientGrain;
        double whole = std::floor(q);
        if (whole < 1) continue;
        double rest = q - whole, part = 1;
        for (double quarter : {0.0, 0.25, 0.5, 0.75})
            if (quarter >= rest) {
                part = quarter;
                break;
            }
        return k >= 0 ? (whole + part) * power : (whole + part) / power;
    }
    return 0;
}

// DETMAXVAL(x, lSigned = .F.)
Value fnDetMaxVal(Frame& f) {
    if (!f.arg(1).isNumber() || !optLogical(f, 2)) return raiseArgError(f, kNoClassicSubCode);
    double x = f.arg(1).asDouble();
    double r = scaleMaximum(std::fabs(x));
    if (boolOr(f, 2, false) && x < 0) r = -r;
    return computed(r);
}

// --- RGB2HSL, HSL2RGB ---

// Hue, saturation and lightness run from 0 to 239; a hue is 239/6 per sector of the circle.
constexpr double kHslTop = 239;
constexpr double kHueSector = kHslTop / 6;
constexpr double kHueTurn = 240;
constexpr double kLargestColour = 0xFFFFFF;

std::array<double, 3> hslOf(double r, double g, double b) {
    r /= 255, g /= 255, b /= 255;
    double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    double l = (hi + lo) / 2;
    double d = hi - lo;
    if (d == 0) return {0, 0, l * kHslTop};
    double s = l <= 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
    double sector = hi == r ? (g - b) / d : (hi == g ? 2 + (b - r) / d : 4 + (r - g) / d);
    double h = sector * kHueSector;
    if (h < 0) h += kHueTurn;
    return {h, s * kHslTop, l * kHslTop};
}

// RGB2HSL(r, g, b) or RGB2HSL(-nRGB): {h, s, l}.
Value fnRgbToHsl(Frame& f) {
    if (!f.arg(1).isNumber() || !optNumber(f, 2) || !optNumber(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    double r = f.arg(1).asDouble(), g = f.arg(2).asDouble(), b = f.arg(3).asDouble();
    if (r < 0) {
        // A colour number, passed negated: its red, green and blue bytes.
        uint64_t rgb = static_cast<uint64_t>(std::min(-r, kLargestColour));
        r = static_cast<double>(rgb & 0xFF);
        g = static_cast<double>((rgb >> 8) & 0xFF);
        b = static_cast<double>((rgb >> 16) & 0xFF);
    }
    std::array<double, 3> hsl = hslOf(r, g, b);
    return Value::array({computed(hsl[0]), computed(hsl[1]), computed(hsl[2])});
}

// One channel at a position of the hue circle measured in sectors (0 to 6).
double channel(double p, double q, double t) {
    t = std::fmod(t, 6.0);
    if (t < 0) t += 6;
    if (t < 1) return p + (q - p) * t;
    if (t < 3) return q;
    if (t < 4) return p + (q - p) * (4 - t);
    return p;
}

int64_t byteOf(double unit) { return static_cast<int64_t>(std::clamp(unit * 255, 0.0, 255.0)); }

// HSL2RGB(h, s, l): {r, g, b}, each 0-255, truncated.
Value fnHslToRgb(Frame& f) {
    if (!optNumber(f, 1) || !optNumber(f, 2) || !optNumber(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    double h = f.arg(1).asDouble() / kHueSector;
    double s = std::clamp(f.arg(2).asDouble() / kHslTop, 0.0, 1.0);
    double l = std::clamp(f.arg(3).asDouble() / kHslTop, 0.0, 1.0);
    double r = l, g = l, b = l;
    if (s != 0) {
        double q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
        double p = 2 * l - q;
        r = channel(p, q, h + 2);
        g = channel(p, q, h);
        b = channel(p, q, h - 2);
    }
    return Value::array({Value::integer(byteOf(r)), Value::integer(byteOf(g)), Value::integer(byteOf(b))});
}

// --- COORD ---

constexpr size_t kWindowValues = 8;   // window top, left, bottom, right; world the same
constexpr size_t kCoordValues = 4;    // row, column, previous row, previous column

// A memory variable COORD works through; after the run-time's "Variable does not exist"
// error, nothing.
std::optional<Value> memvarOf(std::string_view name) {
    Memvars& m = runtime().memvars;
    if (m.exists(name)) return m.get(name);
    runtime().call("__MVGET", {Value::string(name)});
    return std::nullopt;
}

// Units of the window per unit of the world along one axis; nothing when the error block
// substitutes something other than a number for a world of no extent.
std::optional<double> axisScale(double windowFrom, double windowTo, double worldFrom, double worldTo) {
    Value scale = opDiv(computed(windowTo - windowFrom), computed(worldTo - worldFrom));
    if (!scale.isNumber()) return std::nullopt;
    return scale.asDouble();
}

// COORD(nRow, nCol, nRow2, nCol2, lSwap): the point (nRow, nCol) of the world rectangle as
// a point of the window rectangle, the row axis running the same way and the column axis
// mirrored, stored in ACOORD[1], [2] after the previous point moves to [3], [4]. The second
// pair takes no part in the mapping.
Value fnCoord(Frame& f) {
    Value row = f.arg(1), col = f.arg(2);
    if (boolOr(f, 5, false)) std::swap(row, col);
    if (!row.isNumber() || !col.isNumber() || !optLogical(f, 5)) return raiseArgError(f, kNoClassicSubCode);

    std::optional<Value> window = memvarOf("AWINDOW");
    if (!window) return Value();
    const ArrayData* w = window->arr();
    bool mapped = !(window->isNil() || (w && w->size() == 0));
    if (mapped) {
        bool usable = w && w->size() >= kWindowValues &&
                      std::all_of(w->items.begin(), w->items.begin() + kWindowValues,
                                  [](const Value& v) { return v.deref().isNumber(); });
        if (!usable) return raiseArgError(f, kNoClassicSubCode);
        auto at = [w](size_t i) { return w->items[i].deref().asDouble(); };
        std::optional<double> rowScale = axisScale(at(0), at(2), at(4), at(6));
        if (!rowScale) return Value();
        std::optional<double> colScale = axisScale(at(1), at(3), at(5), at(7));
        if (!colScale) return Value();
        row = computed(at(0) + (row.asDouble() - at(4)) * *rowScale);
        col = computed(at(3) - (col.asDouble() - at(5)) * *colScale);
    }

    std::optional<Value> coord = memvarOf("ACOORD");
    if (!coord) return Value();
    if (!coord->isArray()) {
        coord = Value::array(kCoordValues);
        runtime().memvars.assign("ACOORD", *coord);
    }
    std::vector<Value>& c = coord->arr()->items;
    if (c.size() < kCoordValues) c.resize(kCoordValues);
    c[2] = c[0];
    c[3] = c[1];
    c[0] = row;
    c[1] = col;
    return Value();
}

}  // namespace

void registerChartFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DETMAXVAL", fnDetMaxVal}, {"RGB2HSL", fnRgbToHsl}, {"HSL2RGB", fnHslToRgb}, {"COORD", fnCoord},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
