// Small modal dialogs built in code: an empty in-memory template whose controls are created in
// pixels when it initialises. Texts in code page 1252.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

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

private:
    static INT_PTR CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

    std::string title_;
    int width_, height_;
    int closed_ = 0;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace app::winport
