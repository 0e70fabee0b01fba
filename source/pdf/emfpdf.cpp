#include "source/pdf/emfpdf.h"

namespace pdfout {

bool writeEmfPagesAsPdf(const std::vector<std::filesystem::path>&, const PdfJob&,
                        const std::filesystem::path& target, std::string& error) {
  error = "No se pudo escribir " + target.string() + ": el escritor de PDF no está disponible.";
  return false;
}

}  // namespace pdfout
