// The dialog kit: a template of RORER.DLL with a control redefined by id and its valid block in
// C++, a dialog built in memory, a modeless run, and the kit's objects being the script's.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/graphics/graphicsstate.h"
#include "source/kit/dialog.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"
#include "tests/runtime/error_capture.h"

namespace dialogkit_test {

using rt::Value;
using namespace guitest;
namespace kit = win::kit;

const std::string kTitle = rt::uiText<u8"Prueba de diálogo">;
// These are the item ids in the PRUEBA template: two fields that follow each other in the Tab
// order, then the accepting and the cancelling button.
constexpr int kName = 101, kOther = 102, kAccept = 400, kCancel = 401;

// The ASSERT needs a function returning void, which this is. When it fails it leaves only this
// helper, and the calling test goes on.
void useRorer() { ASSERT_NE(rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")}).asInt64(), 0); }

TEST(DialogKit, TemplateControlRedefinedByIdKeepsTheFocusUntilItsValidBlockAgrees) {
    useRorer();
    kit::Dialog d = kit::Dialog::fromResource("PRUEBA");
    int checks = 0;
    kit::Control name = d.item(kName);
    // The block captures the control and the counter by reference, so both must live until the
    // dialog has ended. It reads the text at the moment it is asked, and its answer decides
    // whether the focus may leave.
    name.valid([&] {
        ++checks;
        return name.text() == "ok";
    });
    std::string accepted;
    // The text is copied while the window still exists; after the end there is no field left to
    // read from. The number given to end is what runModal returns.
    d.item(kAccept).onAction([&] {
        accepted = name.text();
        d.end(1);
    });
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", kTitle)) != nullptr; })
        .then([&] {
            // The kit's handles are compared with those Windows gives, which shows that the
            // redefined item is the template's own control and not a second one.
            EXPECT_EQ(d.handle(), dlg);
            EXPECT_EQ(name.handle(), GetDlgItem(dlg, kName));
            SetFocus(name.handle());
        })
        .waitUntil([&] { return GetFocus() == name.handle(); })
        .then([&] { postKey(name.handle(), VK_TAB); })   // empty: refused
        .waitUntil([&] { return checks == 1 && GetFocus() == name.handle(); })
        .then([&] {
            // Each character is posted with key code 0, so the text arrives letter by letter. The
            // next step waits for both, as a Tab handled with only "o" in the field would be
            // refused again.
            postKey(name.handle(), 0, L'o');
            postKey(name.handle(), 0, L'k');
        })
        .waitUntil([&] { return name.text() == "ok"; })
        .then([&] { postKey(name.handle(), VK_TAB); })   // agreed: the focus moves on
        .waitUntil([&] { return checks == 2 && GetFocus() == GetDlgItem(dlg, kOther); })
        .then([&] { clickButton(GetDlgItem(dlg, kAccept)); });
    int code = 0;
    script.run([&] { code = d.runModal(); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(accepted, "ok");
    EXPECT_FALSE(IsWindow(dlg));
}

// The field refuses every value and keeps the focus: a click of "&Aceptar" is refused, while
// a click of the Cancel-marked control and Escape end the dialog without asking the field.
TEST(DialogKit, CancelControlAndEscapeEndTheDialogWithoutAskingTheField) {
    useRorer();
    for (bool escape : {false, true}) {
        // Each way of leaving gets a fresh dialog, so the counter and the blocks of the first pass
        // cannot influence the second.
        kit::Dialog d = kit::Dialog::fromResource("PRUEBA");
        int checks = 0;
        kit::Control name = d.item(kName);
        name.valid([&] {
            ++checks;
            return false;
        });
        bool accepted = false;
        d.item(kAccept).onAction([&] { accepted = true; });
        // The mark set by cancel is what lets this button work while the field refuses its value.
        // The accept button lacks it, so its action must never run here.
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        // A click as a hot key gives it: the command alone, the focus left where it is.
        auto commandOf = [&](int id) { PostMessageW(d.handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.itemHandle(id))); };
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", kTitle) != nullptr; })
            .then([&] { name.focus(); })
            .waitUntil([&] { return GetFocus() == name.handle(); })
            .then([&] { commandOf(kAccept); })
            .waitUntil([&] { return checks == 1; })
            .then([&] {
                // The refused command must have had no effect other than asking the field once: no
                // action was run and the focus has not moved.
                EXPECT_FALSE(accepted);
                EXPECT_EQ(GetFocus(), name.handle());
                if (escape) postKey(name.handle(), VK_ESCAPE);
                else commandOf(kCancel);
            });
        int code = 0;
        script.run([&] { code = d.runModal(); });
        EXPECT_EQ(code, 2) << (escape ? "Escape" : "Cancelar");
        // The one check comes from the refused accept. Had Cancel or Escape asked the field too,
        // the count would be 2.
        EXPECT_EQ(checks, 1) << (escape ? "Escape" : "Cancelar");
    }
}

TEST(DialogKit, MissingTemplateRaisesTheDialogErrorAndAnswersItsCode) {
    useRorer();
    rt::testing::ErrorCapture capture;
    kit::Dialog d = kit::Dialog::fromResource("SINPLANTILLA");
    d.item(kName);
    // Neither naming the missing template nor declaring an item raises the error; it comes when
    // the dialog is run. The call still returns, with 65535 and not with a number passed to end.
    EXPECT_EQ(d.runModal(), 65535);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 3);
    EXPECT_NE(capture.last(rt::ErrField::Operation).str().find("Resource: SINPLANTILLA"), std::string::npos);
}

TEST(DialogKit, DialogBuiltInMemoryPlacesItsControlsInPixels) {
    kit::Dialog d = kit::Dialog::inMemory("Kit en memoria", 220, 90);
    d.font("MS Sans Serif", 13);
    // The braces hold left, top, width and height, not right and bottom: the button at {20, 40,
    // 90, 26} is later measured as 90 wide and 26 high.
    d.add("STATIC", "Texto del kit", SS_LEFT, {10, 8, 150, 16}, 310);
    kit::Control done = d.add("BUTTON", "&Listo", WS_TABSTOP | BS_PUSHBUTTON, {20, 40, 90, 26}, 311);
    done.onAction([&] { d.end(5); });
    RECT client{}, placed{};
    std::string label;
    bool fontShared = false;
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", "Kit en memoria") != nullptr; }).then([&] {
        HWND dlg = d.handle();
        GetClientRect(dlg, &client);
        GetWindowRect(done.handle(), &placed);
        // A RECT is passed as two points, which turns both corners from screen to client
        // coordinates in one call. Only then can they be compared with the place given to add.
        MapWindowPoints(HWND_DESKTOP, dlg, reinterpret_cast<POINT*>(&placed), 2);
        label = textOf(GetDlgItem(dlg, 310));
        // The dialog's font is tested for null first, because two controls without a font would
        // otherwise compare equal to it. The measurements are taken before the click, which ends
        // the dialog.
        fontShared = d.fontHandle() && SendMessageW(done.handle(), WM_GETFONT, 0, 0) == reinterpret_cast<LRESULT>(d.fontHandle()) &&
                     SendMessageW(GetDlgItem(dlg, 310), WM_GETFONT, 0, 0) == reinterpret_cast<LRESULT>(d.fontHandle());
        clickButton(done.handle());
    });
    int code = 0;
    script.run([&] { code = d.runModal(); });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(label, "Texto del kit");
    EXPECT_TRUE(fontShared);
    // The size given to inMemory is that of the client area, so the frame and the title bar come
    // on top of the 220 by 90 pixels.
    EXPECT_EQ(client.right, 220);
    EXPECT_EQ(client.bottom, 90);
    EXPECT_EQ(placed.left, 20);
    EXPECT_EQ(placed.top, 40);
    EXPECT_EQ(placed.right - placed.left, 90);
    EXPECT_EQ(placed.bottom - placed.top, 26);
}

TEST(DialogKit, ModelessDialogRunsOnTheMainLoopUntilEnded) {
    useRorer();
    Value main = rt::send(rt::runtime().call("TWINDOW"), "New",
                          {Value::integer(1), Value::integer(1), Value::integer(20), Value::integer(60), Value::string("Principal")});
    kit::Dialog d = kit::Dialog::fromResource("PRUEBA");
    kit::Control other = d.item(kOther);
    bool closedByOwner = false;
    // The same block serves the whole life of the dialog: it refuses while the flag is false and
    // agrees once the owner has raised it.
    d.valid([&] { return closedByOwner; });
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(main)) != 0; })
        .then([&] {
            d.openModeless();
            dlg = d.handle();
            other.focus();
        })
        .waitUntil([&] { return GetFocus() == other.handle(); })
        .then([&] { postKey(other.handle(), 'Z', L'z'); })
        .waitUntil([&] { return other.text() == "z"; })
        .then([&] { PostMessageW(dlg, WM_CLOSE, 0, 0); })   // refused by the valid block
        .then([&] {
            EXPECT_TRUE(IsWindowVisible(dlg));
            // The flag is raised before end is called, so the block agrees if it is asked again.
            // The main window is ended only after the dialog's window has gone.
            closedByOwner = true;
            d.end(1);
        })
        .waitUntil([&] { return !IsWindow(dlg); })
        .then([&] { rt::send(main, "End"); });
    script.run([&] { rt::send(main, "Activate"); });
    EXPECT_EQ(win::getData(d.object(), "nResult").asInt64(), 1);
}

TEST(DialogKit, QuietDialogShowsWithoutTakingActivationAndOnlyItsOwnerClosesIt) {
    Value main = rt::send(rt::runtime().call("TWINDOW"), "New",
                          {Value::integer(1), Value::integer(1), Value::integer(20), Value::integer(60), Value::string("Principal")});
    kit::Dialog d = kit::Dialog::inMemory("", 200, 50, WS_POPUP | WS_BORDER);
    // The block never agrees, so a posted WM_CLOSE can't close the dialog. The owner's call to
    // close does so all the same, without needing the block's consent.
    d.valid([] { return false; });
    d.onInit([&] {
        d.add("STATIC", "Procesando...", SS_LEFT, {10, 10, 180, 16}, 100);
        return false;
    });
    HWND mainWindow = nullptr, quiet = nullptr;
    GuiScript script;
    // The handle is assigned inside the comparison. The second test excludes the moment when
    // neither window exists, where null would equal null and the script would start too early.
    script.waitUntil([&] { return GetActiveWindow() == (mainWindow = win::windowOf(main)) && mainWindow; })
        .then([&] {
            d.openQuiet();
            quiet = d.handle();
            EXPECT_TRUE(IsWindowVisible(quiet));
            EXPECT_EQ(textOf(GetDlgItem(quiet, 100)), "Procesando...");
            EXPECT_EQ(GetActiveWindow(), mainWindow);
            // The message is posted and so handled only after this step has returned; its lack of
            // effect is checked in the next one.
            PostMessageW(quiet, WM_CLOSE, 0, 0);
        })
        .then([&] {
            EXPECT_TRUE(IsWindowVisible(quiet));
            EXPECT_EQ(GetActiveWindow(), mainWindow);
            // The window is destroyed by the time close returns, so it can be checked on the next
            // line without waiting.
            d.close();
            EXPECT_FALSE(IsWindow(quiet));
            rt::send(main, "End");
        });
    script.run([&] { rt::send(main, "Activate"); });
}

TEST(DialogKit, FontsAndBrushesGoBackWhenTheDialogsGo) {
    win::GraphicsState& st = win::graphicsState();
    // The tables may already hold entries of other owners, so the counts at the start serve as the
    // base and only differences are checked.
    const size_t fonts = st.fonts.size(), brushes = st.brushes.size();
    {
        kit::Dialog modal = kit::Dialog::inMemory("Con fuente", 200, 60);
        modal.font("MS Sans Serif", 17);
        modal.add("BUTTON", "&Listo", WS_TABSTOP | BS_PUSHBUTTON, {10, 10, 80, 26}, 300).onAction([&] { modal.end(1); });
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", "Con fuente") != nullptr; }).then([&] {
            EXPECT_EQ(st.fonts.size(), fonts + 1);
            clickButton(modal.itemHandle(300));
        });
        script.run([&] { modal.runModal(); });
    }
    {
        kit::Dialog quiet = kit::Dialog::inMemory("", 200, 40, WS_POPUP | WS_BORDER);
        quiet.font("MS Sans Serif", 17);
        quiet.onInit([&] {
            quiet.add("STATIC", "Espere...", SS_LEFT, {10, 10, 180, 16}, 100).colors(RGB(0, 0, 128), GetSysColor(COLOR_BTNFACE));
            return false;
        });
        quiet.openQuiet();
        // No loop is running here, so the painting is forced to happen within this call, children
        // included. The coloured text has then been drawn and its brush can be counted.
        RedrawWindow(quiet.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(st.brushes.size(), brushes + 1);   // the coloured text's brush
        quiet.close();
    }
    for (bool runs : {false, true}) {   // never run, and run without its template
        kit::Dialog never = runs ? kit::Dialog::fromResource("SINPLANTILLA") : kit::Dialog::inMemory("Nunca", 100, 40);
        never.font("MS Sans Serif", 17);
        never.item(120);
        if (runs) {
            // The capture is needed only for the run without a template, which raises an error.
            // The other dialog is destroyed without ever having been run, and must give its font
            // back too.
            rt::testing::ErrorCapture capture;
            never.runModal();
        }
    }
    // By now each dialog has left its block and been destroyed. A count above the base would mean
    // that one of these paths kept a font or a brush.
    EXPECT_EQ(st.fonts.size(), fonts);
    EXPECT_EQ(st.brushes.size(), brushes);
}

TEST(DialogKit, PaintRunsOnEveryPaintingAfterTheDialogsOwnAndLeavesWithTheDialog) {
    // The dialog is held by a pointer so the test can destroy it at a chosen moment and look at
    // what remains. The script's object is kept separately and survives it.
    auto d = std::make_unique<kit::Dialog>(kit::Dialog::inMemory("Kit pintado", 200, 80));
    const Value dialog = d->object();
    int paints = 0;
    d->onPaint([&](HDC dc) {
        ++paints;
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT square{10, 10, 30, 30};
        FillRect(dc, &square, red);
        DeleteObject(red);
    });
    int before = 0, after = 0;
    COLORREF square = 0, face = 0;
    GuiScript script;
    // The first painting must have happened before the count is noted; otherwise it could fall
    // into the redraw below and spoil the comparison.
    script.waitUntil([&] { return findWindow(L"#32770", "Kit pintado") != nullptr && paints > 0; })
        .then([&] {
            before = paints;
            // The face erased again: the square is still there, so it is drawn after the erase.
            RedrawWindow(d->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            after = paints;
        })
        // Read once the display shows the redraw (some time later).
        .waitUntil([&] {
            win::gdi::WindowContext screen(nullptr);
            // The square covers 10 to 30 in both directions, so (20, 20) lies inside it, while
            // (150, 60) is outside but still within the 200 by 80 client area. Both are turned
            // into screen coordinates, since the pixels are read from the display.
            POINT inSquare{20, 20}, outside{150, 60};
            ClientToScreen(d->handle(), &inSquare);
            ClientToScreen(d->handle(), &outside);
            square = GetPixel(screen, inSquare.x, inSquare.y);
            face = GetPixel(screen, outside.x, outside.y);
            return square == RGB(255, 0, 0) && face == GetSysColor(COLOR_BTNFACE);
        })
        .then([&] { d->end(1); });
    script.run([&] { d->runModal(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(square, RGB(255, 0, 0));
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
    d.reset();
    // The paint block refers to local variables of the C++ side, so it must not stay in an object
    // that outlives the dialog.
    EXPECT_TRUE(win::getData(dialog, "bPainted").isNil());
}

TEST(DialogKit, KitObjectsAreTheScriptsAndItsBlocksLeaveWithTheDialog) {
    Value control;
    {
        std::vector<Value> args = {Value::integer(1), Value::integer(1), Value::integer(8), Value::integer(30), Value::string("De un script")};
        args.resize(20);
        Value made = rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
        // The kit wraps an object the script has already made instead of creating one. No window
        // is opened in this test; the objects alone are compared.
        kit::Dialog d = kit::Dialog::over(made);
        kit::Control c = d.item(120);
        c.valid([] { return false; });
        control = c.object();
        EXPECT_EQ(rt::className(control), "TDLGITEM");
        // Identity is checked and not equality: the entry in the dialog's list must be the very
        // object the kit hands out.
        EXPECT_TRUE(win::getData(made, "aControls").arr()->items.at(0).identical(control));
        EXPECT_FALSE(rt::send(control, "lValid").asLogical());   // the C++ block, run as the script runs it
    }
    // The control outlives the kit's dialog because it is held outside the block. Its valid block
    // has been removed, so lValid falls back to true, where the block would have answered false.
    EXPECT_TRUE(win::getData(control, "bValid").isNil());
    EXPECT_TRUE(rt::send(control, "lValid").asLogical());
}

}  // namespace dialogkit_test
