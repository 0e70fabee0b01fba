// TFGet's Print: every line as wrapped on screen, in printer copies of its fonts, aligned as on
// screen, a new page when the next line does not fit.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "runtime/runtime.h"
#include "source/classes/tfget.h"
#include "source/handles.h"
#include "source/wincore.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {

// A printer copy of each screen font, scaled from the screen's vertical resolution to the
// printer's; deleted when the job ends.
class PrinterFonts {
public:
    PrinterFonts(HDC printer, const gtf::Editor& e) {
        gdi::WindowContext screen(nullptr);
        int from = GetDeviceCaps(screen, LOGPIXELSY), to = GetDeviceCaps(printer, LOGPIXELSY);
        for (const gtf::FontSlot& slot : e.fonts()) {
            gtf::FontSpec f = gtf::fontOf(slot.entry);
            int height = MulDiv(f.height, to, std::max(from, 1)), width = MulDiv(f.width, to, std::max(from, 1));
            HFONT h = CreateFontW(height, width, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, f.strikeOut,
                                  DEFAULT_CHARSET, 0, 0, 0, 0, wideFromAnsi(f.face).c_str());
            fonts_.emplace_back(slot.id, gdi::Font(h));
        }
    }
    gtf::FontId printerFont(gtf::FontId screen) const {
        for (const auto& [id, font] : fonts_)
            if (id == screen) return static_cast<gtf::FontId>(reinterpret_cast<intptr_t>(font.get()));
        return 0;
    }

private:
    std::vector<std::pair<gtf::FontId, gdi::Font>> fonts_;
};

void printLines(HDC dc, const gtf::Editor& e) {
    PrinterFonts fonts(dc, e);
    DcMeasure m;
    m.dc = dc;
    int pageHeight = GetDeviceCaps(dc, VERTRES), pageWidth = GetDeviceCaps(dc, HORZRES);
    int row = 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    rt::runtime().call("PAGEBEGIN");
    for (const gtf::Line& l : e.lines()) {
        std::vector<gtf::Run> runs = l.runs;
        for (gtf::Run& r : runs) r.font = fonts.printerFont(r.font);
        int height = gtf::runsHeight(m, runs);
        row += height;
        if (row > pageHeight) {
            rt::runtime().call("PAGEEND");
            rt::runtime().call("PAGEBEGIN");
            row = height;
        }
        int width = gtf::runsWidth(m, runs);
        int x = l.align == 2 ? pageWidth - width : l.align == 1 ? (pageWidth - width) / 2 : 0;
        int baseline = row - height + gtf::runsAscent(m, runs);
        size_t column = 0;
        for (const gtf::Run& r : runs) {
            gdi::Selection font(dc, reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r.font)));
            SetTextColor(dc, static_cast<COLORREF>(r.colour));
            std::wstring w = wideFromAnsi(r.text);
            TextOutW(dc, x + gtf::runsWidth(m, runs, column), baseline, w.c_str(), static_cast<int>(w.size()));
            column += r.text.size();
        }
    }
    rt::runtime().call("PAGEEND");
}

}  // namespace

// Print(): a job "Notes"; without a device context "Printer not ready!" and nothing printed.
Value printEditor(const Value& s) {
    static const rt::Selector kHdc("hDC");
    Value printer = rt::runtime().call("PRINTBEGIN", {Value::string("Notes"), flag(false), flag(false)});
    HDC dc = toHandle<HDC>(kHdc.sendIf(printer));
    if (!dc) {
        if (printer.isObject()) rt::runtime().call("PRINTEND");
        rt::runtime().call("MSGSTOP", {Value::string("Printer not ready!")});
        return Value();
    }
    rt::runtime().call("CURSORWAIT");
    printLines(dc, fgetModel(s).editor);
    rt::runtime().call("PRINTEND");
    rt::runtime().call("CURSORARROW");
    return Value();
}

}  // namespace win
