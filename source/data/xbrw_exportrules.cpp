// The export's window-free rules (xbrw_export.h).
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "source/data/celladdress.h"
#include "source/data/xbrw_export.h"

namespace data::xbrw {

// An id found in no row keeps the struct's defaults: the formulas =(1=1) and =(1=0) as truth
// words, an empty subtotal text and non-English numbers. The id itself is stored either way.
SpreadsheetLanguage spreadsheetLanguage(int id) {
    struct Row {
        std::vector<int> ids;
        const char *yes, *no, *subtotal;
        bool english;
    };
    static const Row table[] = {
        {{1033, 2057, 10249, 4105, 9225, 14345, 6153, 8201, 5129, 13321, 7177, 11273, 12297}, "TRUE", "FALSE", "SUBTOTAL(9,", true},
        {{3082, 1034, 11274, 16394, 13322, 9226, 5130, 7178, 12298, 17418, 4106, 18442, 58378, 2058, 19466, 6154, 15370, 10250,
          20490, 21514, 14346, 8202},
         "VERDADERO", "FALSO", "SUBTOTALES(9;", false},
        {{1040, 2064}, "VERO", "FALSO", "SOMMA(", false},
        {{1031, 3079, 5127, 4103, 2055}, "WAHR", "FALSCH", "SUMME(", false},
        {{1036, 2060, 11276, 3084, 9228, 12300, 15372, 5132, 13324, 6156, 14348, 58380, 8204, 10252, 4108, 7180}, "VRAI", "FAUX",
         "SOMME(", false},
        {{2070, 1046}, "VERDADEIRO", "FALSO", "SOMA(", false},
    };
    SpreadsheetLanguage out;
    out.id = id;
    for (const Row& r : table)
        if (std::find(r.ids.begin(), r.ids.end(), id) != r.ids.end()) {
            out.trueWord = r.yes;
            out.falseWord = r.no;
            out.subtotalText = r.subtotal;
            out.englishNumbers = r.english;
        }
    return out;
}

std::string subtotalFunction(const SpreadsheetLanguage& language, int64_t footerType) {
    // Tested before the number style, so a language without a subtotal text gets no function
    // whatever the footer type.
    if (language.subtotalText.empty()) return "";
    if (language.englishNumbers) {
        switch (footerType) {
            case 1: return "SUM(";
            case 2: return "MIN(";
            case 4: return "MAX(";
            case 8: return "COUNT(";
            case 9: return "AVERAGE(";
            case 25: return "STDEV(";
            case 57: return "STDEVP(";
            default: break;
        }
    }
    // Reached by the non-English languages for each footer type, and by English for a type not
    // listed above.
    return language.subtotalText;
}

// Builds the format word by word. With English numbers "@E 999,999.99" gives "#,##0.00": "@E" is
// dropped, ",9" turns grouping on and the two 9s after the point become "00". Without them the
// result is "#.##0,00". A picture holding only "@" words gives an empty format.
std::string numberFormatOfPicture(const std::string& given, bool englishNumbers, bool thousands) {
    const std::string grouped = englishNumbers ? "#,##0" : "#.##0";
    if (given.empty()) return thousands ? grouped : "0";
    std::string picture = given;
    std::replace(picture.begin(), picture.end(), '#', '9');
    const bool groupedPicture = thousands || picture.find(",9") != std::string::npos;
    std::istringstream words(picture);
    std::string word, out;
    while (words >> word) {
        if (word[0] == '@') continue;
        if (word.find('9') == std::string::npos) {
            // A word without a digit place is literal text, quoted so that the spreadsheet shows
            // it as it stands.
            out += "\"" + word + "\" ";
            continue;
        }
        if (word[0] == '$') out += "$";
        out += groupedPicture ? grouped : "0";
        if (const size_t dot = word.find(".9"); dot != std::string::npos) {
            out += englishNumbers ? "." : ",";
            // Counts only the unbroken run of 9s after the point, one "0" for each.
            for (size_t i = dot + 1; i < word.size() && word[i] == '9'; ++i) out += "0";
        }
        out += " ";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string columnLettersOf(int column) { return office::columnLetters(column); }

std::string fileUrl(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    // A drive path needs the added slash to make three in all; a path that already starts with one
    // gets none.
    return "file://" + (p.empty() || p[0] != '/' ? "/" + p : p);
}

PictureSize fitPicture(int64_t width, int64_t height, int64_t boxWidth, int64_t boxHeight) {
    if (width <= 0 || height <= 0) return {};
    // Both limits are measured against the original size and the tighter one wins: 400 x 300 in a
    // 200 x 100 box gives 0.5, then 1/3, so 133 x 100.
    double scale = 1;
    if (boxWidth > 0 && width > boxWidth) scale = std::min(scale, static_cast<double>(boxWidth) / static_cast<double>(width));
    if (boxHeight > 0 && height > boxHeight) scale = std::min(scale, static_cast<double>(boxHeight) / static_cast<double>(height));
    // A thin side can round to 0, as 2 * 0.1 does, so it is raised to 1.
    auto side = [&](int64_t n) { return std::max<int64_t>(1, std::llround(static_cast<double>(n) * scale)); };
    return {side(width), side(height)};
}

}  // namespace data::xbrw
