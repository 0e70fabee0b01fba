// INICIAL and TEXTOSAYBAR: the main window's logic; its window side is MainFrameScreen.
#include "app/shell/mainframe.h"

#include <cstdio>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/startfuncs.h"
#include "app/shell/startup.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "app/shell/windowlibrary.h"

namespace app {

namespace {

using rt::Value;

// The window library hands set keys their virtual-key codes (F5, F9); -31 is an INKEY code.
constexpr int kKeyF5 = 0x74, kKeyF9 = 0x78, kKeyRemoved = -31;

// Text of the full width or more is cut, which also keeps the unsigned subtraction below from
// wrapping. An odd space goes to the right: "abc" in 8 gets 2 blanks before and 3 after.
std::string centred(const std::string& s, size_t width) {
    if (s.size() >= width) return s.substr(0, width);
    size_t left = (width - s.size()) / 2;
    return std::string(left, ' ') + s + std::string(width - s.size() - left, ' ');
}

std::string argText(const Value& v) {
    if (v.isString()) return v.str();
    if (v.isDate()) return rt::dateText(v.julian());
    return std::string();
}

// The call is compiled here, once, and the key keeps the block; a null `call` stores nil instead,
// which removes the key's action.
void setKey(int key, const char* call) {
    rt::keyboard().setKey(key, call ? rt::compileBlock(call) : Value());
}

// Prepares the settings and publics, hands control to the window until it closes, and then cleans
// up.
Value fnInicial(rt::Frame&) {
    // 1. The settings once more, today's date, the keys and the help file.
    applyStartSettings();
    // Kept as text, not as a date, and formatted after the settings are applied so that it follows
    // their date format.
    pub::G_FECHA.set(Value::string(rt::dateText(rt::lib::localNow().julian)));
    setKey(kKeyF5, "CHECKMIMEMORIA()");
    setKey(kKeyF9, "SETKEYPRUEBAS()");
    helpFile() = HelpFile{};
    // 2. The frame's holders, filled by the window side.
    for (const char* n : {"OBARWIN", "OSAYBAR", "OSAYBAR1", "OSAYBAR2", "OSAYEMPR", "OBRUSHBAR", "ULT_INV", "ULT_BAN"})
        setPublic(n, Value());
    for (int i = 1; i <= 14; ++i) setPublic("OBTNB" + std::to_string(i), Value());
    // 3-7.
    std::string title = std::string(kMainFrameTitle) + pub::CMSGADS.text();
    // run() returns only when the frame has closed, so the cleanup below must stay after it.
    // Without a window side the title goes to stderr and the cleanup follows at once.
    if (MainFrameScreen* frame = ui::screen<MainFrameScreen>()) frame->run(title);
    else std::fprintf(stderr, "%s\n", title.c_str());
    // 8.
    rt::lib::setLogicalSetting(rt::setnum::Alternate, false);
    rt::lib::setOutputFile(rt::setnum::AltFile, "");
    setKey(kKeyRemoved, nullptr);
    if (ui::WindowLibrary* windows = ui::windowLibrary()) windows->freeResources();
    return Value();
}

// TEXTOSAYBAR(company, date, payroll-type word)
Value fnTextoSayBar(rt::Frame& f) {
    repaintToolbar(f.arg(1), f.arg(2), f.arg(3));
    return Value();
}

}  // namespace

void repaintToolbar(const Value& company, const Value& date, const Value& payType) {
    ToolbarTexts t = toolbarTexts(argText(company), argText(date), argText(payType));
    if (MainFrameScreen* frame = ui::screen<MainFrameScreen>()) frame->showToolbarTexts(t);
}

ToolbarTexts toolbarTexts(const std::string& company, const std::string& date, const std::string& payType) {
    std::string name;
    // Doubled because a single "&" in a Windows label marks the access key and is not shown. This
    // happens before centring, so "A & B" counts as 6 characters of the 374.
    for (char c : company) {
        name += c;
        if (c == '&') name += '&';
    }
    return ToolbarTexts{centred(name, 374), centred("[ " + date + "    -    " + payType + " ]", 386)};
}

// Trimmed before it is cut, so leading blanks do not use up the 12 characters.
std::string terminalItemText(const std::string& user) { return rt::lib::trimmed(user).substr(0, 12); }

// Any answer but the first button, a dismissed box included, keeps the frame open.
bool confirmClose() { return alert(kCloseQuestion, {kYesWide, kNoWide}, kChooseTitle) == 1; }

void registerMainFrameFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"INICIAL", fnInicial},
        {"TEXTOSAYBAR", fnTextoSayBar},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
