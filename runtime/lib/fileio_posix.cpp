// The file OS layer on POSIX systems: descriptors, OFD share locks, errno mapped to the
// classic codes.
#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "runtime/lib/codepage.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/sharelock.h"

namespace rt::fileio {

namespace {

// Implements the file layer over descriptors, with errno translated to the classic codes by
// mapErrno. An open on POSIX does not enforce share modes, so openFile and createFile publish
// theirs through sharelock, and fileInUse probes for those locks before a file is erased, renamed
// or replaced. Several functions also test the owner's write bit themselves, because unlink and
// rename go by the folder's permissions and not the file's. Listings and single entries share
// fillEntry, which derives the attribute letters from mode and name.
std::string parentOf(const std::string& path) {
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return "";
    return cut == 0 ? "/" : path.substr(0, cut);
}

int mapErrno(int e, const std::string& path) {
    switch (e) {
        case 0: return err::None;
        case ENOENT: {
            std::string parent = parentOf(path);
            // ENOENT covers a missing file as well as a missing folder on the way to it. For
            // "a/b.txt" the parent "a" is tested: no such folder gives 3, otherwise 2. A bare name
            // has no parent and gives 2.
            return (!parent.empty() && !isFolder(parent)) ? err::PathNotFound : err::FileNotFound;
        }
        case ENOTDIR: return err::PathNotFound;
        case EMFILE: case ENFILE: return err::TooManyFiles;
        case EACCES: case EPERM: case EISDIR: return err::AccessDenied;
        case EBADF: return err::InvalidHandle;
        case ENOMEM: return err::NoMemory;
        case EXDEV: return err::NotSameDevice;
        case EROFS: return err::WriteProtect;
        case EBUSY: case ETXTBSY: case EAGAIN: return err::SharingViolation;
        case EEXIST: return err::FileExists;
        case EINVAL: return err::InvalidParameter;
        case ENOSPC: case EFBIG: case EDQUOT: return err::DiskFull;
        case ENOTEMPTY: return err::FolderNotEmpty;
        case ENAMETOOLONG: return err::NameTooLong;
        default: return err::GeneralFailure;
    }
}

// A number too large for a descriptor, kNoHandle included, becomes -1, which system calls reject;
// a plain cast could cut it down to the number of some other open file.
int fdOf(Handle h) { return h > static_cast<Handle>(INT32_MAX) ? -1 : static_cast<int>(h); }

// The read-only attribute as Windows would show it: no write permission for the owner.
bool readOnlyMode(mode_t m) { return (m & S_IWUSR) == 0; }

// Compat and DenyNone deny nothing, Exclusive denies both ways. Read with DenyWrite gives reads
// and denyWrite, the other two false.
sharelock::Mode shareMode(Access access, Share share) {
    sharelock::Mode m;
    m.reads = access != Access::Write;
    m.writes = access != Access::Read;
    m.denyRead = share == Share::Exclusive || share == Share::DenyRead;
    m.denyWrite = share == Share::Exclusive || share == Share::DenyWrite;
    return m;
}

void fillTimes(const struct stat& st, Entry& e) {
    struct tm t {};
    time_t secs = st.st_mtime;
    localtime_r(&secs, &t);
    e.year = t.tm_year + 1900;
    e.month = t.tm_mon + 1;
    e.day = t.tm_mday;
    e.hour = t.tm_hour;
    e.minute = t.tm_min;
    e.second = t.tm_sec;
}

// Attributes as the Windows emulation on POSIX shows them: folders "D", files "A",
// read-only "R", names starting with a dot hidden.
void fillEntry(const std::string& appName, const struct stat& st, Entry& e) {
    e.name = appName;
    bool folder = S_ISDIR(st.st_mode);
    e.size = folder ? 0 : static_cast<int64_t>(st.st_size);
    fillTimes(st, e);
    e.attributes.clear();
    if (readOnlyMode(st.st_mode) && !folder) e.attributes += 'R';
    // The size test keeps "." from counting as hidden, the last test does the same for "..".
    // Letters are appended in the order Entry documents, so a read-only file ".rc" gives "RHA".
    if (appName.size() > 1 && appName[0] == '.' && appName != "..") e.attributes += 'H';
    e.attributes += folder ? 'D' : 'A';
}

// Permissions of a file created by open(..., 0666): what the umask leaves.
mode_t newFileMode() {
    // The mask can only be read by replacing it, so the old value is put back at once. A mask of
    // 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Device and inode together identify a file, so different spellings, hard links and symbolic links
// to one file compare equal. A name that cannot be examined equals nothing.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

// Takes errno as it stands, so call it before anything else can change it.
int lastSystemError(const std::string& path) { return mapErrno(errno, path); }

int File::close() {
    if (h_ == kNoHandle) return err::None;
    int fd = fdOf(h_);
    // Cleared before the system call, so that the destructor does not close the same number again
    // after a failure, when it may already belong to another file.
    h_ = kNoHandle;
    return ::close(fd) == 0 ? err::None : mapErrno(errno, "");
}

int openFile(const std::string& path, Access access, Share share, File& out) {
    if (path.empty()) return err::PathNotFound;
    // Write access also asks for O_RDWR first; only when that is refused with EACCES does the
    // write-only open below replace it, and the lock step is then skipped.
    int flags = O_CLOEXEC | (access == Access::Read ? O_RDONLY : O_RDWR);
    bool publish = true;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0 && access == Access::Write && errno == EACCES) {
        // Writable but not readable: the share locks need a readable descriptor.
        fd = ::open(path.c_str(), O_CLOEXEC | O_WRONLY);
        publish = false;
    }
    if (fd < 0) return mapErrno(errno, path);
    // From here the descriptor has an owner, so each early return below closes it. The caller's
    // File changes only on success.
    File file(static_cast<Handle>(fd));
    struct stat st;
    if (::fstat(fd, &st) != 0) return mapErrno(errno, path);
    // A folder can be opened for reading on POSIX, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) return err::AccessDenied;
    // A privileged user may open a read-only file for writing, so the mode is tested as well.
    if (access != Access::Read && readOnlyMode(st.st_mode)) return err::AccessDenied;
    if (publish && !sharelock::acquire(fd, shareMode(access, share))) return err::SharingViolation;
    out = std::move(file);
    return err::None;
}

int createFile(const std::string& path, int attributes, File& out) {
    if (path.empty()) return err::PathNotFound;
    // O_TRUNC is absent because it would empty the file before the share check could refuse the
    // call.
    int fd = ::open(path.c_str(), O_CLOEXEC | O_RDWR | O_CREAT, 0666);
    if (fd < 0) return mapErrno(errno, path);
    File file(static_cast<Handle>(fd));
    struct stat st;
    if (::fstat(fd, &st) != 0) return mapErrno(errno, path);
    if (S_ISDIR(st.st_mode) || readOnlyMode(st.st_mode)) return err::AccessDenied;
    // Checked before truncating: an open that denies writing keeps its contents.
    if (!sharelock::acquire(fd, shareMode(Access::ReadWrite, Share::DenyNone))) return err::SharingViolation;
    if (::ftruncate(fd, 0) != 0) return mapErrno(errno, path);
    // Permissions are checked when a file is opened, so this descriptor stays writable while later
    // opens find the file read-only. A mode of 0644 becomes 0444.
    if (attributes & 1) ::fchmod(fd, st.st_mode & ~static_cast<mode_t>(0222));
    out = std::move(file);
    return err::None;
}

int readFile(Handle h, char* buf, size_t n, size_t& got) {
    got = 0;
    int fd = fdOf(h);
    // One read may deliver less than asked, from a pipe for example, so it repeats until n bytes
    // or the end. Success with got below n therefore means the end was reached.
    while (got < n) {
        ssize_t r = ::read(fd, buf + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return mapErrno(errno, "");
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return err::None;
}

int writeFile(Handle h, const char* buf, size_t n, size_t& put) {
    put = 0;
    int fd = fdOf(h);
    while (put < n) {
        ssize_t r = ::write(fd, buf + put, n - put);
        if (r < 0 && errno == EINTR) continue;
        // A descriptor opened only for reading fails with EBADF too, and that is reported as
        // access denied. The bytes already written stay counted in put.
        if (r < 0) return errno == EBADF ? err::AccessDenied : mapErrno(errno, "");
        put += static_cast<size_t>(r);
    }
    return err::None;
}

int seekFile(Handle h, int64_t offset, int origin, int64_t& pos) {
    int fd = fdOf(h);
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (r < 0) {
        // Saved first, because the lseek below may overwrite errno. A failed seek does not move
        // the position, so pos reports where the file still stands, or 0 when even that is
        // unknown.
        int e = errno;
        off_t here = ::lseek(fd, 0, SEEK_CUR);
        pos = here < 0 ? 0 : static_cast<int64_t>(here);
        // EINVAL stands for a target before the start, such as offset -20 from position 10.
        return e == EINVAL ? err::NegativeSeek : mapErrno(e, "");
    }
    pos = static_cast<int64_t>(r);
    return err::None;
}

int truncateFile(Handle h) {
    int fd = fdOf(h);
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    // ftruncate can answer EINVAL for a descriptor that is not open for writing, hence access
    // denied.
    if (here < 0 || ::ftruncate(fd, here) != 0) return errno == EINVAL ? err::AccessDenied : mapErrno(errno, "");
    return err::None;
}

int syncFile(Handle h) { return ::fsync(fdOf(h)) == 0 ? err::None : mapErrno(errno, ""); }

Handle standardHandle(int n) { return static_cast<Handle>(n); }

bool fileInUse(const std::string& path) {
    // O_NONBLOCK keeps the probe from waiting on a FIFO that has no writer. A file that cannot be
    // opened counts as not in use.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool used = sharelock::anyOtherHolder(fd);
    ::close(fd);
    return used;
}

int eraseFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return mapErrno(errno, path);
    // unlink would remove a read-only file if the folder is writable, so the refusal is made here.
    // Since lstat looks at a link itself, a link to a folder is not taken for a folder.
    if (S_ISDIR(st.st_mode) || readOnlyMode(st.st_mode)) return err::AccessDenied;
    if (fileInUse(path)) return err::SharingViolation;
    return ::unlink(path.c_str()) == 0 ? err::None : mapErrno(errno, path);
}

int renameFile(const std::string& from, const std::string& to) {
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return mapErrno(errno, from);
    // Renaming a name to itself in another case is allowed; onto another entry it is not.
    if (exists(to) && !sameFile(from, to)) return err::AccessDenied;
    if (!S_ISDIR(st.st_mode) && fileInUse(from)) return err::SharingViolation;
    // rename() replaces an existing target without asking, so the refusal above has to come first.
    if (::rename(from.c_str(), to.c_str()) == 0) return err::None;
    // The source was found above, so ENOENT is judged by the target, whose folder is probably the
    // missing part.
    return mapErrno(errno, errno == ENOENT ? to : from);
}

int makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return err::None;
    // mapErrno would turn EEXIST into 80, the code for files; folders have 183.
    return errno == EEXIST ? err::AlreadyExists : mapErrno(errno, path);
}

int removeFolder(const std::string& path) {
    if (::rmdir(path.c_str()) == 0) return err::None;
    return errno == ENOTDIR ? err::PathNotFound : mapErrno(errno, path);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// With lstat a dangling link counts as existing, so its name is seen as taken.
bool exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool isLink(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int64_t freeSpace(const std::string& path) {
    struct statvfs vfs;
    if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0) return -1;
    // f_bavail is what an unprivileged user may still use, counted in units of f_frsize: 1000
    // units of 4096 bytes give 4096000.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

int64_t blockSize(const std::string& path) {
    struct statvfs vfs;
    if (::statvfs(path.c_str(), &vfs) != 0) return -1;
    return static_cast<int64_t>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
}

int replaceFile(const std::string& path, const std::string& contents) {
    struct stat old;
    bool hadOld = ::stat(path.c_str(), &old) == 0;
    if (hadOld && (S_ISDIR(old.st_mode) || readOnlyMode(old.st_mode))) return err::AccessDenied;
    if (hadOld && fileInUse(path)) return err::SharingViolation;

    size_t cut = path.find_last_of('/');
    std::string folderPrefix = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // "data/a.txt" gives "data/.a.txt.XXXXXX", and mkostemp fills in the X characters in place, so
    // temp then holds the real name.
    std::string temp = folderPrefix + "." + path.substr(cut == std::string::npos ? 0 : cut + 1) + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return mapErrno(errno, path);
    File file(static_cast<Handle>(fd));
    size_t put = 0;
    int rc = writeFile(file.handle(), contents.data(), contents.size(), put);
    if (rc == err::None) rc = syncFile(file.handle());
    // mkostemp creates the file with access for its owner alone, so the old file's permissions, or
    // those of a newly created file, are set before the rename.
    if (rc == err::None && ::fchmod(fd, hadOld ? (old.st_mode & 07777) : newFileMode()) != 0) rc = mapErrno(errno, path);
    // Closed before the rename, since close can still report a failed write; the old file is then
    // untouched.
    if (rc == err::None) rc = file.close();
    if (rc == err::None && ::rename(temp.c_str(), path.c_str()) != 0) rc = mapErrno(errno, path);
    if (rc != err::None) {
        file.close();
        ::unlink(temp.c_str());
        return rc;
    }
    // The rename itself is made durable by syncing the folder.
    int dirFd = ::open(folderPrefix.empty() ? "." : folderPrefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place, so failing to open or sync the folder does not fail
    // the call.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return err::None;
}

int renameOver(const std::string& from, const std::string& to) {
    if (isFolder(to)) return err::AccessDenied;
    if (exists(to) && !sameFile(from, to) && fileInUse(to)) return err::SharingViolation;
    if (::rename(from.c_str(), to.c_str()) != 0) return mapErrno(errno, errno == ENOENT ? to : from);
    return err::None;
}

int listFolder(const std::string& folder, const std::string& mask, std::vector<Entry>& out) {
    out.clear();
    std::string dirPath = folder.empty() ? "." : folder;
    DIR* d = ::opendir(dirPath.c_str());
    if (!d) return errno == ENOENT ? err::PathNotFound : mapErrno(errno, dirPath);
    std::string prefix = dirPath.back() == '/' ? dirPath : dirPath + "/";
    // A root folder has no "." and ".." entries on Windows.
    bool root = sameFile(dirPath, prefix + "..");
    while (dirent* e = ::readdir(d)) {
        std::string native = e->d_name;
        bool dots = native == "." || native == "..";
        // At a root ".." leads back to the folder itself, which is how root was determined.
        if (dots && root) continue;
        std::string app = paths::nameToApp(native);
        if (!maskMatches(mask, app)) continue;
        struct stat st;
        // stat comes first, so a link is listed with its target's size and time; lstat covers a
        // link whose target is missing. An entry deleted since readdir fails both and is left out.
        if (::stat((prefix + native).c_str(), &st) != 0 && ::lstat((prefix + native).c_str(), &st) != 0) continue;
        Entry entry;
        fillEntry(app, st, entry);
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    // Listed in name order without regard to case, "." and ".." first, as NTFS lists.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return codepage::ansiUpper(a.name) < codepage::ansiUpper(b.name);
    });
    return err::None;
}

int statEntry(const std::string& path, Entry& out) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return mapErrno(errno, path);
    size_t cut = path.find_last_of('/');
    fillEntry(paths::nameToApp(cut == std::string::npos ? path : path.substr(cut + 1)), st, out);
    return err::None;
}

bool volumeLabel(const std::string&, std::string&) { return false; }

uint64_t tickCount() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds, with the rest cut off: 12 s and 345678901 ns give 12345.
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

}  // namespace rt::fileio

#endif
