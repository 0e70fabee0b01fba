// Automation objects through IDispatch (automation.h).
#include "source/winapi/automation.h"

#include <algorithm>

#include "source/winapi/wintext.h"

namespace win {

Automation::Automation(const std::string& progId) {
    HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // When the thread already runs COM in another mode the call fails and is not paired, but the
    // object is still tried. Each early exit leaves object_ null, which ok() reports.
    uninit_ = SUCCEEDED(started);   // S_FALSE too: every success is paired
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(wideFromAnsi(progId).c_str(), &clsid))) return;
    void* object = nullptr;
    if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, &object)))
        object_ = static_cast<IDispatch*>(object);
}

Automation::~Automation() {
    // The object is released while COM is still running, hence before CoUninitialize.
    if (object_) object_->Release();
    if (uninit_) CoUninitialize();
}

HRESULT Automation::call(const std::string& member, WORD kind, std::vector<VARIANT>& args, VARIANT* result) {
    if (!object_) return E_POINTER;
    std::wstring name = wideFromAnsi(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    std::reverse(args.begin(), args.end());   // IDispatch takes them last first
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    // A property put must name its new value. After the reversal that is element 0, the caller's
    // last argument: (index, value) goes out as (value, index).
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, nullptr, nullptr);
    // Restores the caller's order, also after a failed Invoke.
    std::reverse(args.begin(), args.end());
    return hr;
}

}  // namespace win
