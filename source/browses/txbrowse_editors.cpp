// TXBrowse's cell editors, by the column's edit type: 1 an edit field, 2 a list, 3 a button
// whose action gives the value, 4 an edit field with a list, 5 an edit field with an ellipsis
// button, 6 a date picker, 7 and above a time picker. Memo columns and texts of several lines
// take the multi-line editor. Each but the button is a child control of the browse over the
// cell (txbrowse_editing.h): opening it returns at once, and its keys or its focus end the
// edit (txbrowse_editend.cpp).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/lib/numtext.h"
#include "runtime/lib/valuetext.h"
#include "source/base/twindowdata.h"
#include "source/browses/txbrowse_editing.h"
#include "source/controls/tcombobox.h"
#include "source/controls/tget.h"
#include "source/controls/tmultiget.h"
#include "source/core/tcontroldata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_editors_local {

const rt::Selector kNew("New"), kAssign("Assign"), kRefresh("Refresh"), kCText("cText"), kEditBlock("bEditBlock"),
    kEditWhen("bEditWhen"), kColPos("ColPos");

constexpr int kMemoLines = 5;   // the multi-line editor's height in rows
constexpr int64_t kEnter = 13;
constexpr const char* kColumnTitle = "Lumtrax: Class TXBrwColumn";

Value holderBlock(const std::shared_ptr<Value>& held) {
    return rt::nativeBlock([held](Frame& f) {
        if (f.count() >= 1) *held = f.arg(1);
        return *held;
    }, "bSetGet");
}

// The variable of a field with a list: a text kept as wide as it started, for the list writes
// its item's text there and the field is as wide as its variable.
Value paddedHolderBlock(const std::shared_ptr<Value>& held) {
    const size_t width = held->isString() ? held->str().size() : 0;
    return rt::nativeBlock([held, width](Frame& f) {
        if (f.count() >= 1) {
            Value v = f.arg(1);
            if (v.isString() && v.str().size() < width) v = Value::string(v.str() + std::string(width - v.str().size(), ' '));
            *held = v;
        }
        return *held;
    }, "bSetGet");
}

// The selected cell's rectangle in the browse's client pixels.
RECT cellInClient(const Value& s) {
    const Bands b = bandsOf(s);
    const auto cols = placedColumns(s);
    if (cols.empty()) return RECT{};
    const int64_t pos = std::clamp<int64_t>(nOf(xsel::nColSel, s), 1, static_cast<int64_t>(cols.size()));
    const Placed& c = cols[static_cast<size_t>(pos - 1)];
    const int64_t top = b.header + (nOf(xsel::nRowSel, s) - 1) * b.row;
    const LONG w = static_cast<LONG>(std::min<int64_t>(c.width + 1, std::max<int64_t>(16, b.width - c.left)));
    return RECT{static_cast<LONG>(c.left), static_cast<LONG>(top), static_cast<LONG>(c.left) + w, static_cast<LONG>(top + b.row)};
}

// The editor's rectangle: the cell, or for the multi-line editor five rows from the cell down,
// moved up when they would pass the data area.
RECT editorRect(const Value& s, bool several) {
    RECT r = cellInClient(s);
    if (!several) return r;
    const Bands b = bandsOf(s);
    const LONG height = (r.bottom - r.top) * kMemoLines;
    const LONG limit = static_cast<LONG>(b.height - b.footer);
    r.top = std::max<LONG>(static_cast<LONG>(b.header), std::min<LONG>(r.top, limit - height));
    r.bottom = std::min<LONG>(limit, r.top + height);
    return r;
}

// What the editor starts with: the value, or the key typed replacing it (a formula's "=").
Value startingValue(const Value& col, int64_t key) {
    const Value v = xsel::Value(col);
    if (key <= 0) return v;
    const std::string typed(1, static_cast<char>(key));
    if (key == '=' || v.isString()) {
        const size_t width = std::max<size_t>(v.isString() ? v.str().size() : 0, 30);
        return Value::string(typed + std::string(width - 1, ' '));
    }
    if (v.isNumber() && key >= '0' && key <= '9') return num(key - '0');
    return v;
}

// The value the column takes: a text typed into a number column is converted back, unless it
// is a formula.
Value postedValue(const Value& original, const Value& edited) {
    if (!edited.isString() || original.isString()) return edited;
    const std::string t = edited.str().substr(0, edited.str().find_last_not_of(' ') + 1);
    if (!t.empty() && t[0] == '=') return Value::string(t);
    if (original.isNumber()) return rt::lib::numberFromText(t);
    return edited;
}

// A list column's texts and the values they stand for (aEditListBound, else the texts).
struct ListItems {
    Value texts, bound;
    Value boundOf(const Value& text) const {
        if (!texts.isArray()) return text;
        const auto& t = texts.arr()->items;
        const rt::ArrayData* b = bound.arr();
        for (size_t i = 0; i < t.size(); ++i)
            if (sameMark(t[i], text)) return b && i < b->size() ? b->items[i] : t[i];
        return text;
    }
    Value textOf(const Value& value) const {
        if (!texts.isArray()) return value;
        const auto& t = texts.arr()->items;
        const rt::ArrayData* b = bound.arr();
        for (size_t i = 0; i < t.size(); ++i)
            if (sameMark(b && i < b->size() ? b->items[i] : t[i], value)) return t[i];
        return t.empty() ? Value() : t[0];
    }
};

ListItems listOf(const Value& col) { return {xsel::aEditListTxt(col), xsel::aEditListBound(col)}; }

// What a field with a list starts with: the text of the item bound to the value, else the
// value itself as a text.
Value fieldWithListText(const Value& col, const Value& value) {
    const ListItems items = listOf(col);
    std::string text = value.isString() ? value.str() : rt::lib::valueAsChar(value);
    size_t width = 30;
    if (items.texts.isArray()) {
        const Value item = items.textOf(value);
        if (sameMark(items.boundOf(item), value) && item.isString()) text = item.str();
        for (const Value& t : items.texts.arr()->items) width = std::max(width, t.isString() ? t.str().size() : 0);
    }
    // The field is as wide as its text: room to type any item, or 30 characters.
    return Value::string(text + std::string(width > text.size() ? width - text.size() : 0, ' '));
}

// A field with a list gives the bound value of a list text typed or chosen, else the text typed
// (converted back for a number column).
Value typedOrChosen(const Value& col, const std::string& shown) {
    const Value text = Value::string(shown.substr(0, shown.find_last_not_of(' ') + 1));
    const ListItems items = listOf(col);
    if (items.texts.isArray())
        for (const Value& t : items.texts.arr()->items)
            if (sameMark(t, text)) return items.boundOf(text);
    return postedValue(xsel::Value(col), text);
}

// A list editor needs its texts and a post-edit block; else the column says which is missing.
bool listUsable(const Value& col) {
    const char* missing = !xsel::aEditListTxt(col).isArray() ? "oCol:aEditListTxt not defined"
                          : !xsel::bOnPostEdit(col).isBlock() ? "oCol:bOnPostEdit not defined"
                                                              : nullptr;
    if (!missing) return true;
    rt::runtime().call("MSGINFO", {Value::string(missing), Value::string(kColumnTitle)});
    return false;
}

// The button's action: bEditBlock(row bottom, column left, column) gives the value.
Value buttonValue(const Value& s, const Value& col) {
    const RECT cell = cellInClient(s);
    return rt::runtime().evalBlock(kEditBlock(col), {num(cell.bottom - 1), num(cell.left), col});
}

bool buttonUsable(const Value& col) {
    if (kEditBlock(col).isBlock()) return true;
    rt::runtime().call("MSGINFO", {Value::string("oCol:bEditBlock not defined"), Value::string(kColumnTitle)});
    return false;
}

// The column edited becomes the selected one, its cell the editor's (shown so before the
// editor opens over it); false when it is not displayed.
bool selectColumn(const Value& s, const Value& col) {
    const int64_t pos = kColPos(s, {col}).asInt64();
    if (pos <= 0) return false;
    if (pos == nOf(xsel::nColSel, s)) return true;
    xsel::SelectCol(s, {num(pos)});   // its Change shows the browse again
    return true;
}

// bEditWhen(column) false: the cell is not edited.
bool editAllowed(const Value& col) {
    const Value when = kEditWhen(col);
    return !when.isBlock() || rt::runtime().evalBlock(when, {col}).asLogical();
}

// The ellipsis of an edit field: the button's value stands in the field, which then ends as
// with Enter.
Value ellipsisAction(const Value& s, const Value& col) {
    return rt::nativeBlock([s, col](Frame& f) {
        const Value field = f.arg(1);
        if (!xsel::oEditGet(col).identical(field)) return Value();   // the edit is over
        const Value chosen = buttonValue(s, col);
        rt::runtime().evalBlock(getData(field, ControlData::bSetGet), {chosen});
        kRefresh.sendIf(field);
        if (HWND h = windowOf(field)) PostMessageW(h, WM_CHAR, kEnter, 0);
        return Value();
    }, "bAction");
}

// The editor control by the edit type, a child of the browse over `r`.
Value makeEditor(const Value& s, const Value& col, int64_t type, const std::shared_ptr<Value>& held, const RECT& r, bool several) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const Value font = getData(s, WindowData::oFont);
    std::vector<Value> a(21);
    if (several) {
        a.resize(12);
        a[0] = num(r.top), a[1] = num(r.left), a[2] = holderBlock(held), a[3] = s, a[4] = num(w), a[5] = num(h);
        a[6] = font, a[11] = flag(true);
        return tmultiget::make(a);
    }
    if (type == kList) {
        a[0] = num(r.top), a[1] = num(r.left), a[2] = holderBlock(held);
        a[3] = xsel::aEditListTxt(col), a[4] = num(w + 3);
        a[5] = num(std::max(200, h * 8)), a[6] = s, a[12] = flag(true), a[13] = font;
        return tcombobox::make(a);
    }
    if (type >= kDate) {
        // 3 pixels in from the left and 2 from the top, 4 less wide and high than the cell.
        a[0] = num(r.top + 2), a[1] = num(r.left + 3), a[2] = holderBlock(held), a[3] = s, a[4] = num(w - 4), a[5] = num(h - 4);
        a[9] = font, a[12] = flag(true);
        a.resize(type == kDate ? 19 : 18);
        if (type == kDate) a[18] = xsel::cEditPicture(col);
        return kNew.send(rt::runtime().call(type == kDate ? "TDATEPICK" : "TTIMEPICK"), std::span<const Value>(a));
    }
    a.resize(type == kFieldWithButton ? 30 : 14);
    // A field with a list leaves the cell's right end to its list button.
    const int fieldWidth = type == kFieldWithList ? std::max(w - kListButtonWidth, 8) : w;
    a[0] = num(r.top), a[1] = num(r.left), a[2] = type == kFieldWithList ? paddedHolderBlock(held) : holderBlock(held);
    a[3] = s, a[4] = num(fieldWidth), a[5] = num(h);
    a[6] = xsel::cEditPicture(col), a[10] = font, a[13] = flag(true);
    if (type == kFieldWithButton) a[29] = ellipsisAction(s, col);
    return tget::make(a);
}

}  // namespace txbrowse_editors_local
}  // namespace

int64_t editTypeOf(const Value& col) {
    const int64_t type = nOf(xsel::nEditType, col);
    return type == kField && xsel::aEditListTxt(col).isArray() ? kList : type;
}

bool wantsSeveralLines(const Value& col, const Value& value) {
    return xsel::cDataType(col).str() == "M" || (value.isString() && value.str().find_first_of("\r\n") != std::string::npos);
}

Value editedValue(const Value& col) {
    using namespace txbrowse_editors_local;
    const Value editor = xsel::oEditGet(col);
    if (!editor.isObject()) return Value();
    kAssign.sendIf(editor);
    const Value getSet = getData(editor, ControlData::bSetGet);
    const Value held = getSet.isBlock() ? rt::runtime().evalBlock(getSet) : Value();
    const int64_t type = editTypeOf(col);
    if (type == kList) return listOf(col).boundOf(held);
    if (type == kFieldWithList) return typedOrChosen(col, held.isString() ? held.str() : windowText(windowOf(editor)));
    // A time picker gives its time to the variable only when it loses the focus: its text is
    // read instead.
    if (type >= kTime) {
        const Value shown = kCText.sendIf(editor);
        return shown.isString() && !shown.str().empty() ? shown : held;
    }
    if (type >= kDate) return held;
    return postedValue(xsel::Value(col), held);
}

bool runButtonAction(const Value& s, const Value& col) {
    using namespace txbrowse_editors_local;
    HWND browse = windowOf(s);
    if (!browse || !buttonUsable(col)) return false;
    put(xsel::set_nLastEditCol, s, xsel::nCreationOrder(col));
    put(xsel::set_lEditMode, s, flag(true));
    const Value chosen = buttonValue(s, col);
    put(xsel::set_lEditMode, s, flag(false));
    if (IsWindow(browse)) postAndMoveOn(s, col, chosen, 0, false);
    return true;
}

bool editCell(const Value& s, const Value& col, int64_t key) {
    using namespace txbrowse_editors_local;
    HWND browse = windowOf(s);
    if (!browse || !col.isObject() || lOf(xsel::lEditMode, s) || !selectColumn(s, col) || !editAllowed(col)) return false;
    const int64_t type = editTypeOf(col);
    if ((type == kList && !listUsable(col)) || ((type == kButton || type == kFieldWithButton) && !buttonUsable(col))) return false;
    put(xsel::set_nLastEditCol, s, xsel::nCreationOrder(col));
    setData(s, WindowData::nLastKey, num(0));
    if (type == kButton) return runButtonAction(s, col);
    const Value original = xsel::Value(col);
    const bool several = type == kField && wantsSeveralLines(col, original);
    auto held = std::make_shared<Value>(type == kList            ? listOf(col).textOf(original)
                                        : type == kFieldWithList ? fieldWithListText(col, original)
                                        : type >= kDate          ? original
                                                                 : startingValue(col, key));
    const Value editor = makeEditor(s, col, type, held, editorRect(s, several), several);
    HWND e = windowOf(editor);
    if (!e) return false;
    put(xsel::set_oEditGet, col, editor);
    put(xsel::set_lEditMode, s, flag(true));
    wireEditor(s, col, editor, several);
    if (type == kFieldWithList) showListButton(s, col, editorRect(s, false));
    SetFocus(e);
    if (key > 0 && (type == kField || type == kFieldWithButton) && !several) {
        // The typed key stands in the field: the caret goes after it.
        SendMessageW(e, EM_SETSEL, 1, 1);
    } else if (key > 0 && type >= kDate) {
        PostMessageW(e, WM_CHAR, static_cast<WPARAM>(key), 0);
    }
    return true;
}

}  // namespace win::xbrowse
