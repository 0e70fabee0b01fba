// The modeless wait message and progress meter: a small window with a text line and, for the
// meter, a progress bar. It paints at once on every change, so it shows while a long process
// keeps the message loop away; it cannot be closed by the operator, only by its owner.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "source/kit/dialog.h"

namespace app::winport {

class ProgressWindow {
public:
    enum class Kind { Wait, Meter };
    // Texts in code page 1252; the title only for the meter.
    ProgressWindow(Kind kind, const std::string& title, const std::string& text, int total);
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setText(const std::string& text);
    void setProgress(int done, int total);
    HWND handle() const { return dialog_.handle(); }

    static constexpr int kTextId = 100, kBarId = 101;

private:
    win::kit::Dialog dialog_;   // destroyed with this window, also when its owner went first
    int total_ = -1;
};

// A dialog's background from a brush of the resource library ("Degrade1", "FondoB1", ...).
void paintWithResourceBrush(const win::kit::Dialog& d, const char* name);

// Opens `d` without taking the focus, runs `work` and closes the dialog when `work` returns or
// throws; the operator cannot close it meanwhile.
void showWhileWorking(win::kit::Dialog& d, const std::function<void()>& work);

}  // namespace app::winport
