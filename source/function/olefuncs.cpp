// Automation shortcuts callable by name: OLEGETPROPERTY, OLESETPROPERTY, OLEINVOKE. Each
// makes the object of a ProgID, uses one member through IDispatch and lets it go. Texts cross
// in code page 1252; a failure answers nil.
#include <windows.h>
#include <oleauto.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/value.h"
#include "source/winapi/automation.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Day 0 of automation dates, 30-12-1899, as a Julian day number.
constexpr int64_t kOleDateZero = 2415019;

VARIANT toVariant(const Value& value) {
    const Value& v = value.deref();
    VARIANT out;
    VariantInit(&out);
    if (v.isString()) {
        std::wstring wide = wideFromAnsi(v.str());
        out.vt = VT_BSTR;
        out.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    } else if (v.isLogical()) {
        out.vt = VT_BOOL;
        out.boolVal = v.asLogical() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (v.isInteger() && v.asInt64() >= std::numeric_limits<int32_t>::min() &&
               v.asInt64() <= std::numeric_limits<int32_t>::max()) {
        out.vt = VT_I4;
        out.lVal = static_cast<LONG>(v.asInt64());
    } else if (v.isNumber()) {
        out.vt = VT_R8;
        out.dblVal = v.asDouble();
    } else if (v.isDate()) {
        out.vt = VT_DATE;
        out.date = static_cast<double>(v.julian() - kOleDateZero);
    } else {
        out.vt = VT_ERROR;   // an argument left out
        out.scode = DISP_E_PARAMNOTFOUND;
    }
    return out;
}

Value fromVariant(VARIANT& v) {
    switch (v.vt) {
        case VT_BSTR: return Value::string(ansiFromWide(std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal))));
        case VT_BOOL: return Value::logical(v.boolVal != VARIANT_FALSE);
        case VT_DATE: return Value::date(kOleDateZero + static_cast<int64_t>(std::floor(v.date)));
        case VT_I1: case VT_I2: case VT_I4: case VT_INT: case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT:
        case VT_I8: case VT_UI8: {
            Variant n;
            if (SUCCEEDED(VariantChangeType(&n.v, &v, 0, VT_I8))) return Value::integer(n.v.llVal);
            return Value();
        }
        case VT_R4: case VT_R8: case VT_CY: case VT_DECIMAL: {
            Variant n;
            if (SUCCEEDED(VariantChangeType(&n.v, &v, 0, VT_R8))) return Value::number(n.v.dblVal, 6);
            return Value();
        }
        default: return Value();   // empty, null, objects: nothing the run-time keeps
    }
}

// The object of argument 1, member of argument 2, with the arguments from `first` on.
Value useMember(Frame& f, WORD kind, int first) {
    Automation object(rt::lib::textOr(f, 1));
    if (!object.ok()) return Value();
    std::vector<VARIANT> args;
    for (int i = first; i <= f.count(); ++i) args.push_back(toVariant(f.arg(i)));
    Variant result;
    HRESULT hr = object.call(rt::lib::textOr(f, 2), kind, args, kind == DISPATCH_PROPERTYPUT ? nullptr : &result.v);
    for (VARIANT& a : args) VariantClear(&a);
    return SUCCEEDED(hr) ? fromVariant(result.v) : Value();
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
