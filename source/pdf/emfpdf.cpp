/*
 * Builds the whole PDF in memory from recorded metafile pages, then puts it at the target path.
 * For each page, writeEmfPagesAsPdf reads the bytes, splits them into records and has them
 * translated; a page with an untranslatable record becomes a drawing that holds one image. Writer
 * takes both kinds through addPage. The glyph widths live in Writer and pass through each
 * translation, so finish, which writes the font dictionaries, has to come after the last page.
 */
#include "source/pdf/emfpdf.h"

#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "source/pdf/emfpage.h"
#include "source/pdf/pageraster.h"
#include "source/pdf/pdffile.h"

namespace pdfout {

namespace {

// A page that cannot be translated is drawn at this resolution.
constexpr int kPictureDpi = 150;

bool readWhole(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The dictionary of one of our standard faces: WinAnsiEncoding, each glyph as wide as the
// document declared it (GlyphWidths).
std::string fontDictionary(int index, const std::array<int, 256>& declared) {
    // The array starts at FirstChar: 224 entries for the bytes 32 to 255, the first one for byte
    // 32.
    std::string widths;
    for (int c = 32; c <= 255; ++c)
        widths += std::to_string(declared[size_t(c)] ? declared[size_t(c)] : kDeclaredGlyphWidth) + (c < 255 ? " " : "");
    return std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + standardFontName(index) +
           " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [" + widths + "] >>";
}

// The whole page as one picture.
PageDrawing pictureOfPage(RgbImage img, double widthPt, double heightPt) {
    PageDrawing d;
    // An image fills the unit square, so the matrix stretches it over the paper: 595.28 0 0 841.89
    // 0 0 for A4. Im0 is the name addPage gives a page's first image.
    d.content = "q " + pdfNumber(widthPt) + " 0 0 " + pdfNumber(heightPt) + " 0 0 cm /Im0 Do Q\n";
    d.images.push_back(std::move(img));
    return d;
}

// Object numbers are reserved first and bodies set later, because objects refer to one another:
// each page names its parent, whose list of pages is complete only in finish.
class Writer {
public:
    explicit Writer(const PdfJob& job) : job_(job) {
        catalog_ = pdf_.reserve();
        pages_ = pdf_.reserve();
        info_ = pdf_.reserve();
        fonts_.fill(0);
    }

    // Each page has its own resource dictionary, so names such as Im0 can recur from page to page,
    // while a font object is shared by the pages that use its face.
    void addPage(PageDrawing d) {
        const int page = pdf_.reserve(), content = pdf_.reserve();
        std::string resources = "<< /Font <<";
        for (int f : d.fonts) {
            // Written at the end, with the widths of every page.
            if (!fonts_[size_t(f)]) fonts_[size_t(f)] = pdf_.reserve();
            resources += " /F" + std::to_string(f) + " " + std::to_string(fonts_[size_t(f)]) + " 0 R";
        }
        resources += " >> /XObject <<";
        for (size_t i = 0; i < d.images.size(); ++i) {
            const RgbImage& img = d.images[i];
            const int obj = pdf_.reserve();
            const std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(img.width) +
                                     " /Height " + std::to_string(img.height) +
                                     " /ColorSpace /DeviceRGB /BitsPerComponent 8";
            // The samples are read as packed RGB, so rgb has to hold width * height * 3 bytes with
            // no padding between rows.
            pdf_.setStream(obj, dict, std::string_view(reinterpret_cast<const char*>(img.rgb.data()), img.rgb.size()));
            resources += " /Im" + std::to_string(i) + " " + std::to_string(obj) + " 0 R";
        }
        resources += " >> >>";
        pdf_.setStream(content, "", d.content);
        pdf_.set(page, "<< /Type /Page /Parent " + std::to_string(pages_) + " 0 R /MediaBox [0 0 " +
                           pdfNumber(job_.pageWidthPt) + " " + pdfNumber(job_.pageHeightPt) +
                           "] /Resources " + resources + " /Contents " + std::to_string(content) + " 0 R >>");
        kids_ += std::to_string(page) + " 0 R ";
        ++count_;
    }

    GlyphWidths& widths() { return widths_; }

    std::string finish() {
        for (size_t f = 0; f < fonts_.size(); ++f)
            if (fonts_[f]) pdf_.set(fonts_[f], fontDictionary(static_cast<int>(f), widths_[f]));
        pdf_.set(pages_, "<< /Type /Pages /Kids [" + kids_ + "] /Count " + std::to_string(count_) + " >>");
        pdf_.set(catalog_, "<< /Type /Catalog /Pages " + std::to_string(pages_) + " 0 R >>");
        pdf_.set(info_, "<< /Title " + pdfTextString(job_.title) + " >>");
        return pdf_.bytes(catalog_, info_);
    }

private:
    // Held by reference, so the job has to outlive the writer.
    const PdfJob& job_;
    PdfFile pdf_;
    int catalog_ = 0, pages_ = 0, info_ = 0, count_ = 0;
    // Object number of each face, or 0 while no page has used it; reserve counts from 1, so 0 is
    // never a real object.
    std::array<int, kStandardFonts> fonts_{};
    GlyphWidths widths_{};
    std::string kids_;
};

// Writes `bytes` beside `target` and renames them into place; nothing is left beside on failure.
bool writeBesideAndRename(const std::string& bytes, const std::filesystem::path& target, std::string& why) {
    std::random_device rd;
    std::filesystem::path part = target;
    // The temporary name stays in the target's folder, so the rename does not have to cross file
    // systems.
    part += ".part" + std::to_string(rd() % 1000000);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = "no se puede crear el archivo en su carpeta";
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show up only here; the stream is tested
        // after it for that reason.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            why = "no se pudo escribir completo (¿disco lleno?)";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, target, ec);
    // Tried again only when the target exists; otherwise ec keeps the first error for the message
    // below.
    if (ec && std::filesystem::exists(target)) {
        // Some systems refuse to rename over a file: it goes first.
        std::error_code removed;
        std::filesystem::remove(target, removed);
        ec.clear();
        std::filesystem::rename(part, target, ec);
    }
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        why = "no se pudo poner en su lugar (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace

bool writeEmfPagesAsPdf(const std::vector<std::filesystem::path>& emfPages, const PdfJob& job,
                        const std::filesystem::path& target, std::string& error) {
    error.clear();
    const std::string name = target.string();
    if (emfPages.empty()) {
        error = "No se pudo escribir " + name + ": el trabajo no tiene páginas.";
        return false;
    }
    // Written as a negated range so that NaN, which fails each comparison, is refused too.
    if (!(job.pageWidthPt > 0 && job.pageHeightPt > 0 && job.pageWidthPt < 14400 && job.pageHeightPt < 14400)) {
        error = "No se pudo escribir " + name + ": el tamaño del papel no es válido.";
        return false;
    }
    try {
        Writer writer(job);
        // The records in mf are views into this buffer. It is refilled only after the previous
        // round's mf is gone, and a PageDrawing owns its data.
        std::string bytes;
        for (size_t i = 0; i < emfPages.size(); ++i) {
            const std::string page = "la página " + std::to_string(i + 1) + " (" + emfPages[i].string() + ")";
            emf::Metafile mf;
            std::string why;
            if (!readWhole(emfPages[i], bytes)) {
                error = "No se pudo escribir " + name + ": no se puede leer " + page + ".";
                return false;
            }
            if (!emf::readMetafile(bytes, mf, why)) {
                error = "No se pudo escribir " + name + ": " + page + " no sirve: " + why + ".";
                return false;
            }
            PageDrawing d = translatePage(mf, job.pageHeightPt, &writer.widths());
            if (d.untranslated) {
                RgbImage picture;
                if (!rasterizePage(emfPages[i], job.pageWidthPt, job.pageHeightPt, kPictureDpi, picture)) {
                    error = "No se pudo escribir " + name + ": " + page +
                            " tiene un registro de metarchivo que no se sabe traducir (tipo " +
                            std::to_string(d.untranslated) + ") y aquí no se puede dibujar como imagen.";
                    return false;
                }
                // The partial translation is dropped whole, so a page is either all operators or
                // all picture.
                d = pictureOfPage(std::move(picture), job.pageWidthPt, job.pageHeightPt);
            }
            writer.addPage(std::move(d));
        }
        std::string why;
        // finish runs before the function is entered, so an exception while building the PDF comes
        // before the temporary file exists.
        if (!writeBesideAndRename(writer.finish(), target, why)) {
            error = "No se pudo escribir " + name + ": " + why + ".";
            return false;
        }
    } catch (const std::exception& e) {
        error = "No se pudo escribir " + name + ": " + e.what() + ".";
        return false;
    }
    return true;
}

}  // namespace pdfout
