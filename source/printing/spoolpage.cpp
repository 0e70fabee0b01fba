// A spooled page's file: made as the page starts, written whole as it ends (spoolpage.h).
#include "source/printing/spoolpage.h"

#include <vector>

namespace win::printer {

namespace {
namespace spoolpage_local {

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The page's bits into the open file; true when every byte went.
bool writeBits(HANDLE file, HMETAFILE page) {
    const UINT size = GetMetaFileBitsEx(page, 0, nullptr);
    if (size == 0) return false;
    std::vector<BYTE> bits(size);
    if (GetMetaFileBitsEx(page, size, bits.data()) != size) return false;
    DWORD written = 0;
    return WriteFile(file, bits.data(), size, &written, nullptr) && written == size;
}

}  // namespace spoolpage_local
}  // namespace

std::string spoolPageName(const std::string& folder, unsigned long long number) {
    std::string name = folder;
    if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
    return name + std::to_string(number) + ".wmf";
}

SpoolPage makeSpoolPage(const std::string& folder) {
    for (ULONGLONG next = GetTickCount64();; ++next) {
        std::string name = spoolPageName(folder, next);
        // Made only when no file has the name: one look-up decides and takes it.
        HANDLE made = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE) return {std::move(name), made};
        // Taken: the next number. Not makeable: the page's end tells it.
        if (!spoolpage_local::exists(name)) return {std::move(name), nullptr};
    }
}

bool writeSpoolPage(const std::string& name, HANDLE file, HMETAFILE page) {
    const bool written = file && page && spoolpage_local::writeBits(file, page);
    if (page) DeleteMetaFile(page);
    if (file) CloseHandle(file);
    if (!written && file) DeleteFileA(name.c_str());
    return written;
}

}  // namespace win::printer
