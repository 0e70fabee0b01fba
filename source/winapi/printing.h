// The printing layer: the one print setup the whole process shares, the printers of our own
// beside the system's, and the job and page calls that everything printed goes through.
//
// The shared setup. One print-dialog record (device mode and device names as movable global
// blocks, their handles 64-bit) and one set of page margins (hundredths of a millimetre, 2500
// each at start). The record is filled on first need with the default printer; setters change
// its device mode in place; every context made afterwards (makeContext) follows it. reset()
// makes the next need read the default printer again. Nothing here ever writes WIN.INI: a
// printer chosen by name (usePrinter) has its own device mode and names put in the record.
//
// The printers. The system's come first, in the order of WIN.INI [Devices]; after them come
// ours, "Impresora en archivo" (the default when the system has none) and the PDF printer
// "PDFCreator" (hideOwnPrinters removes both, for the test of a machine without printers).
// Both print A4 at 600 dpi unless the device mode asks another paper; orientation, copies,
// bin and quality stay in the shared device mode.
//
// Our contexts. The context of one of our printers is a memory context of the screen that only
// measures: deviceCaps answers its capabilities from the device mode it was made with, so fonts
// are made and texts measured in the printer's own units. Its pages are enhanced metafiles:
// startPage opens a recording whose frame is the paper in hundredths of a millimetre and whose
// mapping (MM_ANISOTROPIC, window extent = the page in device units) lets the output be written
// in the printer's device units; pageContext hands that recording out, endPage closes it into a
// file. The file printer keeps page n as "<document>-<n>.emf" in "IMPRESOS" of the program
// folder, the name in its plainest form the file system takes (pageFileStems: a system whose
// file names cannot hold "ó" gets "Nomina"); the PDF printer keeps its pages in the temporary folder and, at endDoc, writes them in
// order as one PDF (pdfout::writeEmfPagesAsPdf) named after the document in the folder its
// settings give (HKEY_CURRENT_USER "SoftWare\PDFCreator\Program"), then erases them. A system
// printer's page context is its own context.
//
// Failures. The first page of a job that cannot be started or ended fails the job: its words
// (Spanish, naming the page and the folder) are kept for the context, every later page of the
// job answers SP_ERROR at once and endDoc answers it too (a PDF with a page missing is not
// written). untoldJobError hands the words to whoever tells the user, once per job.
//
// Only the GUI thread calls these.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "source/pdf/emfpdf.h"

namespace win::printing {

inline constexpr const char* kFilePrinter = "Impresora en archivo";
inline constexpr const char* kPdfPrinter = "PDFCreator";
// Our printers' driver name, and their ports.
inline constexpr const char* kOwnDriver = "nomina";
inline constexpr const char* kFilePort = "IMPRESOS";
inline constexpr const char* kPdfPort = "PDF";
inline constexpr int kOwnDpi = 600;

struct PrinterName {
    std::string device, driver, port;
};

// ---- The shared setup ----

// The record, filled on first need (a record whose device mode is null has no printer).
PRINTDLGA& record();
// True when the record holds a printer (filling it first when needed).
bool ready();
// The next need reads the default printer again.
void reset();

struct Margins {
    int top = 2500, left = 2500, right = 2500, bottom = 2500;
};
Margins& margins();

// The shared device mode, locked for the life of the object (null when there is no printer).
class ModeAccess {
public:
    ModeAccess();
    ~ModeAccess();
    ModeAccess(const ModeAccess&) = delete;
    ModeAccess& operator=(const ModeAccess&) = delete;
    DEVMODEA* operator->() const { return mode_; }
    DEVMODEA* get() const { return mode_; }
    explicit operator bool() const { return mode_ != nullptr; }

private:
    HGLOBAL block_;
    DEVMODEA* mode_;
};

// Device, driver and port of the shared device names (empty when there is no printer).
PrinterName currentPrinter();

// ---- The printers ----

// The system's printers (WIN.INI [Devices]: name, driver, port) followed by ours.
std::vector<PrinterName> installed();
bool systemHasPrinters();
// Test switch: our printers vanish from the list and from the default.
void hideOwnPrinters(bool hidden);
bool ownPrintersHidden();
// Puts the named printer's device mode and names in the shared setup; false when unknown.
bool usePrinter(const std::string& device);

// ---- Contexts ----

// A context for the shared setup (null when there is no printer).
HDC makeContext();
// Deletes a context made here (ours or the system's); a job still open is abandoned.
bool deleteContext(HDC dc);
// Resets a context to the shared device mode.
bool resetContext(HDC dc);
bool isOwnContext(HDC dc);
// GetDeviceCaps, answered by the layer for our contexts.
int deviceCaps(HDC dc, int index);

// ---- Dialogs ----
// The print and set-up dialogs are the printing folder's own (printing/printdialogs.h): they list
// our printers beside the system's, which the system's dialogs cannot.

// The page-setup dialog over the shared device mode, names and margins (the system's printers only).
void pageSetupDialog(HWND owner);
// The extended error of the last dialog (or of the last silent fill), and its record by the dialogs.
DWORD lastDialogError();
void noteDialogError(DWORD error);

// ---- Jobs and pages ----

// Starts a job (the name cut to 31 characters; `output`, when not empty, the output file).
int startDoc(HDC dc, const std::string& name, const std::string& output);
// Ends the job; for the PDF printer writes the PDF. A failure (of the job's end or of any of its
// pages) answers <= 0 and leaves its words (Spanish) in lastJobError().
int endDoc(HDC dc);
// A page of the job: > 0 when started (ended); SP_ERROR when it could not be, or when an
// earlier page of the job failed.
int startPage(HDC dc);
int endPage(HDC dc);
// Where a page's output goes: the open page's recording for ours, the context itself for
// the system's (null for one of ours between pages).
HDC pageContext(HDC dc);
std::string lastJobError();
// The words of the job's first failure on `dc` the first time they are asked for; empty when the
// job has not failed or its failure was told already.
std::string untoldJobError(HDC dc);

// The stems the file printer tries for a document's page files, in order: the document's name
// with the characters no file name holds made "_", then the same in plain letters ("Nómina"
// gives "Nomina"); the first the file system takes names every page of the job.
std::vector<std::string> pageFileStems(const std::string& document);

// The folder of the file printer's pages; the temporary folder (TEMP, else TMP, without a
// trailing "\"; the Windows folder when that is empty or no folder).
std::filesystem::path filePrinterFolder();
std::string temporaryFolder();
std::filesystem::path programFolder();

// The PDF writer the PDF printer calls at endDoc; tests put their own in its place.
using PdfWriter = bool (*)(const std::vector<std::filesystem::path>&, const pdfout::PdfJob&,
                           const std::filesystem::path&, std::string&);
void setPdfWriter(PdfWriter writer);
// Where the PDF of a document goes: the settings' folder and name ("<Title>" replaced by the
// document), ".pdf"; an existing file stays and the new one takes " (2)", " (3)", ...; a name
// the file system cannot make there is taken in plain letters, as the file printer's pages are.
std::filesystem::path pdfTarget(const std::string& document);

}  // namespace win::printing
