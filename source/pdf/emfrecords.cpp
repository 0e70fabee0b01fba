/*
 * Cuts a metafile's bytes into records and takes the reference device's size from the first one.
 * The records are views, not copies, so they last only as long as the caller's bytes. readMetafile
 * walks from record to record by their size fields and uses the same checked readers that Record
 * offers to those who translate it.
 */
#include "source/pdf/emfrecords.h"

#include <cstring>

namespace pdfout::emf {

namespace {
constexpr uint32_t kSignature = 0x464D4520;   // " EMF"
constexpr size_t kRecordHead = 8;             // type and size
}  // namespace

// The offset is compared first so that the subtraction cannot wrap. ok is only ever cleared, so a
// caller can read several fields and test it once.
uint32_t Record::u32(size_t offset, bool& ok) const {
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        ok = false;
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Record::u16(size_t offset, bool& ok) const {
    if (offset > bytes.size() || bytes.size() - offset < 2) {
        ok = false;
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return uint16_t(p[0] | p[1] << 8);
}

float Record::f32(size_t offset, bool& ok) const {
    const uint32_t bits = u32(offset, ok);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool Record::slice(size_t offset, size_t length, std::string_view& out) const {
    if (offset > bytes.size() || bytes.size() - offset < length) return false;
    out = bytes.substr(offset, length);
    return true;
}

bool readMetafile(std::string_view bytes, Metafile& out, std::string& error) {
    out = Metafile{};
    size_t at = 0;
    while (at < bytes.size()) {
        Record r;
        r.bytes = bytes.substr(at);
        bool ok = true;
        r.type = r.u32(0, ok);
        const uint32_t size = r.u32(4, ok);
        // A size of at least 8 guarantees that the walk advances. Fewer than 8 bytes left over
        // before an EOF record also end here, through ok.
        if (!ok || size < kRecordHead || size % 4 != 0 || size > bytes.size() - at) {
            error = "el metarchivo está dañado: un registro se sale del archivo";
            return false;
        }
        r.bytes = bytes.substr(at, size);
        if (out.records.empty()) {
            // The header: bounds(8) frame(24) signature(40) ... szlDevice(72) szlMillimeters(80).
            if (r.type != kHeader || r.u32(40, ok) != kSignature || !ok) {
                error = "no es un metarchivo mejorado";
                return false;
            }
            Header& h = out.header;
            h.deviceWidthPx = r.i32(72, ok);
            h.deviceHeightPx = r.i32(76, ok);
            h.deviceWidthMm = r.i32(80, ok);
            h.deviceHeightMm = r.i32(84, ok);
            // Headers of 108 bytes or more carry the size in micrometres too: finer.
            // (unless a description was put where they would be).
            bool fine = true;
            // These reads have their own flag because a short header is no error: with 88 bytes
            // the fields up to offset 84 are present, fine turns false and the whole millimetres
            // stay.
            const int32_t umW = r.i32(100, fine), umH = r.i32(104, fine);
            const bool described = r.u32(60, fine) != 0 && r.u32(64, fine) < 108;
            if (fine && !described && umW > 0 && umH > 0) {
                h.deviceWidthMm = umW / 1000.0;
                h.deviceHeightMm = umH / 1000.0;
            }
            if (!ok || h.deviceWidthPx <= 0 || h.deviceHeightPx <= 0 || h.deviceWidthMm <= 0 ||
                h.deviceHeightMm <= 0) {
                error = "la cabecera del metarchivo no dice el tamaño de su dispositivo";
                return false;
            }
        }
        out.records.push_back(r);
        at += size;
        // Bytes after the EOF record are ignored.
        if (r.type == kEof) return true;
    }
    error = out.records.empty() ? "el metarchivo está vacío" : "el metarchivo no tiene registro final";
    return false;
}

}  // namespace pdfout::emf
