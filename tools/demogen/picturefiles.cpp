/*
 * Extracts two bitmap resources from RORER.DLL and saves them as .bmp files in a given folder. The
 * library is loaded once for both, and each resource is written out behind a newly built file
 * header. The first failure ends the work, with its reason in `error`.
 */
#include "tools/demogen/picturefiles.h"

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace demogen {

#ifdef _WIN32
namespace {

// Loaded as data, so no DLL code runs. Resource pointers die with this object, so it must outlive
// the writeBitmap calls.
struct Library {
    HMODULE h = LoadLibraryExA("RORER.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ~Library() {
        if (h) FreeLibrary(h);
    }
};

// A bitmap resource is a packed DIB: the file adds its 14-byte header, which says where the
// bits start (after the info header and the colour table).
bool writeBitmap(HMODULE lib, const char* name, const std::filesystem::path& file, std::string& error) {
    HRSRC res = FindResourceA(lib, name, MAKEINTRESOURCEA(2));
    // A missing resource carries null through to `dib`, so one test below covers each step.
    HGLOBAL loaded = res ? LoadResource(lib, res) : nullptr;
    const auto* dib = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = res ? SizeofResource(lib, res) : 0;
    if (!dib || size < sizeof(BITMAPINFOHEADER)) {
        error = std::string("RORER.DLL no trae la imagen ") + name;
        return false;
    }
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    // Zero biClrUsed means a full table up to 8 bits: with a 40-byte header, 8 bits gives 256
    // entries and bfOffBits 14 + 40 + 1024 = 1078; 24 bits gives 54.
    DWORD colours = info->biClrUsed ? info->biClrUsed : (info->biBitCount <= 8 ? 1u << info->biBitCount : 0);
    BITMAPFILEHEADER head{};
    head.bfType = 0x4D42;
    head.bfSize = static_cast<DWORD>(sizeof head + size);
    head.bfOffBits = static_cast<DWORD>(sizeof head + info->biSize + colours * sizeof(RGBQUAD));
    const std::filesystem::path part = file.string() + ".tmp";
    {
        // This block closes the stream before the rename, which Windows can refuse for an open
        // file.
        std::ofstream out(part, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(dib), size);
        if (!out) {
            error = "no se pudo escribir " + file.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) error = "no se pudo escribir " + file.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

bool writePictureFiles(const std::string& folder, std::string& error) {
    Library lib;
    if (!lib.h) {
        error = "no se encontró RORER.DLL junto al programa";
        return false;
    }
    const std::filesystem::path dir(folder);
    // If the second picture fails, the first stays written.
    return writeBitmap(lib.h, "Kestrune", dir / "Kestrune.bmp", error) &&
           writeBitmap(lib.h, "Fondo01", dir / "Fondo01.bmp", error);
}
#else
bool writePictureFiles(const std::string&, std::string&) { return true; }
#endif

}  // namespace demogen
