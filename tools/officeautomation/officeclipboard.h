// The system clipboard as our stand-in office servers see it: its text (UTF-8) both ways, and
// the picture a program put on it (format 2, a bitmap) as pixels.
#pragma once

#include <optional>
#include <string>

#include "source/data/workbook.h"

namespace officeserver {

std::string readClipboardText();
void writeClipboardText(const std::string& utf8);
// The clipboard's bitmap as opaque pixels; nothing without one, or for one too big to take.
std::optional<office::Pixels> readClipboardPicture();

}  // namespace officeserver
