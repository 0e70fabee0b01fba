// TReport: creation and its device, building (columns, groups, margins), free output, and the
// run (Activate, Play, Skip, End). Layout is in treport_layout.cpp, lines, pages, rules and
// groups in treport_page.cpp; the companions in trparts.cpp and trfile.cpp (see treport_parts.h).
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "runtime/lib/codepage.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/valuetext.h"
#include "runtime/tables/workarea.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/base/resources.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinterdata.h"
#include "source/printing/treport_parts.h"
#include "source/printing/treportdata.h"
#include "source/printing/trfiledata.h"
#include "source/graphics/tfont.h"
#include "source/graphics/tbrush.h"
#include "source/core/messageloop.h"
#include "source/base/classmake.h"
#include "source/printing/trfile.h"

namespace win::report {

// A block is run with args. Anything else gives nil, or the value itself when plain is set, so an
// unset code block is a harmless no-op, while play can also take a column's data item that is a
// constant.
Value evalOr(const Value& block, std::initializer_list<Value> args, bool plain) {
    Value b = block.deref();
    if (b.isBlock()) return rt::runtime().evalBlock(b, args);
    return plain ? b : Value();
}

// Nil becomes an empty string and a string passes through untouched; other types go through
// valueAsChar.
std::string textOf(const Value& v) {
    if (v.isNil()) return {};
    if (v.isString()) return v.str();
    return rt::lib::valueAsChar(v);
}

// A picture applies to strings as well as to other types. Without one, strings come back unchanged
// and the rest fall through to textOf.
std::string formatted(const Value& v, const Value& picture) {
    if (v.isNil()) return {};   // a cell with no value shows nothing, whatever its picture
    if (v.isString() && (!picture.isString() || picture.str().empty())) return v.str();
    if (picture.isString() && !picture.str().empty())
        return rt::picture::transform(v, picture.str());
    return textOf(v);
}

bool isTextFile(const Value& device) { return rt::isKindOf(device, "TRFILE"); }

// Font numbers count from 1. One outside the list falls back to the first font: number 5 with
// three fonts gives fonts[0]. Nil comes back only when the list is empty, as after releaseObjects.
Value fontAt(const Value& report, int64_t font) {
    std::vector<Value> fonts = itemsOf(report, R::aFont);
    if (fonts.empty()) return Value();
    if (font < 1 || font > static_cast<int64_t>(fonts.size())) font = 1;
    return fonts[static_cast<size_t>(font - 1)];
}

// Pen numbers count from 1, but the fallback differs from fontAt: a number outside the list gives
// oPenHorz, which after SetPenColor is the newest pen and not the first one.
Value penAt(const Value& report, int64_t pen) {
    std::vector<Value> pens = itemsOf(report, R::aPen);
    if (pen >= 1 && pen <= static_cast<int64_t>(pens.size())) return pens[static_cast<size_t>(pen - 1)];
    return rt::readData(report, R::oPenHorz);
}

// At least 1 even for a pen of width 0 or a value that is no object, so callers can use it as a
// thickness without a check.
int64_t penWidth(const Value& pen) { return pen.isObject() ? std::max<int64_t>(getData(pen, PenData::nWidth).asInt64(), 1) : 1; }

// Measured by the device itself, so the result is in the same units as the columns and margins.
int64_t textWidth(const Value& report, const std::string& text, int64_t font) {
    return kGetTextWidth(rt::readData(report, R::oDevice), {Value::string(text), fontAt(report, font)}).asInt64();
}

// The height of the letter B stands for the whole font; the text that will be printed is not
// looked at.
int64_t fontHeight(const Value& report, int64_t font) {
    return kGetTextHeight(rt::readData(report, R::oDevice), {Value::string("B"), fontAt(report, font)}).asInt64();
}

// What col means depends on pad: 2 makes the text end there, 3 centres it there, and other values
// start it there. The device gets the left edge already worked out.
void say(const Value& report, int64_t row, int64_t col, const std::string& text, int64_t font, int pad, bool opaque,
         const Value& colour) {
    if (text.empty()) return;
    const Value device = rt::readData(report, R::oDevice);
    if (isTextFile(device)) {
        // Characters: the file device places the text at nCol - 1.
        int64_t width = static_cast<int64_t>(text.size());
        // One byte counts as one character cell, so no font is measured here. The + 1 below makes
        // up for the file device placing text one column to the left, and keeps col counted from 0
        // for callers.
        int64_t at = pad == 2 ? col - width : pad == 3 ? col - width / 2 : col;
        kSay(device, {num(row), num(at + 1), Value::string(text)});
        return;
    }
    // Only a text that ends at or centres on the column is measured.
    int64_t width = pad == 2 || pad == 3 ? textWidth(report, text, font) : 0;
    // With col 500 and a text 120 wide, pad 2 starts at 380 and pad 3 at 440.
    int64_t at = pad == 2 ? col - width : pad == 3 ? col - width / 2 : col;
    std::vector<Value> clr = itemsOf(report, R::aClrText);
    // A colour passed in wins, then the aClrText entry with the font's number, then 0, which is
    // black. A font number outside the list still prints in the first font through fontAt, but in
    // black and not in that font's colour.
    Value ink = colour.isNumber()                                       ? colour
                : font >= 1 && font <= static_cast<int64_t>(clr.size()) ? clr[static_cast<size_t>(font - 1)]
                                                                        : num(0);
    // The 2 and 1 are the GDI background modes OPAQUE and TRANSPARENT.
    kSay(device, {num(row), num(at), Value::string(text), fontAt(report, font), Value(), ink, num(opaque ? 2 : 1), num(0)});
}

// Sends the bytes through CharSay without a font, colour or alignment. The column is counted from
// 0 and shifted by one, as for text on a file device.
void sayRaw(const Value& report, int64_t row, int64_t col, const std::string& bytes) {
    kCharSay(rt::readData(report, R::oDevice), {num(row), num(col + 1), Value::string(bytes)});
}

void line(const Value& report, int64_t top, int64_t left, int64_t bottom, int64_t right, const Value& pen) {
    kLine(rt::readData(report, R::oDevice), {num(top), num(left), num(bottom), num(right), pen});
}

// The shading brush is made at the first fill and kept in oShdBrush for later ones; releaseObjects
// ends it.
void fill(const Value& report, int64_t top, int64_t left, int64_t bottom, int64_t right) {
    Value brush = rt::readData(report, R::oShdBrush);
    if (!brush.isObject()) {
        // nClrShadow is read here, when the brush is made, so a shading colour has to be set
        // before the first fill.
        brush = brush::make({Value(), rt::readData(report, R::nClrShadow)});
        rt::writeData(report, R::oShdBrush, brush);
    }
    kFillRect(rt::readData(report, R::oDevice),
              {Value::array({num(top), num(left), num(bottom), num(right)}), brush});
}

// Runs one of the user's event blocks unless that same event is already running: a block that sets
// off its own event again gets nil instead of endless recursion. Each event owns one bit of nBusy,
// so event 10 uses 1024, and different events may nest. Bit 30 is taken by Activate for the
// resource module, so no event may use that number.
Value runGuarded(const Value& report, R block, int event, std::initializer_list<Value> args) {
    const int64_t busy = intOf(report, R::nBusy), bit = int64_t{1} << event;
    if (busy & bit) return Value();
    setInt(report, R::nBusy, busy | bit);
    struct Clear {
        const Value& r;
        int64_t bit;
        ~Clear() { setInt(r, R::nBusy, intOf(r, R::nBusy) & ~bit); }
    } clear{report, bit};
    // The bit is cleared by the destructor above, also when the block throws. It reads nBusy
    // afresh, so bits that changed while the block ran are kept.
    return evalOr(rt::readData(report, block), args);
}

namespace {
namespace treport_local {

// A word that is not recognised, or a value that is no string, gives the caller's default. The
// results are the pad values say takes: 1 left, 2 right, 3 centred.
int alignOf(const Value& word, int other) {
    std::string w = rt::upperName(word.isString() ? word.str() : std::string());
    if (w == "LEFT") return 1;
    if (w == "RIGHT") return 2;
    if (w == "CENTER" || w == "CENTERED") return 3;
    return other;
}

// One empty line when the list is missing or empty.
Value linesOr(const Value& v) {
    if (v.isArray() && !v.arr()->items.empty()) return v;
    return Value::array({Value::string("")});
}

Value newLine(const Value& lines, const Value& report, int pad) {
    return trline::make({linesOr(lines), report, num(pad)});
}

// Fonts scaled from points to the device (width by the horizontal, height by the vertical
// resolution), every other attribute kept.
Value deviceFont(const Value& font, int64_t px, int64_t py) {
    // The positions are the arguments font::make takes, so their order matters. The caller's font
    // is only read; the new one belongs to the report and is ended in releaseObjects.
    std::vector<Value> a(15);
    a[0] = getData(font, FontData::cFaceName);
    a[1] = num(getData(font, FontData::nInpWidth).asInt64() * px / 72);
    // 72 points make an inch. Multiplying before the integer division matters: a height of -10 at
    // 600 per inch gives -6000 / 72 = -83, while -10 / 72 would already be 0.
    a[2] = num(getData(font, FontData::nInpHeight).asInt64() * py / 72);
    a[3] = flag(false);
    a[4] = getData(font, FontData::lBold);
    a[5] = getData(font, FontData::nEscapement);
    a[6] = getData(font, FontData::nOrientation);
    a[7] = getData(font, FontData::nWeight);
    a[8] = getData(font, FontData::lItalic);
    a[9] = getData(font, FontData::lUnderline);
    a[10] = getData(font, FontData::lStrikeOut);
    a[11] = getData(font, FontData::nCharSet);
    a[12] = getData(font, FontData::nOutPrecision);
    a[13] = getData(font, FontData::nClipPrecision);
    a[14] = getData(font, FontData::nQuality);
    return font::make(std::span<const Value>(a));
}

void tellFileNotMade(const std::string& file) {
    messageBox(rt::uiText<u8"No se pudo crear el archivo del informe \""> + file +
                   rt::uiText<u8"\". Verifique la carpeta y el nombre del archivo.">,
               rt::uiText<u8"Atención.....">, MB_ICONSTOP | MB_OK);
}

// New(aTitle, aHeader, aFooter, aFont, aPen, lSummary, cRptFile, cResName, lPrinter, lScreen,
//     cFile, oDevice, cName, cTitleAlign, cHeaderAlign, cFooterAlign)
Value mNew(Frame& f) {
    const Value& s = f.self();
    bool printer = f.arg(9).asLogical(), screen = f.arg(10).asLogical();
    const std::string file = rt::lib::textOr(f, 11);
    const std::string name = rt::lib::textOr(f, 13);
    Value device = f.arg(12);
    // A device passed in overrides the lPrinter and lScreen arguments, and both flags are worked
    // out from it: a text file is neither, a printer object with lMeta on is a screen report, and
    // other devices count as a printer.
    if (device.isObject()) {
        screen = !isTextFile(device) && getData(device, PrinterData::lMeta).asLogical();
        printer = !screen && !isTextFile(device);
    } else if (printer || screen || file.empty()) {
        // The printer is also the default when neither flag is set and no file is named. If both
        // flags are set the printer wins, since preview is asked for only when printer is off.
        device = printer::make(name.empty() ? "Printing report" : name, false, screen && !printer);
        if (!screen) printer = true;
        if (printer) screen = false;
    } else {
        device = trfile::make({Value::string(file)});
        // Construction goes on after the message. The device is kept, and the check of its context
        // further down decides whether the report counts as created.
        if (intOf(device, RFileData::hDC) == 0) tellFileNotMade(file);
    }
    rt::writeData(s, R::oDevice, device);
    setOn(s, R::lPrinter, printer);
    setOn(s, R::lScreen, screen);
    setOn(s, R::lSummary, f.arg(6).asLogical());
    rt::writeData(s, R::cRptFile, Value::string(rt::lib::textOr(f, 7)));
    rt::writeData(s, R::cResName, Value::string(rt::lib::textOr(f, 8)));
    rt::writeData(s, R::cFile, Value::string(file));
    std::string document = name;
    // Without a name from the caller the report takes the device's document name, and a fixed text
    // when that is empty too. The progress dialog uses cName as its title, so it should hold a
    // string.
    if (document.empty()) {
        Value d = isTextFile(device) ? getData(device, RFileData::cDocument) : getData(device, PrinterData::cDocument);
        document = d.isString() && !d.str().empty() ? d.str() : "Printing report";
    }
    rt::writeData(s, R::cName, Value::string(document));
    rt::writeData(s, R::cPageTotal, Value::string(""));
    rt::writeData(s, R::cGrandTotal, Value::string(""));
    rt::writeData(s, R::cCharPattern, Value::string("B"));
    for (R a : {R::aGroups, R::aColumns, R::aFont, R::aCols, R::aText, R::aData, R::aPen, R::aDataHeight, R::aClrText})
        rt::writeData(s, a, Value::array({}));
    // The standard font is given by a block and not a number; by default it answers font 1.
    rt::writeData(s, R::bStdFont, rt::nativeBlock([](Frame&) { return num(1); }, "bStdFont"));
    // Activate passes the device as the first argument, so the default action sends Preview to the
    // device. A block set by the program replaces this.
    rt::writeData(s, R::bPreview, rt::nativeBlock([](Frame& b) { return kPreview.sendIf(b.arg(1)); }, "bPreview"));
    setInt(s, R::nTotalLine, 2);
    setInt(s, R::nGroupLine, 1);
    setInt(s, R::nTitleUpLine, 2);
    setInt(s, R::nTitleDnLine, 2);
    // As a COLORREF this is 192 in each of red, green and blue, a light grey.
    setInt(s, R::nClrShadow, 12632256);
    setOn(s, R::lAutoLand, true);
    setOn(s, R::lPageTotal, true);
    setOn(s, R::lSeparator, false);
    const int64_t hdc = kHdc.sendIf(device).asInt64();
    // With no context there is nothing to scale by, so the object goes back without fonts, pens,
    // margins or title lines. The lists were set to empty arrays above, and lCreated off makes
    // Activate and endReport take their short ways.
    if (hdc == 0) {
        setOn(s, R::lCreated, false);
        return s;
    }
    const int64_t px = kLogPixelX(device).asInt64(), py = kLogPixelY(device).asInt64();
    setInt(s, R::nLogPixX, px);
    setInt(s, R::nLogPixY, py);
    setInt(s, R::nWidth, kHorzRes(device).asInt64());
    setInt(s, R::nHeight, kVertRes(device).asInt64());
    std::vector<Value> fonts;
    if (f.arg(4).isArray())
        for (const Value& font : f.arg(4).arr()->items)
            if (font.isObject()) fonts.push_back(deviceFont(font, px, py));
    // A report has at least one font, which the fallback in fontAt relies on. The default height
    // is 10 points as a negative number, -83 at 600 per inch.
    if (fonts.empty()) {
        Value a[3] = {Value::string("ARIAL"), num(0), num(-10 * py / 72)};
        fonts.push_back(font::make(std::span<const Value>(a, 3)));
    }
    // One colour per font, black to begin with. The two lists must stay the same length, because
    // SetTxtColor changes existing entries and does not add new ones.
    std::vector<Value> colours(fonts.size(), num(0));
    rt::writeData(s, R::aFont, Value::array(std::move(fonts)));
    rt::writeData(s, R::aClrText, Value::array(std::move(colours)));
    // The given pens are copied, not kept, with widths scaled from points: width 1 at 600 per inch
    // becomes 8. The report can therefore end its pens without touching the caller's.
    std::vector<Value> pens;
    if (f.arg(5).isArray())
        for (const Value& given : f.arg(5).arr()->items)
            if (given.isObject())
                pens.push_back(pen::make({getData(given, PenData::nStyle),
                                          num(getData(given, PenData::nWidth).asInt64() * px / 72),
                                          getData(given, PenData::nColor)}));
    if (pens.empty()) pens.push_back(pen::make({num(0), num(1), num(0)}));
    // This has to come before the next line, which moves the vector away and leaves no front to
    // read. The pen is held in both places but owned by aPen.
    rt::writeData(s, R::oPenHorz, pens.front());
    rt::writeData(s, R::aPen, Value::array(std::move(pens)));
    // Default margins are a fifth of an inch on each side, 120 units at 600 per inch.
    const int64_t mx = static_cast<int64_t>(px * 0.2), my = static_cast<int64_t>(py * 0.2);
    setInt(s, R::nLeftMargin, mx);
    setInt(s, R::nRightMargin, mx);
    setInt(s, R::nTopMargin, my);
    setInt(s, R::nDnMargin, my);
    // The title is centred when no alignment or an unknown word is given; the header and footer
    // fall back to left.
    rt::writeData(s, R::oTitle, newLine(f.arg(1), s, alignOf(f.arg(14).isNil() ? Value::string("CENTER") : f.arg(14), 3)));
    rt::writeData(s, R::oHeader, newLine(f.arg(2), s, alignOf(f.arg(15), 1)));
    rt::writeData(s, R::oFooter, newLine(f.arg(3), s, alignOf(f.arg(16), 1)));
    // Set last, once fonts, pens, margins and text lines are in place.
    setOn(s, R::lCreated, true);
    return s;
}

// The item is pushed into the array held in the slot, so no write back is needed. A slot that does
// not hold an array is left as it is and the item is dropped.
void append(const Value& s, R list, const Value& item) {
    if (Value* cell = rt::dataCell(s, rt::slotOf(list), rt::nameOf(list), true); cell && cell->isArray())
        cell->arr()->items.push_back(item);
}

Value mAddColumn(Frame& f) {
    append(f.self(), R::aColumns, f.arg(1));
    // lStable off says the layout no longer matches the columns. Activate lays the report out
    // again and goes on only if the flag comes back on.
    setOn(f.self(), R::lStable, false);
    return Value();
}
Value mAddGroup(Frame& f) {
    append(f.self(), R::aGroups, f.arg(1));
    return Value();
}
template <R List>
Value removeAt(Frame& f) {
    // Positions count from 1, and one outside the list removes nothing. DelColumn and DelGroup
    // share this code, and lStable is cleared even when nothing was removed.
    if (Value* cell = rt::dataCell(f.self(), rt::slotOf(List), rt::nameOf(List), true); cell && cell->isArray()) {
        auto& items = cell->arr()->items;
        int64_t n = f.arg(1).asInt64();
        if (n >= 1 && n <= static_cast<int64_t>(items.size())) items.erase(items.begin() + (n - 1));
    }
    setOn(f.self(), R::lStable, false);
    return Value();
}
Value mInsColumn(Frame& f) {
    if (Value* cell = rt::dataCell(f.self(), rt::slotOf(R::aColumns), "aColumns", true); cell && cell->isArray()) {
        auto& items = cell->arr()->items;
        // The position is pulled into range rather than refused: with three columns, 9 becomes 4
        // and appends. Left out, it is 1 and the column goes in front.
        int64_t n = std::clamp<int64_t>(rt::lib::intOr(f, 2, 1), 1, static_cast<int64_t>(items.size()) + 1);
        items.insert(items.begin() + (n - 1), f.arg(1));
    }
    setOn(f.self(), R::lStable, false);
    return Value();
}

// Margin(nValue = 0.2, nWhich = 1, nUnit = 1): unit 2 centimetres, otherwise inches.
Value mMargin(Frame& f) {
    const Value& s = f.self();
    double value = rt::lib::numberOr(f, 1, 0.2);
    if (rt::lib::intOr(f, 3, 1) == 2) value /= 2.54;
    // 2 is right, 4 top and 5 bottom; other numbers, 3 included, set the left margin. Left and
    // right scale by the horizontal resolution, top and bottom by the vertical. Margin(2.54, 4, 2)
    // at 600 per inch is one inch, so nTopMargin becomes 600.
    switch (rt::lib::intOr(f, 2, 1)) {
        case 2: setInt(s, R::nRightMargin, static_cast<int64_t>(intOf(s, R::nLogPixX) * value)); break;
        case 4: setInt(s, R::nTopMargin, static_cast<int64_t>(intOf(s, R::nLogPixY) * value)); break;
        case 5: setInt(s, R::nDnMargin, static_cast<int64_t>(intOf(s, R::nLogPixY) * value)); break;
        default: setInt(s, R::nLeftMargin, static_cast<int64_t>(intOf(s, R::nLogPixX) * value)); break;
    }
    setOn(s, R::lStable, false);
    return Value();
}

// Say(nCol = 1, xText = "", nFont = 1, nPad = 1, nRow = ::nRow)
Value mSay(Frame& f) {
    const Value& s = f.self();
    std::vector<Value> columns = itemsOf(s, R::aColumns);
    int64_t col = rt::lib::intOr(f, 1, 1), font = rt::lib::intOr(f, 3, 1);
    // A column or font number outside its list turns into 1 instead of an error.
    if (col < 1 || col > static_cast<int64_t>(columns.size())) col = 1;
    if (font < 1 || font > static_cast<int64_t>(itemsOf(s, R::aFont).size())) font = 1;
    // This must stay ahead of the lookup below: with no columns, even column 1 does not exist.
    if (columns.empty()) return Value();
    const Value& column = columns[static_cast<size_t>(col - 1)];
    const int pad = static_cast<int>(rt::lib::intOr(f, 4, 1));
    const int64_t left = intOf(column, C::nCalCol), width = intOf(column, C::nWidth);
    // The anchor inside the column for say: with left 300 and width 200, pad 2 gives 500, pad 3
    // gives 400 and the rest 300.
    const int64_t at = pad == 2 ? left + width : pad == 3 ? left + width / 2 : left;
    std::string text = textOf(f.arg(2));
    text = rt::lib::trimmed(text);
    // The row defaults to the report's current row, and pad values other than 2 and 3 are passed
    // on as 1.
    say(s, rt::lib::intOr(f, 5, intOf(s, R::nRow)), at, text, font, pad == 2 || pad == 3 ? pad : 1);
    return Value();
}

// A position in device units from inches (unit 1) or centimetres (unit 2).
int64_t toDevice(const Value& s, double v, int64_t unit, bool vertical) {
    // Horizontal and vertical resolutions can differ, so the caller has to say which axis the
    // value lies on.
    const double perInch = static_cast<double>(vertical ? intOf(s, R::nLogPixY) : intOf(s, R::nLogPixX));
    if (unit == 1) return static_cast<int64_t>(v * perInch);
    // 5.08 centimetres at 600 per inch are 2 inches, so 1200. The cast drops fractions rather than
    // rounding them.
    if (unit == 2) return static_cast<int64_t>(v / 2.54 * perInch);
    // With another unit number the value is taken as device units already. SayBitmap can get here
    // because it hands its unit on unchanged; Box and Line cannot.
    return static_cast<int64_t>(v);
}

// Box / Line (nTop = 0.2, nLeft = 0.2, nBottom = 5, nRight = 5, nPen = 1, nUnit = 1)
template <bool IsBox>
Value drawShape(Frame& f) {
    const Value& s = f.self();
    // Units other than 2 are read as inches.
    int64_t unit = rt::lib::intOr(f, 6, 1) == 2 ? 2 : 1;
    int64_t top = toDevice(s, rt::lib::numberOr(f, 1, 0.2), unit, true),
            left = toDevice(s, rt::lib::numberOr(f, 2, 0.2), unit, false),
            bottom = toDevice(s, rt::lib::numberOr(f, 3, 5), unit, true),
            right = toDevice(s, rt::lib::numberOr(f, 4, 5), unit, false);
    const Value pen = penAt(s, rt::lib::intOr(f, 5, 1));
    if (IsBox) kBox(rt::readData(s, R::oDevice), {num(top), num(left), num(bottom), num(right), pen});
    else line(s, top, left, bottom, right, pen);
    return Value();
}

// SayBitmap(nRow = 0.2, nCol = 0.2, xImage, nHeight = 1, nWidth = 1, nUnit = 1, nAlpha = 255)
Value mSayBitmap(Frame& f) {
    const Value& s = f.self();
    int64_t unit = rt::lib::intOr(f, 6, 1);
    // The arguments swap places here: the script passes height before width, while the device is
    // given width before height, each scaled along its own axis.
    kSayImage(rt::readData(s, R::oDevice),
              {num(toDevice(s, rt::lib::numberOr(f, 1, 0.2), unit, true)),
               num(toDevice(s, rt::lib::numberOr(f, 2, 0.2), unit, false)), f.arg(3),
               num(toDevice(s, rt::lib::numberOr(f, 5, 1), unit, false)),
               num(toDevice(s, rt::lib::numberOr(f, 4, 1), unit, true)), Value(), flag(false),
               num(rt::lib::intOr(f, 7, 255))});
    return Value();
}

Value mSetPenColor(Frame& f) {
    const Value& s = f.self();
    // One point wide, but at least one device unit so that it does not come to 0 below 72 per
    // inch. At 600 per inch the width is 8.
    Value pen = pen::make({num(0), num(std::max<int64_t>(intOf(s, R::nLogPixX) / 72, 1)), f.arg(1)});
    // The pen it replaces stays in aPen, so pen numbers already in use keep their meaning and the
    // old pen is still ended with the rest.
    rt::writeData(s, R::oPenHorz, pen);
    append(s, R::aPen, pen);   // released with the others at End
    return Value();
}
Value mSetTxtColor(Frame& f) {
    if (Value* cell = rt::dataCell(f.self(), rt::slotOf(R::aClrText), "aClrText", true); cell && cell->isArray()) {
        // The position is the font's number, 1 when left out. A number without a font is ignored.
        int64_t n = rt::lib::intOr(f, 2, 1);
        if (n >= 1 && n <= static_cast<int64_t>(cell->arr()->items.size()))
            cell->arr()->items[static_cast<size_t>(n - 1)] = f.arg(1);
    }
    return Value();
}
Value mSetShdColor(Frame& f) {
    rt::writeData(f.self(), R::nClrShadow, f.arg(1));
    return Value();
}
// CellView: join, separators, a box on totals and a grid on every column.
Value mCellView(Frame& f) {
    const Value& s = f.self();
    setOn(s, R::lJoin, true);
    setOn(s, R::lSeparator, true);
    setOn(s, R::lBoxOnTotal, true);
    // The grid goes to the columns that exist at this moment, so CellView belongs after the
    // columns have been added.
    for (const Value& c : itemsOf(s, R::aColumns)) setOn(c, C::lGrid, true);
    return Value();
}
// PhyWidth / PhyHeight(nUnit = 1): inches, or centimetres for unit 2.
template <bool Width>
Value physical(Frame& f) {
    const Value& s = f.self();
    const double pixels = static_cast<double>(Width ? intOf(s, R::nWidth) : intOf(s, R::nHeight));
    // The lower limit of 1 keeps the division valid when no resolution was stored, as for a report
    // that could not be created.
    const double perInch = static_cast<double>(std::max<int64_t>(Width ? intOf(s, R::nLogPixX) : intOf(s, R::nLogPixY), 1));
    double inches = pixels / perInch;
    // 4800 units at 600 per inch are 8 inches, or 20.32 centimetres.
    return Value::number(rt::lib::intOr(f, 1, 1) == 2 ? inches * 2.54 : inches, 2);
}
Value mNeedNewPage(Frame& f) {
    const Value& s = f.self();
    // The page is ended once the row has reached nBottomRow, not just when it has gone past it.
    if (intOf(s, R::nRow) >= intOf(s, R::nBottomRow)) endPage(s);
    return Value();
}
Value mNewLine(Frame& f) {
    const Value& s = f.self();
    int64_t h = rt::lib::intOr(f, 1, intOf(s, R::nStdLineHeight));
    // A blank line is a start and an end with nothing printed between them, at the standard height
    // unless one is given. The false leaves out the separator that play may ask for.
    startLine(s, h, false);
    endLine(s, h);
    return Value();
}
Value mBackLine(Frame& f) {
    const Value& s = f.self();
    // Moves the row up by whole standard lines: 2 lines of height 100 take 200 off nRow. Nothing
    // already printed is removed.
    setInt(s, R::nRow, intOf(s, R::nRow) - rt::lib::intOr(f, 1, 1) * intOf(s, R::nStdLineHeight));
    return Value();
}

// Releases the shading brush, fonts and pens.
void releaseObjects(const Value& s) {
    // Each slot is emptied after its objects are ended, so a second call finds nothing to release.
    // Activate's error path relies on this, since endReport may already have run.
    if (Value brush = rt::readData(s, R::oShdBrush); brush.isObject()) sel::End(brush);
    rt::writeData(s, R::oShdBrush, Value());
    for (const Value& font : itemsOf(s, R::aFont)) sel::End.sendIf(font);
    // oPenHorz needs no End of its own because the pen it holds is also in this list.
    for (const Value& pen : itemsOf(s, R::aPen)) sel::End.sendIf(pen);
    rt::writeData(s, R::aFont, Value::array({}));
    rt::writeData(s, R::aPen, Value::array({}));
    rt::writeData(s, R::oPenHorz, Value());
}

// Puts the old resource module back once. Bit 30 of nBusy says that Activate's switch is still in
// force; clearing it turns later calls into no-ops, so endReport, the error path and Activate's
// last lines can each call this.
void restoreResources(const Value& s) {
    if (Value old = rt::readData(s, R::hOldRes); old.isNumber())
        if (intOf(s, R::nBusy) & (int64_t{1} << 30)) {
            setResourceModule(toHandle<HMODULE>(old));
            setInt(s, R::nBusy, intOf(s, R::nBusy) & ~(int64_t{1} << 30));
        }
}

// Closes the report, whether it printed, was cancelled or could not start. lFinish is set before
// user blocks can run from here.
void endReport(const Value& s) {
    setOn(s, R::lFinish, true);
    const Value device = rt::readData(s, R::oDevice);
    // Nothing was printed in this case, so neither bEnd nor endPage runs; the objects and the
    // device are simply ended.
    if (!isOn(s, R::lCreated) || !isOn(s, R::lStable)) {
        releaseObjects(s);
        kEnd.sendIf(device);
        restoreResources(s);
        return;
    }
    // bEnd is left out after a cancel, while the page in hand is still closed below.
    if (!isOn(s, R::lBreak)) runGuarded(s, R::bEnd, 10);
    endPage(s);
    restoreResources(s);
    // A screen report keeps its device open, because Activate hands it to the preview block after
    // the dialog has closed.
    if (!isOn(s, R::lScreen)) kEnd.sendIf(device);
    releaseObjects(s);
}

Value mEnd(Frame& f) {
    endReport(f.self());
    return Value();
}

// bChange runs before the move, so it still sees the record just handled. nCounter goes up by one
// per call, whatever n is. A bSkip block replaces the move in the current work area, which lets a
// report run over something other than a table.
void skip(const Value& s, int64_t n) {
    setInt(s, R::nCounter, intOf(s, R::nCounter) + 1);
    runGuarded(s, R::bChange, 9);
    if (rt::readData(s, R::bSkip).deref().isBlock()) evalOr(rt::readData(s, R::bSkip), {num(n)});
    else rt::tables::current::skip(n);
}

Value mSkip(Frame& f) {
    skip(f.self(), rt::lib::intOr(f, 1, 1));
    return Value();
}

// A missing condition counts as true.
bool holds(const Value& s, R block) {
    Value b = rt::readData(s, block);
    return !b.deref().isBlock() || evalOr(b).asLogical();
}

// Records failing bFor are passed while bWhile holds.
void skipFailing(const Value& s) {
    while (holds(s, R::bWhile) && !holds(s, R::bFor)) skip(s, 1);
}

// The whole run: first page, bInit, opening groups, the record loop, closing groups, and
// endReport. The device is therefore already dealt with when Play returns, and no separate End is
// needed.
void play(const Value& s) {
    startPage(s);
    evalOr(rt::readData(s, R::bInit));
    std::vector<Value> groups = itemsOf(s, R::aGroups);
    // Groups are opened from the outermost, index 0, inwards, each reset before its start.
    for (size_t g = 0; g < groups.size(); ++g) {
        groupReset(groups[g]);
        startGroup(s, g);
    }
    const bool summary = isOn(s, R::lSummary);
    while (!isOn(s, R::lBreak) && holds(s, R::bWhile)) {
        // Handles waiting window messages, so the dialog's cancel button can set lBreak; that is
        // why the flag is tested again right after.
        sysRefresh();
        if (isOn(s, R::lBreak)) break;
        if (!holds(s, R::bFor)) {
            skip(s, 1);
            continue;
        }
        // Counted per record and not per printed line. The closing loop after the records uses
        // this count to see which groups still have something to end.
        for (const Value& g : groups) setInt(g, G::nCounter, intOf(g, G::nCounter) + 1);
        evalOr(rt::readData(s, R::bStartRecord));
        std::vector<Value> columns = itemsOf(s, R::aColumns);
        int64_t memo = 0;
        for (const Value& c : columns) memo = std::max(memo, lineCount(c));
        setInt(s, R::nMemoLines, memo);
        // A record takes as many lines as its longest column needs: with nMaxData 2 and a memo of
        // 5 lines, 5 lines are printed.
        const int64_t lines = std::max(intOf(s, R::nMaxData), memo);
        std::vector<Value> heights = itemsOf(s, R::aDataHeight);
        for (int64_t n = 1; n <= lines; ++n) {
            setInt(s, R::nDataLine, n);
            // Lines past the end of aDataHeight, such as the further lines of a memo, use the
            // standard height.
            const int64_t h = n <= static_cast<int64_t>(heights.size()) ? heights[static_cast<size_t>(n - 1)].asInt64()
                                                                          : intOf(s, R::nStdLineHeight);
            if (!summary) {
                // A separator belongs between records, so it is asked for on a record's first line
                // alone, and not where lFirstRow is on.
                startLine(s, h, isOn(s, R::lSeparator) && n == 1 && !isOn(s, R::lFirstRow));
                for (const Value& c : columns) sayData(c, intOf(s, R::nRow), n);
            }
            // Totals are added up outside the summary test, so a summary report skips the detail
            // lines but still gets its sums.
            for (const Value& c : columns) {
                if (!isOn(c, C::lTotal)) continue;
                std::vector<Value> data = itemsOf(c, C::aData);
                if (n > static_cast<int64_t>(data.size())) continue;
                // The data item may be a block or a constant. Results that are not numbers are
                // left out of the totals.
                Value v = evalOr(data[static_cast<size_t>(n - 1)], {}, true);
                if (!v.isNumber()) continue;
                // A column may limit its total with a condition; without a block there, each
                // number counts.
                Value cond = rt::readData(c, C::bTotalExpr);
                if (cond.deref().isBlock() && !evalOr(cond).asLogical()) continue;
                rt::writeData(c, C::nTotal, Value::number(numOf(c, C::nTotal) + v.asDouble(), 2));
                // nOrder is the column's place in each group's aTotal, counted from 1, so order 3
                // adds to items[2]. The value goes into every group at once, which keeps outer and
                // inner totals in step.
                const int64_t order = intOf(c, C::nOrder);
                for (const Value& g : groups)
                    if (Value* t = rt::dataCell(g, rt::slotOf(G::aTotal), "aTotal", true);
                        t && t->isArray() && order >= 1 && order <= static_cast<int64_t>(t->arr()->items.size())) {
                        Value& cell = t->arr()->items[static_cast<size_t>(order - 1)];
                        cell = Value::number(cell.asDouble() + v.asDouble(), 2);
                    }
            }
            if (!summary) endLine(s, h);
        }
        // The move comes before the group test, so groups are compared against the next record and
        // not the one just printed.
        skip(s, 1);
        if (!groups.empty()) {
            // Records that fail bFor are passed first; otherwise a record that will not be printed
            // could end a group.
            skipFailing(s);
            // A group that changed ends, and every group inside it with it (last to first).
            size_t first = groups.size();
            // The loop does not stop at the first hit, so first ends as the outermost changed
            // group. With three groups and a change in index 1, groups 2 and 1 end and 0 stays
            // open. Without a change first keeps the list's size and nothing ends.
            for (size_t g = groups.size(); g-- > 0;)
                if (groupChanged(groups[g])) first = g;
            for (size_t g = groups.size(); g-- > first;) endGroup(s, g);
            // Reopened from the outside in, the reverse of the order in which they ended.
            for (size_t g = 0; g < groups.size(); ++g)
                if (isOn(groups[g], G::lNeedStart)) startGroup(s, g);
        }
    }
    // The last groups are closed innermost first, and those that counted no record are left out.
    // Testing before the decrement keeps the unsigned index from wrapping at 0.
    for (size_t g = groups.size(); g-- > 0;)
        if (intOf(groups[g], G::nCounter) > 0) endGroup(s, g);
    endReport(s);
}

Value mPlay(Frame& f) {
    play(f.self());
    return Value();
}

Value mStabilize(Frame& f) {
    stabilize(f.self());
    return Value();
}

// Runs the report inside the progress dialog of the current resource module: titled cName,
// button 2 cancels after the record in hand (disabled while lNoCancel), label 101 counts the
// pages; the dialog runs Play as it starts and closes itself.
void runInDialog(const Value& s, bool screen) {
    namespace kit = win::kit;
    kit::Dialog d = kit::Dialog::fromResource(screen ? "PREVIEW_PROC" : "PRINT_PROC");
    bool played = false, finished = false;
    // The handlers hold local variables by reference, which works because runModal below does not
    // return before the dialog is over.
    d.item(2).onAction([&] { setOn(s, R::lBreak, true); });
    // Closed while the records run (Esc, the close box): cancelled as by button 2.
    d.valid([&] {
        if (played && !finished && !isOn(s, R::lNoCancel)) setOn(s, R::lBreak, true);
        return true;
    });
    rt::writeData(s, R::oRptWnd, d.object());
    d.onInit([&] {
        SetWindowTextA(d.handle(), rt::readData(s, R::cName).str().c_str());
        EnableWindow(d.itemHandle(2), !isOn(s, R::lNoCancel));
        ShowWindow(d.handle(), SW_SHOW);
        // Set before play, so that a close during the run counts as a cancel and the check after
        // runModal does not end the report a second time.
        played = true;
        play(s);
        // This has to come before d.end: otherwise the dialog's own closing could look to the
        // valid handler like a cancel.
        finished = true;
        d.end(1);
        return true;
    });
    d.runModal();
    rt::writeData(s, R::oRptWnd, Value());
    // If the dialog could not start, play never reached its endReport, so the device and objects
    // are ended here.
    if (!played) endReport(s);
}

// Activate(bFor, bWhile, bInit, bEnd, bStartPage, bEndPage, bStartGroup, bEndGroup, bStartLine,
//          bEndLine, bChange, bPostEnd, bPostPage, bPostGroup)
Value mActivate(Frame& f) {
    const Value& s = f.self();
    // Read before the switch, because this is the module restoreResources has to put back.
    const Value old = handleValue(resourceModule());
    HMODULE library = loadResourceLibrary("prev32.dll");
    if (!library) {
        messageBox("Prev32.dll not found", "Error", MB_ICONSTOP | MB_OK);
        // Nothing is left behind: the report's context, fonts and pens end with it.
        setOn(s, R::lStable, false);
        // With lStable off, endReport takes its short way, without bEnd or endPage.
        endReport(s);
        return Value();
    }
    rt::writeData(s, R::hOldRes, old);
    setResourceModule(library);
    // From here on each way out must pass through restoreResources, directly or by way of
    // endReport.
    setInt(s, R::nBusy, intOf(s, R::nBusy) | (int64_t{1} << 30));
    static constexpr R kBlocks[] = {R::bFor, R::bWhile, R::bInit, R::bEnd, R::bStartPage, R::bEndPage, R::bStartGroup,
                                    R::bEndGroup, R::bStartLine, R::bEndLine, R::bChange, R::bPostEnd, R::bPostPage,
                                    R::bPostGroup};
    // A block already set on the report wins over the argument. The list follows the parameter
    // order, so entry i belongs to argument i + 1; a new block must be added at the same place in
    // both.
    for (int i = 0; i < 14; ++i)
        if (f.arg(i + 1).deref().isBlock() && !rt::readData(s, kBlocks[i]).deref().isBlock())
            rt::writeData(s, kBlocks[i], f.arg(i + 1));
    if (!rt::readData(s, R::bFor).deref().isBlock())
        rt::writeData(s, R::bFor, rt::nativeBlock([](Frame&) { return flag(true); }, "bFor"));
    if (!rt::readData(s, R::bWhile).deref().isBlock())
        rt::writeData(s, R::bWhile, rt::nativeBlock([](Frame&) { return flag(!rt::tables::current::eof()); }, "bWhile"));
    try {
        // Moves to the first record that will print, so that play opens its groups on that record
        // and not on one bFor rejects.
        if (!itemsOf(s, R::aGroups).empty()) skipFailing(s);
        if (!isOn(s, R::lCreated)) {
            endReport(s);
            return Value();
        }
        stabilize(s);
        // One more try for a report too wide for the page: turn the paper, read the new width and
        // height, and lay it out again. If it still does not fit, the check below ends the report.
        if (isOn(s, R::lIsNarrow) && !isOn(s, R::lStable)) {
            const Value device = rt::readData(s, R::oDevice);
            kSetLandscape.sendIf(device);
            setInt(s, R::nWidth, kHorzRes(device).asInt64());
            setInt(s, R::nHeight, kVertRes(device).asInt64());
            stabilize(s);
        }
        if (!isOn(s, R::lStable)) {
            // The early return leaves no library switched, since endReport puts the old one back.
            endReport(s);
            return Value();
        }
        const bool screen = isOn(s, R::lScreen);
        runInDialog(s, screen);
        // Runs after the progress dialog has closed, with the device endReport left open for it.
        // The old resource module is already back by then.
        if (screen) evalOr(rt::readData(s, R::bPreview), {rt::readData(s, R::oDevice)});
    } catch (...) {
        // An error leaves through the caller's recovery point with the old library back and
        // nothing held: the device ends, the fonts and pens are released, no user block runs.
        setOn(s, R::lFinish, true);
        // Called directly and not through endReport, which could run bEnd and close a page while
        // the error is on its way out.
        releaseObjects(s);
        kEnd.sendIf(rt::readData(s, R::oDevice));
        restoreResources(s);
        throw;
    }
    // Does nothing if endReport has already put the module back.
    restoreResources(s);
    return Value();
}

}  // namespace treport_local
}  // namespace

}  // namespace win::report

namespace win {

void registerTReport() {
    using namespace report;
    using namespace treport_local;
    rt::ClassBuilder b("TReport");
    b.dataList<ReportData>();
    // DelColumn and DelGroup are one template bound to different lists, as Box and Line, and
    // PhyWidth and PhyHeight, are below.
    b.method("New", mNew).method("AddColumn", mAddColumn).method("DelColumn", removeAt<R::aColumns>);
    b.method("InsColumn", mInsColumn).method("AddGroup", mAddGroup).method("DelGroup", removeAt<R::aGroups>);
    b.method("Margin", mMargin).method("Say", mSay).method("SayBitmap", mSayBitmap).method("Box", drawShape<true>);
    b.method("Line", drawShape<false>).method("SetPenColor", mSetPenColor).method("SetTxtColor", mSetTxtColor);
    b.method("SetShdColor", mSetShdColor).method("CellView", mCellView).method("PhyWidth", physical<true>);
    b.method("PhyHeight", physical<false>).method("NeedNewPage", mNeedNewPage).method("NewLine", mNewLine);
    b.method("BackLine", mBackLine).method("Activate", mActivate).method("Play", mPlay).method("Stabilize", mStabilize);
    b.method("Skip", mSkip).method("End", mEnd);
    // The page methods join the same builder, so this has to come before build.
    addPageMethods(b);
    b.build();
}

rt::Value report::make(NewArgs newArgs) { return newObjectOf("TReport", newArgs); }

}  // namespace win
