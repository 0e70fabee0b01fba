// SET state that the run-time core reads. The function library adds the rest in one place.
#pragma once

#include <string>

namespace rt {

struct Settings {
    bool exact = false;          // SET EXACT: '=' compares whole strings (trailing blanks ignored)
    int decimals = 2;            // SET DECIMALS: decimals of quotients and functions' results
    bool fixed = false;          // SET FIXED: numbers shown with SET DECIMALS decimals
    std::string dateFormat = "mm/dd/yy";  // SET DATE
    bool century = false;        // SET CENTURY
    int epoch = 1900;            // SET EPOCH

    // --- Console, printer and alternate output (keys and output functions, output.h) ---
    // The files named here are opened by the output holder on their next use, or at once when
    // SET ... TO goes through ConsoleOutput::alternateTo/printerTo.
    bool console = true;             // SET CONSOLE: ?, QOUT and QQOUT write to the screen
    bool printer = false;            // SET PRINTER: they also write to the printer
    std::string printerFile;         // SET PRINTER TO: file or device of the printer ("" none)
    bool alternate = false;          // SET ALTERNATE: they also write to the alternate file
    std::string alternateFile;       // SET ALTERNATE TO: the alternate file ("" none)
    std::string device = "SCREEN";   // SET DEVICE: where DEVPOS and DEVOUT go, SCREEN or PRINTER
};

}  // namespace rt
