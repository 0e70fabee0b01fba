// Automation shortcuts callable by name: OLEGETPROPERTY, OLESETPROPERTY, OLEINVOKE. Each
// makes the object of a ProgID, uses one member through IDispatch and lets it go. Texts cross
// in code page 1252; a failure answers nil.
#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/value.h"
#include "source/office/olevalues.h"
#include "source/winapi/automation.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// The object of argument 1, member of argument 2, with the arguments from `first` on.
Value useMember(Frame& f, WORD kind, int first) {
    Automation object(rt::lib::textOr(f, 1));
    if (!object.ok()) return Value();
    std::vector<VARIANT> args;
    for (int i = first; i <= f.count(); ++i) args.push_back(ole::toVariant(f.arg(i)));
    Variant result;
    HRESULT hr = object.call(rt::lib::textOr(f, 2), kind, args, kind == DISPATCH_PROPERTYPUT ? nullptr : &result.v);
    for (VARIANT& a : args) VariantClear(&a);
    return SUCCEEDED(hr) ? ole::fromVariant(result.v) : Value();
}

// OLEGETPROPERTY(cProgId, cName)
Value fnOleGetProperty(Frame& f) { return useMember(f, DISPATCH_PROPERTYGET, 3); }
// OLESETPROPERTY(cProgId, cName, uValue)
Value fnOleSetProperty(Frame& f) { return useMember(f, DISPATCH_PROPERTYPUT, 3); }
// OLEINVOKE(cProgId, cMethod, args...)
Value fnOleInvoke(Frame& f) { return useMember(f, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 3); }

}  // namespace

void registerOleFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"OLEGETPROPERTY", fnOleGetProperty}, {"OLESETPROPERTY", fnOleSetProperty}, {"OLEINVOKE", fnOleInvoke},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
