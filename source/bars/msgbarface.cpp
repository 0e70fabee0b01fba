// The screens' face of TMsgBar and TMsgItem: the named options laid out as their New take them.
#include "source/bars/msgbarface.h"

#include <span>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/bars/tmsgbar.h"
#include "source/bars/tmsgitem.h"

namespace win {

namespace {
namespace msgbarface_local {

const rt::Selector kInfoRes("_lInfoRes");

}  // namespace msgbarface_local
}  // namespace

using rt::Value;
// New(oWnd, cMsg, lCentered, lClock, lDate, lKbd, nClrFore, nClrBack, oFont, lInset, l2007)
Value makeMessageBar(const MessageBarOptions& o) {
    std::vector<Value> a(11);
    a[0] = o.window, a[1] = Value::string(o.message);
    a[2] = Value::logical(o.centred), a[3] = Value::logical(o.clock), a[4] = Value::logical(o.date);
    a[5] = Value::logical(o.keyboard);
    return tmsgbar::make(a);
}

// New(oMsgBar, cMsg, nWidth, oFont, nClrFore, nClrBack, lAdd, bAction, cBmp1, cBmp2, cToolTip)
Value addMessageItem(const MessageItemOptions& o) {
    std::vector<Value> a(11);
    a[0] = o.bar, a[1] = Value::string(o.text), a[2] = Value::integer(o.width), a[3] = o.font;
    if (o.textColour) a[4] = Value::integer(*o.textColour);
    a[6] = Value::logical(true);
    a[7] = o.action;
    if (o.bitmap) a[8] = Value::string(*o.bitmap);
    if (o.toolTip) a[10] = Value::string(*o.toolTip);
    return tmsgitem::make(a);
}

void showResolution(const Value& bar, bool on) { msgbarface_local::kInfoRes(bar, {Value::logical(on)}); }

}  // namespace win
