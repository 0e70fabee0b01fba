// Automation objects through IDispatch: made from a ProgID, members called by name. COM is
// started on the calling thread for as long as an object lives (when nobody started it yet).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

namespace win {

// A VARIANT that clears itself.
struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

class Automation {
public:
    // Creates the object of the ProgID (code page 1252 text); ok() tells whether it worked.
    explicit Automation(const std::string& progId);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    bool ok() const { return object_ != nullptr; }
    // Calls the member (DISPATCH_METHOD or DISPATCH_PROPERTYGET/PUT) with the arguments in
    // their natural order; the result, when asked for, in `result`.
    HRESULT call(const std::string& member, WORD kind, std::vector<VARIANT>& args, VARIANT* result);

private:
    bool uninit_ = false;
    IDispatch* object_ = nullptr;
};

}  // namespace win
