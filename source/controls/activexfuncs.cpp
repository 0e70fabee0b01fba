// The ActiveX host's functions callable by name: CREATEACTIVEX, ACTXEND, ACTXSETLOCATION,
// ACTXPDISP, ACTXSTRING, ACTXEVENTS. The host object is a 64-bit number (its address),
// checked against the live hosts before use: any other number does nothing.
#include <windows.h>

#include <memory>

#include "source/base/dispatch.h"
#include "source/office/olevalues.h"
#include "source/base/prelude.h"
#include "source/winapi/activexhost.h"
#include "source/winapi/wintext.h"
#include "source/controls/activex.h"
#include "source/controls/controls.h"

namespace win {

namespace {

// Events go to the object's OnEvent with the arguments in their declared order (the native
// list read from its last entry), the address of the native block, and the answer goes back.
// The object is held (kept from the collector) until ACTXEND lets go of this target.
class ObjectTarget final : public activex::EventTarget {
public:
    explicit ObjectTarget(Value object) : object_(std::move(object)) {}
    void event(DISPID id, DISPPARAMS* params, VARIANT* result) override {
        Value args = Value::array();
        for (UINT i = params ? params->cArgs : 0; i-- > 0;) args.arr()->items.push_back(ole::fromVariant(params->rgvarg[i]));
        const Value object = object_;
        Value answer = guarded([&] {
            return sel::OnEvent(object, {num(id), args, Value::handle(reinterpret_cast<uint64_t>(params))});
        });
        // Nil (OnEvent's own answer) leaves the result empty.
        if (result && !answer.isNil()) {
            VariantClear(result);
            *result = ole::toVariant(answer);
        }
    }

private:
    Value object_;
};

uint64_t hostOf(const Frame& f) { return actx::hostIn(f.arg(1)); }

// CREATEACTIVEX(hWnd, cProgID, oActiveX): the host object as a number.
Value fnCreateActiveX(Frame& f) {
    return Value::handle(actx::create(reinterpret_cast<HWND>(f.arg(1).asHandle()), rt::lib::textOr(f, 2), f.arg(3)));
}

// ACTXEND(hActiveX): the sink lets go of its object; no more events.
Value fnActXEnd(Frame& f) {
    actx::endEvents(hostOf(f));
    return Value();
}

// ACTXSETLOCATION(hActiveX, nLeft, nTop, nRight, nBottom)
Value fnActXSetLocation(Frame& f) {
    const RECT r{static_cast<LONG>(rt::lib::intOr(f, 2, 0)), static_cast<LONG>(rt::lib::intOr(f, 3, 0)),
                 static_cast<LONG>(rt::lib::intOr(f, 4, 0)), static_cast<LONG>(rt::lib::intOr(f, 5, 0))};
    actx::setLocation(hostOf(f), r);
    return Value();
}

// ACTXPDISP(hActiveX): the control's dispatch pointer (no reference for the caller), or 0.
Value fnActXPDisp(Frame& f) { return Value::handle(reinterpret_cast<uint64_t>(actx::dispatchOf(hostOf(f)))); }

// ACTXSTRING(cProgID): its class id in braces.
Value fnActXString(Frame& f) { return Value::string(actx::classIdOf(rt::lib::textOr(f, 1))); }

// ACTXEVENTS(cFile, hActiveX): {{name, id}, ...} of the sink's event interface; nil when the
// library does not hold it.
Value fnActXEvents(Frame& f) { return actx::eventList(rt::lib::textOr(f, 1), actx::hostIn(f.arg(2))); }

}  // namespace

uint64_t actx::create(HWND window, std::string_view progId, const Value& object) {
    const uint64_t host = activex::create(window, wideFromAnsi(progId));
    if (host && object.deref().isObject()) activex::setTarget(host, std::make_unique<ObjectTarget>(object.deref()));
    return host;
}

void actx::endEvents(uint64_t host) { activex::setTarget(host, nullptr); }

void actx::setLocation(uint64_t host, const RECT& place) { activex::setLocation(host, place); }

IDispatch* actx::dispatchOf(uint64_t host) { return activex::dispatch(host); }

std::string actx::classIdOf(std::string_view progId) { return ansiFromWide(activex::classIdText(wideFromAnsi(progId))); }

Value actx::eventList(std::string_view file, uint64_t host) {
    std::vector<std::pair<std::wstring, DISPID>> events;
    if (!activex::readEvents(wideFromAnsi(file), activex::eventInterface(host), events)) return Value();
    Value list = Value::array();
    for (const auto& [name, id] : events) {
        Value pair = Value::array();
        pair.arr()->items.push_back(Value::string(ansiFromWide(name)));
        pair.arr()->items.push_back(num(id));
        list.arr()->items.push_back(pair);
    }
    return list;
}

void registerActiveXFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CREATEACTIVEX", fnCreateActiveX}, {"ACTXEND", fnActXEnd},       {"ACTXSETLOCATION", fnActXSetLocation},
        {"ACTXPDISP", fnActXPDisp},         {"ACTXSTRING", fnActXString}, {"ACTXEVENTS", fnActXEvents},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
