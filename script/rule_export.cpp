/*
 * Writes rule tables back out as directive text, in the notation the rule compiler reads. Defines
 * come first, then translate rules, then command rules, each in table order and ended by CR LF. A
 * match rule and its result are paired by their index in two parallel vectors, so those vectors
 * must be kept in step. Match items and result parts are rendered by separate recursive helpers,
 * since the two sides use different marker forms.
 */
#include "script/rule_export.h"

namespace script {

namespace {

std::string literal(const std::string& word) {
    // Brackets and "<" start groups and markers in a directive: a literal one is escaped.
    if (word == "[" || word == "]" || word == "<") return "\\" + word;
    return word;
}

// Items are joined by single spaces, and an optional group calls this again for its children, so
// nesting of any depth is written out.
std::string matchItems(const std::vector<MatchItem>& items) {
    std::string out;
    for (const MatchItem& m : items) {
        if (!out.empty()) out += ' ';
        switch (m.kind) {
            case MatchItem::Kind::Literal: out += literal(m.text); break;
            case MatchItem::Kind::Optional: out += "[ " + matchItems(m.items) + " ]"; break;
            case MatchItem::Kind::Marker:
                switch (m.marker) {
                    case MatchKind::Regular: out += "<" + m.text + ">"; break;
                    case MatchKind::List: out += "<" + m.text + ",...>"; break;
                    case MatchKind::Wild: out += "<*" + m.text + "*>"; break;
                    case MatchKind::Extended: out += "<(" + m.text + ")>"; break;
                    case MatchKind::Minimal: out += "<!" + m.text + "!>"; break;
                    case MatchKind::Restricted: {
                        out += "<" + m.text + ":";
                        // The first word follows the colon after a space and later ones after a
                        // comma, giving for example <M: ON, OFF>.
                        for (size_t i = 0; i < m.words.size(); ++i) out += (i ? ", " : " ") + m.words[i];
                        out += ">";
                        break;
                    }
                }
                break;
        }
    }
    return out;
}

// In a define's value the parameters stand by their names.
std::string resultParts(const std::vector<ResultPart>& parts, bool define = false) {
    std::string out;
    for (const ResultPart& p : parts) {
        // A define's parameters are stored as regular markers, but its directive names them bare:
        // "a + b" must not come out as "<a> + <b>", because in a define the angle brackets would
        // be read as text.
        if (define && p.kind == ResultKind::Regular) {
            out += p.text;
            continue;
        }
        switch (p.kind) {
            case ResultKind::Text: out += p.text; break;
            case ResultKind::Nothing: out += "<-" + p.text + "->"; break;
            case ResultKind::Regular: out += "<" + p.text + ">"; break;
            case ResultKind::Dumb: out += "#<" + p.text + ">"; break;
            case ResultKind::Normal: out += "<\"" + p.text + "\">"; break;
            case ResultKind::Smart: out += "<(" + p.text + ")>"; break;
            case ResultKind::Blockify: out += "<{" + p.text + "}>"; break;
            case ResultKind::Logify: out += "<." + p.text + ".>"; break;
            case ResultKind::Group: out += "[" + resultParts(p.group) + "]"; break;
        }
    }
    return out;
}

void rules(std::string& out, const char* directive, const std::vector<MatchRule>& match,
           const std::vector<ResultRule>& results) {
    // Stops at the shorter of the two vectors, so a rule without a result is not written.
    for (size_t i = 0; i < match.size() && i < results.size(); ++i) {
        const MatchRule& m = match[i];
        // An exact rule gets the "x" form of its directive, such as #xtranslate. The keyword is
        // kept apart from the items, so it is written, and escaped if need be, here.
        out += std::string("#") + (m.exact ? "x" : "") + directive + " " + literal(m.keyword);
        std::string items = matchItems(m.items);
        if (!items.empty()) out += " " + items;
        out += " => " + resultParts(results[i].parts) + "\r\n";
    }
}

}  // namespace

std::string exportRules(const RuleTables& t) {
    std::string out;
    for (size_t i = 0; i < t.defineRules.size() && i < t.defineResults.size(); ++i) {
        const MatchRule& m = t.defineRules[i];
        out += "#define " + m.keyword;
        // The flag decides, not the parameter count: a define with an empty list still gets "()".
        // The parenthesis follows the name without a blank, as the compiler would otherwise take
        // it for the start of the value.
        if (m.pseudoFunction) {
            out += "(";
            for (size_t k = 0; k < m.params.size(); ++k) out += (k ? ", " : "") + m.params[k];
            out += ")";
        }
        if (t.defineResults[i].hasValue) out += " " + resultParts(t.defineResults[i].parts, true);
        out += "\r\n";
    }
    rules(out, "translate", t.translateRules, t.translateResults);
    rules(out, "command", t.commandRules, t.commandResults);
    return out;
}

}  // namespace script
