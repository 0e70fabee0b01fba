// The raised or shaded label made from a dialog's template: its copies drawn over nothing, as
// the one made at a position.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <span>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"

namespace raisedlabel_test {

using rt::Value;
namespace kit = win::kit;

constexpr int kLabel = 99;   // the label of the PRUEBA template

// TRSay():ReDefine(nId, bText, oDlg, , nClrText, , , , lShaded, lRaised).
Value redefineLabel(kit::Dialog& d, bool shaded, bool raised) {
    std::vector<Value> args(10);
    args[0] = Value::integer(kLabel);
    args[1] = rt::nativeBlock([](rt::Frame&) { return Value::string("Planilla"); });
    args[2] = d.object();
    args[4] = Value::integer(RGB(0, 0, 0));
    args[8] = Value::logical(shaded);
    args[9] = Value::logical(raised);
    return rt::send(rt::runtime().call("TRSAY"), "ReDefine", std::span<const Value>(args));
}

TEST(RaisedLabel, ARedefinedShadedLabelDrawsItsCopyOverNothing) {
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
    for (bool raised : {false, true}) {
        kit::Dialog d = kit::Dialog::fromResource("PRUEBA");
        Value label = d.adopt(redefineLabel(d, !raised, raised)).object();
        std::set<COLORREF> shown;
        HBRUSH brush = nullptr;
        guitest::GuiScript script;
        script.waitUntil([&] { return d.handle() && IsWindowVisible(d.handle()); }).then([&] {
            HWND h = win::windowOf(label);
            ownerdrawn::pump(100);
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            shown = ownerdrawn::coloursShown(h);
            brush = win::toHandle<HBRUSH>(rt::send(win::getData(label, "oBrush"), "hBrush"));
            d.end(1);
        });
        script.run([&] { d.runModal(); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_EQ(brush, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) << raised;
        EXPECT_TRUE(shown.count(GetSysColor(COLOR_BTNSHADOW))) << raised;   // the copy below right
        EXPECT_TRUE(shown.count(RGB(0, 0, 0))) << raised;                   // the text itself
        if (raised) {
            EXPECT_TRUE(shown.count(GetSysColor(COLOR_BTNHIGHLIGHT)));
        }
    }
}

}  // namespace raisedlabel_test
