// The extended browse column's special cells and its pictures: check boxes (SetCheck),
// progress bars (SetProgBar), its bitmap list (AddBitmap and the names that call it, aBitmap),
// showing and hiding it (Show, Hide);
// and the browse's group headers and their totals (SetGroupHeader, SetGroupTotal). Pictures are made by the window library
// (browsehooks.h); where the data layer runs alone a picture is not added (0).
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

using rt::lib::num;

constexpr int64_t kCentre = 2;   // alignment codes: 0 left, 1 right, 2 centre

const rt::Selector kBitmaps("aBitmaps");

// The browse's own picture list (the window class keeps one; a bare browse none).
Value browseBitmaps(const Value& brw) { return brw.isObject() && kBitmaps.answeredBy(brw) ? kBitmaps(brw) : Value(); }

Value bitmapList(const Value& obj) {
    Value list = dget(obj, "aBitmaps");
    if (!list.isArray()) {
        list = Value::array();
        dset(obj, "aBitmaps", list);
    }
    return list;
}

// One picture (or each of a list) appended to the owner's list; the new entry's number, 0 on
// failure.
int64_t addPictures(const Value& owner, const Value& source) {
    if (source.isArray()) {
        int64_t last = 0;
        for (const Value& one : source.arr()->items) last = addPictures(owner, one);
        return last;
    }
    const Value entry = askLibrary(browseHooks().bitmapEntry, source);
    if (!entry.isArray()) return 0;
    Value list = bitmapList(owner);
    list.arr()->items.push_back(entry);
    return static_cast<int64_t>(list.arr()->size());
}

// AddBitmap(x), AddBmpFile, AddResource, AddBmpHandle: one routine.
Value colAddBitmap(Frame& f) { return num(addPictures(f.self(), f.arg(1))); }

// aBitmap(n): n > 0 the column's entry n (the browse's when the column has fewer), n < 0 the
// browse's entry -n.
Value colBitmapEntry(Frame& f) {
    const int64_t n = f.arg(1).asInt64();
    const Value own = dget(f.self(), "aBitmaps");
    const Value brw = dget(f.self(), xsel::oBrw);
    auto nth = [](const Value& list, int64_t i) {
        const rt::ArrayData* a = list.arr();
        return a && i >= 1 && static_cast<size_t>(i) <= a->size() ? a->items[static_cast<size_t>(i - 1)] : Value();
    };
    if (n > 0) {
        const Value mine = nth(own, n);
        return mine.isNil() ? nth(browseBitmaps(brw), n) : mine;
    }
    return n < 0 ? nth(browseBitmaps(brw), -n) : Value();
}

// SetCheck(aBitmaps, uEdit, aPrompts): pictures for true and false (LXBMPON and LXBMPOFF), a
// third for a value that is neither; no text unless prompts are given.
Value colSetCheck(Frame& f) {
    const Value self = f.self();
    Value pictures = f.arg(1).isArray() ? f.arg(1) : Value::array({Value::string("LXBMPON"), Value::string("LXBMPOFF")});
    dset(self, "aBitmaps", Value::array());
    addPictures(self, pictures);
    const int64_t count = static_cast<int64_t>(bitmapList(self).arr()->size());
    dset(self, xsel::set_bBmpData, rt::nativeBlock([self, count](Frame&) {
             const Value v = xsel::Value(self);
             return num(v.isLogical() ? (v.asLogical() ? 1 : 2) : std::min<int64_t>(3, count));
         }));
    const Value prompts = f.arg(3);
    if (prompts.isArray()) {
        std::vector<Value> texts = prompts.arr()->items;
        texts.resize(3, Value::string(""));
        dset(self, xsel::set_bStrData, rt::nativeBlock([self, texts](Frame&) {
                 const Value v = xsel::Value(self);
                 return v.isLogical() ? texts[v.asLogical() ? 0 : 1] : texts[2];
             }));
    } else {
        dset(self, xsel::set_bStrData, rt::nativeBlock([](Frame&) { return Value::string(""); }));
        dset(self, "nDataBmpAlign", num(kCentre));
    }
    const Value edit = f.arg(2);
    if (edit.isBlock()) {
        dset(self, xsel::set_bOnPostEdit, edit);
        dset(self, xsel::set_nEditType, num(1));
    } else if (edit.isNumber()) {
        dset(self, xsel::set_nEditType, edit);
    } else if (edit.isLogical()) {
        dset(self, xsel::set_nEditType, num(edit.asLogical() ? 1 : 0));
    }
    dset(self, xsel::set_hChecked, Value::logical(true));
    return self;
}

// SetProgBar(nTotal, nWidth, bColors): the value drawn as a bar of value / nTotal of the width.
Value colSetProgBar(Frame& f) {
    const Value self = f.self();
    dset(self, xsel::set_lProgBar, Value::logical(true));
    if (f.arg(1).isNumber()) dset(self, xsel::set_nProgTot, f.arg(1));
    if (f.arg(2).isNumber()) dset(self, xsel::set_nWidth, f.arg(2));
    if (f.arg(3).isBlock() || f.arg(3).isArray()) dset(self, xsel::set_bClrProg, f.arg(3));
    dset(self, xsel::set_nDataStrAlign, num(kCentre));
    dset(self, xsel::set_nHeadStrAlign, num(kCentre));
    return self;
}

// SetGroupHeader(cText, nFrom = 1, nTo = last, oFont): the group text and font of those
// columns; a laid-out browse measures its header again.
Value brwSetGroupHeader(Frame& f) {
    const Value brw = f.self();
    auto& cols = columns(brw).items;
    if (cols.empty()) return Value();
    const int64_t last = static_cast<int64_t>(cols.size());
    const int64_t from = std::clamp<int64_t>(rt::lib::intOr(f, 2, 1), 1, last);
    const int64_t to = std::clamp<int64_t>(rt::lib::intOr(f, 3, last), from, last);
    const Value text = f.arg(1).isString() ? f.arg(1) : Value::string("");
    for (int64_t i = from; i <= to; ++i) {
        dset(cols[static_cast<size_t>(i - 1)], xsel::set_cGrpHdr, text);
        if (f.arg(4).isObject()) dset(cols[static_cast<size_t>(i - 1)], "oGrpFont", f.arg(4));
    }
    if (lget(brw, xsel::lCreated)) {
        dset(brw, xsel::set_nHeaderHeight, Value());
        if (xsel::Refresh.answeredBy(brw)) xsel::Refresh(brw);
    }
    return brw;
}

// SetGroupTotal(xGroup, cHeader, nType = 1, oFont): after the group (the last column carrying a
// group header text, or the last created of a list of columns) a new column headed cHeader
// shows SumOfCols over the group; its header and footer take oFont or the group's font, and it
// joins the group's header. The new column, nil without a group.
Value brwSetGroupTotal(Frame& f) {
    const Value brw = f.self();
    const Value group = f.arg(1);
    auto& cols = columns(brw).items;
    size_t anchor = cols.size();
    for (size_t i = 0; i < cols.size(); ++i) {
        if (inColumnGroup(cols[i], group) && (anchor == cols.size() || nget(cols[i], xsel::nCreationOrder) > nget(cols[anchor], xsel::nCreationOrder)))
            anchor = i;
    }
    if (anchor == cols.size()) return Value();
    const Value last = cols[anchor];
    const Value col = xsel::InsCol(brw, {num(static_cast<int64_t>(anchor) + 2)});
    const Value type = f.arg(3).isNumber() ? f.arg(3) : num(1);
    dset(col, xsel::set_cHeader, f.arg(2).isString() ? f.arg(2) : Value::string(""));
    dset(col, xsel::set_cDataType, Value::string("N"));
    dset(col, xsel::set_bEditValue, rt::nativeBlock([col, group, type](Frame&) { return xsel::SumOfCols(col, {group, type}); }, "bEditValue"));
    const Value font = f.arg(4).isObject() ? f.arg(4) : dget(last, "oGrpFont");
    if (font.isObject()) {
        dset(col, "oHeaderFont", font);
        dset(col, "oFooterFont", font);
    }
    dset(col, xsel::set_cGrpHdr, dget(last, xsel::cGrpHdr));
    if (lget(brw, xsel::lCreated)) {
        dset(brw, xsel::set_nHeaderHeight, Value());
        if (xsel::Refresh.answeredBy(brw)) xsel::Refresh(brw);
    }
    return col;
}

// nAlphaLevel(n): with a number it is kept; read, bAlphaLevel(column) when there is one, else
// the level kept (255, opaque, when none).
Value colAlphaLevel(Frame& f) {
    const Value self = f.self();
    if (f.arg(1).isNumber()) {
        dset(self, "nAlphaLevelSet", f.arg(1));
        return f.arg(1);
    }
    const Value block = dget(self, "bAlphaLevel");
    if (block.isBlock()) return rt::runtime().evalBlock(block, {self});
    const Value kept = dget(self, "nAlphaLevelSet");
    return kept.isNumber() ? kept : num(255);
}

// Show and Hide: the column's lHide, the display recomputed and the browse refreshed.
Value showOrHide(const Value& col, bool hide) {
    dset(col, xsel::set_lHide, Value::logical(hide));
    const Value brw = dget(col, xsel::oBrw);
    if (!brw.isObject()) return col;
    getDisplayCols(brw);
    if (lget(brw, xsel::lCreated) && xsel::Refresh.answeredBy(brw)) xsel::Refresh(brw);
    return col;
}
Value colShow(Frame& f) { return showOrHide(f.self(), false); }
Value colHide(Frame& f) { return showOrHide(f.self(), true); }

}  // namespace

void declareColumnSpecials(rt::ClassBuilder& b) {
    b.method("AddBitmap", colAddBitmap).method("AddBmpFile", colAddBitmap).method("AddResource", colAddBitmap);
    b.method("AddBmpHandle", colAddBitmap).method("aBitmap", colBitmapEntry).method("SetCheck", colSetCheck);
    b.method("SetProgBar", colSetProgBar).method("Show", colShow).method("Hide", colHide);
    b.method("nAlphaLevel", colAlphaLevel).method("_nAlphaLevel", colAlphaLevel);
}

void declareBrowseGroups(rt::ClassBuilder& b) {
    b.method("SetGroupHeader", brwSetGroupHeader).method("SetGroupTotal", brwSetGroupTotal);
}

}  // namespace data::xbrw
