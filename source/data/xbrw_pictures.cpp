// The browse family's module settings (number format, thousands switch, browse class block,
// the ordered-query seek's start records) as class data of one hidden class, and the functions
// over them: NUMPICT, XBRNUMFORMAT, SETXBROWSE; the array helpers ARRCALCWIDTHS, ARRTRANSPOSE,
// HASHEDITBLOCK; the alignment array (aJustify, XBRJUSTIFY) and the array cells (ArrCell,
// ArrCellSet) of the browse.
#include <algorithm>
#include <cmath>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/data/guarded.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"
#include "runtime/lib/valuetext.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

constexpr const char* kSettingsClass = "TXBRWSETTINGS";

// The settings' class data by name (the class is registered before any use).
Value& setting(std::string_view name) {
    auto* def = const_cast<rt::ClassDef*>(rt::runtime().classes.find(kSettingsClass));
    for (size_t i = 0; def && i < def->classDataDecl.size(); ++i)
        if (rt::upperName(def->classDataDecl[i].name) == name) return def->classData[i];
    static Value none;
    none = Value();
    return none;
}

void registerSettingsClass() {
    rt::ClassBuilder b("TXBrwSettings");
    b.classData("cNumFormat", "", text("A"));
    b.classData("lThousands", "", Value::logical(false));
    b.classData("bBrowseClass");
    b.classData("aSeekStarts", "", Value::array());
    b.build();
}

using rt::lib::trimmed;

std::string asText(const Value& v) { return rt::lib::valueAsChar(v); }

// NUMPICT(nLen, nDec = 0, lDecPoint = .T., lThousands = the switch): lDecPoint is taken for
// the callers' sake; the decimal point's character comes from the number format.
Value fnNumPict(Frame& f) {
    const int64_t len = rt::lib::intOr(f, 1, 10), dec = std::max<int64_t>(0, rt::lib::intOr(f, 2, 0));
    return text(numberPicture(len, dec, rt::lib::boolOr(f, 4, numberFormat().thousands)));
}

// XBRNUMFORMAT(cFormat, lThousands) -> the previous {format, thousands switch}
Value fnNumFormat(Frame& f) {
    const NumberFormat before = numberFormat();
    if (f.arg(1).isString()) {
        const std::string fmt = rt::upperName(f.arg(1).str());
        if (fmt == "A" || fmt == "E" || fmt == "I") setting("CNUMFORMAT") = text(fmt);
    }
    if (f.arg(2).isLogical()) setting("LTHOUSANDS") = f.arg(2);
    return Value::array({text(std::string(1, before.format)), Value::logical(before.thousands)});
}

Value defaultBrowseBlock() {
    // Absent: the browse class is the window library's; the data layer's model runs without it.
    return rt::nativeBlock([](Frame&) { return bareObjectIfRegistered("TXBrowse"); });
}

bool isBrowse(const Value& v) { return v.isObject() && rt::answers(v, "SetRDD") && rt::answers(v, "aCols"); }

// SETXBROWSE(bClass) -> the current block; a new one is kept only when it makes a browse.
Value fnSetXBrowse(Frame& f) {
    Value& held = setting("BBROWSECLASS");
    const Value before = held.isBlock() ? held : defaultBrowseBlock();
    if (f.arg(1).isBlock()) {
        const Value made = rt::runtime().evalBlock(f.arg(1));
        if (isBrowse(made)) held = f.arg(1);
    }
    return before;
}

// ARRCALCWIDTHS(aData, aCols): per listed column the longest trimmed text over the rows, 10
// for a column with no values; as many entries as the highest column listed.
Value fnArrCalcWidths(Frame& f) {
    rt::ArrayData* rows = f.arg(1).arr();
    std::vector<int64_t> cols;
    if (f.arg(2).isArray()) {
        for (const Value& c : f.arg(2).arr()->items)
            if (c.isNumber() && c.asInt64() > 0) cols.push_back(c.asInt64());
    } else if (rows) {
        size_t widest = 0;
        for (const Value& r : rows->items) widest = std::max(widest, r.isArray() ? r.arr()->size() : size_t(1));
        for (size_t i = 1; i <= widest; ++i) cols.push_back(static_cast<int64_t>(i));
    }
    const int64_t highest = cols.empty() ? 0 : *std::max_element(cols.begin(), cols.end());
    std::vector<int64_t> widths(static_cast<size_t>(highest), 10);
    for (const int64_t c : cols) {
        int64_t longest = -1;
        for (size_t r = 0; rows && r < rows->size(); ++r) {
            const Value& row = rows->items[r];
            Value cell;
            if (row.isArray()) {
                if (static_cast<size_t>(c) <= row.arr()->size()) cell = row.arr()->items[static_cast<size_t>(c - 1)];
            } else if (c == 1) {
                cell = row;
            }
            if (cell.isNil()) continue;
            longest = std::max<int64_t>(longest, static_cast<int64_t>(trimmed(asText(cell)).size()));
        }
        widths[static_cast<size_t>(c - 1)] = longest < 0 ? 10 : longest;
    }
    Value out = Value::array();
    for (const int64_t w : widths) out.arr()->items.push_back(num(w));
    return out;
}

// ARRTRANSPOSE(aData): every row padded to the longest, then rows become columns.
Value fnArrTranspose(Frame& f) {
    rt::ArrayData* rows = f.arg(1).arr();
    if (!rows) return Value::array();
    size_t width = 0;
    for (const Value& r : rows->items) width = std::max(width, r.isArray() ? r.arr()->size() : size_t(1));
    Value out = Value::array();
    for (size_t c = 0; c < width; ++c) {
        Value line = Value::array();
        for (const Value& r : rows->items) {
            Value cell;
            if (r.isArray()) {
                if (c < r.arr()->size()) cell = r.arr()->items[c];
            } else if (c == 0) {
                cell = r;
            }
            line.arr()->items.push_back(cell);
        }
        out.arr()->items.push_back(line);
    }
    return out;
}

// HASHEDITBLOCK(hHash, xKey): a block reading the entry's value, and writing it when given one.
Value fnHashEditBlock(Frame& f) {
    const Value h = f.arg(1), key = f.arg(2);
    if (!h.isHash()) return Value();
    return rt::nativeBlock([h, key](Frame& b) {
        if (b.count() && !b.arg(1).isNil()) h.hsh()->put(key) = b.arg(1);
        const Value* v = h.hsh()->find(key);
        return v ? *v : Value();
    });
}

// The browse's columns' data alignments: true right, false left, 2 centre.
Value brwJustify(Frame& f) {
    Value out = Value::array();
    for (const Value& c : columns(f.self()).items) {
        const int64_t a = nget(c, xsel::nDataStrAlign);
        out.arr()->items.push_back(a == 2 ? num(2) : Value::logical(a == 1));
    }
    return out;
}

void assignJustify(const Value& brw, const Value& list) {
    if (!list.isArray()) return;
    auto& cols = columns(brw).items;
    const auto& items = list.arr()->items;
    for (size_t i = 0; i < cols.size() && i < items.size(); ++i) {
        const Value& v = items[i];
        if (v.isLogical()) dset(cols[i], xsel::set_nDataStrAlign, num(v.asLogical() ? 1 : 0));
        else if (v.isNumber()) dset(cols[i], xsel::set_nDataStrAlign, num(std::clamp<int64_t>(v.asInt64(), 0, 3)));
    }
}

Value brwSetJustify(Frame& f) {
    assignJustify(f.self(), f.arg(1));
    return f.arg(1);
}

// XBRJUSTIFY(oBrw, aJustify)
Value fnXbrJustify(Frame& f) {
    if (f.arg(1).isObject()) assignJustify(f.arg(1), f.arg(2));
    return Value();
}

// The cell (nRow, nCol) of the browse's array: an array row's element (nil outside it), a row
// that is not an array for column 1; an empty array outside the data.
Value arrayCell(const Value& brw, int64_t row, int64_t col) {
    rt::ArrayData* data = dget(brw, xsel::aArrayData).arr();
    if (!data || row < 1 || static_cast<size_t>(row) > data->size()) return Value::array();
    const Value& r = data->items[static_cast<size_t>(row - 1)];
    if (r.isArray()) return col >= 1 && static_cast<size_t>(col) <= r.arr()->size() ? r.arr()->items[static_cast<size_t>(col - 1)] : Value();
    return col == 1 ? r : Value();
}

// ArrCell(nRow, nCol, cPicture)
Value brwArrCell(Frame& f) {
    const Value brw = f.self();
    const Value cell = arrayCell(brw, rt::lib::intOr(f, 1, nget(brw, xsel::nArrayAt)), rt::lib::intOr(f, 2, 1));
    if (f.count() < 3 || f.arg(3).isNil()) return cell;
    return text(formatted(cell, f.arg(3).isString() ? f.arg(3).str() : std::string()));
}

// ArrCellSet(nRow, nCol, xValue) -> the new cell
Value brwArrCellSet(Frame& f) {
    const Value brw = f.self();
    rt::ArrayData* data = dget(brw, xsel::aArrayData).arr();
    const int64_t row = rt::lib::intOr(f, 1, nget(brw, xsel::nArrayAt)), col = rt::lib::intOr(f, 2, 1);
    if (!data || row < 1 || static_cast<size_t>(row) > data->size()) return Value();
    Value& r = data->items[static_cast<size_t>(row - 1)];
    if (r.isArray()) {
        if (col >= 1 && static_cast<size_t>(col) <= r.arr()->size()) r.arr()->items[static_cast<size_t>(col - 1)] = f.arg(3);
    } else if (col == 1) {
        r = f.arg(3);
    }
    return arrayCell(brw, row, col);
}

}  // namespace

NumberFormat numberFormat() {
    NumberFormat n;
    const Value fmt = setting("CNUMFORMAT");
    if (fmt.isString() && !fmt.str().empty()) n.format = fmt.str()[0];
    n.thousands = setting("LTHOUSANDS").asLogical();
    return n;
}

std::string numberPicture(int64_t len, int64_t dec, bool thousands) {
    int64_t width = len + 2;
    if (dec > 0) width -= dec + 1;
    width = std::clamp<int64_t>(width, 1, 14);
    const NumberFormat fmt = numberFormat();
    std::string whole(static_cast<size_t>(width), '9');
    if (thousands && dec > 0) {
        const char* grouping = fmt.format == 'I' ? "99,999,99,99,99,999" : "99,999,999,999,999";
        whole = trimmed(rt::picture::format(Value::integer(std::stoll(whole)), grouping));
    }
    std::string pic = (fmt.format == 'E' ? "@E " : "") + whole;
    if (dec > 0) pic += "." + std::string(static_cast<size_t>(dec), '9');
    return pic;
}

std::string formatted(const Value& v, const std::string& picture) {
    if (v.isNil()) return "";
    std::string pic = picture;
    if (numberFormat().format == 'E' && v.isNumber() && pic.rfind("@E", 0) != 0 && !pic.empty())
        pic = (pic[0] == '@' ? "@E" + pic.substr(1) : "@E " + pic);
    if (pic.empty()) return asText(v);
    return rt::picture::transform(v, pic);
}

Value& querySeekStarts() {
    Value& s = setting("ASEEKSTARTS");
    if (!s.isArray()) s = Value::array();
    return s;
}

void declareArrayCells(rt::ClassBuilder& b) {
    b.method("aJustify", brwJustify).method("_aJustify", brwSetJustify);
    b.method("ArrCell", brwArrCell).method("ArrCellSet", brwArrCellSet);
}

void declareMoreSources(rt::ClassBuilder& b) {
    declareArrayCells(b);
    declareQuerySources(b);
    declareRecordsetSource(b);
    declareTreeSource(b);
    declareRangeSource(b);
}

void registerPictureFunctions() {
    registerSettingsClass();
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NUMPICT", fnNumPict},           {"XBRNUMFORMAT", fnNumFormat},     {"SETXBROWSE", fnSetXBrowse},
        {"ARRCALCWIDTHS", fnArrCalcWidths}, {"ARRTRANSPOSE", fnArrTranspose}, {"HASHEDITBLOCK", fnHashEditBlock},
        {"XBRJUSTIFY", fnXbrJustify},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace data::xbrw
