// Another server's automation object as an object of the workbook model (foreigndispatch.h).
// A get is asked as a property get or method, a method as a method or property get (servers
// differ in which they answer for collections' Item), a put as a property put with its value
// as the named argument.
#include "foreigndispatch.h"

#include <oleauto.h>

#include <cstdio>
#include <string>
#include <vector>

#include "officevariant.h"

namespace officeserver {

namespace {

using office::AutoValue;
using office::CallKind;
using office::CallResult;

// The arguments of one Invoke, last first as DISPPARAMS wants them; cleared on leaving.
class InvokeArguments {
public:
    explicit InvokeArguments(const std::vector<AutoValue>& args) : items_(args.size()) {
        for (size_t i = 0; i < args.size(); ++i) toVariant(args[args.size() - 1 - i], items_[i]);
    }
    ~InvokeArguments() {
        for (VARIANT& v : items_) VariantClear(&v);
    }
    InvokeArguments(const InvokeArguments&) = delete;
    InvokeArguments& operator=(const InvokeArguments&) = delete;
    VARIANT* data() { return items_.empty() ? nullptr : items_.data(); }
    UINT count() const { return static_cast<UINT>(items_.size()); }

private:
    std::vector<VARIANT> items_;
};

// What a failed call's exception says, its strings freed.
std::string describe(EXCEPINFO& info, HRESULT hr) {
    if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
    std::string text = info.bstrDescription ? utf8Of(info.bstrDescription, static_cast<int>(SysStringLen(info.bstrDescription))) : "";
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    if (text.empty()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        text = std::string("error ") + code;
    }
    return text;
}

class ForeignObject final : public office::AutoObject {
public:
    explicit ForeignObject(IDispatch* d) : AutoObject(std::make_shared<office::Session>()), dispatch_(d) { dispatch_->AddRef(); }
    ~ForeignObject() override { dispatch_->Release(); }
    IDispatch* dispatch() const { return dispatch_; }
    std::string path() const override { return "Object"; }

protected:
    CallResult handle(const std::string& member, CallKind kind, std::vector<AutoValue>& args) override {
        std::wstring name = wideOf(member);
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return CallResult::unknown();
        InvokeArguments given(args);
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params{given.data(), nullptr, given.count(), 0};
        WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
        if (kind == CallKind::Put) {
            flags = DISPATCH_PROPERTYPUT;
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO info{};
        const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, kind == CallKind::Put ? nullptr : &result,
                                             &info, nullptr);
        if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) return CallResult::unknown();
        if (FAILED(hr)) return CallResult::fail(describe(info, hr));
        AutoValue value = kind == CallKind::Put ? AutoValue::empty() : valueOf(result);
        VariantClear(&result);
        return CallResult::ok(std::move(value));
    }

private:
    IDispatch* dispatch_;
};

}  // namespace

std::shared_ptr<office::AutoObject> foreignObject(IDispatch* d) { return d ? std::make_shared<ForeignObject>(d) : nullptr; }

IDispatch* foreignDispatch(const office::AutoObject* object) {
    auto* foreign = dynamic_cast<const ForeignObject*>(object);
    return foreign ? foreign->dispatch() : nullptr;
}

}  // namespace officeserver
