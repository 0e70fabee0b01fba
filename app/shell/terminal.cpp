// The terminal's identity.
#include "app/shell/terminal.h"

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/selectors.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/lib/profile.h"

namespace app {

namespace {

// Works out the id this terminal runs under, from an INI object and the CPROGRAM argument, and
// turns such an id into a folder name. Reading the INI also publishes the object as OINI, and
// readWorkingWeek takes its setting from there, so setTerminal must run first.
constexpr const char* kIniName = "Tarvel.INI";

// OINI := TIni():New(file); the key "Ksr" of section "main".
std::string readTerminalId(const std::string& file) {
    rt::Value ini = rt::profile::newIni(rt::Value::string(file));
    setPublic("OINI", ini);
    rt::Value id = sel::Get(ini, {rt::Value::string("main"), rt::Value::string("Ksr"), rt::Value::string(" ")});
    return id.isString() ? id.str() : std::string();
}

rt::Value fnBootDir(rt::Frame&) { return rt::Value::string(bootDir()); }
rt::Value fnSetTerminal(rt::Frame&) { return rt::Value::string(setTerminal()); }

}  // namespace

std::string bootDir() { return rt::process::bootFolder(); }

std::string setTerminal() {
    std::string boot = bootDir();
    std::string id;
    std::string onBootDrive = boot.empty() ? std::string() : std::string(1, boot[0]) + ":\\" + kIniName;
    if (!onBootDrive.empty() && fileExists(onBootDrive)) {
        id = readTerminalId(onBootDrive);
        // rfind from position 0 is a prefix test, so an id with more text after the refused one is
        // refused as well.
        if (rt::upperName(id).rfind(kRefusedTerminalId, 0) == 0) {
            alert(kRefusedTerminalMessage);
            rt::runtime().exitCode = 1;
            throw rt::QuitSignal{};
        }
    } else {
        id = readTerminalId(std::string(".\\") + kIniName);
    }
    // The argument is looked at last, so the INI has been read and OINI set even when the argument
    // replaces its id.
    std::string argument = textVar("CPROGRAM");
    if (argument.size() == 12 && argument[0] == '0') id = argument;
    return id;
}

void readWorkingWeek() {
    rt::Value ini = var("OINI");
    rt::Value current = var("LWKSABADO");
    if (!current.isLogical()) current = rt::Value::logical(false);
    if (!ini.isObject()) return;
    // The current value goes in as the default for a missing key, and serves again below when the
    // answer is not a logical.
    rt::Value week = sel::Get(ini, {rt::Value::string("main"), rt::Value::string("WkSabado"), current});
    setPublic("LWKSABADO", week.isLogical() ? week : current);
}

std::string terminalFolder(std::string_view id) {
    // The length test also protects the calls to substr, which throw when the start lies beyond
    // the end of the text.
    if (id.size() != 12) return std::string();
    return std::string(id.substr(1, 8)) + "." + std::string(id.substr(9, 3)) + "\\";
}

void registerTerminalFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MIBOOTDIR", fnBootDir}, {"BOOTDIR", fnBootDir}, {"SETTERMINAL", fnSetTerminal},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
