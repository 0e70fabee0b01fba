// ACTIVAMENU and IDMENU: the main menu from the menu table.
#include "app/shell/mainmenu.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/shell/dialogs.h"
#include "app/shell/errorhandler.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/startsteps.h"
#include "app/shell/windowlibrary.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;

constexpr const char* kMenuTable = "nmMenu.ini";
constexpr const char* kMenuIndex = "nmMenux1.cdx";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An action calling a function this program does not have (yet): chosen, it says so instead
// of failing, unless the function has arrived by then.
Value awaitingFunction(const Value& block, const std::string& text) {
    return rt::nativeBlock([block, text](rt::Frame& f) {
        if (rt::typeOfText(text) == "U") {
            alert(std::string(rt::uiText<u8"Esta opción no está disponible en esta versión.;">) + text, {kAccept}, kAttention);
            return Value();
        }
        std::vector<Value> args;
        for (int i = 1; i <= f.count(); ++i) args.push_back(f.arg(i));
        return rt::runtime().evalBlock(block, std::span<const Value>(args));
    });
}

// The ACTION text as a block: a block literal is evaluated once into its block (nothing it
// calls runs), any other expression is wrapped into one; empty text does nothing. A text the
// compiler rejects gives nil and the reason.
Value compileAction(const std::string& text, std::string& why) {
    std::string t = rt::lib::trimmed(text);
    if (t.empty()) t = "{||.T.}";
    rt::ErrorBlockScope errors(rt::breakBlock());
    try {
        Value block = rt::compileBlock(t);
        if (t.rfind("{|", 0) == 0) block = rt::evalCompiled(block, t);
        if (!block.isBlock()) {
            why = "la acción no es un bloque";
            return Value();
        }
        if (rt::typeOfText(t) == "U") return awaitingFunction(block, t);
        return block;
    } catch (const rt::BreakSignal& b) {
        why = b.value.isObject() ? rt::errorField(b.value, rt::ErrField::Description).str() : "error";
        if (why.empty()) why = "no compila";
    }
    return Value();
}

Value pair(const Value& a, const Value& b) { return Value::array({a, b}); }

// A row of the menu table as read, before it is put in POSITION order.
struct MenuRow {
    double position = 0;
    MenuEntry entry;
    std::string rightPosition;   // NUM_MEN
    std::string action;          // ACTION as stored
};

void logFault(const MenuEntry& e) {
    writeErrorLog("ACTIVAMENU", "Opción \"" + e.text + "\" desactivada: " + e.fault);
}

}  // namespace

int menuRight(const Value& prior, const std::string& field, const std::string& position, bool& known) {
    known = true;
    if (field.empty() || !prior.isArray()) return 1;
    const std::string wanted = upper(field);
    for (const Value& p : prior.arr()->items) {
        const rt::ArrayData* a = p.arr();
        if (!a || a->size() < 2 || !a->items[0].isString()) continue;
        if (upper(rt::lib::trimmed(a->items[0].str())) != wanted) continue;
        const Value& rights = a->items[1];
        long at = std::strtol(rt::lib::trimmed(position).c_str(), nullptr, 10);
        if (!rights.isString() || at < 1 || static_cast<size_t>(at) > rights.str().size()) return 1;
        char c = rights.str()[static_cast<size_t>(at - 1)];
        if (c == ' ') return 1;
        return c >= '0' && c <= '9' ? c - '0' : 0;   // VAL of one character
    }
    known = false;
    return 0;
}

namespace {

void eraseMenuIndex() {
    if (rt::fileio::exists(rt::paths::resolve(kMenuIndex))) rt::fileio::eraseFile(rt::paths::resolve(kMenuIndex));
}

// The index built on the open table, which goes on being read in record order.
void indexMenuTable(const Table& t) {
    t.createOrder(kMenuIndex, "NMMENUX1", "POSITION", "!DELETED()", false);
    t.order(0);
    startStepDone("menu index built");
}

MenuDescription readOpenMenuTable(const Table& t) {
    MenuDescription menu;
    // The rows are read in record order and put in the index's order here: walking a shared
    // table by its index reads and locks an index page at every step, which costs more than
    // the whole menu under Wine. Equal positions keep their record order, as in the index.
    std::vector<MenuRow> rows;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        MenuRow row;
        std::string type = rt::lib::trimmed(t.text("TYPE"));
        if (type == "0") row.entry.kind = MenuEntry::Kind::Submenu;
        else if (type == "1") row.entry.kind = MenuEntry::Kind::Item;
        else if (type == "2") row.entry.kind = MenuEntry::Kind::Separator;
        else if (type == "3") row.entry.kind = MenuEntry::Kind::EndSubmenu;
        else continue;
        row.position = t.number("POSITION");
        MenuEntry& e = row.entry;
        e.text = rt::lib::trimmed(t.text("TEXT"));
        if (e.kind == MenuEntry::Kind::Item) {
            e.message = rt::lib::trimmed(t.text("MSG"));
            e.resource = rt::lib::trimmed(t.text("RESOURCE"));
            e.mnu = t.text("MNU");
            e.code = t.get("MEN_H").str() + t.get("MEN_V").str() + t.get("TIP_MEN").str() + t.get("NUM_MEN").str();
            e.field = rt::lib::trimmed(t.text("N_VEC"));
            row.rightPosition = t.text("NUM_MEN");
            row.action = t.text("ACTION");
        }
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const MenuRow& a, const MenuRow& b) { return a.position < b.position; });
    const Value prior = pub::G_PRIOR.get();
    int items = 0;
    for (MenuRow& row : rows) {
        MenuEntry& e = row.entry;
        if (e.kind == MenuEntry::Kind::Item) {
            bool known = true;
            e.right = menuRight(prior, e.field, row.rightPosition, known);
            if (!known) e.fault = "N_VEC \"" + e.field + "\" no es un campo de los derechos del usuario";
            std::string why;
            e.action = compileAction(row.action, why);
            if (e.action.isNil()) e.fault = "la acción \"" + rt::lib::trimmed(row.action) + "\" no compila (" + why + ")";
            if (++items > kMaxMenuItems) e.fault = "el menú admite " + std::to_string(kMaxMenuItems) + " opciones";
        }
        menu.entries.push_back(std::move(e));
    }
    return menu;
}

// The menu table opened once: its index rebuilt on the open table first when asked, then its rows read.
MenuDescription openAndReadMenuTable(MenuIndex index) {
    const bool rebuild = index == MenuIndex::Rebuilt;
    if (rebuild) eraseMenuIndex();
    ScopedTable t(kMenuTable, "Menu", true);
    if (!t.open()) return MenuDescription();
    if (rebuild) indexMenuTable(*t);
    else startStepDone("menu table opened");
    return readOpenMenuTable(*t);
}

}  // namespace

void rebuildMenuIndex() {
    eraseMenuIndex();
    ScopedTable t(kMenuTable, "Menu", true);
    if (t.open()) indexMenuTable(*t);
}

MenuDescription readMenuTable() { return openAndReadMenuTable(MenuIndex::LeftForLater); }

DisabledButtons disabledButtons(const MenuDescription& menu) {
    DisabledButtons d;
    for (const MenuEntry& e : menu.entries) {
        if (e.kind != MenuEntry::Kind::Item || e.right != 0) continue;
        if (e.text == "&Trabajadores") d.employees = true;
        else if (e.text == rt::uiText<u8"&Actualizar Nómina">) d.posting = true;
        else if (e.text == rt::uiText<u8"&Reversar Actualización">) d.reversal = true;
        else if (e.text == "&Restaurar General") d.backup = true;
    }
    return d;
}

Value buildMainMenu(MenuMaker& maker, MenuIndex index) {
    // 1-2.
    MenuDescription menu = openAndReadMenuTable(index);
    startStepDone("menu table read");
    MenuColours colours;
    ui::WindowLibrary* windows = ui::windowLibrary();
    colours.stripStart = windows ? windows->lighterColour(230, colours.stripEnd) : colours.stripEnd;
    pub::CCLRDEGRFIN.set(Value::integer(colours.stripEnd));
    pub::CCLRDEGRINI.set(Value::integer(colours.stripStart));
    pub::CCLRMENU.set(Value::integer(colours.menu));
    pub::CCLRMENUTXT.set(Value::integer(colours.text));
    pub::CCLRSELINI.set(Value::integer(colours.selectionStart));
    pub::CCLRSELFIN.set(Value::integer(colours.selectionEnd));
    pub::CCLRSELTXT.set(Value::integer(colours.selectionText));
    pub::CCLRSELBOR.set(Value::integer(colours.selectionBorder));
    maker.begin(nullptr);
    // 3. Unbalanced rows are closed by the walk itself: an end without a submenu is skipped,
    // submenus left open are ended before the top level.
    std::vector<Value> slots(kMaxMenuItems), amenus, aelmenu, toDisable;
    int depth = 0, items = 0;
    for (const MenuEntry& e : menu.entries) {
        switch (e.kind) {
            case MenuEntry::Kind::Submenu:
                maker.addItem(e);
                maker.begin(&colours);
                ++depth;
                break;
            case MenuEntry::Kind::Separator: maker.addSeparator(); break;
            case MenuEntry::Kind::EndSubmenu:
                if (depth > 0) maker.end(), --depth;
                break;
            case MenuEntry::Kind::Item: {
                Value item = maker.addItem(e);
                if (items < kMaxMenuItems) slots[static_cast<size_t>(items)] = item;
                ++items;
                amenus.push_back(pair(item, Value::string(e.mnu)));
                std::string caption = e.text;
                if (size_t amp = caption.find('&'); amp != std::string::npos) caption.erase(amp, 1);
                aelmenu.push_back(Value::array({Value::string(caption), Value::string(e.code), Value::string(e.field)}));
                if (!e.fault.empty()) logFault(e);
                if (!e.enabled()) toDisable.push_back(item);
                break;
            }
        }
    }
    for (; depth > 0; --depth) maker.end();
    // 4-5.
    Value result = maker.end();
    for (const Value& item : toDisable) maker.disable(item);
    pub::OITEM.set(Value::array(std::move(slots)));
    pub::AMENUS.set(Value::array(std::move(amenus)));
    pub::AELMENU.set(Value::array(std::move(aelmenu)));
    DisabledButtons d = disabledButtons(menu);
    pub::LDISABLBTNFICHTRN.set(Value::logical(d.employees));
    pub::LDISABLBTNACTUNOM.set(Value::logical(d.posting));
    pub::LDISABLBTNREVENOM.set(Value::logical(d.reversal));
    pub::LDISABLBTNBACKUP.set(Value::logical(d.backup));
    return result;
}

namespace {

// Without a window library the menu is walked all the same (bookkeeping and flags), and no
// menu object is made.
class NoMenu : public MenuMaker {
public:
    void begin(const MenuColours*) override {}
    Value addItem(const MenuEntry&) override { return Value(); }
    void addSeparator() override {}
    Value end() override { return Value(); }
    void disable(const Value&) override {}
};

Value fnActivaMenu(rt::Frame&) { return activateMainMenu(); }

// IDMENU(): the identifier of the item whose action the frame's menu ran last.
Value fnIdMenu(rt::Frame&) {
    Value frame = pub::OWIN.get();
    Value menu = frame.isObject() ? app::sel::oMenu(frame) : pub::OMENUWIN.get();
    Value id;
    if (menu.isObject()) {
        Value last = app::sel::LastItem(menu);
        if (last.isObject()) id = app::sel::nId(last);
    }
    alert(msgValueText(id));
    return Value();
}

}  // namespace

Value activateMainMenu(MenuIndex index) {
    if (MenuMaker* maker = ui::screen<MenuMaker>()) return buildMainMenu(*maker, index);
    NoMenu none;
    return buildMainMenu(none, index);
}

void registerMainMenuFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACTIVAMENU", fnActivaMenu},
        {"IDMENU", fnIdMenu},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
