// The company semaphore QVSemaph: maintenance jobs lock a company against every other
// terminal.
//
// Protocol: byte 0 "%" = locked, chr(0) or no file = free; after the "%" the locker writes
// its terminal key (12 characters) to name itself in messages. The locker keeps the file
// open read-write with writing denied to every other open until it unlocks; the system ends
// that open with the locker's process, so an open with the same mode succeeds only while no
// live process holds the lock. A "%" found through such an open was left by a locker that
// ended without unlocking (a crash): the semaphore is stale, and the operator is asked
// whether to free it instead of waiting for it; a run nobody answers frees it and logs it.
#pragma once

#include <cstdint>
#include <string>

namespace app {

inline constexpr const char* kSemaphoreFile = "QVSemaph";
inline constexpr int kSemaphoreDefaultTries = 200;
inline constexpr int kSemaphorePauseMs = 50;   // between two tries
// The log of stale semaphores freed without asking, beside the semaphore.
inline constexpr const char* kSemaphoreLogFile = "QVSemaph.log";

// The semaphore of the current company (G_CAMINO + "QVSemaph").
std::string semaphorePath();

// SEMLOCK: up to `tries` tries, a pause between them, then "El Semáforo está en rojo" with
// "Abandonar" (-1) or "Seguir" (as many tries again). The handle (a file handle of FOPEN's
// table, kept open) or -1.
int64_t semLock(int tries = kSemaphoreDefaultTries);
// SEMLOCK for runs nobody answers (automatic posting and reversal): asks nothing. A stale
// semaphore is freed and logged (a line in kSemaphoreLogFile of the company folder) and the
// lock taken; one that a live holder keeps is tried `tries` times and then given up (-1).
int64_t semLockUnattended(int tries);
// The terminal key the holder of a set semaphore wrote; "" when free or not named.
std::string semHolder();
// SEMUNLOCK: frees the semaphore and closes the handle.
void semUnlock(int64_t handle);
// SEMSTATUS: true when the company is free (a stale lock freed on the operator's word).
bool semStatus();
// SEMCRASH: writes chr(0) at the start of an existing semaphore nobody holds; true when done.
bool semCrash();

void registerSemaphoreFunctions();

// A SEMLOCK handle (-1: none) freed when the object ends.
class SemaphoreHold {
public:
    explicit SemaphoreHold(int64_t handle) : handle_(handle) {}
    ~SemaphoreHold() {
        if (handle_ >= 0) semUnlock(handle_);
    }
    SemaphoreHold(const SemaphoreHold&) = delete;
    SemaphoreHold& operator=(const SemaphoreHold&) = delete;
    bool held() const { return handle_ >= 0; }

private:
    int64_t handle_;
};

}  // namespace app
