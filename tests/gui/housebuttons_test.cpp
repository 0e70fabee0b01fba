// The dialogs' common buttons in the house look: a template's owner-drawn buttons (window class
// "TSButton") become the library's owner-drawn button with the pictures of their id and keep
// the template's caption, also those no screen asked for; on a screen they show their picture,
// the caption turns red under the mouse and black again when it leaves, and BM_CLICK presses
// them as it pressed the plain buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "app/shell/constants.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/resources.h"
#include "source/kit/dialog.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/harness.h"
#include "tests/gui/librarypictures.h"

namespace housebuttons_test {

using rt::Value;
using namespace guitest;
namespace kit = win::kit;

// The caption under the mouse.
constexpr COLORREF kRed = RGB(255, 0, 0);

void useRorer() { ASSERT_NE(rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")}).asInt64(), 0); }

std::string dataText(const Value& obj, const char* name) {
    Value v = win::getData(obj, name);
    return v.isString() ? v.str() : std::string();
}

TEST(HouseButtons, TheOwnerDrawnButtonsOfATemplateTakeThePicturesOfTheirId) {
    useRorer();
    struct Case {
        const char* templ;
        int id;
        const char* caption;
        const char* normal;
        const char* pressed;
    };
    const Case cases[] = {
        {"Actu_Const", 400, "&Aceptar", "OK1", "OK2"},     {"Actu_Const", 401, "&Cancelar", "EXIT1", "EXIT2"},
        {"Dlg_Const", 402, "&Salir", "EXIT1", "EXIT2"},    {"Dlg_Const", 410, "&Nuevo", "NUEVO1", "NUEVO2"},
        {"Dlg_Const", 411, "&Modificar", "MODIF1", "MODIF2"}, {"Dlg_Const", 412, "&Borrar", "CUT1", "CUT2"},
        {"Dlg_Const", 413, "&Imprimir", "IMPR1", "IMPR2"},
        {"Tabl_Aux", 410, "&Incluir", "NUEVO1", "NUEVO2"},   // the template's own word stays
    };
    for (const Case& c : cases) {
        kit::Dialog d = kit::Dialog::fromResource(c.templ);
        kit::Control b = d.item(c.id);
        std::string where = std::string(c.templ) + " " + std::to_string(c.id);
        EXPECT_EQ(rt::className(b.object()), "TSBUTTON") << where;
        EXPECT_EQ(dataText(b.object(), "cCaption"), c.caption) << where;
        EXPECT_EQ(dataText(b.object(), "cBitMap1"), c.normal) << where;
        EXPECT_EQ(dataText(b.object(), "cBitMap2"), c.pressed) << where;
        // The pictures are in the library: loaded, not empty pairs.
        const rt::ArrayData* pair = win::getData(b.object(), "hBitMap1").arr();
        EXPECT_TRUE(pair && pair->size() == 2 && pair->items[0].asInt64() != 0) << where;
        EXPECT_EQ(b.id(), c.id) << where;
    }
    // The template's other items stay what they were.
    kit::Dialog d = kit::Dialog::fromResource("Actu_Const");
    EXPECT_EQ(rt::className(d.item(101).object()), "TDLGITEM");
}

TEST(HouseButtons, AButtonNoScreenAskedForIsOwnerDrawnTooAndBmClickPressesTheOther) {
    useRorer();
    kit::Dialog d = kit::Dialog::fromResource("Actu_Const");
    int accepted = 0;
    d.item(400).onAction([&] {
        ++accepted;
        d.end(1);
    });
    std::string cancelClass, cancelPicture, cancelText;
    bool cancelEnabled = false;
    d.onInit([&] {
        kit::Control cancel = d.control(401);
        cancelClass = rt::className(cancel.object());
        cancelPicture = dataText(cancel.object(), "cBitMap1");
        cancelText = textOf(d.itemHandle(401));
        cancelEnabled = IsWindowEnabled(d.itemHandle(401)) != FALSE;
        return true;
    });
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32770", "Adicionar Constante") != nullptr; })
        .then([] { clickButton(GetDlgItem(findWindow(L"#32770", "Adicionar Constante"), 400)); });
    int end = 0;
    script.run([&] { end = d.runModal(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(end, 1);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(cancelClass, "TSBUTTON");
    EXPECT_EQ(cancelPicture, "EXIT1");
    EXPECT_EQ(cancelText, "&Cancelar");
    EXPECT_TRUE(cancelEnabled);
}

// The mouse off a button, far from it.
void mouseOff(HWND button) {
    RECT r{};
    GetClientRect(button, &r);
    SetCursorPos(0, 0);
    PostMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 40, r.bottom + 40));
}

class HouseButtonsOnScreen : public DemoScreensTest {};

TEST_F(HouseButtonsOnScreen, TheConstantFormsButtonsShowTheirPicturesAndTheCaptionRedUnderTheMouse) {
    HWND list = nullptr, form = nullptr, ok = nullptr, cancel = nullptr;
    struct Seen {
        int okNormal = 0, okPressed = 0, red = 0, exitNormal = 0;
    } before, over, after;
    useRorer();
    // Colours only the normal OK picture has, only the pressed one, only the Exit one.
    HMODULE lib = win::resourceModule();
    const std::set<COLORREF> okNormal = librarypictures::ownColours(lib, "OK1", {"OK2", "EXIT1"}),
                             okPressed = librarypictures::ownColours(lib, "OK2", {"OK1", "EXIT1"}),
                             exitNormal = librarypictures::ownColours(lib, "EXIT1", {"OK1", "OK2"});
    ASSERT_FALSE(okNormal.empty());
    ASSERT_FALSE(okPressed.empty());
    ASSERT_FALSE(exitNormal.empty());
    auto pixels = [](HWND h, const std::set<COLORREF>& colours) { return librarypictures::pixelsOnScreen(h, colours); };
    auto look = [&](Seen& s) {
        s.okNormal = pixels(ok, okNormal);
        s.okPressed = pixels(ok, okPressed);
        s.red = pixels(ok, {kRed});
        s.exitNormal = pixels(cancel, exitNormal);
    };
    int colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", "Tabla de Datos Constantes")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = findWindow(L"#32770", "Adicionar Constante")) != nullptr; })
        .then([&] {
            ok = GetDlgItem(form, 400);
            cancel = GetDlgItem(form, 401);
            // The cursor may rest where a button of the dialog came up: off both.
            mouseOff(ok);
            mouseOff(cancel);
        })
        .then([&] { RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); })
        // Each look sampled until the display shows all of it (the caption and the picture
        // are painted apart, and reach the screen some time later).
        .waitUntil([&] {
            look(before);
            return before.okNormal > 0 && before.okPressed == 0 && before.red == 0 && before.exitNormal > 0;
        })
        .then([&] { hoverMiddle(ok); })
        .waitUntil([&] {
            look(over);
            colours = saveShown(form, "housebuttons.bmp");
            return over.okNormal == 0 && over.okPressed > 0 && over.red > 0 && colours > 5;
        })
        .then([&] { mouseOff(ok); })
        .waitUntil([&] {
            look(after);
            return after.okNormal > 0 && after.okPressed == 0 && after.red == 0;
        })
        .then([&] { clickButton(cancel); })
        .waitUntil([] { return findWindow(L"#32770", "Adicionar Constante") == nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    script.run([] { app::constantsScreen(); });
    EXPECT_FALSE(script.timedOut());
    // Normally: the OK picture and the Exit picture, a black caption.
    EXPECT_GT(before.okNormal, 0);
    EXPECT_EQ(before.okPressed, 0);
    EXPECT_EQ(before.red, 0);
    EXPECT_GT(before.exitNormal, 0);
    // Under the mouse: the second picture and a red caption.
    EXPECT_EQ(over.okNormal, 0);
    EXPECT_GT(over.okPressed, 0);
    EXPECT_GT(over.red, 0);
    EXPECT_GT(colours, 5);
    // Left: as before.
    EXPECT_GT(after.okNormal, 0);
    EXPECT_EQ(after.okPressed, 0);
    EXPECT_EQ(after.red, 0);
}

}  // namespace housebuttons_test
