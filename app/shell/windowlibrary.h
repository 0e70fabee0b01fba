// The window library's objects and calls that the application's portable logic makes: its
// window side is installed by the Windows program (app/shell/screens/windowlibraryside.cpp) as
// a screen's is (screens.h). Natively none is, and the logic goes without them, as it went
// without the library's functions there.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app::ui {

class WindowLibrary {
public:
    virtual ~WindowLibrary() = default;
    // TFont():New(newArgs...), TPen():New(newArgs...), TDialog():New().
    virtual rt::Value makeFont(std::span<const rt::Value> newArgs) = 0;
    virtual rt::Value makePen(std::span<const rt::Value> newArgs) = 0;
    virtual rt::Value makeDialog() = 0;
    // FREERESOURCES: the resource libraries loaded are freed.
    virtual void freeResources() = 0;
    // SHELLEXECUTE(owner, verb, file, parameters, folder, show): the shell opens the file.
    virtual void shellExecute(const rt::Value& owner, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& folder, int show) = 0;

    // Windows by handle (a number, 0 for none).
    // FINDWINDOW(nil, title), then WM_SYSCOMMAND SC_CLOSE and WM_CLOSE: the top-level window of
    // exactly that title, if any, asked to close.
    virtual void closeTopWindow(const std::string& title) = 0;
    // GETACTIVEWINDOW().
    virtual rt::Value activeWindow() = 0;
    // The desktop's children in order (GETWINDOW, GETWINDOWTEXT): the first whose title fits;
    // nil when none does.
    virtual rt::Value firstTopWindow(const std::function<bool(const std::string& title)>& fits) = 0;
    // ISICONIC, SHOWWINDOW(SW_RESTORE) and SETFOREGROUNDWINDOW: the window restored when it is an
    // icon, then brought forward.
    virtual void bringForward(const rt::Value& window) = 0;
    // RELEASECAPTURE(): the mouse let go by whichever window held it.
    virtual void releaseCapture() = 0;
    // CGETFILE(filter, title, filterIndex, folder): the file chosen in the open dialog, "" when
    // cancelled; `filter` is "Description|mask|..." pairs, `filterIndex` the pair shown (1 the first).
    virtual std::string chooseFile(const std::string& filter, const std::string& title, int filterIndex,
                                   const std::string& folder) = 0;
    // SYSREFRESH(): the messages waiting handled, so the screen follows a long job.
    virtual void refresh() = 0;

    // The keyboard, the screen and the machine.
    // GETKEYSTATE(nVirtKey): the key held down now.
    virtual bool keyDown(int virtualKey) = 0;
    // GETTEXTWIDTH(0, text): the text's width in pixels on the screen in the system font.
    virtual int textWidth(const std::string& text) = 0;
    // LIGHTCOLOR(amount, colour): each channel moved `amount` 255ths of the way to white.
    virtual int64_t lighterColour(int amount, int64_t colour) = 0;
    // SNDPLAYSOUND(file, SND_ASYNC): whether the sound started.
    virtual bool playSound(const std::string& file) = 0;
    // GETLOCALDRIVES(): the local drives' roots ("C:\\"), upper case.
    virtual std::vector<std::string> localDrives() = 0;
    // SETRESOURCES(name): the resource library loaded as the one screens take resources from;
    // false when it could not be loaded.
    virtual bool setResources(const std::string& name) = 0;
};

// The installed window side, null natively.
WindowLibrary* windowLibrary();

}  // namespace app::ui
