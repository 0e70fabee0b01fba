// The in-process automation server of our stand-in office applications: "Excel.Application"
// and "com.sun.star.ServiceManager". Each object handed out is a dispatch interface over an
// object of the workbook model (source/data/officeauto.h), which answers and logs every call;
// this file only turns names into numbers and VARIANTs into values.
//
// Set per process through the environment: NOMINA_OFFICE_LOG names the call log (none when
// unset), NOMINA_OFFICE_LANGUAGE the spreadsheet's UI language id (1033 when unset). The
// spreadsheet application made is registered as running (weakly) until it quits or goes.
//
// Registration is per user, under HKEY_CURRENT_USER\Software\Classes, and under
// HKEY_LOCAL_MACHINE\Software\Classes too when the process may write there (Wine's COM reads
// the machine's classes).
#include <windows.h>
#include <oaidl.h>
#include <olectl.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "officeclipboard.h"
#include "officevariant.h"
#include "tools/comserver/classfactory.h"
#include "tools/comserver/classkeys.h"

namespace officeserver {

namespace {

// {3B7A1C52-6E2D-4F81-9A0C-5D14E27B8F01}, {3B7A1C52-6E2D-4F81-9A0C-5D14E27B8F02}
constexpr CLSID kSpreadsheetClsid = {0x3b7a1c52, 0x6e2d, 0x4f81, {0x9a, 0x0c, 0x5d, 0x14, 0xe2, 0x7b, 0x8f, 0x01}};
constexpr CLSID kSuiteClsid = {0x3b7a1c52, 0x6e2d, 0x4f81, {0x9a, 0x0c, 0x5d, 0x14, 0xe2, 0x7b, 0x8f, 0x02}};
constexpr comserver::ClassKeys kClasses[] = {
    {L"{3B7A1C52-6E2D-4F81-9A0C-5D14E27B8F01}", L"Excel.Application", L"Hoja de cálculo del sistema de nómina", false},
    {L"{3B7A1C52-6E2D-4F81-9A0C-5D14E27B8F02}", L"com.sun.star.ServiceManager", L"Paquete de oficina del sistema de nómina",
     false},
};

// Asked of our own interfaces to reach the model object behind them.
// {3B7A1C52-6E2D-4F81-9A0C-5D14E27B8FFF}
constexpr IID kModelIid = {0x3b7a1c52, 0x6e2d, 0x4f81, {0x9a, 0x0c, 0x5d, 0x14, 0xe2, 0x7b, 0x8f, 0xff}};

HMODULE module = nullptr;
LONG liveObjects = 0;
LONG locks = 0;

// Member names and their numbers, one table for the module: a name keeps the number it got
// first (names match without regard to case).
class Names {
public:
    DISPID idOf(const std::wstring& name) {
        std::wstring key = name;
        CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
        auto [it, added] = ids_.try_emplace(key, static_cast<DISPID>(spelled_.size() + 1));
        if (added) spelled_.push_back(utf8Of(name.c_str(), static_cast<int>(name.size())));
        return it->second;
    }
    // The name as first spelled; "" for DISPID_VALUE and unknown numbers.
    std::string nameOf(DISPID id) const {
        return id >= 1 && id <= static_cast<DISPID>(spelled_.size()) ? spelled_[static_cast<size_t>(id - 1)] : std::string();
    }

private:
    std::map<std::wstring, DISPID> ids_;
    std::vector<std::string> spelled_;
};

Names& names() {
    static Names table;
    return table;
}

std::string environment(const wchar_t* name) {
    wchar_t buf[1024];
    const DWORD n = GetEnvironmentVariableW(name, buf, 1024);
    return n > 0 && n < 1024 ? utf8Of(buf, static_cast<int>(n)) : std::string();
}

class Dispatch final : public IDispatch {
public:
    explicit Dispatch(std::shared_ptr<office::AutoObject> object) : object_(std::move(object)) { InterlockedIncrement(&liveObjects); }
    ~Dispatch() {
        if (runningCookie_) RevokeActiveObject(runningCookie_, nullptr);
        InterlockedDecrement(&liveObjects);
    }

    const std::shared_ptr<office::AutoObject>& object() const { return object_; }
    void setRunningCookie(DWORD cookie) { runningCookie_ = cookie; }
    void forgetRunning() {
        if (runningCookie_) RevokeActiveObject(runningCookie_, nullptr);
        runningCookie_ = 0;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kModelIid) {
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
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* given, UINT count, LCID, DISPID* ids) override {
        if (!given || !ids) return E_POINTER;
        for (UINT i = 0; i < count; ++i) ids[i] = i == 0 ? names().idOf(given[i]) : DISPID_UNKNOWN;
        return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* error, UINT*) override {
        using office::CallKind;
        const CallKind kind = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) ? CallKind::Put
                              : (flags & DISPATCH_METHOD)                               ? CallKind::Method
                                                                                         : CallKind::Get;
        // Arguments come last first; a put's value is the named one, kept last here.
        std::vector<office::AutoValue> args;
        const UINT count = params ? params->cArgs : 0;
        for (UINT i = count; i > 0; --i) args.push_back(valueOf(params->rgvarg[i - 1]));
        const std::string member = id == DISPID_VALUE ? std::string() : names().nameOf(id);
        if (id != DISPID_VALUE && member.empty()) return DISP_E_MEMBERNOTFOUND;
        const office::CallResult r = object_->invoke(member, kind, args);
        switch (r.status) {
            case office::CallResult::Status::UnknownMember: return DISP_E_MEMBERNOTFOUND;
            case office::CallResult::Status::Failed:
                if (error) {
                    *error = EXCEPINFO{};
                    error->scode = E_FAIL;
                    error->bstrSource = SysAllocString(L"officeauto");
                    const std::wstring text = wideOf(r.error);
                    error->bstrDescription = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
                }
                return DISP_E_EXCEPTION;
            case office::CallResult::Status::Ok: break;
        }
        if (result) toVariant(r.value, *result);
        return S_OK;
    }

private:
    LONG refs_ = 1;
    std::shared_ptr<office::AutoObject> object_;
    DWORD runningCookie_ = 0;
};

// A new application object of the spreadsheet or of the office suite, holding one reference.
IUnknown* newApplication(bool spreadsheet) {
    auto session = std::make_shared<office::Session>();
    session->logPath = environment(L"NOMINA_OFFICE_LOG");
    const std::string language = environment(L"NOMINA_OFFICE_LANGUAGE");
    if (!language.empty()) session->uiLanguage = atoi(language.c_str());
    session->readClipboard = readClipboardText;
    session->writeClipboard = writeClipboardText;
    session->readClipboardPicture = readClipboardPicture;
    auto object = spreadsheet ? office::makeSpreadsheetApplication(session) : office::makeSuiteServiceManager(session);
    auto* d = new (std::nothrow) Dispatch(object);
    if (!d) return nullptr;
    if (spreadsheet) {
        DWORD cookie = 0;
        if (SUCCEEDED(RegisterActiveObject(static_cast<IDispatch*>(d), kSpreadsheetClsid, ACTIVEOBJECT_WEAK, &cookie)))
            d->setRunningCookie(cookie);
        session->onQuit = [d] { d->forgetRunning(); };
    }
    return static_cast<IDispatch*>(d);
}
IUnknown* newSpreadsheet() { return newApplication(true); }
IUnknown* newSuite() { return newApplication(false); }
comserver::ClassFactory spreadsheetFactory(newSpreadsheet, locks), suiteFactory(newSuite, locks);

}  // namespace

std::shared_ptr<office::AutoObject> objectOf(IDispatch* d) {
    if (!d) return nullptr;
    void* ours = nullptr;
    if (FAILED(d->QueryInterface(kModelIid, &ours)) || !ours) return nullptr;
    auto* dispatch = static_cast<Dispatch*>(static_cast<IDispatch*>(ours));
    std::shared_ptr<office::AutoObject> object = dispatch->object();
    dispatch->Release();
    return object;
}

IDispatch* dispatchFor(std::shared_ptr<office::AutoObject> object) { return new (std::nothrow) Dispatch(std::move(object)); }

}  // namespace officeserver

using namespace officeserver;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return comserver::classObject(clsid, iid, out, {{kSpreadsheetClsid, spreadsheetFactory}, {kSuiteClsid, suiteFactory}});
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && locks == 0 ? S_OK : S_FALSE; }
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return comserver::registerServer(module, kClasses); }
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return comserver::unregisterServer(kClasses); }
