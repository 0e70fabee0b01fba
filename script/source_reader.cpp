/*
 * Splits script source into logical lines in a single pass over the physical ones. Two flags, for
 * a pending continuation and for an open block comment, carry over from one physical line to the
 * next and decide whether the current logical line grows or a new one starts. Strings are copied
 * whole, so comment marks inside them have no effect.
 */
#include "script/source_reader.h"

#include "script/lexer.h"
#include "script/pp_error.h"

namespace script {

namespace {

void dropTrailingBlanks(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// A "[" opens a string unless it follows something that can be indexed.
bool bracketOpensString(const std::string& before) {
    // In "a[1]" the bracket follows a name and is an index; in "x = [text]" it follows "=" and
    // opens a string, as it does at the start of a line.
    size_t k = before.find_last_not_of(' ');
    if (k == std::string::npos) return true;
    char p = before[k];
    return !(isNameChar(p) || p == ')' || p == ']' || p == '}');
}

}  // namespace

std::vector<LogicalLine> readLogicalLines(std::string_view src) {
    std::vector<LogicalLine> out;
    LogicalLine cur;
    bool continuing = false;   // the previous physical line ended with ";"
    bool inComment = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < src.size()) {
        size_t eol = src.find('\n', pos);
        std::string_view raw = src.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? src.size() : eol + 1;
        ++lineNo;
        if (!continuing && !inComment) {
            cur = LogicalLine{};
            cur.line = lineNo;
            cur.span = 0;
        }
        ++cur.span;
        std::string phys;
        for (char c : raw) {
            if (c == '\t') phys += "   ";
            else if (c != '\r' && c != '\x1a') phys.push_back(c);
        }
        size_t i = 0;
        if (continuing) {   // the continued line's leading blanks are skipped
            while (i < phys.size() && phys[i] == ' ') ++i;
            // A single blank joins the parts: "a +;" followed by "   b" becomes "a + b".
            if (!cur.text.empty() && cur.text.back() != ' ') cur.text.push_back(' ');
        }
        if (!inComment) {
            size_t first = phys.find_first_not_of(' ');
            // Once text has been gathered, a leading "*" is taken as part of the statement, so a
            // continued multiplication is not lost.
            if (first != std::string::npos && phys[first] == '*' && cur.text.empty()) i = phys.size();
        }
        std::string& t = cur.text;
        while (i < phys.size()) {
            char c = phys[i];
            if (inComment) {
                size_t close = phys.find("*/", i);
                if (close == std::string::npos) { i = phys.size(); break; }
                inComment = false;
                i = close + 2;
                continue;
            }
            if (c == '"' || c == '\'' || (c == '[' && bracketOpensString(t))) {
                char closer = c == '[' ? ']' : c;
                size_t close = phys.find(closer, i + 1);
                // A "[" with no closing bracket on the line is copied as an ordinary character,
                // whereas an unclosed quote takes the rest of the line.
                if (close == std::string::npos && c == '[') { t.push_back(c); ++i; continue; }
                size_t stop = close == std::string::npos ? phys.size() : close + 1;
                t.append(phys, i, stop - i);
                i = stop;
                continue;
            }
            if (c == '/' && i + 1 < phys.size() && phys[i + 1] == '*') {
                inComment = true;
                t.push_back(' ');
                i += 2;
                continue;
            }
            if ((c == '/' && i + 1 < phys.size() && phys[i + 1] == '/') ||
                (c == '&' && i + 1 < phys.size() && phys[i + 1] == '&'))
                break;
            t.push_back(c);
            ++i;
        }
        if (inComment) { continuing = false; continue; }
        dropTrailingBlanks(t);
        // Tested after comments and trailing blanks are gone, so "x ; // note" continues too.
        continuing = !t.empty() && t.back() == ';';
        if (continuing) {
            t.pop_back();
            // On the last line there is nothing to join, so the text gathered is output as it is.
            if (pos < src.size()) continue;
        }
        out.push_back(std::move(cur));
        cur = LogicalLine{};
    }
    if (inComment) raisePP(2083, "Unterminated /* */ comment");
    return out;
}

}  // namespace script
