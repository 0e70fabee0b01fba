// _SHOWERROR's window: a grid of the log (date, time, name) above a read-only pane that shows
// the selected entry's text and follows the grid; its print button prints that text.
#include <windows.h>

#include <memory>

#include "app/shell/dialogs.h"
#include "app/shell/errorlog.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"
#include "source/core/controlface.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"

namespace app {

namespace {
namespace errorlogwindow_local {

namespace kit = win::kit;
using rt::Value;

enum Id { kText = 102, kPrint = 201, kExit };
constexpr int kNarrowScreen = 800;

// The two layouts: a screen narrower than 800 pixels gets the small one.
struct Layout {
    int width, height;
    const char* title;
    const char* nameColumn;
    const char* printButton;
};
const Layout kSmall{600, 440, "Registro de Errores del Programa", "Descripcion del error", "&Ver"};
const Layout kLarge{750, 500, "Registro de Errores del programa", "Nombre del error", "&Imprimir"};

// The selected entry's text as stored (code page 850) and as shown.
std::string storedText() { return Table::current().text("TEXTO"); }
std::string entryText() { return oemToAnsiText(storedText()); }

// CR LF line ends for the pane.
std::string paneText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

Value column(const char* heading, const char* expression, bool centred) {
    return win::makeSColumn({.heading = heading, .data = rt::compileBlock(expression), .centred = centred});
}

class ErrorLogWindow : public ErrorLogScreen {
public:
    void browse() override {
        const Layout& L = GetSystemMetrics(SM_CXSCREEN) < kNarrowScreen ? kSmall : kLarge;
        const int w = L.width - 8, h = L.height - 34, gridHeight = h / 2 - 10;
        kit::Dialog d = kit::Dialog::inMemory(L.title, w, h);
        d.font("Arial", 16);
        Value grid;
        kit::Control pane;
        d.onInit([&] {
            grid = win::makeSBrowse(
                {.top = 6, .left = 6, .width = w - 12, .height = gridHeight, .window = d.object(), .alias = "Error"});
            // The grid made its own columns of the fields: the log's three replace them.
            const int64_t own = win::sbrowse::columnCount(grid);
            win::sbrowse::addColumn(grid, column("Fecha", "Fecha", true));
            win::sbrowse::addColumn(grid, column("Hora", "Hora", true));
            win::sbrowse::addColumn(grid, column(L.nameColumn, "Error", false));
            for (int64_t i = 0; i < own; ++i) win::sbrowse::deleteColumn(grid, 1);
            pane = d.add("EDIT", paneText(entryText()), WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                         {6, gridHeight + 12, w - 12, h - gridHeight - 56}, kText);
            pane.colors(RGB(0, 0, 0), RGB(255, 255, 255));
            win::control::onChange(grid, rt::nativeBlock([&](rt::Frame&) {
                if (pane.handle()) pane.setText(paneText(entryText()));
                return Value();
            }));
            d.add("BUTTON", L.printButton, BS_PUSHBUTTON | WS_TABSTOP, {w / 2 - 130, h - 36, 110, 28}, kPrint).onAction([&] {
                printErrorText(grid, storedText());   // converted there
            });
            d.add("BUTTON", "&Salir", BS_PUSHBUTTON | WS_TABSTOP, {w / 2 + 20, h - 36, 110, 28}, kExit)
                .cancel()
                .onAction([&] { d.end(2); });
            win::window::focus(grid);
            return false;
        });
        d.runModal();
    }
};

const ui::ScreenMaker kErrorLog([] { ui::installScreen<ErrorLogScreen>(std::make_unique<ErrorLogWindow>()); });

}  // namespace errorlogwindow_local
}  // namespace

}  // namespace app
