// The rich edit control's OLE side: our IRichEditOleCallback (storage for new objects) and a
// one-bitmap IDataObject, each control's record of them, and RESETOLEINIT, RESETOLECALLBACK,
// REGETOLEINTERFACE, REINSERTPICTURE and REPASTESPECIAL.
#include <windows.h>
#include <ole2.h>
#include <oledlg.h>
#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <string>

#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/controls/tgetdata.h"
#include "source/handles.h"
#include "source/richtext/richeditstate.h"
#include "source/richtext/richtext.h"
#include "source/richtext/richedit.h"
#include "source/winapi/wintext.h"
#include "source/graphics/gdifuncs.h"

namespace win::richedit {

// The callback: storage on self-freeing global memory for every new object; the rest answered
// plainly. Lives while referenced.
// IUnknown for one interface: counted references (starting at `initial`), deleted at 0, and
// counted among the live objects while it exists.
template <class Interface, const IID& Iid>
struct ComObject : Interface {
    LONG refs;
    explicit ComObject(LONG initial) : refs(initial) { ++state().liveObjects; }
    virtual ~ComObject() { --state().liveObjects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != Iid) return E_NOINTERFACE;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG n = --refs;
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
};

struct Callback : ComObject<IRichEditOleCallback, IID_IRichEditOleCallback> {
    Callback() : ComObject(0) {}
    STDMETHODIMP GetNewStorage(LPSTORAGE* out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        ILockBytes* bytes = nullptr;
        if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return E_FAIL;
        HRESULT hr = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, out);
        bytes->Release();
        return FAILED(hr) ? E_FAIL : S_OK;
    }
    STDMETHODIMP GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) override { return E_NOTIMPL; }
    STDMETHODIMP ShowContainerUI(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_OK; }
    STDMETHODIMP DeleteObject(LPOLEOBJECT) override { return S_OK; }
    STDMETHODIMP QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override { return S_OK; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }
};

// The data object: hands out copies of the one bitmap its record was given.
struct DataObject : ComObject<IDataObject, IID_IDataObject> {
    OleRecord* record;
    explicit DataObject(OleRecord* r) : ComObject(1), record(r) {}
    STDMETHODIMP GetData(FORMATETC*, STGMEDIUM* out) override {
        if (!out) return E_POINTER;
        HANDLE copy = record ? OleDuplicateData(record->medium.hBitmap, CF_BITMAP, 0) : nullptr;
        if (!copy) return E_HANDLE;
        out->tymed = TYMED_GDI;
        out->hBitmap = static_cast<HBITMAP>(copy);
        out->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL) override {
        if (!record || !format || !medium) return E_POINTER;
        record->format = *format;
        record->medium = *medium;
        return S_OK;
    }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

OleRecord::~OleRecord() {
    if (reOle) reOle->Release();
    if (callback) callback->Release();
    if (data) {
        data->record = nullptr;
        data->Release();
    }
    if (storage) storage->Release();
}

State& state() {
    // Never destroyed: at the process's end the control library may be gone already.
    static State& s = *new State;
    return s;
}

OleRecord* recordOf(HWND control) {
    for (auto& r : state().records)
        if (r->owner == control) return r.get();
    return nullptr;
}

namespace {

using rt::Frame;
using rt::Value;

void dropRecord(OleRecord* r) {
    State& s = state();
    if (s.current == r) s.current = nullptr;
    std::erase_if(s.records, [r](const std::unique_ptr<OleRecord>& p) { return p.get() == r; });
}

// RESETOLEINIT(): OLE initialised on the first call; a new record whose storage is a temporary
// compound file, with a new callback and data object when the file was made. A previous record
// no control took is released.
Value fnResetOleInit(Frame&) {
    startOleRecord();
    return Value();
}

// RESETOLECALLBACK(hWnd): the newest record becomes the control's (a record it had before is
// released) and its callback is handed to the control.
Value fnResetOleCallback(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    State& s = state();
    if (!s.current || !h) return Value::logical(false);
    if (s.current->owner != h) {
        if (OleRecord* old = recordOf(h)) dropRecord(old);
        if (!s.current) return Value::logical(false);
        s.current->owner = h;
    }
    return Value::logical(SendMessageW(h, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(s.current->callback)) != 0);
}

// REGETOLEINTERFACE(hWnd): the control's IRichEditOle into its record (the one it replaces is
// released); that record becomes the one REINSERTPICTURE works on.
Value fnReGetOleInterface(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    OleRecord* r = recordOf(h);
    if (!r) r = state().current;
    if (!r) return Value::logical(false);
    IRichEditOle* ole = nullptr;
    LRESULT ok = SendMessageW(h, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    if (r->reOle) r->reOle->Release();
    r->reOle = ole;
    state().current = r;
    return Value::logical(ok != 0 && ole);
}

// The object for a bitmap (through the data object, rendered as that format) or for a file.
IOleObject* makeObject(OleRecord& r, const Value& what, IOleClientSite* site, IStorage* storage) {
    IOleObject* object = nullptr;
    if (what.isNumber()) {
        FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        STGMEDIUM medium{};
        medium.tymed = TYMED_GDI;
        medium.hBitmap = toHandle<HBITMAP>(what);
        if (!r.data || FAILED(r.data->SetData(&format, &medium, FALSE))) return nullptr;
        if (FAILED(OleCreateStaticFromData(r.data, IID_IOleObject, OLERENDER_FORMAT, &format, site, storage,
                                           reinterpret_cast<void**>(&object))))
            return nullptr;
        return object;
    }
    std::wstring file = wideFromAnsi(what.str());
    FORMATETC format{0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
    if (FAILED(OleCreateFromFile(CLSID_NULL, file.c_str(), IID_IOleObject, OLERENDER_DRAW, &format, site, storage,
                                 reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// REINSERTPICTURE(hBitmap | cFile, nWidth, nHeight): a picture object at the selection, of the
// given size in HIMETRIC (0: its natural size). A given bitmap is the caller's no longer: the
// object keeps a copy, and the bitmap is deleted (and unregistered) here once.
Value fnReInsertPicture(Frame& f) {
    insertPicture(f.arg(1), f.arg(2), f.arg(3));
    return Value();
}

// REPASTESPECIAL(hWnd): the Paste Special dialog over the clipboard with six entries; the
// chosen format is pasted.
Value fnRePasteSpecial(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    struct Entry {
        CLIPFORMAT format;
        DWORD medium;
        const char* name;
        const char* result;
    };
    const Entry entries[] = {
        {CF_TEXT, TYMED_HGLOBAL, rt::uiText<u8"Texto sin formato">, rt::uiText<u8"texto sin ningún tipo de formato">},
        {static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"Rich Text Format")), TYMED_HGLOBAL,
         rt::uiText<u8"Formato de texto enriquecido (RTF)">, rt::uiText<u8"texto con formato de fuentes y párrafos">},
        {CF_ENHMETAFILE, TYMED_ENHMF, rt::uiText<u8"Imagen (Metarchivo mejorado)">, rt::uiText<u8"una imagen">},
        {CF_METAFILEPICT, TYMED_MFPICT, rt::uiText<u8"Imagen (Metarchivo)">, rt::uiText<u8"una imagen">},
        {CF_DIB, TYMED_HGLOBAL, rt::uiText<u8"Mapa de bits independiente de dispositivos">, rt::uiText<u8"un mapa de bits independiente de dispositivos">},
        {CF_BITMAP, TYMED_GDI, rt::uiText<u8"Bitmap">, rt::uiText<u8"un bitmap">},
    };
    OLEUIPASTEENTRYA paste[6]{};
    for (size_t i = 0; i < 6; ++i) {
        paste[i].fmtetc = FORMATETC{entries[i].format, nullptr, DVASPECT_CONTENT, -1, entries[i].medium};
        paste[i].lpstrFormatName = entries[i].name;
        paste[i].lpstrResultText = entries[i].result;
        paste[i].dwFlags = OLEUIPASTE_PASTEONLY;
    }
    OLEUIPASTESPECIALA ps{};
    ps.cbStruct = sizeof ps;
    ps.dwFlags = PSF_SELECTPASTE;
    ps.hWndOwner = h;
    ps.arrPasteEntries = paste;
    ps.cPasteEntries = 6;
    if (OleUIPasteSpecialA(&ps) == OLEUI_OK) SendMessageW(h, EM_PASTESPECIAL, paste[ps.nSelectedIndex].fmtetc.cfFormat, 0);
    if (ps.lpSrcDataObj) ps.lpSrcDataObj->Release();
    return Value();
}

}  // namespace

void startOleRecord() {
    State& s = state();
    if (s.oleInits == 0) OleInitialize(nullptr);
    ++s.oleInits;
    if (s.current && !s.current->owner) dropRecord(s.current);
    auto r = std::make_unique<OleRecord>();
    if (SUCCEEDED(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                                   &r->storage))) {
        r->callback = new Callback();
        r->callback->AddRef();   // the record's reference
        r->data = new DataObject(r.get());
    }
    s.current = r.get();
    s.records.push_back(std::move(r));
}

void insertPicture(const rt::Value& picture, const rt::Value& width, const rt::Value& height) {
    OleRecord* r = state().current;
    const rt::Value& what = picture.deref();
    if (r && r->reOle && r->callback && (what.isNumber() || what.isString())) {
        IOleClientSite* site = nullptr;
        IStorage* storage = nullptr;
        IOleObject* object = nullptr;
        if (SUCCEEDED(r->reOle->GetClientSite(&site)) && SUCCEEDED(r->callback->GetNewStorage(&storage)) &&
            (object = makeObject(*r, what, site, storage)) != nullptr) {
            OleSetContainedObject(object, TRUE);
            REOBJECT reo{};
            reo.cbStruct = sizeof reo;
            reo.cp = REO_CP_SELECTION;
            object->GetUserClassID(&reo.clsid);
            reo.poleobj = object;
            reo.pstg = storage;
            reo.polesite = site;
            reo.sizel.cx = width.deref().isNumber() ? static_cast<LONG>(width.deref().asInt64()) : 0;
            reo.sizel.cy = height.deref().isNumber() ? static_cast<LONG>(height.deref().asInt64()) : 0;
            reo.dvaspect = DVASPECT_CONTENT;
            reo.dwFlags = REO_RESIZABLE | REO_BELOWBASELINE;
            r->reOle->InsertObject(&reo);
        }
        if (object) object->Release();
        if (storage) storage->Release();
        if (site) site->Release();
    }
    if (what.isNumber() && what.asInt64()) {
        if (r) r->medium = STGMEDIUM{};
        deleteGdiObject(what);
    }
}

void releaseControl(HWND control) {
    while (OleRecord* r = recordOf(control)) dropRecord(r);
}

int liveRecords() { return static_cast<int>(state().records.size()); }
int liveObjects() { return state().liveObjects; }

void registerOleRecordFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"RESETOLEINIT", fnResetOleInit},       {"RESETOLECALLBACK", fnResetOleCallback},
        {"REGETOLEINTERFACE", fnReGetOleInterface}, {"REINSERTPICTURE", fnReInsertPicture},
        {"REPASTESPECIAL", fnRePasteSpecial},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win::richedit
