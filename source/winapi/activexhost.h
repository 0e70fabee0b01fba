// The container of an ActiveX control inside a window: one host object answering as the
// control's client site, in-place site, in-place frame, control site and ambient dispatch (one
// reference count, one QueryInterface), and an event sink advised on the control's default
// outgoing interface. The host is known to callers by its address (a 64-bit number); every
// call checks it against the live hosts first, so a stale or made-up number does nothing.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace win::activex {

// Receives the control's events while the host holds it; `result` is null when the caller
// wants no answer.
class EventTarget {
public:
    virtual ~EventTarget() = default;
    virtual void event(DISPID id, DISPPARAMS* params, VARIANT* result) = 0;
};

// Makes a host for `window` and the control of `progId` in it (steps: site, InitNew, events,
// in-place activation). A control that cannot be made leaves a host without a control. The
// host's number; 0 only when not even the host could be made.
uint64_t create(HWND window, const std::wstring& progId);
// Gives the host the object its events go to (replacing any), or none.
void setTarget(uint64_t host, std::unique_ptr<EventTarget> target);
// Stores the rectangle and hands it to the control as position and clip.
void setLocation(uint64_t host, const RECT& rect);
// The control's dispatch interface, no reference added (null when it has none).
IDispatch* dispatch(uint64_t host);
// The id of the sink's event interface (GUID_NULL when the control has no source interface).
GUID eventInterface(uint64_t host);
// Lets go of everything: the events are unadvised, the control deactivated, closed and
// released, the host let go; the number is no longer live.
void destroy(uint64_t host);
bool isLive(uint64_t host);

// The class id of a ProgID as text in braces; empty when the ProgID is unknown.
std::wstring classIdText(const std::wstring& progId);
// {name, member id} of the functions of `iid` in the type library file; false when the
// library cannot be loaded or does not hold that interface.
bool readEvents(const std::wstring& file, const GUID& iid, std::vector<std::pair<std::wstring, DISPID>>& out);

}  // namespace win::activex
