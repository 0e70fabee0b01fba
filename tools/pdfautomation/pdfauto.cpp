// The in-process automation object of our PDF printer. It has no members of its own: the
// program only asks that it can be made (the printer itself is ours and reads its settings from
// the registry). Registration is per user, under HKEY_CURRENT_USER\Software\Classes; where
// the system's COM reads only the machine's classes (Wine's does), the same keys go under
// HKEY_LOCAL_MACHINE\Software\Classes too when the process may write there.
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

// Writes the class's keys under `root`\Software\Classes.
static bool registerUnder(HKEY root, const wchar_t* file) {
    wchar_t progKey[160], clsKey[160], serverKey[200], progIdKey[200], clsidOfProg[200];
    join(progKey, 160, L"Software\\Classes\\", kProgId);
    join(clsKey, 160, L"Software\\Classes\\CLSID\\", kClsidText);
    join(serverKey, 200, clsKey, L"\\InprocServer32");
    join(progIdKey, 200, clsKey, L"\\ProgID");
    join(clsidOfProg, 200, progKey, L"\\CLSID");
    return setValue(root, progKey, nullptr, kName) && setValue(root, clsidOfProg, nullptr, kClsidText) &&
           setValue(root, clsKey, nullptr, kName) && setValue(root, serverKey, nullptr, file) &&
           setValue(root, serverKey, L"ThreadingModel", L"Apartment") && setValue(root, progIdKey, nullptr, kProgId);
}

static bool unregisterUnder(HKEY root) {
    wchar_t progKey[160], clsKey[160];
    join(progKey, 160, L"Software\\Classes\\", kProgId);
    join(clsKey, 160, L"Software\\Classes\\CLSID\\", kClsidText);
    const LSTATUS a = RegDeleteTreeW(root, progKey);
    const LSTATUS b = RegDeleteTreeW(root, clsKey);
    return (a == ERROR_SUCCESS || a == ERROR_FILE_NOT_FOUND) && (b == ERROR_SUCCESS || b == ERROR_FILE_NOT_FOUND);
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t file[MAX_PATH];
    const DWORD n = GetModuleFileNameW(module, file, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
    if (!registerUnder(HKEY_CURRENT_USER, file)) return SELFREG_E_CLASS;
    registerUnder(HKEY_LOCAL_MACHINE, file);   // refused without the right: the user's keys do
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    const bool user = unregisterUnder(HKEY_CURRENT_USER);
    unregisterUnder(HKEY_LOCAL_MACHINE);
    return user ? S_OK : SELFREG_E_CLASS;
}
