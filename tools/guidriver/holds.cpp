// Holds on table files between two processes of one wine prefix.
#include "tools/guidriver/holds.h"

#include <windows.h>

#include <map>
#include <string>

#include "runtime/tables/lockproto.h"
#include "tools/guidriver/windows.h"

namespace guidriver {

namespace {

namespace lockproto = rt::tables::lockproto;

// The files held by this driver, by the name the command gave; each closed when let go or at
// the driver's end (closing a handle lets its locks go).
class Holds {
public:
    // Runs when the static object is destroyed at normal exit, so holds that were never released
    // end there.
    ~Holds() {
        for (const auto& [name, h] : held_) CloseHandle(h);
    }
    std::map<std::string, HANDLE>& all() { return held_; }

private:
    // Owns the open handles: a handle leaves the map only after it has been closed. The key is the
    // name exactly as typed, so release must spell it the same way as hold did.
    std::map<std::string, HANDLE> held_;
};

Holds& holds() {
    static Holds h;
    return h;
}

// Takes an exclusive lock on `len` bytes from `at`, or returns false at once when another handle
// has any of them locked. The 64-bit values are split into two halves: offset 0x100000005 becomes
// Offset 5 and OffsetHigh 1.
bool lockRange(HANDLE h, int64_t at, int64_t len) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(at & 0xFFFFFFFF);
    o.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(at) >> 32);
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, static_cast<DWORD>(len & 0xFFFFFFFF),
                      static_cast<DWORD>(static_cast<uint64_t>(len) >> 32), &o) != 0;
}

}  // namespace

Answer hold(const Command& cmd) {
    auto file = cmd.option("file");
    auto record = cmd.number("record", -1);
    if (!file || file->empty()) return {false, "hold lleva file=<tabla> [record=N]"};
    if (!record) return {false, "record=N lleva un número"};
    // A second hold would overwrite the stored handle, which could then no longer be closed
    // through the map.
    if (holds().all().count(*file)) return {false, quoted(*file) + " ya está retenido"};
    HANDLE h = CreateFileW(wide(*file).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {false, "no se pudo abrir " + quoted(*file) + " (error " + std::to_string(GetLastError()) + ")"};
    // Without record= the value is -1, which counts as locked with no lock taken: the file is just
    // held open.
    bool locked = *record < 0 || (*record == 0 ? lockRange(h, lockproto::kFileLock, lockproto::kFileLockSpan)
                                               : lockRange(h, lockproto::recordByte(*record), 1));
    if (!locked) {
        // The handle is not in the map yet, so it has to be closed here.
        CloseHandle(h);
        return {false, "no se pudo bloquear " + quoted(*file) + " (registro " + std::to_string(*record) + ")"};
    }
    holds().all()[*file] = h;
    return {true, quoted(*file)};
}

Answer release(const Command& cmd) {
    auto file = cmd.option("file");
    auto it = file ? holds().all().find(*file) : holds().all().end();
    if (it == holds().all().end()) return {false, "release lleva file=<tabla retenida>"};
    // Closed before the erase, which makes the iterator invalid.
    CloseHandle(it->second);
    holds().all().erase(it);
    return {true, quoted(*file)};
}

}  // namespace guidriver
