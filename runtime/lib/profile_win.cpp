// Profile files through the Windows profile calls.
#ifdef _WIN32

#include <windows.h>

#include <vector>

#include "runtime/lib/profile.h"

namespace rt::profile {

namespace {
// Null must reach the calls as null: it asks for a list or, when writing, a deletion.
const char* orNull(const std::string* s) { return s ? s->c_str() : nullptr; }
const char* fileName(const std::string& file) { return file.empty() ? "win.ini" : file.c_str(); }
}  // namespace

std::string getString(const std::string* section, const std::string* key, const std::string& def,
                      const std::string& file, size_t bufferSize) {
    // At least one byte, so data() is a real address even for size 0.
    std::vector<char> buf(bufferSize ? bufferSize : 1, '\0');
    DWORD n = GetPrivateProfileStringA(orNull(section), orNull(key), def.c_str(), buf.data(),
                                       static_cast<DWORD>(bufferSize), fileName(file));
    // Built from the count, not up to the first zero, so a list of names keeps the zeros between
    // them.
    return std::string(buf.data(), n);
}

int32_t getInt(const std::string& section, const std::string& key, int32_t def, const std::string& file) {
    // The call answers an unsigned number; the cast brings negative values back.
    return static_cast<int32_t>(GetPrivateProfileIntA(section.c_str(), key.c_str(), def, fileName(file)));
}

bool writeString(const std::string* section, const std::string* key, const std::string* value,
                 const std::string& file) {
    return WritePrivateProfileStringA(orNull(section), orNull(key), orNull(value), fileName(file)) != 0;
}

std::string sectionNames(size_t bufferSize, const std::string& file, size_t& count) {
    std::vector<char> buf(bufferSize ? bufferSize : 1, '\0');
    count = GetPrivateProfileSectionNamesA(buf.data(), static_cast<DWORD>(bufferSize), fileName(file));
    // The count leaves out the list's last zero, so one more byte is taken where the buffer has
    // it.
    size_t written = count + (bufferSize > count ? 1 : 0);
    return std::string(buf.data(), written);
}

void setProfileFolder(std::string) {}

}  // namespace rt::profile

#endif
