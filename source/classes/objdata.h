// Reading and writing an object's data by name from the library's C++ methods, and the
// small conveniences those methods share (evaluating an optional block, sending by name).
#pragma once

#include <initializer_list>
#include <string_view>

#include <windows.h>

#include "runtime/runtime.h"

namespace win {

// The data slot NAME of the object, nullptr when the object has no such data.
rt::Value* dataSlot(const rt::Value& obj, std::string_view name);
rt::Value getData(const rt::Value& obj, std::string_view name);
void setData(const rt::Value& obj, std::string_view name, rt::Value v);

// Evaluates the data NAME when it holds a block; nil otherwise.
rt::Value evalIfBlock(const rt::Value& obj, std::string_view name, std::initializer_list<rt::Value> args = {});
bool isBlockData(const rt::Value& obj, std::string_view name);

// Sends a message when the receiver is an object that answers it; nil otherwise.
rt::Value sendIf(const rt::Value& obj, std::string_view msg, std::initializer_list<rt::Value> args = {});

// A process switch callable by name: answers its old value and takes a logical argument
// (only when it is the one argument, with onlyAlone).
rt::Value switchArg(bool& flag, const rt::Frame& f, bool onlyAlone);

// Stores the rectangle data nTop, nLeft, nBottom, nRight.
void setRectData(const rt::Value& obj, int64_t top, int64_t left, int64_t bottom, int64_t right);

// Handle kept in hWnd (0 when missing).
HWND windowOf(const rt::Value& obj);

}  // namespace win
