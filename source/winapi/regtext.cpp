// Reading one text value of the registry.
#include "source/winapi/regtext.h"

#include <vector>

namespace win {

namespace {

// An open key, closed at scope exit.
class Key {
public:
    Key(HKEY root, const wchar_t* path) {
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &h_) != ERROR_SUCCESS) h_ = nullptr;
    }
    ~Key() {
        if (h_) RegCloseKey(h_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

}  // namespace

std::optional<std::wstring> registryText(HKEY root, const wchar_t* path, const wchar_t* name) {
    Key key(root, path);
    if (!key.get()) return std::nullopt;
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring text(buf.data());   // up to the first zero: the stored zeros are not text
    return text;
}

}  // namespace win
