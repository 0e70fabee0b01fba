// The company semaphore over the file functions' share modes.
#include "app/shell/semaphore.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/terminals.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/filetable.h"
#include "runtime/lib/logfile.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

namespace fio = rt::fileio;

constexpr char kLocked = '%';
constexpr size_t kHolderSize = 12;   // the terminal key after the mark

const char* const kStaleQuestion =
    rt::uiText<u8"El Semáforo de la empresa quedó en rojo por un proceso que ya terminó.;¿ Desea liberarlo ?">;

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

bool writeAtStart(fio::Handle h, std::string_view bytes) {
    int64_t pos = 0;
    size_t put = 0;
    return fio::seekFile(h, 0, 0, pos) == 0 && fio::writeFile(h, bytes.data(), bytes.size(), put) == 0 &&
           put == bytes.size() && fio::syncFile(h) == 0;
}

// The mark followed by this terminal's key: who holds the semaphore, for the others' messages.
bool writeMark(fio::Handle h) {
    std::string mark = kLocked + terminalKey();
    mark.resize(1 + kHolderSize, ' ');
    return writeAtStart(h, mark);
}

// Free: chr(0), the holder's key blanked so that no later mark reads as written by it.
bool writeFree(fio::Handle h) {
    std::string cleared(1 + kHolderSize, ' ');
    cleared[0] = 0;
    return writeAtStart(h, cleared);
}

// The key written after the mark, trimmed; "" when none.
std::string holderAfterMark(fio::Handle h) {
    std::string bytes(1 + kHolderSize, '\0');
    int64_t pos = 0;
    size_t got = 0;
    if (fio::seekFile(h, 0, 0, pos) != 0 || fio::readFile(h, bytes.data(), bytes.size(), got) != 0 || got < 2 ||
        bytes[0] != kLocked)
        return {};
    std::string holder = bytes.substr(1, got - 1);
    size_t end = holder.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : holder.substr(0, end + 1);
}

bool askFreeStale() { return alert(kStaleQuestion, {kYes, kNo}, kAttention) == 1; }

// Without anybody to ask: the holder is gone (its open ended with its process), so the
// semaphore is freed, with a line saying whose it was.
bool freeStaleAndLog(fio::Handle h) {
    std::string holder = holderAfterMark(h);
    rt::Value line = rt::Value::string(rt::uiText<u8"Semáforo de la empresa liberado sin preguntar: lo dejó en rojo "> +
                                       (holder.empty() ? std::string("un proceso") : "la terminal " + holder) +
                                       rt::uiText<u8" que ya terminó.">);
    rt::libfiles::appendLogLine(pub::G_CAMINO.text() + kSemaphoreLogFile, std::span<const rt::Value>(&line, 1));
    return true;
}

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(kSemaphorePauseMs)); }

enum class Try { Taken, Busy, Refused };

// Whether a stale semaphore is taken: on the operator's word, or freed and logged.
using StalePolicy = bool (*)(fio::Handle);
bool askOperator(fio::Handle) { return askFreeStale(); }

// One try: a missing file is created free first; a stale "%" is taken only when `takeStale`
// says so.
Try tryLock(const std::string& native, fio::File& held, StalePolicy takeStale) {
    if (!fio::exists(native)) {
        fio::File created;
        if (fio::createFile(native, 0, created) != 0) return Try::Busy;
        char zero = 0;
        size_t put = 0;
        fio::writeFile(created.handle(), &zero, 1, put);
    }
    fio::File f;
    if (openAsLocker(native, f) != 0) return Try::Busy;
    if (firstByte(f.handle()) == kLocked && !takeStale(f.handle())) return Try::Refused;
    if (!writeMark(f.handle())) return Try::Busy;
    held = std::move(f);
    return Try::Taken;
}

// Up to `tries` tries; the handle, -1 when refused or still held (`busy` then true).
int64_t tryRounds(const std::string& native, int tries, StalePolicy takeStale, bool& busy) {
    busy = false;
    for (int i = 0; i < std::max(tries, 1); ++i) {
        if (i > 0) pause();
        fio::File held;
        Try t = tryLock(native, held, takeStale);
        if (t == Try::Refused) return -1;
        if (t == Try::Taken)
            return static_cast<int64_t>(rt::libfiles::fileTable().add(std::move(held), fio::Access::ReadWrite));
    }
    busy = true;
    return -1;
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

std::string semaphorePath() { return pub::G_CAMINO.text() + kSemaphoreFile; }

int64_t semLock(int tries) {
    std::string native = rt::paths::resolve(semaphorePath());
    for (;;) {
        bool busy = false;
        int64_t h = tryRounds(native, tries, askOperator, busy);
        if (!busy) return h;
        if (alert(rt::uiText<u8"El Semáforo está en rojo">, {"Abandonar", "Seguir"}, "n/bg") == 1) return -1;
    }
}

int64_t semLockUnattended(int tries) {
    bool busy = false;
    return tryRounds(rt::paths::resolve(semaphorePath()), tries, freeStaleAndLog, busy);
}

std::string semHolder() {
    std::string native = rt::paths::resolve(semaphorePath());
    fio::File f;
    if (!fio::exists(native) || fio::openFile(native, fio::Access::Read, fio::Share::DenyNone, f) != 0) return {};
    return holderAfterMark(f.handle());
}

void semUnlock(int64_t handle) {
    rt::libfiles::FileTable& table = rt::libfiles::fileTable();
    rt::libfiles::OpenFile* open = table.find(static_cast<fio::Handle>(handle));
    if (!open) return;
    writeFree(open->file.handle());
    table.close(static_cast<fio::Handle>(handle));
}

bool semStatus() {
    std::string native = rt::paths::resolve(semaphorePath());
    if (!fio::exists(native)) return true;
    fio::File f;
    if (openAsLocker(native, f) != 0) return false;   // a locker holds it
    if (firstByte(f.handle()) != kLocked) return true;
    return askFreeStale() && writeFree(f.handle());
}

bool semCrash() {
    std::string native = rt::paths::resolve(semaphorePath());
    if (!fio::exists(native)) return false;
    fio::File f;
    return openAsLocker(native, f) == 0 && writeFree(f.handle());
}

void registerSemaphoreFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SEMLOCK", fnSemLock}, {"SEMUNLOCK", fnSemUnlock}, {"SEMSTATUS", fnSemStatus}, {"SEMCRASH", fnSemCrash},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
