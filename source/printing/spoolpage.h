// The file of a spooled page. The page is recorded in memory and its file written whole when the
// page ends; the file itself is made (CREATE_NEW) as the page starts, which takes its name before
// any other printer, here or in another program spooling into the same folder, can, and is held
// open until the page is written. A page so costs one open, one write and one close, as a
// metafile recorded straight on disk does; making the file empty and opening it again to record
// into it cost a second open and close.
//
// Names count from the tick count, or from just after the printer's last page when that is
// further on: pages made faster than the tick moves would otherwise try every name their own
// printer took since the tick last moved, a refused open and a look-up each.
//
//   makeSpoolPage ──(file open, page recorded in memory)──> writeSpoolPage: written whole, or
//                                                           erased (the page's end tells it)
//                                                      └──> discardSpoolPage: closed and erased
#pragma once

#include <windows.h>

#include <string>

namespace win::printer {

// The name of page file `number` in `folder`: the folder, "\", the number's digits, ".wmf".
std::string spoolPageName(const std::string& folder, unsigned long long number);

// The first name in `folder` no file has, from the tick count on (CTMPNAME): only looked up,
// so the name is the caller's to take.
std::string freeSpoolPageName(const std::string& folder);

struct SpoolPage {
    std::string name;              // spoolPageName of `number`
    unsigned long long number = 0; // the tick count or a number after it
    HANDLE file = nullptr;         // open for writing; nullptr when the file could not be made
};

// The next free name in `folder` after number `previous` (the printer's last page, 0 for none)
// with its file made empty and open: a name taken already draws the next number. A file that
// cannot be made (no folder, no room) leaves a name without a file.
SpoolPage makeSpoolPage(const std::string& folder, unsigned long long previous = 0);

// Writes the recorded page into its file and closes both. False when the page was not written
// whole (no recording, no file, a failed write): its file is then erased, so the disk tells it.
bool writeSpoolPage(const std::string& name, HANDLE file, HMETAFILE page);

// A page made but never recorded: its file closed and erased, so the disk tells it.
void discardSpoolPage(const std::string& name, HANDLE file);

}  // namespace win::printer
