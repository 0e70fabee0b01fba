/*
 * Turns a document title into the path of a PDF that does not exist yet. The title is cleaned into
 * a base name, numbered names are tried in order, and each is converted from code page 1252 before
 * it joins the folder.
 */
#include "source/pdf/pdfname.h"

#include <string>

#include "runtime/lib/codepage.h"

namespace pdfout {

namespace {

constexpr int kMostCopies = 9999;

std::string safeFileName(std::string_view title) {
    std::string name;
    for (char ch : title) {
        // A signed char would make accented letters negative, and the test below would take them
        // for control characters.
        const auto c = static_cast<unsigned char>(ch);
        const bool bad = c < 32 || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos;
        name += bad ? '_' : ch;
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    // Tested after trimming, so a title such as "..." also ends here.
    return name.empty() ? "documento" : name;
}

std::filesystem::path inFolder(const std::filesystem::path& folder, const std::string& ansi) {
    const std::string utf8 = rt::codepage::ansiToUtf8(ansi);
    return folder / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::filesystem::path freePdfPath(const std::filesystem::path& folder, std::string_view title) {
    const std::string base = safeFileName(title);
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string name = n == 1 ? base + ".pdf" : base + " (" + std::to_string(n) + ").pdf";
        const std::filesystem::path p = inFolder(folder, name);
        std::error_code ec;
        // exists also returns false when the check itself fails, so a path counts as free only
        // without an error.
        if (!std::filesystem::exists(p, ec) && !ec) return p;
    }
    return {};
}

}  // namespace pdfout
