// GTF to RTF and back (gtf.h). The RTF side reads what the rich edit control and our own writer
// produce: font and colour tables, groups, the character and paragraph words that GTF can hold;
// every other control word is passed over, ignorable destinations ("{\*...}") skipped whole.
#include <cmath>
#include <map>

#include "source/gtf/gtf.h"

namespace gtf {

namespace {

// Indexed by the alignment value, 0 to 2; toRtf maps anything else to 0 before it looks here.
const char* const kAlignWords[] = {"\\ql", "\\qc", "\\qr"};

// The RTF font text of an entry: "\f" number "\fs" size and the true flags.
std::string rtfFontText(int number, const FontEntry& e) {
    // RTF counts font sizes in half points. The height is turned into points at 0.75 per pixel,
    // rounded to a whole point and then doubled: 16 pixels give 12 points and \fs24. The sign of a
    // character height plays no part.
    long size = 2 * std::lround(std::fabs(numberOf(e.height)) * 0.75);
    std::string out = "\\f" + std::to_string(number) + "\\fs" + std::to_string(size);
    if (e.bold) out += "\\b";
    if (e.italic) out += "\\i";
    if (e.underline) out += "\\ul";
    if (e.strikeOut) out += "\\strike";
    return out;
}

}  // namespace

// Font and colour codes only replace the texts kept in fontText and colourText; output happens at
// Text elements, which repeat both. The colour table grows during this walk, so the header is put
// together after the body.
std::string toRtf(const Document& doc) {
    // Entries of one face share the number of the first entry with that face; a new face is
    // numbered by its entry's position. A code beyond the table names a "system" entry added last.
    std::vector<FontEntry> fonts = doc.fonts;
    // One extra entry serves every unknown number, so the search stops at the first. It is last in
    // `fonts`, where the Font case below looks for it.
    for (const Element& e : doc.body)
        if (e.kind == Element::Font && (e.value < 1 || static_cast<size_t>(e.value) > doc.fonts.size())) {
            fonts.push_back(FontEntry());
            break;
        }
    std::vector<int> number(fonts.size());
    std::map<int, std::string> table;
    for (size_t i = 0; i < fonts.size(); ++i) {
        number[i] = static_cast<int>(i);
        // Faces Arial, Courier, Arial get the numbers 0, 1, 0, and only 0 and 1 enter the table.
        // Size and flags are no part of the comparison, because rtfFontText writes them with each
        // run.
        for (size_t j = 0; j < i; ++j)
            if (fonts[j].face == fonts[i].face) {
                number[i] = number[j];
                break;
            }
        if (number[i] == static_cast<int>(i)) table[number[i]] = fonts[i].face;
    }

    std::vector<int64_t> colours;
    std::string body = "\\pard", fontText, colourText;
    // An alignment waits here until text follows, so of several codes in a row only the last is
    // written; -1 means none is waiting.
    int pendingAlign = -1;
    for (const Element& e : doc.body) {
        switch (e.kind) {
            case Element::Align: pendingAlign = e.value >= 0 && e.value <= 2 ? static_cast<int>(e.value) : 0; break;
            case Element::Font: {
                // The range test is the same as in the first loop, so the appended entry is sure
                // to exist when this falls back to it.
                size_t i = e.value >= 1 && static_cast<size_t>(e.value) <= doc.fonts.size() ? static_cast<size_t>(e.value - 1) : fonts.size() - 1;
                fontText = rtfFontText(number[i], fonts[i]);
                break;
            }
            case Element::Colour: {
                size_t i = 0;
                while (i < colours.size() && colours[i] != e.value) ++i;
                if (i == colours.size()) colours.push_back(e.value);
                // The numbers start at 1 because the leading ";" of the colour table takes index
                // 0.
                colourText = "\\cf" + std::to_string(i + 1);
                break;
            }
            case Element::Text:
                // Written outside the braces of the run, so that the alignment stays in force
                // after the group closes.
                if (pendingAlign >= 0) {
                    body += "\\pard";
                    body += kAlignWords[pendingAlign];
                    pendingAlign = -1;
                }
                // Each run is a group of its own, so bold or italic ends with it and needs no
                // switching off. The blank ends the last control word; without it a text starting
                // with "5" would turn \cf1 into \cf15.
                body += "{" + fontText + colourText + " " + codeText(e.text) + "}";
                if (e.hardBreak) body += "{\\par}\r\n";
                break;
        }
    }

    std::string out = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    for (const auto& [n, face] : table) out += "{\\f" + std::to_string(n) + "\\fnil " + face + ";}";
    out += "}{\\colortbl;";
    // The lowest byte is red: 65535 gives red 255, green 255, blue 0. readColourTable builds the
    // number in the same order.
    for (int64_t c : colours)
        out += "\\red" + std::to_string(c & 255) + "\\green" + std::to_string((c >> 8) & 255) + "\\blue" +
               std::to_string((c >> 16) & 255) + ";";
    out += "}{\\info{\\title }{\\author }}{" + body + "}}";
    return out;
}

namespace {

// The index after the group that opens at `open` (a "{"), escapes respected; the end of the
// text when the group is not closed.
size_t groupEnd(std::string_view s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        // Steps over the escaped character, so \{ and \} do not change the depth. In "{a{b}c}" the
        // depth runs 1, 2, 1, 0 and the result is 7.
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '{') {
            ++depth;
        } else if (s[i] == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

// The content of the group whose first word is `word` (after the word), empty when absent.
std::string_view tableContent(std::string_view s, std::string_view word) {
    // Takes the first occurrence of the word and goes back to the nearest brace before it.
    // "{\fonttbl{\f0 Arial;}}" gives "{\f0 Arial;}", as the closing brace of the table is left
    // off.
    size_t at = s.find(word);
    if (at == std::string_view::npos) return {};
    size_t open = s.rfind('{', at);
    size_t end = open == std::string_view::npos ? s.size() : groupEnd(s, open) - 1;
    size_t from = at + word.size();
    return from <= end && end <= s.size() ? s.substr(from, end - from) : std::string_view();
}

// hasParam tells a bare \b from \b0, which would otherwise both show param 0.
struct ControlWord {
    std::string name;
    bool hasParam = false;
    long param = 0;
};

// Expects the word without its backslash and ignores whatever follows the number. "li-360" gives
// name "li" and -360; a minus with no digit behind it leaves hasParam false.
ControlWord parseWord(std::string_view w) {
    ControlWord c;
    size_t i = 0;
    while (i < w.size() && ((w[i] >= 'a' && w[i] <= 'z') || (w[i] >= 'A' && w[i] <= 'Z'))) ++i;
    c.name = std::string(w.substr(0, i));
    bool negative = i < w.size() && w[i] == '-';
    size_t d = negative ? i + 1 : i;
    if (d < w.size() && w[d] >= '0' && w[d] <= '9') {
        c.hasParam = true;
        long v = 0;
        // The limit on v ends the reading after at most nine significant digits, so the value fits
        // a 32-bit long.
        for (; d < w.size() && w[d] >= '0' && w[d] <= '9' && v < 100000000; ++d) v = v * 10 + (w[d] - '0');
        c.param = negative ? -v : v;
    }
    return c;
}

// Font table: number -> face. An entry is a group ending in ";}"; a group nested in an entry
// reads as a blank; the face follows the blank after the entry's last control word.
std::map<long, std::string> readFontTable(std::string_view content) {
    std::map<long, std::string> fonts;
    // For "\f0\fnil Arial;" the number is 0, the last control word ends at the blank at index 8,
    // and the face is read from 9 up to the semicolon.
    auto addEntry = [&](const std::string& entry) {
        size_t semi = entry.find(';');
        std::string_view head = std::string_view(entry).substr(0, semi == std::string::npos ? entry.size() : semi);
        long number = 0;
        size_t faceFrom = 0;
        bool numbered = false;
        for (size_t i = 0; i < head.size(); ++i) {
            if (head[i] != '\\') continue;
            size_t j = i + 1;
            while (j < head.size() && head[j] != '\\' && head[j] != ' ' && head[j] != '{' && head[j] != '}') ++j;
            ControlWord w = parseWord(head.substr(i + 1, j - i - 1));
            // Only the first \f with a number counts; a later one in the same entry does not
            // change it.
            if (!numbered && w.name == "f" && w.hasParam) {
                number = w.param;
                numbered = true;
            }
            // Set anew at each control word, so the last one decides. One blank is the delimiter
            // of the word and not part of the face.
            faceFrom = j < head.size() && head[j] == ' ' ? j + 1 : j;
            // The loop step then lands on j, which may be the backslash of the next word.
            i = j - 1;
        }
        if (!numbered) return;
        // An entry without a semicolon keeps its number but gets an empty face.
        std::string face = semi == std::string::npos ? std::string() : std::string(head.substr(std::min(faceFrom, head.size())));
        while (!face.empty() && face.back() == ' ') face.pop_back();
        // emplace keeps the first face when a number occurs twice.
        fonts.emplace(number, face);
    };
    bool grouped = false;
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\\') {
            ++i;
            continue;
        }
        if (content[i] != '{') continue;
        grouped = true;
        size_t end = groupEnd(content, i);
        // An unclosed group has no brace to leave off, so its text is taken to the end.
        size_t stop = end > i + 1 && content[end - 1] == '}' ? end - 1 : end;
        std::string entry;
        for (size_t k = i + 1; k < stop; ++k) {
            // Both characters of an escape are copied together, so an escaped brace is not taken
            // for a nested group.
            if (content[k] == '\\' && k + 1 < stop) {
                entry += content[k++];
                entry += content[k];
            } else if (content[k] == '{') {
                entry += ' ';
                k = groupEnd(content, k) - 1;
            } else {
                entry += content[k];
            }
        }
        addEntry(entry);
        i = end - 1;
    }
    // A table may also hold its entry directly, with no braces around it; the whole content is
    // then that one entry.
    if (!grouped) addEntry(std::string(content));
    return fonts;
}

// The position in the result is the number \cf uses, so every entry must be kept, even an empty
// one. ";\red255\green0\blue0;" gives 0 and 255. Text after the last semicolon is ignored.
std::vector<int64_t> readColourTable(std::string_view content) {
    std::vector<int64_t> colours;
    size_t from = 0;
    for (size_t semi; (semi = content.find(';', from)) != std::string_view::npos; from = semi + 1) {
        std::string_view entry = content.substr(from, semi - from);
        int64_t rgb = 0;
        for (size_t i = entry.find('\\'); i != std::string_view::npos; i = entry.find('\\', i + 1)) {
            size_t j = i + 1;
            while (j < entry.size() && entry[j] != '\\' && entry[j] != ' ') ++j;
            ControlWord w = parseWord(entry.substr(i + 1, j - i - 1));
            // Clamping keeps each part within its own byte; a larger value would spill into the
            // next colour when shifted.
            int64_t v = std::max<long>(0, std::min<long>(255, w.param));
            if (w.name == "red") rgb |= v;
            else if (w.name == "green") rgb |= v << 8;
            else if (w.name == "blue") rgb |= v << 16;
        }
        colours.push_back(rgb);   // an empty entry (the leading ";") is black
    }
    return colours;
}

// The character and paragraph state that groups save and restore.
struct State {
    int align = 0;
    FontEntry font;
    int64_t colour = 0;
};

// Control words change only state_, and text compares it with written_ to decide which codes to
// emit. Groups push and pop state_ but leave written_ alone, since it describes the output so far:
// after a bold group closes, the next text finds a difference and emits the earlier font again.
class RtfReader {
public:
    RtfReader(std::string_view body, std::map<long, std::string> fonts, std::vector<int64_t> colours)
        : s_(body), fonts_(std::move(fonts)), colours_(std::move(colours)) {
        // The map is ordered, so this is the font with the lowest number. It holds until an \f
        // word chooses another, and 4.84 is 11 x 0.44, the mark of a default width.
        state_.font.face = fonts_.empty() ? std::string("system") : fonts_.begin()->second;
        state_.font.height = "11";
        state_.font.width = "4.84";
        out_ = alignCode(0) + colourCode(0);
    }

    std::string run() {
        size_t i = 0;
        while (i < s_.size()) {
            char c = s_[i];
            if (c == '{') {
                if (s_.substr(i + 1, 2) == "\\*") {
                    i = groupEnd(s_, i);
                    continue;
                }
                stack_.push_back(state_);
                ++i;
            } else if (c == '}') {
                // A body that starts at "\pard" lies inside groups whose opening braces were cut
                // off, so closing braces can arrive with an empty stack and are passed over.
                if (!stack_.empty()) {
                    state_ = stack_.back();
                    stack_.pop_back();
                }
                ++i;
            } else if (c == '\\' && i + 1 < s_.size() && s_[i + 1] != '\'' && s_[i + 1] != '\\' && s_[i + 1] != '{' && s_[i + 1] != '}') {
                size_t j = i + 1;
                while (j < s_.size() && s_[j] != '\\' && s_[j] != ' ' && s_[j] != '{' && s_[j] != '}') ++j;
                word(parseWord(s_.substr(i + 1, j - i - 1)));
                // One blank belongs to the word and is dropped; a second one is text.
                i = j < s_.size() && s_[j] == ' ' ? j + 1 : j;
            } else {
                size_t j = i;
                // Collects up to the next brace or control word and steps over escapes in pairs,
                // so decodeText never receives half of one.
                while (j < s_.size() && s_[j] != '{' && s_[j] != '}') {
                    if (s_[j] == '\\') {
                        char n = j + 1 < s_.size() ? s_[j + 1] : '\0';
                        if (n != '\'' && n != '\\' && n != '{' && n != '}') break;
                        j += 2;
                        continue;
                    }
                    ++j;
                }
                // Without this step the loop would stay on the same index for ever.
                if (j == i) ++j;   // a backslash that ends the text is text
                text(s_.substr(i, std::min(j, s_.size()) - i));
                i = std::min(j, s_.size());
            }
        }
        // The header comes last because table_ is filled while the text is read, and the font
        // codes in out_ count positions in it.
        return headerText(table_) + out_ + kSection;
    }

private:
    void word(const ControlWord& w) {
        const std::string& n = w.name;
        // \b and \b1 switch on; \b0 and any other number switch off.
        auto flag = [&] { return !w.hasParam || w.param == 1; };
        if (n == "par") {
            // A break before any text would otherwise stand ahead of the first font code.
            if (first_) codes();
            out_ += "\r\n";
        } else if (n == "pard") {
            // Face and size stay as they were; plain() clears only the four flags and the colour.
            state_.align = 0;
            plain();
        } else if (n == "plain") {
            plain();
        } else if (n == "fs" && w.hasParam) {
            // Half points to pixels, the reverse of rtfFontText: \fs24 gives 16. The width follows
            // as "7.04", so isDefaultWidth holds for the entry.
            long h = std::lround(static_cast<double>(w.param) / 1.5);
            state_.font.height = std::to_string(h);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(h) * 0.44);
            state_.font.width = buf;
        } else if (n == "cf") {
            // A missing number counts as 0, the first entry of the table; an index outside the
            // table gives black.
            state_.colour = w.param >= 0 && static_cast<size_t>(w.param) < colours_.size() ? colours_[static_cast<size_t>(w.param)] : 0;
        } else if (n == "f" && w.hasParam) {
            auto it = fonts_.find(w.param);
            state_.font.face = it == fonts_.end() ? std::string("system") : it->second;
        } else if (n == "b") {
            state_.font.bold = flag();
        } else if (n == "i") {
            state_.font.italic = flag();
        } else if (n == "ul") {
            state_.font.underline = flag();
        } else if (n == "ulnone") {
            state_.font.underline = false;
        } else if (n == "strike") {
            state_.font.strikeOut = flag();
        } else if (n == "ql" || n == "qc" || n == "qr") {
            state_.align = n == "ql" ? 0 : n == "qc" ? 1 : 2;
        }
    }

    void plain() {
        state_.font.bold = state_.font.italic = state_.font.underline = state_.font.strikeOut = false;
        state_.colour = 0;
    }

    // The codes whose value differs from the last written (all of them the first time).
    void codes() {
        if (first_ || state_.align != written_.align) out_ += alignCode(state_.align);
        if (first_ || !(state_.font == written_.font)) {
            // An equal entry is used again, so table_ holds no duplicates. The code counts from 1,
            // hence k + 1.
            size_t k = 0;
            while (k < table_.size() && !(table_[k] == state_.font)) ++k;
            if (k == table_.size()) table_.push_back(state_.font);
            out_ += fontCode(static_cast<int64_t>(k + 1));
        }
        if (first_ || state_.colour != written_.colour) out_ += colourCode(state_.colour);
        written_ = state_;
        first_ = false;
    }

    void text(std::string_view raw) {
        // Decoding comes before the blanking because an escape such as \'07 yields a control byte
        // only once it is decoded.
        std::string t = decodeText(raw);
        for (char& c : t)
            if (c == kField || c == kSection || c == kFontCode || c == kColourCode || c == kAlignCode) c = ' ';
        // Leaving before codes() keeps empty text from writing codes that nothing follows.
        if (t.empty()) return;
        codes();
        out_ += t;
    }

    std::string_view s_;
    std::map<long, std::string> fonts_;
    std::vector<int64_t> colours_;
    std::vector<FontEntry> table_;
    std::vector<State> stack_;
    State state_, written_;
    bool first_ = true;
    std::string out_;
};

}  // namespace

std::optional<std::string> fromRtf(std::string_view rtf) {
    std::string s;
    s.reserve(rtf.size());
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\r' && i + 1 < rtf.size() && rtf[i + 1] == '\n') {
            // Line ends carry no text in RTF and are removed, but here one also ended the word:
            // "\par", CR LF, "Next" would otherwise join into the unknown word "parNext". The
            // added blank is eaten as the delimiter.
            if (s.size() >= 4 && s.compare(s.size() - 4, 4, "\\par") == 0) s += ' ';
            ++i;
            continue;
        }
        s += rtf[i];
    }
    // One closing NUL, as a C string may carry, is dropped so that it does not become text.
    if (!s.empty() && s.back() == '\0') s.pop_back();
    if (!isRtf(s)) return std::nullopt;

    std::map<long, std::string> fonts = readFontTable(tableContent(s, "\\fonttbl"));
    std::vector<int64_t> colours = readColourTable(tableContent(s, "\\colortbl"));
    // The body starts at the first "\pard"; without one, after the last table.
    size_t from = s.find("\\pard");
    if (from == std::string::npos) {
        from = 0;
        for (std::string_view w : {"\\rtf", "\\fonttbl", "\\colortbl", "\\stylesheet", "\\info"}) {
            size_t at = s.find(w);
            if (at == std::string::npos) continue;
            size_t open = s.rfind('{', at);
            // The group of \rtf is the whole document, so only the word and its version digits are
            // passed; the other words skip their entire group. In "{\rtf1 Hi}" the body starts at
            // 6, at the blank.
            size_t end = w == "\\rtf" || open == std::string::npos ? at + w.size() : groupEnd(s, open);
            if (w == "\\rtf") {
                while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
            }
            // The furthest end wins, whatever order the tables stand in.
            from = std::max(from, end);
        }
    }
    // The reader holds only a view of `s`, so `s` must live until run() has returned its own
    // string.
    return RtfReader(std::string_view(s).substr(std::min(from, s.size())), std::move(fonts), std::move(colours)).run();
}

}  // namespace gtf
