// A PDF file put together object by object: numbers reserved first (pages refer to each other),
// bodies filled in any order, then written with its cross-reference table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdfout {

class PdfFile {
public:
    // A new object number (from 1).
    int reserve();
    // The body of object `num`: a dictionary, an array, ...
    void set(int num, std::string body);
    // A stream object: `dict` holds the dictionary's entries without the brackets; the data is
    // Flate-compressed here (Length and Filter are added).
    void setStream(int num, std::string_view dict, std::string_view data);
    // The whole file, with `root` as the catalogue and `info` as the document information.
    std::string bytes(int root, int info) const;

private:
    std::vector<std::string> bodies_;
};

// A PDF literal string of raw bytes: "(...)" with its specials escaped.
std::string pdfLiteral(std::string_view bytes);
// A text string for the document information: UTF-16BE with its mark, in hex, from code page
// 1252 text.
std::string pdfTextString(std::string_view ansi);
// A number as PDF writes it: at most three decimals, no exponent.
std::string pdfNumber(double v);

}  // namespace pdfout
