// makeMdiFrame: the named options laid out as TMdiFrame's New takes them.
#include <windows.h>

#include <span>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/core/tmdiframe.h"
#include "source/winapi/winfuncs.h"

namespace win {

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon, nClrFore, nClrBack,
//     lVScroll, lHScroll, nMenuInfo, <unused>, oWnd, lPixel)
rt::Value makeMdiFrame(const MdiFrameOptions& o) {
    using rt::Value;
    static const rt::Selector kNew("New");
    std::vector<Value> a(17);
    a[0] = Value::integer(o.top), a[1] = Value::integer(o.left), a[2] = Value::integer(o.bottom), a[3] = Value::integer(o.right);
    if (o.centred) {
        // In pixels, as New scales rows and columns and Create sizes the window (one more).
        const auto pixels = [](int texts, int64_t factor) {
            return LONG(scaledCoord(Value::integer(texts), factor, false)) + 1;
        };
        const SIZE size{pixels(o.right - o.left, kTextColumnPixels), pixels(o.bottom - o.top, kTextRowPixels)};
        const POINT at = centredCorner(size, nullptr);
        a[0] = Value::integer(at.y), a[1] = Value::integer(at.x);
        a[2] = Value::integer(at.y + size.cy - 1), a[3] = Value::integer(at.x + size.cx - 1);
        a[16] = Value::logical(true);
    }
    a[4] = Value::string(o.title);
    if (o.maximized) a[5] = Value::integer(kMdiFrameStyle | WS_MAXIMIZE);
    a[6] = o.menu;
    a[7] = o.brush;
    a[8] = o.icon;
    if (o.textColour) a[9] = Value::integer(*o.textColour);
    if (o.backColour) a[10] = Value::integer(*o.backColour);
    return kNew(rt::newObject(rt::runtime().classes.find("TMDIFRAME")), std::span<const Value>(a));
}

}  // namespace win
