// TMultiPreview's printing: the "PRINT" dialog of Prev32.dll (the printer to print on, among every
// printer of the printer layer; the device, which pages, the range, the copies), the chosen page files played again on the printer as one job (PrintPrv), and
// the text printer's copy of the prepared text file to the port (PrintP16).
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "source/base/prelude.h"
#include "source/core/messageloop.h"
#include "source/kit/dialog.h"
#include "source/printing/previewpublics.h"
#include "source/printing/previewstate.h"
#include "source/printing/printerlayer.h"
#include "source/printing/tmultipreview.h"
#include "source/printing/tmultipreviewdata.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/pageplay.h"
#include "source/winapi/printing.h"
#include "source/winapi/textport.h"
#include "source/controls/tget.h"
#include "source/winapi/wintext.h"

namespace win::mpreview {

namespace {
namespace tmultipreview_print_local {

using D = MultiPreviewData;

const rt::Selector kSetCopies("SetCopies"), kGetCopies("GetCopies"), kPrintPrv("PrintPrv"), kPrintP16("PrintP16"),
    kReDefine("ReDefine");

// The printer list of the dialog.
constexpr int kPrinterList = 112;

// The choices of the radio group 104-108.
enum Choice { kEvery = 1, kCurrent, kEven, kOdd, kRange };

// An invoice printed: lImprimio becomes true when lEsFacNor or lEsFacPos is.
void noteInvoicePrinted() {
    if (previewpublics::printsInvoice()) previewpublics::notePrinted();
}

std::string modelPart(const Value& device, int part) {
    Value m = getData(device, PrinterData::cModel);
    std::string model = m.isString() ? m.str() : std::string();
    for (int i = 0; i < part; ++i) {
        size_t comma = model.find(',');
        model = comma == std::string::npos ? std::string() : model.substr(comma + 1);
    }
    return part == 2 ? model : model.substr(0, model.find(','));
}

// The pages a choice prints, in order.
std::vector<int64_t> chosenPages(int64_t choice, int64_t current, int64_t count, int64_t from, int64_t to) {
    std::vector<int64_t> pages;
    for (int64_t p = 1; p <= count; ++p) {
        const bool take = choice == kEvery || (choice == kCurrent && p == current) || (choice == kEven && p % 2 == 0) ||
                          (choice == kOdd && p % 2 == 1) || (choice == kRange && p >= from && p <= to);
        if (take) pages.push_back(p);
    }
    return pages;
}

// A TGet over a number of the dialog, with its picture; the copies field with its spinner.
Value numberField(kit::Dialog& d, int id, std::shared_ptr<int64_t> value, const char* picture, bool spinner,
                  std::function<bool()> valid) {
    std::vector<Value> a(24);
    a[0] = num(id);
    a[1] = rt::nativeBlock([value](Frame& f) {
        if (f.count() >= 1 && f.arg(1).isNumber()) *value = f.arg(1).asInt64();
        return num(*value);
    });
    a[2] = d.object();
    a[4] = Value::string(picture);
    a[5] = rt::nativeBlock([valid](Frame&) { return flag(valid()); });
    if (spinner) {
        a[15] = flag(true);
        a[18] = rt::nativeBlock([](Frame&) { return num(1); });
        a[19] = rt::nativeBlock([](Frame&) { return num(999); });
    }
    return kReDefine(tget::bare(), std::span<const Value>(a));
}

Value mPrintPage(Frame& f) {
    printPage(f.self());
    return Value();
}

// PrintPrv(oDlg, nChoice, nFrom, nTo): one job named after the document, one page per chosen
// page file; the dialog closes.
Value mPrintPrv(Frame& f) {
    const Value& s = f.self();
    const Value device = getData(s, D::oDevice);
    HDC dc = printer::contextOf(device);
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (dc) {
        Value doc = getData(device, PrinterData::cDocument);
        printing::startDoc(dc, doc.isString() ? doc.str() : std::string(), {});
        // A page that fails ends the printing: the user is told once, by the page or by the job's end.
        for (int64_t page : chosenPages(f.arg(2).asInt64(), getData(s, D::nPage).asInt64(), pageCount(s),
                                        f.arg(3).asInt64(), f.arg(4).asInt64())) {
            if (!startJobPage(dc)) break;
            if (HDC out = printing::pageContext(dc)) pageplay::playPageFile(out, pageFile(s, page));
            if (!endJobPage(dc)) break;
        }
        finishPrintJob(dc);
    }
    SetCursor(old);
    sendIf(f.arg(1), sel::End, {num(1)});
    noteInvoicePrinted();
    return Value();
}

// PrintP16(oDlg): the prepared text file (the document name) copied to the port's file.
Value mPrintP16(Frame& f) {
    const PreviewSettings& settings = previewSettings();
    textport::copyToPort(settings.textFile, settings.textPort, [] { sysRefresh(); });
    sendIf(f.arg(1), sel::End, {num(1)});
    noteInvoicePrinted();
    return Value();
}

}  // namespace tmultipreview_print_local
}  // namespace

void printPage(const Value& s) {
    using namespace tmultipreview_print_local;
    const Value device = getData(s, D::oDevice);
    ResourceSwitch res;
    if (!res) return;
    kit::Dialog d = kit::Dialog::fromResource("PRINT");
    const bool text = previewpublics::laserMode() == 2;
    const int64_t count = pageCount(s);
    auto choice = std::make_shared<int64_t>(kEvery);
    auto from = std::make_shared<int64_t>(1), to = std::make_shared<int64_t>(count);
    auto copies = std::make_shared<int64_t>(std::max<int64_t>(1, kGetCopies(device).asInt64()));
    for (int id = 101; id <= 103; ++id) d.item(id);
    std::vector<kit::Control> radios;
    for (int id = 104; id <= 108; ++id) {
        radios.push_back(d.item(id));
        radios.back().onAction([&d, choice, id] {
            *choice = id - 103;
            for (int field : {109, 110}) EnableWindow(d.itemHandle(field), *choice == kRange);
        });
    }
    d.adopt(numberField(d, 109, from, "@K 99999", false, [from, count] {
        const bool ok = *from >= 1 && *from <= count;
        if (!ok) beep();
        return ok;
    }));
    d.adopt(numberField(d, 110, to, "@K 99999", false, [from, to, count] {
        const bool ok = *to >= *from && *to <= count;
        if (!ok) beep();
        return ok;
    }));
    d.adopt(numberField(d, 111, copies, "999", true, [copies] { return *copies >= 1 && *copies <= 999; }));
    // Every printer of the layer; the device's own is chosen first.
    const std::vector<printing::PrinterName> printers = printing::installed();
    kit::Control list = d.item(kPrinterList);
    d.item(120).onAction([&d, s, device, choice, from, to, copies, text, list, printers] {
        // Another printer chosen: the device prints there from now on.
        const LRESULT at = list.send(CB_GETCURSEL);
        if (at >= 0 && static_cast<size_t>(at) < printers.size() && printers[static_cast<size_t>(at)].device != modelPart(device, 0))
            printer::switchTo(device, printers[static_cast<size_t>(at)].device);
        const Value kept = kGetCopies(device);
        kSetCopies(device, {num(*copies)});
        if (text) kPrintP16(s, {d.object()});
        else kPrintPrv(s, {d.object(), num(*choice), num(*from), num(*to)});
        kSetCopies(device, {kept});
    });
    d.item(121).cancel().onAction([&d] { d.end(2); });
    d.onInit([&] {
        SetDlgItemTextA(d.handle(), 101, modelPart(device, 0).c_str());
        SetDlgItemTextA(d.handle(), 102, modelPart(device, 1).c_str());
        SetDlgItemTextA(d.handle(), 103, modelPart(device, 2).c_str());
        size_t own = 0;
        for (size_t i = 0; i < printers.size(); ++i) {
            list.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideFromAnsi(printers[i].device).c_str()));
            if (printers[i].device == modelPart(device, 0)) own = i;
        }
        if (!printers.empty()) list.send(CB_SETCURSEL, own);
        CheckRadioButton(d.handle(), 104, 108, 104);
        for (int id = 105; id <= 108; ++id) EnableWindow(d.itemHandle(id), !text);
        for (int field : {109, 110}) EnableWindow(d.itemHandle(field), FALSE);
        return true;
    });
    d.runModal();
}

void addPrintMethods(rt::ClassBuilder& b) {
    using namespace tmultipreview_print_local;
    b.method("PrintPage", mPrintPage).method("PrintPrv", mPrintPrv).method("PrintP16", mPrintP16);
}

}  // namespace win::mpreview
