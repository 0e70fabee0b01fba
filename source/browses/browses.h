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

#include <cstdint>
#include <string>

#include "runtime/value.h"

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

// The scope helpers (browsescope.cpp), which BUILDSKIP and _AFIELDS answer through.
// A block(n) moving up to n rows in the alias's area while the key `field` names lies within
// first..last (last nil: first); nil for bounds of another type or a field that is no text.
rt::Value rangeSkipper(const rt::Value& alias, const rt::Value& field, const rt::Value& first, const rt::Value& last);
// The row of an alias browse: nil per field before the sizes are known, then the texts of the
// columns that show from nColPos on (the others empty).
rt::Value aliasRow(const rt::Value& brw);
// DATESEEK: the typed date mask "dd/mm/yyyy" after key: a digit fills the first blank,
// Backspace blanks the digit before it (over a "/"); anything else sounds the tone.
std::string dateSeekText(std::string text, int64_t key);
// BRWGOBOTTOM: the last record whose key is at most `last`: a soft seek for the last key of
// that value, one record back when it is not there.
void goBottomWithin(const rt::Value& last);

// Bare objects of the folder's classes (New not run), for C++ callers: of the class the name
// has when called, as the class functions give them.
rt::Value newTWBrowse();   // twbrowse.cpp
rt::Value newTCColumn();   // tccolumn.cpp
rt::Value newTXBrowse();   // txbrowse.cpp

}  // namespace win
