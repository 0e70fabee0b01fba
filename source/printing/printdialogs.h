// The print dialogs of the printer layer: the print dialog (GETPRINTDC, a printer object made
// with the user's choice) and the printer set-up dialog (PRINTERSETUP, TPrinter:Setup). Both
// are our own, so that they list every printer of the layer: the system's (WIN.INI [Devices])
// followed by "Impresora en archivo" and the PDF printer, which the system's dialogs cannot
// show. The printer chosen goes into the shared setup (printing::usePrinter), with the
// orientation it had; the pages and copies of the print dialog go into the shared record,
// where PRNGETPAGES, PRNGETPAGNUMS, PRNGETSELECTION and PRNGETCOPIES read them.
//
// With no printer at all nothing is shown and the dialog reports PDERR_NODEFAULTPRN; a
// cancelled dialog reports no error.
#pragma once

#include <windows.h>

namespace win::printdialogs {

// Ids of the dialogs' controls, for the tests that drive them.
enum Item {
    kPrinterList = 101,   // combo box: every printer, the current one chosen
    kAllPages = 104,      // print dialog: every page, the selection, a range of pages
    kSelection = 105,
    kPageRange = 106,
    kFromPage = 107,
    kToPage = 108,
    kCopies = 109,
    kPortrait = 110,      // set-up dialog: the orientation
    kLandscape = 111,
};

// Titles of the two dialogs.
inline constexpr const char* kPrintTitle = "Imprimir";
inline constexpr const char* kSetupTitle = "Configurar impresora";

// The print dialog (print to file hidden): with `selection` the selection is offered and
// chosen (pages 1 to 1); otherwise it is disabled and, with `pageNumbers`, the range is
// chosen. A context for the printer chosen, null when cancelled or when there is none.
HDC printDialog(HWND owner, bool selection, bool pageNumbers);
// The printer set-up dialog: the printer and its orientation. A context, null when cancelled.
HDC setupDialog(HWND owner);
// The print dialog over `owner` for a job about to start: true when a printer was chosen
// (it is then the shared setup's); false when cancelled.
bool choosePrinter(HWND owner);

}  // namespace win::printdialogs
