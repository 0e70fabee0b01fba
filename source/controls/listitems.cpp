// The list box's and combo box's shared item handling.
#include "source/controls/listitems.h"

#include <algorithm>
#include <cstdio>

#include "runtime/lib/codepage.h"
#include "runtime/lib/trim.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tcomboboxdata.h"
#include "source/controls/tlistboxdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/bitmaps.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"

namespace win::listitems {

namespace {
namespace listitems_local {

using rt::lib::trimmed;

}  // namespace listitems_local
}  // namespace

// The value behind a reference is what counts. A string keeps its blanks here, so findItem has to
// trim for itself.
std::string itemText(const Value& item) {
    const Value& v = item.deref();
    if (v.isNil()) return std::string();
    if (v.isString()) return v.str();
    return rt::valueText(v);
}

// Both sides are trimmed before they are compared: with the items "Red" and " Blue ", the text
// "blue" matches at i = 1 and gives 2. A blank text finds the first nil or blank item, and a null
// array gives 0.
int64_t findItem(const rt::ArrayData* items, const std::string& text) {
    using namespace listitems_local;
    if (!items) return 0;
    std::string wanted = trimmed(text);
    for (size_t i = 0; i < items->size(); ++i)
        if (rt::codepage::ansiEqualNoCase(trimmed(itemText(items->items[i])), wanted)) return static_cast<int64_t>(i) + 1;
    return 0;
}

// Appends to whatever the list already holds; nothing is cleared first.
void addAll(HWND h, UINT addMessage, const rt::ArrayData* items) {
    if (!h || !items) return;
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    // The converted text is a temporary that lives until SendMessageW returns, so the message must
    // be sent, not posted.
    for (const Value& item : items->items)
        SendMessageW(h, addMessage, 0, reinterpret_cast<LPARAM>(wideFromAnsi(itemText(item)).c_str()));
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on paints nothing by itself, so the whole list is marked for painting.
    InvalidateRect(h, nullptr, TRUE);
}

// Asks for the length first, to size the buffer. An index outside the list answers with a negative
// length and gives an empty text.
std::string nativeItem(HWND h, UINT lenMessage, UINT textMessage, int64_t index) {
    LRESULT n = SendMessageW(h, lenMessage, static_cast<WPARAM>(index), 0);
    if (n < 0) return std::string();
    // One character more than the length, for the terminator the control writes; the resize below
    // drops it again.
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(h, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.data()));
    w.resize(static_cast<size_t>(n));
    return ansiFromWide(w);
}

// Returns the object's own cell, so a change through the reference changes the control's items.
// Anything there that is not an array is replaced by an empty one.
template <class E>
Value& itemsOfData(const Value& s, E d) {
    Value* cell = dataCell(s, d);
    if (!cell->isArray()) *cell = Value::array();
    return *cell;
}

Value& itemsOf(const Value& s, ListBoxData d) { return itemsOfData(s, d); }
Value& itemsOf(const Value& s, ComboBoxData d) { return itemsOfData(s, d); }

Value argumentError(Frame& f) {
    rt::ErrorInfo e = rt::lib::callError(f, rt::eg::Arg, rt::lib::kNoClassicSubCode, "Argument error");
    e.operation = rt::className(f.self()) + ":" + std::string(f.name);
    return rt::raiseSubst(e);
}

// A given font is set even before the window exists; the owner's font is skipped until then.
void takeFont(const Value& s, const Value& given, const Value& owner) {
    Value font = given.isObject() ? given : getData(owner, WindowData::oFont);
    if (given.isObject() || windowOf(s)) sel::SetFont(s, {font});
}

// The lookup starts above the class whose method is running, not above the object's class;
// otherwise an object of a derived class could land in this same method again.
Value createAs(Frame& f, const char* windowClass) {
    Value args[] = {Value::string(windowClass)};
    return sel::Create.sendSuper(f.self(), f.methodClass, args);
}

Value recordAs(Frame& f, const char* windowClass) {
    Value args[] = {Value::string(windowClass)};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, args);
}

Value listProperties() {
    std::vector<Value> props;
    for (const char* p : {"aItems", "cTitle", "cVarName", "l3D", "nClrText", "nClrPane", "nAlign", "nTop", "nLeft", "nWidth",
                          "nHeight", "oFont", "Cargo"})
        props.push_back(Value::string(p));
    return Value::array(props);
}

namespace {
namespace listitems_local {

// The bounds come through the pointers because the message's return value has only 16 bits for
// each, too few for positions past 65535.
void selectionOf(HWND h, int64_t& a, int64_t& b) {
    DWORD x = 0, y = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&x), reinterpret_cast<LPARAM>(&y));
    a = x;
    b = y;
}

}  // namespace listitems_local
}  // namespace

// The end is cut to the text's length, and a start not below it gives an empty text, so substr
// never starts outside. In "Hello", bounds 1 and 3 give "el". The positions serve as byte offsets,
// which relies on one byte per character.
Value selectedText(HWND h) {
    using namespace listitems_local;
    int64_t a = 0, b = 0;
    selectionOf(h, a, b);
    std::string t = windowText(h);
    b = std::min<int64_t>(b, static_cast<int64_t>(t.size()));
    return Value::string(a < b ? t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : std::string());
}

Value selectionInto(Frame& f, HWND h) {
    using namespace listitems_local;
    int64_t a = 0, b = 0;
    selectionOf(h, a, b);
    // The count is tested before the slot is read; an argument without a cell is left alone.
    if (rt::Cell* c = f.count() >= 1 ? f.slots[0].cell() : nullptr) c->value = Value::integer(a);
    if (rt::Cell* c = f.count() >= 2 ? f.slots[1].cell() : nullptr) c->value = Value::integer(b);
    return Value();
}

// 7 becomes two blanks and "7", while 1234 keeps its four digits. The buffer holds the longest
// 64-bit number, 20 characters with its sign.
std::string three(int64_t n) {
    char b[24];
    std::snprintf(b, sizeof b, "%3lld", static_cast<long long>(n));
    return b;
}

// Codes below 128 are the same in both sets and pass unchanged; the euro sign, 8364, becomes 128.
int64_t ansiKey(int64_t utf16) {
    if (utf16 < 128) return utf16;
    return rt::codepage::ansiByteOf(static_cast<char32_t>(utf16));
}

void keepEditorRedefine(Frame& f) {
    const Value& s = f.self();
    setData(s, ControlData::bSetGet, f.arg(2));
    setData(s, WindowData::nHelpId, f.arg(4));
    // An omitted colour is filled with the system colour of this moment.
    setData(s, WindowData::nClrText, num(rt::lib::intOr(f, 5, GetSysColor(COLOR_WINDOWTEXT))));
    setData(s, WindowData::nClrPane, num(rt::lib::intOr(f, 6, GetSysColor(COLOR_WINDOW))));
    setData(s, WindowData::oFont, f.arg(7));
    setData(s, WindowData::oCursor, f.arg(8));
    setData(s, WindowData::cMsg, f.arg(9));
    setData(s, ControlData::lUpdate, flag(f.arg(10).asLogical()));
    setData(s, WindowData::bWhen, f.arg(11));
    setData(s, WindowData::bValid, f.arg(13));
    setData(s, ControlData::bChange, f.arg(14));
}

namespace {
namespace listitems_local {

// The order decides: a number taken as a handle, then a file, then a resource. A failure gives 0
// instead of nothing, so each picture keeps the position of its item.
Value loadPicture(const Value& name, const Value& module, bool numbersAreHandles) {
    const Value& v = name.deref();
    if (v.isNumber() && numbersAreHandles) return num(v.asInt64());
    if (v.isString() && !v.str().empty() && fileExists(v.str())) {
        gdi::WindowContext dc(nullptr);
        return handleValue(readBitmapFile(dc, v.str()));
    }
    if ((v.isString() && !v.str().empty()) || v.isNumber()) {
        Value h = loadBitmap(toHandle<HINSTANCE>(module), v);
        return h.isNumber() ? h : num(0);
    }
    return num(0);
}

}  // namespace listitems_local
}  // namespace

// Anything but an array gives an empty list and a size of 0 by 0. Numbers kept as handles pass to
// the control, since deletePictures later deletes them like the loaded ones.
ItemPictures loadItemPictures(const Value& given, const Value& module, bool numbersAreHandles) {
    using namespace listitems_local;
    ItemPictures p;
    std::vector<Value> handles;
    Value from = module.isNil() ? handleValue(resourceModule()) : module;
    if (const rt::ArrayData* a = given.deref().arr())
        for (const Value& name : a->items) handles.push_back(loadPicture(name, from, numbersAreHandles));
    // If the first picture failed to load, the size stays 0 even when later ones loaded, and
    // fitItemHeight then changes nothing.
    if (!handles.empty())
        if (HBITMAP first = toHandle<HBITMAP>(handles.front())) {
            SIZE size = bitmaps::sizeOf(first);
            p.width = size.cx;
            p.height = size.cy;
        }
    p.handles = Value::array(handles);
    return p;
}

// Empties the array in place, so a second call finds nothing to delete. Zeros mark pictures that
// did not load and are skipped.
void deletePictures(const Value& handles) {
    rt::ArrayData* a = handles.deref().arr();
    if (!a) return;
    for (const Value& h : a->items)
        if (h.isNumber() && h.asInt64()) deleteGdiObject(h);
    a->items.clear();
}

void fitItemHeight(HWND h, UINT itemHeightMessage, int64_t pictureHeight, bool alsoSelectionField) {
    if (!h || pictureHeight <= 0) return;
    // Index 0 stands for the items, -1 for a combo's selection field; a list box has no such field
    // and stops after the first.
    for (WPARAM which : {WPARAM(0), static_cast<WPARAM>(-1)}) {
        if (which != 0 && !alsoSelectionField) break;
        const UINT getMessage = itemHeightMessage == LB_SETITEMHEIGHT ? LB_GETITEMHEIGHT : CB_GETITEMHEIGHT;
        const LRESULT now = SendMessageW(h, getMessage, which, 0);
        // Heights only grow: with a picture of 24, a height of 16 becomes 24 and one of 30 stays.
        // A negative answer is an error and is passed over.
        if (now >= 0 && now < pictureHeight) SendMessageW(h, itemHeightMessage, which, static_cast<LPARAM>(pictureHeight));
    }
}

}  // namespace win::listitems
