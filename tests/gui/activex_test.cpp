// TActiveX over the test control of ours (axcontrol.dll, registered for the test's life): the
// container's calls as the control sees them, in order; the events read from the type library;
// properties of every kind both ways; "Navigate" sent as a message of the TActiveX; events with
// their arguments in declared order (an unlisted id as its number); after ACTXEND and Destroy
// nothing forwarded and nothing alive; an unknown ProgID that makes every call do nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/tactivexdata.h"
#include "tests/gui/picturetests.h"
#include "tests/gui/selfregister.h"

namespace activex_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;

constexpr const char* kControl = "Nomina.ControlPrueba";
constexpr const char* kClassId = "{5B0E7A34-3C2D-4E8F-9A61-7D4C2B1E0F11}";

// The control's own record of the calls it received, and its live objects.
HMODULE controlModule() {
    static HMODULE m = LoadLibraryW(L"axcontrol.dll");
    return m;
}
template <class Fn>
Fn controlExport(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(controlModule(), name)));
}
std::string controlLog() {
    auto fn = controlExport<int(WINAPI*)(char*, int)>("ControlLog");
    std::string out(static_cast<size_t>(fn(nullptr, 0)) + 1, '\0');
    fn(out.data(), static_cast<int>(out.size()));
    out.pop_back();
    return out;
}
void clearLog() { controlExport<void(WINAPI*)()>("ControlLogClear")(); }
long liveObjects() { return controlExport<LONG(WINAPI*)()>("ControlLiveObjects")(); }

std::string hex8(HRESULT h) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lX", static_cast<unsigned long>(h));
    return buf;
}

class ActiveXHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registration.ok());
        ASSERT_NE(controlModule(), nullptr);
        clearLog();
        window = picturetest::newShownWindow("ActiveX");
    }
    void TearDown() override {
        DestroyWindow(win::windowOf(window));
        EXPECT_EQ(liveObjects(), 0) << controlLog();
    }
    Value newActiveX(const char* progId) {
        return rt::send(rt::runtime().call("TACTIVEX"), "New", {window, text(progId), num(10), num(20), num(300), num(150)});
    }
    // The events bOnEvent received: {what, args, native block} each.
    Value recordEvents(const Value& ax) {
        Value seen = Value::array();
        rt::send(ax, "_bOnEvent", {rt::nativeBlock([seen](rt::Frame& f) {
                     seen.arr()->items.push_back(Value::array({f.arg(1), f.arg(2), f.arg(3)}));
                     return Value();
                 })});
        return seen;
    }

    guitest::SelfRegistered registration{L"axcontrol.dll"};
    Value window;
};

TEST_F(ActiveXHost, TheContainerCallsComeInOrder) {
    Value ax = newActiveX(kControl);
    // Made a pixel larger than asked, then sized again: the control's place is the size asked.
    const std::string made = "0,0,301,151", rect = "0,0,300,150";
    const std::string expected =
        "creado\n"
        "SetClientSite\n"
        "sitio: si si si si\n"
        "ambiente -1 " + hex8(DISP_E_UNKNOWNNAME) + "\n"
        "InitNew\n"
        "GetGUID\n"
        "FindConnectionPoint\n"
        "Advise 00000000\n"
        "DoVerb -5\n"
        "CanInPlaceActivate 00000000\n"
        "OnInPlaceActivate 00000000\n"
        "GetWindowContext 00000000 marco si documento no " + made + " " + made + " info " +
        std::to_string(sizeof(OLEINPLACEFRAMEINFO)) + " 0 ventana 0\n"
        "DoVerb -1\n"
        "DoVerb -4\n"
        "OnUIActivate 00000000\n"
        "SetObjectRects " + rect + "\n";
    EXPECT_EQ(controlLog(), expected);

    EXPECT_EQ(win::getData(ax, win::ActiveXData::cString).str(), kClassId);
    EXPECT_EQ(call("ACTXSTRING", {text(kControl)}).str(), kClassId);
    const Value host = win::getData(ax, win::ActiveXData::hActiveX);
    EXPECT_NE(host.asHandle(), 0u);
    EXPECT_NE(call("ACTXPDISP", {host}).asHandle(), 0u);
    // The host's window holds the control's window.
    HWND inner = FindWindowExW(win::windowOf(ax), nullptr, L"NominaControlPrueba", nullptr);
    ASSERT_NE(inner, nullptr);
    RECT r{};
    GetClientRect(inner, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 150);

    // The events as the type library lists them.
    const rt::ArrayData* events = win::getData(ax, win::ActiveXData::aEvents).arr();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ(events->items[0].arr()->items[0].str(), "Cambio");
    EXPECT_EQ(events->items[0].arr()->items[1].asInt64(), 10);
    EXPECT_EQ(events->items[1].arr()->items[0].str(), "Navegado");
    EXPECT_EQ(events->items[1].arr()->items[1].asInt64(), 11);

    clearLog();
    call("ACTXSETLOCATION", {host, num(5), num(6), num(105), num(56)});
    EXPECT_EQ(controlLog(), "SetObjectRects 5,6,105,56\n");
}

TEST_F(ActiveXHost, PropertiesGoAndComeBackOfEveryKind) {
    Value ax = newActiveX(kControl);
    const Value date = Value::date(2461000);
    const std::vector<Value> values = {
        text(rt::uiText<u8"Año de nómina: señor Núñez">), Value::number(1234.5, 1), Value::integer(-42), date,
        Value::logical(true), Value::logical(false),
        Value::array({num(1), text("dos"), Value::logical(true)}),
    };
    for (const Value& v : values) {
        rt::send(ax, "SetProp", {text("Valor"), v});
        Value back = rt::send(ax, "GetProp", {text("Valor")});
        if (v.isArray()) {
            ASSERT_TRUE(back.isArray());
            ASSERT_EQ(back.arr()->size(), 3u);
            EXPECT_EQ(back.arr()->items[0].asInt64(), 1);
            EXPECT_EQ(back.arr()->items[1].str(), "dos");
            EXPECT_TRUE(back.arr()->items[2].asLogical());
        } else if (v.isString()) {
            EXPECT_EQ(back.str(), v.str());
        } else if (v.isDate()) {
            ASSERT_TRUE(back.isDate());
            EXPECT_EQ(back.julian(), date.julian());
        } else if (v.isLogical()) {
            ASSERT_TRUE(back.isLogical());
            EXPECT_EQ(back.asLogical(), v.asLogical());
        } else {
            EXPECT_DOUBLE_EQ(back.asDouble(), v.asDouble());
        }
    }
    // "_" + name puts it too, and the name alone reads it: both reach the control.
    rt::send(ax, "_Valor", {text("directo")});
    EXPECT_EQ(rt::send(ax, "Valor").str(), "directo");
    EXPECT_NE(controlLog().find("Valor put 8\nValor get\n"), std::string::npos) << controlLog();
}

TEST_F(ActiveXHost, MethodsAndEventsReachBothSidesInOrder) {
    Value ax = newActiveX(kControl);
    Value seen = recordEvents(ax);
    clearLog();
    // A message the class does not define goes to the control as a method call.
    rt::send(ax, "Navigate", {text(rt::uiText<u8"https://nómina.example/ayuda">)});
    rt::send(ax, "SetProp", {text("Valor"), text("uno")});
    rt::send(ax, "Do", {text("Disparar"), num(7)});
    EXPECT_EQ(controlLog(),
              "Navigate https://nómina.example/ayuda\n"
              "evento 11 00000000\n"
              "Valor put 8\n"
              "Disparar 7\n"
              "evento 10 00000000\n"
              "evento 99 00000000\n");

    const rt::ArrayData* events = seen.arr();
    ASSERT_EQ(events->size(), 3u);
    auto what = [&](size_t i) { return events->items[i].arr()->items[0]; };
    auto args = [&](size_t i) { return events->items[i].arr()->items[1].arr(); };
    EXPECT_EQ(what(0).str(), "Navegado");
    EXPECT_EQ(args(0)->items[0].str(), rt::uiText<u8"https://nómina.example/ayuda">);
    EXPECT_EQ(what(1).str(), "Cambio");
    ASSERT_EQ(args(1)->size(), 3u);   // declared order: valor, n, listo
    EXPECT_EQ(args(1)->items[0].str(), "uno");
    EXPECT_EQ(args(1)->items[1].asInt64(), 7);
    EXPECT_TRUE(args(1)->items[2].asLogical());
    EXPECT_NE(events->items[1].arr()->items[2].asHandle(), 0u);   // the native block's address
    // The id the library does not list comes as its number.
    ASSERT_TRUE(what(2).isNumber());
    EXPECT_EQ(what(2).asInt64(), 99);
    EXPECT_EQ(args(2)->items[0].asInt64(), 7);
}

TEST_F(ActiveXHost, AfterEndNothingIsForwardedAndDestroyReleasesEverything) {
    Value ax = newActiveX(kControl);
    Value seen = recordEvents(ax);
    const Value host = win::getData(ax, win::ActiveXData::hActiveX);
    call("ACTXEND", {host});
    rt::send(ax, "Do", {text("Disparar"), num(1)});
    EXPECT_EQ(seen.arr()->size(), 0u);
    EXPECT_EQ(liveObjects(), 1);

    clearLog();
    DestroyWindow(win::windowOf(ax));
    EXPECT_EQ(controlLog(), "Unadvise 1\nInPlaceDeactivate\nClose\nSetClientSite nulo\ndestruido\n");
    EXPECT_EQ(liveObjects(), 0);
    // The old number is no host any more: every function leaves it alone.
    EXPECT_EQ(call("ACTXPDISP", {host}).asHandle(), 0u);
    call("ACTXSETLOCATION", {host, num(0), num(0), num(10), num(10)});
    call("ACTXEND", {host});
    EXPECT_EQ(win::getData(ax, win::ActiveXData::hActiveX).asHandle(), 0u);
    EXPECT_TRUE(rt::send(ax, "GetProp", {text("Valor")}).isNil());
}

TEST_F(ActiveXHost, TheCoclassGivesTheEventsWithoutTheSecondClassInformation) {
    Value ax = newActiveX("Nomina.ControlPruebaSimple");
    EXPECT_NE(controlLog().find("GetClassInfo\nFindConnectionPoint\nAdvise 00000000\n"), std::string::npos) << controlLog();
    EXPECT_EQ(controlLog().find("GetGUID"), std::string::npos);
    EXPECT_EQ(win::getData(ax, win::ActiveXData::aEvents).arr()->size(), 2u);
    Value seen = recordEvents(ax);
    rt::send(ax, "Navigate", {text("http://a")});
    ASSERT_EQ(seen.arr()->size(), 1u);
    EXPECT_EQ(seen.arr()->items[0].arr()->items[0].str(), "Navegado");
}

TEST_F(ActiveXHost, AnUnknownProgIdMakesCallsThatDoNothing) {
    Value ax = newActiveX("Nomina.NoExiste");
    const Value host = win::getData(ax, win::ActiveXData::hActiveX);
    EXPECT_EQ(call("ACTXPDISP", {host}).asHandle(), 0u);
    EXPECT_EQ(win::getData(ax, win::ActiveXData::cString).str(), "");
    EXPECT_EQ(win::getData(ax, win::ActiveXData::aEvents).arr()->size(), 0u);
    EXPECT_TRUE(rt::send(ax, "Navigate", {text("http://a")}).isNil());
    EXPECT_TRUE(rt::send(ax, "GetProp", {text("Valor")}).isNil());
    EXPECT_TRUE(rt::send(ax, "SetProp", {text("Valor"), num(1)}).isNil());
    EXPECT_TRUE(rt::send(ax, "Do", {text("Disparar"), num(1)}).isNil());
    // Made-up numbers are no hosts.
    EXPECT_EQ(call("ACTXPDISP", {Value::handle(0x12345678)}).asHandle(), 0u);
    EXPECT_TRUE(call("ACTXEVENTS", {text("axcontrol.dll"), Value::handle(0x12345678)}).isNil());
    EXPECT_EQ(controlLog(), "");
}

}  // namespace activex_test
