// What every class file of the window library starts from: the run-time's names, the data
// slots and selectors of the classes (objdata.h), and the small value helpers the methods share.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"

namespace win {

using rt::Frame;
using rt::Value;

using rt::lib::num;
using rt::lib::flag;
// The method's arguments as they came.
using rt::lib::allArgs;
// A method without behaviour: answers nil.
inline constexpr rt::NativeFn nothing = rt::answerNil;

}  // namespace win
