// A small ActiveX control of our own, for the host's tests: an in-process server with a type
// library (embedded), a property "Valor" of any kind, the methods "Navigate" (shows the address
// and fires "Navegado") and "Disparar" (fires "Cambio" and the id 99, which the library does not
// list), the container interfaces a control offers, and a log of every call it receives plus a
// count of its live objects, both read by the tests through the module's exports. It is made as
// "Nomina.ControlPrueba", or as "Nomina.ControlPruebaSimple", which offers only the first
// class-information interface.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <new>
#include <string>

#include "tools/comserver/classfactory.h"
#include "tools/comserver/classkeys.h"

namespace {

// {5B0E7A32-...}: the dispatch interface; {5B0E7A33-...}: the events; 34 and 35 the classes.
constexpr GUID kEventsIid = {0x5b0e7a33, 0x3c2d, 0x4e8f, {0x9a, 0x61, 0x7d, 0x4c, 0x2b, 0x1e, 0x0f, 0x11}};
// These two ids are also spelled as text in kClasses and looked up in the embedded type library by
// GetClassInfo, so a change has to be made in all those places.
constexpr CLSID kFullClsid = {0x5b0e7a34, 0x3c2d, 0x4e8f, {0x9a, 0x61, 0x7d, 0x4c, 0x2b, 0x1e, 0x0f, 0x11}};
constexpr CLSID kSimpleClsid = {0x5b0e7a35, 0x3c2d, 0x4e8f, {0x9a, 0x61, 0x7d, 0x4c, 0x2b, 0x1e, 0x0f, 0x11}};

// The first three are found by name and handled in Invoke; the others only go out, through
// EventPoint::fire.
enum : DISPID { kValor = 1, kNavigate = 2, kDisparar = 3, kCambio = 10, kNavegado = 11, kUnlisted = 99 };

// Set when the module is loaded; the window class, the type library's file name and the
// registration all depend on it.
HMODULE module = nullptr;
// Counts the Control objects between constructor and destructor; DllCanUnloadNow refuses while it
// is above zero.
LONG liveObjects = 0;
// Handed to both class factories, so the two classes share one count.
LONG locks = 0;
// Belongs to the module and not to a control, so the "destruido" line can still be read after the
// object is gone.
std::string callLog;

// The length -1 makes n include the terminator, so the string is one shorter: a lone "ñ" gives n =
// 3 and two bytes. A null pointer gives an empty string.
std::string utf8(const wchar_t* w) {
    if (!w) return "";
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    return out;
}

void logCall(const std::string& line) { callLog += line + "\n"; }

// Eight hexadecimal digits, zeros included: S_OK is "00000000" and E_NOTIMPL is "80004001".
std::string hr(HRESULT h) {
    char buf[16];
    wsprintfA(buf, "%08lX", static_cast<unsigned long>(h));
    return buf;
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Declared ahead because its body calls Control::url() and so has to follow the class.
LRESULT CALLBACK controlProc(HWND, UINT, WPARAM, LPARAM);
constexpr wchar_t kWindowClass[] = L"NominaControlPrueba";

class Control;

// The control's one connection point (its events), living inside the control.
class EventPoint final : public IConnectionPoint {
public:
    explicit EventPoint(Control& owner) : owner_(owner) {}
    // Covers a host that lets go of the control without calling Unadvise.
    ~EventPoint() { dropSink(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = kEventsIid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
    // Takes one sink at a time, so the cookie can be the constant 1. A second sink is turned away
    // before anything is logged. The reference obtained from QueryInterface is kept until
    // dropSink.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        if (sink_) return CONNECT_E_ADVISELIMIT;
        void* d = nullptr;
        const HRESULT h = sink->QueryInterface(kEventsIid, &d);
        logCall("Advise " + hr(h));
        if (FAILED(h)) return CONNECT_E_CANNOTCONNECT;
        // The events are a dispatch interface, so the pointer answered for their id can be used as
        // an IDispatch.
        sink_ = static_cast<IDispatch*>(d);
        *cookie = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        logCall("Unadvise " + std::to_string(cookie));
        if (cookie != 1 || !sink_) return CONNECT_E_NOCONNECTION;
        dropSink();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Fires event `id` with `args` in their declared order; the sink's answer in `result`.
    void fire(DISPID id, VARIANT* args, UINT count, VARIANT* result) {
        if (!sink_) return;
        // DISPPARAMS wants the last argument first: for Cambio, the value, the number and the
        // logical are sent as logical, number, value. These are shallow copies, so they are not
        // cleared here and the caller keeps ownership.
        VARIANT reversed[4];
        for (UINT i = 0; i < count && i < 4; ++i) reversed[count - 1 - i] = args[i];
        DISPPARAMS params{reversed, nullptr, count, 0};
        // The sink may call Unadvise from inside its handler, which empties sink_. The local
        // pointer and its extra reference keep the object alive until Invoke returns.
        IDispatch* sink = sink_;
        sink->AddRef();
        const HRESULT h = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, nullptr, nullptr);
        sink->Release();
        // Logged after the sink has answered, so calls the handler makes into the control appear
        // above this line.
        logCall("evento " + std::to_string(id) + " " + hr(h));
    }

private:
    // Clearing the pointer makes a repeated call harmless and lets Advise accept a new sink.
    void dropSink() {
        if (sink_) sink_->Release();
        sink_ = nullptr;
    }
    Control& owner_;
    IDispatch* sink_ = nullptr;
};

// One object carries all the container interfaces, with a single reference count. A host normally
// sets the site, activates it with DoVerb, and closes it; the events go through the EventPoint
// member, which shares the control's lifetime.
class Control final : public IDispatch,
                      public IOleObject,
                      public IOleInPlaceObject,
                      public IPersistStreamInit,
                      public IProvideClassInfo2,
                      public IConnectionPointContainer {
public:
    explicit Control(bool full) : full_(full), events_(*this) {
        InterlockedIncrement(&liveObjects);
        VariantInit(&value_);
        logCall(full ? "creado" : "creado simple");
    }
    // The window and the in-place site go before the client site. The sink goes last, because
    // events_ is destroyed after this body and so after the "destruido" line.
    ~Control() {
        VariantClear(&value_);
        deactivate();
        if (site_) site_->Release();
        logCall("destruido");
        InterlockedDecrement(&liveObjects);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // COM identity requires the same pointer for every IUnknown request, hence the fixed
        // choice of the IDispatch base. IProvideClassInfo2 is given only by the full class, while
        // its base IProvideClassInfo is given by both.
        if (iid == IID_IUnknown || iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
        else if (iid == IID_IOleObject) *out = static_cast<IOleObject*>(this);
        else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow) *out = static_cast<IOleInPlaceObject*>(this);
        else if (iid == IID_IPersistStreamInit) *out = static_cast<IPersistStreamInit*>(this);
        else if (iid == IID_IProvideClassInfo) *out = static_cast<IProvideClassInfo*>(static_cast<IProvideClassInfo2*>(this));
        else if (iid == IID_IProvideClassInfo2 && full_) *out = static_cast<IProvideClassInfo2*>(this);
        else if (iid == IID_IConnectionPointContainer) *out = static_cast<IConnectionPointContainer*>(this);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ no longer exists once the object has deleted
        // itself.
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        // No type information is offered through IDispatch; a host gets it from GetClassInfo or
        // works by name.
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids || count == 0) return E_POINTER;
        static const struct { const wchar_t* name; DISPID id; } kMembers[] = {
            {L"Valor", kValor}, {L"Navigate", kNavigate}, {L"Disparar", kDisparar}};
        HRESULT result = S_OK;
        // Only names[0] is a member; later entries would be argument names, and none are known.
        // Asking for "Valor" plus one argument fills ids[0] with 1 but still returns
        // DISP_E_UNKNOWNNAME. Case does not matter.
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            if (i == 0)
                for (const auto& m : kMembers)
                    if (lstrcmpiW(names[0], m.name) == 0) ids[0] = m.id;
            if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        const UINT count = params ? params->cArgs : 0;
        switch (id) {
        case kValor:
            // kind is a set of flags, so it is tested by bit. Anything that is not a plain put is
            // answered as a read.
            if (kind & DISPATCH_PROPERTYPUT) {
                if (count < 1) return DISP_E_BADPARAMCOUNT;
                // The type is logged as it arrived, before any reference is followed: a long
                // passed by reference shows as 16387 (16384 + 3).
                logCall("Valor put " + std::to_string(params->rgvarg[0].vt));
                // Follows a by-reference argument to its value, so value_ owns a copy and does not
                // point into the caller's variable. The previous value is freed by the same call.
                return VariantCopyInd(&value_, &params->rgvarg[0]);
            }
            logCall("Valor get");
            return result ? VariantCopy(result, &value_) : S_OK;
        case kNavigate: {
            if (count < 1) return DISP_E_BADPARAMCOUNT;
            VARIANT url;
            VariantInit(&url);
            // Converts into a variant of its own, leaving the caller's argument untouched; a
            // number is accepted and becomes text.
            if (FAILED(VariantChangeType(&url, &params->rgvarg[0], 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
            // A null BSTR is a valid empty string, but a wstring cannot be assigned from null.
            url_ = url.bstrVal ? url.bstrVal : L"";
            logCall("Navigate " + utf8(url_.c_str()));
            if (window_) InvalidateRect(window_, nullptr, TRUE);
            // The sink receives the same BSTR, so url may be cleared only after this returns.
            events_.fire(kNavegado, &url, 1, nullptr);
            VariantClear(&url);
            return S_OK;
        }
        case kDisparar: {
            if (count < 1) return DISP_E_BADPARAMCOUNT;
            VARIANT n;
            VariantInit(&n);
            if (FAILED(VariantChangeType(&n, &params->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
            logCall("Disparar " + std::to_string(n.lVal));
            // Filled in declared order, since fire does the reversing. None of them is cleared
            // here: args[0] shares its contents with value_, and the other two own nothing.
            VARIANT args[3];
            args[0] = value_;   // a shallow copy: the sink reads it during the call
            args[1] = n;
            VariantInit(&args[2]);
            args[2].vt = VT_BOOL;
            args[2].boolVal = VARIANT_TRUE;
            VARIANT answer;
            VariantInit(&answer);
            events_.fire(kCambio, args, 3, &answer);
            // Logs the type of the answer, not its value: a logical gives "respuesta 11". A sink
            // that leaves the answer empty adds no line.
            if (answer.vt != VT_EMPTY) logCall("respuesta " + std::to_string(answer.vt));
            VariantClear(&answer);
            // Comes after Cambio has been fully handled, so with a sink the log reads "evento 10",
            // any "respuesta", then "evento 99".
            events_.fire(kUnlisted, &n, 1, nullptr);
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        logCall(site ? "SetClientSite" : "SetClientSite nulo");
        // The new site is referenced before the old one is released, so setting the same site
        // twice cannot drop its last reference. Null just detaches.
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        // Has to follow the assignment, because probeSite reads site_.
        if (site) probeSite();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override {
        if (!out) return E_POINTER;
        *out = site_;
        // The caller receives a reference of its own. Without a site the answer is null, still
        // with S_OK.
        if (site_) site_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override {
        logCall("Close");
        // Takes down the window and the in-place site but keeps the client site, which goes with
        // SetClientSite or the destructor.
        deactivate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override {
        logCall("DoVerb " + std::to_string(verb));
        if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE) return OLEOBJ_E_NOVERBS;
        // An existing window is kept, so showing an active control again does not repeat the
        // activation. The site given in the call is preferred to the stored one.
        if (!window_) activate(site ? site : site_, parent, rect);
        if (verb == OLEIVERB_UIACTIVATE && inPlaceSite_) logCall("OnUIActivate " + hr(inPlaceSite_->OnUIActivate()));
        // activate returns nothing, so the window's existence decides whether the verb succeeded.
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override { return GetClassID(out); }
    // Tells the host to take the user-visible type name from the registry.
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
        // Asks the container to activate the control in place whenever it is visible, without
        // waiting for a selection. The same flags are given for every aspect.
        if (status) *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = window_;
        // There is a window only between activation and deactivation; outside that time the caller
        // gets null and E_FAIL.
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
        logCall("InPlaceDeactivate");
        // The client site is kept, so a later DoVerb can activate the control again.
        deactivate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT) override {
        if (!pos) return E_POINTER;
        logCall("SetObjectRects " + rectText(*pos));
        // The rectangle holds edges while MoveWindow wants a size: 10,20,110,70 becomes a window
        // 100 wide and 50 high at 10,20. Before activation the call is only logged.
        if (window_) MoveWindow(window_, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override {
        if (!out) return E_POINTER;
        *out = full_ ? kFullClsid : kSimpleClsid;
        return S_OK;
    }
    // There is never anything to save; Load and Save likewise succeed without touching the stream.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() override {
        logCall("InitNew");
        return S_OK;
    }

    // IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override {
        logCall("GetClassInfo");
        if (!out) return E_POINTER;
        *out = nullptr;
        wchar_t file[MAX_PATH];
        if (!GetModuleFileNameW(module, file, MAX_PATH)) return E_FAIL;
        ITypeLib* lib = nullptr;
        // Reads the library embedded in this module's own file. REGKIND_NONE loads it without
        // writing to the registry.
        HRESULT h = LoadTypeLibEx(file, REGKIND_NONE, &lib);
        if (FAILED(h)) return h;
        h = lib->GetTypeInfoOfGuid(full_ ? kFullClsid : kSimpleClsid, out);
        // The type information handed out holds what it needs of the library, so this pointer can
        // go at once.
        lib->Release();
        return h;
    }
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* out) override {
        logCall("GetGUID");
        if (!out) return E_POINTER;
        // Only the default event interface can be asked for; any other kind is refused.
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
        *out = kEventsIid;
        return S_OK;
    }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
        logCall("FindConnectionPoint");
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != kEventsIid) return CONNECT_E_NOCONNECTION;
        *out = &events_;
        // The point has no count of its own, so the reference given out is one on the control.
        AddRef();
        return S_OK;
    }

    const std::wstring& url() const { return url_; }

private:
    // What the host's site answers, as a real control would ask it.
    void probeSite() {
        std::string seen = "sitio:";
        // The answers are logged in this order, so a site offering all but the last gives "sitio:
        // si si si no".
        for (const IID* iid : {&IID_IOleInPlaceSite, &IID_IOleControlSite, &IID_IDispatch, &IID_IOleInPlaceFrame}) {
            IUnknown* p = nullptr;
            const bool ok = SUCCEEDED(site_->QueryInterface(*iid, reinterpret_cast<void**>(&p)));
            seen += ok ? " si" : " no";
            if (p) p->Release();
        }
        logCall(seen);
        IDispatch* ambient = nullptr;
        if (SUCCEEDED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient)))) {
            // GetIDsOfNames takes pointers to writable text, so the name is an array and not a
            // literal.
            wchar_t name[] = L"UserMode";
            LPOLESTR names[] = {name};
            DISPID id = 0;
            const HRESULT h = ambient->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
            logCall("ambiente " + std::to_string(id) + " " + hr(h));
            ambient->Release();
        }
    }

    // Follows the in-place protocol: announce the activation, ask for the frame and rectangles,
    // then create the window. The answers are logged for the tests; a site without IOleInPlaceSite
    // ends it before anything is announced.
    void activate(IOleClientSite* site, HWND parent, LPCRECT rect) {
        if (!site) return;
        IOleInPlaceSite* ip = nullptr;
        if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ip)))) return;
        logCall("CanInPlaceActivate " + hr(ip->CanInPlaceActivate()));
        logCall("OnInPlaceActivate " + hr(ip->OnInPlaceActivate()));
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* doc = nullptr;
        RECT pos{}, clip{};
        OLEINPLACEFRAMEINFO info{};
        // The caller has to state the structure's size. It is logged again below, so a host that
        // changes it shows in the log.
        info.cb = sizeof info;
        const HRESULT h = ip->GetWindowContext(&frame, &doc, &pos, &clip, &info);
        HWND siteWindow = nullptr;
        ip->GetWindow(&siteWindow);
        // "ventana" means that the host named the site's own window as its frame window; "otra"
        // means any other handle.
        logCall("GetWindowContext " + hr(h) + " marco " + (frame ? "si" : "no") + " documento " + (doc ? "si" : "no") +
                " " + rectText(pos) + " " + rectText(clip) + " info " + std::to_string(info.cb) + " " +
                std::to_string(info.fMDIApp) + " " + (info.hwndFrame == siteWindow ? "ventana" : "otra") + " " +
                std::to_string(info.cAccelEntries));
        if (frame) frame->Release();
        if (doc) doc->Release();
        // The rectangle passed to DoVerb wins over the one from the window context.
        RECT r = rect ? *rect : pos;
        // The last argument carries this control to controlProc, which stores it on WM_NCCREATE.
        window_ = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, parent ? parent : siteWindow, nullptr, module, this);
        // The reference from QueryInterface passes to the member here, which is why ip is not
        // released; deactivate does that.
        inPlaceSite_ = ip;
    }

    // Reached from Close, InPlaceDeactivate and the destructor. Clearing both members lets them
    // follow one another while the host hears OnInPlaceDeactivate once per activation, after the
    // window is gone.
    void deactivate() {
        if (window_) DestroyWindow(window_);
        window_ = nullptr;
        if (inPlaceSite_) {
            inPlaceSite_->OnInPlaceDeactivate();
            inPlaceSite_->Release();
        }
        inPlaceSite_ = nullptr;
    }

    // Starts at one, the reference of whoever creates the object.
    LONG refs_ = 1;
    // Chooses the class id reported and whether IProvideClassInfo2 is offered.
    bool full_;
    EventPoint events_;
    VARIANT value_;
    std::wstring url_;
    IOleClientSite* site_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    HWND window_ = nullptr;
};

// The point is a separate COM object with its own identity, so it does not answer for the
// control's interfaces; GetConnectionPointContainer leads back to them.
HRESULT EventPoint::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
// Counting on the owner keeps the whole control alive while a host holds only the connection
// point, which is a member and cannot outlive it.
ULONG EventPoint::AddRef() { return static_cast<IDispatch&>(owner_).AddRef(); }
ULONG EventPoint::Release() { return static_cast<IDispatch&>(owner_).Release(); }
HRESULT EventPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = &owner_;
    owner_.AddRef();
    return S_OK;
}

// The control's window shows the last address navigated to.
LRESULT CALLBACK controlProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Arrives before any painting. The message still goes on to DefWindowProcW, whose answer lets
    // the creation continue.
    if (msg == WM_NCCREATE) SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint marks the area as drawn; without it Windows would keep sending WM_PAINT. The
        // pair is therefore called even when no control is attached.
        HDC dc = BeginPaint(h, &ps);
        if (auto* c = reinterpret_cast<Control*>(GetWindowLongPtrW(h, GWLP_USERDATA)))
            TextOutW(dc, 4, 4, c->url().c_str(), static_cast<int>(c->url().size()));
        EndPaint(h, &ps);
        return 0;
    }
    // The window's last message: the pointer is dropped so that nothing can reach the control
    // through it afterwards.
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    return DefWindowProcW(h, msg, w, l);
}

// Control has several IUnknown bases, so the conversion must name one; IDispatch is the one
// QueryInterface uses too. When memory runs out the result is null.
IUnknown* newFull() { return static_cast<IDispatch*>(new (std::nothrow) Control(true)); }
IUnknown* newSimple() { return static_cast<IDispatch*>(new (std::nothrow) Control(false)); }
comserver::ClassFactory fullFactory(newFull, locks), simpleFactory(newSimple, locks);

// The ids repeat kFullClsid and kSimpleClsid as text and have to stay equal to them, or the
// registered class would not be found by DllGetClassObject.
constexpr comserver::ClassKeys kClasses[] = {
    {L"{5B0E7A34-3C2D-4E8F-9A61-7D4C2B1E0F11}", L"Nomina.ControlPrueba", L"Control de prueba", true},
    {L"{5B0E7A35-3C2D-4E8F-9A61-7D4C2B1E0F11}", L"Nomina.ControlPruebaSimple", L"Control de prueba simple", true},
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Stored first, since everything else in the module relies on it.
        module = instance;
        DisableThreadLibraryCalls(instance);
        WNDCLASSW wc{};
        wc.lpfnWndProc = controlProc;
        wc.hInstance = instance;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kWindowClass;
        RegisterClassW(&wc);
    } else if (reason == DLL_PROCESS_DETACH) {
        // The class points at controlProc, whose code disappears with the module, so it must not
        // stay registered in a process that lives on.
        UnregisterClassW(kWindowClass, module);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return comserver::classObject(clsid, iid, out, {{kFullClsid, fullFactory}, {kSimpleClsid, simpleFactory}});
}

// One live control or one outstanding lock is enough to keep the module loaded.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && locks == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return comserver::registerServer(module, kClasses); }
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return comserver::unregisterServer(kClasses); }

// The tests' view: the calls received since the last clearing (UTF-8 lines), and the live objects.
extern "C" int WINAPI ControlLog(char* out, int size) {
    // The full length is returned without the terminator, even when the text is cut or out is
    // null, so a caller can ask for the size first. A log of "InitNew" and its line end returns 8
    // and needs a buffer of 9.
    const int n = static_cast<int>(callLog.size());
    if (out && size > 0) lstrcpynA(out, callLog.c_str(), size);
    return n;
}
// Only the text goes; the count of live objects is not affected.
extern "C" void WINAPI ControlLogClear() { callLog.clear(); }
extern "C" LONG WINAPI ControlLiveObjects() { return liveObjects; }
