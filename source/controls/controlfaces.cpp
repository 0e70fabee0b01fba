// The screens' face of the control classes: the named options laid out as their New and
// ReDefine take them, the data read and written through the classes' data lists.
#include "source/controls/controlfaces.h"

#include <memory>
#include <span>
#include <vector>

#include "runtime/selector.h"
#include "source/base/classmake.h"
#include "source/base/objdata.h"
#include "source/controls/tactivex.h"
#include "source/controls/tactivexdata.h"
#include "source/controls/tbitmap.h"
#include "source/controls/tcalendar.h"
#include "source/controls/tcombobox.h"
#include "source/controls/tcursor.h"
#include "source/controls/tfolder.h"
#include "source/controls/tfolderdata.h"
#include "source/controls/tget.h"
#include "source/controls/tgetdata.h"
#include "source/controls/ticon.h"
#include "source/controls/tmeter.h"
#include "source/controls/tsay.h"

namespace win {

using rt::Value;

namespace {
namespace controlfaces_local {
const rt::Selector kReDefine("ReDefine"), kDo("Do"), kAssign("Assign"), kLoadBmp("LoadBMP"), kSetPos("SetPos"),
    kGetObject("oGet"), kBadDate("BadDate");

Value numberOrNil(const std::optional<int64_t>& n) { return n ? Value::integer(*n) : Value(); }

Value texts(const std::vector<std::string>& list) {
    std::vector<Value> out;
    for (const std::string& t : list) out.push_back(Value::string(t));
    return Value::array(std::move(out));
}

// A meter's bSetGet when the caller gives none: a block that keeps the value it is set to.
Value ownValueBlock() {
    auto value = std::make_shared<Value>(Value::integer(0));
    return rt::nativeBlock([value](rt::Frame& f) {
        if (f.count() > 0 && f.arg(1).isNumber()) *value = f.arg(1);
        return *value;
    });
}

}  // namespace controlfaces_local
}  // namespace

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, lBorder, lPixel, nClrText,
//     nClrBack, nWidth, nHeight, lDesign, lUpdate, lShaded, lBox, lRaised, lAdjust, lTransparent)
Value makeSay(const SayOptions& o) {
    std::vector<Value> a(21);
    a[0] = Value::number(o.row, 1), a[1] = Value::number(o.col, 1);
    a[2] = o.text;
    a[3] = o.window;
    a[5] = o.font;
    a[6] = Value::logical(o.centred);
    a[9] = Value::logical(o.pixels);
    a[10] = controlfaces_local::numberOrNil(o.textColour), a[11] = controlfaces_local::numberOrNil(o.backColour);
    a[12] = Value::integer(o.width), a[13] = Value::integer(o.height);
    if (o.transparent) a[20] = Value::logical(true);
    return tsay::make(a);
}

// New(nRow, nCol, bSetGet, nTotal, oWnd, nWidth, nHeight, lUpdate, lPixel, oFont, cText,
//     lNoPercentage, nClrPane, nClrText, nClrBar, nClrBText, lDesign)
Value makeMeter(const MeterOptions& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(17);
    a[0] = Value::number(o.row, 1), a[1] = Value::number(o.col, 1);
    a[2] = o.value.isNil() ? ownValueBlock() : o.value;
    a[3] = Value::integer(o.total);
    a[4] = o.window;
    a[5] = Value::integer(o.width), a[6] = Value::integer(o.height);
    a[7] = Value::logical(o.updated);
    a[8] = Value::logical(o.pixels);
    a[11] = Value::logical(o.noPercentage);
    a[12] = numberOrNil(o.paneColour), a[14] = numberOrNil(o.barColour);
    return tmeter::make(a);
}

// TVMeter New(nRow, nCol, bSetGet, nTotal, oWnd, nWidth, nHeight, lUpdate, lPixel, oFont, cText,
// lNoPercentage, nClrPane, nClrText, aClrBar, lDesign, nTipo, lVertical)
Value makeGradientMeter(const GradientMeterOptions& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(18);
    a[0] = Value::integer(o.row), a[1] = Value::integer(o.col);
    a[2] = ownValueBlock();
    a[3] = Value::integer(o.total);
    a[4] = o.window;
    a[5] = Value::integer(o.width), a[6] = Value::integer(o.height);
    a[7] = Value::logical(true);
    a[8] = Value::logical(true);
    a[11] = Value::logical(o.noPercentage);
    a[14] = Value::array({Value::integer(o.barColour1), Value::integer(o.barColour2)});
    a[16] = Value::integer(2);
    return tvmeter::make(a);
}

// New(oWnd, cProgID, nRow, nCol, nWidth, nHeight)
Value makeActiveX(const Value& window, const std::string& progId) {
    using namespace controlfaces_local;
    return tactivex::make({window, Value::string(progId)});
}

Value activeXHost(const Value& control) { return getData(control, ActiveXData::hActiveX); }

Value activeXDo(const Value& control, const std::string& method, std::initializer_list<Value> args) {
    std::vector<Value> a{Value::string(method)};
    a.insert(a.end(), args.begin(), args.end());
    return controlfaces_local::kDo(control, std::span<const Value>(a));
}

// New(nRow, nCol, cResName, ...)
Value iconFromResource(const std::string& name) { return ticon::make({Value(), Value(), Value::string(name)}); }

// New(cResName, cPredef)
Value cursorFromResource(const std::string& name) {
    return tcursor::make({Value::string(name)});
}

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, cPict, bValid, nClrFore, nClrBack, oFont,
//     lDesign, oCursor, lPixel, cMsg, lUpdate, bWhen, lCenter, lRight, ...)
Value makeGet(const GetOptions& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(33);
    a[0] = Value::integer(o.row), a[1] = Value::integer(o.col);
    a[2] = o.value;
    a[3] = o.window;
    a[4] = Value::integer(o.width), a[5] = Value::integer(o.height);
    if (o.picture) a[6] = Value::string(*o.picture);
    a[7] = o.valid;
    a[10] = o.font;
    a[13] = Value::logical(true);   // pixels
    a[18] = Value::logical(o.right);
    return tget::make(a);
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, cPict, bValid, nClrFore, nClrBack, oFont, oCursor, cMsg,
//          lUpdate, bWhen, bChange, lReadOnly, ...)
Value redefineGet(const GetRedefinition& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(24);
    a[0] = Value::integer(o.id);
    a[1] = o.value;
    a[2] = o.dialog;
    if (o.picture) a[4] = Value::string(*o.picture);
    a[13] = o.change;
    a[14] = Value::logical(o.readOnly);
    return kReDefine(bareObject("TGet"), std::span<const Value>(a));
}

void assignGet(const Value& get) { controlfaces_local::kAssign(get); }
void getCaretTo(const Value& get, int64_t position) { controlfaces_local::kSetPos(get, {Value::integer(position)}); }
bool getHoldsBadDate(const Value& get) {
    Value g = controlfaces_local::kGetObject(get);
    return g.isObject() && controlfaces_local::kBadDate(g).asLogical();
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, nClrFore, nClrBack, oFont, oCursor, cMsg, lUpdate,
//          bWhen, lReadOnly, bValid, bChange)
Value redefineMultiGet(const MultiGetRedefinition& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(14);
    a[0] = Value::integer(o.id);
    a[1] = o.value;
    a[2] = o.dialog;
    return kReDefine(bareObject("TMultiGet"), std::span<const Value>(a));
}

void setGetPicture(const Value& get, const std::string& picture) {
    using namespace controlfaces_local;
    setData(get, GetData::cPicture, Value::string(picture));
    Value g = kGetObject(get);
    if (!g.isObject()) return;
    const bool editing = sel::HasFocus(g).asLogical();
    if (editing) sel::KillFocus(g);
    sel::assign_Picture(g, {Value::string(picture)});
    sel::Refresh(get);
    if (editing) kSetPos(get, {Value::integer(1)});
}

// New(nRow, nCol, bSetGet, aItems, nWidth, nHeight, oWnd, nHelpId, bChange, bValid, nClrText,
//     nClrBack, lPixel, ...)
Value makeComboBox(const ComboBoxOptions& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(23);
    a[0] = Value::integer(o.row), a[1] = Value::integer(o.col);
    a[2] = o.value;
    a[3] = texts(o.items);
    a[4] = Value::integer(o.width), a[5] = Value::integer(o.height);
    a[6] = o.window;
    a[8] = o.change;
    a[12] = Value::logical(true);   // pixels
    return tcombobox::make(a);
}

// ReDefine(nId, bSetGet, aItems, oWnd, nHelpId, bValid, bChange, ...)
Value redefineComboBox(const ComboBoxRedefinition& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(7);
    a[0] = Value::integer(o.id);
    a[1] = o.value;
    a[2] = texts(o.items);
    a[3] = o.dialog;
    a[6] = o.change;
    return kReDefine(bareObject("TComboBox"), std::span<const Value>(a));
}

// ReDefine(nId, aPrompts, aDialogs, oWnd, nOption, nClrFore, nClrBack, bChange, lAllWidth, aHelps)
Value redefineFolder(const FolderRedefinition& o) {
    using namespace controlfaces_local;
    return kReDefine(tfolder::bare(), {Value::integer(o.id), texts(o.prompts), texts(o.pages), o.dialog,
                                       o.option ? Value::integer(*o.option) : Value(), Value(), Value(), o.change});
}

const rt::ArrayData* folderPages(const Value& folder) { return getData(folder, FolderData::aDialogs).arr(); }

int folderOption(const Value& folder) { return static_cast<int>(getData(folder, FolderData::nOption).asInt64()); }

int folderPageCount(const Value& folder) {
    const rt::ArrayData* enabled = getData(folder, FolderData::aEnable).arr();
    return enabled ? static_cast<int>(enabled->size()) : 0;
}

void enableFolderPage(const Value& folder, int page, bool on) {
    rt::ArrayData* enabled = getData(folder, FolderData::aEnable).arr();
    if (enabled && page >= 1 && static_cast<size_t>(page) <= enabled->size())
        enabled->items[static_cast<size_t>(page - 1)] = Value::logical(on);
}

// New(nRow, nCol, nWidth, nHeight, cResName, cBmpFile, lNoBorder, oWnd, bLClicked, bRClicked,
//     lScroll, lStretch, oCursor, -, lUpdate, bWhen, lPixel, ...)
Value makeBitmap(const BitmapOptions& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(19);
    a[0] = Value::integer(o.row), a[1] = Value::integer(o.col);
    a[2] = Value::integer(o.width), a[3] = Value::integer(o.height);
    a[4] = Value::string(o.resource);
    a[5] = o.file;
    if (!o.border) a[6] = Value::logical(true);
    a[7] = o.window;
    a[8] = o.action;
    a[9] = o.rightAction;
    a[12] = o.cursor;
    a[16] = Value::logical(true);   // pixels
    return tbitmap::make(a);
}

// ReDefine(nId, cResName, cBmpFile, oWnd, bLClicked, bRClicked, lScroll, lStretch, ...)
Value redefineBitmap(const BitmapRedefinition& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(8);
    a[0] = Value::integer(o.id);
    if (o.file) a[2] = Value::string(*o.file);
    a[3] = o.dialog;
    a[7] = Value::logical(o.stretch);
    return kReDefine(bareObject("TBitmap"), std::span<const Value>(a));
}

void loadBitmapFile(const Value& bitmap, const std::string& file) { controlfaces_local::kLoadBmp(bitmap, {Value::string(file)}); }

// New(nRow, nCol, nWidth, nHeight, oWnd, dDate, oFont, nClrText, nClrPane, nClrGrid, nClrSelText,
//     nClrSelPane, bAction, lBorder, lBold, lMondayFirst, lGridLines, nAlign, lHeader, aNames,
//     nClrHeadPane, nClrHeadText, ...)
Value makeCalendar(const CalendarOptions& o) {
    using namespace controlfaces_local;
    return calendar::make(
                {Value::integer(o.row), Value::integer(o.col), Value::integer(o.width), Value::integer(o.height), o.window,
                 o.date, Value(), Value::integer(o.textColour), Value::integer(o.paneColour), Value(),
                 Value::integer(o.selectedText), Value::integer(o.selectedPane), o.action, Value::logical(o.border),
                 Value::logical(o.bold), Value::logical(o.mondayFirst), Value::logical(o.gridLines), Value(),
                 Value::logical(o.header), Value(), Value::integer(o.headerPane), Value::integer(o.headerText)});
}

}  // namespace win
