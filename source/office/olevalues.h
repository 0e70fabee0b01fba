// Run-time values and automation VARIANTs, both ways. Texts cross through the run-time's code
// page 1252 table; numbers, logicals, dates and arrays keep their kind; a dispatch interface
// coming back becomes a TOleAuto object holding its own reference, and a TOleAuto going out
// passes its interface.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "runtime/value.h"

namespace win::ole {

// A VARIANT the caller clears (VariantClear). Nil goes as a left-out optional argument.
VARIANT toVariant(const rt::Value& value);
// The value of a VARIANT (by-reference ones followed); nil for what the run-time cannot hold.
rt::Value fromVariant(const VARIANT& v);

}  // namespace win::ole
