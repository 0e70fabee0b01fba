// The company semaphore over the file functions' share modes.
#include "app/shell/semaphore.h"

#include <chrono>
#include <thread>

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/filetable.h"
#include "runtime/lib/paths.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

namespace fio = rt::fileio;

constexpr char kLocked = '%';

const char* const kStaleQuestion =
    "El Sem\xe1" "foro de la empresa qued\xf3 en rojo por un proceso que ya termin\xf3.;\xbf Desea liberarlo ?";

// Opens the semaphore as a locker does: read-write, writing denied to everybody else.
int openAsLocker(const std::string& native, fio::File& out) {
    return fio::openFile(native, fio::Access::ReadWrite, fio::Share::DenyWrite, out);
}

char firstByte(fio::Handle h) {
    int64_t pos = 0;
    char c = 0;
    size_t got = 0;
    if (fio::seekFile(h, 0, 0, pos) != 0 || fio::readFile(h, &c, 1, got) != 0 || got != 1) return 0;
    return c;
}

bool writeFirstByte(fio::Handle h, char c) {
    int64_t pos = 0;
    size_t put = 0;
    return fio::seekFile(h, 0, 0, pos) == 0 && fio::writeFile(h, &c, 1, put) == 0 && put == 1 &&
           fio::syncFile(h) == 0;
}

bool askFreeStale() { return alert(kStaleQuestion, {kYes, kNo}, kAttention) == 1; }

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(kSemaphorePauseMs)); }

enum class Try { Taken, Busy, Refused };

// One try: a missing file is created free first; a stale "%" is taken only when the operator
// frees it.
Try tryLock(const std::string& native, fio::File& held) {
    if (!fio::exists(native)) {
        fio::File created;
        if (fio::createFile(native, 0, created) != 0) return Try::Busy;
        char zero = 0;
        size_t put = 0;
        fio::writeFile(created.handle(), &zero, 1, put);
    }
    fio::File f;
    if (openAsLocker(native, f) != 0) return Try::Busy;
    if (firstByte(f.handle()) == kLocked && !askFreeStale()) return Try::Refused;
    if (!writeFirstByte(f.handle(), kLocked)) return Try::Busy;
    held = std::move(f);
    return Try::Taken;
}

rt::Value fnSemLock(rt::Frame& f) {
    int tries = f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : kSemaphoreDefaultTries;
    return rt::Value::integer(semLock(tries));
}

rt::Value fnSemUnlock(rt::Frame& f) {
    if (f.arg(1).isNumber()) semUnlock(f.arg(1).asInt64());
    return rt::Value();
}

rt::Value fnSemStatus(rt::Frame&) { return rt::Value::logical(semStatus()); }
rt::Value fnSemCrash(rt::Frame&) { return rt::Value::logical(semCrash()); }

}  // namespace

std::string semaphorePath() { return textVar("G_CAMINO") + kSemaphoreFile; }

int64_t semLock(int tries) {
    if (tries < 1) tries = 1;
    std::string native = rt::paths::resolve(semaphorePath());
    for (;;) {
        for (int i = 0; i < tries; ++i) {
            if (i > 0) pause();
            fio::File held;
            Try t = tryLock(native, held);
            if (t == Try::Refused) return -1;
            if (t == Try::Taken)
                return static_cast<int64_t>(rt::libfiles::fileTable().add(std::move(held), fio::Access::ReadWrite));
        }
        if (alert("El Sem\xe1" "foro est\xe1 en rojo", {"Abandonar", "Seguir"}, "n/bg") == 1) return -1;
    }
}

void semUnlock(int64_t handle) {
    rt::libfiles::FileTable& table = rt::libfiles::fileTable();
    rt::libfiles::OpenFile* open = table.find(static_cast<fio::Handle>(handle));
    if (!open) return;
    writeFirstByte(open->file.handle(), 0);
    table.close(static_cast<fio::Handle>(handle));
}

bool semStatus() {
    std::string native = rt::paths::resolve(semaphorePath());
    if (!fio::exists(native)) return true;
    fio::File f;
    if (openAsLocker(native, f) != 0) return false;   // a locker holds it
    if (firstByte(f.handle()) != kLocked) return true;
    return askFreeStale() && writeFirstByte(f.handle(), 0);
}

bool semCrash() {
    std::string native = rt::paths::resolve(semaphorePath());
    if (!fio::exists(native)) return false;
    fio::File f;
    return openAsLocker(native, f) == 0 && writeFirstByte(f.handle(), 0);
}

void registerSemaphoreFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SEMLOCK", fnSemLock}, {"SEMUNLOCK", fnSemUnlock}, {"SEMSTATUS", fnSemStatus}, {"SEMCRASH", fnSemCrash},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
