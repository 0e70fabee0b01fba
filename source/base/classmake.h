// The objects the typed makers of the library's classes build (font::make, get::make, ...): the
// class is found in the run-time's class table by its name, as its class function finds it.
#pragma once

#include <string_view>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

// A bare object of the class registered as className, as ClassName() gives it with no
// arguments: for a maker that sends it a constructor other than New (ReDefine, NewBar, ...).
// An unregistered class raises the error a call of an undefined function raises.
rt::Value bareObject(std::string_view className);

// That object sent New with newArgs, as ClassName():New(newArgs...) gives it.
rt::Value newObjectOf(std::string_view className, NewArgs newArgs);

}  // namespace win
