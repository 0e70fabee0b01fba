// A pull reader of the XML parts of a workbook file: start tags with their attributes, end
// tags and text, one at a time. Enough for the parts a workbook holds, not a validator: names
// are matched without their namespace prefix, end tags must close what is open, the five
// named entities and character references are decoded, declarations, comments and processing
// instructions are skipped, and a document type is refused (the workbook format has none, so
// no entity is ever expanded from one). Reading moves forward only and nesting is capped, so
// a part costs time in proportion to its size and memory no more than its largest text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {

class XmlReader {
public:
    enum class Token { Start, End, Text, Done, Malformed };
    static constexpr size_t kMaxDepth = 256;

    explicit XmlReader(std::string_view xml) : xml_(xml) {}

    // The next token. A self-closing element gives its Start, then its End.
    Token next();
    // The element's name without prefix (Start and End).
    std::string_view name() const { return name_; }
    // An attribute of the element just started, decoded; empty when absent.
    std::string attribute(std::string_view localName) const;
    bool hasAttribute(std::string_view localName) const;
    // The text just read, decoded.
    const std::string& text() const { return text_; }
    // Whether an element of that name is open around the current position.
    bool inside(std::string_view localName) const;
    // After a Start: the text the element holds (its children's included), up to its end.
    bool elementText(std::string& out);
    // After a Start: skips what the element holds, up to and including its end.
    bool skipElement();

private:
    Token tag();
    const std::string_view* findAttribute(std::string_view localName) const;
    std::string_view xml_;
    size_t pos_ = 0;
    std::string_view name_;
    std::vector<std::pair<std::string_view, std::string_view>> attributes_;   // local name, raw value
    std::vector<std::string_view> open_;                                      // names as written
    std::string text_;
    bool pendingEnd_ = false;
};

// Text with its entities and character references decoded as UTF-8; false when one is
// malformed.
bool xmlDecode(std::string_view raw, std::string& out);

}  // namespace office
