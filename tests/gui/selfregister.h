// An in-process server of ours registered for the current user through its own
// DllRegisterServer while the object lives, and removed (DllUnregisterServer) when it goes.
#pragma once

#include <windows.h>

#include <string>

namespace guitest {

inline bool callRegistration(const wchar_t* dll, const char* entry) {
    HMODULE module = LoadLibraryW(dll);
    if (!module) return false;
    using Fn = HRESULT(STDAPICALLTYPE*)();
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    const bool ok = fn && SUCCEEDED(fn());
    FreeLibrary(module);
    return ok;
}

class SelfRegistered {
public:
    explicit SelfRegistered(const wchar_t* dll) : dll_(dll) { ok_ = callRegistration(dll, "DllRegisterServer"); }
    ~SelfRegistered() { callRegistration(dll_.c_str(), "DllUnregisterServer"); }
    SelfRegistered(const SelfRegistered&) = delete;
    SelfRegistered& operator=(const SelfRegistered&) = delete;
    bool ok() const { return ok_; }

private:
    std::wstring dll_;
    bool ok_ = false;
};

}  // namespace guitest
