// The start-up module's small functions callable by name.
#include "app/shell/startfuncs.h"

#include <algorithm>
#include <cctype>

#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/mainframe.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "runtime/compat.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/console.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/memoryfigures.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"
#include "app/shell/windowlibrary.h"

namespace app {

namespace {

using rt::Value;

// Offers scripts a set of small functions, found by name through the table that
// registerStartFunctions hands to the runtime. The wrappers read their arguments from the frame
// and return an rt::Value; several leave the work to plain functions that C++ can call too. The
// help settings, the memory source and SRCUR's cursor position live in function statics, so they
// last between calls and are shared by all callers. Window work is skipped while
// ui::windowLibrary() gives null.
constexpr int64_t kSixteenBitKilobytes = 65535;   // the most an old MEMORY() figure held

// Returns a reference so that setMemoryStatusSource can assign through the call. As a local
// static, the pointer is ready whatever the order of start-up.
MemoryStatusSource& statusSource() {
    static MemoryStatusSource source = nullptr;
    return source;
}

std::string asciiUpper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented bytes have where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

using rt::lib::textOf;

Value fnCopip(rt::Frame& f) {
    // An argument that is missing or not a number means field 1.
    typeAheadField(f.arg(1).isNumber() ? f.arg(1).asInt64() : 1);
    return Value();
}

// SRCUR(n): 0 remembers the text cursor; otherwise an empty label is shown there.
Value fnSrCur(rt::Frame& f) {
    // Until a call with 0 stores a position, the label goes to row 0, column 0.
    static int64_t row = 0, col = 0;
    if (f.arg(1).asInt64() == 0) {
        row = rt::consoleOutput().row;
        col = rt::consoleOutput().col;
    } else {
        rt::lib::devPos(row, col);
        rt::lib::devOut(Value::string(""));
    }
    return Value();
}

// DEFOTR(): the caller's XNOMBRE (30 blanks), XCAMINO and XCOMANDO (50 blanks).
Value fnDefOtr(rt::Frame&) {
    pub::XNOMBRE.setInCaller(Value::string(std::string(30, ' ')));
    pub::XCAMINO.setInCaller(Value::string(std::string(50, ' ')));
    pub::XCOMANDO.setInCaller(Value::string(std::string(50, ' ')));
    return Value();
}

// BLOQUE(expression, params) and BLK: the code block of the expression.
Value fnBloque(rt::Frame& f) {
    return rt::evalText(blockText(textOf(f.arg(1)), textOf(f.arg(2))));
}

// CUR_ON(): the caret shown, HAYCUR .T.
Value fnCurOn(rt::Frame&) {
    rt::lib::setCursorShape(1);
    pub::HAYCUR.set(Value::logical(true));
    return Value::integer(0);
}

// Without an array the list stays empty and the answer is a single blank.
Value fnHazSub(rt::Frame& f) {
    std::vector<std::string> items;
    if (const rt::ArrayData* a = f.arg(1).arr())
        for (const Value& v : a->items) items.push_back(textOf(v.deref()));
    return Value::string(joinWithBlanks(items));
}

Value fnEsImagen(rt::Frame& f) { return Value::logical(matchesMask(textOf(f.arg(1)), textOf(f.arg(2)))); }

// BROWSELX(): the library's own browse of the current table.
Value fnBrowseLx(rt::Frame&) {
    // Absent: only a script gives the general browse; the operator is told it is missing.
    if (!callIfDefined("BROWSE")) alert(rt::uiText<u8"La consulta general de tablas no está disponible en esta versión.">);
    return Value();
}

Value fnGetSysFont(rt::Frame&) { return Value::string("Ms Sans Serif"); }

// SETHELPFILE(file, title): the previous file.
Value fnSetHelpFile(rt::Frame& f) {
    HelpFile& h = helpFile();
    // Copied before the assignment below, because h refers to the shared settings.
    std::string previous = h.file;
    if (f.arg(1).isString()) h.file = f.arg(1).str();
    // An omitted title is replaced by this default, whereas an omitted file keeps its current
    // value. A call made just to read the file name therefore still changes the title.
    h.title = f.arg(2).isString() ? f.arg(2).str() : std::string("CHM Kestrune Help");
    return Value::string(previous);
}

Value fnSetHelpTopic(rt::Frame& f) {
    HelpFile& h = helpFile();
    std::string previous = h.topic;
    h.topic = textOf(f.arg(1));
    return Value::string(previous);
}

// HELPINDEX(file, title): a help window of that title is closed, then the file opened by the
// system's help viewer over the active window.
Value fnHelpIndex(rt::Frame& f) {
    const HelpFile& h = helpFile();
    // The arguments hold for this call only; the shared help settings are not changed.
    std::string file = f.arg(1).isString() ? f.arg(1).str() : h.file;
    std::string title = f.arg(2).isString() ? f.arg(2).str() : h.title;
    ui::WindowLibrary* windows = ui::windowLibrary();
    if (!windows) return Value();
    windows->closeTopWindow(title);
    windows->shellExecute(windows->activeWindow(), "open", "HH.EXE", "ms-its:" + file, "", 1);
    return Value();
}

// FINDWND(text): the first top-level window whose title holds the text, whatever the case.
Value windowTitled(const std::string& title) {
    ui::WindowLibrary* windows = ui::windowLibrary();
    if (!windows) return Value();
    const std::string wanted = asciiUpper(title);
    // Both sides are upper-cased, so case does not matter. An empty text is found in any title, so
    // it would match the first window offered.
    return windows->firstTopWindow([&](const std::string& each) { return asciiUpper(each).find(wanted) != std::string::npos; });
}

Value fnFindWnd(rt::Frame& f) { return windowTitled(textOf(f.arg(1))); }

Value fnShowApplication(rt::Frame&) {
    showRunningInstance();
    return Value();
}

// CHECKMIMEMORIA() (F5): the current alias with Ctrl held, else the memory figures; then the
// free memory is given back.
Value fnCheckMiMemoria(rt::Frame&) {
    constexpr int kControl = 0x11;   // VK_CONTROL
    ui::WindowLibrary* windows = ui::windowLibrary();
    const bool control = windows && windows->keyDown(kControl);
    if (control) {
        std::string alias = rt::tables::current::alias();
        msgInfo("Alias actual:  " + alias, "Alias");
    } else {
        // With no source installed the status is all zeros, and so are the figures derived from
        // it.
        MemoryStatus s = statusSource() ? statusSource()() : MemoryStatus{};
        std::string report = memoryReport(rt::memUsed(), rt::memMax(), rt::freeSystemResources(0), fitMemory(s));
        msgInfo(report, "Memoria");
    }
    // Runs after either box, so the figures shown are those from before the memory was given back.
    rt::memory(-1);
    return Value();
}

// PRUEBAMEMORIA(): memory in use and its peak before and after a full collection.
Value fnPruebaMemoria(rt::Frame&) {
    auto line = [](const char* when) {
        return std::string(when) + "  Asignada: " + std::to_string(rt::memory(1001)) +
               "  Pico: " + std::to_string(rt::memory(1002));
    };
    // Must be built before the collection below, since the line reads the counters at the moment
    // it is made.
    std::string before = line("Antes:  ");
    rt::memory(-1);
    std::string after = line(rt::uiText<u8"Después:">);
    alertCourier(before + ";" + after);
    return Value();
}

}  // namespace

// Blank items are skipped, but the others are added untrimmed: {"A", "  ", "B"} gives " A B ".
// With blanks on both sides, a search for " A " also finds the first and last items.
std::string joinWithBlanks(const std::vector<std::string>& items) {
    std::string out = " ";
    for (const std::string& s : items)
        if (!rt::lib::trimmed(s).empty()) out += s + " ";
    return out;
}

// The mask "A?C" matches "ABC" but neither "ABCD" nor "abc". A "?" is special only in the mask,
// and two blank texts match.
bool matchesMask(const std::string& mask, const std::string& text) {
    std::string m = rt::lib::trimmed(mask), t = rt::lib::trimmed(text);
    if (m.size() != t.size()) return false;
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i] != '?' && m[i] != t[i]) return false;
    return true;
}

// The expression " x + 1 " with params "x" gives "{|x|x + 1}"; the params go in as they come.
std::string blockText(const std::string& expression, const std::string& params) {
    return "{|" + params + "|" + rt::lib::trimmed(expression) + "}";
}

HelpFile& helpFile() {
    static HelpFile h;
    return h;
}

MemoryFigures fitMemory(const MemoryStatus& s) {
    // The limit is applied while the value is still unsigned: 10 MB gives 10240, while 8 GB would
    // be 8388608 and becomes 65535.
    auto kb = [](uint64_t bytes) { return static_cast<int64_t>(std::min<uint64_t>(bytes / 1024, kSixteenBitKilobytes)); };
    // The second figure takes the smaller of physical and virtual memory, so it cannot exceed the
    // first.
    return MemoryFigures{kb(s.availablePhysical), kb(std::min(s.availablePhysical, s.availableVirtual)),
                         kb(s.availablePageFile)};
}

std::string memoryReport(int64_t used, int64_t highest, int64_t resources, const MemoryFigures& f) {
    return "MemUsed: " + std::to_string(used) + "\nMemMax : " + std::to_string(highest) +
           "\nResources: " + std::to_string(resources) + "%\nMemory(0): " + std::to_string(f.memory0) +
           "\nMemory(2): " + std::to_string(f.memory2) + rt::uiText<u8"\nEMS(Mín.100): "> + std::to_string(f.ems);
}

void showRunningInstance() {
    Value h = windowTitled(kMainFrameTitle);
    // Nil comes back when there is no window library; it is tested first, so asInt64 is only asked
    // of a real value.
    if (h.isNil() || h.asInt64() == 0) return;
    if (ui::WindowLibrary* windows = ui::windowLibrary()) windows->bringForward(h);
}

void typeAheadField(int64_t n) {
    Value v = rt::tables::current::fieldGet(n);
    std::string typed;
    if (v.isString()) {
        typed = rt::lib::trimmed(v.str());
    } else if (v.isDate() && v.julian() > 0) {
        // The century is dropped: 5 March 2013 is typed as "050313". An empty date fails the test
        // above and types nothing.
        Ymd d = ymdOf(v.julian());
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.d, d.m, d.y % 100);
        typed = buf;
    }
    rt::keyboard().pushText(typed);
}

void setMemoryStatusSource(MemoryStatusSource source) { statusSource() = source; }

void registerStartFunctions() {
    // BLOQUE and BLK share one function. The names tied to rt::answerNil do no work here, but they
    // must stay defined for scripts that call them.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"COPIP", fnCopip},
        {"SRCUR", fnSrCur},
        {"DEFOTR", fnDefOtr},
        {"BLOQUE", fnBloque},
        {"BLK", fnBloque},
        {"CUR_ON", fnCurOn},
        {"HAZ_SUB", fnHazSub},
        {"ES_IMAGEN", fnEsImagen},
        {"BUSOTR", rt::answerNil},
        {"BROWSELX", fnBrowseLx},
        {"GETSYSFONT", fnGetSysFont},
        {"SETHELPFILE", fnSetHelpFile},
        {"SETHELPTOPIC", fnSetHelpTopic},
        {"HELPINDEX", fnHelpIndex},
        {"HELPTOPIC", rt::answerNil},
        {"HELPSEARCH", rt::answerNil},
        {"HELPPOPUP", rt::answerNil},
        {"WINHELP", rt::answerNil},
        {"FINDWND", fnFindWnd},
        {"SHOWAPPLICATION", fnShowApplication},
        {"CHECKMIMEMORIA", fnCheckMiMemoria},
        {"PRUEBAMEMORIA", fnPruebaMemoria},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
