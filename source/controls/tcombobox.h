// TComboBox as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tcombobox {

// A new TComboBox object, as TComboBox():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
// A bare TComboBox object, as TComboBox() gives it, for a constructor other than New.
rt::Value bare();

}  // namespace win::tcombobox
