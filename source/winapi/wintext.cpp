// Code page 1252/850 text to UTF-16 and back, through UTF-8 and the run-time's tables.
#include "source/winapi/wintext.h"

#include "runtime/lib/codepage.h"

namespace win {

namespace {

std::wstring wideFromUtf8(std::string_view u) {
    std::wstring out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size();) {
        unsigned char c = static_cast<unsigned char>(u[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        ++i;
        for (int k = 0; k < extra && i < u.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(u[i]) & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::wstring wideFromAnsi(std::string_view ansi) { return wideFromUtf8(rt::codepage::ansiToUtf8(ansi)); }

std::wstring wideFromOem(std::string_view oem) { return wideFromAnsi(rt::codepage::oemToAnsi(oem)); }

std::string ansiFromWide(std::wstring_view wide) {
    std::string out;
    for (wchar_t w : wide) {
        std::string one;
        appendUtf8(one, static_cast<char32_t>(w));
        std::string ansi;
        // Surrogates and characters outside code page 1252 have no byte: the fallback stands in.
        out += rt::codepage::utf8ToAnsi(one, ansi) ? ansi : std::string(1, '?');
    }
    return out;
}

}  // namespace win
