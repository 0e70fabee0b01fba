// The screens' face of TSay and TIcon: the named options laid out as their New take them.
#include "source/controls/controlfaces.h"

#include <span>
#include <vector>

#include "source/controls/tsay.h"
#include "source/controls/ticon.h"

namespace win {

using rt::Value;

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, lBorder, lPixel, nClrText,
//     nClrBack, nWidth, nHeight, ...)
Value makeSay(const SayOptions& o) {
    std::vector<Value> a(21);
    a[0] = Value::number(o.row, 1), a[1] = Value::integer(o.col);
    a[2] = o.text;
    a[3] = o.window;
    a[5] = o.font;
    a[6] = Value::logical(o.centred);
    a[9] = Value::logical(true);   // pixels
    a[10] = Value::integer(o.textColour), a[11] = Value::integer(o.backColour);
    a[12] = Value::integer(o.width), a[13] = Value::integer(o.height);
    return tsay::make(a);
}

// New(nRow, nCol, cResName, ...)
Value iconFromResource(const std::string& name) { return ticon::make({Value(), Value(), Value::string(name)}); }

}  // namespace win
