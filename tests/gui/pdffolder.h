// The PDF printer's settings (HKEY_CURRENT_USER "SoftWare\PDFCreator\Program") pointing at a
// folder for a test's life: the one NOMINA_PDF_OUT names (the run of pdf_readback.py, which
// reads the PDFs back with poppler), else one named after the test in the current folder,
// removed at the end.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "source/winapi/registry.h"
#include "source/winapi/wintext.h"
#include <gtest/gtest.h>

#include <system_error>

namespace guitest {

class PdfFolder {
public:
    PdfFolder() {
        const char* out = std::getenv("NOMINA_PDF_OUT");
        own_ = !(out && *out);
        folder_ = own_ ? std::filesystem::current_path() / ("pdf-" + testName()) : std::filesystem::path(out);
        std::filesystem::create_directories(folder_);
        HKEY key = nullptr;
        win::registry::createKey(HKEY_CURRENT_USER, kKey, win::registry::fullAccess(), key);
        win::registry::setValue(key, "AutosaveDirectory", REG_SZ, folder_.string() + '\0');
        win::registry::setValue(key, "AutosaveFilename", REG_SZ, std::string("<Title>") + '\0');
        win::registry::closeKey(key);
    }
    ~PdfFolder() {
        win::registry::deleteKey(HKEY_CURRENT_USER, kKey);
        std::error_code ec;
        if (own_) std::filesystem::remove_all(folder_, ec);
    }
    PdfFolder(const PdfFolder&) = delete;
    PdfFolder& operator=(const PdfFolder&) = delete;

    // The PDF of a document (a name in code page 1252), an older one of that name removed.
    std::filesystem::path fresh(const std::string& document) {
        std::filesystem::path pdf = folder_ / win::wideFromAnsi(document + ".pdf");
        std::filesystem::remove(pdf);
        return pdf;
    }
    // Whether a file begins as a PDF does.
    static bool isPdf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(5, '\0');
        in.read(bytes.data(), 5);
        return bytes == "%PDF-";
    }

private:
    static std::string testName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("test");
    }

    static constexpr const char* kKey = "SoftWare\\PDFCreator\\Program";
    bool own_ = true;
    std::filesystem::path folder_;
};

}  // namespace guitest
