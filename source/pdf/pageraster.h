// A recorded page drawn as a picture, for the pages whose records the writer cannot translate.
// Only Windows can play a metafile; elsewhere the answer is no.
#pragma once

#include <filesystem>

#include "source/pdf/dibpixels.h"

namespace pdfout {

// Plays the metafile at `page` over a white picture `widthPt` x `heightPt` points large at
// `dpi` dots per inch. False where it cannot.
bool rasterizePage(const std::filesystem::path& page, double widthPt, double heightPt, int dpi,
                   RgbImage& out);

}  // namespace pdfout
