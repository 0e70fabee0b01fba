// The ActiveX container (activexhost.h). The host keeps one reference on itself from creation
// to destroy(); the control, its connection point and the sink each hold what they were given
// and are let go in destroy(), so nothing outlives the window that owns them.
#include "source/winapi/activexhost.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <new>

namespace win::activex {

namespace {

// The control's outgoing events come in here and go on to the target, while there is one.
class EventSink final : public IDispatch {
public:
    // The count starts at 0, so the creator must call AddRef before anyone else does; Host does so
    // at once. The destructor is private, which leaves Release as the one way to end a sink.
    explicit EventSink(const GUID& iid) : iid_(iid) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // A source interface is usually a dispinterface with its own id, so the sink answers to
        // that id with its IDispatch pointer. The GUID_NULL test keeps a sink whose id is not set
        // yet from matching a query for the null id.
        if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == iid_ && iid_ != GUID_NULL)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        // The count comes from the local copy, because refs_ is gone once the object has deleted
        // itself.
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // A copy: the target may be let go (ACTXEND) while it handles the event.
        std::shared_ptr<EventTarget> target = target_;
        // An event without a target is dropped and still reported as S_OK, so the control sees no
        // error before a target is set or after it is taken away.
        if (target) target->event(id, params, result);
        return S_OK;
    }

    void setIid(const GUID& iid) { iid_ = iid; }
    const GUID& iid() const { return iid_; }
    void setTarget(std::shared_ptr<EventTarget> target) { target_ = std::move(target); }

private:
    ~EventSink() = default;
    LONG refs_ = 0;
    GUID iid_;
    std::shared_ptr<EventTarget> target_;
};

// Five COM interfaces on one object with one count: the control may keep references through
// whichever of them it asked for, and the host lives until the last is given back. Its window is
// only borrowed, while the control, the sink and the connection point are references to be
// released in shutDown().
class Host final : public IOleClientSite,
                   public IOleInPlaceSite,
                   public IOleInPlaceFrame,
                   public IOleControlSite,
                   public IDispatch {
public:
    explicit Host(HWND window) : window_(window) {
        // S_FALSE (COM already running on this thread) counts as success too, and each success
        // needs its own CoUninitialize; a failed call must not be paired, hence the flag.
        comStarted_ = SUCCEEDED(CoInitialize(nullptr));
        sink_ = new EventSink(GUID_NULL);
        sink_->AddRef();
        AddRef();   // the host's own reference, given back by destroy()
    }

    // IUnknown (one for all five interfaces)
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Each base has its own vtable pointer, so every id needs the cast to its exact base.
        // IUnknown is answered through IOleClientSite each time, because COM compares IUnknown
        // pointers to tell whether two interfaces belong to the same object. IOleWindow is a base
        // of both the site and the frame, and the site is the one chosen.
        if (iid == IID_IOleClientSite || iid == IID_IUnknown) *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow) *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow) *out = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IOleControlSite) *out = static_cast<IOleControlSite*>(this);
        else if (iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override {
        // The out pointer is cleared even on failure, as COM callers expect; the control learns
        // that it has no surrounding container.
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO info) override {
        // The frame is this same object, so the pointer handed out carries its own reference,
        // which the control gives back with Release.
        if (frame) {
            *frame = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
        }
        // A null document window tells the control that frame and document are the same window.
        if (doc) *doc = nullptr;
        RECT client{};
        GetClientRect(window_, &client);
        // Position and clip are the whole client area of the window, not the rectangle kept by
        // setLocation().
        if (pos) *pos = client;
        if (clip) *clip = client;
        if (info) {
            // The native size of the record (the field holding a window is 64 bits wide).
            info->cb = sizeof(OLEINPLACEFRAMEINFO);
            info->fMDIApp = FALSE;
            info->hwndFrame = window_;
            // No accelerator table is offered, so handle and count are both empty.
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_OK; }

    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDispatch: the ambient properties, none of them known.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
        if (ids && count > 0) ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

    // The control of `clsid` made, sited, initialised, advised and activated in the window.
    void embed(const CLSID& clsid) {
        // Both in-process controls and those living in their own server process are accepted. On
        // failure the host stays usable without a control: query() then returns null, and the
        // other methods skip their work.
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(&control_))))
            control_ = nullptr;
        if (!control_) return;
        // The site is given before InitNew, so a control that consults its site while initialising
        // already finds one. Every interface asked for here is optional, and a control lacking one
        // just misses that step.
        if (auto* object = query<IOleObject>(IID_IOleObject)) {
            object->SetClientSite(static_cast<IOleClientSite*>(this));
            object->Release();
        }
        if (auto* persist = query<IPersistStreamInit>(IID_IPersistStreamInit)) {
            persist->InitNew();
            persist->Release();
        }
        const GUID source = sourceInterface();
        // The sink is connected before activation, so events fired while activating already arrive
        // there. They go no further, because the caller can set a target only after create() has
        // returned the number.
        if (source != GUID_NULL) advise(source);
        if (auto* object = query<IOleObject>(IID_IOleObject)) {
            // The results are ignored and each verb is tried whatever the one before it gave,
            // since controls differ in the verbs they support. rect_ is still all zeros here; the
            // real place follows with setLocation().
            for (LONG verb : {OLEIVERB_INPLACEACTIVATE, OLEIVERB_SHOW, OLEIVERB_UIACTIVATE})
                object->DoVerb(verb, nullptr, static_cast<IOleClientSite*>(this), 0, window_, &rect_);
            object->Release();
        }
    }

    void setLocation(const RECT& r) {
        rect_ = r;
        if (auto* inPlace = query<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
            // The same rectangle serves as position and clip, so nothing inside the control's own
            // area is cut off. Both are in client coordinates of the window.
            inPlace->SetObjectRects(&rect_, &rect_);
            inPlace->Release();
        }
    }

    IDispatch* dispatch() {
        // The pointer is fetched on first use and kept, and its one reference belongs to the host
        // until shutDown(). A caller that needs it beyond destroy() must add its own. A failed
        // query is not remembered, so the next call asks again.
        if (!dispatch_ && control_) {
            if (FAILED(control_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_)))) dispatch_ = nullptr;
        }
        return dispatch_;
    }
    const GUID& eventInterface() const { return sink_->iid(); }
    void setTarget(std::shared_ptr<EventTarget> target) { sink_->setTarget(std::move(target)); }

    // Unadvise, deactivate, close and release; then the host's own reference.
    void shutDown() {
        // The target goes first, so that events the control fires while it is being closed stop at
        // the sink. A target busy with an event right now survives until Invoke drops its own
        // copy.
        sink_->setTarget(nullptr);
        // point_ is set only after a successful Advise, so cookie_ is meaningful exactly when
        // point_ is not null.
        if (point_) {
            point_->Unadvise(cookie_);
            point_->Release();
            point_ = nullptr;
        }
        // The in-place state ends before Close, and both need control_, so the control itself is
        // released only further down.
        if (auto* inPlace = query<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
            inPlace->InPlaceDeactivate();
            inPlace->Release();
        }
        if (auto* object = query<IOleObject>(IID_IOleObject)) {
            // Nothing is to be saved: the site's SaveObject is not implemented.
            object->Close(OLECLOSE_NOSAVE);
            // Clearing the site makes the control give back the references it took on this host;
            // while it kept them, the Release below could not bring the count to 0.
            object->SetClientSite(nullptr);
            object->Release();
        }
        if (dispatch_) dispatch_->Release();
        dispatch_ = nullptr;
        if (control_) control_->Release();
        control_ = nullptr;
        // Only the host's reference is given back; a connection point that still holds the sink
        // keeps it alive, by now without a target.
        sink_->Release();
        sink_ = nullptr;
        // Release() may delete this object, so the flag is copied to a local first. CoUninitialize
        // comes last, once the host has let go of its COM pointers.
        const bool uninit = comStarted_;
        Release();
        if (uninit) CoUninitialize();
    }

private:
    ~Host() = default;

    // Asks the control for an interface. A non-null result carries a reference the caller must
    // release; null means no control or no such interface. `I` must be the type that belongs to
    // `iid`, as the cast is unchecked.
    template <class I>
    I* query(REFIID iid) {
        void* p = nullptr;
        if (!control_ || FAILED(control_->QueryInterface(iid, &p))) return nullptr;
        return static_cast<I*>(p);
    }

    // The default source interface: from the second class-information interface, else from the
    // coclass's implemented type flagged exactly default and source.
    GUID sourceInterface() {
        GUID iid = GUID_NULL;
        // A control that offers this interface is decided here: when GetGUID fails the answer is
        // GUID_NULL, and the type information below is not tried.
        if (auto* info2 = query<IProvideClassInfo2>(IID_IProvideClassInfo2)) {
            if (FAILED(info2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &iid))) iid = GUID_NULL;
            info2->Release();
            return iid;
        }
        auto* info = query<IProvideClassInfo>(IID_IProvideClassInfo);
        if (!info) return iid;
        ITypeInfo* cls = nullptr;
        if (SUCCEEDED(info->GetClassInfo(&cls)) && cls) {
            TYPEATTR* attr = nullptr;
            if (SUCCEEDED(cls->GetTypeAttr(&attr)) && attr) {
                // The iid test in the condition ends the loop at the first match, and a type that
                // is not a coclass is not searched at all.
                for (UINT i = 0; attr->typekind == TKIND_COCLASS && i < attr->cImplTypes && iid == GUID_NULL; ++i) {
                    INT flags = 0;
                    HREFTYPE ref = 0;
                    ITypeInfo* implemented = nullptr;
                    // The mask keeps the default (1), source (2) and restricted (4) bits, and the
                    // result must be 3. Flags of 3 pass, as do 11, since bit 8 is masked away; 2
                    // (source but not default) and 7 (restricted as well) are passed over.
                    if (FAILED(cls->GetImplTypeFlags(i, &flags)) || (flags & 7) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
                        continue;
                    if (SUCCEEDED(cls->GetRefTypeOfImplType(i, &ref)) && SUCCEEDED(cls->GetRefTypeInfo(ref, &implemented))) {
                        TYPEATTR* implAttr = nullptr;
                        if (SUCCEEDED(implemented->GetTypeAttr(&implAttr)) && implAttr) {
                            // The id is copied out before ReleaseTypeAttr, after which the
                            // attribute record may no longer be read.
                            iid = implAttr->guid;
                            implemented->ReleaseTypeAttr(implAttr);
                        }
                        implemented->Release();
                    }
                }
                cls->ReleaseTypeAttr(attr);
            }
            cls->Release();
        }
        info->Release();
        return iid;
    }

    void advise(const GUID& iid) {
        // The id is set before Advise, because the connection point may query the sink for exactly
        // this interface during that call. It stays set when advising fails, so eventInterface()
        // reports the control's source interface even without a connection.
        sink_->setIid(iid);
        auto* container = query<IConnectionPointContainer>(IID_IConnectionPointContainer);
        if (!container) return;
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(iid, &point)) && point) {
            // On success the reference from FindConnectionPoint passes to point_ and is released
            // in shutDown(); otherwise it is given back at once.
            if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(sink_), &cookie_))) point_ = point;
            else point->Release();
        }
        container->Release();
    }

    LONG refs_ = 0;
    bool comStarted_ = false;
    HWND window_;
    RECT rect_{};
    IUnknown* control_ = nullptr;
    IDispatch* dispatch_ = nullptr;
    EventSink* sink_ = nullptr;
    IConnectionPoint* point_ = nullptr;
    DWORD cookie_ = 0;
};

// The hosts alive, so that a number from a caller is checked before it is taken as an address.
std::vector<Host*>& liveHosts() {
    // Built on first use and shared by all functions that take a host number; create() adds to it
    // and destroy() removes.
    static std::vector<Host*> hosts;
    return hosts;
}

// Turns a number into a host only if it is in the list. The value is compared as a pointer and not
// followed, so an unknown number, 0 included, gives null.
Host* find(uint64_t number) {
    auto& hosts = liveHosts();
    auto it = std::find(hosts.begin(), hosts.end(), reinterpret_cast<Host*>(number));
    return it == hosts.end() ? nullptr : *it;
}

// Accepts either form: text starting with `{` is parsed as a class id, other text is looked up as
// a registered ProgID. Empty text fails without asking COM, and `clsid` is to be used only when
// the result is true.
bool classIdOf(const std::wstring& progId, CLSID& clsid) {
    if (progId.empty()) return false;
    if (progId[0] == L'{') return SUCCEEDED(CLSIDFromString(progId.c_str(), &clsid));
    return SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid));
}

}  // namespace

uint64_t create(HWND window, const std::wstring& progId) {
    // The constructor starts COM on this thread, so it must run before the class id is looked up
    // and the control created.
    auto* host = new (std::nothrow) Host(window);
    if (!host) return 0;
    liveHosts().push_back(host);
    CLSID clsid{};
    // An unknown ProgID just skips the embedding; the number is returned all the same and must be
    // given to destroy() like any other.
    if (classIdOf(progId, clsid)) host->embed(clsid);
    return reinterpret_cast<uint64_t>(host);
}

void setTarget(uint64_t number, std::unique_ptr<EventTarget> target) {
    // Unique ownership becomes shared here, so that a running event can hold the target while it
    // is replaced. If the number is not live, the target is deleted on return.
    if (Host* host = find(number)) host->setTarget(std::shared_ptr<EventTarget>(std::move(target)));
}

void setLocation(uint64_t number, const RECT& rect) {
    if (Host* host = find(number)) host->setLocation(rect);
}

IDispatch* dispatch(uint64_t number) {
    Host* host = find(number);
    return host ? host->dispatch() : nullptr;
}

GUID eventInterface(uint64_t number) {
    Host* host = find(number);
    // GUID_NULL thus stands for two cases, a number that is not live and a control without a
    // source interface.
    return host ? host->eventInterface() : GUID_NULL;
}

void destroy(uint64_t number) {
    Host* host = find(number);
    if (!host) return;
    auto& hosts = liveHosts();
    // The host leaves the list before it is shut down. Closing a control can call back into the
    // program, and a nested destroy() or dispatch() with this number then finds nothing instead of
    // a half-closed host.
    hosts.erase(std::find(hosts.begin(), hosts.end(), host));
    host->shutDown();
}

bool isLive(uint64_t number) { return find(number) != nullptr; }

std::wstring classIdText(const std::wstring& progId) {
    CLSID clsid{};
    // Empty as {}: gcc 12 warns falsely on copying L"" into a wstring here once inlined.
    if (!classIdOf(progId, clsid)) return {};
    LPOLESTR text = nullptr;
    if (FAILED(StringFromCLSID(clsid, &text)) || !text) return {};
    std::wstring out(text);
    // StringFromCLSID allocates with COM's task allocator, so the text is copied and then freed
    // with the matching call.
    CoTaskMemFree(text);
    return out;
}

bool readEvents(const std::wstring& file, const GUID& iid, std::vector<std::pair<std::wstring, DISPID>>& out) {
    // Cleared before anything can fail, so a false result leaves no names from an earlier call.
    out.clear();
    ITypeLib* lib = nullptr;
    // REGKIND_NONE loads the library without registering it on the machine.
    if (iid == GUID_NULL || FAILED(LoadTypeLibEx(file.c_str(), REGKIND_NONE, &lib)) || !lib) return false;
    ITypeInfo* info = nullptr;
    // The result depends on the interface alone: true with an empty list is possible when it has
    // no functions or their descriptions cannot be read.
    const bool found = SUCCEEDED(lib->GetTypeInfoOfGuid(iid, &info)) && info;
    if (found) {
        TYPEATTR* attr = nullptr;
        if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
            for (UINT i = 0; i < attr->cFuncs; ++i) {
                FUNCDESC* fd = nullptr;
                if (FAILED(info->GetFuncDesc(i, &fd)) || !fd) continue;
                BSTR name = nullptr;
                UINT names = 0;
                // Room for one name is given, which is the function's own; the parameter names
                // would come after it. A function without a readable name is left out.
                if (SUCCEEDED(info->GetNames(fd->memid, &name, 1, &names)) && names > 0 && name)
                    out.emplace_back(std::wstring(name, SysStringLen(name)), fd->memid);
                // SysFreeString accepts null, so this also covers a name that was not delivered.
                SysFreeString(name);
                info->ReleaseFuncDesc(fd);
            }
            info->ReleaseTypeAttr(attr);
        }
        info->Release();
    }
    lib->Release();
    return found;
}

}  // namespace win::activex
