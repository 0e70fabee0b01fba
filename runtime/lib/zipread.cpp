// Reading zip archives: the central directory, extraction with checked names, sizes and CRCs
// (each file committed by a rename), and entries read into memory within a limit.
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/zipformat.h"
#include "runtime/lib/ziptarget.h"

namespace rt::zip {

using namespace format;
using target::joinPath;

namespace format {

// Reads an archive from its end: readDirectory finds the end record, checks it and turns the
// central directory into EntryInfo values. Those values and the directory offset then drive
// EntryDecoder, which takes only the position of the data from an entry's local header. The
// decoder passes its output through one checkpoint, put, to a sink that either writes a temporary
// file or appends to a string. Because the sink receives bytes before the final size and CRC
// comparison, its result counts only once decode has succeeded. The archive handle is shared and
// its position moves with each read, so decode seeks afresh for each entry.
int readAt(fileio::Handle h, uint64_t offset, size_t n, std::string& out) {
    int64_t pos = 0;
    int rc = fileio::seekFile(h, static_cast<int64_t>(offset), 0, pos);
    if (rc != fileio::err::None) return rc;
    out.resize(n);
    size_t done = 0;
    // One read may deliver less than was asked, so the loop continues until n bytes are in. A read
    // of zero bytes means the file has ended, which is reported as kShortRead so that readFailure
    // can call it damage and not a system error.
    while (done < n) {
        size_t got = 0;
        rc = fileio::readFile(h, out.data() + done, n - done, got);
        if (rc != fileio::err::None) return rc;
        if (got == 0) return kShortRead;
        done += got;
    }
    return fileio::err::None;
}

Error readFailure(const std::string& archive, int rc) {
    return rc == kShortRead ? damaged(archive, "el archivo termina antes de tiempo")
                            : osFailure(eg::Read, "Error de lectura en", archive, rc);
}

Error readDirectory(fileio::Handle h, const std::string& archive, std::vector<EntryInfo>& entries,
                    uint32_t& directoryOffset) {
    entries.clear();
    int64_t size = 0;
    // Seeking to offset 0 from the end (origin 2) yields the file size through the last argument.
    int rc = fileio::seekFile(h, 0, 2, size);
    if (rc != fileio::err::None) return osFailure(eg::Read, "Error de lectura en", archive, rc);
    if (size < static_cast<int64_t>(kEndSize)) return damaged(archive, "no es un archivo ZIP");

    // The end record is the last one whose comment reaches no further than the file.
    size_t tailLength = static_cast<size_t>(std::min<int64_t>(size, kEndSize + kMaxComment));
    uint64_t tailStart = static_cast<uint64_t>(size) - tailLength;
    std::string tail;
    if ((rc = readAt(h, tailStart, tailLength, tail)) != 0) return readFailure(archive, rc);
    // Starts one too high because the loop condition decrements before the body runs. With a
    // 22-byte end record and a 100-byte tail, at starts at 79 and the first position tested is 78,
    // the last where a record still fits. After a fruitless search at has wrapped round, so found
    // must be checked before at is used.
    size_t at = tailLength - kEndSize + 1;
    bool found = false;
    while (at-- > 0) {
        // The signature bytes may also occur inside the archive comment. A match counts only if
        // the record and the comment length it states, at byte 20, fit in the tail.
        if (get32(&tail[at]) == kEndSignature && at + kEndSize + get16(&tail[at + 20]) <= tailLength) {
            found = true;
            break;
        }
    }
    if (!found) return damaged(archive, "no es un archivo ZIP o le falta el directorio central");
    const char* end = &tail[at];
    uint64_t endOffset = tailStart + at;
    uint16_t total = get16(end + 10);
    uint32_t directorySize = get32(end + 12);
    directoryOffset = get32(end + 16);
    // The ZIP64 locator stands directly before the end record. Testing at first keeps the
    // subtraction from wrapping below zero.
    bool zip64Locator = at >= kZip64LocatorSize && get32(&tail[at - kZip64LocatorSize]) == kZip64LocatorSignature;
    // A field filled with ones says that the true value is in a ZIP64 record, so it can't be taken
    // as a count, size or offset.
    if (zip64Locator || total == kMax16 || directorySize == kMax32 || directoryOffset == kMax32)
        return failure(eg::Unsupported, "Archivo ZIP64 no soportado: " + archive, archive);
    // Both disk numbers must be 0 and the count for this disk must equal the total; otherwise the
    // archive spans several parts.
    if (get16(end + 4) != 0 || get16(end + 6) != 0 || get16(end + 8) != total)
        return failure(eg::Unsupported, "Archivo ZIP en varias partes no soportado: " + archive, archive);
    // The sum is made in 64 bits, since two 32-bit values could wrap and pass the test.
    if (static_cast<uint64_t>(directoryOffset) + directorySize > endOffset)
        return damaged(archive, "el directorio central sale del archivo");

    std::string dir;
    if ((rc = readAt(h, directoryOffset, directorySize, dir)) != 0) return readFailure(archive, rc);
    size_t pos = 0;
    for (uint16_t i = 0; i < total; ++i) {
        // The length test comes first so that the signature is read only when a whole fixed-size
        // record remains. On a failure here or below, entries keeps the records read so far, so
        // callers must go by the returned Error.
        if (pos + kCentralSize > dir.size() || get32(&dir[pos]) != kCentralSignature)
            return damaged(archive, rt::uiText<u8"registro del directorio central no válido">);
        const char* r = &dir[pos];
        size_t nameLength = get16(r + 28), extraLength = get16(r + 30), commentLength = get16(r + 32);
        // The three variable parts follow the fixed record in the order name, extra, comment.
        // Their combined length is checked before anything is copied from them.
        if (pos + kCentralSize + nameLength + extraLength + commentLength > dir.size())
            return damaged(archive, "registro del directorio central truncado");
        EntryInfo e;
        e.madeBy = get16(r + 4);
        e.needed = get16(r + 6);
        e.flags = get16(r + 8);
        e.method = get16(r + 10);
        e.dosTime = get16(r + 12);
        e.dosDate = get16(r + 14);
        e.crc = get32(r + 16);
        e.compressedSize = get32(r + 20);
        e.size = get32(r + 24);
        e.internalAttributes = get16(r + 36);
        e.externalAttributes = get32(r + 38);
        e.localOffset = get32(r + 42);
        const char* var = r + kCentralSize;
        e.rawName.assign(var, nameLength);
        e.extra.assign(var + nameLength, extraLength);
        e.comment.assign(var + nameLength + extraLength, commentLength);
        e.name = decodeName(e.rawName, e.flags, e.madeBy);
        if (e.compressedSize == kMax32 || e.size == kMax32 || e.localOffset == kMax32)
            return failure(eg::Unsupported, "Archivo ZIP64 no soportado: " + archive, archive);
        // A local header has to fit wholly before the directory. With a 30-byte header and a
        // directory at 1000, the highest offset accepted is 970.
        if (static_cast<uint64_t>(e.localOffset) + kLocalSize > directoryOffset)
            return damaged(archive, "la entrada " + e.name + " sale del archivo");
        entries.push_back(std::move(e));
        pos += kCentralSize + nameLength + extraLength + commentLength;
    }
    return Error();
}

}  // namespace format

namespace {

// Makes `base` and each folder of the relative path below it that is missing.
Error makeFolders(const std::string& base, const std::string& relative) {
    // For base "C:\out" and relative "a\b" the rounds handle "C:\out", "C:\out\a" and
    // "C:\out\a\b". After the last one pos is 4, beyond the length 3, and the loop ends. An empty
    // relative path stops after the base.
    std::string path = base;
    size_t pos = 0;
    for (;;) {
        std::string native = paths::resolve(path);
        if (!path.empty() && !fileio::isFolder(native)) {
            if (fileio::exists(native))
                return failure(eg::Create, "Ya existe un archivo con el nombre de la carpeta " + path, path);
            int rc = fileio::makeFolder(native);
            // A failed creation is forgiven when the folder exists afterwards, as when another
            // process made it in the meantime.
            if (rc != fileio::err::None && !fileio::isFolder(native))
                return osFailure(eg::Create, "No se puede crear la carpeta", path, rc);
        }
        if (pos > relative.size() || relative.empty()) break;
        size_t cut = relative.find('\\', pos);
        if (cut == std::string::npos) cut = relative.size();
        path = joinPath(base, relative.substr(0, cut));
        pos = cut + 1;
    }
    return Error();
}

// Removes the temporary file of an extraction unless it was committed.
class TempFile {
public:
    explicit TempFile(std::string native) : native_(std::move(native)) {}
    ~TempFile() {
        // The file is closed before it is erased, because Windows normally refuses to delete a
        // file that is still open.
        file.close();
        if (!committed_) fileio::eraseFile(native_);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& native() const { return native_; }
    // To be called only after the rename has succeeded; until then each way out of extract erases
    // the temporary file.
    void committed() { committed_ = true; }
    fileio::File file;
private:
    std::string native_;
    bool committed_ = false;
};

// Decodes one entry's data, checked against the sizes and CRC the directory gives, handing
// the bytes to a sink as they come: no entry yields more than its declared size.
class EntryDecoder {
public:
    using Sink = std::function<Error(const char* data, size_t n)>;

    // The handle is borrowed and not closed here, so the caller's file must stay open as long as
    // the decoder is used. Both buffers are allocated once and serve one entry after another.
    EntryDecoder(fileio::Handle archive, std::string archiveName, uint32_t directoryOffset)
        : h_(archive), archive_(std::move(archiveName)), directoryOffset_(directoryOffset),
          in_(kChunk), out_(kChunk) {}

    // Expects a method that is stored or deflated and data that is not encrypted; extractAll and
    // Reader::read check this beforehand.
    Error decode(const EntryInfo& e, const Sink& sink) {
        std::string header;
        int rc = readAt(h_, e.localOffset, kLocalSize, header);
        if (rc != 0) return readFailure(archive_, rc);
        if (get32(header.data()) != kLocalSignature)
            return damaged(archive_, rt::uiText<u8"cabecera local no válida en "> + e.name);
        // Name and extra lengths come from the local header, since its extra field may differ in
        // length from the directory's copy. A header at 100 with a 5-byte name and no extra field
        // puts the data at 100 + 30 + 5 = 135.
        uint64_t dataStart = uint64_t{e.localOffset} + kLocalSize + get16(&header[26]) + get16(&header[28]);
        // Data may end exactly where the directory begins, but not reach into it.
        if (dataStart + e.compressedSize > directoryOffset_)
            return damaged(archive_, "los datos de " + e.name + " salen del archivo");
        int64_t pos = 0;
        if ((rc = fileio::seekFile(h_, static_cast<int64_t>(dataStart), 0, pos)) != 0)
            return osFailure(eg::Read, "Error de lectura en", archive_, rc);
        // The three running values are reset here, which is what lets one decoder serve many
        // entries.
        remaining_ = e.compressedSize;
        crc_ = crc32(0, nullptr, 0);
        written_ = 0;
        Error err = e.method == kStored ? copyStored(e, sink) : inflateTo(e, sink);
        if (err.failed()) return err;
        // put has already refused any surplus, so a difference here means that too few bytes came
        // out.
        if (written_ != e.size) return damaged(archive_, rt::uiText<u8"tamaño incorrecto de "> + e.name);
        if (crc_ != e.crc) return damaged(archive_, "error de CRC en " + e.name);
        return Error();
    }

    // Writes the entry under `temporary`, then renames it to `target`.
    Error extract(const EntryInfo& e, const std::string& target, const std::string& temporary) {
        // Declared before the file is created, so each return below closes and erases whatever was
        // written.
        TempFile temp(paths::resolve(temporary));
        int rc = fileio::createFile(temp.native(), 0, temp.file);
        if (rc != 0) return osFailure(eg::Create, "No se puede crear el archivo", target, rc);
        const fileio::Handle out = temp.file.handle();
        Error err = decode(e, [&](const char* data, size_t n) {
            size_t put = 0;
            int wrc = fileio::writeFile(out, data, n, put);
            // A write that reports no error but takes fewer bytes than given is treated as a full
            // disk.
            if (wrc != 0 || put != n)
                return osFailure(eg::Write, "Error de escritura en", target, wrc ? wrc : fileio::err::DiskFull);
            return Error();
        });
        if (err.failed()) return err;
        // Closing comes before the rename: a late write error can still surface here, and Windows
        // may refuse to rename an open file.
        if ((rc = temp.file.close()) != 0) return osFailure(eg::Write, "Error de escritura en", target, rc);
        if ((rc = fileio::renameOver(temp.native(), paths::resolve(target))) != 0)
            return osFailure(eg::Create, "No se puede crear el archivo", target, rc);
        temp.committed();
        return Error();
    }

private:
    // The next piece of the entry's compressed data into in_; `got` is 0 at its end.
    Error readIn(size_t& got) {
        // Asks for no more than is left of this entry, so bytes of the entry behind it are not
        // read as its data.
        got = static_cast<size_t>(std::min<uint64_t>(remaining_, in_.size()));
        if (got == 0) return Error();
        size_t done = 0;
        while (done < got) {
            size_t n = 0;
            int rc = fileio::readFile(h_, in_.data() + done, got - done, n);
            if (rc != 0) return osFailure(eg::Read, "Error de lectura en", archive_, rc);
            if (n == 0) return readFailure(archive_, kShortRead);
            done += n;
        }
        remaining_ -= got;
        return Error();
    }

    Error put(const char* data, size_t n, const EntryInfo& e, const Sink& sink) {
        // Tested before the sink sees the bytes, so a small compressed entry that inflates
        // enormously is stopped at its declared size. Reader::read relies on this for its limit.
        if (written_ + n > e.size) return damaged(archive_, rt::uiText<u8"tamaño incorrecto de "> + e.name);
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        if (Error err = sink(data, n); err.failed()) return err;
        written_ += n;
        return Error();
    }

    Error copyStored(const EntryInfo& e, const Sink& sink) {
        for (;;) {
            size_t got = 0;
            if (Error err = readIn(got); err.failed()) return err;
            // The compressed size alone ends the copy. If it is 8 while the declared size is 10,
            // decode finds written_ at 8 and reports damage.
            if (got == 0) return Error();
            if (Error err = put(in_.data(), got, e, sink); err.failed()) return err;
        }
    }

    Error inflateTo(const EntryInfo& e, const Sink& sink) {
        z_stream zs{};
        // Negative window bits select raw deflate, without zlib header or checksum, which is how
        // zip stores it.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return failure(eg::Mem, "Memoria insuficiente", e.name);
        // Declared only after inflateInit2 succeeded, it frees the inflate state on each return
        // that follows.
        struct End {
            z_stream* zs;
            ~End() { inflateEnd(zs); }
        } end{&zs};
        for (;;) {
            if (zs.avail_in == 0) {
                size_t got = 0;
                if (Error err = readIn(got); err.failed()) return err;
                if (got == 0) return damaged(archive_, "datos comprimidos truncados en " + e.name);
                zs.next_in = reinterpret_cast<Bytef*>(in_.data());
                zs.avail_in = static_cast<uInt>(got);
            }
            zs.next_out = reinterpret_cast<Bytef*>(out_.data());
            zs.avail_out = static_cast<uInt>(out_.size());
            int z = inflate(&zs, Z_NO_FLUSH);
            size_t produced = out_.size() - zs.avail_out;
            // Z_BUF_ERROR with no output and no input left only asks for more input and is not
            // damage. Other results, including a request for a preset dictionary, are refused.
            if (z != Z_OK && z != Z_STREAM_END && !(z == Z_BUF_ERROR && produced == 0 && zs.avail_in == 0))
                return damaged(archive_, rt::uiText<u8"datos comprimidos dañados en "> + e.name);
            if (Error err = put(out_.data(), produced, e, sink); err.failed()) return err;
            // The stream's own end mark finishes the loop; comparing size and CRC is left to
            // decode.
            if (z == Z_STREAM_END) return Error();
        }
    }

    fileio::Handle h_;
    std::string archive_;
    uint32_t directoryOffset_;
    std::vector<char> in_, out_;
    uint64_t remaining_ = 0;
    uLong crc_ = 0;
    uint64_t written_ = 0;
};

Error openArchive(const std::string& archive, fileio::File& file) {
    // Other processes are denied writing while the archive is open, so the offsets read from the
    // directory keep matching the data.
    int rc = fileio::openFile(paths::resolve(archive), fileio::Access::Read, fileio::Share::DenyWrite, file);
    return rc ? osFailure(eg::Open, "No se puede abrir el archivo", archive, rc) : Error();
}

}  // namespace

Error listEntries(const std::string& archive, std::vector<EntryInfo>& entries) {
    fileio::File file;
    if (Error err = openArchive(archive, file); err.failed()) return err;
    uint32_t directoryOffset = 0;
    return readDirectory(file.handle(), archive, entries, directoryOffset);
}

// Works in two passes: the first only checks, the second creates folders and files. An error in
// the second pass stops the extraction, and entries already renamed into place remain.
Error extractAll(const std::string& archive, const std::string& folder, const EntryFn& onEntry) {
    fileio::File file;
    if (Error err = openArchive(archive, file); err.failed()) return err;
    std::vector<EntryInfo> entries;
    uint32_t directoryOffset = 0;
    if (Error err = readDirectory(file.handle(), archive, entries, directoryOffset); err.failed()) return err;

    // Every entry is checked before anything is written.
    std::vector<std::string> relative(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryInfo& e = entries[i];
        if (!extractionPath(e.name, relative[i]))
            return failure(eg::Corruption, "Nombre de entrada no permitido en el archivo ZIP: " + e.name, archive);
        if (std::string link = target::linkOnPath(folder, relative[i]); !link.empty())
            return failure(eg::Create,
                           "La entrada " + e.name + " del archivo ZIP pasa por el enlace " + link +
                               " de la carpeta de destino: los enlaces no se siguen",
                           link);
        if (e.flags & kFlagEncrypted)
            return failure(eg::Unsupported, "Entrada cifrada no soportada: " + e.name, archive);
        // Folder entries are exempt, because their data is never decoded.
        if (!e.isFolder() && e.method != kStored && e.method != kDeflated)
            return failure(eg::Unsupported,
                           rt::uiText<u8"Método de compresión "> + std::to_string(e.method) + " no soportado: " + e.name,
                           archive);
    }
    if (Error err = makeFolders(folder, ""); err.failed()) return err;
    EntryDecoder extractor(file.handle(), archive, directoryOffset);
    // Needs the complete list of paths, so that a temporary name can't collide with an entry that
    // is extracted later.
    const target::TemporaryNames temporaries(folder, relative);
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryInfo& e = entries[i];
        if (onEntry) onEntry(e.name, static_cast<int64_t>(i + 1));
        size_t cut = relative[i].find_last_of('\\');
        // "a\b.txt" gives the parent "a", a file at the top gives "", and a folder entry gives its
        // own path. Parents are made for each file because an archive need not contain entries for
        // its folders.
        std::string parent = e.isFolder() ? relative[i] : (cut == std::string::npos ? "" : relative[i].substr(0, cut));
        if (Error err = makeFolders(folder, parent); err.failed()) return err;
        if (e.isFolder()) continue;
        if (Error err = extractor.extract(e, joinPath(folder, relative[i]), temporaries.pathFor(relative[i]));
            err.failed())
            return err;
    }
    return Error();
}

Error Reader::open(const std::string& archive) {
    file_.close();
    entries_.clear();
    archive_ = archive;
    if (Error err = openArchive(archive, file_); err.failed()) return err;
    return readDirectory(file_.handle(), archive, entries_, directoryOffset_);
}

// Compares decoded names exactly, case included, and returns the first match in directory order.
// The pointer leads into entries_ and is invalid after the next open.
const EntryInfo* Reader::find(std::string_view name) const {
    for (const EntryInfo& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

Error Reader::read(const EntryInfo& entry, std::string& bytes, uint32_t limit) {
    bytes.clear();
    if (entry.flags & kFlagEncrypted)
        return failure(eg::Unsupported, "Entrada cifrada no soportada: " + entry.name, archive_);
    if (entry.method != kStored && entry.method != kDeflated)
        return failure(eg::Unsupported,
                       rt::uiText<u8"Método de compresión "> + std::to_string(entry.method) + " no soportado: " + entry.name,
                       archive_);
    // Checked before reserve, so that the declared size can't cause an allocation above the limit.
    // A size equal to the limit is accepted.
    if (entry.size > limit)
        return failure(eg::Unsupported, "La entrada " + entry.name + " es demasiado grande para leerla",
                       archive_);
    bytes.reserve(entry.size);
    EntryDecoder decoder(file_.handle(), archive_, directoryOffset_);
    Error err = decoder.decode(entry, [&](const char* data, size_t n) {
        bytes.append(data, n);
        return Error();
    });
    // Bytes that arrived before the failure were never fully verified, so the caller gets none of
    // them.
    if (err.failed()) bytes.clear();
    return err;
}

}  // namespace rt::zip
