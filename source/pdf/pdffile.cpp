/*
 * Assembles a PDF file from numbered object bodies and formats the values that go into them. A
 * caller reserves numbers, fills them in any order with set or setStream, and calls bytes last,
 * which lays the objects out and records where each one begins for the cross-reference table.
 */
#include "source/pdf/pdffile.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "runtime/lib/codepage.h"

namespace pdfout {

namespace {

std::string deflated(std::string_view data) {
    // size goes in as the room available and comes back as the length used, hence the resize at
    // the end.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("no se pudo comprimir una página");
    out.resize(size);
    return out;
}

}  // namespace

int PdfFile::reserve() {
    bodies_.emplace_back();
    // Numbers start at 1, so object n sits at index n - 1; at() in set throws for a number that
    // was not reserved.
    return static_cast<int>(bodies_.size());
}

void PdfFile::set(int num, std::string body) { bodies_.at(num - 1) = std::move(body); }

void PdfFile::setStream(int num, std::string_view dict, std::string_view data) {
    const std::string packed = deflated(data);
    // Length counts the compressed bytes alone, not the line break put before endstream.
    std::string body = "<< " + std::string(dict) + " /Filter /FlateDecode /Length " +
                       std::to_string(packed.size()) + " >>\nstream\n";
    body += packed;
    body += "\nendstream";
    set(num, std::move(body));
}

std::string PdfFile::bytes(int root, int info) const {
    // The comment line of four bytes above 127 tells transfer programs that the file is binary.
    std::string out = "%PDF-1.4\n%";
    for (unsigned char b : {226, 227, 207, 211}) out += static_cast<char>(b);
    out += '\n';
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // The count includes the free entry for object 0, so it is one more than the bodies. Each
    // entry must be exactly 20 bytes, which is why a space stands before the line break.
    out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t off : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " +
           std::to_string(root) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string pdfLiteral(std::string_view bytes) {
    std::string out = "(";
    char oct[8];
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            // Always three octal digits, so that a digit following in the text is not taken into
            // the escape: byte 233 becomes \351.
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            out += oct;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

std::string pdfTextString(std::string_view ansi) {
    // FEFF marks the string as big-endian UTF-16; each byte adds four hex digits, so A becomes
    // 0041.
    std::string out = "<FEFF";
    char hex[8];
    for (unsigned char c : ansi) {
        const char32_t cp = rt::codepage::ansiCodePoint(c);
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp & 0xFFFF));
        out += hex;
    }
    return out + ">";
}

std::string pdfNumber(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // Three decimals are always printed, so only zeros after the point can go: 12 passes through
    // 12.000 and 12. to 12, and -0.0001 ends as 0.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace pdfout
