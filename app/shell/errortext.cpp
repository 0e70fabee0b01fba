// The error handler's diagnostic text.
#include "app/shell/errortext.h"

#include <cstdio>
#include <fstream>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "runtime/classes.h"
#include "runtime/heap.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/valuetext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;

// Builds the plain-text diagnosis of a run-time error in two steps. startReport turns the error
// object into a one-line name and gathers the application, call and system sections;
// completeReport then fills the rest with variables, table drivers, work areas, classes and
// memory. Both steps walk the live call stack from stackFrom, so they must run while the failing
// code's frames still exist. Each section of the second step runs under guarded, so a run-time
// error in one still leaves the others to be written.
constexpr const char* kEol = "\r\n";
// Both stack loops count n from 2 whatever stackFrom is, so they visit at most 72 levels; with
// stackFrom 5 the last one is level 76. Unnamed frames are not listed but use up the count too.
constexpr int kLastCallLevel = 73;   // levels 2 .. 73 are listed

// Right-aligns n with blanks. The width is a minimum: 7 at width 3 gives two blanks and "7", while
// 1234 at width 3 keeps its four digits and pushes the rest of the line right.
std::string padNum(int64_t n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*lld", width, static_cast<long long>(n));
    return buf;
}

std::string title(const std::string& t, char underline) { return t + kEol + std::string(t.size(), underline) + kEol; }

// Opening at the end makes the read position equal to the size in bytes. A file that cannot be
// opened counts as 0, so the report goes on.
int64_t fileSize(const std::string& native) {
    std::ifstream f(native, std::ios::binary | std::ios::ate);
    return f ? static_cast<int64_t>(f.tellg()) : 0;
}

std::string transform(int64_t n, const char* picture) {
    return rt::picture::format(Value::integer(n), picture);
}

std::string charText(const Value& v) {
    return rt::lib::valueAsChar(v);
}

// Gives an empty value when no function of that name is defined, instead of calling it and raising
// a second error inside the error handler.
Value callArg(std::string_view name, std::initializer_list<Value> args = {}) {
    return isDefined(name) ? rt::runtime().call(name, args) : Value();
}

// Strings are quoted so that blanks at their ends show. Objects and arrays are summed up by class
// name or length rather than by content, which keeps each variable to one entry: a three-element
// array shows as "Len:    3".
std::string shownValue(const Value& value) {
    const Value& v = value.deref();
    if (v.isString()) return "\"" + v.str() + "\"";
    if (v.isObject()) return "Class: " + rt::className(v);
    if (v.isArray()) return "Len: " + padNum(static_cast<int64_t>(v.arr()->size()), 4);
    return charText(v);
}

std::string variablesSection(int stackFrom) {
    std::string t = title("Variables en uso", '=') + "   Programa      Tipo   Valor" + kEol +
                    "   ===========   ====   ==========================" + kEol;
    rt::Runtime& r = rt::runtime();
    for (int level = stackFrom, n = 2; n <= kLastCallLevel; ++level, ++n) {
        rt::Frame* fr = r.frameAt(level);
        if (!fr) break;
        if (fr->name.empty()) continue;
        t += "   " + std::string(fr->name) + kEol;
        // Slots are numbered from 1 with the parameters first and the locals after them. The
        // printed number restarts for the locals: with 2 parameters, slot 3 is listed as Local 1.
        for (int i = 1; i <= fr->nParams + fr->nLocals; ++i) {
            bool param = i <= fr->nParams;
            const Value& v = fr->slot(i).deref();
            t += std::string(param ? "     Param " : "     Local ") + padNum(param ? i : i - fr->nParams, 3) +
                 ":    " + std::string(1, v.typeLetter()) + "    " + shownValue(v) + kEol;
        }
    }
    return t;
}

std::string driversSection() {
    std::string t = title("Linked RDDs", '=');
    Value list = callArg("RDDLIST");
    // Without an RDDLIST function, or when its answer is not an array, the section is just its
    // title.
    if (rt::ArrayData* a = list.arr())
        for (const Value& v : a->items) t += "   " + charText(v) + kEol;
    return t;
}

// The work areas.
std::string areasSection() {
    std::string t = title("Ficheros en uso", '=');
    const int current = Table::current().area();
    for (int area = 1; area <= 255; ++area) {
        const Table a(area);
        std::string alias = a.alias();
        if (alias.empty()) continue;
        // Padding takes the larger of the two sizes, because a plain resize to 15 would cut a
        // longer alias. The index keys below are padded to 35 in the same way.
        std::string padded = alias;
        padded.resize(std::max<size_t>(padded.size(), 15), ' ');
        t += padNum(area, 3) + ": " + (area == current ? "=> " : "   ") + padded + std::string(20, ' ') +
             "RddName: " + charText(Value::string(rt::tables::WorkArea::kDriverName)) + kEol;
        t += std::string("     RecNo    RecCount    BOF   EOF") + kEol + "     " + transform(a.recNo(), "99999") +
             "    " + transform(a.recCount(), "99999") + "      " + charText(Value::logical(a.bof())) + "   " +
             charText(Value::logical(a.eof())) + kEol;
        t += "     Indices in uso" + std::string(23, ' ') + "TagName" + kEol;
        int order = a.currentOrder();
        for (int i = 1; i <= 15; ++i) {
            std::string key = a.orderKey(i);
            if (key.empty()) continue;
            key.resize(std::max<size_t>(key.size(), 35), ' ');
            t += std::string(8, ' ') + (i == order ? "=> " : "   ") + key + a.orderName(i) + kEol;
        }
        t += std::string("     Relaciones en uso") + kEol;
        for (int i = 1; i <= 8; ++i) {
            std::string rel = a.relation(i);
            if (rel.empty()) continue;
            // The relation gives its target as an area number; wrapping it in a Table turns it
            // into the alias the reader knows from the list above.
            t += std::string(8, ' ') + std::to_string(i) + ": TO " + rel + " INTO " + Table(a.relationChild(i)).alias() +
                 kEol;
        }
    }
    return t;
}

std::string classesSection() {
    std::string t = std::string("Clases en uso:") + kEol;
    int n = 0;
    for (const rt::ClassDef* c : rt::runtime().classes.all()) t += "   " + padNum(++n, 3) + " " + c->name + kEol;
    return t;
}

std::string memorySection() {
    rt::MemoryStats& m = rt::memoryStats();
    // The static figure is the size of the Runtime object alone; the other two come from the
    // runtime's own memory counters, not from the operating system.
    return title(rt::uiText<u8"Análisis de Memoria">, '=') + rt::uiText<u8"   Datos estáticos: "> + std::to_string(sizeof(rt::Runtime)) +
           " bytes" + kEol + rt::uiText<u8"   Memoria dinámica en uso: "> + std::to_string(m.inUse) + " bytes" + kEol +
           rt::uiText<u8"   Memoria dinámica máxima: "> + std::to_string(m.highest) + " bytes" + kEol;
}

// A section that fails half-way keeps what it had: the log is written whatever happens.
std::string guarded(std::string (*section)(int), int arg) {
    // While this scope lives, a run-time error in the section ends in a BreakSignal caught below,
    // instead of entering the error handler again.
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        return section(arg);
    } catch (rt::BreakSignal&) {
        // The text gathered so far was local to the section and is gone with it, so the report
        // gets only the line break that completeReport puts before it.
        return std::string();
    }
}

}  // namespace

std::string errorMessage(const rt::ErrorInfo& e) {
    std::string text;
    // An operating system code takes the place of the severity word. For example, code 2,
    // subsystem "DBF", subcode 1001, description "Open error" and file "A.DBF" give "(DOS Error 2)
    // DBF/1001  Open error: A.DBF".
    if (e.osCode != 0) text = "(DOS Error " + std::to_string(e.osCode) + ") ";
    else text = e.severity > 1 ? "Error " : rt::uiText<u8"Atención ">;
    text += e.subsystem.empty() ? "???" : e.subsystem;
    text += e.subCode ? "/" + std::to_string(e.subCode) : std::string("/???");
    text += "  " + e.description;
    // The operation is shown only when there is no file name, never both.
    if (!e.fileName.empty()) text += ": " + e.fileName;
    else if (!e.operation.empty()) text += ": " + e.operation;
    return text;
}

ErrorReport startReport(const Value& err, int stackFrom) {
    rt::ErrorInfo info = rt::errorInfo(err);
    ErrorReport r;
    r.name = errorMessage(info);
    // The clock is read once, so the date and the time printed below belong to the same moment
    // even around midnight.
    rt::lib::LocalNow now = rt::lib::localNow();
    std::string exe = rt::process::executablePath();
    std::string& a = r.application;
    a = title(rt::uiText<u8"Aplicación:">, '=');
    a += "   Path y nombre: " + exe + kEol;
    a += "   Tam.: " + transform(fileSize(exe), "9,999,999") + " bytes" + kEol;
    a += rt::uiText<u8"   Máximo de ficheros abiertos: ( SetHandleCount() ) "> + padNum(rt::process::openFileLimit(), 3) + kEol;
    a += rt::uiText<u8"   Error ocurrido el día: "> + rt::dateText(now.julian) + ", a la hora: " +
         rt::lib::timeText(now.msOfDay, false) + kEol;
    a += "   Nombre del error: " + r.name + kEol;
    if (!info.args.empty()) {
        a += std::string("   Args:") + kEol;
        for (size_t i = 0; i < info.args.size(); ++i) {
            const Value& v = info.args[i].deref();
            a += "     [" + padNum(static_cast<int64_t>(i + 1), 4) + "] = " + std::string(1, v.typeLetter()) + "   " +
                 charText(v) + kEol;
        }
    }

    // The calls, from the failing code outwards; a script line when the runner is running one.
    int64_t scriptLine = 0;
    Value runner = var("OAPEJEC");
    if (runner.isObject()) scriptLine = sel::nLinEjec(runner).asInt64();
    rt::Runtime& rtm = rt::runtime();
    for (int level = stackFrom, n = 2; n <= kLastCallLevel; ++level, ++n) {
        rt::Frame* fr = rtm.frameAt(level);
        if (!fr) break;
        if (fr->name.empty()) continue;
        std::string line = "   Llamado por " + std::string(fr->name) + "(" + std::to_string(fr->line) + ")";
        // Frames whose name contains EJECUTAR also get the script's name from G_REP and its line,
        // since the frame's own line is a position in the program, not in the script.
        if (scriptLine > 0 && fr->name.find("EJECUTAR") != std::string_view::npos)
            line += "  : " + charText(pub::G_REP.get()) + " - Lin.: " + std::to_string(scriptLine);
        r.calls.push_back(line);
    }
    r.callsSection = std::string(kEol) + title("Llamadas a funciones", '=');
    for (const std::string& line : r.calls) r.callsSection += line + kEol;

    rt::process::MachineFacts s = rt::process::machineFacts();
    std::string& y = r.system;
    y = std::string(kEol) + title("Sistema", '=');
    y += "   CPU tipo: " + s.cpu + kEol;
    // Both figures are whole-number divisions of the byte count: 8589934592 bytes print as 8388608
    // (8192 megas).
    y += "   Memoria: " + std::to_string(s.memoryBytes / 1024) + " (" + std::to_string(s.memoryBytes / (1024 * 1024)) +
         " megas)" + kEol;
    // These percentages are fixed text, not measurements, and so is the count of one running
    // application below, which lists just this program.
    y += std::string("   Recursos libres .....: % 100") + kEol + "        GDI  recursos ..: % 100" + kEol +
         "        Usuarios recurs.: % 100" + kEol;
    y += "   Version de Windows y MS-Dos: " + s.version + kEol;
    y += std::string("   Total de aplicaciones WIN ejecutandose: 1") + kEol + "   " + padNum(1, 3) + " " + exe + kEol;
    return r;
}

void completeReport(ErrorReport& r, int stackFrom) {
    // Assigns where the lines below append, so a second call replaces the earlier sections instead
    // of doubling them. Use the stackFrom that fits the stack at this moment, or the variables
    // will not match the calls listed by startReport.
    r.rest = std::string(kEol) + guarded(variablesSection, stackFrom);
    // The lambda adapts a section without parameters to the signature guarded expects; the 0 is
    // ignored.
    r.rest += kEol + guarded([](int) { return driversSection(); }, 0);
    r.rest += kEol + guarded([](int) { return areasSection(); }, 0);
    r.rest += kEol + guarded([](int) { return classesSection(); }, 0);
    r.rest += kEol + guarded([](int) { return memorySection(); }, 0);
}

}  // namespace app
