// TRichEdit's printing through the library's printer (its procedural job, and the print
// dialog's choices called by name): Print, Preview, PrintBox and PageSetup. Margins are kept by
// the shared page setup in hundredths of a millimetre and handed on in twips.
#include <windows.h>

#include <vector>

#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/printing/tprinter.h"
#include "source/printing/printerlayer.h"
#include "source/richtext/richeditstate.h"
#include "source/richtext/trichedit.h"
#include "source/graphics/cursors.h"
#include "source/graphics/gdifuncs.h"

namespace win::richeditclass {

namespace {
namespace trichedit_print_local {

constexpr const char* kDefaultDocument = "LXH RICHEDIT FILE";


// The kept margins {top, left, right, bottom} in twips (x 1440 / 2540).
Value marginsInTwips() {
    const printing::Margins m = keptMargins();
    std::vector<Value> out;
    for (int kept : {m.top, m.left, m.right, m.bottom}) out.push_back(num(int64_t{kept} * 1440 / 2540));
    return Value::array(std::move(out));
}

HDC printerContext(const Value& printer) {
    static const rt::Selector kHdc("hDC");
    return toHandle<HDC>(kHdc.sendIf(printer));
}

// A print job (the printer dialog when asked); nil, after the stop box, when it has no context.
Value startJob(const Value& document, bool dialog, bool preview) {
    Value printer = printer::beginJob(document.str(), dialog, preview);
    if (printerContext(printer)) return printer;
    if (printer.isObject()) printer::endJob();
    rt::runtime().call("MSGSTOP", {Value::string("Printer not ready!")});
    return Value();
}

Value documentName(const Frame& f) { return f.arg(1).isString() ? f.arg(1) : Value::string(kDefaultDocument); }

}  // namespace trichedit_print_local
}  // namespace

// Print(cDocument): the whole text (or the dialog's pages, selection, copies and collation).
Value mPrint(Frame& f) {
    using namespace trichedit_print_local;
    const Value& s = f.self();
    Value margins = marginsInTwips();
    Value printer = startJob(documentName(f), true, false);
    if (printer.isNil()) return Value();
    showWaitCursor();
    const PrintChoice chosen = lastPrintChoice();
    re(s, "REPRINT", {documentName(f), handleValue(printerContext(printer)), flag(chosen.pageNumbers), flag(chosen.selection),
                      flag(chosen.collate), Value::array({num(chosen.fromPage), num(chosen.toPage)}), num(chosen.copies), margins});
    cursors::showArrow();
    printer::endJob();
    return Value();
}

// Preview(cDocument): page after page into the printer's page output until the text is done;
// a page that takes nothing ends it, said.
Value mPreview(Frame& f) {
    using namespace trichedit_print_local;
    const Value& s = f.self();
    Value margins = marginsInTwips();
    Value printer = startJob(documentName(f), false, true);
    if (printer.isNil()) return Value();
    static const rt::Selector kStartPage("StartPage"), kEndPage("EndPage"), kHdcOut("hDCOut");
    showWaitCursor();
    int64_t length = re(s, "RELEN").asInt64(), at = 0;
    while (at < length) {
        kStartPage.sendIf(printer);
        int64_t next = re(s, "REPREVIEW", {handleValue(printerContext(printer)), kHdcOut.sendIf(printer), margins, num(at)}).asInt64();
        kEndPage.sendIf(printer);
        if (next <= at) {
            richedit::stalled();
            break;
        }
        at = next;
    }
    cursors::showArrow();
    printer::endJob();
    return Value();
}

// PrintBox(hDC, nTop, nLeft, nBottom, nRight, nStart = 0): {next character, bottom}; the start
// without a context.
Value mPrintBox(Frame& f) {
    const Value& s = f.self();
    Value start = f.arg(6).isNumber() ? f.arg(6) : num(0);
    if (!f.arg(1).asInt64()) return start;
    static const rt::Selector kIsSelection("IsSelection");
    return re(s, "REPRINTBOX", {f.arg(1), kIsSelection(s), f.arg(2), f.arg(3), f.arg(4), f.arg(5), start});
}

// PageSetup(nTop, nLeft, nRight, nBottom) in mm; the kept margins fill what is missing.
Value mPageSetup(Frame& f) {
    const printing::Margins m = keptMargins();
    const int kept[] = {m.top, m.left, m.right, m.bottom};
    int given[4] = {};
    for (int i = 0; i < 4; ++i) {
        double mm = f.arg(i + 1).isNumber() ? f.arg(i + 1).asDouble() : kept[i] / 100.0;
        given[i] = static_cast<int>(static_cast<int64_t>(mm * 100));
    }
    pageSetup(windowOf(f.self()), given[0], given[1], given[2], given[3]);
    return Value();
}

}  // namespace win::richeditclass
