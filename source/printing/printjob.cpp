// One print job run procedurally (PRINTBEGIN, PAGEBEGIN, PAGEEND, PRINTEND) over the module's
// current printer, and the names of spooled page files (CTMPNAME).
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/printhooks.h"
#include "source/printing/spoolpage.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinter_parts.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/printing.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace printer {

namespace {

// PRINTBEGIN's printer until PRINTEND (or its End) forgets it.
Value& current() {
    static Value printer;
    return printer;
}

}  // namespace

void forgetCurrent(const Value& p) {
    if (current().identical(p)) current() = Value();
}

}  // namespace printer

namespace {

// CTMPNAME(cDir)
Value fnCTmpName(Frame& f) { return Value::string(printer::freeSpoolPageName(rt::lib::textOr(f, 1))); }

// The installed printer a model argument picks: a number the entry at that place, a text the
// first entry whose name holds it (case ignored). Empty when none.
std::string pickModel(const Value& model) {
    std::vector<printing::PrinterName> list = printing::installed();
    if (model.isNumber()) {
        int64_t n = model.asInt64();
        return n >= 1 && n <= static_cast<int64_t>(list.size()) ? printer::modelText(list[n - 1]) : std::string();
    }
    if (!model.isString()) return {};
    std::string wanted = model.str();
    CharUpperBuffA(wanted.data(), static_cast<DWORD>(wanted.size()));
    for (const printing::PrinterName& p : list) {
        std::string name = p.device;
        CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
        if (name.find(wanted) != std::string::npos) return printer::modelText(p);
    }
    return {};
}

}  // namespace

namespace printer {

Value beginJob(const std::string& document, bool user, bool spool, const Value& model, bool modalPreview) {
    std::string picked;
    if (!model.isNil()) {
        picked = pickModel(model);
        if (picked.empty()) {
            Beep(100, 55);
            user = true;
        }
    }
    Value p = make(document, user, spool, picked, modalPreview);
    current() = p;
    return p;
}

void beginJobPage() { kStartPage.sendIf(current()); }

void endJobPage() { kEndPage.sendIf(current()); }

void endJob() {
    Value p = current();
    current() = Value();
    if (!p.isObject()) return;
    if (getData(p, PrinterData::lMeta).asLogical()) kPreview(p);
    else sel::End(p);
}

}  // namespace printer

namespace {

// PRINTBEGIN(cDocument, lUser, lPreview, xModel, lModal)
Value fnPrintBegin(Frame& f) {
    return printer::beginJob(rt::lib::textOr(f, 1, "Lumtrax Report"), f.arg(2).asLogical(), f.arg(3).asLogical(),
                             f.arg(4), f.arg(5).asLogical());
}

Value fnPageBegin(Frame&) {
    printer::beginJobPage();
    return Value();
}

Value fnPageEnd(Frame&) {
    printer::endJobPage();
    return Value();
}

// PRINTEND
Value fnPrintEnd(Frame&) {
    printer::endJob();
    return Value();
}

}  // namespace

void registerPrintJobFunctions() {
    printJobHooks() = {.begin = [](const std::string& document, bool user) { return printer::beginJob(document, user, false); },
                       .beginPage = printer::beginJobPage,
                       .endPage = printer::endJobPage,
                       .end = printer::endJob};
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CTMPNAME", fnCTmpName}, {"PRINTBEGIN", fnPrintBegin}, {"PAGEBEGIN", fnPageBegin},
        {"PAGEEND", fnPageEnd}, {"PRINTEND", fnPrintEnd},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
