// The image functions the browse's export calls by name or through the browse hooks, for the
// native tests where the program's own (FreeImage, GDI) are missing: bitmaps are pixels kept by
// handle, read from the tests' BMP bytes or files, resized by nearest pixel, deleted by the
// hook; every handle made and not deleted stays counted.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/data/browsehooks.h"
#include "source/data/workbook.h"
#include "tests/support/bmp_bytes.h"

namespace officetest {

inline std::map<int64_t, office::Pixels>& fakeBitmaps() {
    static std::map<int64_t, office::Pixels> bitmaps;
    return bitmaps;
}

inline rt::Value keepBitmap(office::Pixels p) {
    static int64_t next = 1000;
    fakeBitmaps()[++next] = std::move(p);
    return rt::Value::integer(next);
}

inline rt::Value bitmapOfBmp(const std::string& bytes) {
    office::Pixels p;
    if (!testsupport::readBmp(bytes, p.width, p.height, p.rgba)) return rt::Value::integer(0);
    return keepBitmap(std::move(p));
}

inline const office::Pixels* fakeBitmap(const rt::Value& h) {
    auto it = fakeBitmaps().find(h.asInt64());
    return it == fakeBitmaps().end() ? nullptr : &it->second;
}

// A bitmap resized by nearest pixel: a new handle, 0 when there is none to resize.
inline rt::Value resizedBitmap(const rt::Value& bitmap, int64_t width, int64_t height) {
    const office::Pixels* from = fakeBitmap(bitmap);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (!from || w <= 0 || h <= 0) return rt::Value::integer(0);
    office::Pixels to{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = (static_cast<size_t>(y * from->height / h) * static_cast<size_t>(from->width) +
                               static_cast<size_t>(x * from->width / w)) * 4;
            to.rgba.insert(to.rgba.end(), from->rgba.begin() + static_cast<long>(at), from->rgba.begin() + static_cast<long>(at) + 4);
        }
    return keepBitmap(std::move(to));
}

// FILOADFROMMEMORY, FILOADIMG, NBMPWIDTH, NBMPHEIGHT by name; the resize and the delete as the
// browse hooks.
inline void registerFakeImages() {
    data::browseHooks().resizeBitmap = resizedBitmap;
    data::browseHooks().deleteBitmap = [](const rt::Value& bitmap) {
        return rt::Value::logical(fakeBitmaps().erase(bitmap.asInt64()) == 1);
    };
    using rt::Frame;
    using rt::Value;
    static constexpr rt::NamedFunction kImages[] = {
        {"FILOADFROMMEMORY", [](Frame& f) { return bitmapOfBmp(f.arg(1).str()); }},
        {"FILOADIMG",
         [](Frame& f) {
             std::ifstream in(f.arg(1).str(), std::ios::binary);
             return bitmapOfBmp(std::string(std::istreambuf_iterator<char>(in), {}));
         }},
        {"NBMPWIDTH", [](Frame& f) { return Value::integer(fakeBitmap(f.arg(1)) ? fakeBitmap(f.arg(1))->width : 0); }},
        {"NBMPHEIGHT", [](Frame& f) { return Value::integer(fakeBitmap(f.arg(1)) ? fakeBitmap(f.arg(1))->height : 0); }},
    };
    rt::defineLibrary(kImages);
}

}  // namespace officetest
