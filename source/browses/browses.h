// The record browses: TWBrowse (a row from bLine), TCBrowse with TCColumn (a block per column)
// and the extended browse TXBrowse over data/'s model (xbrw.h: sources, moves, state, pictures).
//
// Owns: the browses' windows, painting, mouse, keys, in-cell editing and printing, and their
// functions callable by name (WBROWSE, EDITCELL, the scope helpers, XBROWSE and its kin).
//
//   made over a source (a work area, an array, a table object, a recordset) ──bGoTop, bSkip,
//       bLogicLen──> rows painted ──keys, mouse──> moves and edits ──> the source written back
//
// The data grid TSBrowse (grid/) stands beside them and shares what the four have in common:
// the accessor prelude (browseaccess.h), the navigation helpers (browsenav.h: the work area
// for a scope, the scroll bars' notes, the row movements) and the construction steps
// (browsebuild.h). The table object TDataBase, the browse's data model and the vertical bar's
// scale (browserules.h) live in data/, portable and tested natively.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerTWBrowse();                // twbrowse.cpp (+ _nav, _paint, _mouse, _edit)
void registerBrowseRowFunctions();      // wbrwline.cpp: WBRWLINE
void registerBrowseScopeFunctions();    // browsescope.cpp: BUILDSKIP, BRWGOTO, BRWGOBOTTOM, _AFIELDS, DATESEEK
void registerBrowseDialogFunctions();   // wbrowsedialog.cpp: WBROWSE, EDITCELL, RECMODIFY, RECDELETE, REPORT
void registerTCBrowse();                // tcbrowse.cpp (+ _paint, _mouse, _seek): TCBrowse
void registerTCColumn();                // tccolumn.cpp: TCColumn
void registerTXBrowse();                // txbrowse.cpp (+ _paint, _input, _edit, _report): TXBrowse over source/data's model
void registerXBrowseFunctions();        // xbrowsefuncs.cpp: XBROWSE, XBROWSENEW, TXBROWS, SETKINETIC, CLIPTEXTASARRAY

}  // namespace win
