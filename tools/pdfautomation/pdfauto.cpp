// The in-process automation object of our PDF printer. It has no members of its own: the
// program only asks that it can be made (the printer itself is ours and reads its settings from
// the registry). Registration is per user, under HKEY_CURRENT_USER\Software\Classes.
#include <windows.h>
#include <oaidl.h>
#include <olectl.h>

#include <new>

namespace {

// {6E1C3B52-8A4D-4F0B-9C1E-2D7A5B3F9E41}
constexpr CLSID kClsid = {0x6e1c3b52, 0x8a4d, 0x4f0b, {0x9c, 0x1e, 0x2d, 0x7a, 0x5b, 0x3f, 0x9e, 0x41}};
constexpr wchar_t kClsidText[] = L"{6E1C3B52-8A4D-4F0B-9C1E-2D7A5B3F9E41}";
constexpr wchar_t kProgId[] = L"PDFCreator.clsPDFCreator";
constexpr wchar_t kName[] = L"Impresora PDF del sistema de nómina";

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

class Factory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // One factory for the module's life: counted through the module's locks.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* p = new (std::nothrow) PdfPrinter;
        if (!p) return E_OUTOFMEMORY;
        const HRESULT hr = p->QueryInterface(iid, out);
        p->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) InterlockedIncrement(&locks);
        else InterlockedDecrement(&locks);
        return S_OK;
    }
};

Factory factory;

bool setValue(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) return false;
    const DWORD bytes = static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t));
    const bool ok = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void join(wchar_t* out, size_t size, const wchar_t* a, const wchar_t* b, const wchar_t* c = L"") {
    out[0] = 0;
    lstrcpynW(out, a, static_cast<int>(size));
    const int used = lstrlenW(out);
    lstrcpynW(out + used, b, static_cast<int>(size) - used);
    const int used2 = lstrlenW(out);
    lstrcpynW(out + used2, c, static_cast<int>(size) - used2);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && locks == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t file[MAX_PATH];
    const DWORD n = GetModuleFileNameW(module, file, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
    wchar_t progKey[160], clsKey[160], serverKey[200], progIdKey[200], clsidOfProg[200];
    join(progKey, 160, L"Software\\Classes\\", kProgId);
    join(clsKey, 160, L"Software\\Classes\\CLSID\\", kClsidText);
    join(serverKey, 200, clsKey, L"\\InprocServer32");
    join(progIdKey, 200, clsKey, L"\\ProgID");
    join(clsidOfProg, 200, progKey, L"\\CLSID");
    const bool ok = setValue(HKEY_CURRENT_USER, progKey, nullptr, kName) &&
                    setValue(HKEY_CURRENT_USER, clsidOfProg, nullptr, kClsidText) &&
                    setValue(HKEY_CURRENT_USER, clsKey, nullptr, kName) &&
                    setValue(HKEY_CURRENT_USER, serverKey, nullptr, file) &&
                    setValue(HKEY_CURRENT_USER, serverKey, L"ThreadingModel", L"Apartment") &&
                    setValue(HKEY_CURRENT_USER, progIdKey, nullptr, kProgId);
    return ok ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    wchar_t progKey[160], clsKey[160];
    join(progKey, 160, L"Software\\Classes\\", kProgId);
    join(clsKey, 160, L"Software\\Classes\\CLSID\\", kClsidText);
    const LSTATUS a = RegDeleteTreeW(HKEY_CURRENT_USER, progKey);
    const LSTATUS b = RegDeleteTreeW(HKEY_CURRENT_USER, clsKey);
    const bool ok = (a == ERROR_SUCCESS || a == ERROR_FILE_NOT_FOUND) && (b == ERROR_SUCCESS || b == ERROR_FILE_NOT_FOUND);
    return ok ? S_OK : SELFREG_E_CLASS;
}
