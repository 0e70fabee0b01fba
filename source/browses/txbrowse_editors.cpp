// TXBrowse's cell editors, by the column's edit type: 1 an edit field, 2 a list, 3 a button
// whose action gives the value, 4 an edit field with a list, 5 an edit field with an ellipsis
// button, 6 a date picker, 7 and above a time picker. Each but the button lives in a
// borderless modal window over the cell: Enter posts the value through the column's PostEdit
// and moves on by nMoveType, Esc leaves the cell as it was.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/lib/numtext.h"
#include "runtime/ops.h"
#include "source/browses/txbrowse.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/controls/tcombobox.h"
#include "source/controls/tget.h"
#include "source/controls/tmultiget.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_editors_local {

const rt::Selector kNew("New"), kAssign("Assign"), kSetFocus("SetFocus"), kGoNextCtrl("GoNextCtrl"), kEditBlock("bEditBlock"),
    kEditWhen("bEditWhen"), kEditValid("bEditValid");

constexpr int kMemoLines = 5;   // the multi-line editor's height in rows

constexpr int64_t kEnter = 13, kEsc = 27;
constexpr int kEllipsisWidth = 20, kEllipsisId = 500;
constexpr const char* kColumnTitle = "Lumtrax: Class TXBrwColumn";

enum EditType : int64_t { kField = 1, kList = 2, kButton = 3, kFieldWithList = 4, kFieldWithButton = 5, kDate = 6, kTime = 7 };

Value holderBlock(const std::shared_ptr<Value>& held) {
    return rt::nativeBlock([held](Frame& f) {
        if (f.count() >= 1) *held = f.arg(1);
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

RECT onScreen(const Value& s, RECT r) {
    POINT origin{r.left, r.top};
    ClientToScreen(windowOf(s), &origin);
    return RECT{origin.x, origin.y, origin.x + (r.right - r.left), origin.y + (r.bottom - r.top)};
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

// The value the column takes: a text typed into a number or date column is converted back,
// unless it is a formula.
Value postedValue(const Value& original, const Value& edited) {
    if (!edited.isString() || original.isString()) return edited;
    const std::string t = edited.str().substr(0, edited.str().find_last_not_of(' ') + 1);
    if (!t.empty() && t[0] == '=') return Value::string(t);
    if (original.isNumber()) return rt::lib::numberFromText(t);
    return edited;
}

bool sameValue(const Value& a, const Value& b) { return a.type() == b.type() && rt::opExactEqual(a, b).asLogical(); }

// A list column's texts and the values they stand for (aEditListBound, else the texts).
struct ListItems {
    Value texts, bound;
    Value boundOf(const Value& text) const {
        if (!texts.isArray()) return text;
        const auto& t = texts.arr()->items;
        const rt::ArrayData* b = bound.arr();
        for (size_t i = 0; i < t.size(); ++i)
            if (sameValue(t[i], text)) return b && i < b->size() ? b->items[i] : t[i];
        return text;
    }
    Value textOf(const Value& value) const {
        if (!texts.isArray()) return value;
        const auto& t = texts.arr()->items;
        const rt::ArrayData* b = bound.arr();
        for (size_t i = 0; i < t.size(); ++i)
            if (sameValue(b && i < b->size() ? b->items[i] : t[i], value)) return t[i];
        return t.empty() ? Value() : t[0];
    }
};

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

// Ends an edit: the value through PostEdit with the last key, then on to the next cell (Up and
// Down: the row above or below).
void postEdit(const Value& s, const Value& col, const Value& value, int64_t key) {
    put(xsel::set_nLastEditCol, s, xsel::nCreationOrder(col));
    xsel::PostEdit(col, {value, num(key)});
    setData(s, WindowData::nLastKey, num(key == 0 ? kEnter : key));
    if (key == VK_UP) xsel::GoUp(s);
    else if (key == VK_DOWN) xsel::GoDown(s);
    else if (lOf(xsel::lFastEdit, s) || key == 0) kGoNextCtrl.sendIf(s, {Value()});
}

// bEditWhen(column) false: the cell is not edited.
bool editAllowed(const Value& col) {
    const Value when = kEditWhen(col);
    return !when.isBlock() || rt::runtime().evalBlock(when, {col}).asLogical();
}

// Memo columns and texts of several lines take the multi-line editor.
bool wantsSeveralLines(const Value& col, const Value& value) {
    return xsel::cDataType(col).str() == "M" || (value.isString() && value.str().find_first_of("\r\n") != std::string::npos);
}

// The control of the pop-up, by the edit type, made over `held` inside dialog `d`.
Value makeEditor(const Value& s, const Value& col, int64_t type, const win::kit::Dialog& d, const std::shared_ptr<Value>& held,
                 int w, int h, bool several) {
    std::vector<Value> a(21);
    const Value font = getData(s, WindowData::oFont);
    if (several) {
        a.resize(12);
        a[0] = num(0), a[1] = num(0), a[2] = holderBlock(held), a[3] = d.object(), a[4] = num(w), a[5] = num(h);
        a[6] = font, a[11] = flag(true);
        return tmultiget::make(a);
    }
    if (type == kList || type == kFieldWithList) {
        a[0] = num(0), a[1] = num(0), a[2] = holderBlock(held), a[3] = xsel::aEditListTxt(col), a[4] = num(w);
        a[5] = num(std::max(200, h * 8)), a[6] = d.object(), a[12] = flag(true), a[13] = font;
        if (type == kFieldWithList) a[20] = num(CBS_DROPDOWN);
        return tcombobox::make(a);
    }
    if (type >= kDate) {
        // 3 pixels in from the left and 2 from the top, 4 less wide and high than the cell.
        a[0] = num(2), a[1] = num(3), a[2] = holderBlock(held), a[3] = d.object(), a[4] = num(w - 4), a[5] = num(h - 4);
        a[9] = font, a[12] = flag(true);
        a.resize(type == kDate ? 19 : 18);
        if (type == kDate) a[18] = xsel::cEditPicture(col);
        return kNew.send(rt::runtime().call(type == kDate ? "TDATEPICK" : "TTIMEPICK"), std::span<const Value>(a));
    }
    a.resize(14);
    const int fieldWidth = type == kFieldWithButton ? w - kEllipsisWidth : w;
    a[0] = num(0), a[1] = num(0), a[2] = holderBlock(held), a[3] = d.object(), a[4] = num(fieldWidth), a[5] = num(h);
    a[6] = xsel::cEditPicture(col), a[10] = font, a[13] = flag(true);
    return tget::make(a);
}

}  // namespace txbrowse_editors_local
}  // namespace

bool editCell(const Value& s, const Value& col, int64_t key) {
    using namespace txbrowse_editors_local;
    namespace kit = win::kit;
    HWND browse = windowOf(s);
    if (!browse || !col.isObject() || lOf(xsel::lEditMode, s) || !editAllowed(col)) return false;
    int64_t type = nOf(xsel::nEditType, col);
    if (type == kField && xsel::aEditListTxt(col).isArray()) type = kList;
    if ((type == kList && !listUsable(col)) || ((type == kButton || type == kFieldWithButton) && !buttonUsable(col))) return false;
    const Value original = xsel::Value(col);
    if (type == kButton) {
        put(xsel::set_lEditMode, s, flag(true));
        const Value chosen = buttonValue(s, col);
        put(xsel::set_lEditMode, s, flag(false));
        if (IsWindow(browse)) postEdit(s, col, chosen, 0);
        updateBars(s);
        repaint(s);
        return true;
    }
    const RECT cell = onScreen(s, cellInClient(s));
    const bool several = type == kField && wantsSeveralLines(col, original);
    const int w = cell.right - cell.left, h = (cell.bottom - cell.top) * (several ? kMemoLines : 1);
    const ListItems list{xsel::aEditListTxt(col), xsel::aEditListBound(col)};
    auto held = std::make_shared<Value>(type == kList ? list.textOf(original) : type >= kDate ? original : startingValue(col, key));
    put(xsel::set_lEditMode, s, flag(true));
    kit::Dialog d = kit::Dialog::inMemory("", w, h, WS_POPUP);
    kit::Control accept = d.add("BUTTON", "", BS_DEFPUSHBUTTON, kit::PixelRect{0, 0, 0, 0}, IDOK);
    Value editor;
    std::shared_ptr<Value> chosen;   // the ellipsis button's value
    int64_t endKey = kEnter;         // the key that ended the edit
    // The editor's value taken, and kept only when bEditValid(editor, column) allows: a refusal
    // leaves the editor open with its text.
    auto accepted = [&](int64_t key) {
        kAssign.sendIf(editor);
        const Value valid = kEditValid(col);
        if (valid.isBlock() && !rt::runtime().evalBlock(valid, {editor, col}).asLogical()) {
            kSetFocus.sendIf(editor);
            return false;
        }
        endKey = key;
        d.end(1);
        return true;
    };
    accept.onAction([&] { accepted(kEnter); });
    if (type == kFieldWithButton)
        d.add("BUTTON", "...", BS_PUSHBUTTON, kit::PixelRect{w - kEllipsisWidth, 0, kEllipsisWidth, h}, kEllipsisId).onAction([&] {
            chosen = std::make_shared<Value>(buttonValue(s, col));
            d.end(1);
        });
    d.onInit([&] {
        d.placeClient(cell.left, cell.top, w, h);
        editor = makeEditor(s, col, type, d, held, w, h, several);
        // Enter (or Tab) ends the edit with the field's value, Esc without it: the controls
        // themselves would only move the focus on.
        auto ending = rt::nativeBlock([&](Frame& k) {
            const int64_t pressed = k.arg(1).asInt64();
            if (pressed == kEsc) {
                d.end(2);
                return num(0);
            }
            if (pressed != kEnter && pressed != VK_TAB) return Value();
            accepted(kEnter);
            return num(0);
        });
        setData(editor, type >= kDate ? WindowData::bKeyDown : WindowData::bKeyChar, ending);
        // Up and Down end a single-line field, storing, and move the row.
        if (!several && type != kList && type < kDate)
            setData(editor, WindowData::bKeyDown, rt::nativeBlock([&](Frame& k) {
                        const int64_t pressed = k.arg(1).asInt64();
                        if (pressed != VK_UP && pressed != VK_DOWN) return Value();
                        accepted(pressed);
                        return num(0);
                    }));
        kSetFocus.sendIf(editor);
        if (key > 0 && (type == kField || type == kFieldWithButton)) {
            // The typed key stands in the field: the caret goes after it.
            if (HWND e = windowOf(editor)) SendMessageW(e, EM_SETSEL, 1, 1);
        } else if (key > 0 && type >= kDate) {
            if (HWND e = windowOf(editor)) PostMessageW(e, WM_CHAR, static_cast<WPARAM>(key), 0);
        }
        return false;
    });
    const bool stored = d.runModal() == 1;
    put(xsel::set_lEditMode, s, flag(false));
    if (!IsWindow(browse)) return false;
    SetFocus(browse);
    if (stored) {
        const Value value = chosen ? *chosen : type == kList || type == kFieldWithList ? list.boundOf(*held) : postedValue(original, *held);
        postEdit(s, col, value, chosen ? 0 : endKey);
    } else {
        setData(s, WindowData::nLastKey, num(kEsc));
    }
    updateBars(s);
    repaint(s);
    return stored;
}

}  // namespace win::xbrowse
