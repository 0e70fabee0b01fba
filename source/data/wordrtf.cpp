// The word-processor stand-in's documents written as RTF and read back (layout in wordrtf.h).
#include "source/data/wordrtf.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "runtime/lib/codepage.h"

namespace worddoc {

namespace {

// --- writing ------------------------------------------------------------------------------

void putChar(std::string& out, wchar_t c) {
    char buf[16];
    switch (c) {
    // The newline after \par and \page only breaks the lines of the file, since readers drop bare
    // line ends, but it also ends the control word. \tab and \line end with a blank for the same
    // reason: without it a tab before "le" would be read as the unknown word \table.
    case L'\r': out += "\\par\n"; return;
    case L'\f': out += "\\page\n"; return;
    case L'\t': out += "\\tab "; return;
    case L'\v': out += "\\line "; return;      // a line break inside the paragraph
    case 30: out += "\\_"; return;             // a non-breaking hyphen
    case 31: out += "\\-"; return;             // an optional hyphen (StartPage types one)
    case L'\\': case L'{': case L'}': out += '\\'; out += static_cast<char>(c); return;
    default: break;
    }
    if (c < 32) return;
    if (c < 128) {
        out += static_cast<char>(c);
        return;
    }
    // A character of the code page goes as two hex digits, é as \'e9 for instance, so the file
    // itself stays plain ASCII.
    const int b = rt::codepage::ansiByteOf(static_cast<char32_t>(c));
    if (b >= 0) {
        std::snprintf(buf, sizeof buf, "\\'%02x", b);
        out += buf;
        return;
    }
    // Outside the code page: \u with the UTF-16 unit as a signed 16-bit number, '?' for readers
    // that do not know \u. A character beyond 16 bits goes as its two surrogates.
    auto unit = [&](unsigned u) {
        std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(u))));
        out += buf;
    };
    const auto cp = static_cast<unsigned>(c);
    if (cp > 0xFFFF) {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        unit(cp);
    }
}

void putText(std::string& out, const std::wstring& text) {
    for (wchar_t c : text) putChar(out, c);
}

// to_chars gives the shortest digits that from_chars in close() turns back into the same double,
// and it ignores the locale, so the decimal sign is a point everywhere.
std::string number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The order matters to the reader: initials and author are held back until the annotation group
// closes and takes them, and the reference sits inside that group. The blank after each control
// word is its delimiter and is not part of the text that follows.
void putAnnotation(std::string& out, const Comment& c, size_t n) {
    const std::string ref = std::to_string(n);
    out += "{\\*\\atrfend " + ref + "}{\\*\\atnid ";
    putText(out, c.initials);
    out += "}{\\*\\atnauthor ";
    putText(out, c.author);
    out += "}\\chatn {\\*\\annotation{\\*\\atnref " + ref + "}\\pard\\plain ";
    putText(out, c.text);
    out += "}";
}

// The text with its comments: at each place the comments that end there, then those that
// start there (one with nothing in its span ends at once).
void putBody(std::string& out, const Document& d) {
    // The loop runs one step past the last character, so comments ending at the end of the text
    // get their marks too. Spans are clamped first, which gives every comment exactly one start
    // and one end within 0 to size. With the text "abc" and a comment over [1, 3), the start mark
    // goes before "b" and the end mark is written at p = 3.
    const long size = d.size();
    auto span = [&](const Comment& c) {
        const long s = std::clamp(c.start, 0L, size);
        return std::pair{s, std::clamp(c.end, s, size)};
    };
    for (long p = 0; p <= size; ++p) {
        for (size_t i = 0; i < d.comments.size(); ++i) {
            const auto [s, e] = span(*d.comments[i]);
            // Empty spans are left to the loop below; writing them here would put their end mark
            // before their start mark.
            if (e == p && s < p) putAnnotation(out, *d.comments[i], i + 1);
        }
        for (size_t i = 0; i < d.comments.size(); ++i) {
            const auto [s, e] = span(*d.comments[i]);
            if (s != p) continue;
            out += "{\\*\\atrfstart " + std::to_string(i + 1) + "}";
            if (e == p) putAnnotation(out, *d.comments[i], i + 1);
        }
        if (p < size) putChar(out, d.text[static_cast<size_t>(p)]);
    }
}

// --- reading ------------------------------------------------------------------------------

// Where the text being read goes.
struct Target {
    enum Kind { None, Body, Box, Cell } kind = Body;
    size_t box = 0, table = 0, row = 0, cell = 0;

    static Target none() { return of(None); }
    static Target boxAt(size_t b) {
        Target t = of(Box);
        t.box = b;
        return t;
    }
    static Target cellAt(size_t table, size_t row, size_t cell) {
        Target t = of(Cell);
        t.table = table;
        t.row = row;
        t.cell = cell;
        return t;
    }
    static Target of(Kind k) {
        Target t;
        t.kind = k;
        return t;
    }
};

// One annotation as read: its reference, where it stood in the text, who wrote it and what.
struct Note {
    std::wstring ref, initials, author, text;
    long at = 0;
};

// Groups nest as the braces do. An inner group starts with the sink of the one around it, so plain
// formatting groups add to the same text and everything inside a skipped group is skipped as well.
struct Group {
    std::wstring* sink = nullptr;   // where its characters go; none: skipped
    std::string dest;               // the destination it opened, if any
    std::wstring own;               // what a destination of ours collects
    bool fresh = true;              // no control word read in it yet
    bool starred = false;           // opened by \*: an unknown destination is skipped
};

// A single pass over the bytes with a stack of open groups. Characters go through put() to the
// innermost group's sink; closing one of our destinations moves the target to a new part or
// records a mark. Everything is built in doc_, which run() hands over once, so a Reader serves for
// one document.
class Reader {
public:
    explicit Reader(std::string_view rtf) : in_(rtf) {}

    ReadResult run(Document& result) {
        size_t i = 0;
        // The position stays at 0, so the loop itself opens the outermost group; the rtf word in
        // it is then ignored like other unknown words.
        if (in_.substr(0, 5) != "{\\rtf") return ReadResult::NotRtf;
        while (i < in_.size()) {
            const char c = in_[i];
            if (c == '{') {
                Group g;
                g.sink = groups_.empty() ? body() : groups_.back().sink;
                groups_.push_back(std::move(g));
                ++i;
            } else if (c == '}') {
                if (groups_.empty()) return ReadResult::Damaged;
                close();
                ++i;
                if (groups_.empty()) break;
            } else if (groups_.empty()) {
                return ReadResult::Damaged;
            } else if (c == '\\') {
                i = control(i + 1);
            } else if (c == '\r' || c == '\n') {
                ++i;
            } else {
                put(static_cast<wchar_t>(rt::codepage::ansiCodePoint(static_cast<unsigned char>(c))));
                ++i;
            }
        }
        if (!groups_.empty()) return ReadResult::Damaged;
        for (; i < in_.size(); ++i)
            if (in_[i] != '\r' && in_[i] != '\n' && in_[i] != ' ' && in_[i] != '\0') return ReadResult::Damaged;
        // The last part, whichever it is, still carries its closing paragraph mark. This comes
        // before takeComments(), which clamps the spans to the final length of the text.
        finish(L'\r');
        takeComments();
        // The caller's document is first touched here, after every check has passed. Its name and
        // file are not set by reading.
        result.text = std::move(doc_.text);
        result.boxes = std::move(doc_.boxes);
        result.tables = std::move(doc_.tables);
        result.comments = std::move(doc_.comments);
        return ReadResult::Ok;
    }

private:
    std::wstring* body() { return &sinkText_; }

    // The text of the part being read now; nullptr between a table's mark and its first row.
    std::wstring* targetText() {
        switch (target_.kind) {
        case Target::Body: return &doc_.text;
        case Target::Box: return &doc_.boxes[target_.box]->text;
        case Target::Cell: return &doc_.tables[target_.table][target_.row][target_.cell];
        default: return nullptr;
        }
    }

    void put(wchar_t c) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        Group& g = groups_.back();
        if (!g.sink) return;
        // sinkText_ never receives characters; its address only says that the text belongs to the
        // current target, which can change while the group stays open. Without a target the
        // character is dropped.
        if (g.sink == &sinkText_) {
            if (std::wstring* t = targetText()) *t += c;
        } else {
            *g.sink += c;
        }
    }

    // The part read so far ends: the separator it was written with is not part of its text.
    void finish(wchar_t separator) {
        // At most one separator goes. A text ending in its own paragraph mark is written with two,
        // and the first survives.
        std::wstring* t = targetText();
        if (t && !t->empty() && t->back() == separator) t->pop_back();
    }

    long bodyAt() const { return static_cast<long>(doc_.text.size()); }

    // Reads the control word or symbol after a backslash at `i`; where reading goes on.
    size_t control(size_t i) {
        if (i >= in_.size()) return i;
        const char c = in_[i];
        if (!std::isalpha(static_cast<unsigned char>(c))) return symbol(i);
        size_t j = i;
        while (j < in_.size() && std::isalpha(static_cast<unsigned char>(in_[j]))) ++j;
        const std::string word(in_.substr(i, j - i));
        size_t k = j;
        if (k < in_.size() && in_[k] == '-') ++k;
        while (k < in_.size() && std::isdigit(static_cast<unsigned char>(in_[k]))) ++k;
        int param = 0;
        const bool hasParam = k > j && std::from_chars(in_.data() + j, in_.data() + k, param).ec == std::errc();
        // Because of this blank, {\*\nmbox 100 50 12} has no parameter and all three numbers land
        // in the group's own text. Written as \nmbox100, the first would be taken for a parameter
        // and lost to close().
        if (k < in_.size() && in_[k] == ' ') ++k;   // the delimiting blank belongs to the word
        controlWord(word, hasParam, param);
        return k;
    }

    size_t symbol(size_t i) {
        const char c = in_[i];
        switch (c) {
        case '\'': {
            unsigned b = 0;
            const char* hexEnd = in_.data() + std::min(i + 3, in_.size());
            const auto r = std::from_chars(in_.data() + std::min(i + 1, in_.size()), hexEnd, b, 16);
            if (r.ec != std::errc() || r.ptr != hexEnd || hexEnd != in_.data() + i + 3) return i + 1;   // not two hex digits: dropped
            put(static_cast<wchar_t>(rt::codepage::ansiCodePoint(static_cast<unsigned char>(b))));
            groups_.back().fresh = false;
            return i + 3;
        }
        case '\\': case '{': case '}': put(static_cast<wchar_t>(c)); break;
        case '-': put(31); break;
        case '_': put(30); break;
        case '~': put(0xA0); break;
        case '\r': case '\n': put(L'\r'); break;
        // The group stays fresh here, so that the word after \* still counts as the one that opens
        // the destination.
        case '*': groups_.back().starred = true; return i + 1;
        default: break;
        }
        groups_.back().fresh = false;
        return i + 1;
    }

    void controlWord(const std::string& w, bool hasParam, int param) {
        Group& g = groups_.back();
        // Only the first word of a group can open a destination. The unstarred names in the test
        // hold tables and picture data, which would otherwise show up as text: "Arial;" from the
        // font table, for example.
        const bool opening = g.fresh;
        g.fresh = false;
        if (opening && (g.starred || w == "fonttbl" || w == "colortbl" || w == "stylesheet" || w == "info" || w == "pict")) {
            g.dest = w;
            static const char* const ours[] = {"nmbox", "nmtable", "nmrow", "nmcell", "atrfstart", "atrfend",
                                               "atnid", "atnauthor", "atnref", "annotation"};
            const bool known = std::find_if(std::begin(ours), std::end(ours), [&](const char* o) { return w == o; }) != std::end(ours);
            // The pointer leads into the group on the stack, which is why the groups must not move
            // in memory while inner ones are pushed.
            g.sink = known ? &g.own : nullptr;
            if (w == "annotation") {
                // The note is made when its group opens, because the atnref group inside closes
                // first and writes its reference into the newest note. The position serves as the
                // span's end if no end mark turns up.
                notes_.push_back(Note{});
                notes_.back().at = bodyAt();
            }
            return;
        }
        if (w == "par") put(L'\r');
        else if (w == "page") put(L'\f');
        else if (w == "tab") put(L'\t');
        else if (w == "line") put(L'\v');
        else if (w == "u" && hasParam) {
            // A negative parameter wraps back to the unit it stood for: -10179 becomes D83D again.
            // The skip count is set after put(), or put() would swallow this very character.
            put(static_cast<wchar_t>(static_cast<uint16_t>(static_cast<int16_t>(param))));
            skip_ = unicodeSkip_;
        } else if (w == "uc" && hasParam) unicodeSkip_ = std::max(0, param);
    }

    // A group ends: a destination of ours takes effect.
    void close() {
        Group g = std::move(groups_.back());
        groups_.pop_back();
        // Replacement characters still due are not looked for beyond the end of the group.
        skip_ = 0;
        const std::string& d = g.dest;
        if (d == "nmbox") {
            finish(L'\r');
            auto box = std::make_shared<Box>();
            std::string nums;
            for (wchar_t c : g.own) nums += static_cast<char>(c < 128 ? c : ' ');
            double* fields[] = {&box->width, &box->height, &box->size};
            const char* p = nums.data();
            const char* end = nums.data() + nums.size();
            // A failed read leaves its field untouched and stops, so missing numbers keep the
            // defaults: "100 50" gives a box of size 12.
            for (double* f : fields) {
                while (p < end && *p == ' ') ++p;
                const auto r = std::from_chars(p, end, *f);
                if (r.ec != std::errc()) break;
                p = r.ptr;
            }
            doc_.boxes.push_back(box);
            target_ = Target::boxAt(doc_.boxes.size() - 1);
        } else if (d == "nmtable") {
            finish(L'\r');
            doc_.tables.emplace_back();
            // Until a cell opens there is no target, so stray characters between the marks are
            // dropped.
            target_ = Target::none();
        } else if (d == "nmrow") {
            // For a later row this takes the closing \par off the last cell of the row before.
            finish(L'\r');
            if (doc_.tables.empty()) doc_.tables.emplace_back();
            doc_.tables.back().emplace_back();
            target_ = Target::none();
        } else if (d == "nmcell") {
            // Within a row the previous cell ends with the \tab written between cells. The first
            // cell of a row follows nmrow, which cleared the target, so there is nothing to take
            // off.
            if (target_.kind == Target::Cell) finish(L'\t');
            if (doc_.tables.empty()) doc_.tables.emplace_back();
            if (doc_.tables.back().empty()) doc_.tables.back().emplace_back();
            auto& row = doc_.tables.back().back();
            row.emplace_back();
            target_ = Target::cellAt(doc_.tables.size() - 1, doc_.tables.back().size() - 1, row.size() - 1);
        } else if (d == "atrfstart" || d == "atrfend") {
            // Marks are positions in the body text, so those met inside a box or a cell are
            // ignored. A repeated reference overwrites the earlier position.
            if (target_.kind == Target::Body) (d == "atrfstart" ? starts_ : ends_)[g.own] = bodyAt();
        } else if (d == "atnid") {
            initials_ = g.own;
        } else if (d == "atnauthor") {
            author_ = g.own;
        } else if (d == "atnref") {
            if (!notes_.empty()) notes_.back().ref = g.own;
        } else if (d == "annotation") {
            Note& n = notes_.back();
            n.text = g.own;
            // Both are emptied as they are taken, so an annotation without its own does not
            // inherit those of the one before.
            n.initials = std::exchange(initials_, L"");
            n.author = std::exchange(author_, L"");
        }
    }

    // The annotations become comments, in the order of their references (the order they were
    // added in), each over the span its marks enclose.
    void takeComments() {
        auto order = [](const std::wstring& r) {
            long n = 0;
            for (wchar_t c : r) {
                if (c < L'0' || c > L'9') return -1L;
                n = n * 10 + (c - L'0');
            }
            return r.empty() ? -1L : n;
        };
        // Annotations stand in the file by where their spans end. With comment 1 over [0, 10) and
        // comment 2 over [2, 4), number 2 is read first and the sort puts it back second.
        // References that are empty or not numeric come first, in reading order.
        std::stable_sort(notes_.begin(), notes_.end(), [&](const Note& a, const Note& b) { return order(a.ref) < order(b.ref); });
        for (const Note& n : notes_) {
            auto c = std::make_shared<Comment>();
            auto s = starts_.find(n.ref);
            auto e = ends_.find(n.ref);
            // The end is settled before the start, which is held to it, so start <= end <= text
            // length even when marks are missing or reversed. Without a start mark the span is
            // empty, at its end.
            c->end = std::min(e == ends_.end() ? n.at : e->second, bodyAt());
            c->start = std::min(s == starts_.end() ? c->end : s->second, c->end);
            c->text = n.text;
            if (!n.author.empty()) c->author = n.author;
            if (!n.initials.empty()) c->initials = n.initials;
            doc_.comments.push_back(std::move(c));
        }
    }

    std::string_view in_;
    Document doc_;
    std::deque<Group> groups_;   // references to a group's text stay valid while inner ones come and go
    std::wstring sinkText_;      // marks the groups whose text goes to the part being read
    Target target_;
    std::vector<Note> notes_;
    std::map<std::wstring, long> starts_, ends_;
    std::wstring initials_, author_;
    int unicodeSkip_ = 1, skip_ = 0;
};

}  // namespace

std::string toRtf(const Document& d) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\n";
    putBody(out, d);
    // Written even after an empty text or one that already ends a paragraph: the reader always
    // takes one mark off, and without this it would take a real one.
    out += "\\par\n";
    for (const auto& b : d.boxes) {
        out += "{\\*\\nmbox " + number(b->width) + " " + number(b->height) + " " + number(b->size) + "}";
        putText(out, b->text);
        out += "\\par\n";
    }
    for (const auto& t : d.tables) {
        out += "{\\*\\nmtable}";
        for (const auto& row : t) {
            out += "{\\*\\nmrow}";
            for (size_t i = 0; i < row.size(); ++i) {
                // The tab goes between cells only, since the last cell of a row is closed by \par.
                if (i) out += "\\tab ";
                out += "{\\*\\nmcell}";
                putText(out, row[i]);
            }
            out += "\\par\n";
        }
    }
    return out + "}\n";
}

ReadResult fromRtf(std::string_view rtf, Document& d) {
    return Reader(rtf).run(d);
}

}  // namespace worddoc
