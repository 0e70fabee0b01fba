// Code page 1252/850 text to UTF-16 and back, through the run-time's code page tables.
#include "source/winapi/wintext.h"

#include "runtime/lib/codepage.h"

namespace win {

std::wstring wideFromAnsi(std::string_view ansi) {
    std::wstring out;
    out.reserve(ansi.size());
    // Every code page 1252 character lies in the basic plane: one UTF-16 unit each.
    for (unsigned char b : ansi) out.push_back(static_cast<wchar_t>(rt::codepage::ansiCodePoint(b)));
    return out;
}

std::wstring wideFromOem(std::string_view oem) { return wideFromAnsi(rt::codepage::oemToAnsi(oem)); }

std::string ansiFromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t w : wide) {
        int b = rt::codepage::ansiByteOf(static_cast<char32_t>(w));
        out.push_back(b < 0 ? static_cast<char>(rt::codepage::kCodePageFallback) : static_cast<char>(b));
    }
    return out;
}

std::string windowText(HWND h) {
    int n = GetWindowTextLengthW(h);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(h, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return ansiFromWide(buf);
}

}  // namespace win
