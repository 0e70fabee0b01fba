// The screens' face of TMdiChild: the named options laid out as its New takes them.
#include <vector>

#include "source/base/objdata.h"
#include "source/core/tmdichild.h"
#include "source/core/tmdichilddata.h"

namespace win {

using rt::Value;

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oWnd, oIcon, lVScroll, nClrFore,
//     nClrBack, oCursor, oBrush, lPixel, ...)
Value makeMdiChild(const MdiChildOptions& o) {
    std::vector<Value> a(23);
    a[0] = Value::integer(o.top), a[1] = Value::integer(o.left), a[2] = Value::integer(o.bottom), a[3] = Value::integer(o.right);
    a[4] = Value::string(o.title);
    a[6] = o.menu;
    a[7] = o.frame;
    a[8] = o.icon;
    if (o.backColour) a[11] = Value::integer(*o.backColour);
    a[14] = Value::logical(o.pixels);
    return tmdichild::make(a);
}

void onPostEnd(const Value& child, const Value& block) { setData(child, MdiChildData::bPostEnd, block); }

}  // namespace win
