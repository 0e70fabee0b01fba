// TActiveX: an ActiveX control, named by its ProgID, inside a child window. Properties and
// methods are reached through a TOleAuto over the control (messages the class does not know
// go there too); the control's events come back to OnEvent and on to bOnEvent. Destroy lets go
// of the control, its host and its event advice.
#include <windows.h>

#include "runtime/lib/values.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tactivexdata.h"
#include "source/controls/activex.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/office/toleauto.h"
#include "source/winapi/activexhost.h"
#include "source/winapi/registry.h"
#include "source/winapi/wintext.h"
#include "source/controls/tactivex.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tactivex_local {

using D = ActiveXData;

// The host, the automation object and the events of a control in the window just made.
void embed(const Value& s) {
    const Value progId = getData(s, D::cProgID);
    Value host = Value::handle(actx::create(windowOf(s), progId.isString() ? progId.str() : std::string(), s));
    setData(s, D::hActiveX, host);
    IDispatch* d = activex::dispatch(host.asHandle());
    setData(s, D::oOleAuto, ole::wrapDispatch(d));
    sel::ReadTypes(s);
}

// New(oWnd, cProgID, nRow, nCol, nWidth, nHeight): in pixels, 200 x 200 by default.
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value owner = f.arg(1).isObject() ? f.arg(1) : defaultWindow();
    const int64_t top = rt::lib::intOr(f, 3, 0), left = rt::lib::intOr(f, 4, 0);
    const int64_t width = rt::lib::intOr(f, 5, 200), height = rt::lib::intOr(f, 6, 200);
    setData(s, WindowData::oWnd, owner);
    setData(s, D::cProgID, f.arg(2));
    setData(s, D::cString, Value::string(actx::classIdOf(rt::lib::textOr(f, 2))));
    setData(s, D::aEvents, Value::array());
    setRectData(s, top, left, top + height, left + width);
    setData(s, WindowData::nId, sel::GetNewId(s));
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    sel::Register(s);
    createOrDefer(s, owner);
    // The window is made one pixel wider and higher than asked (the rectangle's far edges are
    // inside it); setting the size again gives the control its place through ReSize.
    if (HWND h = windowOf(s)) {
        embed(s);
        MoveWindow(h, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height), TRUE);
    }
    return s;
}

// ReDefine(nId, oWnd, cProgID): a control of a dialog's template, made when the dialog starts.
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    setData(s, D::cProgID, f.arg(3));
    setData(s, D::cString, Value::string(actx::classIdOf(rt::lib::textOr(f, 3))));
    setData(s, D::aEvents, Value::array());
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    Value owner = f.arg(2).isObject() ? f.arg(2) : defaultWindow();
    Value idAndOwner[] = {f.arg(1), owner};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    if (windowOf(f.self())) embed(f.self());
    return r;
}

// The automation object over the control, or nil when there is none (calls then do nothing).
Value automation(const Value& s) {
    Value o = getData(s, D::oOleAuto);
    return ole::dispatchOf(o) ? o : Value();
}

// Do(cMethod, args...)
Value mDo(Frame& f) {
    Value o = automation(f.self());
    if (o.isNil() || !f.arg(1).isString()) return Value();
    std::vector<Value> args;
    for (int i = 2; i <= f.count(); ++i) args.push_back(f.arg(i));
    return rt::send(o, f.arg(1).str(), args);
}

// GetProp(cName)
Value mGetProp(Frame& f) {
    Value o = automation(f.self());
    return o.isNil() || !f.arg(1).isString() ? Value() : rt::send(o, f.arg(1).str());
}

// SetProp(cName, uValue): the wrapper's "_" + name.
Value mSetProp(Frame& f) {
    Value o = automation(f.self());
    return o.isNil() || !f.arg(1).isString() ? Value() : rt::send(o, "_" + f.arg(1).str(), {f.arg(2)});
}

// Messages the class does not define go to the control.
Value onUnknown(Frame& f) {
    Value o = automation(f.self());
    return o.isNil() ? Value() : rt::send(o, f.message, allArgs(f));
}

// OnEvent(nId, aArgs, nParams): bOnEvent with the event's name (its number when unlisted).
Value mOnEvent(Frame& f) {
    const Value& s = f.self();
    Value what = f.arg(1);
    if (rt::ArrayData* events = getData(s, D::aEvents).arr()) {
        for (const Value& e : events->items) {
            const rt::ArrayData* pair = e.deref().arr();
            if (pair && pair->size() >= 2 && pair->items[1].deref().asInt64() == f.arg(1).asInt64()) {
                what = pair->items[0].deref();
                break;
            }
        }
    }
    evalIfBlock(s, D::bOnEvent, {what, f.arg(2), f.arg(3)});
    return Value();
}

// The in-process server file of the class, from HKEY_CLASSES_ROOT; empty when not registered.
std::string serverFile(const std::string& classId) {
    HKEY key = nullptr;
    if (classId.empty() || registry::openKey(HKEY_CLASSES_ROOT, "CLSID\\" + classId + "\\InprocServer32",
                                             registry::kReadAccess, key) != ERROR_SUCCESS)
        return "";
    registry::ValueData data;
    size_t needed = 0;
    const LONG rc = registry::queryValue(key, "", MAX_PATH * 2, data, needed);
    registry::closeKey(key);
    if (rc != ERROR_SUCCESS) return "";
    std::string file = data.bytes;
    while (!file.empty() && file.back() == '\0') file.pop_back();
    return file;
}

// ReadTypes(): aEvents from the type library of the registered server file.
Value mReadTypes(Frame& f) {
    const Value& s = f.self();
    const std::string file = serverFile(getData(s, D::cString).str());
    if (file.empty() || GetFileAttributesW(wideFromAnsi(file).c_str()) == INVALID_FILE_ATTRIBUTES) return Value();
    Value events = actx::eventList(file, actx::hostIn(getData(s, D::hActiveX)));
    if (events.isArray()) setData(s, D::aEvents, events);
    return Value();
}

// ReSize(nType, nWidth, nHeight)
Value mReSize(Frame& f) {
    const RECT place{0, 0, static_cast<LONG>(rt::lib::intOr(f, 2, 0)), static_cast<LONG>(rt::lib::intOr(f, 3, 0))};
    actx::setLocation(actx::hostIn(getData(f.self(), D::hActiveX)), place);
    return Value();
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }
Value mEraseBkGnd(Frame&) { return num(1); }

// Destroy(): no more events, then the automation object, the control, its advice and its host
// let go, then the window.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    Value host = getData(s, D::hActiveX);
    actx::endEvents(actx::hostIn(host));
    sendIf(getData(s, D::oOleAuto), sel::End);
    setData(s, D::oOleAuto, Value());
    activex::destroy(host.asHandle());
    setData(s, D::hActiveX, num(0));
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

}  // namespace tactivex_local
}  // namespace

void registerTActiveX() {
    using namespace tactivex_local;
    rt::ClassBuilder b("TActiveX", {"TControl"});
    b.dataList<ActiveXData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Do", mDo);
    b.method("GetProp", mGetProp).method("SetProp", mSetProp).method("OnEvent", mOnEvent);
    b.method("ReadTypes", mReadTypes).method("ReSize", mReSize).method("Display", mDisplay);
    b.method("EraseBkGnd", mEraseBkGnd).method("Destroy", mDestroy);
    b.onError(onUnknown);
    b.build();
}

rt::Value tactivex::make(NewArgs newArgs) { return newObjectOf("TActiveX", newArgs); }

}  // namespace win
