// The printing layer (see printing.h): the shared setup, our printers and their pages.
#include "source/winapi/printing.h"

#include <winspool.h>

#include <cstring>
#include <map>
#include <system_error>

#include "runtime/lib/process.h"
#include "source/winapi/gdi.h"
#include "source/winapi/registry.h"
#include "source/winapi/wintext.h"

namespace win::printing {

namespace fs = std::filesystem;

namespace {

// One of our printers' contexts: the device mode it measures by, and its job.
struct OwnDevice {
    bool pdf = false;
    DEVMODEA mode{};
    bool started = false;
    std::string document;
    int page = 0;
    HDC recording = nullptr;
    fs::path recordingFile, pageFile;
    std::vector<fs::path> pages;
};

// The layer's process-wide state: the shared setup and the live contexts of our printers.
struct LayerState {
    PRINTDLGA pd{};
    bool filled = false;
    Margins margins;
    bool ownHidden = false;
    DWORD dialogError = 0;
    std::map<HDC, OwnDevice> own;
    PdfWriter writer = pdfout::writeEmfPagesAsPdf;
    std::string jobError;
};

LayerState& state() {
    static LayerState s;
    return s;
}

void freeBlock(HGLOBAL& h) {
    if (h) GlobalFree(h);
    h = nullptr;
}

void freeRecord(PRINTDLGA& pd) {
    freeBlock(pd.hDevMode);
    freeBlock(pd.hDevNames);
}

bool isOwnDevice(const std::string& device) { return device == kFilePrinter || device == kPdfPrinter; }

HGLOBAL devNamesBlock(const PrinterName& p) {
    size_t size = sizeof(DEVNAMES) + p.driver.size() + p.device.size() + p.port.size() + 3;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(h));
    char* base = reinterpret_cast<char*>(names);
    size_t at = sizeof(DEVNAMES);
    auto put = [&](const std::string& text) {
        WORD offset = static_cast<WORD>(at);
        std::memcpy(base + at, text.c_str(), text.size() + 1);
        at += text.size() + 1;
        return offset;
    };
    names->wDriverOffset = put(p.driver);
    names->wDeviceOffset = put(p.device);
    names->wOutputOffset = put(p.port);
    GlobalUnlock(h);
    return h;
}

HGLOBAL modeBlock(const DEVMODEA& mode, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return nullptr;
    std::memcpy(GlobalLock(h), &mode, size);
    GlobalUnlock(h);
    return h;
}

// Our printers' device mode: A4 portrait at 600 dpi, one copy, the automatic bin.
DEVMODEA ownMode(const std::string& device) {
    DEVMODEA m{};
    std::strncpy(reinterpret_cast<char*>(m.dmDeviceName), device.c_str(), CCHDEVICENAME - 1);
    m.dmSize = sizeof(DEVMODEA);
    m.dmSpecVersion = DM_SPECVERSION;
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_DEFAULTSOURCE |
                 DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLLATE;
    m.dmOrientation = DMORIENT_PORTRAIT;
    m.dmPaperSize = DMPAPER_A4;
    m.dmPaperWidth = 2100;
    m.dmPaperLength = 2970;
    m.dmCopies = 1;
    m.dmDefaultSource = DMBIN_AUTO;
    m.dmPrintQuality = kOwnDpi;
    m.dmYResolution = kOwnDpi;
    m.dmCollate = DMCOLLATE_FALSE;
    return m;
}

void putInRecord(HGLOBAL mode, HGLOBAL names) {
    PRINTDLGA& pd = state().pd;
    freeRecord(pd);
    pd.hDevMode = mode;
    pd.hDevNames = names;
}

void useOwn(const std::string& device) {
    DEVMODEA m = ownMode(device);
    PrinterName p{device, kOwnDriver, device == kPdfPrinter ? kPdfPort : kFilePort};
    putInRecord(modeBlock(m, sizeof m), devNamesBlock(p));
}

// Fills the record with the default printer: the system's, else (unless hidden) our file printer.
void fill() {
    LayerState& s = state();
    freeRecord(s.pd);
    s.pd = PRINTDLGA{};
    s.pd.lStructSize = sizeof(PRINTDLGA);
    s.pd.hwndOwner = GetActiveWindow();
    s.pd.Flags = PD_RETURNDEFAULT;
    s.pd.nFromPage = 1;
    s.pd.nToPage = 1;
    s.pd.nMinPage = 1;
    s.pd.nMaxPage = 65535;
    s.pd.nCopies = 1;
    s.filled = true;
    s.dialogError = 0;
    if (systemHasPrinters() && PrintDlgA(&s.pd)) return;
    s.dialogError = systemHasPrinters() ? CommDlgExtendedError() : PDERR_NODEFAULTPRN;
    if (s.ownHidden) return;
    useOwn(kFilePrinter);
    s.dialogError = 0;
}

// The paper of a device mode in tenths of a millimetre, as oriented.
SIZE paperTenths(const DEVMODEA& m) {
    SIZE s{2100, 2970};
    switch (m.dmPaperSize) {
        case DMPAPER_LETTER: s = {2159, 2794}; break;
        case DMPAPER_LEGAL: s = {2159, 3556}; break;
        case DMPAPER_A3: s = {2970, 4200}; break;
        case DMPAPER_A5: s = {1480, 2100}; break;
        case DMPAPER_USER:
            if (m.dmPaperWidth > 0 && m.dmPaperLength > 0) s = {m.dmPaperWidth, m.dmPaperLength};
            break;
        default: break;
    }
    if (m.dmOrientation == DMORIENT_LANDSCAPE) std::swap(s.cx, s.cy);
    return s;
}

int tenthsToPixels(int tenths) { return MulDiv(tenths, kOwnDpi, 254); }

OwnDevice* ownOf(HDC dc) {
    auto it = state().own.find(dc);
    return it == state().own.end() ? nullptr : &it->second;
}

// A path from a text the system gave in its ANSI code page (environment, registry). The
// run-time's own texts (document names) are code page 1252 whatever the system's: wideFromAnsi.
fs::path pathOf(const std::string& ansi) {
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return fs::path(wide);
}

std::string envFolder(const char* name) {
    char buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// Characters a file name may not hold become "_".
std::string fileSafe(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c)) c = '_';
    return name.empty() ? std::string("Documento") : name;
}

// Closes a page's recording; the file stays where it was recorded.
bool closeRecording(OwnDevice& d) {
    if (!d.recording) return false;
    HENHMETAFILE h = CloseEnhMetaFile(d.recording);
    d.recording = nullptr;
    if (!h) return false;
    DeleteEnhMetaFile(h);
    return true;
}

void erase(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

void abandonPages(OwnDevice& d) {
    if (closeRecording(d) || !d.recordingFile.empty()) erase(d.recordingFile);
    if (d.pdf)
        for (const fs::path& p : d.pages) erase(p);
    d.pages.clear();
    d.started = false;
}

std::string registryText(HKEY key, const char* name) {
    registry::ValueData data;
    size_t needed = 0;
    if (registry::queryValue(key, name, registry::kQueryBuffer, data, needed) != ERROR_SUCCESS) return {};
    std::string text = data.bytes;
    std::erase(text, '\0');
    return text;
}

}  // namespace

// ---- The shared setup ----

PRINTDLGA& record() {
    if (!state().filled) fill();
    return state().pd;
}

bool ready() { return record().hDevMode != nullptr; }

void reset() { state().filled = false; }

Margins& margins() { return state().margins; }

ModeAccess::ModeAccess() : block_(record().hDevMode), mode_(block_ ? static_cast<DEVMODEA*>(GlobalLock(block_)) : nullptr) {}

ModeAccess::~ModeAccess() {
    if (mode_) GlobalUnlock(block_);
}

PrinterName currentPrinter() {
    HGLOBAL h = record().hDevNames;
    if (!h) return {};
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(h));
    if (!names) return {};
    const char* base = reinterpret_cast<const char*>(names);
    PrinterName p{base + names->wDeviceOffset, base + names->wDriverOffset, base + names->wOutputOffset};
    GlobalUnlock(h);
    return p;
}

// ---- The printers ----

std::vector<PrinterName> installed() {
    std::vector<PrinterName> list;
    std::string keys(32768, '\0');
    DWORD n = GetProfileStringA("Devices", nullptr, "", keys.data(), static_cast<DWORD>(keys.size()));
    for (const char* k = keys.c_str(); *k && k < keys.c_str() + n; k += std::strlen(k) + 1) {
        char value[512] = {};
        GetProfileStringA("Devices", k, "", value, sizeof value);
        std::string v = value;
        size_t comma = v.find(',');
        list.push_back({k, v.substr(0, comma), comma == std::string::npos ? std::string() : v.substr(comma + 1)});
    }
    if (!state().ownHidden) {
        list.push_back({kFilePrinter, kOwnDriver, kFilePort});
        list.push_back({kPdfPrinter, kOwnDriver, kPdfPort});
    }
    return list;
}

bool systemHasPrinters() {
    char keys[64] = {};
    return GetProfileStringA("Devices", nullptr, "", keys, sizeof keys) > 0;
}

void hideOwnPrinters(bool hidden) {
    state().ownHidden = hidden;
    reset();
}

bool ownPrintersHidden() { return state().ownHidden; }

bool usePrinter(const std::string& device) {
    for (const PrinterName& p : installed()) {
        if (_stricmp(p.device.c_str(), device.c_str()) != 0) continue;
        record();   // the record exists before its handles are replaced
        if (isOwnDevice(p.device)) {
            useOwn(p.device);
            return true;
        }
        HANDLE printer = nullptr;
        if (!OpenPrinterA(const_cast<char*>(p.device.c_str()), &printer, nullptr)) return false;
        LONG size = DocumentPropertiesA(nullptr, printer, const_cast<char*>(p.device.c_str()), nullptr, nullptr, 0);
        HGLOBAL mode = size > 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<size_t>(size)) : nullptr;
        bool ok = false;
        if (mode) {
            auto* m = static_cast<DEVMODEA*>(GlobalLock(mode));
            ok = DocumentPropertiesA(nullptr, printer, const_cast<char*>(p.device.c_str()), m, nullptr, DM_OUT_BUFFER) ==
                 IDOK;
            GlobalUnlock(mode);
        }
        ClosePrinter(printer);
        if (!ok) {
            freeBlock(mode);
            return false;
        }
        putInRecord(mode, devNamesBlock(p));
        return true;
    }
    return false;
}

// ---- Contexts ----

HDC makeContext() {
    if (!ready()) return nullptr;
    PrinterName p = currentPrinter();
    ModeAccess mode;
    if (p.driver == kOwnDriver) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) return nullptr;
        OwnDevice d;
        d.pdf = p.device == kPdfPrinter;
        d.mode = *mode.get();
        state().own[dc] = std::move(d);
        return dc;
    }
    return CreateDCA(p.driver.c_str(), p.device.c_str(), p.port.c_str(), mode.get());
}

bool deleteContext(HDC dc) {
    if (!dc) return false;
    if (OwnDevice* d = ownOf(dc)) {
        abandonPages(*d);
        state().own.erase(dc);
    }
    return DeleteDC(dc) != 0;
}

bool resetContext(HDC dc) {
    ModeAccess mode;
    if (!mode) return false;
    if (OwnDevice* d = ownOf(dc)) {
        d->mode = *mode.get();
        return true;
    }
    return ResetDCA(dc, mode.get()) != nullptr;
}

bool isOwnContext(HDC dc) { return ownOf(dc) != nullptr; }

int deviceCaps(HDC dc, int index) {
    const OwnDevice* d = ownOf(dc);
    if (!d) return GetDeviceCaps(dc, index);
    SIZE paper = paperTenths(d->mode);
    switch (index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZSIZE: return paper.cx / 10;
        case VERTSIZE: return paper.cy / 10;
        case HORZRES:
        case PHYSICALWIDTH: return tenthsToPixels(paper.cx);
        case VERTRES:
        case PHYSICALHEIGHT: return tenthsToPixels(paper.cy);
        case LOGPIXELSX:
        case LOGPIXELSY: return kOwnDpi;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY: return 0;
        default: return GetDeviceCaps(dc, index);
    }
}

// ---- Dialogs ----

void pageSetupDialog(HWND owner) {
    PRINTDLGA& pd = record();
    if (!systemHasPrinters()) return;
    Margins& m = state().margins;
    PAGESETUPDLGA ps{};
    ps.lStructSize = sizeof ps;
    ps.hwndOwner = owner;
    ps.hDevMode = pd.hDevMode;
    ps.hDevNames = pd.hDevNames;
    ps.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    ps.rtMargin = RECT{m.left, m.top, m.right, m.bottom};
    BOOL ok = PageSetupDlgA(&ps);
    state().dialogError = ok ? 0 : CommDlgExtendedError();
    if (!ok) return;
    m = Margins{ps.rtMargin.top, ps.rtMargin.left, ps.rtMargin.right, ps.rtMargin.bottom};
    pd.hDevMode = ps.hDevMode;
    pd.hDevNames = ps.hDevNames;
}

DWORD lastDialogError() { return state().dialogError; }

void noteDialogError(DWORD error) { state().dialogError = error; }

// ---- Jobs and pages ----

int startDoc(HDC dc, const std::string& name, const std::string& output) {
    std::string cut = name.substr(0, 31);
    if (OwnDevice* d = ownOf(dc)) {
        abandonPages(*d);
        d->document = cut;
        d->page = 0;
        d->started = true;
        return 1;
    }
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = cut.c_str();
    di.lpszOutput = output.empty() ? nullptr : output.c_str();
    return StartDocA(dc, &di);
}

int startPage(HDC dc) {
    OwnDevice* d = ownOf(dc);
    if (!d) return StartPage(dc);
    if (!d->started || d->recording) return SP_ERROR;
    ++d->page;
    std::string stem = fileSafe(d->document) + "-" + std::to_string(d->page);
    if (d->pdf) {
        // The pages of a PDF pass through the temporary folder under names of digits only: a
        // document's name the file system cannot hold must not lose the pages.
        d->pageFile = pathOf(temporaryFolder()) / ("pdf" + std::to_string(GetCurrentProcessId()) + "-" +
                                                  std::to_string(GetTickCount64()) + "-" + std::to_string(d->page) + ".emf");
        d->recordingFile = d->pageFile;
    } else {
        std::error_code ec;
        fs::create_directories(filePrinterFolder(), ec);
        d->pageFile = filePrinterFolder() / wideFromAnsi(stem + ".emf");
        d->recordingFile = filePrinterFolder() / wideFromAnsi(stem + ".emf.tmp");
    }
    SIZE paper = paperTenths(d->mode);
    RECT frame{0, 0, paper.cx * 10, paper.cy * 10};
    // The display is the reference (as with no reference at all); its size in millimetres and
    // pixels turns the frame into the viewport the page's units are mapped onto.
    gdi::DeviceContext screen = gdi::DeviceContext::ofDisplay();
    d->recording = CreateEnhMetaFileW(nullptr, d->recordingFile.c_str(), &frame, nullptr);
    if (!d->recording) return SP_ERROR;
    // Output is written in the printer's units: the page in device pixels onto the frame.
    SetMapMode(d->recording, MM_ANISOTROPIC);
    SetWindowExtEx(d->recording, tenthsToPixels(paper.cx), tenthsToPixels(paper.cy), nullptr);
    SetViewportExtEx(d->recording, MulDiv(paper.cx, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 10),
                     MulDiv(paper.cy, GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 10), nullptr);
    return 1;
}

int endPage(HDC dc) {
    OwnDevice* d = ownOf(dc);
    if (!d) return EndPage(dc);
    if (!closeRecording(*d)) return SP_ERROR;
    if (d->recordingFile != d->pageFile) {
        // A page of an earlier job of the same name is replaced.
        if (!MoveFileExW(d->recordingFile.c_str(), d->pageFile.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            erase(d->recordingFile);
            return SP_ERROR;
        }
    }
    d->recordingFile.clear();
    d->pages.push_back(d->pageFile);
    return 1;
}

HDC pageContext(HDC dc) {
    if (OwnDevice* d = ownOf(dc)) return d->recording;
    return dc;
}

int endDoc(HDC dc) {
    OwnDevice* d = ownOf(dc);
    if (!d) return EndDoc(dc);
    if (!d->started) return SP_ERROR;
    if (d->recording) endPage(dc);
    int result = 1;
    if (d->pdf) {
        SIZE paper = paperTenths(d->mode);
        pdfout::PdfJob job;
        job.title = d->document;
        job.pageWidthPt = paper.cx * 72.0 / 254.0;
        job.pageHeightPt = paper.cy * 72.0 / 254.0;
        std::string error;
        if (!state().writer(d->pages, job, pdfTarget(d->document), error)) {
            state().jobError = error.empty() ? "No se pudo escribir el PDF de \"" + d->document + "\"." : error;
            result = SP_ERROR;
        }
        for (const fs::path& p : d->pages) erase(p);
    }
    d->pages.clear();
    d->started = false;
    return result;
}

std::string lastJobError() { return state().jobError; }

fs::path programFolder() { return fs::path(wideFromAnsi(rt::process::executablePath())).parent_path(); }

fs::path filePrinterFolder() { return programFolder() / "IMPRESOS"; }

std::string temporaryFolder() {
    std::string dir = envFolder("TEMP");
    if (dir.empty()) dir = envFolder("TMP");
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    DWORD attributes = dir.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        char buf[MAX_PATH + 1] = {};
        UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
        dir.assign(buf, n);
    }
    return dir;
}

void setPdfWriter(PdfWriter writer) { state().writer = writer ? writer : pdfout::writeEmfPagesAsPdf; }

fs::path pdfTarget(const std::string& document) {
    std::string name;
    fs::path folder;
    HKEY key = nullptr;
    if (registry::openKey(HKEY_CURRENT_USER, "SoftWare\\PDFCreator\\Program", registry::kReadAccess, key) ==
        ERROR_SUCCESS) {
        folder = pathOf(registryText(key, "AutosaveDirectory"));
        name = registryText(key, "AutosaveFilename");
        registry::closeKey(key);
    }
    if (folder.empty()) folder = programFolder();
    if (name.empty()) name = "<Title>";
    for (size_t at; (at = name.find("<Title>")) != std::string::npos;) name.replace(at, 7, document);
    name = fileSafe(name);
    fs::path target = folder / wideFromAnsi(name + ".pdf");
    for (int n = 2; fs::exists(target) && n < 10000; ++n) target = folder / wideFromAnsi(name + " (" + std::to_string(n) + ").pdf");
    return target;
}

}  // namespace win::printing
