// Without the system's metafile player, no page can be drawn as a picture.
#include "source/pdf/pageraster.h"

namespace pdfout {

bool rasterizePage(const std::filesystem::path&, double, double, int, RgbImage&) { return false; }

}  // namespace pdfout
