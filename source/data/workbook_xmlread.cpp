// The pull reader of workbook XML parts (workbook_xmlread.h).
#include "source/data/workbook_xmlread.h"

#include <cstdint>

namespace office {

namespace {

// Defined by what ends a name, so bytes of UTF-8 letters pass, and so does ':', which keeps a
// prefix within the qualified name.
bool isNameChar(char c) {
    return c != '>' && c != '/' && c != '=' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '<' && c != '"' &&
           c != '\'';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "r:id" gives "id", and a name without a prefix comes back unchanged. Callers can then ignore
// which prefix a writer chose.
std::string_view localPart(std::string_view qualified) {
    const size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Expects a valid code point, which decodeReference checks first. The euro sign, 0x20AC, takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// "&...;" at the start of `ref` (without the '&' and ';'): the character it stands for.
bool decodeReference(std::string_view ref, std::string& out) {
    // The five names XML predefines. No others can be declared, because next() refuses a document
    // type.
    static const std::pair<const char*, char> named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [n, c] : named)
        if (ref == n) {
            out += c;
            return true;
        }
    if (ref.size() < 2 || ref[0] != '#') return false;
    const bool hex = ref[1] == 'x' || ref[1] == 'X';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    // Eight digits at most keep the sum below within 32 bits: the largest hexadecimal value is
    // 0xFFFFFFFF.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t cp = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        // "#x41" gives 4 * 16 + 1 = 65, the letter "A", the same as "#65".
        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
    }
    // Zero, values beyond Unicode and surrogate halves have no valid UTF-8 form.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    appendUtf8(out, cp);
    return true;
}

}  // namespace

// On false, `out` may hold the text decoded up to the bad reference, so callers must not use it.
bool xmlDecode(std::string_view raw, std::string& out) {
    out.clear();
    // Enough for the whole result, as a reference is never shorter than the bytes it decodes to.
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const size_t semi = raw.find(';', i);
        // The longest form accepted, "#x" with eight digits, puts the semicolon 11 places after
        // the '&', within this limit. A bare '&' therefore fails instead of pairing with a distant
        // semicolon.
        if (semi == std::string_view::npos || semi - i > 12 || !decodeReference(raw.substr(i + 1, semi - i - 1), out)) return false;
        i = semi;
    }
    return true;
}

XmlReader::Token XmlReader::next() {
    // An empty element such as <b/> is reported as Start and then, on the next call, as End. name_
    // still holds its name, so callers need no special case for it.
    if (pendingEnd_) {
        pendingEnd_ = false;
        open_.pop_back();
        return Token::End;
    }
    for (;;) {
        // Input that ends with elements still open is Malformed, which is how a truncated part is
        // noticed.
        if (pos_ >= xml_.size()) return open_.empty() ? Token::Done : Token::Malformed;
        if (xml_[pos_] != '<') {
            // Text runs to the next '<' or to the end of the input. Blanks between elements arrive
            // as Text tokens too.
            const size_t lt = xml_.find('<', pos_);
            const std::string_view raw = xml_.substr(pos_, lt == std::string_view::npos ? std::string_view::npos : lt - pos_);
            pos_ += raw.size();
            if (!xmlDecode(raw, text_)) return Token::Malformed;
            return Token::Text;
        }
        const std::string_view rest = xml_.substr(pos_);
        auto skipPast = [&](std::string_view end) {
            const size_t at = rest.find(end);
            if (at == std::string_view::npos) return false;
            pos_ += at + end.size();
            return true;
        };
        if (rest.substr(0, 2) == "<?") {
            if (!skipPast("?>")) return Token::Malformed;
        } else if (rest.substr(0, 4) == "<!--") {
            if (!skipPast("-->")) return Token::Malformed;
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            const size_t end = rest.find("]]>");
            if (end == std::string_view::npos) return Token::Malformed;
            // Copied without decoding, since '&' has no special meaning in CDATA. The 9 is the
            // length of the opening mark.
            text_.assign(rest.substr(9, end - 9));
            pos_ += end + 3;
            return Token::Text;
        } else if (rest.substr(0, 2) == "<!") {
            return Token::Malformed;   // a document type
        } else {
            return tag();
        }
    }
}

// Entered with pos_ on the '<'. Names and attribute values are stored as views into the XML, and
// values are decoded only when asked for.
XmlReader::Token XmlReader::tag() {
    size_t i = pos_ + 1;
    const bool closing = i < xml_.size() && xml_[i] == '/';
    if (closing) ++i;
    const size_t nameStart = i;
    while (i < xml_.size() && isNameChar(xml_[i])) ++i;
    const std::string_view qualified = xml_.substr(nameStart, i - nameStart);
    if (qualified.empty()) return Token::Malformed;
    name_ = localPart(qualified);
    if (closing) {
        while (i < xml_.size() && isSpace(xml_[i])) ++i;
        // The end tag must repeat the innermost open name, prefix included, so crossed elements
        // such as <a><b></a> are refused.
        if (i >= xml_.size() || xml_[i] != '>' || open_.empty() || open_.back() != qualified) return Token::Malformed;
        pos_ = i + 1;
        open_.pop_back();
        return Token::End;
    }
    // Cleared at start tags only: the attributes remain readable until the next Start.
    attributes_.clear();
    for (;;) {
        while (i < xml_.size() && isSpace(xml_[i])) ++i;
        if (i >= xml_.size()) return Token::Malformed;
        if (xml_[i] == '>' || (xml_[i] == '/' && i + 1 < xml_.size() && xml_[i + 1] == '>')) break;
        const size_t attrStart = i;
        while (i < xml_.size() && isNameChar(xml_[i])) ++i;
        const std::string_view attr = xml_.substr(attrStart, i - attrStart);
        while (i < xml_.size() && isSpace(xml_[i])) ++i;
        if (attr.empty() || i >= xml_.size() || xml_[i] != '=') return Token::Malformed;
        ++i;
        while (i < xml_.size() && isSpace(xml_[i])) ++i;
        if (i >= xml_.size() || (xml_[i] != '"' && xml_[i] != '\'')) return Token::Malformed;
        const char quote = xml_[i++];
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const size_t end = xml_.find(quote, i);
        if (end == std::string_view::npos) return Token::Malformed;
        // Namespace declarations are no attributes of the element.
        if (attr != "xmlns" && attr.substr(0, 6) != "xmlns:") attributes_.emplace_back(localPart(attr), xml_.substr(i, end - i));
        i = end + 1;
    }
    // Bounds the growth of open_ for deeply nested input.
    if (open_.size() >= kMaxDepth) return Token::Malformed;
    open_.push_back(qualified);
    // The loop above stopped on '>' or on the '/' of "/>", so this character tells the two apart
    // and decides whether one or two are stepped over.
    pendingEnd_ = xml_[i] == '/';
    pos_ = i + (pendingEnd_ ? 2 : 1);
    return Token::Start;
}

const std::string_view* XmlReader::findAttribute(std::string_view localName) const {
    for (const auto& [n, v] : attributes_)
        if (n == localName) return &v;
    return nullptr;
}

// Gives "" for a missing attribute, an empty one and one that does not decode; hasAttribute tells
// the first case apart.
std::string XmlReader::attribute(std::string_view localName) const {
    std::string out;
    if (const std::string_view* raw = findAttribute(localName))
        if (!xmlDecode(*raw, out)) out.clear();
    return out;
}

bool XmlReader::hasAttribute(std::string_view localName) const { return findAttribute(localName) != nullptr; }

// The current element counts as well, because tag() puts it on open_ before returning Start.
bool XmlReader::inside(std::string_view localName) const {
    for (std::string_view n : open_)
        if (localPart(n) == localName) return true;
    return false;
}

bool XmlReader::elementText(std::string& out) {
    out.clear();
    // Call right after Start, when the element itself is on open_. At depth 3, the ends of nested
    // elements leave 3 or more open, and only its own end leaves 2. Text of nested elements is
    // included.
    const size_t depth = open_.size();
    for (;;) {
        const Token t = next();
        if (t == Token::Text) out += text_;
        else if (t == Token::End && open_.size() < depth) return true;
        else if (t == Token::Done || t == Token::Malformed) return false;
    }
}

bool XmlReader::skipElement() {
    // Uses the same depth test as elementText, so a nested element of the same name does not end
    // the skip early.
    const size_t depth = open_.size();
    for (;;) {
        const Token t = next();
        if (t == Token::End && open_.size() < depth) return true;
        if (t == Token::Done || t == Token::Malformed) return false;
    }
}

}  // namespace office
