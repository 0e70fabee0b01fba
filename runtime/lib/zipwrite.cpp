// Writing zip archives: files deflated (or stored) one after another, the central directory
// rewritten after the last one.
//
// An entry goes where the directory was; its local header is written first with the sizes
// unknown and patched once the data is down. The entry joins the directory only when all of
// it was written, so a failed add (or a callback that leaves by BREAK) costs nothing: the next
// entry or the directory overwrites what it left, and the file is cut after the directory.
#include <zlib.h>

#include "runtime/lib/codepage.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/zipformat.h"

namespace rt::zip {

using namespace format;

namespace {

// Appends files to an archive while its directory is held in memory. Writer::open loads the
// existing entries, each add writes behind dataEnd_, and close writes the directory back.
// EntryData does the copying at whatever position the two handles have, so Writer must place them
// before each run. Once add has started writing, the old directory on disk may be overwritten,
// which makes close necessary even after a failure. Only a completed add changes entries_ and
// dataEnd_.
constexpr uint16_t kVersionDeflate = 20;   // 2.0: deflate, folders
constexpr uint16_t kVersionStored = 10;
constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeArchive = 0x20;

int writeAll(fileio::Handle h, const char* data, size_t n) {
    size_t put = 0;
    int rc = fileio::writeFile(h, data, n, put);
    // A write that succeeds but falls short is reported as a full disk.
    return rc ? rc : (put == n ? 0 : fileio::err::DiskFull);
}

// Leaves the file position just behind the written bytes. Both add and writeDirectory depend on
// that for their next step.
int writeAt(fileio::Handle h, uint64_t offset, const std::string& bytes) {
    int64_t pos = 0;
    int rc = fileio::seekFile(h, static_cast<int64_t>(offset), 0, pos);
    return rc ? rc : writeAll(h, bytes.data(), bytes.size());
}

Error tooBig(const std::string& archive) {
    return failure(eg::Unsupported, rt::uiText<u8"El archivo ZIP excedería 4 GB o 65.535 entradas (ZIP64 no soportado): "> + archive,
                   archive);
}

// Streams one source file into the archive at the current position, deflated or stored,
// counting its CRC and both sizes.
class EntryData {
public:
    EntryData(fileio::Handle source, fileio::Handle archive, std::string sourceName, std::string archiveName)
        : src_(source), dst_(archive), sourceName_(std::move(sourceName)), archiveName_(std::move(archiveName)),
          in_(kChunk), out_(kChunk) {}

    // These three results are meaningful only after write has succeeded: crc and size describe the
    // source bytes, written the bytes put into the archive.
    uLong crc = 0;
    uint64_t size = 0;
    uint64_t written = 0;

    // Reads until the source ends; total is merely passed on to the callback. The counters restart
    // on each call, so the same object can run again once both handles are repositioned.
    Error write(bool deflated, int64_t total, const ProgressFn& progress) {
        crc = crc32(0, nullptr, 0);
        size = written = 0;
        z_stream zs{};
        // Raw deflate, matching the negative window bits used for reading. When storing, no
        // deflate state is created, and active keeps End from releasing one.
        if (deflated && deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return failure(eg::Mem, "Memoria insuficiente", sourceName_);
        struct End {
            z_stream* zs;
            bool active;
            ~End() { if (active) deflateEnd(zs); }
        } end{&zs, deflated};
        if (progress) progress(0, total);
        for (;;) {
            size_t got = 0;
            int rc = fileio::readFile(src_, in_.data(), in_.size(), got);
            if (rc) return osFailure(eg::Read, "Error de lectura en", sourceName_, rc);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(in_.data()), static_cast<uInt>(got));
            size += got;
            // The value kMax32 itself is refused too, since in a size field it marks ZIP64.
            if (size >= kMax32) return tooBig(archiveName_);
            if (!deflated) {
                if (got == 0) return Error();
                if (Error err = put(in_.data(), got); err.failed()) return err;
            } else {
                // An empty read means the source has ended; Z_FINISH then makes deflate emit what
                // it still holds.
                int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
                zs.next_in = reinterpret_cast<Bytef*>(in_.data());
                zs.avail_in = static_cast<uInt>(got);
                do {
                    zs.next_out = reinterpret_cast<Bytef*>(out_.data());
                    zs.avail_out = static_cast<uInt>(out_.size());
                    deflate(&zs, flush);
                    if (Error err = put(out_.data(), out_.size() - zs.avail_out); err.failed()) return err;
                } while (zs.avail_out == 0);
                if (flush == Z_FINISH) return Error();
            }
            if (got > 0 && progress) progress(static_cast<int64_t>(size), total);
        }
    }

private:
    Error put(const char* data, size_t n) {
        if (int rc = writeAll(dst_, data, n)) return osFailure(eg::Write, "Error de escritura en", archiveName_, rc);
        written += n;
        return Error();
    }

    fileio::Handle src_, dst_;
    std::string sourceName_, archiveName_;
    std::vector<char> in_, out_;
};

}  // namespace

Writer::~Writer() {
    // A destructor can't return the error, so a caller that needs the outcome calls close itself,
    // as addFile does.
    if (file_.isOpen()) close();
}

Error Writer::open(const std::string& archive) {
    if (file_.isOpen()) close();
    path_ = archive;
    entries_.clear();
    dataEnd_ = 0;
    std::string native = paths::resolve(archive);
    if (!fileio::exists(native)) {
        int rc = fileio::createFile(native, 0, file_);
        return rc ? osFailure(eg::Create, "No se puede crear el archivo", archive, rc) : Error();
    }
    int rc = fileio::openFile(native, fileio::Access::ReadWrite, fileio::Share::DenyWrite, file_);
    if (rc) return osFailure(eg::Open, "No se puede abrir el archivo", archive, rc);
    int64_t size = 0;
    if ((rc = fileio::seekFile(file_.handle(), 0, 2, size)) != 0) {
        // Closed so that the destructor, which writes a directory to any open file, leaves this
        // one alone. The failure branch below does so for the same reason.
        file_.close();
        return osFailure(eg::Read, "Error de lectura en", archive, rc);
    }
    if (size == 0) return Error();   // an empty file becomes an empty archive
    // dataEnd_ receives the offset of the old directory, so the next entry is written over it.
    Error err = readDirectory(file_.handle(), archive, entries_, dataEnd_);
    if (err.failed()) {
        file_.close();   // a file that is no sound archive is left untouched
        entries_.clear();
    }
    return err;
}

Error Writer::add(const std::string& file, const std::string& entryName, const ProgressFn& progress) {
    if (!file_.isOpen()) return failure(eg::Arg, rt::uiText<u8"El archivo ZIP no está abierto">, path_);
    std::string name = entryNameFor(entryName);
    if (name.empty()) return failure(eg::Arg, "Nombre de entrada no permitido en el archivo ZIP: " + entryName, file);
    // Names differing only in case count as duplicates, since they would land on the same file
    // when extracted on Windows.
    for (const EntryInfo& e : entries_)
        if (codepage::ansiEqualNoCase(e.name, name))
            return failure(eg::Arg, "La entrada ya existe en el archivo ZIP: " + name, path_);
    // At most 65,534 entries are held, because a count of 65,535 marks ZIP64 and readDirectory
    // rejects it.
    if (entries_.size() >= kMax16 - 1) return tooBig(path_);

    std::string sourceNative = paths::resolve(file);
    fileio::Entry info;
    int rc = fileio::statEntry(sourceNative, info);
    // A folder is turned into an access error here, before any attempt to open it as a file.
    if (rc == 0 && info.isFolder()) rc = fileio::err::AccessDenied;
    fileio::File source;
    // Others may write to the source meanwhile, so the recorded size is counted from the bytes
    // read and not taken from info.
    if (rc == 0) rc = fileio::openFile(sourceNative, fileio::Access::Read, fileio::Share::DenyNone, source);
    if (rc) return osFailure(eg::Open, "No se puede abrir el archivo", file, rc);

    EntryInfo e;
    e.name = name;
    e.rawName = encodeName(name, e.flags);
    e.madeBy = (kHostDos << 8) | kVersionDeflate;
    dosDateTime(info, e.dosDate, e.dosTime);
    e.externalAttributes = kAttributeArchive | (info.attributes.find('R') != std::string::npos ? kAttributeReadOnly : 0);
    e.localOffset = dataEnd_;
    // An empty file is stored, as even an empty deflate stream takes up bytes.
    e.method = info.size > 0 ? kDeflated : kStored;
    e.needed = e.method == kDeflated ? kVersionDeflate : kVersionStored;

    // The header is written again at the end, so its length must not change in between; dataStart
    // is computed from it.
    std::string header = localHeader(e);
    uint64_t dataStart = uint64_t{dataEnd_} + header.size();
    if ((rc = writeAt(file_.handle(), dataEnd_, header)) != 0)
        return osFailure(eg::Write, "Error de escritura en", path_, rc);
    EntryData data(source.handle(), file_.handle(), file, path_);
    if (Error err = data.write(e.method == kDeflated, info.size, progress); err.failed()) return err;
    // A 100-byte file that deflates to 105 bytes is stored as 100. Equal sizes are stored too,
    // since deflating gained nothing.
    if (e.method == kDeflated && data.written >= data.size) {
        // Incompressible: stored instead, over the deflated bytes.
        int64_t pos = 0;
        if ((rc = fileio::seekFile(source.handle(), 0, 0, pos)) != 0 ||
            (rc = fileio::seekFile(file_.handle(), static_cast<int64_t>(dataStart), 0, pos)) != 0)
            return osFailure(eg::Write, "Error de escritura en", path_, rc);
        e.method = kStored;
        e.needed = kVersionStored;
        // Runs without a callback, because the first run has already reported the progress.
        if (Error err = data.write(false, info.size, {}); err.failed()) return err;
    }
    if (dataStart + data.written >= kMax32) return tooBig(path_);
    e.crc = static_cast<uint32_t>(data.crc);
    e.size = static_cast<uint32_t>(data.size);
    e.compressedSize = static_cast<uint32_t>(data.written);
    if ((rc = writeAt(file_.handle(), dataEnd_, localHeader(e))) != 0)
        return osFailure(eg::Write, "Error de escritura en", path_, rc);
    // Reached only when data and final header are written; until here a failure leaves the
    // writer's state as it was.
    dataEnd_ = static_cast<uint32_t>(dataStart + data.written);
    entries_.push_back(std::move(e));
    return Error();
}

Error Writer::writeDirectory() {
    std::string directory;
    for (const EntryInfo& e : entries_) directory += centralRecord(e);
    if (uint64_t{dataEnd_} + directory.size() + kEndSize >= kMax32) return tooBig(path_);
    // The size argument is taken before the end record is appended, so it covers the central
    // records alone.
    directory += endRecord(entries_.size(), static_cast<uint32_t>(directory.size()), dataEnd_);
    int rc = writeAt(file_.handle(), dataEnd_, directory);
    // Cuts at the position writeAt left. Older bytes behind it could otherwise include a former
    // end record, which the backward search in readDirectory would meet first.
    if (rc == 0) rc = fileio::truncateFile(file_.handle());
    if (rc == 0) rc = fileio::syncFile(file_.handle());
    return rc ? osFailure(eg::Write, "Error de escritura en", path_, rc) : Error();
}

// The file is closed even when the directory could not be written, and the first error is the one
// returned. A second call finds nothing open and succeeds.
Error Writer::close() {
    if (!file_.isOpen()) return Error();
    Error err = writeDirectory();
    int rc = file_.close();
    if (!err.failed() && rc) err = osFailure(eg::Write, "Error de escritura en", path_, rc);
    return err;
}

Error addFile(const std::string& archive, const std::string& file, const std::string& entryName,
              const ProgressFn& progress) {
    Writer w;
    if (Error err = w.open(archive); err.failed()) return err;
    Error added = w.add(file, entryName, progress);
    // Runs even if add failed, because add may have overwritten the old directory. The error from
    // add takes precedence.
    Error closed = w.close();
    return added.failed() ? added : closed;
}

}  // namespace rt::zip
