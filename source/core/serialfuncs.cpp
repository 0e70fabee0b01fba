// The serial port's functions callable by name: INIT_PORT, UNINT_PORT, INCHR, OUTCHR,
// INBUFSIZE. One port serves the whole program; its failures answer false, "" or 0.
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/winapi/serialport.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// The program's port and the number INIT_PORT was last given.
struct PortHolder {
    SerialPort port;
    int64_t value = 0;
};

PortHolder& holder() {
    static PortHolder h;
    return h;
}

// INIT_PORT(cPort, nBaud, nDataBits, nParity, nStopBits, nValue): true when the port opened
// with every setting accepted; a refused setting leaves it closed.
Value fnInitPort(Frame& f) {
    PortHolder& h = holder();
    h.port.close();
    SerialSettings s;
    s.baud = static_cast<DWORD>(rt::lib::intOr(f, 2, s.baud));
    s.dataBits = static_cast<int>(rt::lib::intOr(f, 3, s.dataBits));
    s.parity = static_cast<int>(rt::lib::intOr(f, 4, s.parity));
    s.stopBits = static_cast<int>(rt::lib::intOr(f, 5, s.stopBits));
    h.port.setSettings(s);
    h.value = rt::lib::intOr(f, 6, 0);
    return Value::logical(h.port.setName(rt::lib::textOr(f, 1, "COM1")) && h.port.open());
}

Value fnUnintPort(Frame&) {
    holder().port.close();
    return Value();
}

// INCHR(n): what arrives within the read time-out, up to n bytes.
Value fnInChr(Frame& f) {
    std::string got;
    int64_t n = rt::lib::intOr(f, 1, 1);
    if (n > 0) holder().port.read(static_cast<size_t>(n), got);
    return Value::string(std::move(got));
}

Value fnOutChr(Frame& f) { return Value::logical(holder().port.write(rt::lib::textOr(f, 1))); }

Value fnInBufSize(Frame&) {
    DWORD n = 0;
    holder().port.waiting(n);
    return Value::integer(n);
}

}  // namespace

void registerSerialFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"INIT_PORT", fnInitPort}, {"UNINT_PORT", fnUnintPort}, {"INCHR", fnInChr},
        {"OUTCHR", fnOutChr},      {"INBUFSIZE", fnInBufSize},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
