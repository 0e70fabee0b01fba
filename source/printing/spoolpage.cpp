// A spooled page's file: made as the page starts, written whole as it ends (spoolpage.h).
#include "source/printing/spoolpage.h"

#include <algorithm>
#include <vector>

namespace win::printer {

namespace {
namespace spoolpage_local {

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The first name in `folder` from the tick count, or from just after `after`, on that `taken`
// does not refuse, with its number: a name `taken` answers true for draws the next number, never
// a wait.
template <class Taken>
SpoolPage firstFreeName(const std::string& folder, unsigned long long after, Taken&& taken) {
    SpoolPage free{{}, std::max<unsigned long long>(GetTickCount64(), after + 1)};
    free.name = spoolPageName(folder, free.number);
    while (taken(free.name)) free.name = spoolPageName(folder, ++free.number);
    return free;
}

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

std::string freeSpoolPageName(const std::string& folder) {
    return spoolpage_local::firstFreeName(folder, 0, spoolpage_local::exists).name;
}

SpoolPage makeSpoolPage(const std::string& folder, unsigned long long previous) {
    HANDLE made = INVALID_HANDLE_VALUE;
    // Made only when no file has the name: one look-up decides and takes it. Refused for a file
    // there: the next number; refused with none there (not makeable): the page's end tells it.
    SpoolPage page = spoolpage_local::firstFreeName(folder, previous, [&](const std::string& n) {
        made = CreateFileA(n.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        return made == INVALID_HANDLE_VALUE && spoolpage_local::exists(n);
    });
    page.file = made != INVALID_HANDLE_VALUE ? made : nullptr;
    return page;
}

bool writeSpoolPage(const std::string& name, HANDLE file, HMETAFILE page) {
    const bool written = file && page && spoolpage_local::writeBits(file, page);
    if (page) DeleteMetaFile(page);
    if (file) CloseHandle(file);
    if (!written && file) DeleteFileA(name.c_str());
    return written;
}

void discardSpoolPage(const std::string& name, HANDLE file) {
    if (!file) return;
    CloseHandle(file);
    DeleteFileA(name.c_str());
}

}  // namespace win::printer
