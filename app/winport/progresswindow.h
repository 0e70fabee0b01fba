// The modeless wait message and progress meter: a small window with a text line and, for the
// meter, a progress bar. It paints at once on every change, so it shows while a long process
// keeps the message loop away; it cannot be closed by the operator, only by its owner.
#pragma once

#include <windows.h>

#include <string>

#include "source/winapi/gdi.h"

namespace app::winport {

class ProgressWindow {
public:
    enum class Kind { Wait, Meter };
    // Texts in code page 1252; the title only for the meter.
    ProgressWindow(Kind kind, const std::string& title, const std::string& text, int total);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setText(const std::string& text);
    void setProgress(int done, int total);
    HWND handle() const { return hwnd_; }

    static constexpr int kTextId = 100, kBarId = 101;

private:
    static INT_PTR CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    HWND add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id);

    HWND hwnd_ = nullptr;
    win::gdi::Font font_;
    int total_ = -1;
};

}  // namespace app::winport
