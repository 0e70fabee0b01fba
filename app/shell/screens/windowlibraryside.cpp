// The window side of the window library's objects and calls the portable logic makes.
#include <windows.h>

#include <mmsystem.h>

#include <memory>

#include "app/shell/screens.h"
#include "app/shell/windowlibrary.h"
#include "source/base/resources.h"
#include "source/core/commondialogs.h"
#include "source/core/messageloop.h"
#include "source/core/tdialog.h"
#include "source/core/windowfuncs.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/textmeasure.h"
#include "source/graphics/tfont.h"
#include "source/handles.h"
#include "source/winapi/colourmath.h"
#include "source/winapi/drives.h"
#include "source/winapi/shell.h"
#include "source/winapi/wintext.h"

namespace app {

namespace {

// Carries the portable logic's requests to the window system, converting window handles to and
// from runtime values and ANSI text to wide text on the way. It keeps no state of its own; what
// setResources changes is held by the library, not by this object.
class WindowLibrarySide final : public ui::WindowLibrary {
public:
    rt::Value makeFont(std::span<const rt::Value> newArgs) override { return win::font::make(newArgs); }
    rt::Value makePen(std::span<const rt::Value> newArgs) override { return win::pen::make(newArgs); }
    rt::Value makeDialog() override { return win::dialog::make({}); }
    void freeResources() override { win::freeResourceLibraries(); }
    void shellExecute(const rt::Value& owner, const std::string& verb, const std::string& file,
                      const std::string& parameters, const std::string& folder, int show) override {
        win::shell::execute(win::toHwnd(owner), verb, file, parameters, folder, show);
    }

    void closeTopWindow(const std::string& title) override {
        // With no class name given, the title alone decides, and it must match as a whole, not in
        // part.
        HWND open = FindWindowW(nullptr, win::wideFromAnsi(title).c_str());
        if (!open) return;
        // The close command goes first, as if chosen from the window's system menu. SendMessage
        // waits until it is handled, so the check below can tell whether the window is already
        // gone, and WM_CLOSE follows only if it is still there.
        SendMessageW(open, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (IsWindow(open)) SendMessageW(open, WM_CLOSE, 0, 0);
    }
    // GetActiveWindow looks at the calling thread's windows, so a window of another program in
    // front gives a null handle here.
    rt::Value activeWindow() override { return win::handleValue(GetActiveWindow()); }
    rt::Value firstTopWindow(const std::function<bool(const std::string& title)>& fits) override {
        // The desktop's first child is the topmost window, and each step goes one lower in the
        // stacking order, so the match returned is the uppermost one. Untitled and hidden windows
        // are offered to `fits` too; nil means none was accepted.
        HWND h = GetWindow(GetDesktopWindow(), GW_CHILD);
        for (int guard = 0; h && guard < kMostTopWindows; ++guard) {
            if (fits(win::textOfWindow(h))) return win::handleValue(h);
            h = GetWindow(h, GW_HWNDNEXT);
        }
        return rt::Value();
    }
    void bringForward(const rt::Value& window) override {
        HWND h = win::toHwnd(window);
        // Only a minimised window is restored, so a maximised one keeps its size. A handle whose
        // window has been destroyed is left alone by both steps.
        if (IsIconic(h) && IsWindow(h)) ShowWindow(h, SW_RESTORE);
        if (IsWindow(h)) SetForegroundWindow(h);
    }
    void releaseCapture() override { ReleaseCapture(); }
    std::string chooseFile(const std::string& filter, const std::string& title, int filterIndex,
                           const std::string& folder) override {
        return win::chooseFile({.filterOrName = filter, .title = title, .filterIndex = filterIndex, .folder = folder});
    }
    void refresh() override { win::sysRefresh(); }

    // The high bit of the 16-bit state means the key is down and makes the number negative. A
    // toggle key that is on but not pressed gives 1, so the result is false.
    bool keyDown(int virtualKey) override { return GetKeyState(virtualKey) < 0; }
    int textWidth(const std::string& text) override { return win::screenTextWidth(text); }
    int64_t lighterColour(int amount, int64_t colour) override {
        return win::colour::towardsWhite(amount, static_cast<COLORREF>(colour));
    }
    bool playSound(const std::string& file) override {
        // SND_ASYNC returns as soon as playing starts, so the result does not tell that the sound
        // was heard to its end.
        return sndPlaySoundW(win::wideFromAnsi(file).c_str(), SND_ASYNC) != 0;
    }
    std::vector<std::string> localDrives() override { return win::driveRoots(win::logicalDriveStrings()); }
    bool setResources(const std::string& name) override {
        HMODULE loaded = win::loadResourceLibrary(name);
        // The module is set even when loading failed, so null then replaces the earlier one and
        // the false result is the caller's sign of it.
        win::setResourceModule(loaded);
        return loaded != nullptr;
    }

private:
    static constexpr int kMostTopWindows = 100000;   // a list that changes while walked still ends
};

const ui::ScreenMaker kWindowLibrary([] { ui::installScreen<ui::WindowLibrary>(std::make_unique<WindowLibrarySide>()); });

}  // namespace

}  // namespace app
