// Windows metafiles callable by name: CREATEMETAFILE, CLOSEMETAFILE, DELETEMETAFILE,
// GETMETAFILE, PLAYMETAFILE and GETPMETAFILE (a placeable metafile file with its bounding
// box). The word count a file gives is checked against the bytes it holds.
#include <windows.h>

#include <cstring>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/dib.h"
#include "source/graphics/gdifuncs.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr size_t kPlaceableHeader = 22;
constexpr size_t kMetaHeader = 18;

int16_t s16(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

Value fnCreateMetaFile(Frame& f) {
    return handleValue(CreateMetaFileA(f.arg(1).isString() && !f.arg(1).str().empty() ? f.arg(1).str().c_str() : nullptr));
}
Value fnCloseMetaFile(Frame& f) { return handleValue(CloseMetaFile(toHandle<HDC>(f.arg(1)))); }
Value fnDeleteMetaFile(Frame& f) { return Value::integer(DeleteMetaFile(toHandle<HMETAFILE>(f.arg(1))) ? 1 : 0); }
Value fnGetMetaFile(Frame& f) { return handleValue(GetMetaFileA(f.arg(1).str().c_str())); }
Value fnPlayMetaFile(Frame& f) {
    return Value::logical(PlayMetaFile(toHandle<HDC>(f.arg(1)), toHandle<HMETAFILE>(f.arg(2))) != 0);
}

// GETPMETAFILE(cFile, @aInfo): the metafile after the 22-byte placeable header; a 5-element
// aInfo receives {top, left, bottom, right, units per inch}.
Value fnGetPMetaFile(Frame& f) {
    if (!f.arg(1).isString()) return Value::integer(0);
    MetafileBounds bounds;
    HMETAFILE meta = readPlaceableMetafile(f.arg(1).str(), &bounds);
    rt::ArrayData* info = f.arg(2).arr();
    if (meta && info && info->size() == 5)
        info->items = {Value::integer(bounds.top), Value::integer(bounds.left), Value::integer(bounds.bottom),
                       Value::integer(bounds.right), Value::integer(bounds.unitsPerInch)};
    return handleValue(meta);
}

}  // namespace

HMETAFILE readPlaceableMetafile(const std::string& file, MetafileBounds* bounds) {
    std::optional<std::string> bytes = dib::readFile(file);
    if (!bytes || bytes->size() < kPlaceableHeader + kMetaHeader) return nullptr;
    const std::string& b = *bytes;
    uint32_t words = 0;
    std::memcpy(&words, b.data() + kPlaceableHeader + 6, 4);
    uint64_t size = uint64_t{words} * 2;
    if (size < kMetaHeader || kPlaceableHeader + size > b.size()) return nullptr;
    HMETAFILE meta = SetMetaFileBitsEx(static_cast<UINT>(size), reinterpret_cast<const BYTE*>(b.data()) + kPlaceableHeader);
    if (meta && bounds)
        *bounds = MetafileBounds{s16(b, 8), s16(b, 6), s16(b, 12), s16(b, 10), static_cast<uint16_t>(s16(b, 14))};
    return meta;
}

void registerMetafileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CREATEMETAFILE", fnCreateMetaFile}, {"CLOSEMETAFILE", fnCloseMetaFile},
        {"DELETEMETAFILE", fnDeleteMetaFile}, {"GETMETAFILE", fnGetMetaFile},
        {"PLAYMETAFILE", fnPlayMetaFile}, {"GETPMETAFILE", fnGetPMetaFile},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
