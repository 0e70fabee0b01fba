// The in-process automation object of our PDF printer. It has no members of its own: the
// program only asks that it can be made (the printer itself is ours and reads its settings from
// the registry). Registration is per user, under HKEY_CURRENT_USER\Software\Classes; where
// the system's COM reads only the machine's classes (Wine's does), the same keys go under
// HKEY_LOCAL_MACHINE\Software\Classes too when the process may write there.
#include <windows.h>
#include <oaidl.h>
#include <olectl.h>

#include <new>

#include "tools/comserver/classfactory.h"
#include "tools/comserver/classkeys.h"

namespace {

// {6E1C3B52-8A4D-4F0B-9C1E-2D7A5B3F9E41}
constexpr CLSID kClsid = {0x6e1c3b52, 0x8a4d, 0x4f0b, {0x9c, 0x1e, 0x2d, 0x7a, 0x5b, 0x3f, 0x9e, 0x41}};
constexpr comserver::ClassKeys kClasses[] = {
    {L"{6E1C3B52-8A4D-4F0B-9C1E-2D7A5B3F9E41}", L"PDFCreator.clsPDFCreator", L"Impresora PDF del sistema de nómina", false},
};

HMODULE module = nullptr;
LONG liveObjects = 0;
LONG locks = 0;

class PdfPrinter final : public IDispatch {
public:
    PdfPrinter() { InterlockedIncrement(&liveObjects); }
    ~PdfPrinter() { InterlockedDecrement(&liveObjects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    LONG refs_ = 1;
};

IUnknown* newPrinter() { return static_cast<IDispatch*>(new (std::nothrow) PdfPrinter); }
comserver::ClassFactory factory(newPrinter, locks);

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return comserver::classObject(clsid, iid, out, {{kClsid, factory}});
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && locks == 0 ? S_OK : S_FALSE; }
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return comserver::registerServer(module, kClasses); }
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return comserver::unregisterServer(kClasses); }
