// The print job of the text editors' Print: a job named "Notes" on the current printer, begun
// and ended procedurally (PRINTBEGIN ... PRINTEND), the wait cursor shown meanwhile.
#pragma once

#include <windows.h>

#include "runtime/value.h"

namespace win {

class NotesJob {
public:
    // Begins the job; without a device context the user is told "Printer not ready!" and the
    // job is already over (dc() is null).
    NotesJob();
    ~NotesJob();
    NotesJob(const NotesJob&) = delete;
    NotesJob& operator=(const NotesJob&) = delete;
    HDC dc() const { return dc_; }
    // A new page; the context its drawing goes to (the printer may record each page apart).
    HDC beginPage();
    void endPage();

private:
    HDC dc_ = nullptr;
    rt::Value printer_;
};

}  // namespace win
