// TMenu's four standard submenus (file, edit, help, window), added at the builder's current
// level from one table each. Their actions reach the window that shows the menu when they run.
#include <windows.h>

#include <string>
#include <vector>

#include "source/base/prelude.h"
#include "source/base/resources.h"
#include "source/handles.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenu.h"
#include "source/menus/tmenudata.h"
#include "source/winapi/wintext.h"
#include "source/base/classmake.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tmenu_standard_local {
const rt::Selector kAWnd("aWnd"), kIsEmpty("IsEmpty"), kOWndClient("oWndClient");

// Key states for an entry's vkState, which addSubmenu hands on together with vk; kCtrl with 'O' is
// Ctrl+O.
constexpr int64_t kCtrl = 8, kAlt = 16;

// What an entry runs: a message to the menu's window, a function called by name, or nothing.
enum class Run { Nothing, Window, Function };
// When an entry is enabled: always, with a non-empty clipboard, with one or two MDI children.
enum class When { Always, Clipboard, OneChild, TwoChildren };

// One row of a menu table. The tables are fixed data, so whatever depends on the running menu (its
// handle, the arguments of AddHelp) is bound later, in actionOf and whenOf.
struct Entry {
    const char* prompt;   // null: separator
    const char* msg;
    Run run;
    const char* target;   // the message or function
    // Lets two entries share one message: Tile Vertical sends Tile without arguments, Tile
    // Horizontal sends it with true.
    bool logicalArg;      // the message takes .T.
    // A vk of 0 means no key is passed with the item; the key named after the tab in the prompt is
    // then just text.
    int64_t vkState, vk;
    const char* picture;  // the bitmap resource shown when the resource module has it
    When when;
};

// The null prompt is what counts: addSubmenu then leaves every argument nil, and the item is added
// as a separator.
constexpr Entry kSep{nullptr, nullptr, Run::Nothing, nullptr, false, 0, 0, nullptr, When::Always};

// Entries with Run::Nothing get a nil action, so New and the three Save entries show up but run
// nothing by themselves. Open, Print and Exit send their message to the menu's window, and Printer
// Setup calls a function by name.
const Entry kFile[] = {
    {"&New...\tCtrl+N", "Creates a new file", Run::Nothing, nullptr, false, kCtrl, 'N', nullptr, When::Always},
    {"&Open...\tCtrl+O", "Open an existing file", Run::Window, "Open", false, kCtrl, 'O', nullptr, When::Always},
    {"&Save\tCtrl+S", "Saves the active file", Run::Nothing, nullptr, false, kCtrl, 'S', nullptr, When::Always},
    {"Save &as...\tAlt+A", "Saves the active file under a new name", Run::Nothing, nullptr, false, kAlt, 'A', nullptr, When::Always},
    {"Save al&l", "Saves all open files", Run::Nothing, nullptr, false, 0, 0, nullptr, When::Always},
    kSep,
    {"&Print...\tCtrl+P", "Prints the active file", Run::Window, "Print", false, kCtrl, 'P', nullptr, When::Always},
    {"P&rinter Setup...\tAlt+P", "Select and setup the printer", Run::Function, "PRINTERSETUP", false, kAlt, 'P', nullptr, When::Always},
    kSep,
    {"&Exit...\tAlt+F4", "Quits this application", Run::Window, "End", false, 0, 0, nullptr, When::Always},
};

// Each entry but the separators sends its target to the menu's window, so that window's class
// decides what Cut or Find does. Paste is the one entry with a condition: it depends on the
// clipboard.
const Entry kEdit[] = {
    {"&Undo\tCtrl+Z", "Undoes the last action", Run::Window, "UnDo", false, 0, 0, "UnDo", When::Always},
    {"&Redo\tCtrl+A", "Redoes the previously undone action", Run::Window, "ReDo", false, 0, 0, "ReDo", When::Always},
    kSep,
    {"Cu&t\tCtrl+X", "Removes the selection and puts it on the Clipboard", Run::Window, "Cut", false, 0, 0, "Cut", When::Always},
    {"&Copy\tCtrl+C", "Copies the selection and puts it on the Clipboard", Run::Window, "Copy", false, 0, 0, "Copy", When::Always},
    {"&Paste\tCtrl+V", "Insert Clipboard contents at the insertion point", Run::Window, "Paste", false, 0, 0, "Paste", When::Clipboard},
    {"&Delete\tDel", "Erases the selection", Run::Window, "Delete", false, 0, 0, "Delete", When::Always},
    {"&Select All", "Selects the entire document", Run::Window, "SelectAll", false, 0, 0, nullptr, When::Always},
    kSep,
    {"&Find...\tCtrl+F", "Finds the specified text", Run::Window, "Find", false, kCtrl, 'F', "Find", When::Always},
    {"Find &Next\tF3", "Repeats the last find", Run::Window, "FindNext", false, 0, 0, nullptr, When::Always},
    {"R&eplace...\tCtrl+H", "Replace specific text with different text", Run::Window, "Replace", false, 0, 0, nullptr, When::Always},
    kSep,
    {"Pr&operties\tAlt+Enter", "Edits properties of the current selection", Run::Window, "Properties", false, 0, 0, "Properties", When::Always},
};

// These entries call functions by name, not the window. Each call receives the two arguments that
// were given to AddHelp.
const Entry kHelp[] = {
    {"&Contents", "Show the help contents", Run::Function, "HELPINDEX", false, 0, 0, "Contents", When::Always},
    {"&Search for Help on...\tF1", "Search the help for a specific item", Run::Function, "HELPSEARCH", false, 0, 0, "SearchHelp", When::Always},
    {"Using &help", "Show the help index", Run::Function, "HELPINDEX", false, 0, 0, nullptr, When::Always},
    kSep,
    {"&About...", "Displays program information and copyright", Run::Function, "MSGABOUT", false, 0, 0, "About", When::Always},
};

// The conditions follow the number of MDI children: with one child open Tile and Cascade are
// enabled, while Next Window needs a second one to go to.
const Entry kWindow[] = {
    {"&Tile Vertical", "Vertical arranges the windows as nonoverlapping tiles", Run::Window, "Tile", false, 0, 0, nullptr, When::OneChild},
    {"&Tile Horizontal", "Horizontal arranges the windows as nonoverlapping tiles", Run::Window, "Tile", true, 0, 0, nullptr, When::OneChild},
    {"&Cascade", "Arranges the windows so they overlap", Run::Window, "Cascade", false, 0, 0, nullptr, When::OneChild},
    {"&Next Window\tCtrl+F6", "Selects the next window", Run::Window, "NextWindow", false, 0, 0, nullptr, When::TwoChildren},
    kSep,
    {"&Arrange Icons", "Arrange icons at the bottom of the window", Run::Window, "ArrangeIcons", false, 0, 0, nullptr, When::OneChild},
    {"&Iconize All", "Iconize all open windows", Run::Window, "IconizeAll", false, 0, 0, nullptr, When::OneChild},
    {"C&lose All", "Close all open windows", Run::Window, "CloseAll", false, 0, 0, nullptr, When::OneChild},
};

// The window of the menu with that handle, found when an action runs (the menu is attached to
// its window after it is built); the blocks hold the handle only, never the menu object.
Value windowFor(uint64_t menu) { return windowOfMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(menu))); }

// The MDI children are the aWnd array of the window's oWndClient. A client that is no object, or
// an aWnd that is no array, counts as 0, which disables the entries that depend on it.
size_t childCount(uint64_t menu) {
    Value client = kOWndClient(windowFor(menu));
    const rt::ArrayData* a = client.isObject() ? kAWnd(client).deref().arr() : nullptr;
    return a ? a->size() : 0;
}

// Turns an entry into the block stored as the item's action, or nil for Run::Nothing. The blocks
// run long after the builder has returned, so they capture copies of the target, handle and extra
// arguments, never references to this call's variables.
Value actionOf(const Entry& e, uint64_t menu, const std::vector<Value>& extra) {
    if (e.run == Run::Nothing) return Value();
    std::string target = e.target;
    if (e.run == Run::Function)
        return rt::nativeBlock([target, extra](Frame&) {
            // The function is looked up at each run, not when the menu is built, so it may be
            // defined later. If it is still undefined, choosing the entry does nothing and answers
            // nil instead of failing.
            if (rt::Symbol* sym = rt::runtime().symbols.find(target); sym && sym->defined())
                return rt::runtime().call(target, std::span<const Value>(extra));
            return Value();
        });
    const bool logicalArg = e.logicalArg;
    return rt::nativeBlock([target, menu, logicalArg](Frame&) {
        Value wnd = windowFor(menu);
        // The menu may not be attached to a window, or its window may no longer be known; then
        // nothing is sent.
        if (!wnd.isObject()) return Value();
        return logicalArg ? rt::send(wnd, target, {flag(true)}) : rt::send(wnd, target, {});
    });
}

// Gives the condition block of an item, or nil for an entry without a condition. The blocks work
// out their answer anew at each evaluation: with one child open, OneChild gives 1 >= 1, true, and
// TwoChildren gives 1 >= 2, false.
Value whenOf(When when, uint64_t menu) {
    switch (when) {
        case When::Always: return Value();
        case When::Clipboard:
            return rt::nativeBlock([](Frame&) {
                // A new clipboard object is made for each evaluation, so the block holds none
                // between calls.
                Value clip = newObjectOf("TClipboard", {});   // its class is a layer above
                return flag(!kIsEmpty(clip).asLogical());
            });
        case When::OneChild: return rt::nativeBlock([menu](Frame&) { return flag(childCount(menu) >= 1); });
        case When::TwoChildren: return rt::nativeBlock([menu](Frame&) { return flag(childCount(menu) >= 2); });
    }
    // Each value of When has returned by now; this covers a value outside the enumeration.
    return Value();
}

// Resource type 2 is RT_BITMAP. FindResourceW only locates the resource and loads nothing, so
// there is no handle to release here. A null name answers false before it reaches the conversion.
bool resourceHasBitmap(const char* name) {
    return name && FindResourceW(resourceModule(), wideFromAnsi(name).c_str(), MAKEINTRESOURCEW(2)) != nullptr;
}

// One item at the builder's current level opening a submenu of the entries.
Value addSubmenu(const Value& self, const char* prompt, std::span<const Entry> entries, const std::vector<Value>& extra) {
    // The handle of the menu that AddFile and the others were called on, not of the submenu built
    // below. The blocks use it to find the window.
    const uint64_t menu = getData(self, MenuData::hMenu).asHandle();
    // This item is added without an action, and must come right before menuBegin: the submenu
    // opened next becomes its action.
    Value item = menuAddItem(std::vector<Value>{Value::string(prompt)});
    menuBegin({});
    for (const Entry& e : entries) {
        // A fresh row of nil arguments for each entry, so nothing carries over from the one
        // before. The indexes count from 0: args[4] is MENUADDITEM's fifth argument.
        std::vector<Value> args(17);
        if (e.prompt) {
            args[0] = Value::string(e.prompt);
            args[1] = Value::string(e.msg);
            args[4] = actionOf(e, menu, extra);
            // Without the bitmap in the resource module the argument stays nil, and the item is
            // added with its text alone.
            if (resourceHasBitmap(e.picture)) args[6] = Value::string(e.picture);
            if (e.vk) args[9] = num(e.vkState), args[10] = num(e.vk);
            args[13] = whenOf(e.when, menu);
        }
        menuAddItem(args);
    }
    // Closes the level opened by menuBegin, so that items added after this call land beside the
    // submenu's item and not inside it. Each begin needs its end.
    menuEnd();
    // The answer is the item that opens the submenu, not the submenu itself.
    return item;
}

Value mAddFile(Frame& f) { return addSubmenu(f.self(), "&File", kFile, {}); }
Value mAddEdit(Frame& f) { return addSubmenu(f.self(), "&Edit", kEdit, {}); }
// The two arguments travel as extra into the blocks of the function entries and are passed at each
// call.
Value mAddHelp(Frame& f) { return addSubmenu(f.self(), "&Help", kHelp, {f.arg(1), f.arg(2)}); }
Value mAddMdi(Frame& f) { return addSubmenu(f.self(), "&Window", kWindow, {}); }

}  // namespace tmenu_standard_local
}  // namespace

void addStandardSubmenuMethods(rt::ClassBuilder& b) {
    using namespace tmenu_standard_local;
    b.method("AddFile", mAddFile).method("AddEdit", mAddEdit).method("AddHelp", mAddHelp).method("AddMdi", mAddMdi);
}

}  // namespace win
