// What the printer object, the preview and the editors share with the printer layer's functions
// callable by name (printerlayer.cpp): pages and the job's end with their failures told to the user, what the
// last print dialog chose, the kept page margins and the raw-file escape.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "source/winapi/printing.h"

namespace win {

// Ends the job on `dc`; a failure not told yet (of the job's end, a page, our PDF printer's file)
// is shown (Spanish, naming the page or the file). The layer's result: <= 0 when the job failed.
int finishPrintJob(HDC dc);
// Starts / ends a page of the job on `dc`. A page that fails fails the job: the user is told
// once (Spanish, naming the page and the folder) and every later page answers false at once.
bool startJobPage(HDC dc);
bool endJobPage(HDC dc);

// What the shared setup holds from the last print dialog.
struct PrintChoice {
    bool pageNumbers = false;   // a range of pages was asked (PRNGETPAGNUMS)
    bool selection = false;     // the selection only (PRNGETSELECTION)
    bool collate = false;       // PRNGETCOLLATE
    int fromPage = 0, toPage = 0;   // PRNGETPAGES
    int copies = 0;             // PRNGETCOPIES (0 without a printer)
};
PrintChoice lastPrintChoice();

// PAGEGETMARGINS: the margins kept for the page setup dialog, in hundredths of a millimetre.
printing::Margins keptMargins();
// PAGESETUP: the page setup dialog owned by `owner`, from the kept margins with those given
// (hundredths of a millimetre) put in first; the margins chosen are kept.
void pageSetup(HWND owner, std::optional<int> top, std::optional<int> left, std::optional<int> right,
               std::optional<int> bottom);

// IMPORTRAWFILE: the printer on `dc` switched to take raw data, when `file` exists and the
// printer has the escapes for it (never our own contexts).
bool importRawFile(HDC dc, const std::string& file);

}  // namespace win
