// Runs every reading path of the index code over one file, as a damaged-file check does:
// the file may be anything; the only allowed failure is a CdxError naming it.
#pragma once

#include <string>

#include "runtime/tables/cdx.h"

namespace cdxprobe {

// Returns "" when the file read cleanly, else the error's text. Never loops forever: walks
// stop after `maxSteps` entries.
inline std::string probe(const std::string& path, size_t maxSteps = 100000) {
    using namespace rt::tables;
    try {
        auto bag = CdxBag::open(path, true, true);
        for (CdxTag* tag : bag->tags()) {
            tag->def();
            CdxCursor c(*tag);
            size_t steps = 0;
            for (bool ok = c.first(); ok && steps < maxSteps; ok = c.next()) ++steps;
            for (bool ok = c.last(); ok && steps < 2 * maxSteps; ok = c.prev()) ++steps;
            c.seek("M");
            c.seek("M", true);
            c.keyCount();
            c.keyNo();
            c.goKeyNo(3);
            c.setRelPos(0.5);
            c.relPos();
        }
        return "";
    } catch (const CdxError& e) {
        return e.what();
    }
}

}  // namespace cdxprobe
