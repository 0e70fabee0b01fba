// Console output: ?, ??, QOUT, QQOUT, DEVPOS, DEVOUT, DEVOUTPICT, OUTSTD, OUTERR, the printer
// position and TONE.
//
// QOUT writes CR LF and then its values separated by one blank; QQOUT writes the values
// without the line break. Each goes to the screen, printer and alternate file as the SET
// state says (output.h). Values appear as ? shows them: numbers in their width, dates by
// SET DATE, logicals .T./.F., NIL as NIL.
#include <cctype>
#include <cstdio>
#include <string>

#include "runtime/lib/console.h"
#include "runtime/lib/ioargs.h"
#include "runtime/lib/output.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/textscreen.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

ConsoleOutput& output() { return consoleOutput(); }

std::string joinedValues(std::span<const Value> values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ' ';
        text += valueText(values[i].deref());
    }
    return text;
}

std::string joinedArgs(const Frame& f) {
    return joinedValues(std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
}

int position(int64_t n) { return n < 0 ? 0 : (n > 65535 ? 65535 : static_cast<int>(n)); }
int position(const Value& v) { return position(v.asInt64()); }

Value fnQOut(Frame& f) {
    lib::qOut(std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
    return Value();
}

Value fnQQOut(Frame& f) {
    output().out(joinedArgs(f));
    return Value();
}

// With SET DEVICE TO PRINTER the device output goes to the printer, else to the screen.
bool deviceIsScreen() {
    std::string head = runtime().settings.device.substr(0, 5);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head != "PRINT";
}

// The device output: on the screen its cells too, in the colour given or the standard one.
void deviceOut(const std::string& text, const Value& color) {
    if (deviceIsScreen()) screenPaint(text, color);
    output().devOut(text);
}

// DEVOUT(value [, colour]): the value at the device position.
Value fnDevOut(Frame& f) {
    if (!ioargs::optString(f, 2)) return ioargs::argumentError(f);
    lib::devOut(f.arg(1), f.arg(2));
    return Value();
}

// DEVOUTPICT(value, picture [, colour]): DEVOUT of the value formatted by the picture.
Value fnDevOutPict(Frame& f) {
    const Value& v = f.arg(1);
    bool formattable = v.isString() || v.isNumber() || v.isDate() || v.isDateTime() || v.isLogical();
    if (!formattable || !f.arg(2).isString() || !ioargs::optString(f, 3)) return ioargs::argumentError(f);
    deviceOut(picture::format(v, f.arg(2).str()), f.arg(3));
    return Value();
}

// OUTSTD(values...) and OUTERR(values...): the values, separated by one blank, straight to
// the process's standard output or error, whatever the SET state and the screen sink.
template <int Stream>
Value writeStandard(Frame& f) {
    std::string text = joinedArgs(f);
    std::FILE* to = Stream == 1 ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
    return Value();
}

// DEVPOS(row, col): moves the screen cursor or, with SET DEVICE TO PRINTER, the print head.
Value fnDevPos(Frame& f) {
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return ioargs::argumentError(f);
    lib::devPos(f.arg(1).asInt64(), f.arg(2).asInt64());
    return Value();
}

Value fnPRow(Frame&) { return Value::integer(output().prow); }

Value fnPCol(Frame&) { return Value::integer(output().pcol); }

// SETPRC(row, col): tells where the print head is without moving it.
Value fnSetPrc(Frame& f) {
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return ioargs::argumentError(f);
    output().prow = position(f.arg(1));
    output().pcol = position(f.arg(2));
    return Value();
}

Value fnEject(Frame&) {
    output().eject();
    return Value();
}

// TONE(frequency, duration in 1/18 s): to the tone hook; silent natively.
Value fnTone(Frame& f) {
    if (!ioargs::optNumber(f, 1) || !ioargs::optNumber(f, 2)) return ioargs::argumentError(f);
    lib::tone(f.arg(1).asDouble(), f.arg(2).asDouble());
    return Value();
}

}  // namespace

void lib::qOut(std::span<const Value> values) {
    output().newLine();
    output().out(joinedValues(values));
}

void lib::devOut(const Value& v, const Value& color) { deviceOut(valueText(v), color); }

void lib::devPos(int64_t row, int64_t col) { output().devPos(position(row), position(col)); }

void lib::tone(double frequency, double duration) {
    if (output().toneSink) output().toneSink(frequency, duration);
}

void registerOutputFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"QOUT", fnQOut}, {"QQOUT", fnQQOut}, {"DEVOUT", fnDevOut}, {"DEVPOS", fnDevPos}, {"DEVOUTPICT", fnDevOutPict},
        {"OUTSTD", writeStandard<1>}, {"OUTERR", writeStandard<2>}, {"PROW", fnPRow}, {"PCOL", fnPCol},
        {"SETPRC", fnSetPrc}, {"__EJECT", fnEject}, {"TONE", fnTone},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
