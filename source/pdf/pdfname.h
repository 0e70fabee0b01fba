// Where a print job's PDF goes: "<folder>\<document name>.pdf", or, when that file exists
// already (it is kept), "<document name> (2).pdf", " (3)", ...
#pragma once

#include <filesystem>
#include <string_view>

namespace pdfout {

// `title` is code page 1252 text. Characters a file name may not hold (\ / : * ? " < > | and
// control characters) become "_", so a document name never leaves `folder`; trailing dots and
// blanks go, and an empty name becomes "documento". Empty when no free name is found.
std::filesystem::path freePdfPath(const std::filesystem::path& folder, std::string_view title);

}  // namespace pdfout
