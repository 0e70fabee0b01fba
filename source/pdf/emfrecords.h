// Reading an enhanced metafile's bytes: the header and the records, by their documented
// layout (little-endian 32-bit fields). Every read is checked against the record's size, so a
// damaged file gives a clear refusal, never a read outside its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdfout::emf {

// The record types this writer knows by number.
enum RecordType : uint32_t {
    kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
    kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExtEx = 9, kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11, kSetViewportOrgEx = 12, kSetBrushOrgEx = 13, kEof = 14,
    kSetMapperFlags = 16, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetRop2 = 20,
    kSetStretchBltMode = 21, kSetTextAlign = 22, kSetTextColor = 24, kSetBkColor = 25,
    kExtSelectClipRgnOld = 26, kMoveToEx = 27, kIntersectClipRect = 30, kSaveDc = 33,
    kRestoreDc = 34, kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37,
    kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40, kEllipse = 42,
    kRectangle = 43, kRoundRect = 44, kLineTo = 54, kSetMiterLimit = 58, kGdiComment = 70,
    kExtSelectClipRgn = 75, kBitBlt = 76, kStretchBlt = 77, kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82, kExtTextOutA = 83, kExtTextOutW = 84, kPolyBezier16 = 85,
    kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89,
    kPolyPolyline16 = 90, kPolyPolygon16 = 91, kExtCreatePen = 95, kSetIcmMode = 98,
    kSetLayout = 115,
};

// One record: its type and its whole bytes (type and size fields included).
struct Record {
    uint32_t type = 0;
    std::string_view bytes;

    // Fields at byte offsets; `ok` turns false on a read past the end (the value is then 0).
    uint32_t u32(size_t offset, bool& ok) const;
    int32_t i32(size_t offset, bool& ok) const { return static_cast<int32_t>(u32(offset, ok)); }
    uint16_t u16(size_t offset, bool& ok) const;
    int16_t i16(size_t offset, bool& ok) const { return static_cast<int16_t>(u16(offset, ok)); }
    float f32(size_t offset, bool& ok) const;
    // `length` bytes at `offset`, or false when they are not all inside the record.
    bool slice(size_t offset, size_t length, std::string_view& out) const;
};

// What the header says of the reference device the page was recorded for.
struct Header {
    int32_t deviceWidthPx = 0, deviceHeightPx = 0;      // szlDevice
    double deviceWidthMm = 0, deviceHeightMm = 0;       // szlMillimeters, or finer szlMicrometers
};

struct Metafile {
    Header header;
    std::vector<Record> records;   // the header record first, up to and including EOF
};

// Splits `bytes` (kept alive by the caller) into records. False with a message in Spanish
// when the bytes are not an enhanced metafile or a record runs past the end.
bool readMetafile(std::string_view bytes, Metafile& out, std::string& error);

}  // namespace pdfout::emf
