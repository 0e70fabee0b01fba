// makeMdiFrame: the named options laid out as TMdiFrame's New takes them.
#include <span>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/core/tmdiframe.h"

namespace win {

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon, nClrFore, nClrBack,
//     lVScroll, lHScroll, nMenuInfo, <unused>, oWnd, lPixel)
rt::Value makeMdiFrame(const MdiFrameOptions& o) {
    using rt::Value;
    static const rt::Selector kNew("New");
    std::vector<Value> a(17);
    a[0] = Value::integer(o.top), a[1] = Value::integer(o.left), a[2] = Value::integer(o.bottom), a[3] = Value::integer(o.right);
    a[4] = Value::string(o.title);
    a[6] = o.menu;
    a[7] = o.brush;
    a[8] = o.icon;
    if (o.textColour) a[9] = Value::integer(*o.textColour);
    if (o.backColour) a[10] = Value::integer(*o.backColour);
    return kNew(rt::newObject(rt::runtime().classes.find("TMDIFRAME")), std::span<const Value>(a));
}

}  // namespace win
