// Memo line functions and return conversions: a text broken into display lines of a given width, with tabs, hard
// returns (CR LF or LF) and word wrap. A soft return (byte 141 + LF) counts as a blank.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/memolines.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

constexpr char kSoftReturn = static_cast<char>(141);

struct LineSpan {
    size_t start = 0;   // first byte of the line
    size_t end = 0;     // one past its last byte (line ends not included)
    size_t next = 0;    // first byte of the following line
};

// Splits a text into lines of at most `width` columns.
class LineBreaker {
public:
    LineBreaker(std::string_view text, int width, int tab, bool wrap)
        : text_(text), width_(std::max(width, 1)), tab_(std::clamp(tab, 1, std::max(width - 1, 1))), wrap_(wrap) {}

    // The next line from `pos`; false at the end of the text.
    bool next(size_t& pos, LineSpan& line) const {
        size_t n = text_.size();
        if (pos >= n) return false;
        size_t i = pos;
        int col = 0;
        size_t lastBlank = std::string_view::npos;
        for (;;) {
            if (i >= n) return take(pos, line, n, n);
            char c = text_[i];
            if (c == '\r' && i + 1 < n && text_[i + 1] == '\n') return take(pos, line, i, i + 2);
            if (c == '\n') return take(pos, line, i, i + 1);
            bool soft = c == kSoftReturn && i + 1 < n && text_[i + 1] == '\n';
            bool blank = c == ' ' || soft;
            int w = columns(c, col);
            if (col + w > width_) {
                if (blank) return take(pos, line, i, i + (soft ? 2 : 1));   // the blank at the break goes
                if (wrap_ && lastBlank != std::string_view::npos)
                    return take(pos, line, lastBlank + 1, lastBlank + 1);
                if (i == pos) return take(pos, line, i + 1, i + 1);        // wider than the line
                return take(pos, line, i, i);
            }
            if (blank) lastBlank = soft ? i + 1 : i;
            col += w;
            i += soft ? 2 : 1;
        }
    }

    int columns(char c, int col) const { return c == '\t' ? tab_ - col % tab_ : 1; }
    int width() const { return width_; }

private:
    static bool take(size_t& pos, LineSpan& line, size_t end, size_t next) {
        line = {pos, end, next};
        pos = next;
        return true;
    }
    std::string_view text_;
    int width_;
    int tab_;
    bool wrap_;
};

struct MemoArgs {
    std::string_view text;
    int64_t width = 79;
    int64_t tab = 4;
    bool wrap = true;
};

int columnsWithin(int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, 1, 65535)); }

// Reads (text, width, ..., tab, wrap) where the tab size and the wrap flag sit at
// argument positions tabArg and tabArg + 1.
bool readArgs(const Frame& f, int tabArg, MemoArgs& a) {
    if (!f.arg(1).isString() || !optNumber(f, 2) || !optNumber(f, tabArg) || !optLogical(f, tabArg + 1)) return false;
    a.text = f.arg(1).str();
    a.width = intOr(f, 2, 79);
    a.tab = intOr(f, tabArg, 4);
    a.wrap = boolOr(f, tabArg + 1, true);
    return true;
}

// The span of line n (1-based); false when the text has fewer lines.
bool findLine(const LineBreaker& lb, int64_t n, LineSpan& line) {
    size_t pos = 0;
    for (int64_t k = 1; lb.next(pos, line); ++k)
        if (k == n) return true;
    return false;
}

// MEMOLINE(cText, [nWidth=79], [nLine=1], [nTab=4], [lWrap=.T.]): the line, tabs expanded,
// padded with blanks to the width.
Value fnMemoLine(Frame& f) {
    MemoArgs a;
    if (!readArgs(f, 4, a) || !optNumber(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    return Value::string(memoLine(a.text, a.width, intOr(f, 3, 1), a.tab, a.wrap));
}

Value fnMlCount(Frame& f) {
    MemoArgs a;
    if (!readArgs(f, 3, a)) return raiseArgError(f, kNoClassicSubCode);
    return Value::integer(memoLineCount(a.text, a.width, a.tab, a.wrap));
}

// MLPOS(cText, nWidth, nLine, [nTab], [lWrap]): 1-based position where the line starts;
// past the last line, the length of the text plus one.
Value fnMlPos(Frame& f) {
    MemoArgs a;
    if (!readArgs(f, 4, a) || !optNumber(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    LineBreaker lb(a.text, columnsWithin(a.width), columnsWithin(a.tab), a.wrap);
    LineSpan line;
    if (!findLine(lb, intOr(f, 3, 1), line)) return Value::integer(static_cast<int64_t>(a.text.size()) + 1);
    return Value::integer(static_cast<int64_t>(line.start) + 1);
}

// MLCTOPOS(cText, nWidth, nLine, nCol, [nTab], [lWrap]): 1-based position of the 0-based
// column nCol of line nLine.
Value fnMlCtoPos(Frame& f) {
    MemoArgs a;
    if (!readArgs(f, 5, a) || !optNumber(f, 3) || !optNumber(f, 4)) return raiseArgError(f, kNoClassicSubCode);
    LineBreaker lb(a.text, columnsWithin(a.width), columnsWithin(a.tab), a.wrap);
    LineSpan line;
    if (!findLine(lb, intOr(f, 3, 1), line)) return Value::integer(static_cast<int64_t>(a.text.size()) + 1);
    int64_t wanted = intOr(f, 4, 0);
    int col = 0;
    size_t i = line.start;
    while (i < line.end && col < wanted) col += lb.columns(a.text[i++], col);
    return Value::integer(static_cast<int64_t>(i) + 1);
}

// MPOSTOLC(cText, nWidth, nPos, [nTab], [lWrap]): {nLine, nCol} of a 1-based position, the
// column 0-based.
Value fnMPosToLc(Frame& f) {
    MemoArgs a;
    if (!readArgs(f, 4, a) || !optNumber(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    LineBreaker lb(a.text, columnsWithin(a.width), columnsWithin(a.tab), a.wrap);
    int64_t target = std::max<int64_t>(intOr(f, 3, 1), 1) - 1;
    size_t pos = 0;
    LineSpan line;
    int64_t n = 0;
    int64_t col = 0;
    while (lb.next(pos, line)) {
        ++n;
        if (static_cast<int64_t>(line.next) > target || line.next >= a.text.size()) {
            int c = 0;
            for (size_t i = line.start; i < line.end && static_cast<int64_t>(i) < target; ++i) c += lb.columns(a.text[i], c);
            col = c;
            break;
        }
    }
    if (n == 0) n = 1;
    return Value::array({Value::integer(n), Value::integer(col)});
}

// HARDCR(cText): every soft return made a hard one.
Value fnHardCr(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, kNoClassicSubCode);
    std::string s = f.arg(1).str();
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == kSoftReturn && s[i + 1] == '\n') s[i] = '\r';
    return Value::string(std::move(s));
}

// MEMOTRAN(cText, [cHard=";"], [cSoft=" "]): hard and soft returns replaced by one character each.
Value fnMemoTran(Frame& f) {
    if (!f.arg(1).isString() || !optString(f, 2) || !optString(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    const std::string& s = f.arg(1).str();
    std::string hard = f.arg(2).isNil() ? ";" : f.arg(2).str().substr(0, 1);
    std::string soft = f.arg(3).isNil() ? " " : f.arg(3).str().substr(0, 1);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        bool pair = i + 1 < s.size() && s[i + 1] == '\n';
        if (pair && s[i] == '\r') {
            out += hard;
            ++i;
        } else if (pair && s[i] == kSoftReturn) {
            out += soft;
            ++i;
        } else {
            out += s[i];
        }
    }
    return Value::string(std::move(out));
}

}  // namespace

std::string memoLine(std::string_view text, int64_t width, int64_t n, int64_t tab, bool wrap) {
    LineBreaker lb(text, columnsWithin(width), columnsWithin(tab), wrap);
    std::string out;
    LineSpan line;
    if (findLine(lb, n, line)) {
        for (size_t i = line.start; i < line.end; ++i) {
            char c = text[i];
            if (c == kSoftReturn && i + 1 < line.end && text[i + 1] == '\n') {
                out += ' ';
                ++i;
            } else if (c == '\t') {
                out.append(static_cast<size_t>(lb.columns(c, static_cast<int>(out.size()))), ' ');
            } else {
                out += c;
            }
        }
    }
    out.resize(static_cast<size_t>(lb.width()), ' ');
    return out;
}

int64_t memoLineCount(std::string_view text, int64_t width, int64_t tab, bool wrap) {
    LineBreaker lb(text, columnsWithin(width), columnsWithin(tab), wrap);
    size_t pos = 0;
    LineSpan line;
    int64_t count = 0;
    while (lb.next(pos, line)) ++count;
    return count;
}

void registerMemoLineFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MEMOLINE", fnMemoLine}, {"MLCOUNT", fnMlCount}, {"MLPOS", fnMlPos}, {"MLCTOPOS", fnMlCtoPos},
        {"MPOSTOLC", fnMPosToLc}, {"HARDCR", fnHardCr}, {"MEMOTRAN", fnMemoTran},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
