// TPrinter, the device everything is printed through, as the library's C++ sees it.
//
// A printer object owns one context of the printer layer (winapi/printing.h): hDC, 0 when
// there is no printer (then every page and output method does nothing). It counts pages and
// either prints each page at once (the layer's job and page calls; output goes to the layer's
// page context) or, spooling, records each page into its own Windows metafile in the
// temporary folder (named by CTMPNAME, listed in aMeta in page order) for the preview: the file
// is made as the page starts and held open (hPageFile) while the page is recorded in memory,
// then written whole as it ends (spoolpage.h).
//
//   created ──StartPage/EndPage──> pages ──Preview──> preview (ends it when it closes)
//                                        └──End─────> context deleted, page files erased,
//                                                     orientation put back, font released
//
// Say sets the font, background mode and text colour of the page's output only where they
// differ from what it left there earlier in the page (tprinter_pagestate.cpp): every page
// starts with nothing set, so each page file plays alone; whoever else draws on hDCOut leaves
// those three as found.
//
// Setup changes (orientation, paper, copies, bin, quality) change the shared setup and then
// Rebuild the context, which ends a started job. The report engine and the browses' printing
// drive it through its methods (Say, Line, Box, StartPage, ...) or these calls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/value.h"

namespace win::printer {

// A new printer object (TPrinter:New): document name, the print dialog chooses (user), pages
// spooled to metafiles (spool), a model "device,driver,port" (empty: the default printer).
rt::Value make(const std::string& document, bool user, bool spool, const std::string& model = {},
               bool modalPreview = false);
// The document name of a printer made without one.
inline constexpr const char* kDefaultDocument = "Lumtrax Report";
HDC contextOf(const rt::Value& printer);
HDC outputOf(const rt::Value& printer);
// The spooled page files, in page order.
std::vector<std::string> pageFiles(const rt::Value& printer);
// Deletes the printer's context and makes it again from the shared setup after the named
// printer (empty: the default one) was put there; the font is cleared. Nothing touches WIN.INI.
// False when the named printer is unknown (the printer keeps its context then).
bool switchTo(const rt::Value& printer, const std::string& device);

// The procedural job that PRINTBEGIN, PAGEBEGIN, PAGEEND and PRINTEND give scripts, over one
// current printer. beginJob makes the printer (as make; a model, a number or a text, that
// names no installed printer sounds a tone and lets the print dialog choose) and makes it the
// current one; the page calls go to the current printer; endJob previews a spooling printer,
// else ends it, and forgets it either way.
rt::Value beginJob(const std::string& document, bool user, bool spool, const rt::Value& model = {},
                   bool modalPreview = false);
void beginJobPage();
void endJobPage();
void endJob();

}  // namespace win::printer
