// Novelty types and classes: their codes and the texts the selection dialog lists (a class
// text picked there is turned back into its code by comparing texts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace app::novelties {

struct NoveltyClass {
    const char* code;
    const char* text;
};
struct NoveltyType {
    const char* code;
    const char* text;
    std::vector<NoveltyClass> classes;
};

// The five types in order ("1" .. "5"), each with its classes.
const std::vector<NoveltyType>& noveltyTypes();

// CODTIP2TXT, CODCLA2TXT: the texts; 22 blanks for an unknown code.
std::string typeText(std::string_view type);
std::string classText(std::string_view cls);
// TXTNOV2COD: the class whose text is `text` (surrounding blanks ignored); "" when none.
std::string classCodeOfText(std::string_view text);

// A code argument given as text (" 1", "11") or as a number.
std::string codeText(const rt::Value& v);

// What a class is, by its code.
bool isSickLeave(std::string_view cls);     // "11" .. "14"
bool isTermination(std::string_view cls);   // "21" .. "25"
bool isVacation(std::string_view cls);      // "51", "52": they keep a vacation row

void registerNoveltyCodeFunctions();

}  // namespace app::novelties
