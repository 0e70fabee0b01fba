// Reading a dialog template's items (see dlgresource.h). Layouts, all little-endian words:
//   DIALOG    header: style, exStyle (DWORDs), item count, x, y, cx, cy (WORDs), menu, class,
//             title, and with DS_SETFONT a point size and a face name;
//             item (DWORD-aligned): style, exStyle, x, y, cx, cy, id (WORD), class, title,
//             extra byte count and the extra bytes.
//   DIALOGEX  header: version 1, signature 0xFFFF, helpId, exStyle, style, item count, x, y,
//             cx, cy, menu, class, title, and with DS_SETFONT a point size, weight, italic and
//             charset bytes and a face name;
//             item (DWORD-aligned): helpId, exStyle, style, x, y, cx, cy, id (DWORD), class,
//             title, extra byte count and the extra bytes.
// A name field is one word 0 (none), 0xFFFF and an ordinal, or a zero-ended UTF-16 text.
#include "source/winapi/dlgresource.h"

#include <cstdint>
#include <cstring>

namespace win {

namespace {

// Reads forward through the template, never past its end; a short read marks it failed.
class Reader {
public:
    Reader(const uint8_t* p, size_t size) : p_(p), size_(size) {}

    bool ok() const { return ok_; }
    uint16_t word() { return take<uint16_t>(); }
    uint32_t dword() { return take<uint32_t>(); }
    void skip(size_t n) { at_ = fits(n) ? at_ + n : size_; }
    void alignTo(size_t n) { skip((n - at_ % n) % n); }

    // A name field: the text, or the ordinal when it is one (text empty).
    struct Name {
        std::wstring text;
        uint16_t ordinal = 0;
    };
    Name name() {
        Name n;
        uint16_t first = word();
        if (first == 0xFFFF) {
            n.ordinal = word();
            return n;
        }
        for (uint16_t c = first; ok_ && c; c = word()) n.text.push_back(static_cast<wchar_t>(c));
        return n;
    }

private:
    bool fits(size_t n) {
        if (at_ + n <= size_) return true;
        ok_ = false;
        return false;
    }
    template <typename T>
    T take() {
        T v{};
        if (!fits(sizeof v)) return v;
        std::memcpy(&v, p_ + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }

    const uint8_t* p_;
    size_t size_, at_ = 0;
    bool ok_ = true;
};

std::wstring predefinedClass(uint16_t ordinal) {
    switch (ordinal) {
        case 0x80: return L"Button";
        case 0x81: return L"Edit";
        case 0x82: return L"Static";
        case 0x83: return L"ListBox";
        case 0x84: return L"ScrollBar";
        case 0x85: return L"ComboBox";
        default: return std::wstring();
    }
}

}  // namespace

std::vector<TemplateItem> dialogTemplateItems(HMODULE module, LPCWSTR name) {
    HRSRC found = module ? FindResourceW(module, name, MAKEINTRESOURCEW(5) /* RT_DIALOG */) : nullptr;
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return {};
    Reader r(bytes, SizeofResource(module, found));
    const bool extended = r.word() == 1 && r.word() == 0xFFFF;
    DWORD style = 0;
    if (extended) {
        r.skip(8);   // helpId, exStyle
        style = r.dword();
    } else {
        r = Reader(bytes, SizeofResource(module, found));
        style = r.dword();
        r.skip(4);   // exStyle
    }
    const uint16_t count = r.word();
    r.skip(8);   // x, y, cx, cy
    r.name();    // menu
    r.name();    // class
    r.name();    // title
    if (style & DS_SETFONT) {
        r.skip(extended ? 6 : 2);   // point size (and weight, italic, charset)
        r.name();                   // face
    }
    std::vector<TemplateItem> items;
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        r.alignTo(4);
        TemplateItem item;
        if (extended) r.skip(8);   // helpId, exStyle
        item.style = r.dword();
        if (!extended) r.skip(4);   // exStyle
        r.skip(8);                  // x, y, cx, cy
        item.id = extended ? static_cast<int>(r.dword()) : static_cast<int>(r.word());
        Reader::Name cls = r.name();
        item.className = cls.text.empty() ? predefinedClass(cls.ordinal) : cls.text;
        item.caption = r.name().text;
        r.skip(r.word());   // extra bytes
        if (r.ok()) items.push_back(std::move(item));
    }
    return r.ok() ? items : std::vector<TemplateItem>{};
}

}  // namespace win
