// The terminal's identity.
#include "app/shell/terminal.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/selectors.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

constexpr const char* kIniName = "Tarvel.INI";

// OINI := TIni():New(file); the key "Ksr" of section "main".
std::string readTerminalId(const std::string& file) {
    rt::Value ini = sel::New(rt::runtime().call("TINI"), {rt::Value::string(file)});
    setPublic("OINI", ini);
    rt::Value id = sel::Get(ini, {rt::Value::string("main"), rt::Value::string("Ksr"), rt::Value::string(" ")});
    return id.isString() ? id.str() : std::string();
}

std::string trimmedUpper(std::string s) {
    size_t b = s.find_first_not_of(' ');
    s = b == std::string::npos ? std::string() : s.substr(b);
    s.erase(s.find_last_not_of(' ') + 1);
    return rt::upperName(s);
}

rt::Value fnBootDir(rt::Frame&) { return rt::Value::string(bootDir()); }
rt::Value fnSetTerminal(rt::Frame&) { return rt::Value::string(setTerminal()); }

}  // namespace

std::string bootDir() {
#ifdef _WIN32
    char buf[MAX_PATH + 1] = {};
    DWORD size = sizeof buf;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir",
                     RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return std::string();
    return std::string(buf);
#else
    return std::string(1, rt::paths::currentDrive()) + ":\\";
#endif
}

std::string setTerminal() {
    std::string boot = bootDir();
    std::string id;
    std::string onBootDrive = boot.empty() ? std::string() : std::string(1, boot[0]) + ":\\" + kIniName;
    if (!onBootDrive.empty() && fileExists(onBootDrive)) {
        id = readTerminalId(onBootDrive);
        if (trimmedUpper(id).rfind(kRefusedTerminalId, 0) == 0) {
            alert(kRefusedTerminalMessage);
            rt::runtime().exitCode = 1;
            throw rt::QuitSignal{};
        }
    } else {
        id = readTerminalId(std::string(".\\") + kIniName);
    }
    std::string argument = textVar("CPROGRAM");
    if (argument.size() == 12 && argument[0] == '0') id = argument;
    return id;
}

void readWorkingWeek() {
    rt::Value ini = getVar("OINI");
    rt::Value current = getVar("LWKSABADO");
    if (!current.isLogical()) current = rt::Value::logical(false);
    if (!ini.isObject()) return;
    rt::Value week = sel::Get(ini, {rt::Value::string("main"), rt::Value::string("WkSabado"), current});
    setPublic("LWKSABADO", week.isLogical() ? week : current);
}

std::string terminalFolder(std::string_view id) {
    if (id.size() != 12) return std::string();
    return std::string(id.substr(1, 8)) + "." + std::string(id.substr(9, 3)) + "\\";
}

void registerTerminalFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineApplication("MIBOOTDIR", fnBootDir);
    s.defineApplication("BOOTDIR", fnBootDir);
    s.defineApplication("SETTERMINAL", fnSetTerminal);
}

}  // namespace app
