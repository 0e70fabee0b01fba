// The registry keys of our in-process servers: a ProgID and its class id under
// Software\Classes, per user, and for the machine when the process may write there (Wine's COM
// reads the machine's classes). Shared by every server of ours (tools/*automation, the test
// control): DllRegisterServer and DllUnregisterServer are one call each.
#pragma once

#include <windows.h>
#include <olectl.h>

#include <span>
#include <string>

namespace comserver {

struct ClassKeys {
    const wchar_t* clsid;   // in braces
    const wchar_t* progId;
    const wchar_t* name;
    bool control;           // marked as an ActiveX control
};

inline bool setValue(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const bool ok = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

inline bool registerUnder(HKEY root, std::span<const ClassKeys> classes, const std::wstring& file) {
    bool ok = true;
    for (const ClassKeys& c : classes) {
        const std::wstring prog = std::wstring(L"Software\\Classes\\") + c.progId;
        const std::wstring cls = std::wstring(L"Software\\Classes\\CLSID\\") + c.clsid;
        ok = ok && setValue(root, prog, nullptr, c.name) && setValue(root, prog + L"\\CLSID", nullptr, c.clsid) &&
             setValue(root, cls, nullptr, c.name) && setValue(root, cls + L"\\InprocServer32", nullptr, file) &&
             setValue(root, cls + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
             setValue(root, cls + L"\\ProgID", nullptr, c.progId) && (!c.control || setValue(root, cls + L"\\Control", nullptr, L""));
    }
    return ok;
}

inline bool unregisterUnder(HKEY root, std::span<const ClassKeys> classes) {
    bool ok = true;
    for (const ClassKeys& c : classes) {
        for (const std::wstring& key : {std::wstring(L"Software\\Classes\\") + c.progId,
                                        std::wstring(L"Software\\Classes\\CLSID\\") + c.clsid}) {
            const LSTATUS s = RegDeleteTreeW(root, key.c_str());
            ok = ok && (s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND);
        }
    }
    return ok;
}

// DllRegisterServer's work for the module `module`.
inline HRESULT registerServer(HMODULE module, std::span<const ClassKeys> classes) {
    wchar_t file[MAX_PATH];
    const DWORD n = GetModuleFileNameW(module, file, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
    if (!registerUnder(HKEY_CURRENT_USER, classes, file)) return SELFREG_E_CLASS;
    registerUnder(HKEY_LOCAL_MACHINE, classes, file);   // refused without the right: the user's keys do
    return S_OK;
}

inline HRESULT unregisterServer(std::span<const ClassKeys> classes) {
    const bool user = unregisterUnder(HKEY_CURRENT_USER, classes);
    unregisterUnder(HKEY_LOCAL_MACHINE, classes);
    return user ? S_OK : SELFREG_E_CLASS;
}

}  // namespace comserver
