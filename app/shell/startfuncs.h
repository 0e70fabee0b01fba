// The small functions of the start-up module callable by name: help file and topic, memory
// figures, finding the running instance's window, and the helpers kept for scripts (COPIP,
// SRCUR, DEFOTR, BLOQUE, BLK, CUR_ON, HAZ_SUB, ES_IMAGEN, BUSOTR, BROWSELX, GETSYSFONT).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// SHOWAPPLICATION: the running instance's main window (its title holds "Sistema de Nómina
// Kestrune 2013") restored and brought forward.
void showRunningInstance();
// COPIP(n): field n of the current record typed ahead: a text trimmed, a date as its ddmmyy
// digits, anything else as nothing.
void typeAheadField(int64_t n = 1);
// HAZ_SUB: a leading blank, then every non-empty item followed by a blank.
std::string joinWithBlanks(const std::vector<std::string>& items);
// ES_IMAGEN: both of the same trimmed length, each position equal or "?" in the mask.
bool matchesMask(const std::string& mask, const std::string& text);
// BLOQUE and BLK: the text of the block "{|" + params + "|" + trimmed expression + "}".
std::string blockText(const std::string& expression, const std::string& params);

// The help file and topic (SETHELPFILE, SETHELPTOPIC); at start "DarOziDi.chm", "Ayuda Kestrune".
struct HelpFile {
    std::string file = "DarOziDi.chm";
    std::string title = "Ayuda Kestrune";
    std::string topic;
};
HelpFile& helpFile();

// The memory as the system tells it now, and the old figures CHECKMIMEMORIA shows from it.
struct MemoryStatus {
    uint64_t availablePhysical = 0;   // bytes
    uint64_t availableVirtual = 0;    // bytes
    uint64_t availablePageFile = 0;   // bytes
};
struct MemoryFigures {
    int64_t memory0 = 0;    // free kilobytes for texts, as MEMORY(0) counted them (at most 65535)
    int64_t memory2 = 0;    // the largest block in kilobytes, as MEMORY(2) (at most 65535)
    int64_t ems = 0;        // expanded memory in kilobytes (at most 65535)
};
MemoryFigures fitMemory(const MemoryStatus& s);
// The lines of the information box.
std::string memoryReport(int64_t used, int64_t highest, int64_t resources, const MemoryFigures& f);

// Where the memory status comes from (Windows: the 64-bit status of the system); nothing known
// until the window side installs it.
using MemoryStatusSource = MemoryStatus (*)();
void setMemoryStatusSource(MemoryStatusSource source);

void registerStartFunctions();

}  // namespace app
