// The ActiveX host as TActiveX and the screens use it: the typed face of CREATEACTIVEX, ACTXEND,
// ACTXSETLOCATION, ACTXPDISP, ACTXSTRING and ACTXEVENTS (activexfuncs.cpp), which share these
// bodies. A host is a number (its address), checked against the live hosts before use: any
// other number, 0 among them, does nothing.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace win::actx {

// The host of a new control of class `progId` in `window`, 0 when none could be made. When
// `object` is an object, the control's events go to its OnEvent (which holds it until
// endEvents).
uint64_t create(HWND window, std::string_view progId, const rt::Value& object);
// The host's events let go of their object; no more events.
void endEvents(uint64_t host);
// The control's place in its window.
void setLocation(uint64_t host, const RECT& place);
// The control's dispatch pointer (no reference for the caller), null when there is none.
IDispatch* dispatchOf(uint64_t host);
// The class id of `progId` in braces.
std::string classIdOf(std::string_view progId);
// {{name, id}, ...} of the events the host's control sends, read from the type library in
// `file`; nil when the file does not hold it.
rt::Value eventList(std::string_view file, uint64_t host);

// A host number as the data keep it (anything but a number counts as none).
inline uint64_t hostIn(const rt::Value& v) { return v.deref().isNumber() ? v.deref().asHandle() : 0; }

}  // namespace win::actx
