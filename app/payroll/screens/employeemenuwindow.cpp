// The main menu as the employee file window's rules see it: the frame's menu object (OWIN's, else
// OMENUWIN) read into nodes (prompt, right, submenu items) and the nodes' states put back on
// the items, top-down, so that a submenu switched on or off is then refined item by item.
#include <windows.h>

#include <memory>
#include <vector>

#include "app/payroll/employeefiles.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/windowface.h"
#include "source/menus/tmenu.h"

namespace app::payroll {

namespace {
namespace employeemenuwindow_local {

using rt::Value;

std::vector<MenuNode> readNodes(const Value& menu) {
    std::vector<MenuNode> nodes;
    for (const Value& item : win::menuItems(menu)) {
        if (!item.isObject() || win::isMenuSeparator(item)) continue;
        MenuNode n;
        n.prompt = win::menuItemPrompt(item);
        Value right = win::menuItemCargo(item);
        n.right = right.isNumber() ? static_cast<int>(right.asInt64()) : 1;
        n.enabled = win::isMenuItemActive(item);
        n.object = item;
        Value sub = win::submenuOf(item);
        if (sub.isObject()) n.items = readNodes(sub);
        nodes.push_back(std::move(n));
    }
    return nodes;
}

void applyNodes(const std::vector<MenuNode>& nodes) {
    for (const MenuNode& n : nodes) {
        if (!n.object.isObject()) continue;
        rt::send(n.object, n.enabled ? "Enable" : "Disable");
        applyNodes(n.items);
    }
}

Value frameMenu() {
    Value frame = pub::OWIN.get();
    Value menu = frame.isObject() ? win::window::menuOf(frame) : Value();
    return menu.isObject() ? menu : pub::OMENUWIN.get();
}

class FrameMenuAccess : public MainMenuAccess {
public:
    std::vector<MenuNode> read() override { return readNodes(frameMenu()); }
    void apply(const std::vector<MenuNode>& menu) override {
        applyNodes(menu);
        Value frame = pub::OWIN.get();
        if (HWND h = frame.isObject() ? win::windowOf(frame) : nullptr) DrawMenuBar(h);
    }
};

const ui::ScreenMaker kFrameMenu([] { ui::installScreen<MainMenuAccess>(std::make_unique<FrameMenuAccess>()); });

}  // namespace employeemenuwindow_local
}  // namespace

}  // namespace app::payroll
