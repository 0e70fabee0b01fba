// TFGet's Print: every line as wrapped on screen, in printer copies of its fonts, aligned as on
// screen, a new page when the next line does not fit.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "runtime/runtime.h"
#include "source/core/notesjob.h"
#include "source/richtext/tfget.h"
#include "source/handles.h"
#include "source/richtext/richtext.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tfget_print_local {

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

// Each page drawn on the context the job gives it (a recording printer keeps each page apart).
void printLines(NotesJob& job, const gtf::Editor& e) {
    PrinterFonts fonts(job.dc(), e);
    const int pageHeight = GetDeviceCaps(job.dc(), VERTRES), pageWidth = GetDeviceCaps(job.dc(), HORZRES);
    DcMeasure m;
    auto newPage = [&] {
        m.dc = job.beginPage();
        SetBkMode(m.dc, TRANSPARENT);
        SetTextAlign(m.dc, TA_BASELINE | TA_LEFT);
    };
    newPage();
    int row = 0;
    for (const gtf::Line& l : e.lines()) {
        std::vector<gtf::Run> runs = l.runs;
        for (gtf::Run& r : runs) r.font = fonts.printerFont(r.font);
        int height = gtf::runsHeight(m, runs);
        row += height;
        if (row > pageHeight) {
            job.endPage();
            newPage();
            row = height;
        }
        int width = gtf::runsWidth(m, runs);
        int x = l.align == 2 ? pageWidth - width : l.align == 1 ? (pageWidth - width) / 2 : 0;
        int baseline = row - height + gtf::runsAscent(m, runs);
        size_t column = 0;
        for (const gtf::Run& r : runs) {
            gdi::Selection font(m.dc, reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r.font)));
            SetTextColor(m.dc, static_cast<COLORREF>(r.colour));
            std::wstring w = wideFromAnsi(r.text);
            TextOutW(m.dc, x + gtf::runsWidth(m, runs, column), baseline, w.c_str(), static_cast<int>(w.size()));
            column += r.text.size();
        }
    }
    job.endPage();
}

}  // namespace tfget_print_local
}  // namespace

// Print(): a job "Notes"; without a device context "Printer not ready!" and nothing printed.
Value printEditor(const Value& s) {
    using namespace tfget_print_local;
    NotesJob job;
    if (job.dc()) printLines(job, fgetModel(s).editor);
    return Value();
}

}  // namespace win
