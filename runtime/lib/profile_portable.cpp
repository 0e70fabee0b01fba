// Profile files read and written by our own code, answering as the Windows profile calls do
// (rules in profile.h).
#ifndef _WIN32

#include <cstring>
#include <vector>

#include "runtime/lib/codepage.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/profile.h"

namespace rt::profile {

namespace {

// Holder of the one setting of this module.
std::string& profileFolder() {
    static std::string folder;
    return folder;
}

// Keeps both the text as read and its parsed form, so serialize can give back untouched lines
// exactly. A line without "=" has its whole trimmed text as the name.
struct Line {
    std::string raw;        // as read; written back unless edited
    std::string name;       // key name (empty for blank lines)
    std::string value;
    bool hasValue = false;  // the line had "="
    bool edited = false;
};

struct Section {
    std::string name;
    bool hasHeader = false;  // false only for the lines before the first header
    // Empty for a section writeString has added; serialize then builds the header from the name.
    std::string headerRaw;
    std::vector<Line> lines;
};

// The end-of-file mark counts as a blank, as it did for DOS editors.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool isComment(const Line& l) { return !l.name.empty() && l.name[0] == ';'; }

std::vector<Section> parse(const std::string& text) {
    std::vector<Section> sections(1);
    // The header-less first section always exists, so lines before any header have a place and
    // sections.back() is valid.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string t = trim(raw);
        // The last bracket closes the name: "[a]b] x" names the section "a]b", and the rest
        // survives in headerRaw. Without a closing bracket the text is kept as an ordinary line.
        size_t close = t.rfind(']');
        if (!t.empty() && t[0] == '[' && close != std::string::npos && close > 0) {
            Section s;
            s.name = t.substr(1, close - 1);
            s.hasHeader = true;
            s.headerRaw = raw;
            sections.push_back(std::move(s));
            continue;
        }
        Line l;
        l.raw = raw;
        // Only the first "=" splits: "a=b=c" is key "a" with value "b=c".
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            l.name = t;
        } else {
            l.name = trim(t.substr(0, eq));
            l.value = trim(t.substr(eq + 1));
            l.hasValue = true;
        }
        sections.back().lines.push_back(std::move(l));
    }
    return sections;
}

std::string serialize(const std::vector<Section>& sections) {
    std::string out;
    for (const Section& s : sections) {
        if (s.hasHeader) out += (s.headerRaw.empty() ? "[" + s.name + "]" : s.headerRaw) + "\r\n";
        for (const Line& l : s.lines)
            out += (l.edited ? l.name + "=" + l.value : l.raw) + "\r\n";
    }
    return out;
}

// Only a bare name goes into the profile folder: with folder "C:\APP", "a.ini" becomes
// "C:\APP\a.ini", while a name holding a slash, backslash or colon is resolved as it stands.
std::string nativePath(const std::string& file) {
    std::string name = file.empty() ? std::string("win.ini") : file;
    if (name.find_first_of("\\/:") == std::string::npos && !profileFolder().empty()) {
        std::string folder = profileFolder();
        if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
        name = folder + name;
    }
    return paths::resolve(name);
}

std::vector<Section> load(const std::string& path) {
    std::string text;
    fileio::readWhole(path, text);
    return parse(text);
}

// The first of several sections with one name wins. The pointer goes into the vector, so adding or
// erasing sections can invalidate it.
Section* findSection(std::vector<Section>& sections, std::string_view wanted) {
    std::string name = trim(wanted);
    for (Section& s : sections)
        if (s.hasHeader && codepage::ansiEqualNoCase(s.name, name)) return &s;
    return nullptr;
}

Line* findKey(Section& s, std::string_view wanted) {
    std::string name = trim(wanted);
    // Blank lines have an empty name, so a blank key would otherwise match one of them.
    if (name.empty()) return nullptr;
    for (Line& l : s.lines)
        if (codepage::ansiEqualNoCase(l.name, name)) return &l;
    return nullptr;
}

// A value or default as the calls copy it: matching quotes removed, at most size - 1 bytes.
std::string copyEntry(std::string_view value, size_t size) {
    if (size == 0) return "";
    std::string v(value);
    // One pair only, and before the cut: 'abcdef' in quotes with size 4 gives abc. A lone quote
    // mark stays, since two characters are required.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    if (v.size() > size - 1) v.resize(size - 1);
    return v;
}

// Names each followed by a zero byte, cut as the calls cut a list that does not fit:
// the last name truncated, two zero bytes, the size minus two reported.
std::string nameList(const std::vector<std::string>& names, size_t size, size_t& count) {
    std::string out;
    count = 0;
    if (size <= 1) {
        if (size == 1) out.push_back('\0');
        return out;
    }
    size_t room = size - 1;
    for (const std::string& n : names) {
        // With size 8, "ab" takes 3 of the 7 bytes of room, then "cdef" needs 5 of the remaining 4
        // and becomes "cde": 8 bytes in all, 6 reported. A name that fits exactly also comes here
        // and is kept whole. Room stays at least 1, so room - 1 cannot wrap.
        if (n.size() + 1 >= room) {
            out += n.substr(0, room - 1);
            out.push_back('\0');
            out.push_back('\0');
            count = size - 2;
            return out;
        }
        out += n;
        out.push_back('\0');
        room -= n.size() + 1;
    }
    count = out.size();
    out.push_back('\0');
    return out;
}

std::vector<std::string> keyNames(const Section& s) {
    std::vector<std::string> names;
    for (const Line& l : s.lines)
        if (!l.name.empty() && !isComment(l) && l.hasValue) names.push_back(l.name);
    return names;
}

std::vector<std::string> sectionNameList(const std::vector<Section>& sections) {
    std::vector<std::string> names;
    for (const Section& s : sections)
        if (s.hasHeader && !s.name.empty()) names.push_back(s.name);
    return names;
}

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The integer at the start of a text: blanks, a sign, a base prefix, then digits; wraps at
// 32 bits as the system's conversion does.
int32_t leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned base = 10;
    // A leading zero alone changes nothing, so "017" is 17; "0x1F" is 1 * 16 + 15 = 31.
    if (i + 1 < text.size() && text[i] == '0') {
        char p = text[i + 1];
        if (p == 'x' || p == 'X') base = 16;
        else if (p == 'o' || p == 'O') base = 8;
        else if (p == 'b' || p == 'B') base = 2;
        if (base != 10) i += 2;
    }
    uint32_t acc = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else break;
        // "12ab" stops here at the "a" and gives 12.
        if (d >= base) break;
        // Unsigned, so overflow is well defined: "4294967297" gives 1.
        acc = acc * base + d;
    }
    return static_cast<int32_t>(negative ? 0u - acc : acc);
}

// The system reads an integer's text into a buffer of 30 characters.
constexpr size_t kIntBuffer = 30;

}  // namespace

// nativePath reads the folder on each call, so a change counts from the next one.
void setProfileFolder(std::string folder) { profileFolder() = std::move(folder); }

// Null pointers choose the answer: no section lists the section names, no key lists that section's
// keys, and both given look up one value. Nothing is cached; the file is loaded again each time.
std::string getString(const std::string* section, const std::string* key, const std::string& defIn,
                      const std::string& file, size_t size) {
    if (size == 0) return "";
    std::vector<Section> sections = load(nativePath(file));
    std::string def = withoutTrailingBlanks(defIn);
    size_t count = 0;
    if (!section) {
        std::string list = nameList(sectionNameList(sections), size, count);
        // Cutting to count drops the zero that ends the list, but the zeros between names stay.
        return list.substr(0, count);
    }
    if (!key) {
        std::string wanted = *section;
        for (Section& s : sections) {
            if (!s.hasHeader || !codepage::ansiEqualNoCase(s.name, wanted)) continue;
            std::string list = nameList(keyNames(s), size, count);
            // A section with no keys to list answers with the default, as a missing one does.
            if (count > 0) return list.substr(0, count);
            break;
        }
        return copyEntry(def, size);
    }
    Section* s = findSection(sections, *section);
    Line* l = s ? findKey(*s, *key) : nullptr;
    // "key=" gives its empty value, while a line with the key but no "=" gives the default.
    return copyEntry(l && l->hasValue ? l->value : def, size);
}

// The empty default makes a missing key show as empty text, so an empty value gives def as well.
// Text that does not start with a number gives 0, not def.
int32_t getInt(const std::string& section, const std::string& key, int32_t def, const std::string& file) {
    std::string text = getString(&section, &key, "", file, kIntBuffer);
    if (text.empty()) return def;
    return leadingInteger(text);
}

// Null pointers choose the change: no key deletes the section, no value deletes the key, otherwise
// the key is set. A change edits the parsed lines and then replaces the whole file.
bool writeString(const std::string* section, const std::string* key, const std::string* value,
                 const std::string& file) {
    if (!section) return false;
    std::string path = nativePath(file);
    std::vector<Section> sections = load(path);
    if (!key) {
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            if (it->hasHeader && codepage::ansiEqualNoCase(it->name, *section)) {
                // The erase invalidates the iterator, so the function returns at once; a second
                // section of the same name stays.
                sections.erase(it);
                return fileio::replaceFile(path, serialize(sections)) == 0;
            }
        }
        return true;   // nothing to delete is no failure
    }
    if (!value) {
        // The search goes on into later sections of the same name until the key is found, whereas
        // setting a value looks only in the first.
        for (Section& s : sections) {
            if (!s.hasHeader || !codepage::ansiEqualNoCase(s.name, *section)) continue;
            for (auto it = s.lines.begin(); it != s.lines.end(); ++it) {
                if (codepage::ansiEqualNoCase(it->name, *key)) {
                    s.lines.erase(it);
                    return fileio::replaceFile(path, serialize(sections)) == 0;
                }
            }
        }
        return true;
    }
    std::string v = *value;
    size_t lead = 0;
    while (lead < v.size() && isBlank(v[lead])) ++lead;
    v.erase(0, lead);

    Section* s = findSection(sections, *section);
    if (!s) {
        Section added;
        added.name = trim(*section);
        added.hasHeader = true;
        sections.push_back(std::move(added));
        // Taken after the push_back, which may move the vector's storage.
        s = &sections.back();
    }
    Line* l = findKey(*s, *key);
    if (l && l->hasValue && l->value == v) return true;
    if (!l) {
        // After the section's last non-blank line, so a blank line before the next header stays.
        size_t at = s->lines.size();
        while (at > 0 && s->lines[at - 1].name.empty()) --at;
        Line added;
        added.name = trim(*key);
        s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        // The insert may move the lines, so the pointer is taken from the index afterwards.
        l = &s->lines[at];
    }
    l->value = v;
    l->hasValue = true;
    // Without this serialize would write the old raw text. The line loses its spacing: "Key = 1"
    // set to 2 becomes "Key=2".
    l->edited = true;
    return fileio::replaceFile(path, serialize(sections)) == 0;
}

// Unlike getString, hands back the list with its closing zero.
std::string sectionNames(size_t size, const std::string& file, size_t& count) {
    count = 0;
    if (size == 0) return "";
    return nameList(sectionNameList(load(nativePath(file))), size, count);
}

}  // namespace rt::profile

#endif
