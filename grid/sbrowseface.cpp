// The screens' face of TSBrowse and TSColumn: the named options laid out as New and ReDefine
// take them, the grid's data read and written by slot, its messages sent as a script sends them.
#include "grid/sbrowseface.h"

#include <span>
#include <vector>

#include "grid/griddata.h"
#include "grid/gridlib.h"
#include "runtime/selector.h"
#include "source/base/objdata.h"

namespace win {

using rt::Value;

namespace {
namespace sbrowseface_local {

const rt::Selector kNew("New"), kReDefine("ReDefine"), kSetArray("SetArray"), kAddColumn("AddColumn"), kGetColumn("GetColumn"),
    kDelColumn("DelColumn"), kColCount("nColCount"), kSetColor("SetColor"), kSetFilter("SetFilter"), kReset("Reset"),
    kGoTop("GoTop"), kGoDown("GoDown"), kGoBottom("GoBottom"), kResetBarPos("ResetBarPos"), kVScroll("oVScroll"),
    kSetPos("SetPos"), kUpStable("UpStable"), kRefresh("Refresh");

// An area named, or nil: the grid takes the current one.
Value aliasOrNil(const std::string& alias) { return alias.empty() ? Value() : Value::string(alias); }

}  // namespace sbrowseface_local
}  // namespace

// New(nRow, nCol, nWidth, nHeight, bLine, aHeaders, aColSizes, oWnd, cField, uVal1, uVal2,
//     bChange, bLDblClick, bRClicked, oFont, oCursor, aColors, cMsg, lUpdate, cAlias, lPixel, ...)
Value makeSBrowse(const SBrowseOptions& o) {
    using namespace sbrowseface_local;
    std::vector<Value> a(29);
    a[0] = Value::integer(o.top), a[1] = Value::integer(o.left);
    a[2] = Value::integer(o.width), a[3] = Value::integer(o.height);
    a[7] = o.window;
    a[14] = o.font;
    a[19] = aliasOrNil(o.alias);
    a[20] = Value::logical(true);   // pixels
    return kNew(newTSBrowse(), std::span<const Value>(a));
}

// ReDefine(nId, bLine, oDlg, aHeaders, aColSizes, cField, uVal1, uVal2, bChange, bLDblClick,
//          bRClicked, oFont, oCursor, aColors, cMsg, lUpdate, cAlias, bWhen, bValid, lCellBrw,
//          bLClicked, aActions, nLineStyle)
Value redefineSBrowse(const SBrowseRedefinition& o) {
    using namespace sbrowseface_local;
    std::vector<Value> a(23);
    a[0] = Value::integer(o.id);
    a[2] = o.dialog;
    a[8] = o.change;
    a[9] = o.doubleClick;
    a[16] = aliasOrNil(o.alias);
    a[19] = Value::logical(o.cells);
    if (o.lineStyle) a[22] = Value::integer(o.lineStyle);
    return kReDefine(newTSBrowse(), std::span<const Value>(a));
}

// New(cHeading, bData, cPicture, aColors, aAlign, nWidth, lBitMap, lEdit, bValid, lNoLite,
//     cOrder, cFooting, bPrevEdit, bPostEdit, nEditMove, lFixLite, a3DLook, bWhen, oBrw, ...)
Value makeSColumn(const SColumnOptions& o) {
    using namespace sbrowseface_local;
    constexpr int64_t kCentred = 2;
    std::vector<Value> a(19);
    a[0] = Value::string(o.heading);
    a[1] = o.data;
    if (!o.text.isNil() || !o.background.isNil()) a[3] = Value::array({o.text, o.background});
    if (o.centred) a[4] = Value::array({Value::integer(kCentred), Value::integer(kCentred)});
    if (o.width > 0) a[5] = Value::integer(o.width);
    a[7] = Value::logical(o.editable);
    a[18] = o.grid;
    return kNew(newTSColumn(), std::span<const Value>(a));
}

}  // namespace win

namespace win::sbrowse {

using rt::Value;
using namespace sbrowseface_local;

int64_t at(const Value& grid) { return getData(grid, SBrowseData::nAt).asInt64(); }
rt::ArrayData* rows(const Value& grid) { return getData(grid, SBrowseData::aArray).arr(); }
void setRows(const Value& grid, const Value& rows) { kSetArray(grid, {rows}); }
const rt::ArrayData* columns(const Value& grid) { return getData(grid, SBrowseData::aColumns).arr(); }
void addColumn(const Value& grid, const Value& column) { kAddColumn(grid, {column}); }
void deleteColumn(const Value& grid, int64_t place) { kDelColumn(grid, {Value::integer(place)}); }

int64_t columnCount(const Value& grid) {
    const Value n = kColCount.sendIf(grid);
    return n.isNumber() ? n.asInt64() : 0;
}

Value column(const Value& grid, int64_t place) { return kGetColumn(grid, {Value::integer(place)}); }
void setColumnWidth(const Value& column, int pixels) { setData(column, SColumnData::nWidth, Value::integer(pixels)); }
void setColumnBackground(const Value& column, const Value& back) { setData(column, SColumnData::nClrBack, back); }
void freeze(const Value& grid, int64_t columns) { setData(grid, SBrowseData::nFreeze, Value::integer(columns)); }

int64_t headerHeight(const Value& grid) { return getData(grid, SBrowseData::nHeightHead).asInt64(); }
void setHeaderHeight(const Value& grid, int64_t pixels) { setData(grid, SBrowseData::nHeightHead, Value::integer(pixels)); }
void setHeaderFont(const Value& column, const Value& font) { setData(column, SColumnData::oFontHead, font); }
void setColours(const Value& grid, int64_t text, int64_t back) { kSetColor(grid, {Value::integer(text), Value::integer(back)}); }
void setFocusedColours(const Value& grid, int64_t text, int64_t back) {
    setData(grid, SBrowseData::nClrFocuFore, Value::integer(text));
    setData(grid, SBrowseData::nClrFocuBack, Value::integer(back));
}

void setSelectedColours(const Value& grid, int64_t text, int64_t back) {
    setData(grid, SBrowseData::nClrSeleFore, Value::integer(text));
    setData(grid, SBrowseData::nClrSeleBack, Value::integer(back));
}

void setHeaderColours(const Value& grid, int64_t text, int64_t back) {
    setData(grid, SBrowseData::nClrHeadFore, Value::integer(text));
    setData(grid, SBrowseData::nClrHeadBack, Value::integer(back));
}

void onUserKeys(const Value& grid, const Value& block) { setData(grid, SBrowseData::bUserKeys, block); }
void onLogicLength(const Value& grid, const Value& block) { setData(grid, SBrowseData::bLogicLen, block); }

void setFilter(const Value& grid, const std::string& field, const Value& from, const Value& to) {
    kSetFilter(grid, {Value::string(field), from, to});
}

void reset(const Value& grid) { kReset(grid); }
void goTop(const Value& grid) { kGoTop(grid); }
void goDown(const Value& grid) { kGoDown(grid); }
void goBottom(const Value& grid) { kGoBottom(grid); }

void resetBar(const Value& grid) {
    kResetBarPos.sendIf(grid);
    const Value bar = kVScroll.sendIf(grid);
    if (bar.isObject()) kSetPos.sendIf(bar, {Value::integer(1)});
}

void upStable(const Value& grid) { kUpStable(grid); }
void refresh(const Value& grid) { kRefresh(grid); }

}  // namespace win::sbrowse
