// SOUNDEX(cText): the four-character sound code of a name, for finding names that sound
// alike whatever their spelling.
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Digit of a letter: 0 for the vowels and Y, which separate equal digits; '-' for H and W,
// which do not; 1 to 6 for the consonant groups.
char digitOf(char upper) {
    static const char kDigits[] = "01230120022455012623010202";   // A..Z
    char d = kDigits[upper - 'A'];
    return (upper == 'H' || upper == 'W') ? '-' : d;
}

char upperLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c : '\0';
}

// The first letter, then the digits of the following consonants, a run of equal digits
// counting once (also across H and W, and with the first letter's own digit), padded with
// "0" to four characters; characters other than letters are skipped. A text without
// letters gives "0000".
std::string soundexOf(const std::string& text) {
    std::string code;
    char last = '0';
    for (char c : text) {
        char u = upperLetter(c);
        if (!u) continue;
        char d = digitOf(u);
        if (code.empty()) {
            code += u;
            last = d;
            continue;
        }
        if (d == '-') continue;
        if (d != '0' && d != last) code += d;
        last = d;
        if (code.size() == 4) break;
    }
    if (code.empty()) return "0000";
    code.resize(4, '0');
    return code;
}

Value fnSoundex(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    return Value::string(soundexOf(f.arg(1).str()));
}

}  // namespace

void registerSoundexFunction() { runtime().symbols.defineLibrary("SOUNDEX", fnSoundex); }

}  // namespace rt
