// The error dialog over a code-built modal dialog. "&Imprimir" and "&Mas..." run the
// application's printing of the text (IMPERROR) and its log browser (_SHOWERROR); the dialog
// answers the way out chosen: "&Salir" or the close box Exit, "&Reintentar" Retry, "&Omitir" Omit.
#include "app/winport/errordialog.h"

#include "app/shell/errorlog.h"
#include "app/winport/popupdialog.h"
#include "runtime/runtime.h"
#include "source/winapi/wintext.h"

namespace app::winport {

namespace {
namespace errordialog_local {

// Values run on from the last one given: kCalls is 103, kOmit 205 and kIcon 206.
enum Id { kName = 100, kStackLabel, kLogLabel, kCalls, kPrint = 201, kMore, kExit, kRetry, kOmit, kIcon };

class ErrorWindow : public PopupDialog {
public:
    // Only a reference to the caller's data is kept, so `d` has to outlive the window.
    explicit ErrorWindow(const ui::ErrorDialog& d) : PopupDialog(d.title, 470, 330), d_(d) {}

private:
    void build() override {
        add("STATIC", "", SS_ICON, 6, 6, 32, 32, kIcon).send(STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_HAND)));
        add("STATIC", d_.errorName, SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 48, 10, 410, 36, kName);
        add("STATIC", "&Stack List", SS_LEFT, 10, 56, 120, 16, kStackLabel);
        add("STATIC", "\"&Mas...\" visualiza el Registro de Errores", SS_LEFT, 140, 56, 320, 16, kLogLabel);
        win::kit::Control list = add("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                                     10, 76, 450, 190, kCalls);
        // The wide text is a temporary that lives until the end of this statement, long enough for
        // the list box to copy it.
        for (const std::string& line : d_.calls) list.send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(line).c_str()));
        list.send(LB_SETCURSEL, 0);
        const int top = 280, w = 86, h = 26;
        int x = 10;
        // Captures x by reference, so each button made moves the next one 92 pixels right: 10,
        // 102, 194 and so on. When "&Reintentar" is left out, "&Omitir" takes its place at 286 and
        // no gap shows.
        auto button = [&](const char* text, int id, bool enabled) {
            win::kit::Control b = add("BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, x, top, w, h, id);
            b.enable(enabled);
            x += w + 6;
            return b;
        };
        button("&Imprimir", kPrint, true);
        button("&Mas...", kMore, true);
        win::kit::Control exitButton = button("&Salir", kExit, true);
        if (d_.canRetry) button("&Reintentar", kRetry, true);
        if (d_.canDefault) button("&Omitir", kOmit, true);
        // Focus is given after all the buttons exist, and it goes to the way out that every error
        // has.
        exitButton.focus();
    }

    void command(int id, int code) override {
        // The list box has LBS_NOTIFY and reports its selection changes here too; their codes
        // differ from BN_CLICKED and are dropped.
        if (code != BN_CLICKED) return;
        switch (id) {
            case kExit: finish(static_cast<int>(ui::ErrorChoice::Exit)); break;
            case kRetry: finish(static_cast<int>(ui::ErrorChoice::Retry)); break;
            case kOmit: finish(static_cast<int>(ui::ErrorChoice::Omit)); break;
            // Neither this case nor kMore calls finish, so the dialog stays open and a way out can
            // still be chosen afterwards.
            case kPrint: printErrorText(rt::Value(), d_.printText); break;
            case kMore: showErrorLog(); break;
            default: break;
        }
    }

    const ui::ErrorDialog& d_;
};

}  // namespace errordialog_local
}  // namespace

ui::ErrorChoice runErrorDialog(const ui::ErrorDialog& d) {
    using namespace errordialog_local;
    ErrorWindow w(d);
    // The choice travels through the dialog as an int and is cast back here. Exit is handed to run
    // as the answer for a dialog closed without one of its buttons, so closing the box never
    // counts as Retry or Omit.
    return static_cast<ui::ErrorChoice>(w.run(static_cast<int>(ui::ErrorChoice::Exit)));
}

}  // namespace app::winport
