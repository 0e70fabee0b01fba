// The terminals of a company in its NMUSERS table: which are working, the maintenance
// jobs' check before they take the semaphore, and the mark of this terminal at exit.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// VERIFUSUA's answer when another terminal works in the company.
inline constexpr int64_t kTerminalsBusy = 999999999;

// This terminal's key: the first 12 characters of USER.
std::string terminalKey();
// The operators' table of the program folder.
std::string usersFile();

// TERMINALES_EN_USO: true when a terminal other than this one is marked active.
bool otherTerminalsActive();
// VERIFUSUA: kTerminalsBusy (after its message) when another terminal is active, else
// SEMLOCK(5).
int64_t verifyNoUsers();
// MIEXIT: after a company was chosen (and the login did not fail), this terminal's row
// becomes inactive; a missing or locked row is left alone.
void markTerminalInactive();

void registerTerminalsFunctions();

}  // namespace app
