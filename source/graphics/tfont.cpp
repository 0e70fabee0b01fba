// TFont: a GDI font shared among its holders. Asking for a font equal to a live one hands
// back that object with its count raised; End deletes the handle when the last holder goes.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/lib/logfile.h"
#include "runtime/runtime.h"
#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/graphics/graphicsstate.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfont.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/printing.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/classmake.h"
#include "source/graphics/fontdialog.h"

namespace win {

namespace {
namespace tfont_local {

// The attributes compared between fonts, in the font array's order where they belong to it.
constexpr FontData kCompared[] = {FontData::nInpHeight,   FontData::nInpWidth,     FontData::nEscapement,
                                  FontData::nOrientation, FontData::nWeight,       FontData::lItalic,
                                  FontData::lUnderline,   FontData::lBold,         FontData::lStrikeOut,
                                  FontData::nCharSet,     FontData::nOutPrecision, FontData::nClipPrecision,
                                  FontData::nQuality,     FontData::nPitchFamily};

struct StockFont {
    const char* name;
    int object;
};
// The numbers are GetStockObject indexes. They skip 15 because that index is the default palette,
// not a font.
constexpr StockFont kStockFonts[] = {{"OEM_FIXED_FONT", 10}, {"ANSI_FIXED_FONT", 11}, {"ANSI_VAR_FONT", 12},
                                     {"SYSTEM_FONT", 13},    {"DEVICE_DEFAULT_FONT", 14}, {"SYSTEM_FIXED_FONT", 16}};

// Decides whether two fonts can share one object. It compares the values New stored, so the height
// is the one already scaled for a device, and the face name must agree in case as well.
bool sameAttributes(const Value& a, const Value& b) {
    for (FontData n : kCompared) {
        Value x = getData(a, n), y = getData(b, n);
        // One logical value is enough to compare the pair as flags; otherwise both are compared as
        // integers.
        if (x.isLogical() || y.isLogical()) {
            if (x.asLogical() != y.asLogical()) return false;
        } else if (x.asInt64() != y.asInt64()) {
            return false;
        }
    }
    return getData(a, FontData::cFaceName).str() == getData(b, FontData::cFaceName).str();
}

// Builds the 14-element font array: height, width, escapement, orientation and weight at 0 to 4,
// three flags at 5 to 7, five numbers at 8 to 12 and the face name at 13. mChoose reads a chosen
// font by the same positions. lBold is not among them, so only nWeight carries boldness to the new
// handle.
Value fontArray(const Value& s) {
    std::vector<Value> a;
    using enum FontData;
    for (FontData n : {nInpHeight, nInpWidth, nEscapement, nOrientation, nWeight})
        a.push_back(num(getData(s, n).asInt64()));
    for (FontData n : {lItalic, lUnderline, lStrikeOut}) a.push_back(flag(getData(s, n).asLogical()));
    for (FontData n : {nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchFamily})
        a.push_back(num(getData(s, n).asInt64()));
    a.push_back(getData(s, FontData::cFaceName));
    return Value::array(a);
}

int screenDpiY() {
    // A null window gives the context of the whole screen.
    gdi::WindowContext screen(nullptr);
    return GetDeviceCaps(screen, LOGPIXELSY);
}

// New(cFaceName, nWidth, nHeight, lFromUser, lBold, nEscapement, nOrientation, nWeight, lItalic,
//     lUnderline, lStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, oDevice, nPitchFamily)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // Without a face name the font becomes the stock SYSTEM_FONT, whose own size then replaces the
    // height and width asked for.
    std::string face = f.arg(1).isString() ? f.arg(1).str() : std::string("SYSTEM_FONT");
    int64_t height = f.arg(3).isNumber() ? f.arg(3).asInt64() : 14;
    if (rt::upperName(face) == "SYSTAHOMA") {
        // Raises small negative heights to -12: -9 becomes -12, while -14 and positive heights
        // stay as they are.
        if (height < 0 && -height < 12) height = -12;
        face = "TAHOMA";
    }
    int64_t weight = f.arg(8).asInt64();
    bool bold = f.arg(5).asLogical();
    // The bold flag works through the weight: the usual 0 becomes 700.
    if (bold) weight |= 700;
    if (Value dev = f.arg(16); dev.isObject()) {
        // A window's or a printer's context; the printer layer answers for its own printers.
        HDC dc = toHandle<HDC>(optionalData(dev, WindowData::hDC));
        // With a device the height counts in points, 72 to the inch: -12 at 144 dots per inch
        // becomes -24. The sign is kept and a fraction is cut off. Without a context the height is
        // used as given.
        if (dc) height = static_cast<int64_t>(printing::deviceCaps(dc, LOGPIXELSY) / 72.0 * static_cast<double>(height));
    }
    // The attributes are written into the receiver before the search, because sameAttributes
    // compares two objects.
    setData(s, FontData::cFaceName, Value::string(face));
    setData(s, FontData::nInpWidth, num(f.arg(2).asInt64()));
    setData(s, FontData::nInpHeight, num(height));
    setData(s, FontData::lBold, flag(bold));
    setData(s, FontData::nEscapement, num(f.arg(6).asInt64()));
    setData(s, FontData::nOrientation, num(f.arg(7).asInt64()));
    setData(s, FontData::nWeight, num(weight));
    setData(s, FontData::lItalic, flag(f.arg(9).asLogical()));
    setData(s, FontData::lUnderline, flag(f.arg(10).asLogical()));
    setData(s, FontData::lStrikeOut, flag(f.arg(11).asLogical()));
    setData(s, FontData::nCharSet, num(f.arg(12).asInt64()));
    setData(s, FontData::nOutPrecision, num(f.arg(13).asInt64()));
    setData(s, FontData::nClipPrecision, num(f.arg(14).asInt64()));
    setData(s, FontData::nQuality, num(f.arg(15).asInt64()));
    setData(s, FontData::nPitchFamily, num(f.arg(17).asInt64()));
    setData(s, FontData::hFontOld, num(0));
    // The count starts at 0, and the branches below that keep the receiver raise it by one.
    if (getData(s, FontData::nCount).isNil()) setData(s, FontData::nCount, num(0));
    if (getData(s, FontData::lDestroy).isNil()) setData(s, FontData::lDestroy, flag(true));
    std::vector<Value>& shared = graphicsState().fonts;
    // Walking the list itself is fine here, since the loop changes only the data of a listed font
    // and then returns.
    for (const Value& other : shared)
        if (sameAttributes(other, s)) {
            setData(other, FontData::nCount, num(getData(other, FontData::nCount).asInt64() + 1));
            // lNew tells the caller whether New built this font or found it already in use.
            setData(other, FontData::lNew, flag(false));
            // The receiver is dropped without a handle, so the caller must go on with the returned
            // object.
            return other;
        }
    // Needs the whole stock name, in upper or lower case. A stock font returns before the list is
    // extended, so it is never shared through the list: each request gets its own object around
    // the system's handle.
    for (const StockFont& stock : kStockFonts)
        if (rt::upperName(face) == stock.name) {
            HGDIOBJ h = GetStockObject(stock.object);
            setData(s, FontData::hFont, handleValue(h));
            const FontInfo info = fontInfoOf(static_cast<HFONT>(h));
            // A stock font has a fixed size, so its real measures replace the requested ones.
            setData(s, FontData::nInpHeight, num(info.height));
            setData(s, FontData::nInpWidth, num(info.averageWidth));
            setData(s, FontData::lBold, flag(info.bold));
            // Keeps End from deleting a handle that belongs to the system.
            setData(s, FontData::lDestroy, flag(false));
            setData(s, FontData::nCount, num(getData(s, FontData::nCount).asInt64() + 1));
            setData(s, FontData::lNew, flag(true));
            return s;
        }
    // The handle is made from the stored attributes rather than the arguments, so it includes the
    // scaled height and the weight adjusted for bold.
    setData(s, FontData::hFont, handleValue(newFont(fontSpecOf(fontArray(s)))));
    setData(s, FontData::nCount, num(getData(s, FontData::nCount).asInt64() + 1));
    setData(s, FontData::lNew, flag(true));
    // From here on, equal requests find this font until End removes it.
    shared.push_back(s);
    return s;
}

// Gives back one count, and serves as Release too. Only when the count falls below 1 is the handle
// dealt with; a stock font, with lDestroy off, merely forgets its handle.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, FontData::nCount).isNil())
        setData(s, FontData::nCount, num(getData(s, FontData::nCount).asInt64() - 1));
    if (getData(s, FontData::nCount).asInt64() >= 1) return Value();
    Value h = getData(s, FontData::hFont);
    if (h.asInt64() && getData(s, FontData::lDestroy).asLogical()) {
        // On failure the handle, the count and the list entry stay as they are, so a later End
        // tries the deletion again.
        if (!deleteGdiObject(h)) {
            Value line[] = {Value::string("DeleteObject( ::hFont ) failed from TFont:End()"), h,
                            getData(s, FontData::nCount), getData(s, FontData::lDestroy)};
            rt::libfiles::appendLogLine("resources.txt", line);
            return Value();
        }
        // Entries are removed by handle value, so no listed font keeps a handle that has just been
        // deleted.
        std::erase_if(graphicsState().fonts,
                      [&](const Value& o) { return getData(o, FontData::hFont).asInt64() == h.asInt64(); });
    }
    setData(s, FontData::hFont, num(0));
    // Resets the count, so repeated End calls do not drive it further below zero.
    setData(s, FontData::nCount, num(0));
    return Value();
}

// Selects the font into the given context and keeps the previous object in hFontOld. There is one
// such slot per font, so each Activate needs its DeActivate, on the same context, before the next.
Value mActivate(Frame& f) {
    HGDIOBJ old = gdi::selectObject(toHandle<HDC>(f.arg(1)), toHandle<HFONT>(getData(f.self(), FontData::hFont)));
    setData(f.self(), FontData::hFontOld, handleValue(old));
    return Value();
}

Value mDeActivate(Frame& f) {
    gdi::selectObject(toHandle<HDC>(f.arg(1)), toHandle<HFONT>(getData(f.self(), FontData::hFontOld)));
    return Value();
}

Value mNSize(Frame& f) {
    // Turns the stored pixel height into points at the screen's resolution: -16 at 96 dots per
    // inch gives 12. The sign is reversed, so a positive stored height gives a negative size.
    double size = -static_cast<double>(getData(f.self(), FontData::nInpHeight).asInt64()) * 72.0 / screenDpiY();
    double frac = size - std::floor(size);
    // Pulls quarter fractions to whole points: at 96 dots per inch, -15 gives 11.25 and becomes
    // 11, while -13 gives 9.75 and becomes 10. Other fractions also gain 0.25.
    if (frac == 0.25) size -= 0.25;
    else if (frac != 0) size += 0.25;
    return Value::number(size, 2);
}

// Answers the height without its sign; the stored value keeps it.
Value mNHeight(Frame& f) { return num(std::llabs(getData(f.self(), FontData::nInpHeight).asInt64())); }
// Changes the stored number only. The existing handle keeps its size, but later searches for an
// equal font compare the new value.
Value mSetNHeight(Frame& f) {
    setData(f.self(), FontData::nInpHeight, f.arg(1));
    return f.arg(1);
}
Value mNWidth(Frame& f) {
    int64_t w = getData(f.self(), FontData::nInpWidth).asInt64();
    if (w) return num(w);
    // A stored width of 0 means none was asked for, so the answer is estimated from the height: 16
    // gives 0.44 * 16 = 7.04.
    return Value::number(0.44 * static_cast<double>(std::llabs(getData(f.self(), FontData::nInpHeight).asInt64())), 2);
}
Value mSetNWidth(Frame& f) {
    setData(f.self(), FontData::nInpWidth, f.arg(1));
    return f.arg(1);
}

// Modify(nHeight, lBold, lItalic, lUnderline, lStrikeOut, nEscapement): a font like the receiver.
Value modified(const Value& s, Value height, Value bold, Value italic, Value underline, Value strike, Value escapement) {
    // Nil means "as the receiver has it", so an explicit false can still turn an attribute off.
    auto orSelf = [&](const Value& v, FontData name) { return v.isNil() ? getData(s, name) : v; };
    // The list follows New's 17 parameters in order. Weight is passed as 0 so that New derives it
    // from the bold flag; the receiver's 700 would otherwise survive turning bold off. The device
    // stays nil because the stored height is already scaled and must not be scaled twice.
    std::vector<Value> args = {getData(s, FontData::cFaceName),      num(0),
                               orSelf(height, FontData::nInpHeight), flag(false),
                               orSelf(bold, FontData::lBold),        orSelf(escapement, FontData::nEscapement),
                               getData(s, FontData::nOrientation),   num(0),
                               orSelf(italic, FontData::lItalic),    orSelf(underline, FontData::lUnderline),
                               orSelf(strike, FontData::lStrikeOut), getData(s, FontData::nCharSet),
                               getData(s, FontData::nOutPrecision),  getData(s, FontData::nClipPrecision),
                               getData(s, FontData::nQuality),       Value(),
                               getData(s, FontData::nPitchFamily)};
    // Goes through New, so the result may be a font already in use. The receiver's own count is
    // not given back, and the result needs its own End.
    return font::make(std::span<const Value>(args));
}

Value mModify(Frame& f) { return modified(f.self(), f.arg(1), f.arg(2), f.arg(3), f.arg(4), f.arg(5), f.arg(6)); }
// A call without a logical argument switches the attribute on; .f. switches it off.
Value onOr(Frame& f) { return flag(f.arg(1).isLogical() ? f.arg(1).asLogical() : true); }
Value mBold(Frame& f) { return modified(f.self(), Value(), onOr(f), Value(), Value(), Value(), Value()); }
Value mItalic(Frame& f) { return modified(f.self(), Value(), Value(), onOr(f), Value(), Value(), Value()); }
Value mUnderline(Frame& f) { return modified(f.self(), Value(), Value(), Value(), onOr(f), Value(), Value()); }
Value mStrikeOut(Frame& f) { return modified(f.self(), Value(), Value(), Value(), Value(), onOr(f), Value()); }
// Sets the angle outright, where mRotate adds to the present one.
Value mEscapement(Frame& f) { return modified(f.self(), Value(), Value(), Value(), Value(), Value(), f.arg(1)); }
Value mRotate(Frame& f) {
    // Angles are in tenths of a degree, so the default is a quarter turn: a font at 300 goes to
    // 1200. The sum is not wrapped at 3600.
    int64_t delta = f.arg(1).isNumber() ? f.arg(1).asInt64() : 900;
    return modified(f.self(), Value(), Value(), Value(), Value(), Value(),
                    num(getData(f.self(), FontData::nEscapement).asInt64() + delta));
}

// Choose(@nRGB): the font dialog from the receiver; the chosen font, or the receiver.
Value mChoose(Frame& f) {
    const Value& s = f.self();
    FontChoice choice{.font = fontArray(s)};
    // The colour is filled in only when the caller passed an argument, the same condition under
    // which it is written back below.
    if (f.count() >= 1) choice.colour = static_cast<COLORREF>(f.arg(1).asInt64());
    const std::optional<Value> picked = chooseFont(choice);
    if (f.count() >= 1 && picked) f.setRef(1, Value::integer(*choice.colour));
    const Value chosen = picked ? *picked : Value();
    const rt::ArrayData* a = chosen.arr();
    // A cancelled dialog, a short array or an empty face name leaves the receiver in place with
    // its count untouched.
    if (!a || a->size() < 14 || !a->items[13].isString() || a->items[13].str().empty()) return s;
    // The receiver's count is given back before the new font is made, so the caller must replace
    // its old reference with the result and not end the old one again.
    sel::End(s);
    const std::vector<Value>& v = a->items;
    // Reorders the font array into New's parameters: the face from 13 comes first, and the height
    // from 0 goes third. The width is left out. Any weight other than 400, the regular one, sets
    // the bold flag, and the weight itself is passed along too.
    std::vector<Value> newArgs = {v[13], Value(), v[0], Value::logical(false), Value::logical(v[4].asInt64() != 400),
                                  v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], Value(), v[12]};
    return font::make(std::span<const Value>(newArgs));
}

Value mIsLike(Frame& f) {
    const Value& o = f.arg(1);
    // The class is checked first, so the attributes are read only from an object of the same
    // class.
    return flag(o.isObject() && rt::className(o) == rt::className(f.self()) && sameAttributes(o, f.self()));
}

std::string sourceNumber(const Value& v) {
    // Whole values are written without decimals, so 16.0 becomes "16"; others get two places, as
    // in "7.04".
    if (v.isInteger() || v.asDouble() == static_cast<double>(v.asInt64())) return std::to_string(v.asInt64());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v.asDouble());
    return buf;
}

std::string logicalText(const Value& v) { return v.asLogical() ? ".t." : ".f."; }

// cGenPrg(cName = "oFont"): source text that recreates the font.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    std::string name = f.arg(1).isString() ? f.arg(1).str() : std::string("oFont");
    std::string face = getData(s, FontData::cFaceName).str();
    auto n = [&](FontData d) { return getData(s, d).asInt64(); };
    auto l = [&](FontData d) { return getData(s, d).asLogical(); };
    // The DEFINE FONT form written below has no clause for these attributes, so setting any one of
    // them calls for the full TFont():New form.
    bool plain = !n(FontData::nOrientation) && !l(FontData::lStrikeOut) && !n(FontData::nCharSet) &&
                 !n(FontData::nOutPrecision) && !n(FontData::nClipPrecision) && !n(FontData::nQuality);
    if (plain) {
        std::string out = "DEFINE FONT " + name + " NAME '" + face + "' " + " SIZE " +
                          std::to_string(n(FontData::nInpWidth)) + "," + std::to_string(n(FontData::nInpHeight));
        if (l(FontData::lBold)) out += " BOLD";
        if (l(FontData::lItalic)) out += " ITALIC";
        if (l(FontData::lUnderline)) out += " UNDERLINE";
        if (n(FontData::nPitchFamily)) out += " PITCHFAMILY " + std::to_string(n(FontData::nPitchFamily));
        // BOLD already implies 700, so WEIGHT is written only for other weights or when bold is
        // off: bold with 700 gives BOLD alone, and a plain 600 gives WEIGHT 600.
        if (n(FontData::nWeight) && !(l(FontData::lBold) && n(FontData::nWeight) == 700))
            out += " WEIGHT " + std::to_string(n(FontData::nWeight));
        if (n(FontData::nEscapement)) out += " ESCAPEMENT " + std::to_string(n(FontData::nEscapement));
        return Value::string(out);
    }
    // These follow the face name in New's parameter order. Width comes from the nWidth method, so
    // a font stored with width 0 is written with the estimated one.
    std::vector<std::string> args = {sourceNumber(sel::nWidth(s)),
                                     sourceNumber(sel::nHeight(s)),
                                     ".f.",
                                     logicalText(getData(s, FontData::lBold)),
                                     std::to_string(n(FontData::nEscapement)),
                                     std::to_string(n(FontData::nOrientation)),
                                     std::to_string(n(FontData::nWeight)),
                                     logicalText(getData(s, FontData::lItalic)),
                                     logicalText(getData(s, FontData::lUnderline)),
                                     logicalText(getData(s, FontData::lStrikeOut)),
                                     std::to_string(n(FontData::nCharSet)),
                                     std::to_string(n(FontData::nOutPrecision)),
                                     std::to_string(n(FontData::nClipPrecision)),
                                     std::to_string(n(FontData::nQuality)),
                                     "",
                                     std::to_string(n(FontData::nPitchFamily))};
    std::string out = name + " := TFont():New( '" + face + "'";
    // The empty entry leaves a bare gap between two commas. It holds the place of the device, so
    // the pitch family still lands in seventeenth place.
    for (const std::string& a : args) out += ", " + a;
    return Value::string(out + " )");
}

Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TFONT:SAVE"); }

Value mLoad(Frame& f) {
    // Anything but a string loads nothing, and the receiver is returned either way, so calls can
    // be chained.
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return f.self();
}

Value mSaveToText(Frame& f) { return Value::string(objectToText(f.self(), "oFont", static_cast<int>(f.arg(1).asInt64()), true)); }

}  // namespace tfont_local
}  // namespace

rt::Value font::make(NewArgs newArgs) { return newObjectOf("TFont", newArgs); }

// The handle is lent, not given: it still belongs to the font object, and the last End deletes it.
HFONT font::handleOf(const rt::Value& font) { return toHandle<HFONT>(getData(font, FontData::hFont)); }
std::string font::faceName(const rt::Value& font) {
    Value face = getData(font, FontData::cFaceName);
    return face.isString() ? face.str() : std::string();
}
// Keeps the sign, unlike the nHeight method.
int64_t font::inputHeight(const rt::Value& font) { return getData(font, FontData::nInpHeight).asInt64(); }

// New(cFaceName, nWidth, nHeight, lFromUser, lBold, nEscapement, nOrientation, nWeight, lItalic,
// lUnderline): a flag left out when off, as a call that does not give it.
Value makeFont(const FontOptions& o) {
    auto flagOrNil = [](bool on) { return on ? Value::logical(true) : Value(); };
    // A font with neither flag needs only the first three arguments.
    if (!o.underline && !o.bold) return font::make({Value::string(o.face), Value::integer(0), Value::integer(o.height)});
    // Nil values fill the places between, so that bold lands fifth and underline tenth.
    return font::make({Value::string(o.face), Value::integer(0), Value::integer(o.height), Value(), flagOrNil(o.bold), Value(),
                       Value(), Value(), Value(), flagOrNil(o.underline)});
}

void registerTFont() {
    using namespace tfont_local;
    rt::ClassBuilder b("TFont");
    b.dataList<FontData>();
    std::vector<Value> props;
    for (const char* p : {"cFaceName", "lBold", "lItalic", "lUnderline", "lStrikeOut", "nOrientation", "nWeight", "nCharSet"})
        props.push_back(Value::string(p));
    b.classData("aProperties", "Array", Value::array(props));
    // End and Release share one body, so calling both gives back two counts.
    b.method("New", mNew).method("End", mEnd).method("Release", mEnd).method("Activate", mActivate);
    b.method("DeActivate", mDeActivate).method("nSize", mNSize).method("nWidth", mNWidth).method("_nWidth", mSetNWidth);
    b.method("nHeight", mNHeight).method("_nHeight", mSetNHeight).method("Bold", mBold).method("Italic", mItalic);
    b.method("Underline", mUnderline).method("StrikeOut", mStrikeOut).method("Escapement", mEscapement);
    // Binding == to mIsLike makes two fonts equal when their attributes agree, even if they are
    // separate objects.
    b.method("Rotate", mRotate).method("Modify", mModify).method("==", mIsLike).method("cGenPrg", mCGenPrg).method("Choose", mChoose);
    b.method("Load", mLoad).method("Save", mSave).method("SaveToText", mSaveToText);
    b.build();
}

}  // namespace win
