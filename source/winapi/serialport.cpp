// One serial port with bounded waits (serialport.h).
#include "source/winapi/serialport.h"

#include "source/winapi/wintext.h"

namespace win {

namespace {

constexpr DWORD kInQueue = 32768, kOutQueue = 9216;
constexpr DWORD kReadInterval = 15, kPerByte = 1, kTotalConstant = 250;
constexpr int kBaud = 1, kParity = 2, kDataBits = 3, kStopBits = 4, kLastSetting = 4;
constexpr int kRenamedOpen = 6, kNotOpen = 7, kCannotOpen = 8, kWrite = 9, kRead = 10, kClose = 11,
              kBuffers = 17, kQueueStatus = 18;

// The device name CreateFile takes: "COM5" as "\\.\COM5" (so ports past 9 open too).
std::wstring deviceName(const std::string& name) {
    std::wstring wide = wideFromAnsi(name);
    return wide.starts_with(L"\\\\.\\") ? wide : L"\\\\.\\" + wide;
}

BYTE parityCode(int parity) {
    switch (parity) {
        case 1: return ODDPARITY;
        case 2: return MARKPARITY;
        case 3: return EVENPARITY;
        default: return NOPARITY;
    }
}

BYTE stopBitsCode(int stopBits) {
    return stopBits == 1 ? ONESTOPBIT : stopBits == 2 ? TWOSTOPBITS : ONE5STOPBITS;
}

// The first setting (in the order of their refusal numbers) that `wanted` changes.
int firstChanged(const DCB& now, const DCB& wanted) {
    if (now.BaudRate != wanted.BaudRate) return kBaud;
    if (now.Parity != wanted.Parity || now.fParity != wanted.fParity) return kParity;
    if (now.ByteSize != wanted.ByteSize) return kDataBits;
    return now.StopBits != wanted.StopBits ? kStopBits : kBaud;
}

}  // namespace

void putSetting(DCB& dcb, const SerialSettings& s, int which) {
    switch (which) {
        case kBaud: dcb.BaudRate = s.baud; break;
        case kParity:
            dcb.Parity = parityCode(s.parity);
            dcb.fParity = dcb.Parity != NOPARITY;
            break;
        case kDataBits: dcb.ByteSize = static_cast<BYTE>(s.dataBits); break;
        case kStopBits: dcb.StopBits = stopBitsCode(s.stopBits); break;
        default: break;
    }
}

DCB withSettings(DCB dcb, const SerialSettings& s) {
    for (int which = kBaud; which <= kLastSetting; ++which) putSetting(dcb, s, which);
    return dcb;
}

bool SerialPort::fail(int number) {
    error_ = {number, GetLastError()};
    return false;
}

bool SerialPort::setName(const std::string& name) {
    if (isOpen()) return fail(kRenamedOpen);
    name_ = name;
    return true;
}

bool SerialPort::open() {
    if (isOpen()) return true;
    error_ = {};
    handle_ = CreateFileW(deviceName(name_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!isOpen()) return fail(kCannotOpen);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    bool ok = GetCommState(handle_, &dcb) || fail(kCannotOpen);
    // All four in one call: some devices refuse a step between two valid states.
    DCB wanted = withSettings(dcb, settings_);
    ok = ok && (SetCommState(handle_, &wanted) || fail(firstChanged(dcb, wanted)));
    COMMTIMEOUTS t{kReadInterval, kPerByte, kTotalConstant, kPerByte, kTotalConstant};
    ok = ok && ((SetupComm(handle_, kInQueue, kOutQueue) && SetCommTimeouts(handle_, &t)) || fail(kBuffers));
    if (!ok) {
        SerialError refused = error_;
        close();
        error_ = refused;
    }
    return ok;
}

bool SerialPort::close() {
    if (!isOpen()) return true;
    HANDLE h = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) || fail(kClose);
}

bool SerialPort::read(size_t n, std::string& out) {
    out.clear();
    if (!isOpen()) return fail(kNotOpen);
    out.resize(n);
    DWORD got = 0;
    if (!ReadFile(handle_, out.data(), static_cast<DWORD>(n), &got, nullptr)) {
        out.clear();
        return fail(kRead);
    }
    out.resize(got);
    return true;
}

bool SerialPort::write(const std::string& bytes) {
    if (!isOpen()) return fail(kNotOpen);
    DWORD put = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) return fail(kWrite);
    return put == bytes.size() || fail(kWrite);
}

bool SerialPort::waiting(DWORD& out) {
    out = 0;
    if (!isOpen()) return fail(kNotOpen);
    COMSTAT status{};
    DWORD errors = 0;
    if (!ClearCommError(handle_, &errors, &status)) return fail(kQueueStatus);
    out = status.cbInQue;
    return true;
}

}  // namespace win
