// TOleAuto, the run-time's automation object over IDispatch: made from a ProgID, from a
// dispatch pointer (taking its own reference) or from the running object of a ProgID; unknown
// messages become calls by name, "_" + name puts a property, OleValue reads the default member.
// A failed call raises an error object (subsystem "TOLEAUTO", the HRESULT as its OS code).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <span>
#include <string>

#include "runtime/value.h"

namespace win::ole {

// A new TOleAuto over `dispatch` (it takes a reference of its own); nil for a null pointer.
rt::Value wrapDispatch(IDispatch* dispatch);
// The dispatch interface a TOleAuto holds (no reference added); null for anything else.
IDispatch* dispatchOf(const rt::Value& value);
// Calls `member` of a TOleAuto from C++: DISPATCH_METHOD | DISPATCH_PROPERTYGET, or
// DISPATCH_PROPERTYPUT with the value as the last argument; nil arguments are left out. A
// failure raises the same error as a message sent to the object (what the error block gives
// back is the answer).
rt::Value invoke(const rt::Value& object, const std::string& member, WORD kind, std::span<const rt::Value> args = {});
// A TOleAuto made from a ProgID without raising: nil, with the automation layer's answer in
// `hr`, when it cannot be made.
rt::Value createObject(const std::string& progId, HRESULT& hr);
// The running object of a ProgID as a TOleAuto, without raising: nil, with the answer in `hr`,
// when none runs.
rt::Value runningObject(const std::string& progId, HRESULT& hr);

}  // namespace win::ole
