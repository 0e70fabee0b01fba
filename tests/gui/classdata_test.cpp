// The window library's classes reached by slot: a script's subclass keeps the slots, and data
// a class does not declare raises an error naming the class and the data.
#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "tests/runtime/error_capture.h"

namespace classdata_test {

using rt::Value;
using namespace win;

// A bare instance (New would make handles the test does not need).
Value make(const char* cls) { return rt::newObject(rt::runtime().classes.find(cls)); }

// A class as a script would declare it: a control with data of its own.
const rt::ClassDef* scriptControl() {
    static const rt::ClassDef* c = rt::ClassBuilder("TSlotsScriptCtl", {"TControl"}).data("cExtra").data("nTop").build();
    return c;
}

TEST(ClassData, SlotsReachTheDataScriptsSee) {
    Value ctl = rt::newObject(scriptControl());
    setData(ctl, WindowData::cCaption, Value::string("x"));
    setData(ctl, ControlData::lTransparent, Value::logical(true));
    setData(ctl, WindowData::nTop, Value::integer(7));   // redeclared by the subclass: same slot
    EXPECT_EQ(rt::send(ctl, "cCaption").str(), "x");
    EXPECT_TRUE(rt::send(ctl, "lTransparent").asLogical());
    EXPECT_EQ(rt::send(ctl, "nTop").asInt64(), 7);
    rt::send(ctl, "_nLeft", {Value::integer(3)});
    EXPECT_EQ(getData(ctl, WindowData::nLeft).asInt64(), 3);
}

TEST(ClassData, DataTheClassDoesNotDeclareRaisesNamingClassAndData) {
    struct Case { const char* cls; bool write; const char* operation; int subCode; };
    const Case cases[] = {
        {"TFONT", false, "TFONT:HWND", 1004},
        {"TBRUSH", true, "TBRUSH:_CCAPTION", 1005},
        {"TTIMER", false, "TTIMER:HWND", 1004},
    };
    for (const Case& c : cases) {
        Value obj = make(c.cls);
        rt::testing::ErrorCapture capture;
        if (c.write) setData(obj, WindowData::cCaption, Value::string("x"));
        else getData(obj, WindowData::hWnd);
        ASSERT_EQ(capture.errors.size(), 1u) << c.cls;
        EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), c.operation);
        EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), c.subCode);
    }
}

}  // namespace classdata_test
