// TXBrwColumn: one column of the extended browse, what it fetches, shows, sorts and totals;
// and TXbrRow, an edit buffer for one row of a browse.
#include <algorithm>
#include <cctype>
#include <optional>

#include "runtime/deepclone.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/tables/workarea.h"
#include "source/data/browserules.h"
#include "source/data/guarded.h"
#include "source/data/xbrw.h"
#include "runtime/lib/valuetext.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

constexpr const char* kColumnData[] = {
    "oBrw", "oDataFont", "oHeaderFont", "oDataFontBold", "oGrpFont", "oFooterFont", "oBtnList", "oBtnElip",
    "oEditGet", "oEditLbx", "oEditFont", "bPopUp", "oBrush", "aBitmaps", "aEditListTxt", "aEditListBound",
    "bStrData", "bBmpData", "bIndent", "bStrImage", "bEditValue", "bEditValid", "bEditWhen", "bGetChange",
    "bOnChange", "bEditBlock", "bOnPostEdit", "bLClickHeader", "bRClickHeader", "bLClickFooter", "bRClickFooter",
    "bLDClickData", "bRClickData", "bClrHeader", "bClrFooter", "bClrGrad", "bClrStd", "bClrSel", "bClrSelFocus",
    "bClrEdit", "bPaintText", "bToolTip", "cHeader", "cExpr", "cGrpHdr", "cFooter", "cEditPicture", "cOrder",
    "cSortOrder", "cOrdBag", "cDataType", "cEditKeys", "bFooter", "cToolTip", "nWidth", "nDisplayCol",
    "nCreationOrder", "nResizeCol", "nPos", "nTotal", "nCount", "nTotalSq", "nGrpHeight", "nDataLen", "nDataDec",
    "nDataLines", "nDataStrAlign", "nHeadStrAlign", "nFootStrAlign", "nDataBmpAlign", "nHeadBmpAlign",
    "nFootBmpAlign", "nBtnBmp", "nDataStyle", "nHeadStyle", "nFootStyle", "nArrayCol", "nHeadBmpNo", "nGrpBmpNo",
    "nFootBmpNo", "nAlphaLevelHeader", "nAlphaLevelFooter", "nEditType", "lAllowSizing", "lEditBorder", "lHide",
    "lOnPostEdit", "lBmpStretch", "lCaseSensitive", "lBmpTransparent", "lBtnTransparent", "lAutoSave",
    "lColTransparent", "lProgBar", "bClrProg", "nProgTot", "lTotal", "hChecked", "lMergeVert", "aMerge",
    "nHeaderType", "bAlphaLevel", "Cargo",
    // The footer type, behind its checking assignment; the alpha level behind nAlphaLevel.
    "nFooterTypeSet", "nAlphaLevelSet"};

Value colNew(Frame& f) {
    const Value self = f.self();
    const Value brw = f.arg(1);
    dset(self, xsel::set_oBrw, brw);
    for (const char* t : {"cHeader", "cFooter", "cOrder", "cEditPicture", "cDataType", "cGrpHdr"}) dset(self, t, text(""));
    for (const char* n : {"nDisplayCol", "nCount", "nTotalSq", "nArrayCol", "nBtnBmp", "nGrpHeight", "nPos", "nEditType"})
        dset(self, n, num(0));
    dset(self, xsel::set_nAlphaLevelHeader, num(255));
    dset(self, xsel::set_nAlphaLevelFooter, num(255));
    dset(self, xsel::set_nProgTot, num(1));
    dset(self, xsel::set_nFooterTypeSet, num(0));
    for (const char* l : {"lHide", "lBmpStretch", "lCaseSensitive", "lProgBar", "lTotal", "lMergeVert", "hChecked"})
        dset(self, l, Value::logical(false));
    dset(self, xsel::set_lAllowSizing, Value::logical(true));
    dset(self, xsel::set_bClrProg, Value::array({num(16763080), num(65535)}));
    dset(self, xsel::set_nCreationOrder, num(brw.isObject() ? static_cast<int64_t>(columns(brw).size()) + 1 : 1));
    return self;
}

// The current element's cell of an array column.
Value arrayCell(const Value& self) {
    const Value brw = dget(self, xsel::oBrw);
    Value data = dget(brw, xsel::aArrayData);
    const int64_t at = nget(brw, xsel::nArrayAt), col = nget(self, xsel::nArrayCol);
    rt::ArrayData* rows = data.arr();
    if (!rows || at < 1 || static_cast<size_t>(at) > rows->size()) return Value();
    rt::ArrayData* row = rows->items[static_cast<size_t>(at - 1)].arr();
    if (!row || col < 1 || static_cast<size_t>(col) > row->size()) return Value();
    return row->items[static_cast<size_t>(col - 1)];
}

// Writes the current element's cell of an array column (a short row grows to hold it).
void setArrayCell(const Value& self, const Value& v) {
    const Value brw = dget(self, xsel::oBrw);
    Value data = dget(brw, xsel::aArrayData);
    const int64_t at = nget(brw, xsel::nArrayAt), col = nget(self, xsel::nArrayCol);
    rt::ArrayData* rows = data.arr();
    if (!rows || at < 1 || static_cast<size_t>(at) > rows->size() || col < 1) return;
    rt::ArrayData* row = rows->items[static_cast<size_t>(at - 1)].arr();
    if (!row) return;
    if (row->size() < static_cast<size_t>(col)) row->items.resize(static_cast<size_t>(col));
    row->items[static_cast<size_t>(col - 1)] = v;
    dset(brw, xsel::set_lEdited, Value::logical(true));
}

Value blankOf(const Value& self) {
    const std::string type = dget(self, xsel::cDataType).str();
    switch (type.empty() ? 'C' : type[0]) {
    case 'N': return num(0);
    case 'D': return Value::date(0);
    case 'L': return Value::logical(false);
    default: return text("");
    }
}

// Value(x): with x, written through the value block when it differs in type or value (errors
// ignored), the browse marked edited. Reading: the array cell, the value block (errors give the
// blank value), else the text block (errors give "").
Value colValue(Frame& f) {
    const Value self = f.self();
    const Value block = dget(self, xsel::bEditValue);
    if (f.count() >= 1 && block.isBlock()) {
        const Value v = f.arg(1);
        std::optional<Value> now = attempt([&] { return rt::runtime().evalBlock(block); });
        const bool differs = !now || now->type() != v.type() ||
                             !attempt([&] { return rt::opExactEqual(*now, v); }).value_or(Value::logical(false)).asLogical();
        if (differs) {
            attempt([&] { return rt::runtime().evalBlock(block, {v}); });
            dset(dget(self, xsel::oBrw), xsel::set_lEdited, Value::logical(true));
        }
        return v;
    }
    if (nget(self, xsel::nArrayCol) > 0 && !block.isBlock()) {
        if (f.count() >= 1) setArrayCell(self, f.arg(1));
        return arrayCell(self);
    }
    if (block.isBlock()) return attempt([&] { return rt::runtime().evalBlock(block); }).value_or(blankOf(self));
    const Value strBlock = dget(self, xsel::bStrData);
    if (strBlock.isBlock()) return attempt([&] { return rt::runtime().evalBlock(strBlock); }).value_or(text(""));
    return text("");
}

Value colBlankValue(Frame& f) { return blankOf(f.self()); }

// The text shown: the text block's, else the value with the picture.
Value colStrData(Frame& f) {
    const Value self = f.self();
    const Value strBlock = dget(self, xsel::bStrData);
    if (strBlock.isBlock()) {
        Value v = attempt([&] { return rt::runtime().evalBlock(strBlock); }).value_or(text(""));
        return v.isString() ? v : Value::string(rt::lib::valueAsChar(v));
    }
    const Value v = xsel::Value(self);
    const Value picture = dget(self, xsel::cEditPicture);
    if (picture.isString() && !picture.str().empty()) return Value::string(rt::picture::transform(v, picture.str()));
    if (v.isString()) return v;
    if (v.isNil()) return text("");
    return Value::string(rt::lib::valueAsChar(v));
}

Value colFooterType(Frame& f) { return dget(f.self(), xsel::nFooterTypeSet); }

// A footer type outside the list clears the type and the total and switches totals off.
Value colSetFooterType(Frame& f) {
    const Value self = f.self();
    const int64_t type = f.arg(1).asInt64();
    if (!f.arg(1).isNumber() || !isFooterType(static_cast<int>(type))) {
        dset(self, xsel::set_nFooterTypeSet, num(0));
        dset(self, xsel::set_nTotal, Value());
        dset(self, xsel::set_lTotal, Value::logical(false));
        return Value();
    }
    dset(self, xsel::set_nFooterTypeSet, num(type));
    if (!dget(self, xsel::nTotal).isNumber()) dset(self, xsel::set_nTotal, num(0));
    dset(self, xsel::set_lTotal, Value::logical(true));
    return f.arg(1);
}

FooterTotal totalOf(const Value& self) {
    FooterTotal t(static_cast<int>(std::max<int64_t>(1, nget(self, xsel::nFooterTypeSet))));
    const Value total = dget(self, xsel::nTotal);
    t.total = total.isNumber() ? std::optional<double>(total.asDouble()) : std::nullopt;
    if (!t.total && t.type != 2 && t.type != 4) t.total = 0;
    t.count = nget(self, xsel::nCount);
    t.sumSq = dget(self, xsel::nTotalSq).asDouble();
    return t;
}

bool hasTotal(const Value& self) { return nget(self, xsel::nFooterTypeSet) > 0 || dget(self, xsel::nTotal).isNumber(); }

Value asFooterText(const Value& self, const Value& v) {
    if (v.isString()) return v;
    if (v.isNil()) return text("");
    const Value picture = dget(self, xsel::cEditPicture);
    if (picture.isString() && !picture.str().empty() && v.typeLetter() == dget(self, xsel::cDataType).str().c_str()[0])
        return Value::string(rt::picture::transform(v, picture.str()));
    return Value::string(rt::lib::valueAsChar(v));
}

// FooterStr: the footer block's result, else the aggregate, else the footer text.
Value colFooterStr(Frame& f) {
    const Value self = f.self();
    const Value block = dget(self, xsel::bFooter);
    if (block.isBlock()) return asFooterText(self, rt::runtime().evalBlock(block));
    if (hasTotal(self)) {
        const FooterTotal t = totalOf(self);
        const double v = t.value();
        return asFooterText(self, v == static_cast<double>(static_cast<int64_t>(v)) ? num(static_cast<int64_t>(v))
                                                                                     : Value::number(v, 2));
    }
    return asFooterText(self, dget(self, xsel::cFooter));
}

std::optional<double> numeric(const Value& v) {
    return v.isNumber() ? std::optional<double>(v.asDouble()) : std::nullopt;
}

// RecalcTotal(old, new): the footer block with the difference, else the aggregate kept; a
// maximum or minimum that lost its extreme walks every row again.
Value colRecalcTotal(Frame& f) {
    const Value self = f.self();
    const Value before = f.arg(1), after = f.arg(2);
    if (before.type() == after.type() && rt::opExactEqual(before, after).asLogical()) return Value();
    const Value block = dget(self, xsel::bFooter);
    if (block.isBlock()) {
        rt::runtime().evalBlock(block, {self, Value::number(after.asDouble() - before.asDouble(), 2)});
        return Value();
    }
    if (!hasTotal(self)) return Value();
    FooterTotal t = totalOf(self);
    if (t.change(numeric(before), numeric(after))) storeTotal(self, t);
    else makeTotals(dget(self, xsel::oBrw), self);
    return Value();
}

// IsEditKey(nKey): the edit keys when given; digits, "-" (and "=" for formulas) for numbers;
// digits for dates and times; letters and digits otherwise.
Value colIsEditKey(Frame& f) {
    const Value self = f.self();
    const auto key = static_cast<unsigned char>(f.arg(1).asInt64());
    const std::string keys = dget(self, xsel::cEditKeys).str();
    if (!keys.empty()) return Value::logical(keys.find(static_cast<char>(std::toupper(key))) != std::string::npos);
    const std::string type = dget(self, xsel::cDataType).str();
    const bool digit = std::isdigit(key) != 0;
    if (type == "N")
        return Value::logical(digit || key == '-' || (key == '=' && lget(dget(self, xsel::oBrw), xsel::lFormulaEdit)));
    if (type == "D" || type == "T") return Value::logical(digit);
    return Value::logical(std::isalnum(key) != 0 || key >= 128);
}

// SameColAs(x): same creation order; a number is a creation order; a text a header (no regard
// to case, also without blanks and line ends, or as group header + "_" + header).
std::string squeezed(std::string s) {
    std::string out;
    for (char c : rt::upperName(s))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

bool sameColumn(const Value& self, const Value& x) {
    if (x.isObject()) return nget(x, xsel::nCreationOrder) == nget(self, xsel::nCreationOrder);
    if (x.isNumber()) return x.asInt64() == nget(self, xsel::nCreationOrder);
    if (!x.isString()) return false;
    const std::string header = dget(self, xsel::cHeader).str();
    const std::string want = squeezed(x.str());
    return squeezed(header) == want || squeezed(dget(self, xsel::cGrpHdr).str() + "_" + header) == want;
}

Value colSameColAs(Frame& f) { return Value::logical(sameColumn(f.self(), f.arg(1))); }
Value colNotSame(Frame& f) { return Value::logical(!sameColumn(f.self(), f.arg(1))); }

// SetOrder: sorts an array browse by this column (the others lose their marks), or switches a
// table object's or work area's order; the result says whether the order changed.
Value colSetOrder(Frame& f) {
    const Value self = f.self();
    const Value brw = dget(self, xsel::oBrw);
    Value sortOrder = dget(self, xsel::cSortOrder);
    if (sortOrder.isNil() || (sortOrder.isString() && sortOrder.str().empty())) return Value::logical(false);
    if (sortOrder.isBlock()) {
        Value mark = rt::runtime().evalBlock(sortOrder, {self});
        if (mark.isString()) dset(self, xsel::set_cOrder, mark);
        return Value::logical(true);
    }
    const int64_t type = nget(brw, xsel::nDataType);
    dset(brw, xsel::set_cSeek, text(""));
    if (type & 2) return Value::logical(sortArrayData(brw, self));
    if (sortOrder.isString())
        if (const std::optional<bool> sorted = sortOutsideSource(brw, self, sortOrder.str())) return Value::logical(*sorted);
    // A table object or a work area: the tag takes the focus; a tag already active walks the
    // other way instead (in that area only), and the mark follows its direction.
    const Value dbf = dget(brw, xsel::oDbf);
    bool changed = false, descending = false;
    if ((type & 16) && dbf.isObject()) {
        const Value alias = xsel::cAlias.answeredBy(dbf) ? xsel::cAlias(dbf) : Value();
        const int area = alias.isString() ? db::numberOf(alias.str()) : 0;
        const bool active = rt::upperName(xsel::IndexName(dbf).str()) == rt::upperName(sortOrder.str());
        if (!active) xsel::SetOrder(dbf, {sortOrder, dget(self, xsel::cOrdBag)});
        if (area > 0) {
            descending = rt::tables::inArea(area, [active] {
                if (active) db::setOrderDescending(!db::orderDescending());
                return db::orderDescending();
            });
        }
        changed = !active || area > 0;
    } else if (type & 1) {
        const int area = db::numberOf(dget(brw, xsel::cAlias));
        if (area <= 0) return Value::logical(false);
        changed = rt::tables::inArea(area, [&] {
            if (rt::upperName(db::orderName()) == rt::upperName(sortOrder.str()))
                db::setOrderDescending(!db::orderDescending());
            else
                db::setOrderFocus(sortOrder, dget(self, xsel::cOrdBag));
            descending = db::orderDescending();
            return true;
        });
    }
    if (!changed) return Value::logical(false);
    dset(self, xsel::set_cOrder, text(descending ? "D" : "A"));
    for (const Value& c : columns(brw).items)
        if (!sameColumn(self, c)) dset(c, xsel::set_cOrder, text(""));
    return Value::logical(true);
}

// An ordered column of an array browse sorts again after an edit, in the order it shows: its
// mark is flipped first, as SetOrder flips it back.
void resortArrayColumn(const Value& self) {
    const Value brw = dget(self, xsel::oBrw);
    const std::string mark = dget(self, xsel::cOrder).str();
    if (!brw.isObject() || !(nget(brw, xsel::nDataType) & kArray) || mark.empty()) return;
    const Value order = dget(self, xsel::cSortOrder);
    if (order.isNil() || order.isBlock() || (order.isString() && order.str().empty())) return;
    dset(self, xsel::set_cOrder, text(mark == "A" ? "D" : "A"));
    xsel::SetOrder(self);
}

// PostEdit(uValue): the post-edit block with the value and Enter, the total kept, bOnChange
// run when the value changed.
Value colPostEdit(Frame& f) {
    const Value self = f.self();
    const Value before = xsel::Value(self);
    const int64_t key = f.count() >= 2 && f.arg(2).isNumber() ? f.arg(2).asInt64() : 13;
    Value typed = f.arg(1);
    // A formula ("=" then numbers, + - * / % and parentheses) gives its value; anything else
    // typed after "=" is refused and the cell keeps its value.
    if (typed.isString() && !typed.str().empty() && typed.str()[0] == '=' && lget(dget(self, xsel::oBrw), xsel::lFormulaEdit)) {
        auto v = evalCellFormula(std::string_view(typed.str()).substr(1));
        if (!v) return Value::logical(false);
        typed = Value::number(*v, 2);
    }
    Value block = dget(self, xsel::bOnPostEdit);
    if (block.isBlock()) rt::runtime().evalBlock(block, {self, typed, num(key)});
    else if (key != 27) xsel::Value(self, {typed});
    const Value after = xsel::Value(self);
    resortArrayColumn(self);
    if (dget(self, xsel::cDataType).str() == "N" && hasTotal(self)) xsel::RecalcTotal(self, {before, after});
    const bool changed = before.type() != after.type() || !rt::opExactEqual(before, after).asLogical();
    if (changed) evalIf(dget(self, xsel::bOnChange), {self, before});
    return Value::logical(changed);
}

// CheckToggle: a logical value (nil counts as false) is ended with its negation.
Value colCheckToggle(Frame& f) {
    const Value v = xsel::Value(f.self());
    if (!v.isLogical() && !v.isNil()) return Value();
    return xsel::PostEdit(f.self(), {Value::logical(!v.asLogical())});
}

// End: the column lets go of its browse (the window side releases its fonts and editors).
Value colEnd(Frame& f) {
    dset(f.self(), xsel::set_oBrw, Value());
    return Value();
}

// --- TXbrRow -------------------------------------------------------------------------------

constexpr const char* kRowData[] = {"oBrw", "nRecNo", "nKeyNo", "aHeaders", "aOriginals", "aValues", "bSave"};

Value rowNew(Frame& f) {
    const Value self = f.self();
    const Value brw = f.arg(1);
    dset(self, xsel::set_oBrw, brw);
    dset(self, xsel::set_nRecNo, xsel::BookMark(brw));
    dset(self, xsel::set_nKeyNo, xsel::KeyNo(brw));
    Value headers = Value::array(), values = Value::array();
    for (const Value& c : columns(brw).items) {
        headers.arr()->items.push_back(dget(c, xsel::cHeader));
        values.arr()->items.push_back(xsel::Value(c));
    }
    dset(self, xsel::set_aHeaders, headers);
    dset(self, xsel::set_aValues, values);
    dset(self, xsel::set_aOriginals, rt::deepCloneArray(values));
    return self;
}

int64_t headerAt(const Value& row, const std::string& name) {
    rt::ArrayData* h = dget(row, xsel::aHeaders).arr();
    if (!h) return 0;
    for (size_t i = 0; i < h->size(); ++i)
        if (rt::upperName(h->items[i].str()) == name) return static_cast<int64_t>(i) + 1;
    return 0;
}

Value rowOnError(Frame& f) {
    const Value self = f.self();
    std::string msg = rt::upperName(f.message);
    const bool assign = !msg.empty() && msg[0] == '_';
    if (assign) msg.erase(0, 1);
    const int64_t at = headerAt(self, msg);
    if (!at) return rt::raiseMessageNotFound(self, f.message, rt::lib::allArgs(f));
    Value values = dget(self, xsel::aValues);
    Value& cell = values.arr()->items[static_cast<size_t>(at - 1)];
    if (assign) cell = f.arg(1);
    return cell;
}

bool same(const Value& a, const Value& b) {
    return a.type() == b.type() && (a.isNil() || rt::opExactEqual(a, b).asLogical());
}

Value rowUndo(Frame& f) {
    dset(f.self(), xsel::set_aValues, rt::deepCloneArray(dget(f.self(), xsel::aOriginals)));
    return Value();
}

Value rowModified(Frame& f) {
    rt::ArrayData* now = dget(f.self(), xsel::aValues).arr();
    rt::ArrayData* was = dget(f.self(), xsel::aOriginals).arr();
    if (!now || !was) return Value::logical(false);
    for (size_t i = 0; i < std::min(now->size(), was->size()); ++i)
        if (!same(now->items[i], was->items[i])) return Value::logical(true);
    return Value::logical(false);
}

// Save: the changed values to the row's record through their columns, under the browse's lock
// block; the browse returns to the row it was on.
Value rowSave(Frame& f) {
    const Value self = f.self();
    const Value brw = dget(self, xsel::oBrw);
    const Value back = xsel::BookMark(brw);
    xsel::BookMark(brw, {dget(self, xsel::nRecNo)});
    const Value lock = dget(brw, xsel::bLock);
    if (lock.isBlock() && !rt::runtime().evalBlock(lock).asLogical()) {
        xsel::BookMark(brw, {back});
        return Value::logical(false);
    }
    rt::ArrayData* now = dget(self, xsel::aValues).arr();
    rt::ArrayData* was = dget(self, xsel::aOriginals).arr();
    rt::ArrayData& cols = columns(brw);
    for (size_t i = 0; now && was && i < std::min({now->size(), was->size(), cols.size()}); ++i) {
        if (same(now->items[i], was->items[i])) continue;
        const Value col = cols.items[i];
        const Value post = dget(col, xsel::bOnPostEdit);
        if (post.isBlock()) rt::runtime().evalBlock(post, {col, now->items[i], num(13)});
        else xsel::Value(col, {now->items[i]});
    }
    evalIf(dget(self, xsel::bSave), {self});
    evalIf(dget(brw, xsel::bUnLock));
    evalIf(dget(brw, xsel::bOnRowLeave), {brw});
    dset(brw, xsel::set_lEdited, Value::logical(false));   // the row is saved: leaving it saves nothing more
    dset(self, xsel::set_aOriginals, rt::deepCloneArray(dget(self, xsel::aValues)));
    xsel::BookMark(brw, {back});
    return Value::logical(true);
}

struct Entry {
    const char* name;
    rt::NativeFn fn;
};

constexpr Entry kColumnMethods[] = {
    {"New", colNew}, {"Value", colValue}, {"BlankValue", colBlankValue}, {"StrData", colStrData},
    {"nFooterType", colFooterType}, {"_nFooterType", colSetFooterType}, {"FooterStr", colFooterStr},
    {"RecalcTotal", colRecalcTotal}, {"IsEditKey", colIsEditKey}, {"SameColAs", colSameColAs}, {"==", colSameColAs},
    {"!=", colNotSame}, {"<>", colNotSame}, {"SetOrder", colSetOrder}, {"PostEdit", colPostEdit},
    {"End", colEnd}, {"CheckToggle", colCheckToggle},
};

constexpr Entry kRowMethods[] = {
    {"New", rowNew}, {"Undo", rowUndo}, {"Modified", rowModified}, {"Save", rowSave},
};

}  // namespace

void storeTotal(const Value& col, const FooterTotal& t) {
    dset(col, xsel::set_nTotal, t.total ? Value::number(*t.total, 2) : Value());
    dset(col, xsel::set_nCount, num(t.count));
    dset(col, xsel::set_nTotalSq, Value::number(t.sumSq, 2));
}

Value evalIf(const Value& block, std::initializer_list<Value> args) {
    return block.isBlock() ? rt::runtime().evalBlock(block, args) : Value();
}

void registerColumnClasses() {
    rt::ClassBuilder col("TXBrwColumn");
    for (const char* d : kColumnData) col.data(d);
    for (const Entry& m : kColumnMethods) col.method(m.name, m.fn);
    declareColumnMerge(col);
    declareColumnSpecials(col);
    declareColumnExport(col);
    declareColumnWindowMessages(col);
    col.build();
    rt::ClassBuilder row("TXbrRow");
    for (const char* d : kRowData) row.data(d);
    for (const Entry& m : kRowMethods) row.method(m.name, m.fn);
    row.onError(rowOnError);
    row.build();
}

}  // namespace data::xbrw

namespace data::xbrw {

rt::Value newTXBrwColumn() { return rt::newObject(rt::runtime().classes.find("TXBrwColumn")); }

}  // namespace data::xbrw

namespace data::xbrw {

rt::Value newTXbrRow() { return rt::newObject(rt::runtime().classes.find("TXbrRow")); }

}  // namespace data::xbrw
