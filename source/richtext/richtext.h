// Formatted text: the formatted-text editor TFGet (its model, layout, keys and printing over
// gtf/'s format) and the rich edit control TRichEdit (its menu, printing and OLE objects).
//
// Owns: the editors' models (fgetstate.h, fgetState(): each TFGet's model under the key its
// object holds), the rich edit's
// state (richeditstate.h: the library loaded at run time, its OLE callback), and the functions
// callable by name over formatted lines, GTF clipboard data and rich edit controls.
//
//   a TFGet made ──text set or typed──> model ──layout──> lines painted ──Print──> printing/
//   a TRichEdit made ──> the system's control over riched20.dll ──RTF in and out, OLE objects
//
// Both are controls (controls/, core/tcontrol) to the dialogs that hold them.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerFormattedTextFunctions();  // formattedtext.cpp: GETFCLIPDATA, SETFCLIPDATA, and gtf/'s ISGTF, TXTTOGTF, ...
void registerTFGet();                   // tfget.cpp (+ _keys): TFGet, TFLine
void registerFormattedLineFunctions();  // flinefuncs.cpp: LENFLINE, HEIGHTFLINE, WIDTHFLINE, FORMATFLINE, DRAWFGETLINE, CARETFLINE
void registerRichEditFunctions();       // richeditfuncs.cpp (+ richeditole, richeditprint): RESETCHARFORMAT, REFINDTEXT, ...
void registerTRichEdit();               // trichedit.cpp (+ _menu, _print)

}  // namespace win
