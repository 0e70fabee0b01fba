// Editing a file in the middle by rewriting it whole (filesplice.h).
#include "runtime/lib/filesplice.h"

#include <algorithm>
#include <vector>

namespace rt::fileio {

// Streams an edited copy of an open file: the head, the inserted text and the tail go through to a
// new target, which is then synced and closed. Error codes pass up unchanged, 0 meaning success,
// and a failure after the target was created erases it. Moving the copy over the original is left
// to the caller.
std::string spliceCopyName(const std::string& path) {
    size_t slash = path.find_last_of("/\\:");
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find('.', nameStart);
    return path.substr(0, dot == std::string::npos ? path.size() : dot) + ".#$#";
}

namespace {

// Copies `count` bytes of `source` from `from` on to `target`.
int copyRange(Handle source, int64_t from, int64_t count, Handle target, std::vector<char>& buf,
              const BlockWriter& write) {
    int64_t pos = 0;
    if (int rc = seekFile(source, from, 0, pos)) return rc;
    while (count > 0) {
        size_t want = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(buf.size())));
        size_t got = 0;
        if (int rc = readFile(source, buf.data(), want, got)) return rc;
        // Without this a read of nothing would leave `count` as it was and the loop would never
        // end.
        if (got == 0) return err::GeneralFailure;   // the file is shorter than it was said to be
        size_t put = 0;
        if (int rc = write(target, buf.data(), got, put)) return rc;
        if (put != got) return err::DiskFull;
        count -= static_cast<int64_t>(got);
    }
    return err::None;
}

int writeCopy(Handle source, int64_t length, const Splice& edit, Handle target, size_t block,
              const BlockWriter& write) {
    std::vector<char> buf(std::max<size_t>(block, 1));
    // An edit past either end is cut to the file: with length 10, at 8 and remove 5, tail is 10
    // and nothing follows the insert.
    int64_t at = std::clamp<int64_t>(edit.at, 0, length);
    int64_t tail = std::min(length, at + std::max<int64_t>(edit.remove, 0));
    if (int rc = copyRange(source, 0, at, target, buf, write)) return rc;
    if (!edit.insert.empty()) {
        size_t put = 0;
        if (int rc = write(target, edit.insert.data(), edit.insert.size(), put)) return rc;
        if (put != edit.insert.size()) return err::DiskFull;
    }
    if (int rc = copyRange(source, tail, length - tail, target, buf, write)) return rc;
    return syncFile(target);
}

}  // namespace

int writeSplicedCopy(Handle source, int64_t length, const Splice& edit, const std::string& copy, size_t block,
                     const BlockWriter& write) {
    File target;
    if (int rc = createFile(copy, 0, target)) return rc;
    int rc = writeCopy(source, length, edit, target.handle(), block, write);
    // Closed before the erase, and even after a failed copy; its own code counts only when nothing
    // failed earlier.
    if (int closed = target.close(); rc == err::None) rc = closed;
    if (rc != err::None) eraseFile(copy);
    return rc;
}

}  // namespace rt::fileio
