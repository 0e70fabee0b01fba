/*
 * Asks Windows for its logical drives as one NUL-separated string and cuts such a string into
 * separate upper-case roots. The two steps share no state, so the splitter works on any list of
 * that form.
 */
#include "source/winapi/drives.h"

#include <windows.h>

#include <cctype>

namespace win {

std::string logicalDriveStrings() {
    std::string buffer;
    // A drive may be added between the two calls: ask again while the answer outgrows the room.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = GetLogicalDriveStringsA(0, nullptr);
        if (needed == 0) return std::string();
        buffer.assign(needed + 1, '\0');
        DWORD got = GetLogicalDriveStringsA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (got == 0) return std::string();
        // Success answers the length without the final NUL, a short buffer the size needed. Two
        // drives need 9, get room for 10 and answer 8, each root keeping its own NUL.
        if (got < buffer.size()) {
            buffer.resize(got);
            return buffer;
        }
    }
    return std::string();
}

std::vector<std::string> driveRoots(std::string_view systemList) {
    std::vector<std::string> roots;
    size_t at = 0;
    while (at < systemList.size()) {
        size_t end = systemList.find('\0', at);
        if (end == std::string_view::npos) end = systemList.size();
        std::string root(systemList.substr(at, end - at));
        for (char& c : root) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!root.empty()) roots.push_back(root);
        at = end + 1;
    }
    return roots;
}

}  // namespace win
