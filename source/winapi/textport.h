// Printing a prepared text file on a text printer: the file copied to the port's file
// ("LPT1" becomes "LPT1.PRN") in pieces that end at a line or form feed, at most 272 bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace win::textport {

inline constexpr size_t kBlock = 4096;
inline constexpr size_t kMaxPiece = 272;

// The port as a file name: upper-cased, ".PRN" added when it has no ".".
std::string portFile(const std::string& port);

struct CopyResult {
    bool ok = false;                  // both files opened and every piece written
    std::vector<size_t> pieces;       // the sizes written, in order
};

// Copies `textFile` to the port's file, block by block from the current offset; `between`
// runs between blocks (the caller lets messages through there). A piece starting with the
// end-of-file mark (26) is written and ends the copy; the bytes of a last block that have no
// line end are written too.
CopyResult copyToPort(const std::string& textFile, const std::string& port, const std::function<void()>& between = {});

}  // namespace win::textport
