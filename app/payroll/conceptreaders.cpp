// Which stored texts can see NMCONCEP's current record.
#include "app/payroll/conceptreaders.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <string>

namespace app::payroll {

namespace {

// Functions that look at no table but their own arguments, and the payroll's functions that
// read only the employee, the history, the loans and the calendar. Each keeps away from
// NMCONCEP and runs no text or block it is given (which is why ACTUAL, SUMCON, CONTAR, SUMAR,
// EVAL and the TABLA family are not here). PCONCEP positions NMCONCEP for the concept it
// computes and gives the record back. Sorted, for the binary search.
constexpr std::string_view kBlind[] = {
    "ABS",       "ACTUALPRM", "ACUMULAE",  "ACUMULAM", "ACUMULAU", "ALLTRIM", "AT",     "CHR",   "CTOD",
    "DATE",      "DAY",       "DIASCOMERC", "DIV",     "DOW",      "DTOC",    "DTOS",   "EMPTY", "GRUPO",
    "IF",        "IIF",       "INT",       "LEFT",     "LEN",      "LOWER",   "LTRIM",  "MAX",   "MIN",
    "MOD",       "MONTH",     "PADL",      "PADR",     "PCONCEP",  "PUTDYSPER", "REPLICATE", "RIGHT", "ROUND",
    "RTRIM",     "SPACE",     "STR",       "SUBSTR",   "SUMPREVPER", "TOTAL", "TRIM",   "UPPER",
};

static_assert(std::is_sorted(std::begin(kBlind), std::end(kBlind)));

bool blind(const std::string& name) { return std::binary_search(std::begin(kBlind), std::end(kBlind), std::string_view(name)); }

bool startsName(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool inName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

bool mayReadConceptsRecord(std::string_view text) {
    // String literals are looked through as code: a text handed to a function is code too.
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '&') return true;
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') return true;
        if (c == ':' && (i + 1 >= text.size() || text[i + 1] != '=')) return true;
        if (!startsName(c) || (i > 0 && inName(text[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        std::string name;
        while (end < text.size() && inName(text[end])) name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[end++])));
        if (name.find("NMCONCEP") != std::string::npos) return true;
        size_t next = end;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
        if (next < text.size() && text[next] == '(' && !blind(name)) return true;
        i = end;
    }
    return false;
}

}  // namespace app::payroll
