// What a spooling printer recorded on a page (one 16-bit metafile per page, the preview's page
// files): the texts with the colour they were written in, and the straight lines.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace guitest {

struct PageRecords {
    std::vector<std::pair<std::string, COLORREF>> texts;
    struct Segment {
        LONG x1, y1, x2, y2;
    };
    std::vector<Segment> lines;
    // The horizontal lines at row y.
    std::vector<Segment> at(LONG y) const {
        std::vector<Segment> found;
        for (const Segment& s : lines)
            if (s.y1 == y && s.y2 == y) found.push_back(s);
        return found;
    }
    // Whether some text was written exactly so.
    bool hasText(const std::string& t) const {
        for (const auto& written : texts)
            if (written.first == t) return true;
        return false;
    }
};

// The page's records walked in place (coordinates are words, y before x; a text record's
// characters are bytes padded to a word). Empty when the file cannot be read.
inline PageRecords readPage(const std::string& file) {
    PageRecords out;
    std::wstring wide(file.begin(), file.end());
    HMETAFILE h = GetMetaFileW(wide.c_str());
    if (!h) return out;
    std::vector<WORD> words(GetMetaFileBitsEx(h, 0, nullptr) / sizeof(WORD));
    GetMetaFileBitsEx(h, static_cast<UINT>(words.size() * sizeof(WORD)), words.data());
    DeleteMetaFile(h);
    auto signedAt = [&](size_t i) { return static_cast<LONG>(static_cast<SHORT>(words[i])); };
    auto bytes = [&](size_t i, size_t n) { return std::string(reinterpret_cast<const char*>(&words[i]), n); };
    COLORREF colour = 0;
    POINTL from{};
    for (size_t at = words.empty() ? 0 : words[1]; at + 3 <= words.size();) {
        const size_t size = words[at] | (static_cast<size_t>(words[at + 1]) << 16);
        const WORD function = words[at + 2];
        const size_t p = at + 3;   // the record's parameters
        if (size < 3 || function == 0) break;
        if (function == META_SETTEXTCOLOR) colour = words[p] | (static_cast<COLORREF>(words[p + 1]) << 16);
        if (function == META_MOVETO) from = {signedAt(p + 1), signedAt(p)};
        if (function == META_LINETO) {
            POINTL to{signedAt(p + 1), signedAt(p)};
            out.lines.push_back({from.x, from.y, to.x, to.y});
            from = to;
        }
        if (function == META_TEXTOUT) out.texts.push_back({bytes(p + 1, words[p]), colour});
        if (function == META_EXTTEXTOUT) {
            const size_t clipped = (words[p + 3] & (ETO_CLIPPED | ETO_OPAQUE)) ? 4 : 0;
            out.texts.push_back({bytes(p + 4 + clipped, words[p + 2]), colour});
        }
        at += size;
    }
    return out;
}

}  // namespace guitest
