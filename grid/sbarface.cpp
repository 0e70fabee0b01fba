// The screens' face of TSBar and TSButton: the named options laid out as New and NewBar take them.
#include "grid/sbarface.h"

#include <span>
#include <vector>

#include "grid/gridlib.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/selectors.h"

namespace win {

using rt::Value;

// New(oWnd, nBtnWidth, nBtnHeight, l3D, cMode, oCursor, , , nClrFore, nClrBack, uColor3, cLook)
Value makeButtonBar(const ButtonBarOptions& o) {
    std::vector<Value> a(12);
    a[0] = o.window, a[1] = Value::integer(o.buttonWidth), a[2] = Value::integer(o.buttonHeight);
    a[3] = Value::logical(o.threeD), a[4] = Value::string(o.side);
    return sel::New(newTSBar(), std::span<const Value>(a));
}

// NewBar(oBar, aSize, cCaption, aResNames, aFiles, bAction, bWhen, oFont, cMsg, cToolTip,
//        nHelpId, cLook, lCancel, lAdjust, aColors, nCaptPos, lOpaque, cShape, oPBrush, bMenu,
//        lGroup, ...)
Value addBarButton(const BarButtonOptions& o) {
    static const rt::Selector kNewBar("NewBar");
    std::vector<Value> a(25);
    a[0] = o.bar;
    if (o.size) a[1] = Value::array({Value::integer(o.size->first), Value::integer(o.size->second)});
    if (!o.bitmaps.empty()) {
        std::vector<Value> names;
        for (const std::string& b : o.bitmaps) names.push_back(Value::string(b));
        a[3] = Value::array(std::move(names));
    }
    a[5] = o.action;
    if (o.message) a[8] = Value::string(*o.message);
    a[9] = Value::string(o.toolTip);
    a[18] = o.brush;
    a[20] = Value::logical(o.groupStart);
    return kNewBar(newTSButton(), std::span<const Value>(a));
}

}  // namespace win
