// The SET state, kept in one place: the core, the function library, output, files and
// tables read these fields. SET() reaches them by number (setnumbers below, runtime/lib/setfuncs.cpp).
#pragma once

#include <string>

#include "runtime/value.h"

namespace rt {

// The numbers SET() takes, with the classic values. Extended settings start at 45.
namespace setnum {
constexpr int Exact = 1, Fixed = 2, Decimals = 3, DateFormat = 4, Epoch = 5, Path = 6, Default = 7,
              Exclusive = 8, SoftSeek = 9, Unique = 10, Deleted = 11, Cancel = 12, Debug = 13,
              TypeAhead = 14, Color = 15, Cursor = 16, Console = 17, Alternate = 18, AltFile = 19,
              Device = 20, Extra = 21, ExtraFile = 22, Printer = 23, PrintFile = 24, Margin = 25,
              Bell = 26, Confirm = 27, Escape = 28, Insert = 29, Exit = 30, Intensity = 31,
              Scoreboard = 32, Delimiters = 33, DelimChars = 34, Wrap = 35, Message = 36,
              MCenter = 37, ScrollBreak = 38,
              AutoOpen = 45, AutoOrder = 46, AutoShare = 47;
constexpr int ClassicCount = 38;   // the highest classic number
}  // namespace setnum

struct Settings {
    // --- numbers, strings and dates (read by the core) ---
    bool exact = false;          // SET EXACT: '=' compares whole strings (trailing blanks ignored)
    int decimals = 2;            // SET DECIMALS: decimals of quotients and functions' results
    bool fixed = false;          // SET FIXED: numbers shown with SET DECIMALS decimals
    std::string dateFormat = "mm/dd/yy";  // SET DATE; its year run follows SET CENTURY
    bool century = false;        // SET CENTURY
    int epoch = 1900;            // SET EPOCH: two-digit years are read from here on

    // --- files and tables ---
    std::string path;            // SET PATH: folders searched for files, separated by ";" or ","
    std::string defaultFolder;   // SET DEFAULT: folder new files go to
    bool exclusive = true;       // SET EXCLUSIVE: tables open exclusively unless asked otherwise
    bool softSeek = false;       // SET SOFTSEEK
    bool unique = false;         // SET UNIQUE: new indexes keep one key of each value
    bool deleted = false;        // SET DELETED: deleted records are hidden
    bool autoOpen = false;       // SET AUTOPEN: a table's same-named index bag opens with it
    int autoOrder = 0;           // SET AUTORDER: order set after the automatic opening
    int autoShare = 0;           // SET AUTOSHARE

    // --- keyboard and editing ---
    bool cancel = true;          // SET CANCEL / SETCANCEL(): the break key ends the program
    bool debug = false;          // SET DEBUG: the debug key is active
    int typeAhead = 50;          // SET TYPEAHEAD: size of the keyboard buffer
    bool escape = true;          // SET ESCAPE: Esc leaves a READ
    bool insert = false;         // SET INSERT: edits insert rather than overwrite
    bool readExit = false;       // SET EXIT (ReadExit): Up and Down leave a READ at its ends
    bool confirm = false;        // SET CONFIRM: a full field waits for Enter
    bool bell = false;           // SET BELL: beep on a full field or a rejected key
    bool scoreboard = true;      // SET SCOREBOARD
    bool wrap = false;           // SET WRAP: menus wrap from the last item to the first
    int message = 0;             // SET MESSAGE: row of menu messages
    bool messageCenter = false;  // SET MESSAGE ... CENTER
    bool scrollBreak = true;     // SET SCROLLBREAK
    Value formatBlock;           // SET FORMAT TO: the format procedure as a block (nil: none)

    // --- screen ---
    std::string color = "W/N,N/W,N,N,N/W";  // SET COLOR / SETCOLOR()
    int cursor = 1;              // SET CURSOR / SETCURSOR(): cursor shape, 0 hidden
    bool intensity = true;       // SET INTENSITY
    bool delimiters = false;     // SET DELIMITERS
    std::string delimChars = "::";  // SET DELIMITERS TO

    // --- output: console, printer, alternate and extra files ---
    // The files named here are opened by the output holder (lib/output.h) on their next use,
    // or at once when SET ... TO goes through ConsoleOutput::alternateTo/printerTo.
    bool console = true;             // SET CONSOLE: ?, QOUT and QQOUT write to the screen
    std::string device = "SCREEN";   // SET DEVICE: where DEVPOS and DEVOUT go, SCREEN or PRINTER
    bool printer = false;            // SET PRINTER: they also write to the printer
    std::string printerFile;         // SET PRINTER TO: file or device of the printer ("" none)
    bool printAdditive = false;      //   ... ADDITIVE
    int margin = 0;                  // SET MARGIN: left margin of printed lines
    bool alternate = false;          // SET ALTERNATE: they also write to the alternate file
    std::string alternateFile;       // SET ALTERNATE TO: the alternate file ("" none)
    bool alternateAdditive = false;  //   ... ADDITIVE
    bool extra = false;              // extra output file on
    std::string extraFile;           // extra output file
    bool extraAdditive = false;
    // Bumped whenever SET() names one of the three output files (also the same name again),
    // so the output holder can tell a new SET ... TO from the file it already has open.
    int outputFilesGeneration = 0;

    // --- other modules add their fields below this line ---
};

}  // namespace rt
