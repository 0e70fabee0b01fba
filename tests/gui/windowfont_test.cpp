// A window's colours, fonts and message-bar text: one count per holder of a shared font or
// brush, and a font the window already had wrapped without being owned.
#include <gtest/gtest.h>

#include <windows.h>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"

namespace windowfont_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;

Value newWindow() { return rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), text("Fuentes")}); }
int64_t countOf(const Value& shared) { return win::getData(shared, "nCount").asInt64(); }

TEST(WindowFont, AWindowHoldsOneCountOfItsFont) {
    Value arial = rt::send(rt::runtime().call("TFONT"), "New", {text("Arial"), num(0), num(-15)});
    HGDIOBJ handle = win::toHandle<HGDIOBJ>(win::getData(arial, "hFont"));
    Value w = newWindow();
    rt::send(w, "SetFont", {arial});
    rt::send(w, "SetFont", {arial});   // the same font again: still one count
    EXPECT_EQ(countOf(arial), 2);
    EXPECT_TRUE(rt::send(w, "GetFont").identical(arial));
    DestroyWindow(win::windowOf(w));
    EXPECT_EQ(countOf(arial), 1);
    rt::send(arial, "End");
    EXPECT_EQ(GetObjectType(handle), 0u);   // the last holder gone: deleted
}

TEST(WindowFont, AFontTheWindowAlreadyHadIsNotOwned) {
    HFONT own = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    Value w = newWindow();
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 80, 20, win::windowOf(w), nullptr, nullptr, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    Value ctl = rt::runtime().call("TWINDOW");
    win::setData(ctl, "hWnd", win::handleValue(edit));
    Value font = rt::send(ctl, "GetFont");
    ASSERT_TRUE(font.isObject());
    EXPECT_EQ(win::getData(font, "hFont").asInt64(), win::handleValue(own).asInt64());
    EXPECT_FALSE(win::getData(font, "lDestroy").asLogical());
    EXPECT_TRUE(win::getData(font, "lBold").asLogical());
    EXPECT_GT(win::getData(ctl, "nChrHeight").asInt64(), 0);
    rt::send(font, "End");
    EXPECT_NE(GetObjectType(own), 0u);   // still the control's
    DestroyWindow(win::windowOf(w));
    DeleteObject(own);
}

TEST(WindowFont, SetColorTakesAColourTextAndABrushWithItsCount) {
    Value w = newWindow();
    Value red = rt::send(rt::runtime().call("TBRUSH"), "New", {Value(), num(255)});
    int64_t before = countOf(red);
    rt::send(w, "SetColor", {num(0), num(255), red});
    EXPECT_EQ(countOf(red), before + 1);
    EXPECT_TRUE(win::getData(w, "oBrush").identical(red));
    EXPECT_EQ(win::getData(w, "nClrPane").asInt64(), 255);
    DestroyWindow(win::windowOf(w));
    EXPECT_EQ(countOf(red), before);
    rt::send(red, "End");
}

TEST(WindowMessage, AWindowWithoutABarAsksItsParent) {
    static std::vector<std::string> shown;
    rt::ClassBuilder b("TTestBar");
    b.data("cMsgDef");
    b.method("SetMsg", [](rt::Frame& f) {
        shown.push_back(f.arg(1).isString() ? f.arg(1).str() : std::string("(nil)"));
        return Value();
    });
    static const rt::ClassDef* barClass = b.build();
    Value parent = newWindow(), bar = rt::newObject(barClass);
    win::setData(parent, "oMsgBar", bar);
    Value child = rt::runtime().call("TWINDOW");
    win::setData(child, "oWnd", parent);
    rt::send(child, "SetMsg", {text("Listo")});
    rt::send(parent, "SetMsg", {text("Por defecto"), Value::logical(true)});
    EXPECT_EQ(shown, std::vector<std::string>{"Listo"});
    EXPECT_EQ(win::getData(bar, "cMsgDef").str(), "Por defecto");
    DestroyWindow(win::windowOf(parent));
}

}  // namespace windowfont_test
