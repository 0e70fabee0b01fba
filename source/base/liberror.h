// The window library's own failures as error objects handed to the current error block.
#pragma once

#include <string>

#include "runtime/value.h"

namespace win {

// Library error n (1 to 6) with its table row and the operation text; nil for other n.
rt::Value libraryError(int n, const std::string& operation);
// Evaluates the current error block with the error object and returns the block's answer
// (nil when no block is installed).
rt::Value handToErrorBlock(const rt::Value& err);
rt::Value raiseLibraryError(int n, const std::string& operation);

// Texts of the library's failures.
constexpr const char* kNoDialogSlot = "Not possible to create more non-modal Dialogs";

}  // namespace win
