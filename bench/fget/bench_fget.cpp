// A 10,000-line formatted text loaded, paged through and typed into at its top, in the
// formatted-text editor (TFGet, as GTF) against the rich edit control (TRichEdit, the same text
// as RTF), in one run; prints both times and their ratio.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/gtf/gtf.h"
#include "source/win.h"

namespace {

using rt::Value;
using Clock = std::chrono::steady_clock;

// Both editors get the same counts, so each ratio compares equal work.
constexpr int kLines = 10000, kPages = 100, kTyped = 200;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Empties the thread's queue and returns without waiting for more. Each timed span ends with it,
// so the painting still pending is part of the time taken.
void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Two fonts and two colours, a centred line every tenth.
std::string formattedText() {
    gtf::FontEntry arial{"Arial", "-13", "0"}, courier{"Courier New", "-16", "0", true};
    std::string g = gtf::headerText({arial, courier});
    for (int i = 0; i < kLines; ++i) {
        g += gtf::alignCode(i % 10 == 0 ? 1 : 0) + gtf::fontCode(1) + gtf::colourCode(0);
        g += "Empleado " + std::to_string(i) + " devenga ";
        g += gtf::fontCode(2) + gtf::colourCode(255) + "salario";
        // The break goes only between lines: 10,000 lines have 9,999 breaks and no empty line at
        // the end.
        if (i + 1 < kLines) g += "\r\n";
    }
    return g + gtf::kSection;
}

// Makes a block that stores its first argument, if given, and returns the current value either
// way. It shares ownership of the value, which therefore lives as long as the block does.
Value holder(std::shared_ptr<Value> v) {
    return rt::nativeBlock([v](rt::Frame& f) {
        if (f.count() > 0) *v = f.arg(1);
        return *v;
    });
}

struct Times {
    double load = 0, page = 0, type = 0;
};

Times formattedEditor(const Value& window, const std::string& g) {
    Times t;
    std::vector<Value> args(23);
    args[0] = Value::integer(0);
    args[1] = Value::integer(0);
    args[2] = holder(std::make_shared<Value>(Value::string(g)));
    args[3] = window;
    args[4] = Value::integer(500);
    args[5] = Value::integer(300);
    args[11] = Value::logical(true);
    Clock::time_point t0 = Clock::now();
    Value ed = rt::send(rt::runtime().call("TFGET"), "New", std::span<const Value>(args));
    pump();
    t.load = msSince(t0);
    t0 = Clock::now();
    for (int i = 0; i < kPages; ++i) rt::send(ed, "PageDown");
    pump();
    t.page = msSince(t0);
    // Sent before the clock restarts, so the call itself is not charged to typing.
    rt::send(ed, "GoTop");
    t0 = Clock::now();
    for (int i = 0; i < kTyped; ++i) rt::send(ed, "Char", {Value::integer('x')});
    pump();
    t.type = msSince(t0);
    DestroyWindow(win::windowOf(ed));
    return t;
}

// Loading spans both the creation with an empty text and LoadRTF. Paging and typing go straight to
// the window as messages.
Times richEditor(const Value& window, const std::string& rtf) {
    Times t;
    std::vector<Value> args(21);
    args[0] = Value::integer(0);
    args[1] = Value::integer(0);
    args[2] = holder(std::make_shared<Value>(Value::string("")));
    args[3] = window;
    args[4] = Value::integer(500);
    args[5] = Value::integer(300);
    args[7] = Value::logical(true);
    Clock::time_point t0 = Clock::now();
    Value ed = rt::send(rt::runtime().call("TRICHEDIT"), "New", std::span<const Value>(args));
    rt::send(ed, "LoadRTF", {Value::string(rtf)});
    pump();
    t.load = msSince(t0);
    HWND h = win::windowOf(ed);
    t0 = Clock::now();
    for (int i = 0; i < kPages; ++i) {
        SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0);
        // Paints at once whatever the scroll left invalid; otherwise the paints of several pages
        // could merge into one.
        UpdateWindow(h);
    }
    pump();
    t.page = msSince(t0);
    // An empty selection at position 0 puts the caret at the top, so typing inserts there and
    // replaces nothing.
    SendMessageW(h, EM_SETSEL, 0, 0);
    t0 = Clock::now();
    for (int i = 0; i < kTyped; ++i) {
        SendMessageW(h, WM_CHAR, 'x', 0);
        UpdateWindow(h);
    }
    pump();
    t.type = msSince(t0);
    DestroyWindow(h);
    return t;
}

}  // namespace

int main() {
    rt::runtime();
    win::registerWindowLibrary();
    Value w = rt::send(rt::runtime().call("TWINDOW"), "New",
                       {Value::integer(0), Value::integer(0), Value::integer(25), Value::integer(70), Value::string("Texto")});
    // Shown before the editors are created, since children of a hidden window are not painted.
    ShowWindow(win::windowOf(w), SW_SHOW);
    std::string g = formattedText();
    std::string rtf = gtf::toRtf(*gtf::read(g));
    // The initialisers run left to right, so the first editor is destroyed before the second is
    // timed.
    Times ours = formattedEditor(w, g), rich = richEditor(w, rtf);
    std::printf("%d lines           TFGet ms   TRichEdit ms   ratio\n", kLines);
    // A ratio below 1 means TFGet was faster: 50 ms against 100 ms prints 0.50.
    std::printf("load             %10.1f  %13.1f  %6.2f\n", ours.load, rich.load, ours.load / rich.load);
    std::printf("%d pages down   %10.1f  %13.1f  %6.2f\n", kPages, ours.page, rich.page, ours.page / rich.page);
    std::printf("%d typed at top %10.1f  %13.1f  %6.2f\n", kTyped, ours.type, rich.type, ours.type / rich.type);
    DestroyWindow(win::windowOf(w));
    return 0;
}
