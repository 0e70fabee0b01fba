// The employee file window: the MDI child "Fichas de Trabajadores" of OWIN with the icon
// "z_gente", a 3D button bar of six 32 x 32 buttons with the "Ordenado por: " and "Ver: " combo
// boxes, and a grid over NMCTATRA (settled employees on their own colour). The child's state
// lives in one object that its blocks share; its close (the bar's "CERRAR", Esc, the close box
// or the frame closing) closes the tables and gives the menu and the toolbar back once.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/payroll/employeefiles.h"
#include "app/shell/globals.h"
#include "runtime/lib/values.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "grid/sbarface.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/dispatch.h"
#include "source/base/objdata.h"
#include "source/controls/controlfaces.h"
#include "source/core/controlface.h"
#include "source/core/tmdichild.h"
#include "source/core/windowface.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/core/tmdichild.h"

namespace app::payroll {

namespace {
namespace employeefileswindow_local {

using rt::Value;

const rt::Selector kSetFocus("SetFocus"), kRefresh("Refresh"), kReset("Reset"), kGoTop("GoTop"), kUpStable("UpStable"), kEnd("End"), kSetControl("SetControl");

constexpr int kChildWidth = 1010, kChildHeight = 520;
constexpr int kComboWidth = 110, kComboHeight = 120;
constexpr const char* kEmployeesAlias = "NMCTATRA";

using rt::lib::num;

// The open window's objects, shared by its blocks.
struct EmployeeWindow {
    std::unique_ptr<EmployeeFiles> files;
    Value child, bar, grid;
    std::vector<Value> combos;
    bool closed = false;

    void refresh() {
        if (!grid.isObject()) return;
        kReset.sendIf(grid);
        kUpStable.sendIf(grid);
        kRefresh.sendIf(grid, {Value::logical(true)});
        kSetFocus.sendIf(grid);
    }
    void toTop() {
        if (!grid.isObject()) return;
        kReset.sendIf(grid);
        kGoTop.sendIf(grid);
        kRefresh.sendIf(grid, {Value::logical(true)});
        kSetFocus.sendIf(grid);
    }
    // Before an action: the tables back when something closed them under the window.
    bool ready() {
        if (closed || !files->ensureOpen()) return false;
        return true;
    }
    void edit() {
        if (!ready() || !files->hasRows()) return;
        files->runForm("M");
        if (!closed) refresh();
    }
    // Once, whichever way the window goes.
    void close() {
        if (closed) return;
        closed = true;
        files->close();
        // The blocks hold this state: taken back so nothing runs on a closed window.
        if (child.isObject()) {
            win::onPostEnd(child, Value());
            win::window::onPainted(child, Value());
        }
        if (grid.isObject()) {
            win::window::onKeyDown(grid, Value());
            win::window::onDoubleClick(grid, Value());
        }
        for (const Value& c : combos) win::control::onChange(c, Value());
    }
};

using Shared = std::shared_ptr<EmployeeWindow>;

// The close box and Ctrl+F4 go through the child's End as "CERRAR" does; a child destroyed
// any other way still gives everything back.
LRESULT CALLBACK childProc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data) {
    auto* held = reinterpret_cast<Shared*>(data);
    if (msg == WM_CLOSE) {
        // A copy: the window's state goes with the window while End destroys it.
        Value child = (*held)->child;
        win::guarded([&] { return kEnd(child); });
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        win::guarded([&] {
            (*held)->close();
            return Value();
        });
        RemoveWindowSubclass(h, childProc, id);
        delete held;
    }
    return DefSubclassProc(h, msg, w, l);
}

struct BarButton {
    const char* bitmap;
    const char* message;
    const char* tip;
    std::function<void(EmployeeWindow&)> action;
};

const std::vector<BarButton>& barButtons() {
    static const std::vector<BarButton> buttons{
        {"NUEVO", "Crea la Ficha de un nuevo Trabajador", "Nueva ficha",
         [](EmployeeWindow& w) {
             if (!w.ready()) return;
             w.files->runForm("I");
             if (!w.closed) w.refresh();
         }},
        {"EDITAR", "Modifica la Ficha de un Trabajador existente", "Modificar ficha", [](EmployeeWindow& w) { w.edit(); }},
        {"BORRAR", "Elimina la Ficha de un Trabajador", "Borrar ficha",
         [](EmployeeWindow& w) {
             if (!w.ready()) return;
             w.files->runForm("B");
             if (!w.closed) w.refresh();
         }},
        {"BUSCAR", rt::uiText<u8"Busca la Ficha de un Trabajador por código o nombre">, "Buscar",
         [](EmployeeWindow& w) {
             if (!w.ready()) return;
             searchEmployeeFiles();
             if (w.closed) return;   // closed while its dialog or message was up
             w.files->restoreOrder();
             w.refresh();
         }},
        {"IMPRIMIR", "Imprime la Ficha de un Trabajador", "Imprimir",
         [](EmployeeWindow& w) {
             if (!w.ready()) return;
             w.files->print(w.grid);
             if (!w.closed) w.refresh();
         }},
        {"CERRAR", "Cierra el control de fichas de trabajadores", "Cerrar control de fichas",
         [](EmployeeWindow& w) { kEnd(w.child); }},
    };
    return buttons;
}

class EmployeeFilesWindow : public EmployeeFilesScreen {
public:
    void show(std::unique_ptr<EmployeeFiles> files) override {
        auto w = std::make_shared<EmployeeWindow>();
        w->files = std::move(files);
        w->child = makeChild();
        makeBar(w);
        w->grid = makeGrid(w);
        kSetControl(w->child, {w->grid});
        std::weak_ptr<EmployeeWindow> weak = w;
        win::onPostEnd(w->child, win::kit::voidBlock([weak] {
            if (auto s = weak.lock()) s->close();
        }));
        win::window::onPainted(w->child, win::kit::voidBlock([] { lockToolbarForEmployeeFiles(); }));
        SetWindowSubclass(win::windowOf(w->child), childProc, 1, reinterpret_cast<DWORD_PTR>(new Shared(w)));
        win::window::activate(w->child);
        win::window::focus(w->grid);
    }

private:
    static Value makeChild() {
        return win::makeMdiChild({.top = 0,
                                  .left = 0,
                                  .bottom = kChildHeight,
                                  .right = kChildWidth,
                                  .pixels = true,
                                  .title = kEmployeeFilesTitle,
                                  .frame = pub::OWIN.get(),
                                  .icon = win::iconFromResource("z_gente")});
    }

    static void makeBar(const Shared& w) {
        w->bar = win::makeButtonBar({.window = w->child,
                                     .buttonWidth = kEmployeeBarButton,
                                     .buttonHeight = kEmployeeBarButton,
                                     .threeD = true,
                                     .side = "TOP"});
        Value brush = pub::OBRUSHBAR.get();
        if (brush.isObject()) win::window::setBrush(w->bar, brush);
        std::weak_ptr<EmployeeWindow> weak = w;
        for (const BarButton& b : barButtons())
            win::addBarButton({.bar = w->bar,
                               .bitmaps = {b.bitmap},   // the resource library's
                               .action = win::kit::voidBlock([weak, action = b.action] {
                                   if (auto s = weak.lock(); s && !s->closed) action(*s);
                               }),
                               .toolTip = b.tip,
                               .brush = brush.isObject() ? brush : Value(),
                               .message = b.message});
        const int left = 9 + 6 * (kEmployeeBarButton + 2) + 30;
        addChoice(w, "Ordenado por: ", left, 100, employeeOrderChoices(),
                  [](EmployeeWindow& s, int n) { s.files->chooseOrder(n); });
        addChoice(w, "Ver: ", left + 230, 32, employeeViewChoices(), [](EmployeeWindow& s, int n) { s.files->chooseView(n); });
    }

    // A label and a combo box on the bar; choosing runs `chosen` with the 0-based choice and
    // shows the list from its first row.
    static void addChoice(const Shared& w, const char* label, int left, int labelWidth, const std::vector<std::string>& choices,
                          std::function<void(EmployeeWindow&, int)> chosen) {
        win::makeSay({.row = 10,
                      .col = static_cast<double>(left),
                      .text = rt::nativeBlock([text = std::string(label)](rt::Frame&) { return Value::string(text); }),
                      .window = w->bar,
                      .width = labelWidth,
                      .height = 16,
                      .transparent = true});
        auto current = std::make_shared<std::string>(choices.front());
        std::weak_ptr<EmployeeWindow> weak = w;
        w->combos.push_back(win::makeComboBox({.row = 7,
                                               .col = left + labelWidth + 2,
                                               .width = kComboWidth,
                                               .height = kComboHeight,
                                               .value = rt::nativeBlock([current](rt::Frame& f) {
                                                   if (f.count() > 0 && f.arg(1).isString()) *current = f.arg(1).str();
                                                   return Value::string(*current);
                                               }),
                                               .items = choices,
                                               .window = w->bar,
                                               .change = win::kit::voidBlock([weak, current, choices, chosen = std::move(chosen)] {
                                                   auto s = weak.lock();
                                                   if (!s || !s->ready()) return;
                                                   int n = 0;
                                                   for (size_t i = 0; i < choices.size(); ++i)
                                                       if (choices[i] == *current) n = static_cast<int>(i);
                                                   chosen(*s, n);
                                                   s->toTop();
                                               })}));
    }

    static Value makeGrid(const Shared& w) {
        Value grid = win::makeSBrowse(
            {.top = 0, .left = 0, .width = kChildWidth - 10, .height = kChildHeight - 80, .window = w->child, .alias = kEmployeesAlias});
        win::sbrowse::setColours(grid, 0, kEmployeeRowColour);
        // The grid made its own columns of the fields: the list's replace them.
        const int64_t own = win::sbrowse::columnCount(grid);
        for (int64_t i = 0; i < own; ++i) win::sbrowse::deleteColumn(grid, 1);
        // The cells read the table by its alias and only while it is open: a paint may come
        // after something else closed every table under the window, or after they were opened
        // again in another work area.
        Value colour = rt::nativeBlock([](rt::Frame&) {
            Table t = Table::byAlias(kEmployeesAlias);
            return Value::integer(employeeRowColour(t.isOpen() && !t.eof() ? t.text("COND_EMP") : std::string()));
        });
        const auto& columns = employeeColumns();
        for (size_t i = 0; i < columns.size(); ++i) {
            Value column = win::makeSColumn({.heading = columns[i].heading,
                                             .data = rt::nativeBlock([i](rt::Frame&) {
                                                 Table t = Table::byAlias(kEmployeesAlias);
                                                 return Value::string(t.isOpen() && !t.eof() ? employeeCell(t, i) : std::string());
                                             }),
                                             .text = num(0),
                                             .background = colour,
                                             .width = columns[i].width,
                                             .grid = grid});
            win::sbrowse::addColumn(grid, column);
        }
        std::weak_ptr<EmployeeWindow> weak = w;
        win::window::onKeyDown(grid, rt::nativeBlock([weak](rt::Frame& f) -> Value {
            auto s = weak.lock();
            if (s && !s->closed && f.arg(1).isNumber() && f.arg(1).asInt64() == VK_RETURN) s->edit();
            return Value();
        }));
        win::window::onDoubleClick(grid, win::kit::voidBlock([weak] {
            if (auto s = weak.lock(); s && !s->closed) s->edit();
        }));
        return grid;
    }
};

const ui::ScreenMaker kEmployeeFiles([] { ui::installScreen<EmployeeFilesScreen>(std::make_unique<EmployeeFilesWindow>()); });

}  // namespace employeefileswindow_local
}  // namespace

}  // namespace app::payroll
