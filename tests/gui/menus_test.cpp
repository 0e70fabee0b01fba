// Menus without a message loop: the builder, item ids, searches, ending and replacing
// (handles and pictures released once), the save format, the colour functions and the band
// gradient of the coloured menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "source/function/menubands.h"
#include "source/handles.h"
#include "tests/gui/picturetests.h"
#include "tests/runtime/error_capture.h"

namespace {

using rt::Value;

Value num(int64_t n) { return Value::integer(n); }
Value text(const char* s) { return Value::string(s); }
Value call(const char* name, std::initializer_list<Value> args = {}) { return rt::runtime().call(name, args); }
Value data(const Value& o, const char* name) { return win::getData(o, name); }
HMENU hmenu(const Value& menu) { return win::toHandle<HMENU>(data(menu, "hMenu")); }

// MENUADDITEM(cPrompt, cMsg, ..., bAction) with the rest left out.
Value addItem(const char* prompt, Value action = Value()) {
    return call("MENUADDITEM", {text(prompt), text(""), Value(), Value(), action});
}

// A bar with "&Archivo" opening {"&Nuevo", separator, "&Salir"}.
Value buildBar() {
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    addItem("&Archivo");
    call("MENUBEGIN", {Value::logical(false)});
    addItem("&Nuevo", rt::nativeBlock([](rt::Frame&) { return Value(); }));
    addItem("");
    addItem("&Salir");
    call("MENUEND");
    call("MENUEND");
    return bar;
}

UINT entryType(HMENU menu, int pos) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA;
    GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mi);
    EXPECT_EQ(mi.dwItemData, 0u);   // owner-drawn entries carry no pointer
    return mi.fType | mi.fState;
}

TEST(Menus, FirstIdsAndTheBuilderEntersItemsOnlyAtTheEnd) {
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    Value file = addItem("&Archivo");
    EXPECT_EQ(data(file, "nId").asInt64(), 20001);
    EXPECT_EQ(call("LASTITEMPOS").asInt64(), 1);
    EXPECT_EQ(GetMenuItemCount(hmenu(bar)), 0);   // collected, not yet in the menu
    Value inner = call("MENUBEGIN", {Value::logical(false)});
    Value nuevo = addItem("&Nuevo");
    Value sep = addItem("");
    EXPECT_EQ(data(nuevo, "nId").asInt64(), 20002);
    EXPECT_TRUE(call("LASTMENU").identical(inner));
    call("MENUEND");
    EXPECT_TRUE(call("MENUEND").identical(bar));
    EXPECT_TRUE(call("LASTMENU").isNil());
    EXPECT_TRUE(call("LASTITEMPOS").isNil());

    EXPECT_TRUE(data(file, "bAction").identical(inner));
    EXPECT_EQ(GetSubMenu(hmenu(bar), 0), hmenu(inner));
    EXPECT_EQ(entryType(hmenu(bar), 0) & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
    EXPECT_EQ(entryType(hmenu(inner), 1) & (MFT_SEPARATOR | MFT_OWNERDRAW | MFS_GRAYED),
              static_cast<UINT>(MFT_SEPARATOR | MFT_OWNERDRAW | MFS_GRAYED));
    // Pictures: 1 (the owner-drawn column) below the bar, 0 at the bar and for separators.
    EXPECT_EQ(data(file, "hBitmap").asInt64(), 0);
    EXPECT_EQ(data(nuevo, "hBitmap").asInt64(), 1);
    EXPECT_EQ(data(sep, "hBitmap").asInt64(), 0);
    EXPECT_TRUE(data(sep, "lSeparator").asLogical());
    EXPECT_FALSE(rt::runtime().evalBlock(data(sep, "bWhen"), {sep}).asLogical());

    EXPECT_EQ(call("GETMENUSTRING", {data(bar, "hMenu"), num(0), num(MF_BYPOSITION)}).str(), "&Archivo");
    EXPECT_TRUE(call("SEARCHITEM", {data(bar, "aItems"), num(20002)}).identical(nuevo));
    EXPECT_TRUE(call("SEARCHITEM", {data(bar, "aItems"), data(inner, "hMenu")}).identical(file));
    EXPECT_TRUE(call("SEARCHITEM", {data(bar, "aItems"), num(1)}).isNil());
    EXPECT_TRUE(rt::send(bar, "GetSubMenu", {data(inner, "hMenu")}).identical(inner));
    rt::send(bar, "End");
}

TEST(Menus, AddingOrEndingWithoutAnOpenLevelIsALibraryError) {
    rt::testing::ErrorCapture capture;
    addItem("&Suelto");
    call("MENUEND");
    ASSERT_EQ(capture.errors.size(), 2u);
    EXPECT_EQ(capture.last(rt::ErrField::SubSystem).str(), "Lumtrax");
    EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), "MENUEND");
}

TEST(Menus, IdsPast65535StartAgainAfterTheLiveOnes) {
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    Value first = addItem("&Uno");   // 20001 stays live
    call("MENUEND");
    rt::send(call("TMENUITEM"), "_nInitId", {num(65534)});
    Value a = rt::send(call("TMENUITEM"), "New", {text("&A")});
    Value b = rt::send(call("TMENUITEM"), "New", {text("&B")});
    EXPECT_EQ(data(a, "nId").asInt64(), 65535);
    EXPECT_EQ(data(b, "nId").asInt64(), 20002);   // 20001 is the live "&Uno"
    rt::send(bar, "End");
}

TEST(Menus, EndingReleasesHandlesAndPicturesOnceAndLeavesTheLists) {
    const size_t tracked = picturetest::trackerEntries();
    std::vector<HMENU> ended;
    for (int i = 0; i < 1000; ++i) {
        Value bar = buildBar();
        HMENU sub = GetSubMenu(hmenu(bar), 0);
        Value item = call("SEARCHITEM", {data(bar, "aItems"), num(GetMenuItemID(sub, 0))});
        // A picture of its own: released once although the menu's End reaches the item twice.
        HBITMAP picture = CreateBitmap(8, 8, 1, 1, nullptr);
        call("LXADDRESOURCE", {win::handleValue(picture), text("BMP")});
        win::setData(item, "hBitmap", win::handleValue(picture));
        if (i % 100 == 0) ended.push_back(hmenu(bar));
        ended.push_back(sub);
        rt::send(bar, "End");
        EXPECT_EQ(data(item, "hBitmap").asInt64(), 0);
        EXPECT_EQ(data(bar, "hMenu").asInt64(), 0);
    }
    for (HMENU h : ended) EXPECT_FALSE(call("ISMENU", {win::handleValue(h)}).asLogical());
    EXPECT_EQ(picturetest::trackerEntries(), tracked);
    EXPECT_TRUE(rt::send(call("TMENU"), "GetPopup", {win::handleValue(ended.back())}).isNil());
}

}  // namespace
