// TOleAuto (toleauto.h). The object holds one reference on its interface and, when it started
// COM on the thread, one COM initialisation: both are given back by End or when the object goes.
#include "source/office/toleauto.h"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "source/base/prelude.h"
#include "source/office/office.h"
#include "source/office/olevalues.h"
#include "source/office/toleautodata.h"
#include "source/winapi/automation.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace toleauto_local {

using D = OleAutoData;

const rt::ClassDef* oleAutoClass() {
    static const rt::ClassDef* c = rt::runtime().classes.find("TOleAuto");
    return c;
}

// Starts COM on the thread for an object; true when the object must undo it.
bool startCom() { return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }

// Takes `d` (adding a reference) into `self`, letting go of what it held.
void hold(const Value& self, IDispatch* d, std::string progId, bool comStarted);

void letGo(const Value& self) {
    if (auto* d = reinterpret_cast<IDispatch*>(getData(self, D::hObj).asHandle())) d->Release();
    setData(self, D::hObj, num(0));
    if (getData(self, D::lOleInit).asLogical()) CoUninitialize();
    setData(self, D::lOleInit, flag(false));
}

void hold(const Value& self, IDispatch* d, std::string progId, bool comStarted) {
    letGo(self);
    if (d) d->AddRef();
    setData(self, D::hObj, Value::handle(reinterpret_cast<uint64_t>(d)));
    setData(self, D::cClassName, Value::string(std::move(progId)));
    setData(self, D::lOleInit, flag(comStarted));
}

std::string hex(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

// Raises the error of a failed automation step and answers what the error block substituted.
Value raiseOle(const Value& self, int subCode, HRESULT hr, const std::string& what, std::string description,
               std::vector<Value> args = {}) {
    rt::ErrorInfo e;
    e.subsystem = "TOLEAUTO";
    e.genCode = 1;
    e.subCode = subCode;
    e.osCode = static_cast<int>(hr);
    e.description = description.empty() ? "Falló la automatización (" + hex(hr) + ")" : std::move(description);
    e.operation = getData(self, D::cClassName).str() + ":" + what;
    e.args = std::move(args);
    return rt::raiseSubst(std::move(e));
}

HRESULT createDispatch(const std::string& progId, IDispatch*& out) {
    out = nullptr;
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(wideFromAnsi(progId).c_str(), &clsid);
    if (FAILED(hr)) return hr;
    void* object = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, &object);
    if (SUCCEEDED(hr)) out = static_cast<IDispatch*>(object);
    return hr;
}

// Makes the object of a ProgID into `self`; the automation layer's answer.
HRESULT makeInto(const Value& self, const std::string& progId) {
    const bool started = startCom();
    IDispatch* d = nullptr;
    const HRESULT hr = createDispatch(progId, d);
    if (FAILED(hr)) {
        if (started) CoUninitialize();
        return hr;
    }
    hold(self, d, progId, started);
    d->Release();   // hold took its own
    return hr;
}

// Calls member `name` (DISPID_VALUE when empty) of self's interface with `kind` and `args`;
// those marked in `byRef` go by reference and come back changed in `args`. The result.
Value invokeMember(const Value& self, const std::string& name, WORD kind, std::vector<Value>& args,
                   const std::vector<bool>& byRef) {
    IDispatch* d = ole::dispatchOf(self);
    if (!d) return raiseOle(self, 1003, E_POINTER, name, "El objeto de automatización ya no existe", args);

    DISPID id = DISPID_VALUE;
    if (!name.empty()) {
        std::wstring wide = wideFromAnsi(name);
        LPOLESTR names[] = {wide.data()};
        const HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            return raiseOle(self, 1002, hr, name, "El objeto de automatización no tiene el miembro " + name, args);
    }
    // Arguments last first; a by-reference one goes as a reference to a VARIANT of ours.
    const int n = static_cast<int>(args.size());
    std::vector<VARIANT> values(static_cast<size_t>(n)), passed(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        VARIANT& v = values[static_cast<size_t>(i)];
        v = ole::toVariant(args[static_cast<size_t>(i)]);
        VARIANT& p = passed[static_cast<size_t>(n - 1 - i)];
        VariantInit(&p);
        if (byRef[static_cast<size_t>(i)]) {
            p.vt = VT_BYREF | VT_VARIANT;
            p.pvarVal = &v;
        } else {
            p = v;
        }
    }
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{passed.data(), nullptr, static_cast<UINT>(n), 0};
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO ex{};
    UINT badArg = 0;
    const HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params,
                                 kind == DISPATCH_PROPERTYPUT ? nullptr : &result.v, &ex, &badArg);
    std::vector<Value> given = args;
    for (int i = 0; i < n; ++i) {
        if (SUCCEEDED(hr) && byRef[static_cast<size_t>(i)]) args[static_cast<size_t>(i)] = ole::fromVariant(values[static_cast<size_t>(i)]);
        VariantClear(&values[static_cast<size_t>(i)]);
    }
    std::string description;
    if (ex.bstrDescription) description = ansiFromWide(std::wstring_view(ex.bstrDescription, SysStringLen(ex.bstrDescription)));
    SysFreeString(ex.bstrSource);
    SysFreeString(ex.bstrDescription);
    SysFreeString(ex.bstrHelpFile);
    if (FAILED(hr)) return raiseOle(self, 1003, hr, name.empty() ? "OLEVALUE" : name, std::move(description), given);
    return ole::fromVariant(result.v);
}

// A call with the frame's arguments from `first` on, by-reference ones written back.
Value call(Frame& f, const std::string& name, WORD kind, int first) {
    std::vector<Value> args;
    std::vector<bool> byRef;
    for (int i = first; i <= f.count(); ++i) {
        args.push_back(f.arg(i));
        byRef.push_back(f.isRef(i));
    }
    Value result = invokeMember(f.self(), name, kind, args, byRef);
    for (int i = first; i <= f.count(); ++i)
        if (f.isRef(i)) f.setRef(i, args[static_cast<size_t>(i - first)]);
    return result;
}

// New(cProgID | nDispatch): from a ProgID, or over a dispatch pointer taking a reference of its own.
Value mNew(Frame& f) {
    const Value& self = f.self();
    const Value& what = f.arg(1);
    if (what.isNumber()) {
        auto* d = reinterpret_cast<IDispatch*>(what.asHandle());
        if (!d) return raiseOle(self, 1001, E_POINTER, "NEW", "No hay objeto de automatización", {what});
        hold(self, d, "", startCom());
        return self;
    }
    if (!what.isString()) return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    const HRESULT hr = makeInto(self, what.str());
    if (FAILED(hr)) {
        setData(self, D::cClassName, what);
        return raiseOle(self, 1001, hr, "NEW", "No se pudo crear el objeto de automatización " + what.str(), {what});
    }
    return self;
}

// Takes the running object of the ProgID into `self`; the automation layer's answer.
HRESULT takeRunning(const Value& self, const std::string& progId) {
    const bool started = startCom();
    CLSID clsid{};
    IUnknown* running = nullptr;
    void* d = nullptr;
    HRESULT hr = CLSIDFromProgID(wideFromAnsi(progId).c_str(), &clsid);
    if (SUCCEEDED(hr)) hr = GetActiveObject(clsid, nullptr, &running);
    if (SUCCEEDED(hr)) {
        hr = running->QueryInterface(IID_IDispatch, &d);
        running->Release();
    }
    if (FAILED(hr)) {
        if (started) CoUninitialize();
        return hr;
    }
    hold(self, static_cast<IDispatch*>(d), progId, started);
    static_cast<IDispatch*>(d)->Release();
    return hr;
}

// GetActiveObject(cProgID): the running object of the ProgID.
Value mGetActiveObject(Frame& f) {
    const Value& self = f.self();
    if (!f.arg(1).isString()) return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    const std::string progId = f.arg(1).str();
    const HRESULT hr = takeRunning(self, progId);
    if (FAILED(hr)) {
        setData(self, D::cClassName, f.arg(1));
        return raiseOle(self, 1001, hr, "GETACTIVEOBJECT", "No hay un objeto " + progId + " en marcha", {f.arg(1)});
    }
    return self;
}

Value mEnd(Frame& f) {
    letGo(f.self());
    return Value();
}

Value mOleValue(Frame& f) { return call(f, "", DISPATCH_PROPERTYGET, 1); }
Value mSetOleValue(Frame& f) { return call(f, "", DISPATCH_PROPERTYPUT, 1); }

// Messages the class does not define: "_NAME" puts a property, NAME calls the member.
Value onUnknown(Frame& f) {
    const std::string msg(f.message);
    if (!msg.empty() && msg[0] == '_') return call(f, msg.substr(1), DISPATCH_PROPERTYPUT, 1);
    return call(f, msg, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1);
}

Value destroy(Frame& f) {
    letGo(f.self());
    return Value();
}

}  // namespace toleauto_local
}  // namespace

namespace ole {

IDispatch* dispatchOf(const Value& value) {
    using namespace toleauto_local;
    const Value& v = value.deref();
    const rt::ObjectData* o = v.obj();
    if (!o || !oleAutoClass() || !o->cls->derivesFrom(oleAutoClass())) return nullptr;
    return reinterpret_cast<IDispatch*>(getData(v, D::hObj).asHandle());
}

Value wrapDispatch(IDispatch* d) {
    using namespace toleauto_local;
    if (!d || !oleAutoClass()) return Value();
    Value obj = rt::newObject(oleAutoClass());
    hold(obj, d, "", startCom());
    return obj;
}

Value invoke(const Value& object, const std::string& member, WORD kind, std::span<const Value> args) {
    using namespace toleauto_local;
    std::vector<Value> given(args.begin(), args.end());
    return invokeMember(object.deref(), member, kind, given, std::vector<bool>(given.size(), false));
}

Value runningObject(const std::string& progId, HRESULT& hr) {
    using namespace toleauto_local;
    if (!oleAutoClass()) {
        hr = E_FAIL;
        return Value();
    }
    Value obj = rt::newObject(oleAutoClass());
    hr = takeRunning(obj, progId);
    return FAILED(hr) ? Value() : obj;
}

Value createObject(const std::string& progId, HRESULT& hr) {
    using namespace toleauto_local;
    if (!oleAutoClass()) {
        hr = E_FAIL;
        return Value();
    }
    Value obj = rt::newObject(oleAutoClass());
    hr = makeInto(obj, progId);
    return FAILED(hr) ? Value() : obj;
}

}  // namespace ole

void registerTOleAuto() {
    using namespace toleauto_local;
    rt::ClassBuilder b("TOleAuto");
    b.dataList<OleAutoData>();
    b.method("New", mNew).method("GetActiveObject", mGetActiveObject).method("End", mEnd);
    b.method("OleValue", mOleValue).method("_OleValue", mSetOleValue);
    b.onError(onUnknown);
    b.destructor(destroy);
    b.build();
}

}  // namespace win
