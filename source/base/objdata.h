// Reading and writing an object's data from the library's C++ methods, through the slots of
// the classes' data lists (each beside its class as <class file>data.h), and the small
// conveniences those methods share (evaluating an optional block, sending a message when it is
// answered).
#pragma once

#include <initializer_list>
#include <string_view>

#include <windows.h>

#include "runtime/dataslots.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/selectors.h"
#include "source/base/twindowdata.h"

namespace win {

// The data of a class list, e.g. getData(self, WindowData::hWnd). Nil (and no write) for a
// value that is no object; an object whose class lacks the data raises the error a send would.
template <rt::DataEnum E>
rt::Value getData(const rt::Value& obj, E e) { return rt::readData(obj, e); }
template <rt::DataEnum E>
void setData(const rt::Value& obj, E e, rt::Value v) { rt::writeData(obj, e, std::move(v)); }
// The data's cell, for in-place changes; nullptr for a value that is no object.
template <rt::DataEnum E>
rt::Value* dataCell(const rt::Value& obj, E e) {
    return rt::dataCell(obj, rt::slotOf(e), rt::nameOf(e), true);
}

// Data named at run time (the save formats' property lists): nil, or no write, when the object
// has no such data. The library's own code names its data by slot.
rt::Value getData(const rt::Value& obj, std::string_view name);
void setData(const rt::Value& obj, std::string_view name, rt::Value v);
// Data of a list that the object's class may not declare (objects of any class: the save
// formats, the controls of every kind): nil when it does not.
template <rt::DataEnum E>
rt::Value optionalData(const rt::Value& obj, E e) { return getData(obj, rt::nameOf(e)); }

// Evaluates the data when it holds a block; nil otherwise.
rt::Value evalBlock(const rt::Value& block, std::initializer_list<rt::Value> args);
template <rt::DataEnum E>
rt::Value evalIfBlock(const rt::Value& obj, E e, std::initializer_list<rt::Value> args = {}) {
    return evalBlock(getData(obj, e), args);
}
template <rt::DataEnum E>
bool isBlockData(const rt::Value& obj, E e) { return getData(obj, e).deref().isBlock(); }

// Sends a message when the receiver is an object that answers it; nil otherwise.
inline rt::Value sendIf(const rt::Value& obj, const rt::Selector& msg, std::initializer_list<rt::Value> args = {}) {
    return msg.sendIf(obj, args);
}

// A process switch callable by name: answers its old value and takes a logical argument
// (only when it is the one argument, with onlyAlone).
rt::Value switchArg(bool& flag, const rt::Frame& f, bool onlyAlone);

// Stores the rectangle data nTop, nLeft, nBottom, nRight (a window's, or those of another list).
template <class E = WindowData>
void setRectData(const rt::Value& obj, int64_t top, int64_t left, int64_t bottom, int64_t right) {
    setData(obj, E::nTop, rt::Value::integer(top));
    setData(obj, E::nLeft, rt::Value::integer(left));
    setData(obj, E::nBottom, rt::Value::integer(bottom));
    setData(obj, E::nRight, rt::Value::integer(right));
}

// Calls a function by name when it is defined (one the application may give); nil otherwise.
rt::Value callIfDefined(const char* name, std::initializer_list<rt::Value> args);

// Handle kept in hWnd (0 when missing).
HWND windowOf(const rt::Value& obj);

}  // namespace win
