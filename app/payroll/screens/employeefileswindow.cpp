// The employee file window: the MDI child "Fichas de Trabajadores" of OWIN with the icon
// "z_gente", a 3D button bar of six 32 x 32 buttons with the "Ordenado por: " and "Ver: " combo
// boxes, and a grid over NMCTATRA (settled employees on their own colour). The child's state
// lives in one object that its blocks share; its close (the bar's "CERRAR", Esc, the close box
// or the frame closing) closes the tables and gives the menu and the toolbar back once.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/payroll/employeefiles.h"
#include "app/shell/globals.h"
#include "runtime/lib/values.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/dispatch.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "grid/gridlib.h"
#include "source/controls/ticon.h"
#include "source/core/tmdichild.h"
#include "source/controls/tsay.h"
#include "source/controls/tcombobox.h"

namespace app::payroll {

namespace {
namespace employeefileswindow_local {

using rt::Value;

const rt::Selector kNew("New"), kSetColor("SetColor"), kAddColumn("AddColumn"), kDelColumn("DelColumn"),
    kColCount("nColCount"), kSetFocus("SetFocus"), kRefresh("Refresh"), kReset("Reset"), kGoTop("GoTop"),
    kUpStable("UpStable"), kSetBrush("SetBrush"), kEnd("End"), kSetControl("SetControl"), kActivate("Activate");

constexpr int kChildWidth = 1010, kChildHeight = 520;
constexpr int kComboWidth = 110, kComboHeight = 120;

using rt::lib::call;
using rt::lib::text;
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
    void edit() {
        if (!files->hasRows()) return;
        files->runForm("M");
        refresh();
    }
    // Once, whichever way the window goes.
    void close() {
        if (closed) return;
        closed = true;
        files->close();
        // The blocks hold this state: taken back so nothing runs on a closed window.
        if (child.isObject())
            for (const char* b : {"_bPostEnd", "_bPainted"}) rt::send(child, b, {Value()});
        if (grid.isObject())
            for (const char* b : {"_bKeyDown", "_bLDblClick"}) rt::send(grid, b, {Value()});
        for (Value& c : combos) app::sel::assign_bChange(c, {Value()});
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
             w.files->runForm("I");
             w.refresh();
         }},
        {"EDITAR", "Modifica la Ficha de un Trabajador existente", "Modificar ficha", [](EmployeeWindow& w) { w.edit(); }},
        {"BORRAR", "Elimina la Ficha de un Trabajador", "Borrar ficha",
         [](EmployeeWindow& w) {
             w.files->runForm("B");
             w.refresh();
         }},
        {"BUSCAR", rt::uiText<u8"Busca la Ficha de un Trabajador por código o nombre">, "Buscar",
         [](EmployeeWindow& w) {
             searchEmployeeFiles();
             w.files->restoreOrder();
             w.refresh();
         }},
        {"IMPRIMIR", "Imprime la Ficha de un Trabajador", "Imprimir",
         [](EmployeeWindow& w) {
             w.files->print(w.grid);
             w.refresh();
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
        app::sel::assign_bPostEnd(w->child, {win::kit::voidBlock([weak] {
                     if (auto s = weak.lock()) s->close();
                 })});
        app::sel::assign_bPainted(w->child, {win::kit::voidBlock([] { lockToolbarForEmployeeFiles(); })});
        SetWindowSubclass(win::windowOf(w->child), childProc, 1, reinterpret_cast<DWORD_PTR>(new Shared(w)));
        kActivate(w->child);
        kSetFocus(w->grid);
    }

private:
    static Value makeChild() {
        std::vector<Value> a(23);
        a[0] = num(0), a[1] = num(0), a[2] = num(kChildHeight), a[3] = num(kChildWidth);
        a[4] = text(kEmployeeFilesTitle);
        a[7] = pub::OWIN.get();
        a[8] = win::ticon::make({Value(), Value(), text("z_gente")});
        a[14] = Value::logical(true);
        return win::tmdichild::make(a);
    }

    static void makeBar(const Shared& w) {
        std::vector<Value> barArgs(12);
        barArgs[0] = w->child, barArgs[1] = num(kEmployeeBarButton), barArgs[2] = num(kEmployeeBarButton);
        barArgs[3] = Value::logical(true), barArgs[4] = text("TOP");
        w->bar = kNew(win::newTSBar(), std::span<const Value>(barArgs));
        Value brush = pub::OBRUSHBAR.get();
        if (brush.isObject()) kSetBrush(w->bar, {brush});
        std::weak_ptr<EmployeeWindow> weak = w;
        for (const BarButton& b : barButtons()) {
            std::vector<Value> a(25);
            a[0] = w->bar;
            a[3] = Value::array({text(b.bitmap)});   // the resource library's
            a[5] = win::kit::voidBlock([weak, action = b.action] {
                if (auto s = weak.lock(); s && !s->closed) action(*s);
            });
            a[8] = text(b.message);
            a[9] = text(b.tip);
            if (brush.isObject()) a[18] = brush;
            app::sel::NewBar(win::newTSButton(), std::span<const Value>(a));
        }
        const int left = 9 + 6 * (kEmployeeBarButton + 2) + 30;
        addChoice(w, "Ordenado por: ", left, 100, employeeOrderChoices(),
                  [](EmployeeWindow& s, int n) { s.files->chooseOrder(n); });
        addChoice(w, "Ver: ", left + 230, 32, employeeViewChoices(), [](EmployeeWindow& s, int n) { s.files->chooseView(n); });
    }

    // A label and a combo box on the bar; choosing runs `chosen` with the 0-based choice and
    // shows the list from its first row.
    static void addChoice(const Shared& w, const char* label, int left, int labelWidth, const std::vector<std::string>& choices,
                          std::function<void(EmployeeWindow&, int)> chosen) {
        std::vector<Value> say(21);
        say[0] = num(10), say[1] = num(left);
        say[2] = rt::nativeBlock([text = std::string(label)](rt::Frame&) { return Value::string(text); });
        say[3] = w->bar;
        say[9] = Value::logical(true);
        say[12] = num(labelWidth), say[13] = num(16);
        say[20] = Value::logical(true);
        win::tsay::make(say);
        auto current = std::make_shared<std::string>(choices.front());
        std::vector<Value> items;
        for (const std::string& c : choices) items.push_back(text(c));
        std::vector<Value> a(23);
        a[0] = num(7), a[1] = num(left + labelWidth + 2);
        a[2] = rt::nativeBlock([current](rt::Frame& f) {
            if (f.count() > 0 && f.arg(1).isString()) *current = f.arg(1).str();
            return Value::string(*current);
        });
        a[3] = Value::array(std::move(items));
        a[4] = num(kComboWidth), a[5] = num(kComboHeight);
        a[6] = w->bar;
        std::weak_ptr<EmployeeWindow> weak = w;
        a[8] = win::kit::voidBlock([weak, current, choices, chosen = std::move(chosen)] {
            auto s = weak.lock();
            if (!s || s->closed) return;
            int n = 0;
            for (size_t i = 0; i < choices.size(); ++i)
                if (choices[i] == *current) n = static_cast<int>(i);
            chosen(*s, n);
            s->toTop();
        });
        a[12] = Value::logical(true);
        w->combos.push_back(win::tcombobox::make(a));
    }

    static Value makeGrid(const Shared& w) {
        std::vector<Value> a(29);
        a[0] = num(0), a[1] = num(0), a[2] = num(kChildWidth - 10), a[3] = num(kChildHeight - 80);
        a[7] = w->child;
        a[19] = text("NMCTATRA");
        a[20] = Value::logical(true);
        Value grid = kNew(win::newTSBrowse(), std::span<const Value>(a));
        kSetColor(grid, {num(0), num(kEmployeeRowColour)});
        // The grid made its own columns of the fields: the list's replace them.
        const int64_t own = kColCount.sendIf(grid).isNumber() ? kColCount(grid).asInt64() : 0;
        for (int64_t i = 0; i < own; ++i) kDelColumn(grid, {num(1)});
        const int area = Table::byAlias("NMCTATRA").area();
        const int condition = Table(area).fieldIndex("COND_EMP");
        Value colour = rt::nativeBlock([area, condition](rt::Frame&) {
            Value v = Table(area).getAt(condition);
            return Value::integer(employeeRowColour(v.isString() ? v.str() : std::string()));
        });
        const auto& columns = employeeColumns();
        for (size_t i = 0; i < columns.size(); ++i) {
            std::vector<Value> c(19);
            c[0] = text(columns[i].heading);
            c[1] = rt::nativeBlock([area, i](rt::Frame&) {
                Table t(area);
                return Value::string(t.isOpen() && !t.eof() ? employeeCell(t, i) : std::string());
            });
            c[3] = Value::array({num(0), colour});
            c[5] = num(columns[i].width);
            c[18] = grid;
            kAddColumn(grid, {kNew(win::newTSColumn(), std::span<const Value>(c))});
        }
        std::weak_ptr<EmployeeWindow> weak = w;
        app::sel::assign_bKeyDown(grid, {rt::nativeBlock([weak](rt::Frame& f) -> Value {
                     auto s = weak.lock();
                     if (s && !s->closed && f.arg(1).isNumber() && f.arg(1).asInt64() == VK_RETURN) s->edit();
                     return Value();
                 })});
        app::sel::assign_bLDblClick(grid, {win::kit::voidBlock([weak] {
                     if (auto s = weak.lock(); s && !s->closed) s->edit();
                 })});
        return grid;
    }
};

const ui::ScreenMaker kEmployeeFiles([] { ui::installScreen<EmployeeFilesScreen>(std::make_unique<EmployeeFilesWindow>()); });

}  // namespace employeefileswindow_local
}  // namespace

}  // namespace app::payroll
