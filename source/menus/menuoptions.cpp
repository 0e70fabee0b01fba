// The menu builder's entry points with named options: each one lays its options out as the
// positional arguments MENUBEGIN and MENUADDITEM take, so both faces build the same menus.
#include <optional>
#include <span>
#include <string>

#include "runtime/selector.h"
#include "source/menus/tmenu.h"

namespace win {

using rt::Value;

Value beginMenu(const MenuBeginOptions& options) {
    if (!options.palette) {
        if (!options.popup) return menuBegin(std::span<const Value>{});
        const Value popup[] = {Value::logical(true)};
        return menuBegin(std::span<const Value>(popup));
    }
    const MenuPalette& p = *options.palette;
    // (lPopup, lSystem, oWnd, nClrMenu, nClrText, nClrBkBa, nClrToBa, nClrHiLi, nClrHiLf, nClrHiTx, nClrHiBr)
    const Value args[] = {Value::logical(options.popup), Value::logical(false), Value(),
                          Value::integer(p.pane),        Value::integer(p.text), Value::integer(p.stripEnd),
                          Value::integer(p.stripStart),  Value::integer(p.selectionStart),
                          Value::integer(p.selectionEnd), Value::integer(p.selectionText),
                          Value::integer(p.selectionBorder)};
    return menuBegin(std::span<const Value>(args));
}

Value addMenuItem(const MenuItemOptions& item) {
    auto textOrNil = [](const std::optional<std::string>& t) { return t ? Value::string(*t) : Value(); };
    // (cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName)
    const Value args[] = {Value::string(item.prompt), textOrNil(item.message), Value::logical(item.checked),
                          Value::logical(item.active), item.action,            Value(),
                          textOrNil(item.resource)};
    return menuAddItem(std::span<const Value>(args));
}

Value addMenuSeparator() {
    const Value separator[] = {Value::string("")};
    return menuAddItem(std::span<const Value>(separator));
}

void disableMenuItem(const Value& item) {
    static const rt::Selector kDisable("Disable"), kActive("_lActive");
    kDisable(item);
    kActive(item, {Value::logical(false)});
}

void setMenuItemCargo(const Value& item, const Value& cargo) {
    static const rt::Selector kCargo("_Cargo");
    kCargo(item, {cargo});
}

// TMenu's Activate(nRow, nCol, oWnd)
void popUpMenu(const Value& menu, int row, int col, const Value& window) {
    static const rt::Selector kActivate("Activate");
    kActivate(menu, {Value::integer(row), Value::integer(col), window});
}

}  // namespace win
