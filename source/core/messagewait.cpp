// The bounded message-serving wait (see messagewait.h).
#include "source/core/messagewait.h"

#include <algorithm>

#include "source/core/messageloop.h"

namespace win {

// Alternates a full queue pass with a short sleep. The order of the checks settles ties: quit
// comes before done, done before signalled, signalled before timed out, so even a limit of 0 gets
// one pass and one call of done.
WaitEnd serveMessagesUntil(const std::function<bool()>& done, DWORD limitMs, HANDLE object, DWORD pollMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (!sysRefresh()) return WaitEnd::Quit;
        if (done()) return WaitEnd::Done;
        if (object && WaitForSingleObject(object, 0) == WAIT_OBJECT_0) return WaitEnd::Signalled;
        ULONGLONG spent = GetTickCount64() - start;
        if (limitMs != INFINITE && spent >= limitMs) return WaitEnd::TimedOut;
        ULONGLONG left = limitMs == INFINITE ? INFINITE : limitMs - spent;
        // With a limit of 500, 450 spent and a poll of 100, the nap is 50.
        DWORD nap = static_cast<DWORD>(std::min<ULONGLONG>(left, pollMs));
        MsgWaitForMultipleObjectsEx(object ? 1 : 0, object ? &object : nullptr, nap, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace win
