// The archive to a folder or over diskettes, and the diskettes' pieces joined again.
#include "app/shell/backupmedia.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/shell/appstate.h"
#include "app/shell/backupfiles.h"
#include "app/shell/dialogs.h"
#include "app/shell/historybackup.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/windowlibrary.h"
#include "runtime/lib/console.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"

namespace app::backup {

namespace {

namespace fio = rt::fileio;
using rt::Value;

// One read, one write and one meter step each cover at most this much, and a diskette copy pauses
// after each: 150000 bytes go as 64000, 64000 and 22000.
constexpr size_t kBlock = 64000;
// Questions asked for one diskette before the job gives up: an operator (or a run nobody
// answers) that keeps saying "&Continuar" without a usable diskette does not keep it forever.
constexpr int kDisketteTries = 10;
constexpr const char* kChooseOption = rt::uiText<u8"Seleccione una opción">;

std::string nativeOf(const std::string& appPath) { return rt::paths::resolve(appPath); }

// Answers -1 when the file cannot be read from the folder, so that callers can tell it from an
// empty file, whose size is 0.
int64_t sizeOf(const std::string& appPath) {
    fio::Entry e;
    return fio::statEntry(nativeOf(appPath), e) == 0 ? e.size : -1;
}

// The files (not folders) a diskette holds.
std::vector<std::string> filesOn(const std::string& root) {
    std::vector<fio::Entry> entries;
    std::vector<std::string> out;
    // A folder that cannot be listed gives the same empty list as an empty diskette. Callers learn
    // whether the drive answers from disketteReady() or disketteRoom(), not from here.
    if (fio::listFolder(nativeOf(root), "*.*", entries) != 0) return out;
    for (const fio::Entry& e : entries)
        if (!e.isFolder()) out.push_back(root + e.name);
    return out;
}

void pauseAfterBlock() {
    if (appState().diskettePauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(appState().diskettePauseMs));
}

// Copies `size` bytes of `in` from where it stands to `out`, in blocks; the reason, "" when done.
std::string copyBytes(fio::Handle in, fio::Handle out, int64_t size, JobProgress& progress, bool pause,
                      const std::string& writing) {
    std::vector<char> buf(kBlock);
    // A size of 0 skips the loop and counts as done, which is how the empty last piece of
    // saveToDiskettes() gets written. Neither handle is moved first: a second call goes on reading
    // where the previous one stopped.
    for (int64_t done = 0; done < size;) {
        size_t want = static_cast<size_t>(std::min<int64_t>(kBlock, size - done)), got = 0, put = 0;
        if (pause) progress.label("Leyendo Archivo....");
        // The caller measured the size beforehand, so fewer bytes than wanted is a failure even
        // when the read reports none; it is then told as GeneralFailure.
        if (int rc = fio::readFile(in, buf.data(), want, got); rc != 0 || got != want)
            return "Error de lectura " + std::to_string(rc ? rc : fio::err::GeneralFailure);
        if (pause) progress.label("Escribiendo en diskette  " + writing);
        // A short write without an error code is told as DiskFull, since the volume took only part
        // of the block.
        if (int rc = fio::writeFile(out, buf.data(), got, put); rc != 0 || put != got)
            return "Error de escritura " + std::to_string(rc ? rc : fio::err::DiskFull);
        done += static_cast<int64_t>(got);
        progress.fileMeter(done, size);
        if (pause) pauseAfterBlock();
    }
    return std::string();
}

void giveUp() { msgStop("Proceso cancelado: no hay un diskette utilizable en la unidad.", "Error....."); }

// "Introduzca el diskette de COPIA n" until a diskette answers; false when the operator stops
// or kDisketteTries went by.
bool askForDiskette(const std::string& message, const std::string& root) {
    // Each try sounds, asks and only then tests the drive, so the operator has had time to change
    // the diskette. An answer other than the first button stops quietly, while running out of
    // tries tells the reason through giveUp().
    for (int tries = 0; tries < kDisketteTries; ++tries) {
        rt::lib::tone(900, 2);
        if (alert(message, {"&Continuar", "&Salir"}, kChooseOption) != 1) return false;
        if (disketteReady(root)) return true;
    }
    giveUp();
    return false;
}

// Empties a diskette (asking first unless automatic); false when the operator keeps its files.
bool emptyDiskette(const std::string& root, char drive, bool automatic) {
    // filesOn() lists no folders, so a diskette holding only folders counts as empty and keeps
    // them.
    std::vector<std::string> files = filesOn(root);
    if (files.empty()) return true;
    if (!automatic && alert(std::string("El diskette de la unidad ") + drive + " ya contiene datos.",
                            {"&Sobreescribirlos", "&Salir sin respaldar"}, kChooseOption) != 1)
        return false;
    // A file that stays behind in spite of this is still counted by disketteRoom(), which the save
    // calls next and which then offers less space.
    for (const std::string& f : files) fio::eraseFile(nativeOf(f));
    return true;
}

std::string createError(int code) {
    if (code == fio::err::TooManyFiles) return "Hay demasiados archivos abiertos.";
    if (code == fio::err::AccessDenied) return "Acceso denegado.";
    return "Error " + std::to_string(code);
}

}  // namespace

bool onDiskette(std::string_view path) {
    if (path.empty()) return false;
    // The cast to unsigned char is needed because toupper() is undefined for negative characters,
    // which accented letters can be.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return c == 'A' || c == 'B';
}

std::string disketteRoot(char drive) {
    if (std::toupper(static_cast<unsigned char>(drive)) != 'A') return "B:\\";
    // Drive A is a configured folder, not a real drive letter. An empty setting stays empty,
    // because adding the separator would turn it into "\", the root of the current drive.
    std::string f = appState().disketteFolder;
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
    return f;
}

// Returns -1 when the volume gives no figure and 0 when it is full. With disketteBytes at 1000000,
// files taking 300000 and 5000000 free on the volume, the answer is 700000, so a folder on a large
// disk fills up like a diskette. joinDiskettes() recognises the last piece by this same figure, so
// a restore needs the disketteBytes the save had.
int64_t disketteRoom(const std::string& root) {
    int64_t free = fio::freeSpace(nativeOf(root));
    if (free < 0) return -1;
    int64_t used = 0;
    for (const std::string& f : filesOn(root)) used += std::max<int64_t>(0, sizeOf(f));
    return std::max<int64_t>(0, std::min(free, appState().disketteBytes - used));
}

std::string folderTarget(const std::string& destination, const std::string& company) {
    // "C:\" gives "C:\DEMO1.PK1" and "C:\COPIAS" gives "C:\COPIAS\DEMO1.PK1". The length test
    // comes first, which also keeps back() away from an empty string.
    bool separate = destination.size() > 3 && destination.back() != '\\' && destination.back() != '/';
    return destination + (separate ? "\\" : "") + company + kArchiveExtension;
}

std::string copyArchive(const std::string& from, const std::string& to, JobProgress& progress) {
    // The bytes go to a neighbour name first, so an earlier copy at `to` stays whole until the new
    // one is complete. Being in the same folder, the neighbour can take its place by a rename
    // alone.
    std::string aside = to + "~";
    int64_t size = sizeOf(from);
    fio::File in, out;
    std::string problem;
    if (size < 0 || fio::openFile(nativeOf(from), fio::Access::Read, fio::Share::DenyWrite, in) != 0)
        problem = "No se puede leer " + from;
    else if (int rc = fio::createFile(nativeOf(aside), 0, out); rc != 0)
        problem = "No se puede crear " + to + ": " + createError(rc);
    else
        problem = copyBytes(in.handle(), out.handle(), size, progress, false, to);
    // The flush comes before the rename, so the old copy is replaced only once the new bytes are
    // written out. The test of `problem` goes first because `out` may never have been opened.
    if (problem.empty() && fio::syncFile(out.handle()) != 0) problem = "Error de escritura " + to;
    // Closed on failure too: Windows does not normally rename or erase a file that is still held
    // open.
    out.close();
    if (problem.empty() && fio::renameOver(nativeOf(aside), nativeOf(to)) != 0) problem = "No se puede escribir " + to;
    if (!problem.empty()) fio::eraseFile(nativeOf(aside));
    return problem;
}

bool saveToFolder(const std::string& archive, const std::string& destination, const std::string& company,
                  JobProgress& progress) {
    std::string target = folderTarget(destination, company);
    if (std::string problem = copyArchive(archive, target, progress); !problem.empty()) {
        msgStop(problem + rt::uiText<u8"\nLa copia no se ha guardado.">, "Error");
        return false;
    }
    ui::WindowLibrary* windows = ui::windowLibrary();
    // The sound belongs to the window side; without one, or when it does not play the file, a
    // plain tone marks the end.
    const bool played = windows && windows->playSound("LASER.WAV");
    if (!played) rt::lib::tone(900, 1);
    msgInfo("Copia terminada. Ficheros respaldados en " + target, "Copia terminada");
    return true;
}

bool saveToDiskettes(const std::string& archive, char drive, const std::string& company, bool automatic,
                     JobProgress& progress) {
    std::string root = disketteRoot(drive);
    int64_t total = sizeOf(archive);
    fio::File in;
    if (total < 0 || fio::openFile(nativeOf(archive), fio::Access::Read, fio::Share::DenyWrite, in) != 0) {
        msgStop("Error de lectura " + archive, "Error");
        return false;
    }
    int64_t written = 0;
    bool lastFilled = false;
    // With 1000000 bytes a diskette, an archive of 2500000 goes as 1000000, 1000000 and 500000.
    // One of 2000000 fills its second diskette exactly, so lastFilled forces a third piece of 0
    // bytes, and that one ends the loop because 0 is not its room.
    for (int n = 1; written < total || lastFilled; ++n) {
        std::string ask = "Introduzca el diskette de COPIA " + std::to_string(n) + ";     En la unidad " + drive + ":";
        int64_t room = 0;
        // Counts the diskettes that were accepted but turned out to have no room; askForDiskette()
        // keeps its own count of those that do not answer. The condition covers both 0 and the -1
        // of an unreadable volume.
        for (int tries = 0; room <= 0; ++tries) {
            if (tries == kDisketteTries) {
                giveUp();
                return false;
            }
            // The diskette is emptied before its room is measured, because the files on it lower
            // that room and so the size of the piece.
            if (!askForDiskette(ask, root) || !emptyDiskette(root, drive, automatic)) return false;
            if ((room = disketteRoom(root)) <= 0) msgStop("El diskette no tiene espacio libre.", "Error.....");
        }
        int64_t size = std::min(room, total - written);
        std::string piece = pieceName(root, company, n);
        fio::File out;
        if (int rc = fio::createFile(nativeOf(piece), 0, out); rc != 0) {
            msgStop("No se puede crear el archivo en diskette.", createError(rc));
            return false;
        }
        // `in` stays open across the diskettes and is never repositioned, so each piece starts at
        // the byte after the previous one.
        std::string problem = copyBytes(in.handle(), out.handle(), size, progress, true, piece);
        // The next question has the operator take this diskette out, so the piece must be flushed
        // and closed before the loop goes round.
        if (problem.empty() && fio::syncFile(out.handle()) != 0) problem = "Error de escritura " + piece;
        out.close();
        if (!problem.empty()) {
            // Only the broken piece is removed; the pieces on earlier diskettes stay there.
            fio::eraseFile(nativeOf(piece));
            msgStop(problem, "Error");
            return false;
        }
        written += size;
        // Must compare with the room measured before writing, as the piece itself has since used
        // it up.
        lastFilled = size == room;
        progress.jobMeter(written, total);
    }
    return true;
}

bool joinDiskettes(char drive, const std::string& company, const std::string& work, JobProgress& progress) {
    std::string root = disketteRoot(drive);
    fio::File out;
    if (int rc = fio::createFile(nativeOf(work), 0, out); rc != 0) {
        msgStop("No se puede crear " + work + ": " + createError(rc), "Error");
        return false;
    }
    // `n` moves on only after its piece has been joined, so a wrong diskette asks for the same
    // number again. `misses` counts the failures for the current piece alone.
    for (int n = 1, misses = 0;;) {
        std::string piece = pieceName(root, company, n);
        if (!fileExists(piece)) {
            std::string again = rt::uiText<u8"Disquete fuera de secuencia. REEMPLAZALO por el disquete "> + std::to_string(n);
            // Ten misses each ask again; the eleventh gives up, and the test on the next line then
            // returns without another question.
            if (++misses > kDisketteTries) giveUp();
            if (misses > kDisketteTries || alert(again, {"&Continuar", "&Salir"}, kChooseOption) != 1) return false;
            continue;
        }
        misses = 0;
        int64_t size = sizeOf(piece);
        fio::File in;
        std::string problem = size < 0 || fio::openFile(nativeOf(piece), fio::Access::Read, fio::Share::DenyWrite, in) != 0
                                  ? "Error de lectura " + piece
                                  : copyBytes(in.handle(), out.handle(), size, progress, false, work);
        if (!problem.empty()) {
            msgStop(problem, "Error");
            return false;
        }
        in.close();
        progress.label(piece);
        // Measured while the piece's diskette is still in, hence before the next one is asked for.
        // A full diskette means that another piece follows, even if that piece is empty.
        if (disketteRoom(root) > 0) break;   // the last piece leaves room on its diskette
        ++n;
        std::string ask = "Inserte el diskette de COPIA " + std::to_string(n) + ";En la unidad " + drive + ":";
        if (!askForDiskette(ask, root)) return false;
    }
    return fio::syncFile(out.handle()) == 0;
}

}  // namespace app::backup
