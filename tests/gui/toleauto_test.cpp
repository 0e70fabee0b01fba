// TOleAuto over a probe object of our own (references, by-reference arguments, returned
// objects, the default member, failures) and over the system's dictionary object (values of
// every kind both ways).
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/gc.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/office/toleauto.h"

namespace toleauto_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;

// An automation object answering DOBLE(@n), HIJO(), FALLA(), TEXTO (a property) and its
// default member; it counts its references.
class Probe final : public IDispatch {
public:
    // Starts at one for whoever creates the probe, so a test's local probe reads 1 again once the
    // wrapper has let go.
    LONG refs = 1;
    std::wstring texto;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = this;
            // The pointer handed out carries a reference of its own, which the receiver must
            // release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because the object may be deleted before the return. A probe
        // local to a test has `owned` false and is never deleted here.
        const LONG n = --refs;
        if (n == 0 && owned) delete this;
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Only the first name is looked up, without regard to case, so the message "Doble" finds
    // DOBLE.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        static const wchar_t* const known[] = {L"DOBLE", L"HIJO", L"FALLA", L"TEXTO"};
        for (DISPID i = 0; i < 4; ++i)
            if (_wcsicmp(names[0], known[i]) == 0) {
                // Numbered from 1 because DISPID_VALUE, the default member, is 0; the order of
                // `known` must therefore match the cases in Invoke: DOBLE 1, HIJO 2, FALLA 3,
                // TEXTO 4.
                ids[0] = i + 1;
                return S_OK;
            }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* p, VARIANT* result,
                                     EXCEPINFO* ex, UINT*) override {
        switch (id) {
            case DISPID_VALUE:
                // A caller that wants no answer may pass a null result.
                if (result) {
                    result->vt = VT_BSTR;
                    result->bstrVal = SysAllocString(L"valor");
                }
                return S_OK;
            case 1: {   // DOBLE(@n): n := n * 2
                // Insists on a reference to a variant: with a plain value the doubled number would
                // have no way back to the caller.
                if (p->cArgs != 1 || p->rgvarg[0].vt != (VT_BYREF | VT_VARIANT)) return DISP_E_TYPEMISMATCH;
                VARIANT* n = p->rgvarg[0].pvarVal;
                // Converted in place, so whatever numeric type arrives, lVal is the valid field
                // when it is doubled: 21 becomes 42 in the caller's own variant.
                if (FAILED(VariantChangeType(n, n, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
                n->lVal *= 2;
                return S_OK;
            }
            case 2: {   // HIJO(): a new probe
                auto* child = new Probe;
                // Marks the child as living on the heap, so that its last Release deletes it.
                child->owned = true;
                child->texto = L"hijo";
                result->vt = VT_DISPATCH;
                result->pdispVal = child;   // its first reference goes to the caller
                return S_OK;
            }
            case 3:   // FALLA()
                // DISP_E_EXCEPTION sends the caller to this structure for the reason; the string
                // becomes the caller's to free.
                ex->bstrDescription = SysAllocString(L"Sin papel");
                return DISP_E_EXCEPTION;
            case 4:   // TEXTO
                // One id serves both reading and writing, and the flag in `kind` tells them apart.
                // A put copies the text, since the argument still belongs to the caller.
                if (kind & DISPATCH_PROPERTYPUT) {
                    if (p->cArgs != 1 || p->rgvarg[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
                    texto = p->rgvarg[0].bstrVal;
                    return S_OK;
                }
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocString(texto.c_str());
                return S_OK;
            default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    bool owned = false;
};

Value overProbe(Probe& p) {
    // Cast to IDispatch first, so the number passed is the address of that interface and not
    // merely of the Probe.
    return rt::send(call("TOLEAUTO"), "New", {Value::handle(reinterpret_cast<uint64_t>(static_cast<IDispatch*>(&p)))});
}

// The error object a failing send raises (nil when none).
Value errorOf(const std::function<void()>& send) {
    // The error block throws the error object it is given, which unwinds out of the failing send
    // and is caught below as the answer.
    call("ERRORBLOCK", {rt::nativeBlock([](rt::Frame& f) -> Value { throw rt::BreakSignal{f.arg(1)}; })});
    try {
        send();
    } catch (const rt::BreakSignal& b) {
        return b.value;
    }
    return Value();
}

TEST(OleAuto, HoldsItsOwnReferenceOverADispatchPointerAndLetsGoOnce) {
    Probe probe;
    Value o = overProbe(probe);
    // One reference from the probe's creation and one taken by the wrapper.
    EXPECT_EQ(probe.refs, 2);
    EXPECT_NE(rt::send(o, "hObj").asInt64(), 0);
    rt::send(o, "End");
    // A second End must find nothing to release; otherwise the count would drop to 0 instead of 1.
    rt::send(o, "End");
    EXPECT_EQ(probe.refs, 1);
    EXPECT_EQ(rt::send(o, "hObj").asInt64(), 0);
    // Let go when the object goes, too.
    { Value other = overProbe(probe); }
    // The wrapper is out of scope but may still await collection, so the collector is run before
    // the count is read.
    rt::gcCollect();
    EXPECT_EQ(probe.refs, 1);
}

TEST(OleAuto, MessagesCallMembersPutPropertiesAndWriteBackReferences) {
    Probe probe;
    Value o = overProbe(probe);
    const std::string accented = rt::uiText<u8"Ñandú de año">;
    // A message with a leading underscore puts the property; the bare name reads it. Comparing
    // with the wide text inside the probe checks the conversion each way separately.
    rt::send(o, "_Texto", {text(accented)});
    EXPECT_EQ(probe.texto, L"Ñandú de año");
    EXPECT_EQ(rt::send(o, "Texto").str(), accented);
    // The cell stands for a caller's variable: passed by reference, it must hold the doubled
    // number after the call.
    rt::Cell n(num(21));
    rt::send(o, "Doble", {Value::byRef(&n)});
    EXPECT_EQ(n.value.asInt64(), 42);
    EXPECT_EQ(rt::send(o, "OleValue").str(), "valor");
    // A returned object is a TOleAuto of its own.
    Value child = rt::send(o, "Hijo");
    EXPECT_EQ(rt::className(child), "TOLEAUTO");
    EXPECT_EQ(rt::send(child, "Texto").str(), "hijo");
    rt::send(o, "End");
    EXPECT_EQ(probe.refs, 1);
}

TEST(OleAuto, AFailedCallRaisesAnErrorObject) {
    Probe probe;
    Value o = overProbe(probe);
    const struct {
        const char* message;
        int subCode;
        const char* description;
    } cases[] = {
        {"Falla", 1003, "Sin papel"},
        {"NoExiste", 1002, "no tiene el miembro"},
    };
    // Falla is a known name whose Invoke fails, so the probe's own text must come through;
    // NoExiste already fails at the name lookup and gets another code.
    for (const auto& c : cases) {
        Value err = errorOf([&] { rt::send(o, c.message); });
        ASSERT_FALSE(err.isNil()) << c.message;
        const rt::ErrorInfo e = rt::errorInfo(err);
        EXPECT_EQ(e.subsystem, "TOLEAUTO");
        EXPECT_EQ(e.subCode, c.subCode) << c.message;
        EXPECT_NE(e.description.find(c.description), std::string::npos) << e.description;
    }
    Value err = errorOf([&] { rt::send(call("TOLEAUTO"), "New", {text("Nomina.NoExiste")}); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(rt::errorInfo(err).subCode, 1001);
    EXPECT_NE(rt::errorInfo(err).operation.find("Nomina.NoExiste"), std::string::npos);
    // The class exists but has no running instance to attach to, so this must raise an error
    // instead of creating one.
    err = errorOf([&] { rt::send(call("TOLEAUTO"), "GetActiveObject", {text("Scripting.Dictionary")}); });
    EXPECT_FALSE(err.isNil());
    rt::send(o, "End");
}

TEST(OleAuto, ValuesOfEveryKindGoAndComeBack) {
    Value dict = rt::send(call("TOLEAUTO"), "New", {text("Scripting.Dictionary")});
    ASSERT_EQ(rt::className(dict), "TOLEAUTO");
    const std::string accented = rt::uiText<u8"Liquidación año ñ €">;
    const Value values[] = {text(accented), num(1234567), Value::number(12.75, 2), Value::date(2460000),
                            Value::logical(true)};
    // The index serves as key, so 0 to 4 bring the values back in the order of the table.
    for (size_t i = 0; i < std::size(values); ++i)
        rt::send(dict, "Add", {num(static_cast<int64_t>(i)), values[i]});
    EXPECT_EQ(rt::send(dict, "Count").asInt64(), 5);
    EXPECT_EQ(rt::send(dict, "Item", {num(0)}).str(), accented);
    EXPECT_EQ(rt::send(dict, "Item", {num(1)}).asInt64(), 1234567);
    EXPECT_DOUBLE_EQ(rt::send(dict, "Item", {num(2)}).asDouble(), 12.75);
    EXPECT_EQ(rt::send(dict, "Item", {num(3)}).julian(), 2460000);
    EXPECT_TRUE(rt::send(dict, "Item", {num(4)}).asLogical());
    // The default member with an argument, and an array both ways.
    EXPECT_EQ(rt::send(dict, "OleValue", {num(0)}).str(), accented);
    rt::send(dict, "Add", {text("lista"), Value::array({num(1), text("dos")})});
    Value back = rt::send(dict, "Item", {text("lista")});
    ASSERT_TRUE(back.isArray());
    ASSERT_EQ(back.arr()->size(), 2u);
    EXPECT_EQ(back.arr()->items[1].str(), "dos");
    Value keys = rt::send(dict, "Keys");
    ASSERT_TRUE(keys.isArray());
    // The five numbered keys and "lista".
    EXPECT_EQ(keys.arr()->size(), 6u);
    rt::send(dict, "End");
}

}  // namespace toleauto_test
