// The terminal's identity: the boot folder, Tarvel.INI and the terminal id, and the folder
// name built from the id.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The text of the terminal INI's refused id and the message that ends the program for it.
inline constexpr const char* kRefusedTerminalId = "7XFWNVMEA368";
inline constexpr const char* kRefusedTerminalMessage = "Error en las Identificaciones de Red";

// MIBOOTDIR: the Windows setup's boot folder ("C:\"); natively the drive of the program
// folder (the current drive at start) as "X:\".
std::string bootDir();

// SETTERMINAL: the 12-character terminal id from Tarvel.INI (the boot drive's root first,
// else the program folder), replaced by the command-line argument CPROGRAM when that is 12
// characters long and starts with "0". Sets OINI to the INI object read. The refused id ends
// the program (exit code 1) after its message.
std::string setTerminal();

// LWKSABADO := the key "WkSabado" of section "main" of the INI read by SETTERMINAL (OINI), as a
// logical; its current value when the key is missing. Done when the main frame starts.
void readWorkingWeek();

// USER's rule: 0ABCDEFGH123 gives "ABCDEFGH.123\"; an id of another length gives "".
std::string terminalFolder(std::string_view id);

void registerTerminalFunctions();

}  // namespace app
