// The password dialog (template LOGIN of RORER.DLL) in its raised double frame: the password is
// a library edit field of ten characters (the template makes it a password field); each press
// of the owner-drawn "&Ingresar" goes to the login's logic, which closes the dialog or has the
// field cleared for another try.
#include <windows.h>

#include <memory>

#include "app/shell/loginform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "runtime/lib/trim.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/paint.h"

namespace {
namespace loginwindow_local {

namespace kit = win::kit;

constexpr int kField = 101;
constexpr int kEnter = 102;
constexpr int kPasswordLength = 10;
// "&Ingresar": yellow (57825) on brick red (4605650), the caption white under the mouse.
const kit::ButtonLook kEnterLook{
    .normal = "", .pressed = "", .text = 57825, .textOver = RGB(255, 255, 255), .face = 4605650};
// Where the dialog stands and its size, in screen pixels: wide enough for the whole title.
constexpr RECT kPlace{230, 367, 582, 470};

// The raised double frame round the dialog's face.
void paintDoubleFrame(HDC dc, HWND dialog) {
    RECT c{};
    GetClientRect(dialog, &c);
    for (int inset : {0, 2})
        win::paint::frame3D(dc, inset, inset, c.right - 1 - inset, c.bottom - 1 - inset, win::paint::Look::Raised);
}

class LoginWindow : public app::LoginScreen {
public:
    bool run(const std::function<app::LoginPress(const std::string&)>& press) override {
        kit::Dialog d = kit::Dialog::fromResource("LOGIN");
        rt::Value typed = app::screens::paddedText("", kPasswordLength);
        kit::Control field = app::screens::getField(d, kField, &typed);
        bool closedByPress = false;
        d.button(kEnter, kEnterLook).onAction([&] {
            app::screens::assignAll({&field});
            if (press(rt::lib::trimmed(typed.str())) == app::LoginPress::Close) {
                closedByPress = true;
                d.end(1);
                return;
            }
            typed = app::screens::paddedText("", kPasswordLength);
            win::window::refresh(field.object());
            field.focus();
            win::getCaretTo(field.object(), 1);   // the next try is typed from the start
        });
        d.onPaint([&](HDC dc) { paintDoubleFrame(dc, d.handle()); });
        d.onInit([&] {
            d.setDefaultButton(kEnter);
            SetWindowPos(d.handle(), nullptr, kPlace.left, kPlace.top, kPlace.right - kPlace.left,
                         kPlace.bottom - kPlace.top, SWP_NOZORDER);
            field.focus();
            return false;
        });
        d.runModal();
        return closedByPress;
    }
};

const app::ui::ScreenMaker kLogin([] { app::ui::installScreen<app::LoginScreen>(std::make_unique<LoginWindow>()); });

}  // namespace loginwindow_local
}  // namespace
