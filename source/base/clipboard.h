// Text on the clipboard the caller has opened, as every part of the library puts and reads it:
// code page 1252 bytes and wide characters converted through the run-time's tables.
#pragma once

#include <string>

namespace win::clipboard {

// Puts `text` in both forms; false (and nothing left allocated) when the clipboard refuses.
bool putText(const std::string& text);
// The clipboard's text, from the wide form when there is one; "" when none.
std::string text();
// Puts `bytes` whole, with a zero byte after them, under a registered format; false (and
// nothing left allocated) when memory or the clipboard refuses.
bool putBytes(unsigned format, const std::string& bytes);
// The bytes under a format up to their first zero byte; "" when none.
std::string bytes(unsigned format);

}  // namespace win::clipboard
