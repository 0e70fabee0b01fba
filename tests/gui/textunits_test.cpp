// Placement in text units: a fractional row or column is scaled before it is cut to whole
// pixels (a dialog's rows by 15.1 and columns by 7.9, a label's rows by 15 plus 2 and columns
// by 6, a meter's rows by 14 and columns by 8), so 10.2 rows are not taken as 10.
#include <gtest/gtest.h>

#include "source/base/twindowdata.h"
#include "tests/gui/controltests.h"

namespace textunits_test {

using namespace controltest;

Value real(double n) { return Value::number(n, 1); }

struct Placed {
    const char* what;
    Value object;
    int64_t top, left, bottom, right;
};

TEST(TextUnits, FractionalRowsAndColumnsAreScaledBeforeTheyAreCut) {
    Value dlg = make("TDIALOG", "New", 20, {{1, real(5)}, {2, real(5)}, {3, real(10.2)}, {4, real(45)}, {5, text("Unidades")}});
    Value say = make("TSAY", "New", 21, {{1, real(0.2)}, {2, real(0.5)}, {4, dlg}, {13, num(130)}, {14, num(10)}});
    Value meter = make("TMETER", "New", 17, {{1, real(1.0)}, {2, real(0.5)}, {5, dlg}, {6, num(149)}, {7, num(8)}});
    Value pixels = make("TSAY", "New", 21, {{1, real(3.7)}, {2, real(9.9)}, {4, dlg}, {10, yes()}, {13, num(20)}, {14, num(10)}});
    const Placed cases[] = {
        {"dialog 5,5 to 10.2,45", dlg, 75, 39, 154, 355},
        {"label at 0.2,0.5", say, 5, 3, 14, 132},
        {"meter at 1.0,0.5", meter, 14, 4, 21, 152},
        {"label in pixels", pixels, 3, 9, 12, 28},
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(win::getData(c.object, win::WindowData::nTop).asInt64(), c.top);
        EXPECT_EQ(win::getData(c.object, win::WindowData::nLeft).asInt64(), c.left);
        EXPECT_EQ(win::getData(c.object, win::WindowData::nBottom).asInt64(), c.bottom);
        EXPECT_EQ(win::getData(c.object, win::WindowData::nRight).asInt64(), c.right);
    }
}

}  // namespace textunits_test
