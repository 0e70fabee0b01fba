// The window library's objects and calls that the application's portable logic makes: its
// window side is installed by the Windows program (app/shell/screens/windowlibraryside.cpp) as
// a screen's is (screens.h). Natively none is, and the logic goes without them, as it went
// without the library's functions there.
#pragma once

#include <span>
#include <string>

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
};

// The installed window side, null natively.
WindowLibrary* windowLibrary();

}  // namespace app::ui
