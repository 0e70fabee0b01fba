// Enhanced-metafile pages written byte by byte, by the records' documented layout, so that the
// PDF writer's tests run on every platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pdftest {

class EmfBytes {
public:
    // The reference device: A4 at 600 dots per inch unless told otherwise.
    explicit EmfBytes(int devW = 4960, int devH = 7016, int mmW = 210, int mmH = 297);

    // A record of 32-bit fields after its type and size.
    EmfBytes& rec(uint32_t type, const std::vector<int32_t>& fields);
    // A record whose body (after type and size) is given whole; padded to 4 bytes.
    EmfBytes& raw(uint32_t type, std::string body);

    EmfBytes& font(uint32_t ih, int32_t height, int32_t weight, bool italic, const std::u16string& face,
                   bool underline = false);
    EmfBytes& select(uint32_t ih) { return rec(37, {int32_t(ih)}); }
    EmfBytes& pen(uint32_t ih, uint32_t style, int32_t width, uint32_t colour) {
        return rec(38, {int32_t(ih), int32_t(style), width, 0, int32_t(colour)});
    }
    EmfBytes& brush(uint32_t ih, uint32_t style, uint32_t colour) {
        return rec(39, {int32_t(ih), int32_t(style), int32_t(colour), 0});
    }
    EmfBytes& textAlign(uint32_t mode) { return rec(22, {int32_t(mode)}); }
    EmfBytes& textColour(uint32_t c) { return rec(24, {int32_t(c)}); }
    EmfBytes& backMode(uint32_t m) { return rec(18, {int32_t(m)}); }
    EmfBytes& moveTo(int32_t x, int32_t y) { return rec(27, {x, y}); }
    EmfBytes& lineTo(int32_t x, int32_t y) { return rec(54, {x, y}); }
    EmfBytes& rectangle(int32_t l, int32_t t, int32_t r, int32_t b) { return rec(43, {l, t, r, b}); }
    // EXTTEXTOUTW at (x, y) with one advance per character.
    EmfBytes& text(int32_t x, int32_t y, const std::u16string& s, const std::vector<int32_t>& dx);
    // STRETCHDIBITS of a 24-bit bottom-up DIB (`rgb` rows from the top) over (x, y, cx, cy).
    EmfBytes& picture(int32_t x, int32_t y, int32_t cx, int32_t cy, int w, int h,
                      const std::vector<uint8_t>& rgb);

    std::string bytes() const;   // header, records, EOF
    void save(const std::filesystem::path& p) const;

private:
    int devW_, devH_, mmW_, mmH_;
    std::string body_;
    int records_ = 0;
};

// Advances of `n` characters, each `each` wide.
std::vector<int32_t> evenAdvances(size_t n, int32_t each);

}  // namespace pdftest
