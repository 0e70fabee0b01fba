// The formatted-text editor's texts on the clipboard under the registered formats "Get Text
// Format" and "Rich Text Format" beside plain text: the typed face of GETFCLIPDATA and
// SETFCLIPDATA (formattedtext.cpp), which share these bodies.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win {

// The text in the first format present of GTF, RTF and plain text ("" when none); none when the
// clipboard cannot be opened.
std::optional<std::string> formattedClipText(HWND owner);
// Empties the clipboard and puts the plain text, then the GTF and the RTF texts when given, each
// whole, while the previous put succeeded: true when the last put succeeded.
bool putFormattedClipTexts(HWND owner, const std::string& plain, const std::optional<std::string>& gtf,
                           const std::optional<std::string>& rtf);

}  // namespace win
