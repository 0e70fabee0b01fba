/*
 * Replays the records of a metafile page as PDF content operators, collecting the fonts and
 * pictures they use. translatePage runs a PageTranslator, whose play() either updates the device
 * state (pens, mapping, clip, text settings) or emits drawing under that state. Coordinates go
 * from logical units through toDevice_ to device pixels and then to PDF points with y upwards.
 * Colours, line style and clip are emitted only when they differ from what the content stream
 * already has, so whatever emits a Q must also reset those remembered values. The first record
 * that cannot be translated ends the run and is reported in the result.
 */
#include "source/pdf/emfpage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "runtime/lib/codepage.h"
#include "source/pdf/pdffile.h"

namespace pdfout {

namespace {

using emf::Record;

constexpr double kPi = 3.14159265358979323846;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr uint32_t kStockFlag = 0x80000000u;

// Device-state constants of the records, by their documented values.
constexpr uint32_t kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;
constexpr uint32_t kOpaque = 2, kEtoOpaque = 2, kEtoClipped = 4, kEtoGlyphIndex = 0x10, kEtoPdy = 0x2000;
constexpr uint32_t kSrcCopy = 0xCC0020, kPatCopy = 0xF00021, kBlackness = 0x42, kWhiteness = 0xFF0062;
constexpr uint32_t kR2CopyPen = 13, kWinding = 2, kRgnCopy = 5;
constexpr uint32_t kPsNull = 5, kPsGeometric = 0x10000, kBsSolid = 0, kBsNull = 1;

struct Point {
    double x = 0, y = 0;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Leaves out e and f, as suits sizes and directions, which a shift of the origin must not
    // change.
    Point applyVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // this after `first`.
    Affine after(const Affine& first) const {
        // The result applies `first` and then this one. Doubling after a shift by 3 gives a = 2
        // and e = 2 * 3 = 6, so x = 1 lands on 8, the same as 2 * (1 + 3).
        return {a * first.a + c * first.b, b * first.a + d * first.b,
                a * first.c + c * first.d, b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
};

using Colour = uint32_t;   // 0x00BBGGRR

struct Pen {
    uint32_t style = 0;
    double width = 0;   // logical units; 0 draws one device pixel
    Colour colour = 0;
};
struct Brush {
    uint32_t style = kBsSolid;
    Colour colour = 0xFFFFFF;
};
struct Font {
    int32_t height = 0, escapement = 0, weight = 400;
    bool italic = false, underline = false, strikeout = false;
    uint8_t pitchFamily = 0;
    std::string face;   // lower case
};
// One slot of the object table. `kind` tells which of the three members counts; select() ignores a
// kOther.
struct GdiObject {
    enum Kind { kPen, kBrush, kFont, kOther } kind = kOther;
    Pen pen;
    Brush brush;
    Font font;
};

struct ClipBox {
    double x0, y0, x1, y1;   // PDF points, x0 <= x1, y0 <= y1
    bool operator==(const ClipBox&) const = default;
};

// What a save record copies and a restore record brings back as a whole. The clip is kept in PDF
// points, so later mapping changes do not move it. toDevice_ is derived from these fields but
// lives outside, which is why restore() has to call remap().
struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    Colour textColour = 0, backColour = 0xFFFFFF;
    uint32_t backMode = kOpaque, textAlign = 0, mapMode = 1, polyFill = 1;
    Point windowOrg, viewportOrg, windowExt{1, 1}, viewportExt{1, 1};
    Affine world;
    Point current;
    std::optional<ClipBox> clip;
};

// The low byte is red, so 0x0000FF gives full red. The operator selects fill (rg) or stroke (RG),
// and the finished string doubles as the key by which fillColour and strokeWith notice a change.
std::string colourOps(Colour c, const char* op) {
    return pdfNumber((c & 0xFF) / 255.0) + " " + pdfNumber(((c >> 8) & 0xFF) / 255.0) + " " +
           pdfNumber(((c >> 16) & 0xFF) / 255.0) + " " + op + "\n";
}

// The three families' ascent and descent as parts of the em, as the usual faces of the
// system measure them (the positions of the records were measured with those).
struct FamilyMetrics {
    double ascent, descent;
};
// Indexed by familyOf(): sans, serif, fixed pitch. The order must match the groups of four names
// in standardFontName().
constexpr FamilyMetrics kFamilyMetrics[3] = {{0.905, 0.212}, {0.891, 0.216}, {0.833, 0.300}};

// Picks the family from parts of the lower-case face name and turns to the pitch bits when the
// name settles nothing. "sans" has to be tested before "serif", or a face such as "ms sans serif"
// would come out as a serif one.
int familyOf(const Font& f) {
    const std::string& n = f.face;
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    const bool fixedPitch = (f.pitchFamily & 3) == 1 || (f.pitchFamily & 0xF0) == 0x30;
    if (has("courier") || has("mono") || has("console") || has("consolas") || has("fixed") ||
        (n.empty() && fixedPitch))
        return 2;
    if (has("sans")) return 0;
    if (has("times") || has("roman") || has("serif") || has("georgia") || has("garamond") ||
        has("book") || (n.empty() && (f.pitchFamily & 0xF0) == 0x10))
        return 1;
    return fixedPitch && !has("arial") ? 2 : 0;
}

Font stockFont(bool fixed) {
    Font f;
    f.height = 16;   // the system font's cell height on a display
    f.weight = 700;
    f.face = fixed ? "courier" : "system";
    return f;
}

// Takes the index with the stock flag already removed. Cases that set only `kind` rely on the
// defaults: a solid black pen of width 0 or a solid white brush. Other indexes give nothing, and
// select() then leaves the state alone.
std::optional<GdiObject> stockObject(uint32_t index) {
    GdiObject o;
    switch (index) {
        case 0: case 1: case 2: case 3: case 4: {
            static constexpr Colour greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
            o.kind = GdiObject::kBrush;
            o.brush.colour = greys[index];
            return o;
        }
        case 5: o.kind = GdiObject::kBrush; o.brush.style = kBsNull; return o;
        case 6: o.kind = GdiObject::kPen; o.pen.colour = 0xFFFFFF; return o;
        case 7: case 19: o.kind = GdiObject::kPen; return o;
        case 8: o.kind = GdiObject::kPen; o.pen.style = kPsNull; return o;
        case 10: case 11: case 16: o.kind = GdiObject::kFont; o.font = stockFont(true); return o;
        case 12: case 13: case 14: case 17: o.kind = GdiObject::kFont; o.font = stockFont(false); return o;
        case 18: o.kind = GdiObject::kBrush; return o;
        default: return std::nullopt;
    }
}

// Holds the state of one page while its records are played in order. An instance is good for one
// run(), which moves the collected drawing out.
class PageTranslator {
public:
    PageTranslator(const emf::Metafile& mf, double pageHeightPt, GlyphWidths* widths)
        : mf_(mf), pageH_(pageHeightPt), widths_(widths ? *widths : ownWidths_) {
        const emf::Header& h = mf.header;
        // Points per device pixel: 254 mm over 6000 pixels is 0.12 points. The header's pixel and
        // millimetre sizes serve as divisors here, so none of them may be zero.
        kx_ = h.deviceWidthMm / h.deviceWidthPx * kPointsPerMm;
        ky_ = h.deviceHeightMm / h.deviceHeightPx * kPointsPerMm;
        pxPerMmX_ = h.deviceWidthPx / h.deviceWidthMm;
        pxPerMmY_ = h.deviceHeightPx / h.deviceHeightMm;
        dc_.font = stockFont(false);
        dc_.brush.colour = 0xFFFFFF;
        remap();
    }

    PageDrawing run() {
        // Starts at 1 because record 0 is the header, which the constructor has already used
        // through mf.header. A record fails either by play() returning false or by a read clearing
        // `ok`. A failing type of 0 is stored as 0xFFFFFFFF so that it still counts as a failure.
        for (size_t i = 1; i < mf_.records.size() && !out_.untranslated; ++i) {
            const Record& r = mf_.records[i];
            bool ok = true;
            if (!play(r, ok) || !ok) out_.untranslated = r.type ? r.type : 0xFFFFFFFF;
        }
        // Ends a clip that is still open, so that each q in the content has its Q.
        closeClip();
        return std::move(out_);
    }

private:
    // ---- mapping ----

    void remap() {
        // Rebuilds toDevice_ from the map mode, extents, origins and world transform. It must run
        // after a change to any of them, or the following records would be drawn with the old
        // mapping.
        Point scale{1, 1};
        switch (dc_.mapMode) {
            case 2: case 3: case 4: case 5: case 6: {   // fixed units, y upwards
                // Logical units per millimetre for modes 2 to 6. In mode 2, 100 units are 10 mm;
                // at 10 pixels per mm the scale is 1. The y scale is negative because device rows
                // count downwards.
                static constexpr double unitsPerMm[] = {10, 100, 100 / 25.4, 1000 / 25.4, 1440 / 25.4};
                const double u = unitsPerMm[dc_.mapMode - 2];
                scale = {pxPerMmX_ / u, -pxPerMmY_ / u};
                break;
            }
            case 7: case 8:
                // A zero window extent would be a divisor, so the scale stays 1 to 1 in that case.
                if (dc_.windowExt.x != 0 && dc_.windowExt.y != 0) {
                    scale = {dc_.viewportExt.x / dc_.windowExt.x, dc_.viewportExt.y / dc_.windowExt.y};
                    if (dc_.mapMode == 7) {
                        // Mode 7 keeps both axes equally long by taking the smaller factor, with
                        // each axis keeping its own sign: 2 and -3 become 2 and -2.
                        const double m = std::min(std::fabs(scale.x), std::fabs(scale.y));
                        scale = {std::copysign(m, scale.x), std::copysign(m, scale.y)};
                    }
                }
                break;
            default: break;
        }
        // Gives device = (logical - windowOrg) * scale + viewportOrg. The world transform comes
        // first and this mapping is applied to its result.
        const Affine map{scale.x, 0, 0, scale.y, dc_.viewportOrg.x - dc_.windowOrg.x * scale.x,
                         dc_.viewportOrg.y - dc_.windowOrg.y * scale.y};
        toDevice_ = map.after(dc_.world);
    }

    // Device y runs down from the top edge and PDF y runs up from the bottom edge, hence the
    // subtraction from the page height.
    Point devToPdf(Point d) const { return {d.x * kx_, pageH_ - d.y * ky_}; }
    // A logical point where a line or an outline passes: through the middle of its pixel.
    Point centre(Point p) const {
        const Point d = toDevice_.apply(p);
        return devToPdf({d.x + 0.5, d.y + 0.5});
    }
    // A logical point on the edge of an area (a fill, a picture, text).
    Point edge(Point p) const { return devToPdf(toDevice_.apply(p)); }
    // How many points one logical unit is along x and along y.
    double pointsAlongX() const {
        // Measures a transformed unit vector rather than reading the scale directly, so the length
        // stays right when the world transform rotates or mirrors.
        const Point v = toDevice_.applyVector({1, 0});
        return std::hypot(v.x * kx_, v.y * ky_);
    }
    double pointsAlongY() const {
        const Point v = toDevice_.applyVector({0, 1});
        return std::hypot(v.x * kx_, v.y * ky_);
    }

    // ---- emitting ----

    void emit(const std::string& s) { out_.content += s; }
    void emitPoint(Point p, const char* op) { emit(pdfNumber(p.x) + " " + pdfNumber(p.y) + " " + op + "\n"); }

    void syncClip() {
        // Brings the clip in the content in line with dc_.clip. Drawing code calls this before it
        // emits its path, text or picture. A PDF clip can only get smaller within one graphics
        // state, so a changed clip means closing the old q and opening a new one.
        if (applied_ == dc_.clip) return;
        closeClip();
        if (dc_.clip) {
            // The q inherits the colours and line style in force, so the remembered strings stay
            // valid when a clip opens.
            const ClipBox& c = *dc_.clip;
            emit("q " + pdfNumber(c.x0) + " " + pdfNumber(c.y0) + " " + pdfNumber(c.x1 - c.x0) + " " +
                 pdfNumber(c.y1 - c.y0) + " re W n\n");
            applied_ = dc_.clip;
        }
    }
    void closeClip() {
        if (!applied_) return;
        // Q brings back the colours and line style from before the q. Forgetting the remembered
        // ones makes the next drawing emit its own again; without that it could be painted in a
        // stale colour.
        emit("Q\n");
        applied_.reset();
        fill_.clear();
        stroke_.clear();
        lineStyle_.clear();
    }
    void fillColour(Colour c) {
        const std::string s = colourOps(c, "rg");
        if (s != fill_) emit(fill_ = s);
    }
    void strokeWith(const Pen& p) {
        const std::string s = colourOps(p.colour, "RG");
        if (s != stroke_) emit(stroke_ = s);
        // The mean size of a device pixel in points. It is the width of a cosmetic pen and the
        // least width of a geometric one, so thin pens do not vanish at fine mappings.
        const double px = (kx_ + ky_) / 2;
        const bool geometric = (p.style & kPsGeometric) || p.width > 1;
        const double width = geometric ? std::max(p.width * pointsAlongX(), px) : px;
        // Cosmetic dashes in device pixels, as the system draws them.
        std::string dash = "[] 0 d";
        // Lengths count pixels for a cosmetic pen and pen widths for a geometric one. With a pixel
        // of 0.12 points, 18 and 6 become 2.16 and 0.72; with a geometric pen 1.2 points wide, 3
        // and 3 become 3.6 each.
        auto pattern = [&](std::initializer_list<double> ds) {
            dash = "[";
            for (double d : ds) dash += pdfNumber(d * px * (geometric ? width / px : 1)) + " ";
            dash += "] 0 d";
        };
        switch (p.style & 0xF) {
            case 1: pattern({18, 6}); break;
            case 2: case 8: pattern({3, 3}); break;
            case 3: pattern({9, 6, 3, 6}); break;
            case 4: pattern({9, 3, 3, 3, 3, 3}); break;
            default: break;
        }
        // Geometric pens: end caps round, square or flat; joins round, bevel or mitre.
        const int cap = !geometric ? 0 : ((p.style & 0xF00) == 0x100 ? 2 : (p.style & 0xF00) == 0x200 ? 0 : 1);
        // These are the PDF codes: 0 mitre, 1 round, 2 bevel, and for caps 0 flat, 1 round, 2
        // square. Style bits that name neither of the tested values mean round.
        const int join = !geometric ? 0 : ((p.style & 0xF000) == 0x1000 ? 2 : (p.style & 0xF000) == 0x2000 ? 0 : 1);
        const std::string style = pdfNumber(width) + " w " + dash + " " + std::to_string(cap) + " J " +
                                  std::to_string(join) + " j\n";
        if (style != lineStyle_) emit(lineStyle_ = style);
    }
    bool penDraws() const { return (dc_.pen.style & 0xF) != kPsNull; }
    // Hatched and pattern brushes are not translated: the page goes as a picture.
    bool brushFills(bool& ok) const {
        // A null brush only means no fill, so `ok` is left alone. Another brush that is not solid
        // clears `ok`, which ends the translation of the page.
        if (dc_.brush.style == kBsNull) return false;
        if (dc_.brush.style != kBsSolid) ok = false;
        return ok;
    }
    // Paints the path just built with the current pen and brush.
    void paintPath(bool closed, bool& ok) {
        // An open path does not look at the brush, so a polyline under a hatched brush is still
        // translated. With neither fill nor stroke, the path is ended by "n" so that it does not
        // run into the next one.
        const bool fill = closed && brushFills(ok);
        const bool stroke = penDraws();
        if (!ok) return;
        if (fill) fillColour(dc_.brush.colour);
        if (stroke) strokeWith(dc_.pen);
        const bool evenOdd = dc_.polyFill != kWinding;
        if (fill && stroke) emit(closed ? (evenOdd ? "b*\n" : "b\n") : "B\n");
        else if (fill) emit(evenOdd ? "f*\n" : "f\n");
        else if (stroke) emit(closed ? "s\n" : "S\n");
        else emit("n\n");
    }
    void fillRect(Point a, Point b, Colour c) {
        // Takes PDF points in either order; the minimum and absolute difference below cover
        // mappings that mirror an axis.
        syncClip();
        fillColour(c);
        emit(pdfNumber(std::min(a.x, b.x)) + " " + pdfNumber(std::min(a.y, b.y)) + " " +
             pdfNumber(std::fabs(b.x - a.x)) + " " + pdfNumber(std::fabs(b.y - a.y)) + " re f\n");
    }

    // ---- records ----

    bool play(const Record& r, bool& ok) {
        using namespace emf;
        // Fields start at offset 8, after the record's type and size. False means the record has
        // no translation here; a cleared `ok` means its bytes did not hold what was read. run()
        // stops on either.
        switch (r.type) {
            case kEof: case kSetBrushOrgEx: case kSetMapperFlags: case kSetStretchBltMode:
            case kSetMiterLimit: case kGdiComment: case kSetIcmMode:
                return true;
            // Only the plain left-to-right layout and, below, the copying pen mode are drawn;
            // other values end the translation instead of giving a page that looks different.
            case kSetLayout: return r.u32(8, ok) == 0;
            case kSetRop2: return r.u32(8, ok) == kR2CopyPen;
            case kSetMapMode: dc_.mapMode = r.u32(8, ok); remap(); return true;
            case kSetWindowExtEx: dc_.windowExt = pointAt(r, 8, ok); remap(); return true;
            case kSetWindowOrgEx: dc_.windowOrg = pointAt(r, 8, ok); remap(); return true;
            case kSetViewportExtEx: dc_.viewportExt = pointAt(r, 8, ok); remap(); return true;
            case kSetViewportOrgEx: dc_.viewportOrg = pointAt(r, 8, ok); remap(); return true;
            case kSetWorldTransform: dc_.world = xformAt(r, 8, ok); remap(); return true;
            case kModifyWorldTransform: return modifyWorld(r, ok);
            case kSetBkMode: dc_.backMode = r.u32(8, ok); return true;
            case kSetPolyFillMode: dc_.polyFill = r.u32(8, ok); return true;
            case kSetTextAlign: dc_.textAlign = r.u32(8, ok); return true;
            // The top byte is dropped, leaving the three channels that colourOps() reads.
            case kSetTextColor: dc_.textColour = r.u32(8, ok) & 0xFFFFFF; return true;
            case kSetBkColor: dc_.backColour = r.u32(8, ok) & 0xFFFFFF; return true;
            case kSaveDc: saved_.push_back(dc_); return true;
            case kRestoreDc: return restore(r.i32(8, ok));
            case kCreatePen: keepPen(r, 12, 16, 24, ok); return true;
            case kExtCreatePen:
                // Pens of a hatch or a pattern are not translated.
                if (r.u32(36, ok) != kBsSolid && (r.u32(28, ok) & 0xF) != kPsNull) return false;
                keepPen(r, 28, 32, 40, ok);
                return true;
            case kCreateBrushIndirect: {
                GdiObject o;
                o.kind = GdiObject::kBrush;
                o.brush.style = r.u32(12, ok);
                o.brush.colour = r.u32(16, ok) & 0xFFFFFF;
                objects_[r.u32(8, ok)] = o;
                return true;
            }
            case kExtCreateFontIndirectW: return createFont(r, ok);
            case kSelectObject: select(r.u32(8, ok)); return true;
            // dc_ holds copies of the selected objects, so deleting one that is in use does not
            // disturb later drawing.
            case kDeleteObject: objects_.erase(r.u32(8, ok)); return true;
            case kMoveToEx: dc_.current = pointAt(r, 8, ok); return true;
            case kLineTo: {
                const Point to = pointAt(r, 8, ok);
                // With a null pen nothing is emitted, yet the current position below still moves,
                // since the next line starts from it.
                if (ok && penDraws()) {
                    syncClip();
                    emitPoint(centre(dc_.current), "m");
                    emitPoint(centre(to), "l");
                    paintPath(false, ok);
                }
                dc_.current = to;
                return true;
            }
            case kRectangle: case kEllipse: case kRoundRect: return shape(r, ok);
            case kPolyline16: case kPolygon16: case kPolyBezier16: case kPolylineTo16:
            case kPolyBezierTo16:
                return poly(r, true, ok);
            case kPolyline: case kPolygon: case kPolyBezier: case kPolylineTo: case kPolyBezierTo:
                return poly(r, false, ok);
            case kPolyPolyline16: case kPolyPolygon16: return polyPoly(r, true, ok);
            case kPolyPolyline: case kPolyPolygon: return polyPoly(r, false, ok);
            case kExtTextOutW: case kExtTextOutA: return text(r, ok);
            case kIntersectClipRect: return intersectClip(r, ok);
            case kExtSelectClipRgn: return selectClip(r, ok);
            case kBitBlt: case kStretchBlt: return blit(r, ok);
            case kStretchDiBits: return stretchDiBits(r, ok);
            default: return false;
        }
    }

    // A pen record: its object number at 8, then style, width and colour where the type puts them.
    void keepPen(const Record& r, size_t styleAt, size_t widthAt, size_t colourAt, bool& ok) {
        GdiObject o;
        o.kind = GdiObject::kPen;
        o.pen.style = r.u32(styleAt, ok);
        o.pen.width = r.i32(widthAt, ok);
        o.pen.colour = r.u32(colourAt, ok) & 0xFFFFFF;
        objects_[r.u32(8, ok)] = o;
    }

    static Point pointAt(const Record& r, size_t at, bool& ok) {
        return {double(r.i32(at, ok)), double(r.i32(at + 4, ok))};
    }
    static Affine xformAt(const Record& r, size_t at, bool& ok) {
        return {r.f32(at, ok), r.f32(at + 4, ok), r.f32(at + 8, ok), r.f32(at + 12, ok),
                r.f32(at + 16, ok), r.f32(at + 20, ok)};
    }

    bool modifyWorld(const Record& r, bool& ok) {
        const Affine x = xformAt(r, 8, ok);
        switch (r.u32(32, ok)) {
            case 1: dc_.world = Affine{}; break;               // identity
            case 2: dc_.world = dc_.world.after(x); break;     // the new one first
            case 3: dc_.world = x.after(dc_.world); break;     // the new one last
            case 4: dc_.world = x; break;
            default: return false;
        }
        remap();
        return true;
    }

    bool restore(int32_t which) {
        // A negative level counts back from the latest save and a positive one from the first,
        // starting at 1. With three saved states, -1 gives index 2 and 1 gives index 0. The
        // restored state and those saved after it are dropped.
        const int64_t n = static_cast<int64_t>(saved_.size());
        const int64_t index = which < 0 ? n + which : int64_t(which) - 1;
        if (index < 0 || index >= n) return true;   // the system ignores a level it lacks
        dc_ = saved_[size_t(index)];
        saved_.resize(size_t(index));
        remap();
        return true;
    }

    bool createFont(const Record& r, bool& ok) {
        GdiObject o;
        o.kind = GdiObject::kFont;
        Font& f = o.font;
        f.height = r.i32(12, ok);
        f.escapement = r.i32(20, ok);
        f.weight = r.i32(28, ok);
        std::string_view flags;
        // Eight one-byte fields follow the weight. The slice must succeed before flags[7] is read.
        if (!r.slice(32, 8, flags)) return ok = false;
        f.italic = flags[0] != 0;
        f.underline = flags[1] != 0;
        f.strikeout = flags[2] != 0;
        f.pitchFamily = static_cast<uint8_t>(flags[7]);
        // The name is at most 32 two-byte units and may end earlier at a zero. It is lowered here
        // because familyOf() compares with lower-case words; characters beyond ASCII become "?",
        // which matches none of them.
        for (size_t i = 0; i < 32; ++i) {
            const uint16_t c = r.u16(40 + 2 * i, ok);
            if (!ok || c == 0) break;
            f.face += c < 128 ? static_cast<char>(std::tolower(c)) : '?';
        }
        objects_[r.u32(8, ok)] = o;
        return true;
    }

    void select(uint32_t index) {
        std::optional<GdiObject> o;
        if (index & kStockFlag) o = stockObject(index & ~kStockFlag);
        else if (auto it = objects_.find(index); it != objects_.end()) o = it->second;
        // An unknown number leaves the current objects selected.
        if (!o) return;
        if (o->kind == GdiObject::kPen) dc_.pen = o->pen;
        else if (o->kind == GdiObject::kBrush) dc_.brush = o->brush;
        else if (o->kind == GdiObject::kFont) dc_.font = o->font;
    }

    // Rectangle, ellipse and rounded rectangle: the box's right and bottom edges are outside.
    bool shape(const Record& r, bool& ok) {
        const Point tl = pointAt(r, 8, ok), brIn = pointAt(r, 16, ok);
        if (!ok) return false;
        Point a = toDevice_.apply(tl), b = toDevice_.apply(brIn);
        // Sorting comes before the half-pixel inset below, or a mirrored mapping would push the
        // edges outwards. A box from 10 to 20 is then drawn from 10.5 to 19.5, which covers pixels
        // 10 to 19.
        if (a.x > b.x) std::swap(a.x, b.x);
        if (a.y > b.y) std::swap(a.y, b.y);
        // Through the pixel centres of the outermost pixels.
        a = {a.x + 0.5, a.y + 0.5};
        b = {b.x - 0.5, b.y - 0.5};
        Point corner{0, 0};
        // Corners as large as the box make the straight sides zero long, so roundedBox() draws a
        // full ellipse.
        if (r.type == emf::kEllipse) corner = {b.x - a.x, b.y - a.y};
        if (r.type == emf::kRoundRect) {
            const Point c = toDevice_.applyVector(pointAt(r, 24, ok));
            corner = {std::min(std::fabs(c.x), b.x - a.x), std::min(std::fabs(c.y), b.y - a.y)};
        }
        syncClip();
        roundedBox(a, b, corner);
        paintPath(true, ok);
        return ok;
    }

    // A box in device pixels with elliptic corners `corner` wide and high (0: square).
    void roundedBox(Point a, Point b, Point corner) {
        if (corner.x <= 0 || corner.y <= 0) {
            emitPoint(devToPdf(a), "m");
            emitPoint(devToPdf({b.x, a.y}), "l");
            emitPoint(devToPdf(b), "l");
            emitPoint(devToPdf({a.x, b.y}), "l");
            emit("h\n");
            return;
        }
        // k is the usual control-point distance for drawing a quarter ellipse as one Bezier curve:
        // with rx = 10 the control point lies 5.523 from the start of the arc. The path alternates
        // sides and corners from the top left and back to it.
        const double rx = corner.x / 2, ry = corner.y / 2, k = 0.5523;
        auto curve = [&](Point c1, Point c2, Point to) {
            const Point p1 = devToPdf(c1), p2 = devToPdf(c2), p3 = devToPdf(to);
            emit(pdfNumber(p1.x) + " " + pdfNumber(p1.y) + " " + pdfNumber(p2.x) + " " + pdfNumber(p2.y) +
                 " " + pdfNumber(p3.x) + " " + pdfNumber(p3.y) + " c\n");
        };
        emitPoint(devToPdf({a.x + rx, a.y}), "m");
        emitPoint(devToPdf({b.x - rx, a.y}), "l");
        curve({b.x - rx + k * rx, a.y}, {b.x, a.y + ry - k * ry}, {b.x, a.y + ry});
        emitPoint(devToPdf({b.x, b.y - ry}), "l");
        curve({b.x, b.y - ry + k * ry}, {b.x - rx + k * rx, b.y}, {b.x - rx, b.y});
        emitPoint(devToPdf({a.x + rx, b.y}), "l");
        curve({a.x + rx - k * rx, b.y}, {a.x, b.y - ry + k * ry}, {a.x, b.y - ry});
        emitPoint(devToPdf({a.x, a.y + ry}), "l");
        curve({a.x, a.y + ry - k * ry}, {a.x + rx - k * rx, a.y}, {a.x + rx, a.y});
        emit("h\n");
    }

    // Point lists: 16-bit or 32-bit points after the count at 24.
    static bool points(const Record& r, size_t at, uint32_t count, bool small, std::vector<Point>& out) {
        bool ok = true;
        const size_t step = small ? 4 : 8;
        // Checks the count before anything is stored. The min keeps the subtraction from wrapping
        // when `at` is past the end, and dividing avoids an overflowing product. A 100-byte record
        // with small points at 28 has room for 72 / 4 = 18.
        if (count > (r.bytes.size() - std::min(at, r.bytes.size())) / step) return false;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t p = at + i * step;
            out.push_back(small ? Point{double(r.i16(p, ok)), double(r.i16(p + 2, ok))}
                                : Point{double(r.i32(p, ok)), double(r.i32(p + 4, ok))});
        }
        return ok;
    }

    bool poly(const Record& r, bool small, bool& ok) {
        using namespace emf;
        std::vector<Point> pts;
        if (!points(r, 28, r.u32(24, ok), small, pts) || !ok) return ok = false;
        const bool fromCurrent = r.type == kPolylineTo16 || r.type == kPolyBezierTo16 ||
                                 r.type == kPolylineTo || r.type == kPolyBezierTo;
        const bool bezier = r.type == kPolyBezier16 || r.type == kPolyBezierTo16 ||
                            r.type == kPolyBezier || r.type == kPolyBezierTo;
        const bool closed = r.type == kPolygon16 || r.type == kPolygon;
        // The "To" records continue from the current position, so it becomes the first point, and
        // the last point becomes the new position at the end.
        if (fromCurrent) pts.insert(pts.begin(), dc_.current);
        if (pts.empty()) return true;
        // A Bezier chain is one start point plus three per curve, so 4 or 7 points are valid and 5
        // are not. The loop below relies on this when it reads i + 1 and i + 2.
        if (bezier && (pts.size() - 1) % 3 != 0) return false;
        syncClip();
        emitPoint(centre(pts[0]), "m");
        for (size_t i = 1; i < pts.size(); i += bezier ? 3 : 1) {
            if (!bezier) {
                emitPoint(centre(pts[i]), "l");
                continue;
            }
            const Point a = centre(pts[i]), b = centre(pts[i + 1]), c = centre(pts[i + 2]);
            emit(pdfNumber(a.x) + " " + pdfNumber(a.y) + " " + pdfNumber(b.x) + " " + pdfNumber(b.y) + " " +
                 pdfNumber(c.x) + " " + pdfNumber(c.y) + " c\n");
        }
        if (closed) emit("h\n");
        paintPath(closed, ok);
        if (fromCurrent) dc_.current = pts.back();
        return ok;
    }

    bool polyPoly(const Record& r, bool small, bool& ok) {
        const uint32_t polys = r.u32(24, ok), total = r.u32(28, ok);
        // Each polygon needs a 4-byte count in the record, so a larger number is refused before
        // the counts are read.
        if (!ok || polys > r.bytes.size() / 4) return false;
        std::vector<uint32_t> counts;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < polys; ++i) {
            counts.push_back(r.u32(32 + 4 * i, ok));
            sum += counts.back();
        }
        std::vector<Point> pts;
        // The sum is 64 bits wide, so it cannot wrap round to match the total. This equality keeps
        // at + i inside `pts` in the loop below.
        if (!ok || sum != total || !points(r, 32 + 4 * size_t(polys), total, small, pts)) return ok = false;
        const bool closed = r.type == emf::kPolyPolygon16 || r.type == emf::kPolyPolygon;
        syncClip();
        size_t at = 0;
        for (uint32_t n : counts) {
            for (uint32_t i = 0; i < n; ++i) emitPoint(centre(pts[at + i]), i == 0 ? "m" : "l");
            if (closed && n) emit("h\n");
            at += n;
        }
        // The polygons are painted together as one path, so the fill rule sees them all and an
        // inner one can cut a hole in an outer one.
        paintPath(closed, ok);
        return ok;
    }

    // ---- text ----

    bool text(const Record& r, bool& ok) {
        // Turns a text record into one TJ array. It reads the characters and spacing, works out
        // size, direction and baseline origin, then emits background, glyphs and lines in that
        // order, so that the background does not cover the text.
        const bool wide = r.type == emf::kExtTextOutW;
        Point ref = pointAt(r, 36, ok);
        const uint32_t count = r.u32(44, ok), offString = r.u32(48, ok), options = r.u32(52, ok);
        const Point rclA = pointAt(r, 56, ok), rclB = pointAt(r, 64, ok);
        const uint32_t offDx = r.u32(72, ok);
        std::string_view chars;
        if (!ok || !r.slice(offString, size_t(count) * (wide ? 2 : 1), chars)) return ok = false;
        if (options & kEtoGlyphIndex) return false;   // glyph numbers of a face, not characters

        // The glyphs as code page 1252 bytes (WinAnsiEncoding); what it lacks shows as "?".
        std::string bytes;
        for (uint32_t i = 0; i < count; ++i) {
            if (!wide) {
                bytes += chars[i];
                continue;
            }
            const char32_t c = static_cast<unsigned char>(chars[2 * i]) |
                               static_cast<unsigned char>(chars[2 * i + 1]) << 8;
            const int b = rt::codepage::ansiByteOf(c);
            bytes += static_cast<char>(b < 0 ? '?' : b);
        }
        const Font& f = dc_.font;
        const int family = familyOf(f);
        const FamilyMetrics m = kFamilyMetrics[family];
        // A negative height is the em itself. A positive one is the whole cell, so it is divided
        // by ascent plus descent: 16 in the sans family gives 16 / 1.117, about 14.3. Zero falls
        // back to 12 units.
        const double emLogical = f.height < 0 ? -double(f.height)
                                 : f.height > 0 ? f.height / (m.ascent + m.descent) : 12.0;
        // Advances: from the record's spacing array (dx, or dx and dy pairs), else a guess.
        std::vector<double> advances;
        const size_t step = (options & kEtoPdy) ? 8 : 4;
        for (uint32_t i = 0; i < count; ++i) {
            // `has` also serves as the read's success flag, so a spacing entry beyond the record
            // falls back to the guess for that glyph without failing the record.
            bool has = offDx != 0;
            const double dx = has ? r.i32(offDx + i * step, has) : 0;
            advances.push_back(has ? dx : emLogical * 0.55);
        }
        double widthLogical = 0;
        for (double a : advances) widthLogical += a;

        const double sx = pointsAlongX(), emPt = emLogical * pointsAlongY();
        // The escapement is in tenths of a degree, counter-clockwise: 900 gives 90 degrees, with
        // `dir` pointing up the page and `up` pointing left.
        const double angle = f.escapement / 10.0 * kPi / 180.0;
        const Point dir{std::cos(angle), std::sin(angle)}, up{-dir.y, dir.x};

        if (dc_.textAlign & kTaUpdateCp) ref = dc_.current;
        Point origin = edge(ref);
        const double widthPt = widthLogical * sx;
        // Centre (6) contains the bit of right (2), so both bits are masked and compared as a
        // whole. The vertical test does the same with baseline (24) and bottom (8).
        const uint32_t horizontal = dc_.textAlign & kTaCenter;
        const double shift = horizontal == kTaCenter ? widthPt / 2 : horizontal == kTaRight ? widthPt : 0;
        const uint32_t vertical = dc_.textAlign & kTaBaseline;
        // How far the baseline lies above the reference point. Top alignment, the remaining case,
        // puts the baseline an ascent below it: -9.05 points for a 10 point sans font.
        const double lift = vertical == kTaBaseline ? 0
                            : vertical == kTaBottom ? m.descent * emPt
                                                    : -m.ascent * emPt;
        origin = {origin.x - dir.x * shift + up.x * lift, origin.y - dir.y * shift + up.y * lift};
        if (dc_.textAlign & kTaUpdateCp) {
            // The current position moves past the text (left-aligned) or stays (others).
            if (horizontal == 0) dc_.current = {ref.x + widthLogical, ref.y};
        }

        syncClip();
        const bool clipped = (options & kEtoClipped) != 0;
        // The background rectangle is painted before the record's own clip opens, under the page
        // clip alone.
        if (options & kEtoOpaque) fillRect(edge(rclA), edge(rclB), dc_.backColour);
        if (clipped) {
            const Point a = edge(rclA), b = edge(rclB);
            // This q nests inside the one syncClip() may have open and is closed at the end of
            // this method. applied_ is left alone because the outer clip stays in force.
            emit("q " + pdfNumber(std::min(a.x, b.x)) + " " + pdfNumber(std::min(a.y, b.y)) + " " +
                 pdfNumber(std::fabs(b.x - a.x)) + " " + pdfNumber(std::fabs(b.y - a.y)) + " re W n\n");
        }
        auto along = [&](double t, double u) {
            return Point{origin.x + dir.x * t + up.x * u, origin.y + dir.y * t + up.y * u};
        };
        auto band = [&](double from, double to, Colour c) {   // a strip along the baseline
            fillColour(c);
            const Point p[4] = {along(0, from), along(widthPt, from), along(widthPt, to), along(0, to)};
            for (int i = 0; i < 4; ++i) emitPoint(p[i], i ? "l" : "m");
            emit("h f\n");
        };
        // Opaque mode fills behind the glyphs only when the record has not already painted its own
        // rectangle.
        if (dc_.backMode == kOpaque && !(options & kEtoOpaque) && count)
            band(-m.descent * emPt, m.ascent * emPt, dc_.backColour);
        if (count) {
            // Bold adds 1 and italic 2 within a family's group of four, so bold italic serif is 1
            // * 4 + 3 = 7, the index of Times-BoldItalic in standardFontName().
            const int font = family * 4 + (f.weight >= 600 ? 1 : 0) + (f.italic ? 2 : 0);
            out_.fonts.insert(font);
            fillColour(dc_.textColour);
            std::string line = "BT /F" + std::to_string(font) + " " + pdfNumber(emPt) + " Tf " +
                               pdfNumber(dir.x) + " " + pdfNumber(dir.y) + " " + pdfNumber(up.x) + " " +
                               pdfNumber(up.y) + " " + pdfNumber(origin.x) + " " + pdfNumber(origin.y) +
                               " Tm [";
            for (uint32_t i = 0; i < count; ++i) {
                unsigned char c = static_cast<unsigned char>(bytes[i]);
                if (c < 32) c = ' ';
                line += pdfLiteral(std::string(1, static_cast<char>(c)));
                // Moves the next glyph from the declared advance to the recorded one; a glyph's
                // first recorded advance is the one declared.
                const double wanted = emPt > 0 ? advances[i] * sx / emPt * 1000 : 0;
                int& declared = widths_[size_t(font)][c];
                // The lower limit of 1 keeps a declared width apart from 0, which means not
                // declared yet.
                if (declared == 0) declared = std::clamp(static_cast<int>(std::lround(wanted)), 1, 4000);
                if (i + 1 < count) line += pdfNumber(declared - wanted);
            }
            emit(line + "] TJ ET\n");
            if (f.underline) band(-0.15 * emPt, -0.08 * emPt, dc_.textColour);
            if (f.strikeout) band(0.25 * emPt, 0.32 * emPt, dc_.textColour);
        }
        if (clipped) {
            emit("Q\n");
            // The Q above undid the colours set inside the text clip, so they must be forgotten
            // here as in closeClip().
            fill_.clear();
            stroke_.clear();
            lineStyle_.clear();
        }
        return ok;
    }

    // ---- clipping ----

    void clipTo(ClipBox box) {
        if (dc_.clip) {
            box = {std::max(box.x0, dc_.clip->x0), std::max(box.y0, dc_.clip->y0),
                   std::min(box.x1, dc_.clip->x1), std::min(box.y1, dc_.clip->y1)};
            // Boxes that do not meet would end up with x1 below x0. Pulling x1 up gives an empty
            // clip that hides everything: 0 to 10 with 20 to 30 becomes 20 to 20.
            box.x1 = std::max(box.x1, box.x0);
            box.y1 = std::max(box.y1, box.y0);
        }
        dc_.clip = box;
    }
    static ClipBox boxOf(Point a, Point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    bool intersectClip(const Record& r, bool& ok) {
        const Point a = pointAt(r, 8, ok), b = pointAt(r, 16, ok);
        // The corners are converted with the mapping in force now, since later mapping records
        // must not shift a clip already set.
        if (ok) clipTo(boxOf(edge(a), edge(b)));
        return ok;
    }

    // A region of one rectangle (device units) replacing the clip, or no region: no clip.
    bool selectClip(const Record& r, bool& ok) {
        const uint32_t size = r.u32(8, ok), mode = r.u32(12, ok);
        if (!ok) return false;
        if (mode == kRgnCopy && size == 0) {
            dc_.clip.reset();
            return true;
        }
        // RGNDATAHEADER: dwSize, iType, nCount, nRgnSize, rcBound; then the rectangles.
        if (size < 48 || r.u32(16 + 8, ok) != 1) return false;
        const Point a = pointAt(r, 16 + 32, ok), b = pointAt(r, 16 + 40, ok);
        if (!ok) return false;
        const ClipBox box = boxOf(devToPdf(a), devToPdf(b));
        if (mode == kRgnCopy) dc_.clip = box;
        else if (mode == 1) clipTo(box);   // RGN_AND
        else return false;
        return true;
    }

    // ---- pictures ----

    // The picture `img` over the logical rectangle (x, y, cx, cy).
    void place(RgbImage img, Point at, Point size) {
        // A PDF picture fills the unit square, so three corners give the matrix: bottom left is
        // the origin and the other two give the axes. Rotated and mirrored mappings come through
        // this way as well.
        const Point bl = edge({at.x, at.y + size.y}), br = edge({at.x + size.x, at.y + size.y});
        const Point tl = edge(at);
        syncClip();
        emit("q " + pdfNumber(br.x - bl.x) + " " + pdfNumber(br.y - bl.y) + " " + pdfNumber(tl.x - bl.x) + " " +
             pdfNumber(tl.y - bl.y) + " " + pdfNumber(bl.x) + " " + pdfNumber(bl.y) + " cm /Im" +
             std::to_string(out_.images.size()) + " Do Q\n");
        // Added after the operators are written, because the name there uses the count before the
        // push as this picture's index.
        out_.images.push_back(std::move(img));
    }

    // BitBlt and StretchBlt: a fill when no source is recorded, else a copied picture.
    bool blit(const Record& r, bool& ok) {
        const Point at = pointAt(r, 24, ok), size = pointAt(r, 32, ok);
        const uint32_t rop = r.u32(40, ok);
        const uint32_t cbBmi = r.u32(88, ok);
        if (!ok) return false;
        // Without a source bitmap the raster operation alone sets the colour. A pattern copy with
        // a null brush paints nothing and still counts as translated.
        if (cbBmi == 0) {
            Colour c;
            if (rop == kBlackness) c = 0;
            else if (rop == kWhiteness) c = 0xFFFFFF;
            else if (rop == kPatCopy && dc_.brush.style == kBsSolid) c = dc_.brush.colour;
            else if (rop == kPatCopy && dc_.brush.style == kBsNull) return true;
            else return false;
            fillRect(edge(at), edge({at.x + size.x, at.y + size.y}), c);
            return true;
        }
        if (rop != kSrcCopy || r.u32(80, ok) != 0) return false;
        const Point src = pointAt(r, 44, ok);
        // BitBlt copies at equal size, so it carries no source extent of its own; StretchBlt
        // stores one at 100.
        Point srcSize = size;
        if (r.type == emf::kStretchBlt) srcSize = pointAt(r, 100, ok);
        RgbImage img;
        if (!ok || !bitmapOf(r, 84, img)) return false;
        place(cropRgb(img, int(src.x), int(src.y), int(srcSize.x), int(srcSize.y)), at, size);
        return true;
    }

    bool stretchDiBits(const Record& r, bool& ok) {
        const Point at = pointAt(r, 24, ok), src = pointAt(r, 32, ok), srcSize = pointAt(r, 40, ok);
        const uint32_t usage = r.u32(64, ok), rop = r.u32(68, ok);
        const Point size = pointAt(r, 72, ok);
        RgbImage img;
        if (!ok || usage != 0 || rop != kSrcCopy || !bitmapOf(r, 48, img)) return false;
        // The source rectangle counts rows from the bottom of a bottom-up bitmap.
        std::string_view info;
        bool topDown = false;
        // dibToRgb() returns a positive height with the rows already turned, so the row order has
        // to be read again from the sign in the info block.
        if (r.slice(r.u32(48, ok), 12, info)) topDown = static_cast<int32_t>(emf::Record{0, info}.u32(8, ok)) < 0;
        // In a bottom-up bitmap 100 rows high, 20 rows starting at 10 from the bottom begin at row
        // 100 - 10 - 20 = 70 of the decoded picture.
        const int top = topDown ? int(src.y) : img.height - int(src.y) - int(srcSize.y);
        place(cropRgb(img, int(src.x), top, int(srcSize.x), int(srcSize.y)), at, size);
        return ok;
    }

    // The bitmap whose offBmi, cbBmi, offBits, cbBits start at `at`.
    static bool bitmapOf(const Record& r, size_t at, RgbImage& img) {
        bool ok = true;
        const uint32_t offBmi = r.u32(at, ok), cbBmi = r.u32(at + 4, ok);
        const uint32_t offBits = r.u32(at + 8, ok), cbBits = r.u32(at + 12, ok);
        std::string_view info, bits;
        return ok && r.slice(offBmi, cbBmi, info) && r.slice(offBits, cbBits, bits) && dibToRgb(info, bits, img);
    }

    // Held by reference, so the metafile must outlive the translator.
    const emf::Metafile& mf_;
    double pageH_, kx_ = 1, ky_ = 1, pxPerMmX_ = 1, pxPerMmY_ = 1;
    DcState dc_;
    std::vector<DcState> saved_;
    // Created objects by the number their record gives; creating under a number again replaces the
    // old one.
    std::map<uint32_t, GdiObject> objects_;
    Affine toDevice_;
    // The clip whose q is open in the content, or empty when none is open. It can lag behind
    // dc_.clip until the next syncClip().
    std::optional<ClipBox> applied_;
    std::string fill_, stroke_, lineStyle_;   // the last colours and line style emitted
    PageDrawing out_;
    // Used when the caller passes no table. With a caller's table, widths declared on one page
    // stay in force for the next page that is given it.
    GlyphWidths ownWidths_{};
    GlyphWidths& widths_;
};

}  // namespace

const char* standardFontName(int index) {
    static const char* const names[kStandardFonts] = {
        "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
        "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    // An index out of range gives Helvetica, so the result is not null.
    return index >= 0 && index < kStandardFonts ? names[index] : names[0];
}

PageDrawing translatePage(const emf::Metafile& page, double pageHeightPt, GlyphWidths* widths) {
    return PageTranslator(page, pageHeightPt, widths).run();
}

}  // namespace pdfout
