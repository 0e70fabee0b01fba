// Waiting for a file through the system's folder-change notifications.
#include "tests/support/file_wait.h"

#include <algorithm>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace testsupport {

namespace {

using std::chrono::milliseconds;

// Signalled when a file of the folder is made, renamed or written. Where the system cannot
// watch the folder, wait() only lets a short time pass.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder) {
#ifdef _WIN32
        handle_ = FindFirstChangeNotificationW(folder.c_str(), FALSE,
                                               FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
#else
        fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
#endif
    }
    ~FolderWatch() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(handle_);
#else
        if (fd_ >= 0) ::close(fd_);
#endif
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Returns after a change or `limit`, whichever comes first.
    void wait(milliseconds limit) {
#ifdef _WIN32
        if (handle_ == INVALID_HANDLE_VALUE) return std::this_thread::sleep_for(std::min(limit, kFallbackStep));
        if (WaitForSingleObject(handle_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0)
            FindNextChangeNotification(handle_);
#else
        if (fd_ < 0) return std::this_thread::sleep_for(std::min(limit, kFallbackStep));
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) != 1) return;
        char events[4096];
        while (::read(fd_, events, sizeof events) > 0) {}   // drained; the caller looks again
#endif
    }

private:
    static constexpr milliseconds kFallbackStep{10};
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

}  // namespace

bool waitForFile(const std::filesystem::path& file, milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    FolderWatch watch(folder);   // watching before looking: a file made in between is not missed
    while (!std::filesystem::exists(file)) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        watch.wait(left);
    }
    return true;
}

}  // namespace testsupport
