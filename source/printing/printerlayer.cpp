// The printer layer callable by name, over the one shared print setup (winapi/printing.h):
// PRINTERINIT, GETPRINTDEFAULT, GETPRINTDC, PRINTERSETUP, PAGESETUP, the job and page calls,
// the device-mode setters and queries, PRINTERESC, IMPORTRAWFILE and COMDLGXERR.
#include "source/printing/printerlayer.h"

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/gdiargs.h"
#include "source/base/msgbox.h"
#include "source/handles.h"
#include "source/printing/printdialogs.h"
#include "source/winapi/printing.h"

namespace win {

using rt::Frame;
using rt::Value;
namespace pr = printing;

namespace {

// The job's failure, told once.
void tellFailure(HDC dc) {
    // An empty text means there is nothing left to tell, and no box is shown.
    if (std::string words = pr::untoldJobError(dc); !words.empty()) messageBox(words, "Error", MB_ICONSTOP | MB_OK);
}

}  // namespace

// Ends the job and shows the reason when that fails. The result of endDoc is still returned, so
// the caller can test for 0 or less itself.
int finishPrintJob(HDC dc) {
    int result = pr::endDoc(dc);
    if (result <= 0) tellFailure(dc);
    return result;
}

// Unlike STARTPAGE, which hands back the raw result silently, this shows the failure and reduces
// the result to true or false.
bool startJobPage(HDC dc) {
    if (pr::startPage(dc) > 0) return true;
    tellFailure(dc);
    return false;
}

// The counterpart of startJobPage, with the same rule: only a result above 0 counts as success.
bool endJobPage(HDC dc) {
    if (pr::endPage(dc) > 0) return true;
    tellFailure(dc);
    return false;
}

namespace {

// PASSTHROUGH and the escape PRINTERESC's data may be at most.
constexpr int kPassThrough = 19;
constexpr int kRawEscape = 33;
constexpr size_t kMaxEscapeData = 10;

Value pair(int64_t a, int64_t b) { return Value::array({Value::integer(a), Value::integer(b)}); }
Value dcValue(HDC dc) { return handleValue(dc); }

Value fnPrinterInit(Frame&) {
    pr::reset();
    return Value();
}

// Shows no dialog: the context comes straight from the shared setup as it stands.
Value fnGetPrintDefault(Frame&) { return dcValue(pr::makeContext()); }

// GETPRINTDC(hWndOwner, lSelection, lPageNums)
Value fnGetPrintDC(Frame& f) {
    return dcValue(printdialogs::printDialog(toHwnd(f.arg(1)), f.arg(2).asLogical(), f.arg(3).asLogical()));
}

// Only a nil owner is replaced by the active window; any other value is converted as given.
Value fnPrinterSetup(Frame& f) {
    HWND owner = f.arg(1).isNil() ? GetActiveWindow() : toHwnd(f.arg(1));
    return dcValue(printdialogs::setupDialog(owner));
}

// PAGESETUP(hWndOwner, nTop, nLeft, nRight, nBottom): each margin given replaces the kept one.
Value fnPageSetup(Frame& f) {
    // Anything but a number leaves its margin alone, while 0 is a margin like any other:
    // PAGESETUP(hWnd, 0, nil, 50) sets top to 0 and right to 50 and keeps left and bottom.
    auto given = [&](int i) { return f.arg(i).isNumber() ? std::optional<int>(static_cast<int>(f.arg(i).asInt64())) : std::nullopt; };
    pageSetup(toHwnd(f.arg(1)), given(2), given(3), given(4), given(5));
    return Value();
}

// The order top, left, right, bottom matches the parameters of PAGESETUP, so the values can be
// passed back in the same places.
Value fnPageGetMargins(Frame&) {
    const pr::Margins m = keptMargins();
    return Value::array({Value::integer(m.top), Value::integer(m.left), Value::integer(m.right), Value::integer(m.bottom)});
}

// STARTDOC(hDC, cDocName, cOutput)
Value fnStartDoc(Frame& f) {
    return Value::integer(pr::startDoc(args::dcArg(f, 1), rt::lib::textOr(f, 2), rt::lib::textOr(f, 3)));
}
// Goes through finishPrintJob, so a failed end shows a message; STARTPAGE and ENDPAGE below only
// return their result.
Value fnEndDoc(Frame& f) { return Value::integer(finishPrintJob(args::dcArg(f, 1))); }
Value fnStartPage(Frame& f) { return Value::integer(pr::startPage(args::dcArg(f, 1))); }
Value fnEndPage(Frame& f) { return Value::integer(pr::endPage(args::dcArg(f, 1))); }

// The distance from the paper's edge to the printable area, horizontal then vertical, in device
// units.
Value fnPrnOffset(Frame& f) {
    HDC dc = args::dcArg(f, 1);
    return pair(pr::deviceCaps(dc, PHYSICALOFFSETX), pr::deviceCaps(dc, PHYSICALOFFSETY));
}
// The whole sheet, width then height in device units, including the edges the printer cannot
// reach.
Value fnPrnGetSize(Frame& f) {
    HDC dc = args::dcArg(f, 1);
    return pair(pr::deviceCaps(dc, PHYSICALWIDTH), pr::deviceCaps(dc, PHYSICALHEIGHT));
}
Value fnResetDC(Frame& f) { return Value::logical(pr::resetContext(args::dcArg(f, 1))); }

// Changes the shared device mode; true when there is one.
template <class Change>
Value changeMode(Change change) {
    // The access lasts until the function returns, so the change runs while it is held. Each
    // change must also set the dmFields bit of what it alters, or the driver may ignore it.
    pr::ModeAccess mode;
    if (!mode) return Value::logical(false);
    change(*mode.get());
    return Value::logical(true);
}

// The orientation is a template argument so that each instance is a plain function with the
// signature the name table needs.
template <short Orientation>
Value fnOrientation(Frame&) {
    return changeMode([](DEVMODEA& m) {
        m.dmOrientation = Orientation;
        m.dmFields |= DM_ORIENTATION;
    });
}

Value fnPrnGetOrientation(Frame&) {
    pr::ModeAccess mode;
    // Without a device mode the answer is portrait, so callers cannot tell the two cases apart.
    return Value::integer(mode ? mode->dmOrientation : DMORIENT_PORTRAIT);
}

// PRNSETCOPIES(nCopies [, nCopies]): the second wins when given.
Value fnPrnSetCopies(Frame& f) {
    // PRNSETCOPIES(1, 3) sets 3 copies; a second argument that is not a number is passed over.
    auto copies = static_cast<short>(f.arg(f.arg(2).isNumber() ? 2 : 1).asInt64());
    // The record is updated even when there is no device mode and the call returns false.
    // PRNGETCOPIES reads the device mode, not this field.
    pr::record().nCopies = static_cast<WORD>(copies);
    return changeMode([copies](DEVMODEA& m) {
        m.dmCopies = copies;
        m.dmFields |= DM_COPIES;
    });
}

// PRNSETSIZE(nWidth, nLength): user paper in tenths of a millimetre.
Value fnPrnSetSize(Frame& f) {
    // An A4 sheet is 2100 by 2970. The members are shorts, so a side can be at most 32767, about
    // 3.27 metres.
    auto width = static_cast<short>(f.arg(1).asInt64()), length = static_cast<short>(f.arg(2).asInt64());
    return changeMode([=](DEVMODEA& m) {
        m.dmPaperSize = DMPAPER_USER;
        m.dmPaperWidth = width;
        m.dmPaperLength = length;
        m.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    });
}

Value fnPrnSetPage(Frame& f) {
    // The argument is a Windows DMPAPER_ code, for example 9 for A4.
    auto paper = static_cast<short>(f.arg(1).asInt64());
    return changeMode([=](DEVMODEA& m) {
        m.dmPaperSize = paper;
        m.dmFields |= DM_PAPERSIZE;
    });
}

// PRNBINSOURCE([nBin]): the bin in use; set when given.
Value fnPrnBinSource(Frame& f) {
    pr::ModeAccess mode;
    // With no device mode the answer is 0 and a bin given is not kept.
    if (!mode) return Value::integer(0);
    // Read before the assignment below, so a caller that sets a bin gets the previous one and can
    // restore it.
    int64_t old = mode->dmDefaultSource;
    if (f.arg(1).isNumber()) {
        mode->dmDefaultSource = static_cast<short>(f.arg(1).asInt64());
        mode->dmFields |= DM_DEFAULTSOURCE;
    }
    return Value::integer(old);
}

Value fnDraftMode(Frame& f) {
    bool draft = f.arg(1).asLogical();
    return changeMode([draft](DEVMODEA& m) {
        // The DMRES_ values are negative device-independent grades, not dots per inch; the driver
        // picks the resolution.
        m.dmPrintQuality = draft ? DMRES_DRAFT : DMRES_HIGH;
        m.dmFields |= DM_PRINTQUALITY;
    });
}

// Each of these queries reads the shared setup afresh, so they also show changes made by the
// setters since the last dialog.
Value fnPrnGetCopies(Frame&) { return Value::integer(lastPrintChoice().copies); }
Value fnPrnGetCollate(Frame&) { return Value::logical(lastPrintChoice().collate); }
Value fnPrnGetPages(Frame&) {
    const PrintChoice c = lastPrintChoice();
    return pair(c.fromPage, c.toPage);
}
Value fnPrnGetPagNums(Frame&) { return Value::logical(lastPrintChoice().pageNumbers); }
Value fnPrnGetSelection(Frame&) { return Value::logical(lastPrintChoice().selection); }

Value fnPrnGetName(Frame&) { return Value::string(pr::currentPrinter().device); }
Value fnPrnGetDrive(Frame&) { return Value::string(pr::currentPrinter().driver); }
Value fnPrnGetPort(Frame&) { return Value::string(pr::currentPrinter().port); }

// PRINTERESC(hDC, cData): the data (at most 10 bytes; longer is refused) through the printer's
// pass-through escape as a 2-byte count followed by the data.
Value fnPrinterEsc(Frame& f) {
    std::string data = rt::lib::textOr(f, 2);
    HDC dc = args::dcArg(f, 1);
    // Ten bytes pass and eleven return 0. The layer's own contexts are refused too, before the GDI
    // escape is reached.
    if (data.size() > kMaxEscapeData || pr::isOwnContext(dc)) return Value::integer(0);
    std::string block(2, '\0');
    // The count is little-endian and at most 10, so the low byte is enough and the high byte stays
    // 0. "ABC" gives 3, 0, 'A', 'B', 'C', a block of 5 bytes.
    block[0] = static_cast<char>(data.size());
    block += data;
    return Value::integer(Escape(dc, kPassThrough, static_cast<int>(block.size()), block.data(), nullptr));
}

// IMPORTRAWFILE(hDC, cFile): a printer that takes the pass-through and the raw escapes is told
// to expect raw data (escape 33, value 1); the file's bytes are not sent.
Value fnImportRawFile(Frame& f) { return Value::logical(importRawFile(args::dcArg(f, 1), rt::lib::textOr(f, 2))); }

// After the print or set-up dialog this is 0, even when it was cancelled; with no printer
// installed it is PDERR_NODEFAULTPRN.
Value fnComDlgXErr(Frame&) { return Value::integer(pr::lastDialogError()); }

}  // namespace

// Gathers the choice from its two homes: copies and collation from the device mode, pages and
// flags from the print record. The block ends the device-mode access before the record is fetched.
// Without a device mode copies is 0 and collate false.
PrintChoice lastPrintChoice() {
    PrintChoice c;
    {
        pr::ModeAccess mode;
        c.copies = mode ? mode->dmCopies : 0;
        c.collate = mode && mode->dmCollate == DMCOLLATE_TRUE;
    }
    const PRINTDLGA& pd = pr::record();
    c.fromPage = pd.nFromPage, c.toPage = pd.nToPage;
    c.pageNumbers = (pd.Flags & PD_PAGENUMS) != 0;
    c.selection = (pd.Flags & PD_SELECTION) != 0;
    return c;
}

// Returns a copy, so changing the result does not touch the kept margins; pageSetup writes them
// through a reference.
pr::Margins keptMargins() { return pr::margins(); }

void pageSetup(HWND owner, std::optional<int> top, std::optional<int> left, std::optional<int> right, std::optional<int> bottom) {
    // The given margins are stored before the dialog opens.
    pr::Margins& m = pr::margins();
    if (top) m.top = *top;
    if (left) m.left = *left;
    if (right) m.right = *right;
    if (bottom) m.bottom = *bottom;
    pr::pageSetupDialog(owner);
}

bool importRawFile(HDC dc, const std::string& file) {
    // The file only has to exist, as its contents are never read here.
    if (file.empty() || GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES || pr::isOwnContext(dc)) return false;
    for (int escape : {kPassThrough, kRawEscape}) {
        int query = escape;
        // QUERYESCSUPPORT answers 0 for an escape the driver lacks. Both must be supported before
        // anything is sent, so a refusal leaves the printer untouched.
        if (Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr) <= 0) return false;
    }
    int on = 1;
    return Escape(dc, kRawEscape, sizeof on, reinterpret_cast<LPCSTR>(&on), nullptr) > 0;
}

void registerPrinterLayerFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PRINTERINIT", fnPrinterInit}, {"GETPRINTDEFAULT", fnGetPrintDefault}, {"GETPRINTDC", fnGetPrintDC},
        {"PRINTERSETUP", fnPrinterSetup}, {"PAGESETUP", fnPageSetup}, {"PAGEGETMARGINS", fnPageGetMargins},
        {"STARTDOC", fnStartDoc}, {"ENDDOC", fnEndDoc}, {"STARTPAGE", fnStartPage}, {"ENDPAGE", fnEndPage},
        {"PRNOFFSET", fnPrnOffset}, {"PRNGETSIZE", fnPrnGetSize}, {"RESETDC", fnResetDC},
        {"PRNLANDSCAPE", fnOrientation<DMORIENT_LANDSCAPE>}, {"PRNPORTRAIT", fnOrientation<DMORIENT_PORTRAIT>},
        {"PRNGETORIENTATION", fnPrnGetOrientation}, {"PRNSETCOPIES", fnPrnSetCopies}, {"PRNSETSIZE", fnPrnSetSize},
        {"PRNSETPAGE", fnPrnSetPage}, {"PRNBINSOURCE", fnPrnBinSource}, {"DRAFTMODE", fnDraftMode},
        {"PRNGETCOPIES", fnPrnGetCopies}, {"PRNGETCOLLATE", fnPrnGetCollate}, {"PRNGETPAGES", fnPrnGetPages},
        {"PRNGETPAGNUMS", fnPrnGetPagNums}, {"PRNGETSELECTION", fnPrnGetSelection}, {"PRNGETNAME", fnPrnGetName},
        {"PRNGETDRIVE", fnPrnGetDrive}, {"PRNGETPORT", fnPrnGetPort}, {"PRINTERESC", fnPrinterEsc},
        {"IMPORTRAWFILE", fnImportRawFile}, {"COMDLGXERR", fnComDlgXErr},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
