// The texts our file printer drew on a printed document's pages, read back from its page files.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "source/winapi/printing.h"

namespace guitest {

// The stem the file printer named the pages of `document` with: the first of its stems whose
// first page is there ("Registro de Nómina", or "Registro de Nomina" where the file system takes
// no accented names); the first stem when none is.
inline std::string printedStem(const std::string& document) {
    const std::vector<std::string> stems = win::printing::pageFileStems(document);
    for (const std::string& stem : stems) {
        const std::string name = stem + "-1.emf";
        std::wstring wide(name.size(), L'\0');
        wide.resize(static_cast<size_t>(MultiByteToWideChar(1252, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                                                            static_cast<int>(wide.size()))));
        if (GetFileAttributesW((win::printing::filePrinterFolder() / wide).c_str()) != INVALID_FILE_ATTRIBUTES) return stem;
    }
    return stems.front();
}

// Every text drawn on the pages of `document`, page by page (code page 1252 texts as bytes).
inline std::vector<std::string> printedPages(const std::string& document = "Informes Kestrune 2013") {
    std::vector<std::string> pages;
    const std::string stem = printedStem(document);
    for (int n = 1;; ++n) {
        // The name in code page 1252, as the printer writes it ("Registro de Nómina-1.emf").
        const std::string name = stem + "-" + std::to_string(n) + ".emf";
        std::wstring wide(name.size(), L'\0');
        wide.resize(static_cast<size_t>(MultiByteToWideChar(1252, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                                                            static_cast<int>(wide.size()))));
        const std::filesystem::path file = win::printing::programFolder() / "IMPRESOS" / wide;
        HENHMETAFILE h = GetEnhMetaFileW(file.c_str());
        if (!h) break;
        std::string page;
        EnumEnhMetaFile(
            nullptr, h,
            [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) -> int {
                if (r->iType != EMR_EXTTEXTOUTW && r->iType != EMR_EXTTEXTOUTA) return 1;
                const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
                const char* at = reinterpret_cast<const char*>(r) + t->emrtext.offString;
                std::string& out = *reinterpret_cast<std::string*>(p);
                for (DWORD i = 0; i < t->emrtext.nChars; ++i)
                    out += r->iType == EMR_EXTTEXTOUTW ? static_cast<char>(reinterpret_cast<const wchar_t*>(at)[i]) : at[i];
                out += '|';
                return 1;
            },
            &page, nullptr);
        DeleteEnhMetaFile(h);
        pages.push_back(page);
    }
    return pages;
}

}  // namespace guitest
