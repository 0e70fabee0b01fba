// The byte file object TFile and the text file object TTxtFile: their data, declared once, and
// the file operations TTxtFile builds on. A TFile's hFile is a handle of the file functions
// (FOPEN's), so FREAD and FWRITE serve it too; nLen is the length as the object knows it.
// Inserting and deleting bytes rewrite the file through a copy (filesplice.h), after which the
// file is open read-write and exclusive (mode 18) under a new handle.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/classes.h"
#include "runtime/dataslots.h"
#include "runtime/lib/filesplice.h"
#include "runtime/value.h"

namespace rt::fileobj {

#define TFILE_DATA(X) X(cName, any) X(hFile, zero) X(nLen, zero) X(nBufferLen, any) X(nMode, any)
RT_DATA_LIST(FileData, "TFile", 0, TFILE_DATA)

#define TTXTFILE_DATA(X) X(cLine, any) X(nTLines, zero) X(nLine, zero) X(nMaxLineLength, any) X(nOffset, zero)
RT_DATA_LIST(TxtFileData, "TTxtFile", rt::dataEnd<FileData>, TTXTFILE_DATA)

// A new TTxtFile object over cFile, as TTxtFile():New(cFile) gives it: the typed maker C++ uses
// instead of the class function by name.
Value newTxtFile(const Value& file);

inline constexpr int64_t kBlockSize = 2048;     // nBufferLen: counting, searching, rewriting
inline constexpr int kModeAfterRewrite = 18;    // read and write, exclusive
inline const std::string kCrLf = "\r\n";

// Opens cFile with nMode (an existing file) or creates it (a missing one, as a normal file);
// sets cName, hFile (-1 when neither worked), nMode and nLen; positioned at the start.
void openFile(const Value& self, const std::string& name, int64_t mode);
void closeFile(const Value& self);
bool isOpen(const Value& self);

int64_t position(const Value& self);
void moveTo(const Value& self, int64_t pos);
int64_t length(const Value& self);
// The file's size, read from the file (the end), which also becomes nLen.
int64_t measure(const Value& self);
// Up to n bytes from `from`; the position is left after them.
std::string readAt(const Value& self, int64_t from, int64_t n);
// Up to n bytes from the position; the position moves past them.
std::string read(const Value& self, int64_t n);
// Writes at the position (nLen follows when the file grows); the bytes written.
int64_t write(const Value& self, const std::string& bytes);
// Writes at the end and adds them to nLen; the bytes written.
int64_t append(const Value& self, const std::string& bytes);

// Occurrences of `delim` from the start, the position kept.
int64_t count(const Value& self, const std::string& delim);
// Searches from the position forwards (the first match at or after it) or backwards (the last
// match that ends at or before it); nCase 1 upper-cases and 2 lower-cases the file's text. On
// a hit the position is the match's first byte; otherwise it stays.
bool seek(const Value& self, const std::string& text, bool backwards, int nCase = 0);

// Rewrites the file with the edit (filesplice.h) and leaves the position at `resume`; false,
// with the file and the position as they were, when the rewrite fails.
bool splice(const Value& self, const fileio::Splice& edit, int64_t resume);

struct NamedMethod {
    const char* name;
    NativeFn fn;
};
// Adds the methods and builds the class.
void registerFileClass(ClassBuilder& b, std::span<const NamedMethod> methods);

void registerTFile();
void registerTTxtFile();

}  // namespace rt::fileobj
