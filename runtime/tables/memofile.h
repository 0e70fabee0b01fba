// FPT memo files: the texts of a table's memo fields, in blocks.
//
//   offset  size  content (header, 512 bytes)
//   0       4     next free block (big-endian)
//   4       2     reserved
//   6       2     block size in bytes (big-endian)
//   8       504   reserved (zero)
//
//   each memo, at block number * block size:
//   0       4     type (big-endian): 1 text
//   4       4     length of the text in bytes (big-endian)
//   8       ...   the text; the rest of its last block is unused
//
// A changed memo is always written to new blocks taken at the end and the record then points
// at them: a reader (or a crash) never meets a half-written text. Pack keeps the memo file as
// it is (the block numbers stay valid, so the table is replaced by one rename); zap empties it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lib/fileio.h"

namespace rt::tables {

constexpr int kMemoHeaderSize = 512;
constexpr int kDefaultMemoBlock = 64;
constexpr uint32_t kMemoText = 1;

class MemoFile {
public:
    // Opens an existing memo file with the table's share mode; the OS error code or 0, -1 for
    // a bad header (`why` set).
    static int open(const std::string& native, bool shared, bool readOnly, MemoFile& out, std::string& why);
    // Creates an empty memo file.
    static int create(const std::string& native, int blockSize = kDefaultMemoBlock);
    // The bytes of an empty memo file.
    static std::string emptyImage(int blockSize = kDefaultMemoBlock);

    bool isOpen() const { return file_.isOpen(); }
    const std::string& path() const { return path_; }
    fileio::Handle handle() const { return file_.handle(); }
    int blockSize() const { return blockSize_; }

    // The text at `block` (0: empty). Raises the corruption error naming the file when the
    // block or its length lies outside the file.
    std::string read(int64_t block);
    // Writes the text to new blocks and returns the first one (0 for an empty text).
    int64_t write(std::string_view text);
    void close() { file_.close(); }

private:
    fileio::File file_;
    std::string path_;
    int blockSize_ = kDefaultMemoBlock;
    bool shared_ = true;
};

}  // namespace rt::tables
