// COPYFILES: every source checked first, then each file copied aside and renamed into place.
#include "app/shell/copyfiles.h"

#include <algorithm>
#include <memory>

#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "app/shell/uiport.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;
namespace fio = rt::fileio;

// Added to the whole target name, so NOMINA.DBF is first written as NOMINA.DBF.$CP. It stays in
// the target's folder, which lets the last step be a rename and not a second copy.
constexpr const char* kAsideSuffix = ".$CP";

// Without a window side the job's progress goes to the UI port's meter.
class PortCopyProgress : public CopyFilesScreen {
public:
    void open() override { ui::port().meterOpen("", "", 100); }
    void file(const std::string& source, const std::string& target) override {
        ui::port().meterText("Origen: " + source + "\nDestino: " + target);
    }
    // The port has one meter, so only the job's share is shown: 2500 of 10000 bytes sets 25. A job
    // of empty files shows 100 and avoids dividing by zero.
    void progress(int64_t, int64_t, int64_t jobDone, int64_t jobSize) override {
        ui::port().meterSet(jobSize > 0 ? static_cast<int>(jobDone * 100 / jobSize) : 100, 100);
    }
    void close() override { ui::port().meterClose(); }
};

// Closes the progress dialog however the copy ends.
class ProgressOpen {
public:
    explicit ProgressOpen(CopyFilesScreen& s) : s_(s) { s_.open(); }
    ~ProgressOpen() { s_.close(); }
    // A copy would close the same screen a second time from its own destructor.
    ProgressOpen(const ProgressOpen&) = delete;
    ProgressOpen& operator=(const ProgressOpen&) = delete;

private:
    CopyFilesScreen& s_;
};

// Seeks to the end (origin 2) and takes the position reached as the size. A file that cannot be
// opened counts as 0, which affects only the progress shown.
int64_t nativeFileSize(const std::string& native) {
    fio::File f;
    int64_t size = 0;
    if (fio::openFile(native, fio::Access::Read, fio::Share::DenyNone, f) != 0) return 0;
    fio::seekFile(f.handle(), 0, 2, size);
    return size;
}

// One file into `target` + the aside suffix, then over the target; the aside file is erased
// when anything fails. 0 or the failing operation's error code.
int copyOne(const std::string& source, const std::string& target, size_t block, CopyFilesScreen& screen,
            int64_t& jobDone, int64_t jobSize) {
    const std::string from = rt::paths::resolve(source), to = rt::paths::resolve(target), aside = to + kAsideSuffix;
    fio::File in, out;
    // Others may read the source during the copy but not write to it, so the blocks all belong to
    // one state of the file.
    if (int e = fio::openFile(from, fio::Access::Read, fio::Share::DenyWrite, in)) return e;
    if (int e = fio::createFile(aside, 0, out)) return e;
    const int64_t size = nativeFileSize(from);
    std::vector<char> buffer(block);
    int64_t done = 0;
    int failure = 0;
    // The counters advance after a block is wholly written, before the next progress call. With
    // 25000 bytes and blocks of 10000, progress shows 0, 10000, 20000 and 25000; the next read
    // gets 0 bytes and ends the loop.
    for (size_t got = 0;; done += static_cast<int64_t>(got), jobDone += static_cast<int64_t>(got)) {
        screen.progress(done, size, jobDone, jobSize);
        size_t put = 0;
        if ((failure = fio::readFile(in.handle(), buffer.data(), block, got)) != 0 || got == 0) break;
        if ((failure = fio::writeFile(out.handle(), buffer.data(), got, put)) != 0) break;
        // A write that reports success but takes fewer bytes than asked is treated as a full disk.
        if (put != got) {
            failure = fio::err::DiskFull;
            break;
        }
    }
    // Flushed before the rename, so the target's name is not given to data still waiting to be
    // written.
    if (!failure) failure = fio::syncFile(out.handle());
    // Closes even after a failure, because the file must be released before it is renamed or
    // erased. The first error is the one kept.
    if (int e = out.close(); !failure) failure = e;
    if (!failure) failure = fio::renameOver(aside, to);
    if (failure) fio::eraseFile(aside);
    return failure;
}

// COPYFILES(aSources, aTargets, nBuffer) -> .T. when every file was copied.
Value fnCopyFiles(rt::Frame& f) {
    // At least 1, because a block of 0 would read nothing, look like the end of the file and put
    // an empty file over the target.
    int64_t block = rt::lib::intOr(f, 3, static_cast<int64_t>(kCopyBlock));
    return Value::logical(copyFiles(textList(f.arg(1)), textList(f.arg(2)), static_cast<size_t>(std::max<int64_t>(block, 1))));
}

}  // namespace

bool copyFiles(const std::vector<std::string>& sources, const std::vector<std::string>& targets, size_t blockSize) {
    int64_t jobSize = 0;
    // A first pass over all sources, so a missing one stops the job before any target is touched.
    // It also adds up the job size that progress is measured against.
    for (const std::string& s : sources) {
        std::string native = rt::paths::resolve(s);
        if (!fio::exists(native) || fio::isFolder(native)) {
            alert("Archivo no encontrado: " + s);
            return false;
        }
        jobSize += nativeFileSize(native);
    }
    PortCopyProgress portProgress;
    CopyFilesScreen* window = ui::screen<CopyFilesScreen>();
    CopyFilesScreen& screen = window ? *window : portProgress;
    int64_t jobDone = 0;
    std::string failed;
    int error = 0;
    {
        // The inner block ends the progress dialog before the error alert below is shown.
        ProgressOpen open(screen);
        // Stops at the first failure; files already renamed into place stay copied.
        for (size_t i = 0; i < sources.size() && !error; ++i) {
            const std::string target = i < targets.size() ? targets[i] : std::string();
            screen.file(sources[i], target);
            // A source without a matching target counts as an error, and the message then names
            // the source, there being no target to name.
            error = target.empty() ? fio::err::FileNotFound : copyOne(sources[i], target, blockSize, screen, jobDone, jobSize);
            if (error) failed = target.empty() ? sources[i] : target;
        }
    }
    if (error) alert("No se pudo copiar " + failed + " (error " + std::to_string(error) + ")");
    return error == 0;
}

void registerCopyFilesFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"COPYFILES", fnCopyFiles}};
    rt::defineApplication(kFunctions);
}

}  // namespace app
