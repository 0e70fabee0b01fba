// The PDF printer and printer switching, callable by name: CHECKPDF, CONFIGPDF, F_CAMIMPRE,
// RESTAURAIMPRES, REP2PDF. The PDF printer is ours; its automation object
// "PDFCreator.clsPDFCreator" only tells that it is installed, and its automatic-save settings
// live under HKEY_CURRENT_USER "SoftWare\PDFCreator\Program", where our printer reads them.
//
// Switching a printer object never writes WIN.INI: the printer layer's shared setup is filled
// with the named printer (the printer's switch) and the object's context is made
// again from that setup.
#include <windows.h>

#include <string>

#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/office/toleauto.h"
#include "source/printing/tprinter.h"
#include "source/winapi/registry.h"
#include "source/winapi/wintext.h"
#include "source/printing/printing.h"
#include "source/core/commondialogs.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr const char* kProgId = "PDFCreator.clsPDFCreator";
constexpr const char* kSettingsKey = "SoftWare\\PDFCreator\\Program";

bool defined(std::string_view name) {
    const rt::Symbol* s = rt::runtime().symbols.find(name);
    return s && s->defined();
}

// Calls a function of the printer layer when it is there; nil otherwise.
Value callLayer(std::string_view name, std::initializer_list<Value> args = {}) {
    return defined(name) ? rt::runtime().call(name, args) : Value();
}

std::string dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }
std::string withNul(const std::string& s) { return s + '\0'; }

// CONFIGPDF(): the six automatic-save values; true when all were written.
bool writeSettings() {
    HKEY key = nullptr;
    if (registry::createKey(HKEY_CURRENT_USER, kSettingsKey, registry::fullAccess(), key) != ERROR_SUCCESS) return false;
    const struct {
        const char* name;
        DWORD type;
        std::string bytes;
    } values[] = {
        {"AutosaveDirectory", REG_SZ, withNul(rt::process::executableFolder())},
        {"AutosaveFilename", REG_SZ, withNul("<Title>")},
        {"AutosaveFormat", REG_SZ, withNul("pdf")},
        {"UseAutosave", REG_DWORD, dword(1)},
        {"AutoSaveStartStandardProgram", REG_DWORD, dword(1)},
        {"SendEmailAfterAutoSaving", REG_DWORD, dword(0)},
    };
    bool ok = true;
    for (const auto& v : values) ok = registry::setValue(key, v.name, v.type, v.bytes) == ERROR_SUCCESS && ok;
    registry::closeKey(key);
    return ok;
}

// CHECKPDF(): the automation object can be made (then the settings are written), else the alert.
bool pdfAvailable() {
    static const rt::Selector kEnd("End");
    HRESULT hr = S_OK;
    Value probe = ole::createObject(kProgId, hr);
    kEnd.sendIf(probe);
    if (hr != S_OK) {
        rt::runtime().call("ALERT", {Value::string(rt::uiText<u8"PDFCreator no está disponible">), Value(),
                                     Value::string(rt::uiText<u8"Esta opción requiere PDFCreator instalado en el computador.">)});
        return false;
    }
    writeSettings();
    return true;
}

// The printer object's context made again from the shared setup (now the printer chosen); its
// output context follows when it was the printer's own; its font is cleared.
void remakeContext(const Value& printer) {
    static const rt::Selector kHdc("hDC"), kSetHdc("_hDC"), kHdcOut("hDCOut"), kSetHdcOut("_hDCOut"), kSetFont("_oFont");
    if (!printer.deref().isObject()) return;
    const Value old = kHdc.send(printer);
    const bool outWasOwn = kHdcOut.send(printer).asInt64() == old.asInt64();
    if (old.asInt64()) callLayer("DELETEDC", {old});
    const Value fresh = callLayer("GETPRINTDEFAULT", {Value::integer(0)});
    const Value dc = fresh.isNumber() ? fresh : Value::integer(0);
    kSetHdc(printer, {dc});
    if (outWasOwn) kSetHdcOut(printer, {dc});
    kSetFont(printer, {Value()});
}

// Lets the thread's queue run, as the switch does around the change.
void processMessages() {
    MSG msg;
    for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

Value fnCheckPdf(Frame&) { return Value::logical(pdfAvailable()); }

Value fnConfigPdf(Frame&) {
    writeSettings();
    return Value();
}

// F_CAMIMPRE(oPrinter, cPrinterName)
Value fnSwitchPrinter(Frame& f) {
    if (!pdfAvailable()) return Value();
    processMessages();
    if (!rt::isKindOf(f.arg(1), "TPRINTER") || !win::printer::switchTo(f.arg(1), rt::lib::textOr(f, 2))) {
        callLayer("PRINTERINIT");
        remakeContext(f.arg(1));
    }
    processMessages();
    return Value();
}

// RESTAURAIMPRES(oPrinter): back to the default printer.
Value fnRestorePrinter(Frame& f) {
    processMessages();
    if (!rt::isKindOf(f.arg(1), "TPRINTER") || !win::printer::switchTo(f.arg(1), "")) {
        callLayer("PRINTERINIT");
        remakeContext(f.arg(1));
    }
    processMessages();
    return Value();
}

// REP2PDF(aPages, oPrinter): every page file of the printer object, in order, as one job to the
// current printer, through a printer object of the layer.
Value fnReportToPdf(Frame& f) {
    const std::string start = rt::process::executableFolder();
    if (chooseFolder({.windowTitle = "Elija Directorio para PDF", .start = start}).empty()) return Value();
    const Value printer = f.arg(2);
    static const rt::Selector kMeta("aMeta"), kDocument("cDocument"), kStartPage("StartPage"),
        kImport("ImportWMF"), kEndPage("EndPage"), kEnd("End");
    const Value pages = printer.deref().isObject() ? kMeta.send(printer) : f.arg(1);
    const Value document = printer.deref().isObject() ? kDocument.send(printer) : Value();
    int64_t failed = 0;
    std::string last;
    if (const rt::ArrayData* list = pages.arr(); list && !list->items.empty() && defined("TPRINTER")) {
        const Value job = printer::make(document.deref().isString() ? document.deref().str() : printer::kDefaultDocument, false, false);
        int64_t n = 0;
        for (const Value& page : list->items) {
            ++n;
            last = page.str();
            kStartPage.send(job);
            const Value played = kImport(job, {page, Value::logical(false)});
            if (played.isLogical() && !played.asLogical() && !failed) failed = n;
            kEndPage.send(job);
        }
        kEnd.send(job);
    } else {
        failed = -1;   // nothing to print
    }
    const Value message = Value::string("nError:   " + std::to_string(failed) + "\r\n\r\ncElDocumento:  " + last);
    rt::runtime().call("MSGINFO", {message});
    return Value();
}

}  // namespace

void registerPdfFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CHECKPDF", fnCheckPdf},           {"CONFIGPDF", fnConfigPdf},         {"F_CAMIMPRE", fnSwitchPrinter},
        {"RESTAURAIMPRES", fnRestorePrinter}, {"REP2PDF", fnReportToPdf},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
