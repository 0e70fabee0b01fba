// Small pieces the workbook writers share: XML text, numbers as files write them, absolute
// addresses, and putting a finished file in place of the old one.
#pragma once

#include <string>
#include <string_view>

#include "source/data/workbook.h"

namespace office {

inline constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Text for XML content and attributes: the five specials escaped, control characters dropped.
std::string xmlEscape(std::string_view text);
// A number with up to 15 significant digits, no exponent for ordinary sizes.
std::string numberXml(double v);
// "$A$1:$C$3".
std::string absoluteAddress(const Rect& r);
// Renames the finished `from` over `to` (both application paths); false with the reason.
bool renameInto(const std::string& from, const std::string& to, std::string& error);
// UTF-8 text as code page 1252 bytes ('?' for what the code page lacks).
std::string ansiOf(std::string_view utf8);

}  // namespace office
