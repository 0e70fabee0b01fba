// The text printer's copy to the port file (see textport.h).
#include "source/winapi/textport.h"

#include <windows.h>

#include <fstream>

namespace win::textport {

// "lpt1" gives "LPT1.PRN" and "lpt1.txt" gives "LPT1.TXT"; an empty port gives ".PRN".
std::string portFile(const std::string& port) {
    std::string name = port;
    CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
    if (name.find('.') == std::string::npos) name += ".PRN";
    return name;
}

CopyResult copyToPort(const std::string& textFile, const std::string& port, const std::function<void()>& between) {
    CopyResult result;
    std::ifstream in(textFile, std::ios::binary);
    std::ofstream out(portFile(port), std::ios::binary | std::ios::trunc);
    if (!in || !out) return result;
    std::string block(kBlock, '\0');
    // `offset` moves only past bytes handed to the output, so an unfinished tail is read again:
    // with the pieces of a block ending at 4000, the next block starts at 4000, not 4096. A full
    // block always yields a piece because kBlock exceeds kMaxPiece; without that the loop would
    // never advance.
    for (std::streamoff offset = 0;;) {
        in.clear();
        in.seekg(offset);
        in.read(block.data(), static_cast<std::streamsize>(kBlock));
        size_t got = static_cast<size_t>(in.gcount());
        // Only a short read marks the end, so a file of exactly 4096 bytes takes a second round.
        bool last = got < kBlock;
        size_t at = 0;
        bool ended = false;
        while (at < got) {
            size_t limit = std::min(got, at + kMaxPiece), end = at;
            while (end < limit && block[end] != '\n' && block[end] != '\f') ++end;
            // A 600-byte line, its line end counted, goes out as 272, 272 and 56 bytes.
            size_t size;
            if (end < limit) size = end - at + 1;                 // through the line end
            else if (limit - at == kMaxPiece) size = kMaxPiece;   // a long line, cut
            else if (last) size = got - at;                       // the file's last bytes
            else break;                                           // read again with the next block
            out.write(block.data() + at, static_cast<std::streamsize>(size));
            result.pieces.push_back(size);
            ended = block[at] == '\x1A';
            at += size;
            offset += static_cast<std::streamoff>(size);
            if (ended) break;
        }
        if (ended || last || !out) break;
        if (between) between();
    }
    result.ok = static_cast<bool>(out);
    return result;
}

}  // namespace win::textport
