// The workbook model written out as files other programs read: a workbook (.xlsx, zip of XML
// parts through the run-time's zip library), a 97-2003 workbook (.xls, BIFF8 records in a
// compound file), an XHTML page and a PDF of text pages. Pasted pictures go into the workbook
// and the page as PNG; the 97-2003 workbook and the PDF carry the cells only. Each file is
// written beside its final name and renamed into place when complete, so a failed save leaves
// no half file.
// Paths are application paths (runtime/lib/paths.h); on failure the text says why, in Spanish.
#pragma once

#include <string>

#include "source/data/workbook.h"

namespace office {

bool saveXlsx(const Workbook& book, const std::string& path, std::string& error);
bool saveXls(const Workbook& book, const std::string& path, std::string& error);
bool saveHtml(const Workbook& book, const std::string& path, std::string& error);
bool savePdf(const Workbook& book, const std::string& path, std::string& error);

// A picture's pixels as the bytes of a PNG file; empty for pixels that do not make a picture.
std::string pngOf(const Pixels& pixels);

// Writes `bytes` to `path` through a temporary name beside it.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace office
