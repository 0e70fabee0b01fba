// FPT memo files (layout in memofile.h).
#include "runtime/tables/memofile.h"

#include "runtime/lib/uitext.h"
#include "runtime/tables/dbfformat.h"
#include "runtime/tables/lockproto.h"
#include "runtime/tables/rawio.h"
#include "runtime/tables/tableerrors.h"

namespace rt::tables {

namespace {

// Caps the length `read` accepts, so a damaged length field can't ask for a buffer above 1 GiB.
constexpr int64_t kMaxMemoLength = int64_t{1} << 30;

}  // namespace

int MemoFile::open(const std::string& native, bool shared, bool readOnly, MemoFile& out, std::string& why) {
    fileio::File f;
    int rc = fileio::openFile(native, readOnly ? fileio::Access::Read : fileio::Access::ReadWrite,
                              shared ? fileio::Share::DenyNone : fileio::Share::Exclusive, f);
    if (rc != 0) return rc;
    char head[8];
    // Eight bytes are enough: the block size in bytes 6 and 7 is all that is used here.
    if (rawio::readAt(f.handle(), 0, head, sizeof head) != 8) {
        why = "cabecera de memos incompleta";
        return -1;
    }
    // The casts keep a byte of 0x80 or more from turning negative; bytes 0x00 0x40 give 64.
    int block = static_cast<int>(static_cast<unsigned char>(head[6]) << 8 | static_cast<unsigned char>(head[7]));
    if (block == 0) block = kDefaultMemoBlock;   // some writers leave the size zero: 64 then
    // `out` is changed only from here on, so a failed open leaves it as it was.
    out.file_ = std::move(f);
    out.path_ = native;
    out.blockSize_ = block;
    out.shared_ = shared;
    return 0;
}

std::string MemoFile::emptyImage(int blockSize) {
    std::string head(static_cast<size_t>(kMemoHeaderSize), '\0');
    // The header size rounded up to whole blocks: 64-byte blocks give (512 + 63) / 64 = 8,
    // 1024-byte blocks give 1. It is never 0, which means no memo.
    int64_t firstFree = (kMemoHeaderSize + blockSize - 1) / blockSize;
    putBE32(head.data(), static_cast<uint32_t>(firstFree));
    head[6] = static_cast<char>(blockSize >> 8);
    head[7] = static_cast<char>(blockSize & 0xFF);
    return head;
}

int MemoFile::create(const std::string& native, int blockSize) {
    fileio::File f;
    int rc = fileio::createFile(native, 0, f);
    if (rc != 0) return rc;
    if (!rawio::writeAt(f.handle(), 0, emptyImage(blockSize))) return fileio::lastSystemError(native);
    return 0;
}

std::string MemoFile::read(int64_t block) {
    if (block <= 0) return std::string();
    int64_t at = block * blockSize_;
    int64_t size = rawio::fileSize(file_.handle());
    char head[8];
    // The bounds are tested before the read; with 64-byte blocks, block 7 starts at 448, inside
    // the header, and is refused.
    if (at < kMemoHeaderSize || at + 8 > size || rawio::readAt(file_.handle(), at, head, 8) != 8)
        corrupt(path_, "bloque de memo " + std::to_string(block) + " fuera del fichero");
    // Held in 64 bits, so adding even the largest 32-bit length to the offset below can't
    // overflow.
    int64_t len = getBE32(head + 4);
    if (len > kMaxMemoLength || at + 8 + len > size)
        corrupt(path_, "memo del bloque " + std::to_string(block) + rt::uiText<u8" más largo que el fichero">);
    std::string text(static_cast<size_t>(len), '\0');
    if (rawio::readAt(file_.handle(), at + 8, text.data(), text.size()) != len) ioFailure(path_, false);
    return text;
}

int64_t MemoFile::write(std::string_view text) {
    if (text.empty()) return 0;
    // Taken before the pointer is read and kept until return; two writers reading the same pointer
    // would take the same blocks.
    lockproto::ScopedLock alloc(file_.handle(), lockproto::kMemoAllocLock);
    char head[8];
    if (rawio::readAt(file_.handle(), 0, head, 4) != 4) ioFailure(path_, false);
    int64_t block = getBE32(head);
    int64_t minimum = (kMemoHeaderSize + blockSize_ - 1) / blockSize_;
    // A pointer that falls inside the header, such as 0, is raised to the first block after it.
    if (block < minimum) block = minimum;
    std::string data(8, '\0');
    putBE32(data.data(), kMemoText);
    putBE32(data.data() + 4, static_cast<uint32_t>(text.size()));
    data.append(text);
    // Counts the 8-byte memo header too: 100 bytes of text make 108, so 2 blocks of 64,
    // zero-filled to 128.
    int64_t blocks = (static_cast<int64_t>(data.size()) + blockSize_ - 1) / blockSize_;
    data.resize(static_cast<size_t>(blocks * blockSize_), '\0');
    // The next pointer must fit 32 bits; tested before anything is written, so a full file stays
    // unchanged.
    if (block + blocks > 0xFFFFFFFFLL) fail(tableError(eg::Write, sub::Write, "Fichero de memos lleno", path_));
    // Text before pointer: if this write fails, the pointer still names these blocks and a later
    // memo reuses them.
    if (!rawio::writeAt(file_.handle(), block * blockSize_, data)) ioFailure(path_, true);
    char next[4];
    putBE32(next, static_cast<uint32_t>(block + blocks));
    if (!rawio::writeAt(file_.handle(), 0, next, 4)) ioFailure(path_, true);
    return block;
}

}  // namespace rt::tables
