// Every picture the program names loads from its resource library: the names are walked from
// the code (each way a screen or class names a bitmap, icon, cursor or brush of the library, one
// pattern per way) and from the .rc files (picture statements and dialog items that show a
// picture), then loaded from RORER.DLL, or from Prev32.dll for the preview's. A name that does
// not load fails, with where it was found.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/source_dir.h"

namespace picturenames_test {

namespace fs = std::filesystem;

// The ways the code names a picture of the resource library; each pattern's groups are names.
// A list pattern (tabPictures) holds several quoted names.
struct Way {
    const char* what;
    std::regex pattern;
    bool screensOnly = false;   // a shape that names a picture only in a screen
};

const std::vector<Way>& ways() {
    static const std::vector<Way> w = {
        {"xxxFromResource(\"NAME\")", std::regex(R"((?:icon|cursor|brush)FromResource\(\s*"(\w+)\")")},
        {"LoadBitmap/LoadIcon/LoadImage", std::regex(R"re(Load(?:Bitmap|Icon|Image)[AW]\((?:[^;"()]|\([^()]*\))*,\s*L?"(\w+)"\s*[,)])re")},
        {"libraryImage", std::regex(R"re(libraryImage\(\s*"(\w+)")re")},
        {"hasBitmapResource/hasIconResource", std::regex(R"re(has(?:Bitmap|Icon)Resource\(\s*"(\w+)")re")},
        {"paintWithResourceBrush", std::regex(R"re(paintWithResourceBrush\([^;"]*?,\s*"(\w+)")re")},
        {"the preview's cursor", std::regex(R"re(tcursor::make\(\{Value::string\("(\w+)")re")},
        // A resource name starts with a letter; an edit mask such as "999" is no picture.
        {"a brush or picture constant", std::regex(R"re(constexpr const char\*\s+k\w*(?:Brush|Picture|Bitmap|Icon)\s*=\s*"([A-Za-z_]\w*)")re")},
        {"the toolbar's table", std::regex(R"re(\{"OBTNB\d+",\s*"(\w+)")re"), true},
        {"a bar's table {picture, tip, [caption,] action}",
         std::regex(R"re(^\s*\{"(\w+)",\s*(?:rt::uiText<u8)?"[^"]*">?,\s*(?:(?:rt::uiText<u8)?"[^"]*">?,\s*)?(?:\[|$))re"), true},
        {"the preview's bar", std::regex(R"re(\{"(\w+)",\s*\d+,\s*\d+,\s*&k\w+\})re")},
        {"the preview's toggled pictures", std::regex(R"re(restyle\([^;"]*?,\s*"(\w+)")re")},
        {"a menu item's picture", std::regex(R"re(\bitem\("[^"]*",\s*"(\w+)",\s*\d+\))re")},
        {"a message bar item's picture", std::regex(R"re(,\s*"(\w+)",\s*(?:""|std::string\(rt::uiText))re"), true},
        {"the house buttons' pictures", std::regex(R"re(\{\d{3},\s*"&[^"]+",\s*"(\w+)",\s*"(\w+)"\})re")},
        {"fieldPicture", std::regex(R"re(fieldPicture\([^;"]*?,\s*"(\w+)")re")},
        {".brush/.icon/.bitmap/.cursor = \"NAME\"", std::regex(R"re(\.(?:brush|icon|bitmap|cursor)\s*=\s*"(\w+)")re")},
        {"tabPictures({...})", std::regex(R"re(tabPictures\(\{([^}]*)\}\))re")},
    };
    return w;
}

// The library's own cursor names, which no resource library needs to carry.
const char* const kOwnCursors[] = {"HAND"};

struct Use {
    std::string where;
    bool preview = false;   // from Prev32.dll
};

void addNames(std::map<std::string, Use>& names, const std::string& group, const Use& use) {
    static const std::regex quoted(R"re("(\w+)")re");
    std::smatch q;
    if (group.find('"') == std::string::npos) {
        names.emplace(group, use);
        return;
    }
    for (auto it = group.cbegin(); std::regex_search(it, group.cend(), q, quoted); it = q[0].second) names.emplace(q[1], use);
}

void walkCode(std::map<std::string, Use>& names) {
    const fs::path root = testsupport::sourceDir();
    for (const char* top : {"app", "source", "grid"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            const bool screens = rel.find("/screens/") != std::string::npos;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const auto comment = line.find("//");
                if (comment != std::string::npos && line.find("\"//") == std::string::npos) line.resize(comment);
                for (const Way& way : ways()) {
                    if (way.screensOnly && !screens) continue;
                    std::smatch m;
                    for (auto it = line.cbegin(); std::regex_search(it, line.cend(), m, way.pattern); it = m[0].second) {
                        for (size_t g = 1; g < m.size(); ++g)
                            if (m[g].matched)
                                addNames(names, m[g].str(), {rel + ":" + std::to_string(n) + " (" + way.what + ")",
                                                             rel.rfind("source/printing/", 0) == 0});
                        if (m[0].length() == 0) break;
                    }
                }
            }
        }
    }
}

void walkResourceFiles(std::map<std::string, Use>& names) {
    const fs::path dir = testsupport::sourceDir() / "resources";
    static const std::regex statement(R"re(^[ \t]*(\w+)[ \t]+(?:BITMAP|ICON|CURSOR)[ \t]+")re");
    static const std::regex shown(R"re(^\s*(?:ICON\s+"(\w+)"|CONTROL\s+"(\w+)",\s*\d+,\s*"STATIC",\s*SS_(?:BITMAP|ICON)))re");
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".rc") continue;
        const std::string file = entry.path().filename().string();
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            const Use use{"resources/" + file + ":" + std::to_string(n), file == "printer.rc"};
            if (std::regex_search(line, m, statement)) names.emplace(m[1].str(), use);
            if (std::regex_search(line, m, shown)) names.emplace(m[1].matched ? m[1].str() : m[2].str(), use);
        }
    }
}

bool loads(HMODULE lib, const std::string& name) {
    for (UINT type : {IMAGE_BITMAP, IMAGE_ICON, IMAGE_CURSOR}) {
        if (HANDLE h = LoadImageA(lib, name.c_str(), type, 0, 0, 0)) {
            if (type == IMAGE_BITMAP) DeleteObject(h);
            else if (type == IMAGE_ICON) DestroyIcon(static_cast<HICON>(h));
            else DestroyCursor(static_cast<HCURSOR>(h));
            return true;
        }
    }
    return false;
}

TEST(PictureNames, EveryNameTheCodeAndTheResourceFilesUseLoadsFromItsLibrary) {
    std::map<std::string, Use> names;
    walkCode(names);
    walkResourceFiles(names);
    for (const char* own : kOwnCursors) names.erase(own);
    // The walk finds the names of each kind of use.
    for (const char* known : {"CALCUL", "Soporte01", "xRun", "NUEVO", "StickEmpl1", "OK2", "Exit1", "Contr_Ter2", "Mn_Foro",
                              "Marco9D", "FondoB1", "Lupa", "Print0", "ZOOM2", "Two_Pages2", "z_gente", "LLAVES", "Reloj", "Lupa1"})
        EXPECT_TRUE(names.count(known)) << "el recorrido no encontró " << known;
    HMODULE rorer = LoadLibraryA("RORER.DLL");
    HMODULE preview = LoadLibraryA("Prev32.dll");
    ASSERT_NE(rorer, nullptr);
    ASSERT_NE(preview, nullptr);
    int loaded = 0;
    for (const auto& [name, use] : names) {
        const bool ok = loads(use.preview ? preview : rorer, name);
        loaded += ok;
        EXPECT_TRUE(ok) << "\"" << name << "\" no carga de " << (use.preview ? "Prev32.dll" : "RORER.DLL") << "; usado en "
                        << use.where;
    }
    EXPECT_GT(loaded, 60);
    FreeLibrary(preview);
    FreeLibrary(rorer);
}

}  // namespace picturenames_test
