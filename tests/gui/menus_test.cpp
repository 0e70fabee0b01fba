// Menus without a message loop: the builder, item ids, searches, ending and replacing
// (handles and pictures released once), the save format, the colour functions and the band
// gradient of the coloured menus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/graphics/menubands.h"
#include "source/handles.h"
#include "tests/gui/picturetests.h"
#include "tests/runtime/error_capture.h"

namespace menus_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;
Value data(const Value& o, const char* name) { return win::getData(o, name); }
HMENU hmenu(const Value& menu) { return win::toHandle<HMENU>(data(menu, "hMenu")); }

// MENUADDITEM(cPrompt, cMsg, ..., bAction) with the rest left out.
Value addItem(const char* prompt, Value action = Value()) {
    // The action is the fifth argument, after the prompt, the message and two left nil. Callers
    // must have a level open, except where the error itself is being tested.
    return call("MENUADDITEM", {text(prompt), text(""), Value(), Value(), action});
}

// A bar with "&Archivo" opening {"&Nuevo", separator, "&Salir"}.
Value buildBar() {
    // Follows the builder's nesting: the second MENUBEGIN belongs to the item added just before
    // it, and the two MENUEND calls close the inner level and then the outer. The caller gets the
    // bar and has to send it End.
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

// Joins type and state in one value so that a caller can mask both at once; their flags use
// different bits. Each call also checks that the entry carries no item data. TRUE makes the lookup
// go by position.
UINT entryType(HMENU menu, int pos) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA;
    GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mi);
    EXPECT_EQ(mi.dwItemData, 0u);   // owner-drawn entries carry no pointer
    return mi.fType | mi.fState;
}

// Exact ids are expected, so the id counter must be at its start here. The test looks at the
// builder halfway, with levels still open, and again after the last one is closed.
TEST(Menus, FirstIdsAndTheBuilderEntersItemsOnlyAtTheEnd) {
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    Value file = addItem("&Archivo");
    EXPECT_EQ(data(file, "nId").asInt64(), 20001);
    // The position counts from one within the level that is open.
    EXPECT_EQ(call("LASTITEMPOS").asInt64(), 1);
    EXPECT_EQ(GetMenuItemCount(hmenu(bar)), 0);   // collected, not yet in the menu
    Value inner = call("MENUBEGIN", {Value::logical(false)});
    Value nuevo = addItem("&Nuevo");
    Value sep = addItem("");
    EXPECT_EQ(data(nuevo, "nId").asInt64(), 20002);
    // While levels are nested, the innermost open one is the last menu; it goes back to nil when
    // the outermost has been closed.
    EXPECT_TRUE(call("LASTMENU").identical(inner));
    call("MENUEND");
    EXPECT_TRUE(call("MENUEND").identical(bar));
    EXPECT_TRUE(call("LASTMENU").isNil());
    EXPECT_TRUE(call("LASTITEMPOS").isNil());

    // For an item that opens a submenu, bAction holds the menu object in the place where a plain
    // item has its block.
    EXPECT_TRUE(data(file, "bAction").identical(inner));
    EXPECT_EQ(GetSubMenu(hmenu(bar), 0), hmenu(inner));
    EXPECT_EQ(entryType(hmenu(bar), 0) & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
    // MFS_GRAYED is made of two bits, so the masked value is compared with the whole pattern; a
    // test for non-zero would pass with just one of them set.
    EXPECT_EQ(entryType(hmenu(inner), 1) & (MFT_SEPARATOR | MFT_OWNERDRAW | MFS_GRAYED),
              static_cast<UINT>(MFT_SEPARATOR | MFT_OWNERDRAW | MFS_GRAYED));
    // Pictures: 1 (the owner-drawn column) below the bar, 0 at the bar and for separators.
    EXPECT_EQ(data(file, "hBitmap").asInt64(), 0);
    EXPECT_EQ(data(nuevo, "hBitmap").asInt64(), 1);
    EXPECT_EQ(data(sep, "hBitmap").asInt64(), 0);
    EXPECT_TRUE(data(sep, "lSeparator").asLogical());
    EXPECT_FALSE(rt::runtime().evalBlock(data(sep, "bWhen"), {sep}).asLogical());

    EXPECT_EQ(call("GETMENUSTRING", {data(bar, "hMenu"), num(0), num(MF_BYPOSITION)}).str(), "&Archivo");
    // The search goes down into submenus: 20002 is found although "&Nuevo" is one level below the
    // list given. A menu handle finds the item that opens that menu, and an unknown id gives nil.
    EXPECT_TRUE(call("SEARCHITEM", {data(bar, "aItems"), num(20002)}).identical(nuevo));
    EXPECT_TRUE(call("SEARCHITEM", {data(bar, "aItems"), data(inner, "hMenu")}).identical(file));
    EXPECT_TRUE(call("SEARCHITEM", {data(bar, "aItems"), num(1)}).isNil());
    EXPECT_TRUE(rt::send(bar, "GetSubMenu", {data(inner, "hMenu")}).identical(inner));
    rt::send(bar, "End");
}

TEST(Menus, AddingOrEndingWithoutAnOpenLevelIsALibraryError) {
    // The capture has to exist before the calls, so that the errors are recorded and the test goes
    // on to the second one. Two errors are expected, one from each call, the last from MENUEND.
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
    // The next item gets 65535 and the one after it has no higher id to take. Numbering goes back
    // to the low end and passes over 20001, which is still in use, to give 20002.
    rt::send(call("TMENUITEM"), "_nInitId", {num(65534)});
    Value a = rt::send(call("TMENUITEM"), "New", {text("&A")});
    Value b = rt::send(call("TMENUITEM"), "New", {text("&B")});
    EXPECT_EQ(data(a, "nId").asInt64(), 65535);
    EXPECT_EQ(data(b, "nId").asInt64(), 20002);   // 20001 is the live "&Uno"
    rt::send(bar, "End");
}

// Repeats building and ending a thousand times and compares the resource tracker's count before
// and after, so a picture or a handle left behind in each round would add up.
TEST(Menus, EndingReleasesHandlesAndPicturesOnceAndLeavesTheLists) {
    const size_t tracked = picturetest::trackerEntries();
    std::vector<HMENU> ended;
    for (int i = 0; i < 1000; ++i) {
        Value bar = buildBar();
        HMENU sub = GetSubMenu(hmenu(bar), 0);
        // The first entry of the submenu is "&Nuevo"; its id leads from the native menu back to
        // the item object.
        Value item = call("SEARCHITEM", {data(bar, "aItems"), num(GetMenuItemID(sub, 0))});
        // A picture of its own: released once although the menu's End reaches the item twice.
        HBITMAP picture = CreateBitmap(8, 8, 1, 1, nullptr);
        // The picture is entered in the tracker by hand because it was made here, not loaded. That
        // way its release also has to remove the entry for the final count to match.
        call("LXADDRESOURCE", {win::handleValue(picture), text("BMP")});
        win::setData(item, "hBitmap", win::handleValue(picture));
        // The bar's handle is kept in one round out of a hundred and the submenu's in each, which
        // makes 10 + 1000 handles to check.
        if (i % 100 == 0) ended.push_back(hmenu(bar));
        ended.push_back(sub);
        rt::send(bar, "End");
        EXPECT_EQ(data(item, "hBitmap").asInt64(), 0);
        EXPECT_EQ(data(bar, "hMenu").asInt64(), 0);
    }
    // Checked after the last round, when no menu of this test is still alive that could have been
    // given one of the old handle values.
    for (HMENU h : ended) EXPECT_FALSE(call("ISMENU", {win::handleValue(h)}).asLogical());
    EXPECT_EQ(picturetest::trackerEntries(), tracked);
    // The class must also have dropped the ended menu from its own list, or the lookup by handle
    // would still find the object.
    EXPECT_TRUE(rt::send(call("TMENU"), "GetPopup", {win::handleValue(ended.back())}).isNil());
}

}  // namespace menus_test

namespace menus_test {

// A 2 x 2 picture file, 24 bits.
std::string smallBmp() {
    // Builds the file in memory: a header of 14 bytes, an information header of 40 and 16 bytes of
    // pixels, so the pixels start at 54 and the whole is 70 bytes long.
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = 2, ih.biHeight = 2, ih.biPlanes = 1, ih.biBitCount = 24;
    const std::string pixels(16, '\x7f');   // two rows of 6 bytes, each padded to 8
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = static_cast<DWORD>(fh.bfOffBits + pixels.size());
    std::string out(fh.bfSize, '\0');
    // The parts are copied as bytes because the second header starts at offset 14, which is not
    // aligned for its 32-bit members.
    std::memcpy(out.data(), &fh, sizeof fh);
    std::memcpy(out.data() + sizeof fh, &ih, sizeof ih);
    std::memcpy(out.data() + fh.bfOffBits, pixels.data(), pixels.size());
    return out;
}

TEST(Menus, ReplacingReleasesTheOldMenuItemsAndPicture) {
    const size_t tracked = picturetest::trackerEntries();
    // Reset: the old menu is destroyed (New set lSysMenu, but it is no system menu) and its
    // items' pictures released.
    Value bar = buildBar();
    // Both handles are taken before Reset, since afterwards the object holds a new menu and the
    // old values could not be reached through it.
    HMENU old = hmenu(bar), oldSub = GetSubMenu(old, 0);
    rt::send(bar, "Reset");
    EXPECT_FALSE(IsMenu(old));
    EXPECT_FALSE(IsMenu(oldSub));
    EXPECT_TRUE(IsMenu(hmenu(bar)));
    EXPECT_EQ(data(bar, "aItems").arr()->size(), 0u);
    // ReDefine: a new picture replaces the old one, which is released; a failed load keeps it.
    Value menu = rt::send(call("TMENU"), "New", {Value::logical(true)});
    Value item = rt::send(call("TMENUITEM"), "New", {text("&Uno")});
    rt::send(menu, "Add", {item});
    picturetest::writeFile("menu-a.bmp", smallBmp());
    std::vector<Value> args(14);
    // The slots ReDefine reads here are 5 for the picture's file, 7 for the menu and 9 for the
    // item's id. It finds the existing item by that id and returns the same object.
    args[5] = text("menu-a.bmp"), args[7] = menu, args[9] = data(item, "nId");
    Value same = rt::send(call("TMENUITEM"), "ReDefine", std::span<const Value>(args));
    EXPECT_TRUE(same.identical(item));
    const uint64_t first = data(item, "hBitmap").asHandle();
    // In hBitmap 0 means no picture and 1 the owner-drawn column, so a value above 1 shows that a
    // real bitmap was loaded.
    ASSERT_GT(first, 1u);
    // The same file is loaded a second time: the item must hold a new handle, and GetObjectType
    // answers 0 for the old one because it no longer names an object.
    rt::send(call("TMENUITEM"), "ReDefine", std::span<const Value>(args));
    EXPECT_NE(data(item, "hBitmap").asHandle(), first);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(first))), 0u);   // released
    const uint64_t second = data(item, "hBitmap").asHandle();
    // With a file that does not exist the item keeps the picture it had, so the handle must be the
    // same as before the call.
    args[5] = text("no-such-picture.bmp");
    rt::send(call("TMENUITEM"), "ReDefine", std::span<const Value>(args));
    EXPECT_EQ(data(item, "hBitmap").asHandle(), second);
    rt::send(menu, "End");
    rt::send(bar, "End");
    // Ending both menus brings the tracker back to its first count, the picture kept after the
    // failed load included.
    EXPECT_EQ(picturetest::trackerEntries(), tracked);
}

TEST(Menus, DelItemsEndsItemsRebuiltByLoadAndSaveKeepsTheItems) {
    Value menu = rt::send(call("TMENU"), "New", {Value::logical(true)});
    rt::send(menu, "Add", {rt::send(call("TMENUITEM"), "New", {text("&Uno")})});
    rt::send(menu, "Add", {rt::send(call("TMENUITEM"), "New", {text("&Dos")})});
    Value saved = rt::send(menu, "Save");
    ASSERT_TRUE(saved.isString());
    // Load takes what follows the class name, as OREAD hands it.
    const std::string& str = saved.str();
    // The saved text has 5 bytes before the class name and the name takes 5 more, so what Load
    // needs starts at offset 10.
    ASSERT_EQ(str.substr(5, 5), "TMENU");
    Value loaded = rt::send(call("TMENU"), "New", {Value::logical(true)});
    rt::send(loaded, "Load", {Value::string(str.substr(10))});
    const rt::ArrayData* items = data(loaded, "aItems").arr();
    ASSERT_NE(items, nullptr);
    // Stops here unless both items came back, because the next line reads the second one.
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ(rt::send(items->items[1], "cCaption").str(), "&Dos");
    EXPECT_EQ(GetMenuItemCount(hmenu(loaded)), 0);   // loading appends no entries
    rt::send(loaded, "DelItems");                    // the items name no menu: still ends
    EXPECT_EQ(data(loaded, "aItems").arr()->size(), 0u);
    rt::send(loaded, "End");
    rt::send(menu, "End");
}

// An entry that opens a submenu is greyed and lit again by its item, as a plain entry is; its
// neighbours keep their state and the submenu's own items follow it.
TEST(Menus, DisablingAnItemThatOpensASubmenuGreysItsEntry) {
    // The bar has three entries: "&Archivo" and "&Editar" open submenus at positions 0 and 1, and
    // "&Ayuda" at 2 is a plain item. Having both kinds side by side shows that disabling one
    // leaves the others alone.
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    Value file = addItem("&Archivo");
    call("MENUBEGIN", {Value::logical(false)});
    addItem("&Nuevo", rt::nativeBlock([](rt::Frame&) { return Value(); }));
    call("MENUEND");
    Value edit = addItem("&Editar");
    call("MENUBEGIN", {Value::logical(false)});
    Value copy = addItem("&Copiar", rt::nativeBlock([](rt::Frame&) { return Value(); }));
    call("MENUEND");
    Value help = addItem("&Ayuda", rt::nativeBlock([](rt::Frame&) { return Value(); }));
    call("MENUEND");
    // Entries of the bar are read by position, as one that opens a submenu has no command id of
    // its own. For such an entry GetMenuState also returns the number of items in the high byte,
    // so the flag has to be masked out.
    auto greyed = [&](int pos) { return (GetMenuState(hmenu(bar), static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0; };
    // The submenu's handle comes from the menu object held in the item's bAction.
    HMENU inner = hmenu(data(edit, "bAction"));
    auto copyGreyed = [&] {
        return (GetMenuState(inner, static_cast<UINT>(data(copy, "nId").asInt64()), MF_BYCOMMAND) & MF_GRAYED) != 0;
    };

    rt::send(edit, "Disable");
    EXPECT_FALSE(greyed(0));
    EXPECT_TRUE(greyed(1));
    EXPECT_FALSE(greyed(2));
    EXPECT_TRUE(copyGreyed());
    // The other two are greyed before "&Editar" is enabled again, so that the checks after Enable
    // can tell one entry lit from the whole bar lit.
    rt::send(file, "Disable");
    rt::send(help, "Disable");
    EXPECT_TRUE(greyed(0));
    EXPECT_TRUE(greyed(2));
    rt::send(edit, "Enable");
    EXPECT_TRUE(greyed(0));
    EXPECT_FALSE(greyed(1));
    EXPECT_FALSE(copyGreyed());
    rt::send(bar, "End");
}

TEST(Menus, InsertBeyondTheLastItemAddsAndHiliteCountsFromOne) {
    Value menu = rt::send(call("TMENU"), "New", {Value::logical(true)});
    Value a = rt::send(call("TMENUITEM"), "New", {text("&A")});
    Value b = rt::send(call("TMENUITEM"), "New", {text("&B")});
    Value c = rt::send(call("TMENUITEM"), "New", {text("&C")});
    // The order builds up as A, then A B, then C A B. Insert counts from one, so 5 lies past the
    // single item present and 1 means the front.
    rt::send(menu, "Add", {a});
    rt::send(menu, "Insert", {b, num(5)});   // beyond: appended
    rt::send(menu, "Insert", {c, num(1)});   // before "&A"
    EXPECT_EQ(GetMenuItemID(hmenu(menu), 0), static_cast<UINT>(data(c, "nId").asInt64()));
    EXPECT_EQ(GetMenuItemID(hmenu(menu), 2), static_cast<UINT>(data(b, "nId").asInt64()));
    // The object's own list must have the same order as the native menu, which was checked just
    // above through the ids.
    EXPECT_TRUE(data(data(menu, "aItems").arr()->items[0], "cPrompt").str() == "&C");
    rt::send(menu, "End");
}

// A measure structure for an item id, as Windows hands it to the owner.
MEASUREITEMSTRUCT measureOf(UINT id, UINT width = 0) {
    // The structure is both input and output: MENUMEASUREITEM gets its address as a handle and
    // writes width and height into it, so it has to stay in place during the call.
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = id;
    m.itemWidth = width;
    return m;
}

TEST(Menus, MeasuringBarItemsSeparatorsAndItemsWithoutObjects) {
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    Value shortItem = addItem("&?");
    Value wide = addItem("&Liquidaciones");
    Value opener = addItem("&Empresa");   // opens a submenu: measured under the submenu's handle
    call("MENUBEGIN", {Value::logical(false)});
    addItem("&Seleccionar");
    call("MENUEND");
    call("MENUEND");
    MEASUREITEMSTRUCT m{};
    const Value submenu = data(opener, "bAction");
    // Windows identifies an entry that opens a submenu by the submenu's handle. The item id has 32
    // bits, so the handle is cut to its low half before it is passed.
    m = measureOf(static_cast<UINT>(data(submenu, "hMenu").asHandle() & 0xFFFFFFFFu));
    call("MENUMEASUREITEM", {win::handleValue(&m), Value()});
    // The width is that of the prompt without its "&", less 10, and the height is the system's
    // menu bar height.
    EXPECT_EQ(static_cast<int64_t>(m.itemWidth), call("GETTEXTWIDTH", {num(0), text("Empresa")}).asInt64() - 10);
    EXPECT_EQ(m.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)));
    m = measureOf(static_cast<UINT>(data(shortItem, "nId").asInt64()));
    call("MENUMEASUREITEM", {win::handleValue(&m), num(80)});
    // Read as signed, since a one-letter prompt may be narrower than the 10 pixels taken off; an
    // unsigned width would wrap to a huge number, which the upper limit below also catches.
    EXPECT_GE(static_cast<int>(m.itemWidth), 0);   // a short prompt never measures negative
    EXPECT_LT(m.itemWidth, 1000u);
    EXPECT_EQ(m.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)));
    m = measureOf(static_cast<UINT>(data(wide, "nId").asInt64()));
    call("MENUMEASUREITEM", {win::handleValue(&m), num(80)});
    const int64_t textWidth = call("GETTEXTWIDTH", {num(0), text("Liquidaciones")}).asInt64();
    // The proposed width of 80 has no part in the result for a bar item: its own text decides.
    EXPECT_EQ(static_cast<int64_t>(m.itemWidth), textWidth - 10);
    // No item object: the proposed width (else its own) and 22; a separator 6.
    m = measureOf(1234, 57);
    // The id 1234 belongs to no item. The second argument is the proposed width, and nil leaves
    // the structure's own 57 in place; the third says whether the entry is a separator.
    call("MENUMEASUREITEM", {win::handleValue(&m), Value(), Value::logical(false)});
    EXPECT_EQ(m.itemWidth, 57u);
    EXPECT_EQ(m.itemHeight, 22u);
    m = measureOf(1234, 57);
    call("MENUMEASUREITEM", {win::handleValue(&m), num(90), Value::logical(true)});
    EXPECT_EQ(m.itemWidth, 90u);
    EXPECT_EQ(m.itemHeight, 6u);
    rt::send(bar, "End");
}

TEST(MenuColours, LightAndDarkColoursAndHslRoundTrips) {
    struct Case {
        int64_t amount, colour, light;
    };
    // Each channel moves toward 255 by amount / 255 of the distance, to the nearest whole number.
    // With 100, red goes from 10 to 10 + 245 * 100 / 255 = 106, green from 200 to 221.6 and so
    // 222, and blue is already at 255. LIGHTCOLOR takes the amount first, DARKCOLOR the colour.
    for (const Case& c : {Case{0, 0x123456, 0x123456}, Case{255, 0, 0xFFFFFF}, Case{128, 0, 0x808080},
                          Case{100, RGB(10, 200, 255), RGB(106, 222, 255)}, Case{175, RGB(255, 212, 142), RGB(255, 242, 220)}})
        EXPECT_EQ(call("LIGHTCOLOR", {num(c.amount), num(c.colour)}).asInt64(), c.light) << c.amount;
    struct Dark {
        int64_t colour, amount, dark;
    };
    // The amount is taken off each channel and the result is held between 0 and 255: 100 - 48 =
    // 52, and 30 - 48 becomes 0. A negative amount brightens, 10 + 48 = 58 and 240 + 48 held at
    // 255, while a channel at 0 stays at 0.
    for (const Dark& d : {Dark{RGB(100, 0, 30), 48, RGB(52, 0, 0)}, Dark{RGB(240, 0, 10), -48, RGB(255, 0, 58)},
                          Dark{RGB(0, 0, 0), 48, RGB(0, 0, 0)}})
        EXPECT_EQ(call("DARKCOLOR", {num(d.colour), num(d.amount)}).asInt64(), d.dark);
    // Hue, saturation and lightness come back in that order on a scale of 240: pure red has hue 0,
    // full saturation 240 and half lightness 120.
    Value red = call("ARGB2HSL", {num(RGB(255, 0, 0))});
    EXPECT_EQ(red.arr()->items[0].asInt64(), 0);
    EXPECT_EQ(red.arr()->items[1].asInt64(), 240);
    EXPECT_EQ(red.arr()->items[2].asInt64(), 120);
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 128, 255), RGB(12, 200, 34), RGB(240, 240, 240), RGB(0, 0, 0),
                       RGB(255, 212, 142), RGB(90, 60, 200)}) {
        // Going to whole numbers on the 240 scale and back loses a little, so each channel may
        // differ by up to 3.
        const COLORREF back = static_cast<COLORREF>(call("NHSL2RGB", {call("ARGB2HSL", {num(c)})}).asInt64());
        EXPECT_NEAR(GetRValue(back), GetRValue(c), 3) << c;
        EXPECT_NEAR(GetGValue(back), GetGValue(c), 3) << c;
        EXPECT_NEAR(GetBValue(back), GetBValue(c), 3) << c;
    }
}

TEST(MenuColours, BandStepsTruncateAndStopShortOfTheEnd) {
    // The step is 110 / 11 = 10 and there is one band fewer than the divisor, so red runs from 10
    // to 100 and the end colour itself is not reached.
    std::vector<COLORREF> b = win::menuBandColours(RGB(0, 0, 0), RGB(110, 0, 0), 11);   // 10 pixels high
    ASSERT_EQ(b.size(), 10u);
    EXPECT_EQ(b.front(), RGB(10, 0, 0));   // the first band is already one step in
    EXPECT_EQ(b.back(), RGB(100, 0, 0));
    b = win::menuBandColours(RGB(200, 50, 7), RGB(0, 50, 30), 4);   // steps 50, 0, 5 (23 / 4)
    ASSERT_EQ(b.size(), 3u);
    // The third band is three steps in: red 200 - 3 * 50 = 50, green unchanged, blue 7 + 3 * 5 =
    // 22. Blue's step is cut to a whole number, which is why it falls short of an even run to 30.
    EXPECT_EQ(b[2], RGB(50, 50, 22));
    // With a divisor of 1 there are no bands at all, so a caller has to be ready for an empty
    // list.
    EXPECT_TRUE(win::menuBandColours(RGB(0, 0, 0), RGB(255, 255, 255), 1).empty());
}

}  // namespace menus_test

namespace menus_test {

// Adds the four ready-made submenus to one bar and checks titles, sizes and accelerators. The
// counts are those of the items in each submenu's own list, so adding or dropping a standard item
// means changing them here.
TEST(Menus, StandardSubmenusWithTheirTextsAndAccelerators) {
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    rt::send(bar, "AddFile");
    rt::send(bar, "AddEdit");
    rt::send(bar, "AddHelp", {text("Nómina"), text("Acerca de")});
    rt::send(bar, "AddMdi");
    call("MENUEND");
    const rt::ArrayData* items = data(bar, "aItems").arr();
    ASSERT_EQ(items->size(), 4u);
    const char* titles[] = {"&File", "&Edit", "&Help", "&Window"};
    const size_t counts[] = {10, 14, 5, 8};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data(items->items[i], "cPrompt").str(), titles[i]);
        // The submenu is reached through the item's bAction, and the title is printed on failure
        // to tell which of the four has the wrong count.
        EXPECT_EQ(data(data(items->items[i], "bAction"), "aItems").arr()->size(), counts[i]) << titles[i];
    }
    Value file = data(items->items[0], "bAction");
    const rt::ArrayData* fileItems = data(file, "aItems").arr();
    EXPECT_EQ(data(fileItems->items[0], "cPrompt").str(), "&New...\tCtrl+N");
    EXPECT_EQ(data(fileItems->items[9], "cMsg").str(), "Quits this application");
    // The outermost menu holds every accelerator: Ctrl+N for "&New...".
    const rt::ArrayData* keys = data(data(bar, "oAccTable"), "aItems").arr();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->size(), 7u);   // six of the file menu, Ctrl+F of the edit menu
    // An accelerator is an array of the key, the modifier (8 is Ctrl) and the id of the item it
    // runs. The id has to be the one the item got when it was added, or the key would run
    // something else.
    const rt::ArrayData* first = keys->items[0].arr();
    EXPECT_EQ(first->items[0].asInt64(), 'N');
    EXPECT_EQ(first->items[1].asInt64(), 8);
    EXPECT_EQ(first->items[2].asInt64(), data(fileItems->items[0], "nId").asInt64());
    rt::send(bar, "End");
}

TEST(Menus, AMenuBarBackgroundIsReleasedWhenReplaced) {
    Value w = picturetest::newShownWindow("Fondo");
    Value bar = call("MENUBEGIN", {Value::logical(false)});
    addItem("&Archivo");
    call("MENUEND");
    rt::send(w, "SetMenu", {bar});
    HWND h = win::windowOf(w);
    // Asks the window's menu afresh on each call, so it gives the brush in use at that moment.
    // GetMenuInfo needs cbSize filled in before it answers.
    auto background = [&] {
        MENUINFO mi{};
        mi.cbSize = sizeof mi;   // the native size
        mi.fMask = MIM_BACKGROUND;
        GetMenuInfo(GetMenu(h), &mi);
        return mi.hbrBack;
    };
    call("_COLORMENU", {win::handleValue(h), num(RGB(10, 20, 30)), Value::logical(true), text("")});
    HBRUSH first = background();
    ASSERT_NE(first, nullptr);
    // The picture file named here does not exist, and the background is still replaced by a new
    // brush.
    call("_COLORMENU", {win::handleValue(h), num(RGB(30, 20, 10)), Value::logical(false), text("no-such.bmp")});
    EXPECT_NE(background(), first);
    EXPECT_EQ(GetObjectType(first), 0u);   // the replaced brush is gone
    DestroyWindow(h);
}

}  // namespace menus_test

namespace menus_test {

// Builds menu objects from a menu held in a resource library, once as a bar and once as a pop-up,
// and checks that End destroys the native menu along with its submenu. The library has to be
// opened first and stays open for both rounds.
TEST(Menus, AMenuOfTheResourceLibraryBecomesItemsAndEndsWhole) {
    call("SETRESOURCES", {text("RORER.DLL")});
    for (bool popup : {false, true}) {
        Value menu = rt::send(call("TMENU"), "ReDefine", {text("MENUPRUEBA"), Value::logical(popup)});
        // The handles are kept in locals because they are checked again after End, when the object
        // can no longer supply them.
        HMENU h = hmenu(menu), sub = GetSubMenu(h, 0);
        ASSERT_NE(sub, nullptr);
        const rt::ArrayData* items = data(menu, "aItems").arr();
        ASSERT_EQ(items->size(), 1u);
        EXPECT_EQ(data(items->items[0], "cPrompt").str(), "&Archivo");
        EXPECT_FALSE(data(menu, "lSysMenu").asLogical());
        Value inner = data(items->items[0], "bAction");
        const rt::ArrayData* entries = data(inner, "aItems").arr();
        ASSERT_EQ(entries->size(), 3u);
        // Items made from a resource keep the ids written there, 101 here, and do not draw from
        // the running counter that starts at 20001.
        EXPECT_EQ(data(entries->items[0], "nId").asInt64(), 101);
        EXPECT_TRUE(data(entries->items[0], "lActive").asLogical());
        EXPECT_FALSE(data(entries->items[2], "lActive").asLogical());   // GRAYED
        // GetMenuItem looks below the top level: 102 is an entry of the submenu, yet it is found
        // from the outer menu.
        EXPECT_TRUE(rt::send(menu, "GetMenuItem", {num(102)}).identical(entries->items[2]));
        rt::send(menu, "End");
        EXPECT_FALSE(call("ISMENU", {win::handleValue(h)}).asLogical()) << popup;
        EXPECT_FALSE(call("ISMENU", {win::handleValue(sub)}).asLogical()) << popup;
    }
    call("FREERESOURCES");
}

}  // namespace menus_test
