// The formats whose codecs this build leaves out keep their place in the plugin list: each
// registers its name, description and extensions and nothing else, so the library reads and
// writes none of them and every later format keeps the number FreeImage.h gives it.
#include "FreeImage.h"
#include "Plugin.h"

namespace {

template <const char* Format, const char* Description, const char* Extensions>
void namesOnly(Plugin* plugin) {
    plugin->format_proc = []() -> const char* { return Format; };
    plugin->description_proc = []() -> const char* { return Description; };
    plugin->extension_proc = []() -> const char* { return Extensions; };
}

constexpr char kTiff[] = "TIFF", kTiffText[] = "Tagged Image File Format", kTiffExt[] = "tif,tiff";
constexpr char kG3[] = "G3", kG3Text[] = "Raw fax format CCITT G.3", kG3Ext[] = "g3";
constexpr char kExr[] = "EXR", kExrText[] = "ILM OpenEXR", kExrExt[] = "exr";
constexpr char kJ2k[] = "J2K", kJ2kText[] = "JPEG-2000 codestream", kJ2kExt[] = "j2k,j2c";
constexpr char kJp2[] = "JP2", kJp2Text[] = "JPEG-2000 File Format", kJp2Ext[] = "jp2";
constexpr char kRaw[] = "RAW", kRawText[] = "RAW camera image", kRawExt[] = "raw";
constexpr char kWebp[] = "WebP", kWebpText[] = "Google WebP image format", kWebpExt[] = "webp";
constexpr char kJxr[] = "JPEG-XR", kJxrText[] = "JPEG XR image format", kJxrExt[] = "jxr,wdp,hdp";

}  // namespace

void DLL_CALLCONV InitTIFF(Plugin* p, int) { namesOnly<kTiff, kTiffText, kTiffExt>(p); }
void DLL_CALLCONV InitG3(Plugin* p, int) { namesOnly<kG3, kG3Text, kG3Ext>(p); }
void DLL_CALLCONV InitEXR(Plugin* p, int) { namesOnly<kExr, kExrText, kExrExt>(p); }
void DLL_CALLCONV InitJ2K(Plugin* p, int) { namesOnly<kJ2k, kJ2kText, kJ2kExt>(p); }
void DLL_CALLCONV InitJP2(Plugin* p, int) { namesOnly<kJp2, kJp2Text, kJp2Ext>(p); }
void DLL_CALLCONV InitRAW(Plugin* p, int) { namesOnly<kRaw, kRawText, kRawExt>(p); }
void DLL_CALLCONV InitWEBP(Plugin* p, int) { namesOnly<kWebp, kWebpText, kWebpExt>(p); }
void DLL_CALLCONV InitJXR(Plugin* p, int) { namesOnly<kJxr, kJxrText, kJxrExt>(p); }
