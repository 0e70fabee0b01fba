// The pieces TPrinter's files and the procedural job (printing/printjob.cpp) share.
#pragma once

#include <windows.h>

#include <optional>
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
// PRINTBEGIN's current printer is forgotten when it is this one.
void forgetCurrent(const rt::Value& printer);
// Before a text on the page's output `out`: selects the font, sets the background mode and the
// colour (when given) where each differs from what was kept for that context
// (tprinter_pagestate.cpp).
void prepareText(const rt::Value& printer, HDC out, const rt::Value& font, HFONT h, int bkMode,
                 std::optional<COLORREF> colour);
// The context's own font goes back on the output (before a font that may be selected there is
// released); the mode and colour stay kept.
void putBackFont(const rt::Value& printer);
// The font put back and nothing kept: at every page's start and end, and when the context goes.
void forgetPageState(const rt::Value& printer);
// Say, Line, Box, measures, conversions and mapping modes (tprinter_output.cpp).
void addOutputMethods(rt::ClassBuilder& b);

}  // namespace win::printer
