// What C++ reads of a menu's items: each a read of the item's data, as the employee file
// window's rules walk the main menu.
#include <string>
#include <vector>

#include "source/base/objdata.h"
#include "source/menus/tmenu.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"

namespace win {

using rt::Value;

std::vector<Value> menuItems(const Value& menu) {
    if (!menu.isObject()) return {};
    Value items = getData(menu, MenuData::aItems).deref();
    return items.isArray() ? items.arr()->items : std::vector<Value>();
}

bool isMenuSeparator(const Value& item) { return getData(item, MenuItemData::lSeparator).asLogical(); }

std::string menuItemPrompt(const Value& item) {
    Value prompt = getData(item, MenuItemData::cPrompt);
    return prompt.isString() ? prompt.str() : std::string();
}

Value menuItemCargo(const Value& item) { return getData(item, MenuItemData::Cargo); }
bool isMenuItemActive(const Value& item) { return getData(item, MenuItemData::lActive).asLogical(); }

Value submenuOf(const Value& item) {
    Value action = getData(item, MenuItemData::bAction);
    return action.isObject() ? action : Value();
}

}  // namespace win
