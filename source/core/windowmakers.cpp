// The screens' maker of TDialog in text units: the named options laid out as its New takes them.
#include "source/core/windowmakers.h"

#include <span>
#include <vector>

#include "runtime/selector.h"
#include "source/core/tdialog.h"

namespace win {

using rt::Value;

namespace {
namespace windowmakers_local {
const rt::Selector kSetControl("SetControl");
}  // namespace windowmakers_local
}  // namespace

// New(nTop, nLeft, nBottom, nRight, cTitle, cResName, hResources, lVbx, nStyle, nClrText, nClrBack,
//     oBrush, oWnd, lPixels, ...)
Value makeTextUnitDialog(const TextUnitDialogOptions& o) {
    std::vector<Value> a(20);
    a[0] = Value::number(o.top, 1), a[1] = Value::number(o.left, 1);
    a[2] = Value::number(o.bottom, 1), a[3] = Value::number(o.right, 1);
    a[4] = Value::string(o.title);
    if (o.style) a[8] = Value::integer(*o.style);
    a[12] = o.owner;
    return dialog::make(std::span<const Value>(a));
}

void setClientControl(const Value& window, const Value& control) { windowmakers_local::kSetControl(window, {control}); }

}  // namespace win
