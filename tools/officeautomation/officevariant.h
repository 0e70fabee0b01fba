// The stand-in office server's VARIANTs and the model's values (source/data/officeauto.h),
// both ways; texts cross as UTF-8.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>

#include "source/data/officeauto.h"

namespace officeserver {

std::string utf8Of(const wchar_t* text, int length);
std::wstring wideOf(const std::string& utf8);

// The model's object behind one of our dispatch interfaces; null for anyone else's (which
// valueOf wraps, foreigndispatch.h).
std::shared_ptr<office::AutoObject> objectOf(IDispatch* d);
// A new dispatch interface (one reference, the caller's) over a model object.
IDispatch* dispatchFor(std::shared_ptr<office::AutoObject> object);

office::AutoValue valueOf(const VARIANT& v);
// Fills `out` (initialised) from the value.
void toVariant(const office::AutoValue& v, VARIANT& out);

}  // namespace officeserver
