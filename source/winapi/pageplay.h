// Spooled pages (Windows metafiles recorded in the printer's device units) read and played:
// the preview draws them scaled into its page controls, and prints them again on a device.
#pragma once

#include <windows.h>

#include <string>

namespace win::pageplay {

// The enhanced metafile made from a Windows metafile file's bits; null when it cannot be read.
HENHMETAFILE enhancedFromWindowsMetafile(const std::string& file);
// Plays the enhanced metafile with its records in `dc`'s logical units (its frame mapped onto
// the frame's own size in reference-device pixels), so the caller's mapping decides the scale.
bool playAtNaturalSize(HDC dc, HENHMETAFILE emf);
// Plays a page file (a Windows metafile) on a page of a device in the device's units; false
// when the file cannot be read.
bool playPageFile(HDC dc, const std::string& file);

}  // namespace win::pageplay
