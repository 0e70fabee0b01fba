// Profile (INI) files: the system's profile calls on Windows, a reader and writer of our own
// elsewhere that answers as the Windows calls do:
//   - section and key names compare without regard to case, the names asked for trimmed;
//   - blanks around "=" and at both ends of a line are ignored; a value enclosed in matching
//     quotes (' or ") loses them; so does a default, which also loses its trailing blanks;
//   - a missing file, section or key gives the default; a line without "=" is no value;
//   - the first section of a name and the first key of a name in it are the ones read;
//   - lines starting with ";" are comments, kept but never listed;
//   - writing a key creates the file and the section as needed (the value's leading blanks
//     dropped); no key deletes the section, no value deletes the key; other lines are kept
//     as they were. The file is replaced whole (fileio::replaceFile).
// A file name without any folder lives in the profile folder (the Windows folder on Windows;
// POSIX: the current folder unless set); "" means WIN.INI there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace rt::profile {

// GetPrivateProfileString into a buffer of `bufferSize` bytes: what it holds, as many bytes
// as the call reports. A null section lists the section names, a null key the section's key
// names, each followed by a zero byte.
std::string getString(const std::string* section, const std::string* key, const std::string& def,
                      const std::string& file, size_t bufferSize);
// GetPrivateProfileInt: the value's leading integer (sign, "0x" hex, "0o" octal, "0b" binary
// understood); the default when the value is missing or empty.
int32_t getInt(const std::string& section, const std::string& key, int32_t def, const std::string& file);
// WritePrivateProfileString.
bool writeString(const std::string* section, const std::string* key, const std::string* value,
                 const std::string& file);
// GetPrivateProfileSectionNames into `bufferSize` bytes: the bytes written (zeros included)
// and, in `count`, the number the call returns.
std::string sectionNames(size_t bufferSize, const std::string& file, size_t& count);

// POSIX: the folder of profile files named without a folder (application form; "" is the
// current folder). Ignored on Windows.
void setProfileFolder(std::string folder);

// A new TIni object over cFile, as TIni():New(cFile) gives it: the typed maker C++ uses instead
// of the class function by name.
Value newIni(const Value& file);

}  // namespace rt::profile
