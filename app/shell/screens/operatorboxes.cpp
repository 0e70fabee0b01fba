// The operator's small boxes: who is logged in (USUAACTUAL) and the about box (ACERCADE).
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "app/shell/loginform.h"
#include "app/shell/screens.h"
#include "runtime/runtime.h"
#include "source/core/windowface.h"

#include "source/kit/dialog.h"

namespace {
namespace operatorboxes_local {

namespace kit = win::kit;
using rt::Value;

// None of these bits gives a caption or a system menu, so both boxes open without a title bar and
// the text passed to inMemory is empty.
constexpr DWORD kPopup = WS_POPUP | WS_BORDER | DS_MODALFRAME;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// As a COLORREF this is 0xC0ACAC, that is red 172, green 172, blue 192.
constexpr COLORREF kUserBack = 12627116;
constexpr COLORREF kAboutBack = RGB(255, 255, 225);
constexpr const char* kMaker = "Kestrune Sistemas de Personal";
constexpr const char* kWebAddress = "http://www.kestrune.com";

// An image of the resource library, shared (the system keeps it: nothing to free).
HANDLE libraryImage(const char* name, UINT type) {
    HINSTANCE library = win::resourceModule();
    // With a size of 0 x 0, LR_DEFAULTSIZE gives an icon the system's icon size; a bitmap goes
    // without the flag and so keeps the size it has in the resource.
    return LoadImageA(library, name, type, 0, 0, LR_SHARED | (type == IMAGE_ICON ? LR_DEFAULTSIZE : 0));
}

// The dialog's background brush for its run, given back when it ends.
class Background {
public:
    // The dialog comes first: its object must exist to be given the brush.
    Background(kit::Dialog& d, COLORREF colour)
        : brush_(win::solidBrush(colour)) {
        win::window::useBrush(d.object(), brush_);
    }
    // Declared after the dialog in both methods, a Background is destroyed before it, and only
    // once runModal has returned, so the brush lasts as long as the window paints with it.
    ~Background() { win::release(brush_); }
    // A copy would release the same brush a second time.
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    Value brush_;
};

class OperatorBoxesWindow : public app::OperatorBoxes {
public:
    void showUser(const std::string& line) override {
        kit::Dialog d = kit::Dialog::inMemory("", 359, 159, kPopup);
        Background back(d, kUserBack);
        kit::Control icon = d.add("STATIC", "", WS_CHILD | WS_VISIBLE | SS_ICON, {16, 16, 32, 32}, 110);
        // The label is painted on the dialog's own colour, otherwise its rectangle would stand out
        // from the background.
        d.add("STATIC", line, kLabel, {60, 50, 280, 20}, 101).colors(0, kUserBack);
        d.add("BUTTON", "&OK", kButton, {140, 110, 80, 26}, IDOK).onAction([&] { d.end(1); });
        d.onInit([&] {
            // Sent at the dialog's start, when the control has a window to receive it. STM_SETICON
            // takes the handle in wParam; without the resource the frame stays empty.
            if (HANDLE h = libraryImage("KESTRNSF", IMAGE_ICON)) icon.send(STM_SETICON, reinterpret_cast<WPARAM>(h));
            return true;
        });
        d.runModal();
    }

    void showAbout(const app::AboutForm& form) override {
        kit::Dialog d = kit::Dialog::inMemory("", 327, 200, kPopup);
        Background back(d, kAboutBack);
        kit::Control picture = d.add("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, {12, 12, 96, 64}, 110);
        d.add("STATIC", form.title, kLabel | WS_DLGFRAME, {120, 16, 195, 22}, 101).colors(0, kAboutBack);
        d.add("STATIC", form.version, kLabel | WS_DLGFRAME, {120, 46, 195, 22}, 102).colors(0, kAboutBack);
        d.add("STATIC", kMaker, kLabel, {12, 96, 303, 18}, 103).colors(0, kAboutBack);
        // A static control reports clicks only with SS_NOTIFY, so the action below depends on that
        // style.
        d.add("STATIC", kWebAddress, kLabel | SS_NOTIFY, {12, 118, 303, 18}, 104)
            .colors(RGB(0, 0, 255), kAboutBack)
            .onAction([] { ShellExecuteA(nullptr, "open", kWebAddress, nullptr, nullptr, SW_SHOWNORMAL); });
        d.add("BUTTON", "OK", kButton, {124, 156, 80, 26}, IDOK).onAction([&] { d.end(1); });
        d.onInit([&] {
            // Unlike STM_SETICON above, STM_SETIMAGE wants the kind of image in wParam and the
            // handle in lParam.
            if (HANDLE h = libraryImage("SOLUC02", IMAGE_BITMAP)) picture.send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(h));
            return true;
        });
        d.runModal();
    }
};

const app::ui::ScreenMaker kBoxes([] { app::ui::installScreen<app::OperatorBoxes>(std::make_unique<OperatorBoxesWindow>()); });

}  // namespace operatorboxes_local
}  // namespace
