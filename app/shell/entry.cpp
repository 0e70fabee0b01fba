// VERUZ, the entry procedure. Until the window core exists it only announces the program.
#include "app/shell/entry.h"

#include <cstdio>

#include "runtime/runtime.h"

namespace app {

namespace {

// The main window's title; shown on the console until the frame window exists.
constexpr const char* kProgramTitle = "Sistema de N\xf3mina Kestrune 2013";

rt::Value veruz(rt::Frame& f) {
    // The optional argument names the station; kept for the start-up that follows.
    std::string station = f.arg(1).isString() ? f.arg(1).str() : std::string("Z");
    std::printf("%s (%s)\n", kProgramTitle, station.c_str());
    return rt::Value();
}

}  // namespace

void registerShellFunctions() { rt::runtime().symbols.defineApplication("VERUZ", veruz); }

}  // namespace app
