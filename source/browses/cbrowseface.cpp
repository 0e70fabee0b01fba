// The screens' face of TCBrowse and TCColumn: the named options laid out as their New take them,
// the looks written through the browses' data lists.
#include "source/browses/cbrowseface.h"

#include <vector>

#include "source/base/objdata.h"
#include "source/browses/browses.h"
#include "source/browses/tcbrowse.h"
#include "source/browses/tccolumn.h"
#include "source/browses/wbrowsedata.h"

namespace win {

using rt::Value;

// New(nRow, nCol, nWidth, nHeight, bLine, aHeaders, aColSizes, oWnd, cField, uVal1, uVal2, bChange,
//     bLDblClick, bRClick, oFont, oCursor, nClrFore, nClrBack, cMsg, lUpdate, cAlias, lPixel, ...)
Value makeColumnBrowse(const ColumnBrowseOptions& o) {
    std::vector<Value> a(27);
    if (o.row) a[0] = Value::integer(o.row);
    if (o.col) a[1] = Value::integer(o.col);
    a[2] = Value::integer(o.width), a[3] = Value::integer(o.height);
    a[7] = o.window;
    a[14] = o.font;
    a[16] = Value::integer(o.textColour), a[17] = Value::integer(o.paneColour);
    a[20] = o.alias;
    a[21] = Value::logical(true);   // pixels
    return cbrowse::make(a);
}

void setColumnBrowseLooks(const Value& browse, const ColumnBrowseLooks& looks) {
    setData(browse, WBrowseData::nClrForeFocus, Value::integer(looks.focusText));
    setData(browse, WBrowseData::nClrBackFocus, Value::integer(looks.focusPane));
    setData(browse, WBrowseData::nClrForeHead, Value::integer(looks.headText));
    setData(browse, WBrowseData::nClrBackHead, Value::integer(looks.headPane));
    setData(browse, WBrowseData::nLineStyle, Value::integer(looks.lineStyle));
}

// New(cHeading, bData, cPicture, bClrFore, bClrBack, cAlign, nWidth, ...)
Value makeBrowseColumn(const std::string& heading, const Value& data) {
    std::vector<Value> a(7);
    a[0] = Value::string(heading);
    a[1] = data;
    return tccolumn::make(a);
}

void setBrowseColumnWidth(const Value& column, int64_t width) { setData(column, CColumnData::nWidth, Value::integer(width)); }

}  // namespace win
