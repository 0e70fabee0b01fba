// The pieces TPrinter's files and the procedural job (printing/printjob.cpp) share.
#pragma once

#include <string>

#include "runtime/classes.h"
#include "runtime/selector.h"
#include "runtime/value.h"
#include "source/winapi/printing.h"

namespace win::printer {

inline const rt::Selector kRebuild{"Rebuild"};
inline const rt::Selector kStartPage{"StartPage"};
inline const rt::Selector kEndPage{"EndPage"};
inline const rt::Selector kPreview{"Preview"};

// "device,driver,port".
std::string modelText(const printing::PrinterName& name);
// Ends the printer's font and forgets it.
void releaseFont(const rt::Value& printer);
// The next spooled page's file in `folder` (CTMPNAME): the folder, "\", the tick count's
// digits, ".wmf"; a name taken already draws the next number, so two pages of one tick differ.
std::string spoolFileName(const std::string& folder);
// PRINTBEGIN's current printer is forgotten when it is this one.
void forgetCurrent(const rt::Value& printer);
// Say, Line, Box, measures, conversions and mapping modes (tprinter_output.cpp).
void addOutputMethods(rt::ClassBuilder& b);

}  // namespace win::printer
