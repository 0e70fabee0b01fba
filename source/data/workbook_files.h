// The workbook model written out as files other programs read: a workbook (.xlsx, zip of XML
// parts through the run-time's zip library), a 97-2003 workbook (.xls, BIFF8 records in a
// compound file), an XHTML page and a PDF of text pages. Pasted pictures go into the workbook
// and the page as PNG, comments into the workbook as comments and into the page as the cells'
// tips; the 97-2003 workbook and the PDF carry the cells only. The workbook is also read back
// (readXlsx), so that books can be opened and taken as templates. Each file is written beside
// its final name and renamed into place when complete, so a failed save leaves no half file.
// Paths are application paths (runtime/lib/paths.h); on failure the text says why, in Spanish.
#pragma once

#include <string>

#include "source/data/workbook.h"

namespace office {

bool saveXlsx(const Workbook& book, const std::string& path, std::string& error);
bool saveXls(const Workbook& book, const std::string& path, std::string& error);
bool saveHtml(const Workbook& book, const std::string& path, std::string& error);
bool savePdf(const Workbook& book, const std::string& path, std::string& error);

// What reading a workbook file came to; for a failure, `detail` says what was wrong.
enum class ReadResult { Read, Foreign, OldFormat, Damaged, TooLarge, Unreadable };
// Reads an .xlsx file, as saveXlsx writes it (and other writers of the format's common parts),
// into `book`, which should be empty: its sheets by name with the active one, texts, numbers,
// logicals, dates (numbers under a date format), formulas as text, cell formats, column widths,
// row heights, merges, frozen panes, page set-up, print areas, protection and comments with
// their authors. Pictures are not read. Parts are read within fixed limits, so a hostile file
// costs bounded time and memory. A 97-2003 workbook (.xls) is recognised and refused.
ReadResult readXlsx(const std::string& path, Workbook& book, std::string& detail);

// A picture's pixels as the bytes of a PNG file; empty for pixels that do not make a picture.
std::string pngOf(const Pixels& pixels);

// Writes `bytes` to `path` through a temporary name beside it.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace office
