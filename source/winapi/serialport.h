// One serial port: opened by name, configured, read and written with bounded waits. Every
// failure is a port error (a number and the system's code) kept in lastError(); nothing throws.
//
// Opening takes the device for reading and writing, exclusively, reads its settings, puts in
// the port's own (baud rate, data bits, parity, stop bits) and applies them, asks for queues of
// 32,768 and 9,216 bytes and sets the time-outs: 15 ms between bytes read, a read and a write
// in at most 1 ms per byte + 250 ms. A failure after the device opened closes it again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace win {

struct SerialSettings {
    DWORD baud = 9600;
    int dataBits = 8;
    int parity = 0;     // 0 none, 1 odd, 2 mark, 3 even
    int stopBits = 1;   // 1 one, 2 two, any other one and a half
};

// One of the port's settings put into the device's own: 1 baud rate, 2 parity, 3 data bits,
// 4 stop bits (the numbers of their refusals); withSettings puts in all four, which opening
// applies in one call.
void putSetting(DCB& dcb, const SerialSettings& s, int which);
DCB withSettings(DCB dcb, const SerialSettings& s);

struct SerialError {
    // 1 to 4 a refused setting (baud rate, parity, data bits, stop bits), 6 renamed while
    // open, 7 not open, 8 cannot open, 9 write, 10 read, 11 close, 12 purge, 17 buffers or
    // time-outs, 18 queue status.
    int number = 0;
    DWORD systemCode = 0;
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    bool setName(const std::string& name);
    void setSettings(const SerialSettings& s) { settings_ = s; }
    bool open();
    bool close();
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Up to n bytes, waiting at most the read time-out.
    bool read(size_t n, std::string& out);
    // All the bytes, or a failure (a write cut short by the time-out fails too).
    bool write(const std::string& bytes);
    // Bytes waiting in the input queue; false when they cannot be known.
    bool waiting(DWORD& out);
    const SerialError& lastError() const { return error_; }

private:
    bool fail(int number);
    std::string name_ = "COM1";
    SerialSettings settings_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    SerialError error_;
};

}  // namespace win
