// The class factory of our in-process servers: one per class for the module's life (its own
// count is fixed; the module's locks count LockServer), making each object through `make`,
// which answers a new object holding one reference, or null when out of memory; and
// DllGetClassObject's work over the module's factories. Shared by every server of ours.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <initializer_list>

namespace comserver {

template <class Make>
class ClassFactory final : public IClassFactory {
public:
    ClassFactory(Make make, LONG& locks) : make_(make), locks_(locks) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* object = make_();
        if (!object) return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) InterlockedIncrement(&locks_);
        else InterlockedDecrement(&locks_);
        return S_OK;
    }

private:
    Make make_;
    LONG& locks_;
};

// A class the module serves and its factory.
struct Served {
    const CLSID& clsid;
    IClassFactory& factory;
};

// DllGetClassObject: the factory of the class asked for.
inline HRESULT classObject(REFCLSID clsid, REFIID iid, void** out, std::initializer_list<Served> served) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const Served& s : served)
        if (clsid == s.clsid) return s.factory.QueryInterface(iid, out);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace comserver
