// Turning a print job's pages, recorded as enhanced metafiles, into one PDF file. Portable: it
// reads the metafile records itself, so it builds and is tested natively too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pdfout {

struct PdfJob {
  std::string title;             // the document's name, kept as the PDF's title
  double pageWidthPt = 595.28;   // paper size in points (A4 unless the job says otherwise)
  double pageHeightPt = 841.89;
};

// Writes `emfPages`, in order, as one PDF at `target`, beside first and then renamed into place.
// Answers false with a message in Spanish in `error` when it cannot; nothing is left behind then.
bool writeEmfPagesAsPdf(const std::vector<std::filesystem::path>& emfPages, const PdfJob& job,
                        const std::filesystem::path& target, std::string& error);

}  // namespace pdfout
