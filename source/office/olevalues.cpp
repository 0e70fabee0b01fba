// Run-time values and automation VARIANTs (olevalues.h).
#include "source/office/olevalues.h"

#include <oleauto.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/runtime.h"
#include "source/office/toleauto.h"
#include "source/winapi/automation.h"
#include "source/winapi/wintext.h"

namespace win::ole {

namespace {
namespace olevalues_local {

using rt::Value;

// Day 0 of automation dates, 30-12-1899, as a Julian day number.
constexpr int64_t kOleDateZero = 2415019;

VARIANT arrayVariant(const rt::ArrayData& items) {
    VARIANT out;
    VariantInit(&out);
    SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    if (!sa) return out;
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        VARIANT item = toVariant(items.items[static_cast<size_t>(i)]);
        // Nested arrays recurse through toVariant, so a table goes out as a vector whose elements
        // hold vectors of their own, not as a two-dimensional safe array.
        SafeArrayPutElement(sa, &i, &item);   // copies it
        // The array holds its own copy by now, so the string, interface reference or inner array
        // in item must be released on every pass or it leaks.
        VariantClear(&item);
    }
    // The type is set only once the array exists. If the allocation failed, the caller gets an
    // empty VARIANT, which is still valid to clear.
    out.vt = VT_ARRAY | VT_VARIANT;
    out.parray = sa;
    return out;
}

// One element of a safe array as a VARIANT the caller clears.
bool elementOf(SAFEARRAY* sa, VARTYPE vt, LONG* indices, VARIANT& out) {
    VariantInit(&out);
    if (vt == VT_VARIANT) return SUCCEEDED(SafeArrayGetElement(sa, indices, &out));
    if (vt == VT_DECIMAL || vt == VT_RECORD) return false;   // laid out over the whole VARIANT
    out.vt = vt;   // the element's bits go where the VARIANT keeps a value of its type
    if (SUCCEEDED(SafeArrayGetElement(sa, indices, &out.llVal))) return true;
    // The type was set before the read, so a failed read has to take it back; otherwise the
    // caller's VariantClear could free a string or interface that was never stored.
    out.vt = VT_EMPTY;
    return false;
}

// Dimensions as nested arrays, the leftmost dimension outermost ({row, column} for a table).
Value fromSafeArray(SAFEARRAY* sa) {
    VARTYPE vt = VT_EMPTY;
    const UINT dims = sa ? SafeArrayGetDim(sa) : 0;
    // A null array counts as zero dimensions and ends here as nil, as does one with three or more.
    if (dims < 1 || dims > 2 || FAILED(SafeArrayGetVartype(sa, &vt))) return Value();
    // rgIndices holds the rightmost dimension first.
    LONG lo[2] = {0, 0}, hi[2] = {-1, -1};
    // The API numbers dimensions from 1, leftmost first. The starting bounds 0 and -1 describe an
    // empty range, so a bound that cannot be read leaves its loop with nothing to do.
    for (UINT d = 0; d < dims; ++d) {
        SafeArrayGetLBound(sa, d + 1, &lo[d]);
        SafeArrayGetUBound(sa, d + 1, &hi[d]);
    }
    auto element = [&](LONG outer, LONG inner) {
        LONG idx[2] = {dims == 1 ? outer : inner, outer};
        VARIANT v;
        // An element that cannot be read becomes nil instead of being dropped, so the others keep
        // their positions.
        Value out = elementOf(sa, vt, idx, v) ? fromVariant(v) : Value();
        VariantClear(&v);
        return out;
    };
    std::vector<Value> rows;
    // Both bounds are inclusive and the lower one need not be 0: bounds 1..3 by 1..2 give three
    // rows of two values, stored from position 0.
    for (LONG i = lo[0]; i <= hi[0]; ++i) {
        if (dims == 1) {
            rows.push_back(element(i, 0));
            continue;
        }
        std::vector<Value> row;
        for (LONG j = lo[1]; j <= hi[1]; ++j) row.push_back(element(i, j));
        rows.push_back(Value::array(std::move(row)));
    }
    return Value::array(std::move(rows));
}

}  // namespace olevalues_local
}  // namespace

VARIANT toVariant(const rt::Value& value) {
    using namespace olevalues_local;
    const Value& v = value.deref();
    VARIANT out;
    VariantInit(&out);
    if (v.isString()) {
        const std::wstring wide = wideFromAnsi(v.str());
        out.vt = VT_BSTR;
        // The length is passed explicitly, so zero characters inside the text survive. The string
        // belongs to the VARIANT and goes with the caller's VariantClear.
        out.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    } else if (v.isLogical()) {
        out.vt = VT_BOOL;
        out.boolVal = v.asLogical() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (v.isInteger() && v.asInt64() >= std::numeric_limits<int32_t>::min() &&
               v.asInt64() <= std::numeric_limits<int32_t>::max()) {
        // Whole numbers outside the 32-bit range, such as 3000000000, fail the test above and go
        // out as doubles.
        out.vt = VT_I4;
        out.lVal = static_cast<LONG>(v.asInt64());
    } else if (v.isNumber()) {
        out.vt = VT_R8;
        out.dblVal = v.asDouble();
    } else if (v.isDate()) {
        out.vt = VT_DATE;
        // 1-1-2000 is Julian day 2451545, so it goes out as 36526.
        out.date = static_cast<double>(v.julian() - kOleDateZero);
    } else if (v.isArray()) {
        out = arrayVariant(*v.arr());
    } else if (IDispatch* d = dispatchOf(v)) {
        // The caller's VariantClear will release this pointer, so the VARIANT needs a reference of
        // its own.
        d->AddRef();
        out.vt = VT_DISPATCH;
        out.pdispVal = d;
    } else {
        out.vt = VT_ERROR;   // an argument left out
        out.scode = DISP_E_PARAMNOTFOUND;
    }
    return out;
}

rt::Value fromVariant(const VARIANT& in) {
    using namespace olevalues_local;
    VARIANT& v = const_cast<VARIANT&>(in);   // the calls below only read it
    if (v.vt & VT_BYREF) {
        // VariantCopyInd replaces the reference with the value it points at, so the recursive call
        // sees a plain VARIANT. This runs before the array test because arrays can come by
        // reference too.
        Variant plain;
        if (FAILED(VariantCopyInd(&plain.v, &v))) return Value();
        return fromVariant(plain.v);
    }
    // An array's type combines VT_ARRAY with the element type and would match no case of the
    // switch below.
    if (v.vt & VT_ARRAY) return fromSafeArray(v.parray);
    switch (v.vt) {
        // SysStringLen gives 0 for a null string, so a null BSTR becomes the empty text.
        case VT_BSTR: return Value::string(ansiFromWide(std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal))));
        case VT_BOOL: return Value::logical(v.boolVal != VARIANT_FALSE);
        // The time of day is dropped: 36526.75 gives Julian day 2451545, the same as 36526.
        case VT_DATE: return Value::date(kOleDateZero + static_cast<int64_t>(std::floor(v.date)));
        case VT_I1: case VT_I2: case VT_I4: case VT_INT: case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT:
        case VT_I8: case VT_UI8: {
            Variant n;
            // One conversion serves every integer width. An unsigned 64-bit value too large for a
            // signed one fails it and becomes nil.
            if (SUCCEEDED(VariantChangeType(&n.v, &v, 0, VT_I8))) return Value::integer(n.v.llVal);
            return Value();
        }
        case VT_R4: case VT_R8: case VT_CY: case VT_DECIMAL: {
            Variant n;
            if (SUCCEEDED(VariantChangeType(&n.v, &v, 0, VT_R8))) return Value::number(n.v.dblVal, 6);
            return Value();
        }
        case VT_DISPATCH: return wrapDispatch(v.pdispVal);
        case VT_UNKNOWN: {
            void* d = nullptr;
            if (!v.punkVal || FAILED(v.punkVal->QueryInterface(IID_IDispatch, &d))) return Value();
            Value out = wrapDispatch(static_cast<IDispatch*>(d));
            // QueryInterface handed over a reference, and the wrapped object holds its own, so
            // this one is given back.
            static_cast<IDispatch*>(d)->Release();
            return out;
        }
        default: return Value();   // empty, null, error codes
    }
}

}  // namespace win::ole
