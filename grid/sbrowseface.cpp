// The screens' face of TSBrowse and TSColumn: the named options laid out as New and ReDefine
// take them, the data read and written through the grid's data lists.
#include "grid/sbrowseface.h"

#include <span>
#include <vector>

#include "grid/griddata.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/objdata.h"

namespace win {

using rt::Value;

namespace {
namespace sbrowseface_local {

const rt::Selector kNew("New"), kReDefine("ReDefine"), kGetColumn("GetColumn");

Value textOrNil(const std::string& s) { return s.empty() ? Value() : Value::string(s); }
Value newOf(const char* className) { return rt::newObject(rt::runtime().classes.find(className)); }

}  // namespace sbrowseface_local
}  // namespace

// New(nRow, nCol, nWidth, nHeight, bLine, aHeaders, aColSizes, oWnd, cField, uVal1, uVal2,
//     bChange, bLDblClick, bRClicked, oFont, oCursor, aColors, cMsg, lUpdate, cAlias, lPixel, ...)
Value makeGridBrowse(const GridBrowseOptions& o) {
    using namespace sbrowseface_local;
    std::vector<Value> a(29);
    a[0] = Value::integer(o.row), a[1] = Value::integer(o.col);
    a[2] = Value::integer(o.width), a[3] = Value::integer(o.height);
    a[7] = o.window;
    a[19] = textOrNil(o.alias);
    a[20] = Value::logical(true);   // pixels
    return kNew(newOf("TSBrowse"), std::span<const Value>(a));
}

// ReDefine(nId, bLine, oDlg, aHeaders, aColSizes, cField, uVal1, uVal2, bChange, bLDblClick,
//          bRClicked, oFont, oCursor, aColors, cMsg, lUpdate, cAlias, bWhen, bValid, lCellBrw,
//          bLClicked, aActions, nLineStyle)
Value redefineGridBrowse(const GridBrowseRedefinition& o) {
    using namespace sbrowseface_local;
    std::vector<Value> a(23);
    a[0] = Value::integer(o.id);
    a[2] = o.dialog;
    a[16] = textOrNil(o.alias);
    if (o.cells) a[19] = Value::logical(true);
    if (o.lineStyle) a[22] = Value::integer(*o.lineStyle);
    return kReDefine(newOf("TSBrowse"), std::span<const Value>(a));
}

// New(cHeading, bData, cPicture, aColors, aAlign, nWidth, lBitMap, lEdit, bValid, lNoLite,
//     cOrder, cFooting, bPrevEdit, bPostEdit, nEditMove, lFixLite, a3DLook, bWhen, oBrw, ...)
Value makeGridColumn(const GridColumnOptions& o) {
    using namespace sbrowseface_local;
    std::vector<Value> a(19);
    a[0] = Value::string(o.heading);
    a[1] = o.data;
    if (o.colours) a[3] = Value::array({o.colours->first, o.colours->second});
    if (o.width) a[5] = Value::integer(*o.width);
    if (o.editable) a[7] = Value::logical(true);
    a[18] = o.grid;
    return kNew(newOf("TSColumn"), std::span<const Value>(a));
}

void setGridColumnWidth(const Value& column, int width) { setData(column, SColumnData::nWidth, Value::integer(width)); }
void setGridColumnBack(const Value& column, const Value& back) { setData(column, SColumnData::nClrBack, back); }
Value gridColumn(const Value& grid, int64_t n) { return sbrowseface_local::kGetColumn(grid, {Value::integer(n)}); }

rt::ArrayData* gridRows(const Value& grid) { return getData(grid, SBrowseData::aArray).arr(); }
int64_t gridRowAt(const Value& grid) { return getData(grid, SBrowseData::nAt).asInt64(); }
void freezeGridColumns(const Value& grid, int64_t columns) { setData(grid, SBrowseData::nFreeze, Value::integer(columns)); }

}  // namespace win
