// Byte-range locks on POSIX: open-file-description locks (protocol in lockproto.h).
#include "runtime/tables/lockproto.h"

#include "runtime/tables/counters.h"

#include "runtime/lib/sharelock.h"

#ifndef _WIN32

#include <cerrno>
#include <fcntl.h>

namespace rt::tables::lockproto {

// Takes and drops byte-range locks with fcntl's open-file-description commands, so a lock belongs
// to the open file description, not the process, and two separate opens in one process can
// conflict.
bool lock(fileio::Handle h, int64_t at, int64_t len, Mode mode, Wait wait) {
    ++engineCounters().locks;
    struct flock l = sharelock::byteRange(mode == Mode::Exclusive ? F_WRLCK : F_RDLCK, at, len);
    int cmd = wait == Wait::Yes ? F_OFD_SETLKW : F_OFD_SETLK;
    for (;;) {
        if (::fcntl(static_cast<int>(h), cmd, &l) == 0) return true;
        // A signal can interrupt the waiting form, so EINTR tries again; a refused F_OFD_SETLK
        // ends here as false.
        if (errno != EINTR) return false;
    }
}

void unlock(fileio::Handle h, int64_t at, int64_t len) {
    ++engineCounters().locks;
    struct flock l = sharelock::byteRange(F_UNLCK, at, len);
    ::fcntl(static_cast<int>(h), F_OFD_SETLK, &l);
}

}  // namespace rt::tables::lockproto

#endif
