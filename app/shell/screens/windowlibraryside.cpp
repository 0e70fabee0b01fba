// The window side of the window library's objects and calls the portable logic makes.
#include <windows.h>

#include <memory>

#include "app/shell/screens.h"
#include "app/shell/windowlibrary.h"
#include "source/base/resources.h"
#include "source/core/tdialog.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/tfont.h"
#include "source/handles.h"
#include "source/winapi/shell.h"

namespace app {

namespace {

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
};

const ui::ScreenMaker kWindowLibrary([] { ui::installScreen<ui::WindowLibrary>(std::make_unique<WindowLibrarySide>()); });

}  // namespace

}  // namespace app
