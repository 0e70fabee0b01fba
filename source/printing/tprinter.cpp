// TPrinter: creation, pages and the job, setup changes and queries (see tprinter.h). Output,
// measures and conversions are in tprinter_output.cpp; PRINTBEGIN ... PRINTEND and CTMPNAME in
// printing/printjob.cpp.
#include "source/printing/tprinter.h"

#include <filesystem>

#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/printing/printdialogs.h"
#include "source/printing/printerlayer.h"
#include "source/printing/spoolpage.h"
#include "source/printing/tprinter_parts.h"
#include "source/printing/tprinterdata.h"
#include "source/printing/tmultipreview.h"
#include "source/winapi/printing.h"
#include "source/base/classmake.h"

namespace win {

namespace printer {

HDC contextOf(const Value& p) { return toHandle<HDC>(getData(p, PrinterData::hDC)); }
HDC outputOf(const Value& p) { return toHandle<HDC>(getData(p, PrinterData::hDCOut)); }

std::vector<std::string> pageFiles(const Value& p) {
    std::vector<std::string> files;
    if (const rt::ArrayData* a = getData(p, PrinterData::aMeta).arr())
        for (const Value& v : a->items) files.push_back(v.isString() ? v.str() : std::string());
    return files;
}

void releaseFont(const Value& p) {
    putBackFont(p);
    Value font = getData(p, PrinterData::oFont);
    if (font.isObject()) sel::End(font);
    setData(p, PrinterData::oFont, Value());
}

bool switchTo(const Value& p, const std::string& device) {
    namespace pr = printing;
    if (device.empty()) pr::reset();
    else if (!pr::usePrinter(device)) return false;
    forgetPageState(p);
    pr::deleteContext(contextOf(p));
    HDC dc = pr::makeContext();
    setData(p, PrinterData::hDC, handleValue(dc));
    if (!getData(p, PrinterData::lMeta).asLogical()) setData(p, PrinterData::hDCOut, handleValue(dc));
    setData(p, PrinterData::lStarted, flag(false));
    setData(p, PrinterData::cModel, Value::string(modelText(pr::currentPrinter())));
    releaseFont(p);
    return true;
}

std::string modelText(const printing::PrinterName& name) { return name.device + "," + name.driver + "," + name.port; }

}  // namespace printer

namespace {
namespace tprinter_local {

namespace pr = printing;

using D = PrinterData;
using printer::contextOf;
using printer::outputOf;

bool spooling(const Value& s) { return getData(s, D::lMeta).asLogical(); }

// The spooled page being recorded, if any, is written into its file (the last in aMeta) and its
// recording and file closed; true when it was written whole. Nothing is left open.
bool closeOpenPage(const Value& s) {
    if (!spooling(s)) return false;
    HDC out = outputOf(s);
    HANDLE file = toHandle<HANDLE>(getData(s, D::hPageFile));
    setData(s, D::hDCOut, num(0));
    setData(s, D::hPageFile, num(0));
    if (!out && !file) return false;
    const rt::ArrayData* names = getData(s, D::aMeta).arr();
    const std::string name = names && !names->items.empty() ? names->items.back().str() : std::string();
    return printer::writeSpoolPage(name, file, out ? CloseMetaFile(out) : nullptr);
}

// The message of a machine without printers.
void tellNoPrinters() {
    messageBox("There are not installed printers!\r\nPlease exit this application and install a printer", "Alert",
               MB_ICONEXCLAMATION | MB_OK);
}

// New(cDocument = "Lumtrax Report", lUser = .F., lMeta = .F., cModel, lPrvModal = .F.)
Value mNew(Frame& f) {
    const Value& s = f.self();
    std::string document = rt::lib::textOr(f, 1, printer::kDefaultDocument);
    bool user = f.arg(2).asLogical(), meta = f.arg(3).asLogical();
    std::string model = rt::lib::textOr(f, 4);
    HDC dc = nullptr;
    if (user) {
        dc = printdialogs::printDialog(GetActiveWindow(), false, false);
    } else if (!model.empty()) {
        // The named printer's own device mode and names go in the shared setup; WIN.INI stays.
        if (!pr::usePrinter(model.substr(0, model.find(',')))) pr::reset();
        dc = pr::makeContext();
    } else {
        dc = pr::makeContext();
    }
    setData(s, D::cDocument, Value::string(document));
    setData(s, D::hDC, handleValue(dc));
    setData(s, D::cModel, Value::string(dc ? printer::modelText(pr::currentPrinter()) : std::string()));
    if (dc) {
        setData(s, D::nXOffset, num(pr::deviceCaps(dc, PHYSICALOFFSETX)));
        setData(s, D::nYOffset, num(pr::deviceCaps(dc, PHYSICALOFFSETY)));
        pr::ModeAccess mode;
        setData(s, D::nOrient, num(mode ? mode->dmOrientation : DMORIENT_PORTRAIT));
    } else {
        if (pr::lastDialogError() != 0) tellNoPrinters();
        setData(s, D::nXOffset, num(0));
        setData(s, D::nYOffset, num(0));
    }
    setData(s, D::nPage, num(0));
    setData(s, D::nPad, num(0));
    setData(s, D::lStarted, flag(false));
    setData(s, D::lModified, flag(false));
    setData(s, D::lMeta, flag(meta));
    setData(s, D::lPrvModal, flag(f.arg(5).asLogical()));
    setData(s, D::aMeta, Value::array({}));
    if (meta) {
        setData(s, D::hDCOut, num(0));
        setData(s, D::cDir, Value::string(pr::temporaryFolder()));
    } else {
        setData(s, D::hDCOut, handleValue(dc));
    }
    return s;
}

Value mStartPage(Frame& f) {
    const Value& s = f.self();
    HDC dc = contextOf(s);
    if (!dc) return Value();
    if (!spooling(s) && !getData(s, D::lStarted).asLogical()) {
        pr::startDoc(dc, getData(s, D::cDocument).isString() ? getData(s, D::cDocument).str() : std::string(), {});
        setData(s, D::lStarted, flag(true));
    }
    setData(s, D::nPage, num(getData(s, D::nPage).asInt64() + 1));
    printer::forgetPageState(s);   // a page starts with nothing set, so its file plays alone
    if (spooling(s)) {
        closeOpenPage(s);   // a page started again before it ended keeps what it recorded
        std::vector<Value>& names = getData(s, D::aMeta).arr()->items;
        const auto previous = names.empty() ? 0 : static_cast<unsigned long long>(getData(s, D::nSpoolNumber).asInt64());
        printer::SpoolPage page = printer::makeSpoolPage(getData(s, D::cDir).str(), previous);
        // Recorded in memory, written into its file when the page ends (spoolpage.h).
        HDC recording = page.file ? CreateMetaFileA(nullptr) : nullptr;
        if (!recording) {   // a page file never made: its page's end tells it
            printer::discardSpoolPage(page.name, page.file);
            page.file = nullptr;
        }
        names.push_back(Value::string(std::move(page.name)));
        setData(s, D::nSpoolNumber, num(static_cast<int64_t>(page.number)));
        setData(s, D::hDCOut, handleValue(recording));
        setData(s, D::hPageFile, handleValue(page.file));
    } else {
        // A page that cannot be started is told once; its output then goes nowhere.
        startJobPage(dc);
        setData(s, D::hDCOut, handleValue(pr::pageContext(dc)));
    }
    return Value();
}

Value mEndPage(Frame& f) {
    const Value& s = f.self();
    HDC dc = contextOf(s);
    if (!dc) return Value();
    printer::forgetPageState(s);
    if (!spooling(s)) {
        endJobPage(dc);
        setData(s, D::hDCOut, handleValue(pr::pageContext(dc)));
        return Value();
    }
    const rt::ArrayData* names = getData(s, D::aMeta).arr();
    if (!names || names->items.empty()) {
        messageBox("The temporal metafile could not be created", "Printer object Error", MB_ICONEXCLAMATION | MB_OK);
        return Value();
    }
    // A page written is its file on disk; one that could not be written leaves no file; with no
    // recording open, the disk tells.
    const bool written = closeOpenPage(s);
    const std::string file = names->items.back().str();
    if (!written && GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        messageBox("Could not create temporary file: " + file +
                       "\r\n\r\nPlease check your free space on your hard drive \r\nand the amount of files handles available.",
                   "Print preview error", MB_ICONEXCLAMATION | MB_OK);
    return Value();
}

Value mEnd(Frame& f) {
    const Value& s = f.self();
    printer::forgetPageState(s);
    if (HDC dc = contextOf(s)) {
        if (!spooling(s)) {
            if (getData(s, D::lStarted).asLogical()) finishPrintJob(dc);
        } else {
            closeOpenPage(s);
            for (const std::string& file : printer::pageFiles(s)) DeleteFileA(file.c_str());
        }
        if (int64_t orient = getData(s, D::nOrient).asInt64()) {
            pr::ModeAccess mode;
            if (mode) mode->dmOrientation = static_cast<short>(orient);
        }
        pr::deleteContext(dc);
        setData(s, D::hDC, num(0));
        setData(s, D::hDCOut, num(0));
        setData(s, D::lStarted, flag(false));
    }
    printer::releaseFont(s);
    printer::forgetCurrent(s);
    return Value();
}

Value mRebuild(Frame& f) {
    const Value& s = f.self();
    HDC dc = contextOf(s);
    printer::forgetPageState(s);
    if (!spooling(s) && getData(s, D::lStarted).asLogical() && dc) finishPrintJob(dc);
    closeOpenPage(s);
    pr::deleteContext(dc);
    HDC fresh = pr::makeContext();
    setData(s, D::hDC, handleValue(fresh));
    setData(s, D::lStarted, flag(false));
    setData(s, D::lModified, flag(true));
    if (!spooling(s)) setData(s, D::hDCOut, handleValue(fresh));
    return Value();
}

// Preview: spooling with at least one page opens the preview (it ends the printer when it
// closes); without a context, or without pages, the printer ends.
Value mPreview(Frame& f) {
    const Value& s = f.self();
    if (!spooling(s)) return Value();
    if (contextOf(s) && !printer::pageFiles(s).empty()) {
        mpreview::openPreview(s);
        return Value();
    }
    sel::End(s);
    return Value();
}

// A setter of the shared setup followed by Rebuild.
template <const char* Function>
Value setupThenRebuild(Frame& f) {
    rt::runtime().call(Function, allArgs(f));
    printer::kRebuild(f.self());
    return Value();
}

constexpr char kLandscape[] = "PRNLANDSCAPE";
constexpr char kPortrait[] = "PRNPORTRAIT";
constexpr char kCopies[] = "PRNSETCOPIES";
constexpr char kSize[] = "PRNSETSIZE";
constexpr char kPage[] = "PRNSETPAGE";
constexpr char kBin[] = "PRNBINSOURCE";
constexpr char kDraft[] = "DRAFTMODE";

Value mSetup(Frame& f) {
    if (HDC chosen = printdialogs::setupDialog(GetActiveWindow())) pr::deleteContext(chosen);
    printer::kRebuild(f.self());
    return Value();
}

Value mGetOrientation(Frame&) {
    pr::ModeAccess mode;
    return num(mode ? mode->dmOrientation : DMORIENT_PORTRAIT);
}

// The n-th (0-based) part of the model "device,driver,port".
template <int Part>
Value modelPart(Frame& f) {
    std::string model = getData(f.self(), D::cModel).isString() ? getData(f.self(), D::cModel).str() : std::string();
    for (int i = 0; i < Part; ++i) {
        size_t comma = model.find(',');
        model = comma == std::string::npos ? std::string() : model.substr(comma + 1);
    }
    return Value::string(Part == 2 ? model : model.substr(0, model.find(',')));
}

Value mGetCopies(Frame&) { return num(lastPrintChoice().copies); }

// GetPages(@nFrom, @nTo): the last print dialog's range, also through the references.
Value mGetPages(Frame& f) {
    const PRINTDLGA& pd = pr::record();
    if (f.isRef(1)) f.setRef(1, num(pd.nFromPage));
    if (f.isRef(2)) f.setRef(2, num(pd.nToPage));
    return Value::array({num(pd.nFromPage), num(pd.nToPage)});
}

Value mResetDC(Frame& f) { return flag(pr::resetContext(contextOf(f.self()))); }

}  // namespace tprinter_local
}  // namespace

void registerTPrinter() {
    using namespace tprinter_local;
    rt::ClassBuilder b("TPrinter");
    b.dataList<PrinterData>();
    b.method("New", mNew).method("StartPage", mStartPage).method("EndPage", mEndPage).method("End", mEnd);
    b.method("Rebuild", mRebuild).method("Preview", mPreview);
    b.method("SetLandscape", setupThenRebuild<kLandscape>).method("SetPortrait", setupThenRebuild<kPortrait>);
    b.method("SetCopies", setupThenRebuild<kCopies>).method("SetSize", setupThenRebuild<kSize>);
    b.method("SetPage", setupThenRebuild<kPage>).method("SetBin", setupThenRebuild<kBin>);
    b.method("DraftMode", setupThenRebuild<kDraft>).method("Setup", mSetup);
    b.method("GetOrientation", mGetOrientation).method("GetModel", modelPart<0>).method("GetDriver", modelPart<1>);
    b.method("GetPort", modelPart<2>).method("GetCopies", mGetCopies).method("GetPages", mGetPages);
    b.method("ResetDC", mResetDC);
    printer::addOutputMethods(b);
    b.build();
}

namespace printer {

Value make(const std::string& document, bool user, bool spool, const std::string& model, bool modalPreview) {
    return newObjectOf("TPrinter",
                       {Value::string(document), flag(user), flag(spool), model.empty() ? Value() : Value::string(model),
                        flag(modalPreview)});
}

}  // namespace printer

}  // namespace win
