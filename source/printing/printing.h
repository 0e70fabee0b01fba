// Printing, the report engine and the preview.
//
// Owns: the printer layer (printerlayer.h: the shared print-dialog record and margins, the
// system's printers, "Impresora en archivo" and the PDF printer; printdialogs.h: the print and
// set-up dialogs that list them all), TPrinter (tprinter.h: the
// device everything prints through, spooling pages to metafiles), the print jobs
// (PRINTBEGIN ... PRINTEND), the report engine TReport with TRColumn, TRGroup, TRLine and TRFile,
// TMetaFile and the preview TMultiPreview with its state (previewstate.h), the reports being
// built by RPTBEGIN ... RPTEND (reportstate.h, reportState()), the PDF switch.
//
//   TReport ──columns, groups, lines──> TPrinter ──StartPage/EndPage──> pages
//       ──Preview──> TMultiPreview shows them, prints them or writes them ──closes──> page
//       files erased
//
// Screens and browses drive it through TReport and TPrinter; the preview's pictures and dialogs
// come from its own resource library while it runs.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerPdfFunctions();            // pdffuncs.cpp: CHECKPDF, CONFIGPDF, F_CAMIMPRE, RESTAURAIMPRES, REP2PDF
void registerPrinterLayerFunctions();   // printerlayer.cpp: PRINTERINIT, GETPRINTDC, STARTDOC, PRNSETCOPIES, ...
void registerTPrinter();                // tprinter.cpp (+ _output)
void registerPrintJobFunctions();       // printjob.cpp: PRINTBEGIN, PAGEBEGIN, PAGEEND, PRINTEND, CTMPNAME
void registerPreviewFunctions();        // previewfuncs.cpp: SETMAXPRVWND, SETMULTIPREVIEW, WMF2EMF, PLAYEMF, GETMSGINFO, ...
void registerTReport();                 // treport.cpp (+ _layout, _page): TReport
void registerReportParts();             // trparts.cpp: TRColumn, TRGroup, TRLine
void registerTRFile();                  // trfile.cpp: TRFile
void registerReportFunctions();         // reportfuncs.cpp: RPTBEGIN, RPTADDCOLUMN, RPTADDGROUP, RPTEND
void registerTMetaFile();               // tmetafile.cpp: TMetaFile
void registerTMultiPreview();           // tmultipreview.cpp (+ _view, _print): TMultiPreview

}  // namespace win
