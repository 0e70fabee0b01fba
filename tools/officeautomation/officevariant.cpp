// VARIANTs and model values (officevariant.h).
#include "officevariant.h"

#include <oleauto.h>

#include <vector>

#include "foreigndispatch.h"

namespace officeserver {

using office::AutoValue;

// The length counts UTF-16 units and no terminator is looked for, so a text holding zeros crosses
// whole. The first call only measures and the second fills: one unit of "é" becomes two bytes. A
// null or empty text returns early, since the conversion fails on a length of 0.
std::string utf8Of(const wchar_t* text, int length) {
    if (!text || length <= 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wideOf(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

namespace {

// The items of a one- or two-dimensional array of VARIANTs: rows of cells for two.
AutoValue arrayOf(SAFEARRAY* sa) {
    // A null array, one whose elements are not VARIANTs, or one of more than two dimensions comes
    // back as an Array value without items, not as an error.
    AutoValue out{AutoValue::Kind::Array, 0, {}, {}, {}};
    if (!sa) return out;
    const UINT dims = SafeArrayGetDim(sa);
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(sa, &vt);
    if (vt != VT_VARIANT || dims < 1 || dims > 2) return out;
    // With one dimension the second range stays 0..0, so the inner loop runs once per item; the
    // first range starts out empty.
    LONG lo1 = 0, hi1 = -1, lo2 = 0, hi2 = 0;
    SafeArrayGetLBound(sa, 1, &lo1);
    SafeArrayGetUBound(sa, 1, &hi1);
    if (dims == 2) {
        SafeArrayGetLBound(sa, 2, &lo2);
        SafeArrayGetUBound(sa, 2, &hi2);
    }
    for (LONG i = lo1; i <= hi1; ++i) {
        AutoValue row{AutoValue::Kind::Array, 0, {}, {}, {}};
        for (LONG j = lo2; j <= hi2; ++j) {
            LONG at[2] = {i, j};
            VARIANT item;
            VariantInit(&item);
            // The element is a copy owned here, hence the clear on each turn. A 2 by 3 array gives
            // two rows of three items.
            if (SUCCEEDED(SafeArrayGetElement(sa, at, &item))) (dims == 2 ? row.items : out.items).push_back(valueOf(item));
            VariantClear(&item);
        }
        if (dims == 2) out.items.push_back(std::move(row));
    }
    return out;
}

}  // namespace

AutoValue valueOf(const VARIANT& in) {
    const VARIANT& v = (in.vt == (VT_BYREF | VT_VARIANT) && in.pvarVal) ? *in.pvarVal : in;
    // An optional argument left out arrives as this error code; it gives a default-built value and
    // does not go through empty().
    if (v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND) return {};
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return AutoValue::empty();
    // The length comes from the BSTR's own prefix and is 0 for a null one, which therefore reads
    // as an empty text.
    if (v.vt == VT_BSTR) return AutoValue::ofText(utf8Of(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal))));
    if (v.vt == VT_BOOL) return AutoValue::ofLogical(v.boolVal != VARIANT_FALSE);
    if (v.vt == VT_DATE) return AutoValue::ofDate(v.date);
    if (v.vt == VT_DISPATCH) {
        // Ours: the model's object; another server's: asked through its interface.
        auto object = objectOf(v.pdispVal);
        if (!object) object = foreignObject(v.pdispVal);
        return object ? AutoValue::ofObject(object) : AutoValue::empty();
    }
    if ((v.vt & VT_ARRAY) && !(v.vt & VT_BYREF)) return arrayOf(v.parray);
    VARIANT number;
    VariantInit(&number);
    // What is left, such as the integer types and currency, becomes a double, so a VT_I4 of 7
    // gives 7.0. What cannot be converted becomes empty.
    const HRESULT hr = VariantChangeType(&number, const_cast<VARIANT*>(&v), 0, VT_R8);
    const AutoValue out = SUCCEEDED(hr) ? AutoValue::ofNumber(number.dblVal) : AutoValue::empty();
    VariantClear(&number);
    return out;
}

void toVariant(const AutoValue& v, VARIANT& out) {
    // The old content of `out` is overwritten without being released. A kind without a case below,
    // or a null object, leaves it VT_EMPTY.
    VariantInit(&out);
    switch (v.kind) {
        case AutoValue::Kind::Number:
            out.vt = VT_R8;
            out.dblVal = v.number;
            break;
        case AutoValue::Kind::Text: {
            const std::wstring w = wideOf(v.text);
            out.vt = VT_BSTR;
            out.bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
            break;
        }
        case AutoValue::Kind::Logical:
            out.vt = VT_BOOL;
            out.boolVal = v.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case AutoValue::Kind::Date:
            out.vt = VT_DATE;
            out.date = v.number;
            break;
        case AutoValue::Kind::Object:
            if (IDispatch* theirs = foreignDispatch(v.object.get())) {
                // The VARIANT owns a reference of its own, which its VariantClear gives back;
                // dispatchFor below already returns one for the caller.
                theirs->AddRef();
                out.vt = VT_DISPATCH;
                out.pdispVal = theirs;
            } else if (v.object) {
                out.vt = VT_DISPATCH;
                out.pdispVal = dispatchFor(v.object);
            }
            break;
        case AutoValue::Kind::Array: {
            // An item that is itself an Array becomes a nested array in its VARIANT, so rows of
            // cells leave as an array of arrays; valueOf reads that form back into the same rows.
            SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(v.items.size()));
            if (!sa) break;
            for (LONG i = 0; i < static_cast<LONG>(v.items.size()); ++i) {
                VARIANT item;
                toVariant(v.items[static_cast<size_t>(i)], item);
                // The array stores its own copy, so the local item is still to be cleared.
                SafeArrayPutElement(sa, &i, &item);
                VariantClear(&item);
            }
            out.vt = VT_ARRAY | VT_VARIANT;
            out.parray = sa;
            break;
        }
        default: break;
    }
}

}  // namespace officeserver
