// The errors the table engine raises. Subsystem: the driver name every work area reports.
#pragma once

#include <string>

#include "runtime/error.h"

namespace rt::tables {

constexpr const char* kErrorSubsystem = "ADSDBFCDX";

// Subcodes, one per failure kind.
namespace sub {
constexpr int Open = 1001, Create = 1004, Read = 1010, Write = 1011, Corrupt = 1012,
              DataType = 1020, DataWidth = 1021, Unlocked = 1022, Exclusive = 1023,
              AppendLock = 1024, ReadOnly = 1025, DupAlias = 1026, NoTable = 1027,
              BadArea = 1028, Structure = 1029;
}

ErrorInfo tableError(int genCode, int subCode, std::string description, std::string fileName = {});

// Raises an error the operation cannot continue from: the error block must leave by BREAK.
[[noreturn]] void fail(const ErrorInfo& e);
// A file whose bytes are not a valid table, memo or index: names the file and what is wrong.
[[noreturn]] void corrupt(const std::string& file, const std::string& why);
// A system call on the file failed (disk full, lost connection).
[[noreturn]] void ioFailure(const std::string& file, bool writing);

}  // namespace rt::tables
