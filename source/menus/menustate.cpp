/*
 * Keeps the menus' shared state in one object and answers look-ups over trees of menu objects, in
 * which an item's bAction may hold a further TMenu. The searches descend through bAction and
 * aItems, matching an item by its own id or a submenu by the low 32 bits of its Windows handle.
 * New ids come from a class counter which, once it has wrapped, is checked against the ids still
 * found through the lists. Menus leave those lists by handle or by identity.
 */
#include "source/menus/menustate.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"

namespace win {

MenuState& menuState() {
    static MenuState state;
    return state;
}

// Folds only the declared names to upper case, so the caller must pass upperName already folded.
// classData runs parallel to classDataDecl, so one index serves both. An unknown class or name
// yields a scratch cell reset to nil on each such call; a value written there is not kept.
Value& classDatum(std::string_view cls, std::string_view upperName) {
    auto* def = const_cast<rt::ClassDef*>(rt::runtime().classes.find(cls));
    for (size_t i = 0; def && i < def->classDataDecl.size(); ++i)
        if (rt::upperName(def->classDataDecl[i].name) == upperName) return def->classData[i];
    static Value none;
    none = Value();
    return none;
}

namespace {
namespace menustate_local {

void collectIds(const Value& items, std::set<int64_t>& ids) {
    const rt::ArrayData* a = items.deref().arr();
    for (size_t i = 0; a && i < a->size(); ++i) {
        const Value& item = a->items[i];
        ids.insert(getData(item, MenuItemData::nId).asInt64());
        Value action = getData(item, MenuItemData::bAction);
        if (isMenuObject(action)) collectIds(getData(action, MenuData::aItems), ids);
    }
}

// Three sources are merged because an item may be reachable through only one: those added to a
// menu, those in the trees the builder made, and those of levels still open. The set absorbs the
// overlap.
std::set<int64_t> liveIds() {
    MenuState& st = menuState();
    std::set<int64_t> ids;
    for (const Value& item : st.items) ids.insert(getData(item, MenuItemData::nId).asInt64());
    for (const Value& m : st.built) collectIds(getData(m, MenuData::aItems), ids);
    for (const MenuState::Level& l : st.levels)
        for (const Value& item : l.items) ids.insert(getData(item, MenuItemData::nId).asInt64());
    return ids;
}

}  // namespace menustate_local
}  // namespace

int64_t nextItemId() {
    using namespace menustate_local;
    Value& counter = classDatum("TMenuItem", "NINITID");
    MenuState& st = menuState();
    std::set<int64_t> taken;
    int64_t n = counter.isNumber() ? counter.asInt64() : kFirstItemId - 1;
    // 65536 tries exceed the 45535 ids between 20001 and 65535, so the search passes over the
    // whole range and still ends.
    for (int64_t tries = 0; tries <= kLastItemId; ++tries) {
        // With the counter at 65535, ++n gives 65536, so n restarts at 20001 and idsWrapped stays
        // set for good. A counter that holds no number starts from 20000 and also yields 20001.
        if (++n > kLastItemId) {
            n = kFirstItemId;
            st.idsWrapped = true;
        }
        // Before the first wrap the counter alone keeps ids distinct, so the costly walk over the
        // live items is put off until then.
        if (st.idsWrapped && taken.empty()) taken = liveIds();
        // itemHasId accepts either an id or a submenu's handle, so an id equal to a live menu
        // handle would be ambiguous.
        if (IsMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(n)))) continue;
        if (st.idsWrapped && taken.count(n)) continue;
        break;
    }
    counter = num(n);
    return n;
}

Value& lastItemCell() { return classDatum("TMenu", "OLASTITEM"); }

bool isMenuObject(const Value& v) { return v.deref().isObject() && rt::className(v) == "TMENU"; }

HMENU menuHandle(const Value& menu) { return toHandle<HMENU>(getData(menu, MenuData::hMenu)); }

namespace {
namespace menustate_local {

// Handles compare in the 32 bits a command id or a draw structure carries.
bool sameHandle(const Value& h, int64_t id) {
    return id != 0 && (static_cast<uint64_t>(h.deref().asHandle()) & 0xFFFFFFFFu) == (static_cast<uint64_t>(id) & 0xFFFFFFFFu);
}

}  // namespace menustate_local
}  // namespace

bool itemHasId(const Value& item, int64_t id) {
    using namespace menustate_local;
    if (getData(item, MenuItemData::nId).asInt64() == id) return true;
    Value action = getData(item, MenuItemData::bAction);
    return isMenuObject(action) && sameHandle(getData(action, MenuData::hMenu), id);
}

// Given a submenu's handle, this returns the item that opens it, whereas searchSubMenu returns the
// submenu itself. An item is tested before its own submenu, and the first match wins.
Value searchItem(const Value& items, int64_t id) {
    const rt::ArrayData* a = items.deref().arr();
    for (size_t i = 0; a && i < a->size(); ++i) {
        const Value item = a->items[i];
        if (itemHasId(item, id)) return item;
        Value action = getData(item, MenuItemData::bAction);
        if (!isMenuObject(action)) continue;
        Value found = searchItem(getData(action, MenuData::aItems), id);
        if (!found.isNil()) return found;
    }
    return Value();
}

Value searchSubMenu(const Value& menu, int64_t handle) {
    using namespace menustate_local;
    const rt::ArrayData* a = getData(menu, MenuData::aItems).deref().arr();
    for (size_t i = 0; a && i < a->size(); ++i) {
        Value action = getData(a->items[i], MenuItemData::bAction);
        if (!isMenuObject(action)) continue;
        if (sameHandle(getData(action, MenuData::hMenu), handle)) return action;
        Value found = searchSubMenu(action, handle);
        if (!found.isNil()) return found;
    }
    return Value();
}

Value menuOrSubmenu(const Value& menu, int64_t handle) {
    using namespace menustate_local;
    if (!isMenuObject(menu)) return Value();
    if (sameHandle(getData(menu, MenuData::hMenu), handle)) return menu;
    return searchSubMenu(menu, handle);
}

void destroyItems(const Value& items) {
    const rt::ArrayData* a = items.deref().arr();
    // The loop runs over a copy because an item's End may change the list it stands in.
    std::vector<Value> copy = a ? a->items : std::vector<Value>();
    for (const Value& item : copy) {
        Value action = getData(item, MenuItemData::bAction);
        if (isMenuObject(action)) destroyItems(getData(action, MenuData::aItems));
        sendIf(item, sel::End);
    }
}

Value helpTopicOf(const Value& helpId, const Value& owner) {
    if (!helpId.isNil()) return callIfDefined("HELPTOPIC", {helpId});
    if (owner.isObject()) return sel::HelpTopic(owner);
    return callIfDefined("HELPINDEX", {});
}

void forgetHandle(HMENU menu) {
    MenuState& st = menuState();
    for (std::vector<Value>* list : {&st.built, &st.popups})
        std::erase_if(*list, [&](const Value& m) { return menuHandle(m) == menu; });
}

// Removes every entry for the object, which matters because a pop-up can be listed twice: once by
// New and again when Add attaches it as a submenu.
void forget(std::vector<Value>& list, const Value& v) {
    std::erase_if(list, [&](const Value& e) { return e.identical(v); });
}

}  // namespace win
