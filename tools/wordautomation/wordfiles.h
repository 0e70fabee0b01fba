// The word-processor stand-in's documents on disk: opened from (and templates taken from) the RTF
// files it writes, saved through a temporary name beside the file so a failed save leaves the
// old file whole. Each failure gives its reason in Spanish, for the caller's automation error.
#pragma once

#include <string>

#include "source/data/worddoc.h"

namespace wordfiles {

// What a file is opened as: the messages name it so.
enum class Role { Document, Template };

// Reads `file` into `d` (text, boxes, tables, comments); false with the reason in `why`.
bool load(const std::wstring& file, Role role, worddoc::Document& d, std::wstring& why);
// Writes `d` as RTF to `file`; false with the reason in `why`.
bool save(const worddoc::Document& d, const std::wstring& file, std::wstring& why);

// The file's name without its folder.
std::wstring bareName(const std::wstring& file);

}  // namespace wordfiles
