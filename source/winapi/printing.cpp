// The printing layer (see printing.h): the shared setup, our printers and their pages.
#include "source/winapi/printing.h"

#include <winspool.h>

#include <cstring>
#include <map>
#include <system_error>

#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "source/winapi/gdi.h"
#include "source/winapi/registry.h"
#include "source/winapi/wintext.h"

namespace win::printing {

namespace fs = std::filesystem;

namespace {

// One of our printers' contexts: the device mode it measures by, and its job.
struct OwnDevice {
    bool pdf = false;
    // A copy taken when the context is made or reset, so later changes of the shared setup don't
    // alter a job under way.
    DEVMODEA mode{};
    bool started = false;
    std::string stem;   // the page files' stem the file system took for this job
    // Set only while a page is open; the page's drawing goes here, not to the context the caller
    // holds.
    HDC recording = nullptr;
    // A page is recorded in the first file and kept under the second. They differ for the file
    // printer, which renames at the end of the page, and are equal for the PDF printer.
    fs::path recordingFile, pageFile;
    // Pages that ended well, in order: input for the PDF writer, or the file printer's finished
    // output.
    std::vector<fs::path> pages;
};

// The job on a context, ours or the system's: its name, its pages so far and its first failure.
struct JobRecord {
    std::string document;
    int page = 0;
    std::string failure;
    // Set once the failure has been handed out by untoldJobError, so it is reported a single time.
    bool told = false;
};

// The layer's process-wide state: the shared setup and the live contexts of our printers.
struct LayerState {
    // Owns the two global blocks in hDevMode and hDevNames; replace them through putInRecord or
    // free them first.
    PRINTDLGA pd{};
    bool filled = false;
    Margins margins;
    bool ownHidden = false;
    DWORD dialogError = 0;
    std::map<HDC, OwnDevice> own;
    std::map<HDC, JobRecord> jobs;
    PdfWriter writer = pdfout::writeEmfPagesAsPdf;
    // Kept apart from the job records, so it can still be read after the job's context is deleted.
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
    // The 3 bytes are the terminators of the three texts.
    size_t size = sizeof(DEVNAMES) + p.driver.size() + p.device.size() + p.port.size() + 3;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(h));
    char* base = reinterpret_cast<char*>(names);
    size_t at = sizeof(DEVNAMES);
    auto put = [&](const std::string& text) {
        // Offsets count bytes from the start of the block. DEVNAMES takes 8 bytes, so the driver
        // sits at 8, and a driver name of 3 letters puts the device at 12.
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
    // Copies at most one character less than the array holds; the zeroed structure supplies the
    // terminator when a name is cut.
    std::strncpy(reinterpret_cast<char*>(m.dmDeviceName), device.c_str(), CCHDEVICENAME - 1);
    m.dmSize = sizeof(DEVMODEA);
    m.dmSpecVersion = DM_SPECVERSION;
    // A reader of a device mode heeds only the members flagged here, so a member set below needs
    // its flag.
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_DEFAULTSOURCE |
                 DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLLATE;
    m.dmOrientation = DMORIENT_PORTRAIT;
    m.dmPaperSize = DMPAPER_A4;
    // Paper sizes in a device mode are tenths of a millimetre: 210 by 297 mm.
    m.dmPaperWidth = 2100;
    m.dmPaperLength = 2970;
    m.dmCopies = 1;
    m.dmDefaultSource = DMBIN_AUTO;
    m.dmPrintQuality = kOwnDpi;
    m.dmYResolution = kOwnDpi;
    m.dmCollate = DMCOLLATE_FALSE;
    return m;
}

// Takes ownership of both blocks and frees the ones they replace, so neither may be a handle
// already in the record.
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
    // The blocks must go before the record is overwritten, or their handles would be lost.
    freeRecord(s.pd);
    s.pd = PRINTDLGA{};
    s.pd.lStructSize = sizeof(PRINTDLGA);
    s.pd.hwndOwner = GetActiveWindow();
    // This flag returns the default printer without showing a dialog. It requires both handles to
    // be null, which the fresh record ensures.
    s.pd.Flags = PD_RETURNDEFAULT;
    s.pd.nFromPage = 1;
    s.pd.nToPage = 1;
    s.pd.nMinPage = 1;
    s.pd.nMaxPage = 65535;
    s.pd.nCopies = 1;
    // Set before the outcome is known: a failed fill is not tried again by record() until reset()
    // is called.
    s.filled = true;
    s.dialogError = 0;
    if (systemHasPrinters() && PrintDlgA(&s.pd)) return;
    // The error outlives this function only when our printers are hidden; then the record has no
    // device mode and ready() is false. Otherwise the file printer steps in and the error is
    // cleared.
    s.dialogError = systemHasPrinters() ? CommDlgExtendedError() : PDERR_NODEFAULTPRN;
    if (s.ownHidden) return;
    useOwn(kFilePrinter);
    s.dialogError = 0;
}

// The paper of a device mode in tenths of a millimetre, as oriented.
SIZE paperTenths(const DEVMODEA& m) {
    // A4 is the starting value, so a paper code not listed, or a user size without both measures,
    // counts as A4.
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
    // The sizes above are upright; landscape swaps them, so A4 becomes 2970 by 2100.
    if (m.dmOrientation == DMORIENT_LANDSCAPE) std::swap(s.cx, s.cy);
    return s;
}

// There are 254 tenths of a millimetre to the inch: at 600 dpi an A4 width of 2100 gives 4961
// pixels after rounding.
int tenthsToPixels(int tenths) { return MulDiv(tenths, kOwnDpi, 254); }

// Null marks a system context, and callers branch on that. The pointer stays good until the
// context's entry is erased, as map nodes don't move.
OwnDevice* ownOf(HDC dc) {
    auto it = state().own.find(dc);
    return it == state().own.end() ? nullptr : &it->second;
}

// A path from a text the system gave in its ANSI code page (environment, registry). The
// run-time's own texts (document names) are code page 1252 whatever the system's: wideFromAnsi.
fs::path pathOf(const std::string& ansi) {
    // The first call measures and the second converts. The length is passed, so no terminator is
    // counted, and an empty text gives an empty path.
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return fs::path(wide);
}

std::string envFolder(const char* name) {
    char buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // When the buffer is too small the call returns the size needed, so the upper check turns an
    // overlong value into an empty text, like an unset one.
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// Characters a file name may not hold become "_".
std::string fileSafe(std::string name) {
    // The cast keeps accented letters, negative as plain char, from passing for control
    // characters. A zero byte is caught by the same test before strchr could match its own
    // terminator.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c)) c = '_';
    return name.empty() ? std::string("Documento") : name;
}

// The same name in plain letters: code page 1252's accented letters lose their accents, any
// other character above 127 becomes "_". Every file system takes these.
std::string plainLetters(std::string name) {
    // Code page 1252 from 0xC0 on: À Á Â Ã Ä Å Æ Ç ... ý þ ÿ.
    static constexpr char kPlain[] = "AAAAAA_CEEEEIIII" "DNOOOOO_OUUUUY__" "aaaaaa_ceeeeiiii" "dnooooo_ouuuuy_y";
    for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        // The table has one entry per code from 0xC0 to 0xFF: é is 0xE9, entry 41, which is "e".
        if (b >= 0xC0) c = kPlain[b - 0xC0];
        else if (b >= 0x80) c = '_';
    }
    return name;
}

// The system's words for an error (code page 1252), without the line end.
std::string systemWords(DWORD code) {
    wchar_t* buf = nullptr;
    // With the allocate flag the system stores the address of its own buffer in buf, which must go
    // back through LocalFree.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring words(buf ? buf : L"", n);
    if (buf) LocalFree(buf);
    // The full stop goes as well, because callers put the words inside a sentence and add their
    // own.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    // A code the system has no words for still yields a text, such as "error 12345".
    return words.empty() ? "error " + std::to_string(code) : ansiFromWide(words);
}

std::string folderText(const fs::path& folder) { return ansiFromWide(folder.wstring()); }

// The job's first failure is kept; later ones follow from it.
int fail(HDC dc, const std::string& words) {
    // Makes a record if the context has none, so a page started without a document can fail too.
    // Returning SP_ERROR lets callers report and return in one statement.
    JobRecord& job = state().jobs[dc];
    if (job.failure.empty()) {
        job.failure = words;
        job.told = false;
    }
    state().jobError = job.failure;
    return SP_ERROR;
}

// Looks up without inserting, so asking about a context without a job leaves no record behind.
bool failed(HDC dc) {
    auto it = state().jobs.find(dc);
    return it != state().jobs.end() && !it->second.failure.empty();
}

std::string pageWords(const JobRecord& job) {
    return std::string(rt::uiText<u8"la página ">) + std::to_string(job.page) + " de \"" + job.document + "\"";
}

// Closes a page's recording; the file stays where it was recorded.
bool closeRecording(OwnDevice& d) {
    // False means either that no page was open or that closing failed; endPage treats both as a
    // lost page.
    if (!d.recording) return false;
    HENHMETAFILE h = CloseEnhMetaFile(d.recording);
    // Cleared whatever the result, so the handle is never closed twice.
    d.recording = nullptr;
    if (!h) return false;
    // This frees the handle only: a metafile recorded to disk keeps its file.
    DeleteEnhMetaFile(h);
    return true;
}

void erase(const fs::path& p) {
    // The error code form doesn't throw, so a file already gone is no trouble during clean-up.
    std::error_code ec;
    fs::remove(p, ec);
}

void abandonPages(OwnDevice& d) {
    // The recording is closed first, since its file can't be removed while open. A name left after
    // a failed page is erased as well.
    if (closeRecording(d) || !d.recordingFile.empty()) erase(d.recordingFile);
    // Only the PDF printer's pages are intermediate files; finished pages of the file printer are
    // its output and stay.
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
    // Stored registry texts usually carry their terminator, which would otherwise end up inside a
    // path or name.
    std::erase(text, '\0');
    return text;
}

}  // namespace

// ---- The shared setup ----

PRINTDLGA& record() {
    // The setup is filled on first use and after reset(), so callers should come here rather than
    // read the state directly.
    if (!state().filled) fill();
    return state().pd;
}

bool ready() { return record().hDevMode != nullptr; }

// Only marks the record stale; its blocks are freed by the next fill.
void reset() { state().filled = false; }

Margins& margins() { return state().margins; }

// The second initializer reads block_, so that member must be declared before mode_. While the
// object lives the block is locked; don't choose another printer meanwhile, as that frees it.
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
    // The names are copied out while the block is locked; the base pointer is no use after the
    // unlock.
    PrinterName p{base + names->wDeviceOffset, base + names->wDriverOffset, base + names->wOutputOffset};
    GlobalUnlock(h);
    return p;
}

// ---- The printers ----

std::vector<PrinterName> installed() {
    std::vector<PrinterName> list;
    std::string keys(32768, '\0');
    DWORD n = GetProfileStringA("Devices", nullptr, "", keys.data(), static_cast<DWORD>(keys.size()));
    // With a null key the call returns the device names one after another, each ended by a zero,
    // with an empty one at the end.
    for (const char* k = keys.c_str(); *k && k < keys.c_str() + n; k += std::strlen(k) + 1) {
        char value[512] = {};
        GetProfileStringA("Devices", k, "", value, sizeof value);
        std::string v = value;
        size_t comma = v.find(',');
        // A value reads driver, comma, port: "winspool,Ne00:" splits into "winspool" and "Ne00:".
        // Without a comma the whole value is the driver and the port is empty.
        list.push_back({k, v.substr(0, comma), comma == std::string::npos ? std::string() : v.substr(comma + 1)});
    }
    // Ours come last, so in usePrinter a system printer of the same name is found first.
    if (!state().ownHidden) {
        list.push_back({kFilePrinter, kOwnDriver, kFilePort});
        list.push_back({kPdfPrinter, kOwnDriver, kPdfPort});
    }
    return list;
}

bool systemHasPrinters() {
    // A small buffer is enough: a cut list still returns a length above zero, and only that is
    // tested.
    char keys[64] = {};
    return GetProfileStringA("Devices", nullptr, "", keys, sizeof keys) > 0;
}

void hideOwnPrinters(bool hidden) {
    state().ownHidden = hidden;
    // The default printer depends on this setting, so the setup must be chosen again.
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
        // Asks for the driver's own size, which may exceed DEVMODEA because drivers append private
        // data. A block of the plain size could be overrun by the next call.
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
        // Until this point the record is untouched, so a printer that fails to open or answer
        // leaves the previous choice in force.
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
        // For our printers this memory context is mainly a handle to look the device up by; pages
        // are drawn on the one pageContext gives.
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
        // The entries go before the handle is released: the system may give the same value to a
        // new context, which would then inherit them.
        state().own.erase(dc);
    }
    state().jobs.erase(dc);
    return DeleteDC(dc) != 0;
}

bool resetContext(HDC dc) {
    ModeAccess mode;
    if (!mode) return false;
    if (OwnDevice* d = ownOf(dc)) {
        // An open page keeps its frame; the new mode counts from the next startPage, while
        // deviceCaps answers by it at once.
        d->mode = *mode.get();
        return true;
    }
    return ResetDCA(dc, mode.get()) != nullptr;
}

bool isOwnContext(HDC dc) { return ownOf(dc) != nullptr; }

int deviceCaps(HDC dc, int index) {
    const OwnDevice* d = ownOf(dc);
    if (!d) return GetDeviceCaps(dc, index);
    // Measures come from the device mode as oriented: upright A4 gives 210 by 297 mm and 4961 by
    // 7016 pixels. The whole sheet is printable, so the physical size equals the resolution and
    // the offsets are 0.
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
    // Margins are exchanged in hundredths of a millimetre, as the flag above asks.
    ps.rtMargin = RECT{m.left, m.top, m.right, m.bottom};
    BOOL ok = PageSetupDlgA(&ps);
    // A cancelled dialog also returns false, but with an extended error of 0.
    state().dialogError = ok ? 0 : CommDlgExtendedError();
    if (!ok) return;
    // Margins lists top first and then left, unlike RECT, so the order of these values matters.
    m = Margins{ps.rtMargin.top, ps.rtMargin.left, ps.rtMargin.right, ps.rtMargin.bottom};
    // The dialog may have replaced the blocks, so the record takes over whatever handles it
    // returned.
    pd.hDevMode = ps.hDevMode;
    pd.hDevNames = ps.hDevNames;
}

DWORD lastDialogError() { return state().dialogError; }

void noteDialogError(DWORD error) { state().dialogError = error; }

// ---- Jobs and pages ----

int startDoc(HDC dc, const std::string& name, const std::string& output) {
    // Messages, page files and the PDF title use this shortened name, at most 31 characters.
    std::string cut = name.substr(0, 31);
    // A new record sets the page count to 0 and drops the earlier failure, which would otherwise
    // block startPage.
    state().jobs[dc] = JobRecord{cut, 0, {}, false};
    if (OwnDevice* d = ownOf(dc)) {
        // Clears away a job on this context that was never ended. Without a stem, the first page
        // chooses one afresh.
        abandonPages(*d);
        d->stem.clear();
        d->started = true;
        return 1;
    }
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = cut.c_str();
    di.lpszOutput = output.empty() ? nullptr : output.c_str();
    int result = StartDocA(dc, &di);
    if (result <= 0) fail(dc, std::string(rt::uiText<u8"La impresora no aceptó el documento \"">) + cut + "\": " + systemWords(GetLastError()) + ".");
    return result;
}

namespace {

// Opens the recording of the job's next page: in the temporary folder under digits for the PDF
// printer, in the file printer's folder under the first stem the file system takes otherwise.
bool openRecording(OwnDevice& d, const JobRecord& job, std::string& error) {
    if (d.pdf) {
        // The pages of a PDF pass through the temporary folder under names of digits only: a
        // document's name the file system cannot hold must not lose the pages.
        const fs::path folder = pathOf(temporaryFolder());
        d.pageFile = folder / ("pdf" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-" +
                               std::to_string(job.page) + ".emf");
        // With equal names endPage skips the rename; these files are private to the job.
        d.recordingFile = d.pageFile;
    }
    SIZE paper = paperTenths(d.mode);
    // The frame is in hundredths of a millimetre, hence ten times the tenths: 2100 becomes 21000.
    RECT frame{0, 0, paper.cx * 10, paper.cy * 10};
    const fs::path folder = d.pdf ? d.pageFile.parent_path() : filePrinterFolder();
    std::error_code ec;   // a folder that cannot be made fails the recording, said there
    if (!d.pdf) fs::create_directories(folder, ec);
    // The PDF printer has a single, empty stem so that the loop runs once. The file printer tries
    // the candidates on the first page and then keeps the one that worked, so all pages of a job
    // share a name.
    std::vector<std::string> stems = d.pdf ? std::vector<std::string>{""}
                                           : d.stem.empty() ? pageFileStems(job.document) : std::vector<std::string>{d.stem};
    DWORD code = ERROR_SUCCESS;
    for (const std::string& stem : stems) {
        if (!d.pdf) {
            const std::string name = stem + "-" + std::to_string(job.page) + ".emf";
            d.pageFile = folder / wideFromAnsi(name);
            // Recording under another name leaves an earlier page of the same name intact until
            // this one is complete.
            d.recordingFile = folder / wideFromAnsi(name + ".tmp");
        }
        d.recording = CreateEnhMetaFileW(nullptr, d.recordingFile.c_str(), &frame, nullptr);
        if (d.recording) {
            d.stem = stem;
            return true;
        }
        code = GetLastError();
    }
    error = std::string(rt::uiText<u8"No se pudo crear ">) + pageWords(job) + " en " + folderText(folder) + ": " +
            systemWords(code) + ".";
    return false;
}

}  // namespace

int startPage(HDC dc) {
    // After one failure the job takes no more pages, so the first error remains the one reported.
    if (failed(dc)) return SP_ERROR;
    JobRecord& job = state().jobs[dc];
    // Counted before the attempt, so a failure message names the page that was being started.
    ++job.page;
    OwnDevice* d = ownOf(dc);
    if (!d) {
        int result = StartPage(dc);
        if (result <= 0)
            fail(dc, std::string(rt::uiText<u8"La impresora no aceptó ">) + pageWords(job) + ": " + systemWords(GetLastError()) + ".");
        return result;
    }
    // Our printers need startDoc first and one page at a time; an open recording must be ended
    // before the next.
    if (!d->started || d->recording) return fail(dc, std::string(rt::uiText<u8"No hay trabajo de impresión abierto para ">) + pageWords(job) + ".");
    std::string error;
    if (!openRecording(*d, job, error)) return fail(dc, error);
    // The display is the reference (as with no reference at all); its size in millimetres and
    // pixels turns the frame into the viewport the page's units are mapped onto.
    SIZE paper = paperTenths(d->mode);
    gdi::DeviceContext screen = gdi::DeviceContext::ofDisplay();
    // Output is written in the printer's units: the page in device pixels onto the frame.
    SetMapMode(d->recording, MM_ANISOTROPIC);
    SetWindowExtEx(d->recording, tenthsToPixels(paper.cx), tenthsToPixels(paper.cy), nullptr);
    SetViewportExtEx(d->recording, MulDiv(paper.cx, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 10),
                     MulDiv(paper.cy, GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 10), nullptr);
    return 1;
}

int endPage(HDC dc) {
    if (failed(dc)) return SP_ERROR;
    const JobRecord& job = state().jobs[dc];
    OwnDevice* d = ownOf(dc);
    if (!d) {
        int result = EndPage(dc);
        if (result <= 0)
            fail(dc, std::string(rt::uiText<u8"La impresora no terminó ">) + pageWords(job) + ": " + systemWords(GetLastError()) + ".");
        return result;
    }
    const std::string lost = std::string(rt::uiText<u8"No se pudo guardar ">) + pageWords(job) + " en " +
                             folderText(d->pageFile.parent_path());
    if (!closeRecording(*d)) {
        DWORD code = GetLastError();
        erase(d->recordingFile);
        return fail(dc, lost + ": " + systemWords(code) + ".");
    }
    if (d->recordingFile != d->pageFile) {
        // A page of an earlier job of the same name is replaced.
        if (!MoveFileExW(d->recordingFile.c_str(), d->pageFile.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            DWORD code = GetLastError();
            erase(d->recordingFile);
            return fail(dc, lost + ": " + systemWords(code) + ".");
        }
    }
    // An empty name tells abandonPages that there is no unfinished file to erase.
    d->recordingFile.clear();
    d->pages.push_back(d->pageFile);
    return 1;
}

HDC pageContext(HDC dc) {
    // Null between pages, and a new context for each page, so ask again after every startPage.
    if (OwnDevice* d = ownOf(dc)) return d->recording;
    return dc;
}

int endDoc(HDC dc) {
    OwnDevice* d = ownOf(dc);
    const JobRecord job = state().jobs[dc];
    if (!d) {
        int result = EndDoc(dc);
        if (result <= 0)
            fail(dc, std::string(rt::uiText<u8"La impresora no terminó el documento \"">) + job.document + "\": " +
                         systemWords(GetLastError()) + ".");
        // The system may end the document normally although a page failed earlier; the job still
        // counts as failed.
        return failed(dc) ? SP_ERROR : result;
    }
    if (!d->started) return SP_ERROR;
    // A page the caller left open is ended here, so its content is not lost.
    if (d->recording && !failed(dc)) endPage(dc);
    if (closeRecording(*d)) erase(d->recordingFile);   // a page left open by a failed job
    int result = 1;
    if (failed(dc)) {
        // A job with a page missing is no document: its PDF is not written.
        state().jobError = state().jobs[dc].failure;
        result = SP_ERROR;
    } else if (d->pdf) {
        SIZE paper = paperTenths(d->mode);
        pdfout::PdfJob pdf;
        pdf.title = job.document;
        // Tenths of a millimetre to points, 72 to the inch: 2100 gives about 595.3 and 2970 about
        // 841.9.
        pdf.pageWidthPt = paper.cx * 72.0 / 254.0;
        pdf.pageHeightPt = paper.cy * 72.0 / 254.0;
        std::string error;
        if (!state().writer(d->pages, pdf, pdfTarget(job.document), error))
            result = fail(dc, error.empty() ? "No se pudo escribir el PDF de \"" + job.document + "\"." : error);
    }
    // The temporary pages go whether or not the PDF was written.
    if (d->pdf)
        for (const fs::path& p : d->pages) erase(p);
    d->pages.clear();
    d->started = false;
    return result;
}

std::string lastJobError() { return state().jobError; }

std::string untoldJobError(HDC dc) {
    auto it = state().jobs.find(dc);
    if (it == state().jobs.end() || it->second.failure.empty() || it->second.told) return {};
    // Marks the failure as reported, so the next call returns an empty text; a new job starts with
    // a new record.
    it->second.told = true;
    return it->second.failure;
}

std::vector<std::string> pageFileStems(const std::string& document) {
    std::vector<std::string> stems{fileSafe(document)};
    // The plain form is added only when it differs: "Relación" gives two stems, "Factura" just
    // one.
    if (std::string plain = plainLetters(stems.front()); plain != stems.front()) stems.push_back(plain);
    return stems;
}

fs::path programFolder() { return fs::path(wideFromAnsi(rt::process::executablePath())).parent_path(); }

fs::path filePrinterFolder() { return programFolder() / "IMPRESOS"; }

std::string temporaryFolder() {
    std::string dir = envFolder("TEMP");
    if (dir.empty()) dir = envFolder("TMP");
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    DWORD attributes = dir.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(dir.c_str());
    // A variable may name a folder that doesn't exist; the Windows folder is used then, as when
    // neither variable is set.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        char buf[MAX_PATH + 1] = {};
        UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
        dir.assign(buf, n);
    }
    return dir;
}

// A null writer brings back the built-in one, so endDoc always has something to call.
void setPdfWriter(PdfWriter writer) { state().writer = writer ? writer : pdfout::writeEmfPagesAsPdf; }

fs::path pdfTarget(const std::string& document) {
    std::string name;
    fs::path folder;
    HKEY key = nullptr;
    if (registry::openKey(HKEY_CURRENT_USER, "SoftWare\\PDFCreator\\Program", registry::kReadAccess, key) ==
        ERROR_SUCCESS) {
        // Missing values come back empty, and the program's folder and the document's own name
        // take their place below.
        folder = pathOf(registryText(key, "AutosaveDirectory"));
        name = registryText(key, "AutosaveFilename");
        registry::closeKey(key);
    }
    if (folder.empty()) folder = programFolder();
    if (name.empty()) name = "<Title>";
    for (size_t at; (at = name.find("<Title>")) != std::string::npos;) name.replace(at, 7, document);
    // Cleaned after the title is put in, because the document's name may bring in characters a
    // file name can't hold.
    name = fileSafe(name);
    // Numbers the name until no such file exists: "Informe.pdf", then "Informe (2).pdf".
    auto freeTarget = [&](const std::string& stem) {
        std::error_code ec;   // a name the file system cannot hold is no existing file
        fs::path target = folder / wideFromAnsi(stem + ".pdf");
        for (int n = 2; fs::exists(target, ec) && n < 10000; ++n)
            target = folder / wideFromAnsi(stem + " (" + std::to_string(n) + ").pdf");
        return target;
    };
    // The name as it stands where the file system can make it, else in plain letters.
    for (const std::string& stem : {name, plainLetters(name)}) {
        fs::path target = freeTarget(stem);
        // Tries the name by really creating the file: CREATE_NEW never touches an existing one,
        // and delete-on-close removes the trial, so the writer finds the name free.
        HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return target;
        }
    }
    return freeTarget(name);
}

}  // namespace win::printing
