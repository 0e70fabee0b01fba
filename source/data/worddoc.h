// The document model of our word-processor stand-in: the typed text (CR ends a paragraph, form
// feed a page), text boxes with their text, tables of cells, and comments anchored to a span of
// the text. Portable, no windows: the stand-in server (tools/wordautomation) edits it, and the
// RTF it is written as and read back from (wordrtf.h) is tested natively.
//
// Comment anchors are character positions in `text`; every edit of the text goes through
// replace(), which moves them with the text, so a comment stays on the words it was put on.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace worddoc {

struct Box {
    std::wstring text;
    double width = 0, height = 0, size = 12;
    // Whether the text needs more height than the box has: lines of characters half the font
    // size wide, each 1.2 times the size high.
    bool overflowing() const;
};

// One comment: the span [start, end) of the text it speaks of, what it says (CR between its
// paragraphs), who wrote it and their initials.
struct Comment {
    long start = 0, end = 0;
    std::wstring text;
    std::wstring author = L"Nómina";
    std::wstring initials = L"NM";
};

// Rows of cells, each row as wide as the first.
using Table = std::vector<std::vector<std::wstring>>;

struct Document {
    std::wstring name;   // the window's name: "DocumentoN", or the opened file's name
    std::wstring file;   // the file it was opened from; empty for a new one
    std::wstring text;
    std::vector<std::shared_ptr<Box>> boxes;
    std::vector<Table> tables;
    std::vector<std::shared_ptr<Comment>> comments;   // in the order they were added

    long size() const { return static_cast<long>(text.size()); }
    // Replaces [start, end) (clamped to the text) by `with`; anchors behind the span move by the
    // change in length, anchors inside it stay inside the new text. At an insertion point a
    // comment's start moves past the new text and its end stays: text typed at either edge of
    // a comment lands outside it. The new span's [start, end).
    std::pair<long, long> replace(long start, long end, const std::wstring& with);
    void append(const std::wstring& s) { replace(size(), size(), s); }
};

}  // namespace worddoc
