// The path layer: every file the run-time opens goes through here.
//
// The application writes Windows paths: "\" separators, drive letters, names in any case,
// bytes in the ANSI code page (1252). On Windows they go to the system as they are. On POSIX
// systems they are mapped so that the program finds the same files Windows would:
//   - "\" becomes "/";
//   - a drive letter "X:" maps to that drive's root folder (configurable, "/" by default); a
//     path that starts with "\" is under the current drive's root; "X:name" is relative to the
//     current folder when X is the current drive, else to X's root;
//   - each component is looked up as written; when no such entry exists, the directory is
//     searched for an entry whose name is equal without regard to case (the exact spelling
//     wins; among several case variants the first in byte order). The first component that
//     cannot be found, and all after it, stay as written, so creating a file keeps the case
//     the program gave;
//   - names are converted from code page 1252 to UTF-8 on the way out and back on the way in.
// The mapping is not cached: another process may create or rename entries at any time.
// The drive mapping and the current drive are process-wide; they live in one holder inside
// paths.cpp and change only through the functions below.
#pragma once

#include <string>
#include <string_view>

namespace rt::paths {

// --- drives (POSIX: configuration of the mapping; Windows: the system's drives) ---

// Root folder (native path) a drive letter maps to. Windows: "X:\".
std::string driveRoot(char drive);
// POSIX: maps a drive letter to a native folder. Ignored on Windows.
void setDriveRoot(char drive, std::string nativeRoot);
// The current drive letter, upper case ('C' unless changed on POSIX).
char currentDrive();
// Makes a drive current; false when its root is not an existing folder. On POSIX the current
// folder moves to the drive's root unless it already lies under it.
bool setCurrentDrive(char drive);

// --- mapping ---

// The native path of an application path (see above). Windows: unchanged.
std::string resolve(std::string_view appPath);
// Splits an application path into its folder part (with its trailing separator, possibly
// empty) and its last component.
void splitLast(std::string_view appPath, std::string& folder, std::string& name);
// An entry name as the file system stores it and as the program sees it.
std::string nameToNative(std::string_view appName);
std::string nameToApp(std::string_view nativeName);
// Names equal without regard to case (code page 1252 rules).
bool sameName(std::string_view a, std::string_view b);

// --- current folder ---

// The current folder of a drive (0: the current drive) without the drive and without the
// leading separator, in the application's form ("DATA\EMPRESA1"); "" at the root. POSIX: ""
// when the current folder is not under the drive's root.
std::string currentFolder(char drive = 0);
// Changes the current folder; the system's error code (classic numbering) or 0.
int changeFolder(std::string_view appPath);

}  // namespace rt::paths
