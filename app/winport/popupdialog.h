// Small modal dialogs built in code: an empty in-memory template whose controls are created in
// pixels when it initialises. Texts in code page 1252.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "source/winapi/gdi.h"

namespace app::winport {

class PopupDialog {
public:
    // `clientWidth` x `clientHeight` pixels, centred on the screen, owned by the active window.
    PopupDialog(std::string title, int clientWidth, int clientHeight);
    virtual ~PopupDialog() = default;

    // Runs the dialog; the value given to finish(), or `closed` when it was closed otherwise.
    int run(int closed);

protected:
    // Creates the controls and gives one the focus.
    virtual void build() = 0;
    // A command from a control (never IDCANCEL: Escape closes); finish() ends the dialog.
    virtual void command(int id, int code) = 0;

    HWND add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id);
    void finish(int result);
    HWND handle() const { return hwnd_; }

    // The accept and the way-out buttons of the question dialogs (the application's own ids).
    static constexpr int kAcceptId = 400, kCancelId = 401;
    // The accept button (the default one, so Enter presses it) and, unless `cancel` is empty,
    // the way-out button beside it, centred on the row at `y`; the y below them.
    int addAnswerButtons(const std::string& accept, const std::string& cancel, int y);
    // Whether a command is the accept button's click or Enter.
    static bool isAccept(int id, int code) { return (id == kAcceptId && code == BN_CLICKED) || id == IDOK; }

    // A static text wrapped to `w` pixels, as high as its lines need; the y below it.
    int addWrappedText(const std::string& text, int x, int y, int w, int id);
    // A group box holding one radio button per label, ids from `firstId`, the 1-based `choice`
    // checked; the y below it.
    int addRadioGroup(const std::vector<std::string>& labels, int choice, int x, int y, int w, int firstId);
    // The 1-based radio button checked among `count` from `firstId`; 0 when none.
    int checkedRadio(int firstId, size_t count) const;

    // Gives the window that client size, centred on the screen's work area.
    void setClientSize(int w, int h);

private:
    static INT_PTR CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

    std::string title_;
    int width_, height_;
    int closed_ = 0;
    HWND hwnd_ = nullptr;
    win::gdi::Font font_;
};

}  // namespace app::winport
