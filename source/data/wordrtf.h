// The word-processor stand-in's documents as RTF: written for any RTF reader, and read back
// exactly (a template or a saved document opened again).
//
// Layout of the file, in code page 1252 (other characters as \uN):
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}}\f0\fs24
//   the text: \par ends a paragraph, \page a page, \tab a tab, then one \par;
//   each box: {\*\nmbox width height size} its text \par;
//   each table: {\*\nmtable}, each row {\*\nmrow}, each cell {\*\nmcell} its text, cells
//     separated by \tab, the row ended by \par;
//   each comment as an RTF annotation: {\*\atrfstart N} and {\*\atrfend N} around the text it
//     speaks of, then {\*\atnid initials}{\*\atnauthor author}\chatn
//     {\*\annotation{\*\atnref N}\pard\plain text}.
// The \*-groups are ignorable destinations: a reader shows the text, boxes and tables as
// paragraphs (cells between tabs) and keeps the comments aside; ours takes the layout back
// from them. The separators each part ends with are not part of its text.
#pragma once

#include <string>
#include <string_view>

#include "source/data/worddoc.h"

namespace worddoc {

std::string toRtf(const Document& d);

enum class ReadResult { Ok, NotRtf, Damaged };
// Reads an RTF of ours (other RTF: its text, paragraphs, pages and tabs) into `d`'s text, boxes,
// tables and comments; `d` is left as it was unless the result is Ok. NotRtf: the bytes are not
// RTF; Damaged: the file ends inside a group or goes on after its last one.
ReadResult fromRtf(std::string_view rtf, Document& d);

}  // namespace worddoc
