// The get object's cursor and edits. Every method works only in edit mode and returns Self.
//
// The cursor stays on editable positions (literals of the picture are skipped); a move or a
// typed character that would leave the last (or first) editable position sets TypeOut
// instead. Insert shifts the run of editable positions after the cursor to the right (up to
// the next literal), Delete shifts it to the left. In a numeric get "." and "," go to the
// decimals (ToDecPos), "-" makes the number negative, and the first character typed while
// Clear is set (numbers and @K) empties the buffer first.
#include "runtime/classes.h"
#include "runtime/lib/getobject.h"
#include "runtime/lib/ioargs.h"

namespace rt {

namespace {

// A working copy of the buffer and cursor; commit() writes them back and marks a change.
class Edit {
public:
    explicit Edit(GetRef& g) : g_(g), m(g.mask()), buf(g.buffer()), p(g.cursor()) {
        if (buf.size() < m.size()) buf.resize(m.size(), ' ');
        g_.setFlag("TypeOut", false);
    }

    void commit() {
        if (buf != g_.buffer()) g_.setFlag("Changed", true);
        g_.setBuffer(buf);
        g_.setCursor(p);
        if (m.type == 'N') g_.setFlag("Minus", hasMinus());
    }

    void typeOut() { g_.setFlag("TypeOut", true); }
    void noClear() { g_.setFlag("Clear", false); }
    int size() const { return static_cast<int>(m.size()); }
    char at(int i) const { return buf[static_cast<size_t>(i)]; }

    // The editable position at i, else the next one, else the previous one.
    int snap(int i) const {
        if (m.editable(i)) return i;
        int n = m.next(i);
        return n >= 0 ? n : m.prev(i);
    }

    void deleteAt(int i) {
        if (!m.editable(i)) return;
        int end = m.runEnd(i);
        for (int j = i; j < end; ++j) buf[static_cast<size_t>(j)] = buf[static_cast<size_t>(j + 1)];
        buf[static_cast<size_t>(end)] = ' ';
    }

    void insertAt(int i, char c) {
        for (int j = m.runEnd(i); j > i; --j) buf[static_cast<size_t>(j)] = buf[static_cast<size_t>(j - 1)];
        buf[static_cast<size_t>(i)] = c;
    }

    bool hasMinus() const {
        for (int i = 0; i < size(); ++i)
            if (m.editable(i) && at(i) == '-') return true;
        return false;
    }

    // Start of the next word (after the blanks that follow this one), or size() at the end.
    int nextWord(int from) const {
        int i = from;
        while (i < size() && at(i) != ' ') ++i;
        while (i < size() && at(i) == ' ') ++i;
        return i;
    }

    // Start of the word before `from` (blanks skipped), or -1 when there is none.
    int prevWord(int from) const {
        int i = from - 1;
        while (i >= 0 && at(i) == ' ') --i;
        if (i < 0) return -1;
        while (i > 0 && at(i - 1) != ' ') --i;
        return i;
    }

    void backSpace() {
        int q = m.prev(p);
        if (q < 0) return;
        p = q;
        deleteAt(p);
    }

    // The number in the buffer laid out again, the cursor on its first decimal.
    void toDecPos() {
        noClear();
        if (m.type != 'N' || m.decimalAt < 0) return;
        Value v = getmask::fromBuffer(m, buf, g_.slot("Original"));
        std::string laid = getmask::toBuffer(m, v);
        if (g_.flag("Minus") && v.asDouble() == 0) {
            // "-" typed before any digit: keep it in front of the zero.
            int lead = -1;
            for (int i = 0; i < m.decimalAt && lead < 0; ++i)
                if (m.editable(i) && laid[static_cast<size_t>(i)] != ' ') lead = i;
            int q = lead >= 0 ? m.prev(lead) : m.prev(m.decimalAt);
            if (q >= 0) laid[static_cast<size_t>(q)] = '-';
        }
        buf = laid;
        int q = m.next(m.decimalAt);
        if (q >= 0) p = q;
    }

    // One typed character, inserted or written over the cursor's.
    void type(char c, bool insert) {
        if (m.type == 'N' && (c == '.' || c == ',')) {
            if (m.decimalAt < 0) g_.setFlag("Rejected", true);
            else toDecPos();
            return;
        }
        if (m.type == 'N' && c == '+') {
            for (int i = 0; i < size(); ++i)
                if (m.editable(i) && at(i) == '-') buf[static_cast<size_t>(i)] = ' ';
            g_.setFlag("Minus", false);
            return;
        }
        if (g_.flag("Clear")) {
            // A character the first position refuses leaves the value as it was.
            char probe = c;
            if (!getmask::accepts(m, m.first(), c, probe)) {
                g_.setFlag("Rejected", true);
                return;
            }
            noClear();
            buf = getmask::blankBuffer(m);
            p = m.first();
            g_.setFlag("Minus", false);
        }
        char stored = c;
        if (!getmask::accepts(m, p, c, stored)) {
            g_.setFlag("Rejected", true);
            return;
        }
        if (m.type == 'N' && stored == '-') g_.setFlag("Minus", true);
        if (insert) insertAt(p, stored);
        else buf[static_cast<size_t>(p)] = stored;
        int q = m.next(p);
        if (q < 0) typeOut();
        else p = q;
    }

private:
    GetRef& g_;

public:
    getmask::Mask m;
    std::string buf;
    int p;
};

// Runs an edit on a focused get and writes the result back.
template <class Fn>
Value edit(Frame& f, Fn fn) {
    GetRef g(f);
    if (!g.hasFocus()) return g.self();
    Edit e(g);
    fn(e);
    e.commit();
    return g.self();
}

Value getHome(Frame& f) {
    return edit(f, [](Edit& e) { e.p = e.m.first(); });
}

// End: just after the last non-blank character (on it when it fills the last position).
Value getEnd(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int lastFilled = -1;
        for (int i = 0; i < e.size(); ++i)
            if (e.m.editable(i) && e.at(i) != ' ') lastFilled = i;
        if (lastFilled < 0) {
            e.p = e.m.first();
            return;
        }
        int after = e.m.next(lastFilled);
        e.p = after >= 0 ? after : lastFilled;
    });
}

Value getLeft(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int q = e.m.prev(e.p);
        if (q < 0) e.typeOut();
        else e.p = q;
    });
}

Value getRight(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int q = e.m.next(e.p);
        if (q < 0) e.typeOut();
        else e.p = q;
    });
}

Value getWordLeft(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int w = e.prevWord(e.p);
        if (w < 0) e.typeOut();
        else e.p = e.snap(w);
    });
}

Value getWordRight(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int w = e.nextWord(e.p);
        if (w >= e.size()) e.typeOut();
        else e.p = e.snap(w);
    });
}

Value getToDecPos(Frame& f) {
    return edit(f, [](Edit& e) { e.toDecPos(); });
}

Value typeText(Frame& f, bool insert) {
    if (!f.arg(1).isString()) return ioargs::argumentError(f);
    std::string text = f.arg(1).str();
    GetRef g(f);
    if (g.hasFocus()) g.setFlag("Rejected", false);
    return edit(f, [&](Edit& e) {
        for (char c : text)
            if (e.p >= 0) e.type(c, insert);
            else g.setFlag("Rejected", true);
    });
}

Value getInsert(Frame& f) { return typeText(f, true); }

Value getOverstrike(Frame& f) { return typeText(f, false); }

Value getDelete(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        e.deleteAt(e.p);
    });
}

Value getBackSpace(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        e.backSpace();
    });
}

Value getDelRight(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int q = e.m.next(e.p);
        if (q >= 0) e.deleteAt(q);
    });
}

Value getDelEnd(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        for (int i = e.p < 0 ? e.size() : e.p; i < e.size(); ++i)
            if (e.m.editable(i)) e.buf[static_cast<size_t>(i)] = ' ';
    });
}

Value getDelWordLeft(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        int w = e.prevWord(e.p);
        if (w < 0) return;
        while (e.p > w) {
            int before = e.p;
            e.backSpace();
            if (e.p == before) break;
        }
    });
}

Value getDelWordRight(Frame& f) {
    return edit(f, [](Edit& e) {
        e.noClear();
        if (e.p < 0) return;
        int w = e.nextWord(e.p);
        int count = 0;
        for (int i = e.p; i < w; ++i) count += e.m.editable(i) ? 1 : 0;
        for (int i = 0; i < count; ++i) e.deleteAt(e.p);
    });
}

// Pos := n moves the cursor in edit mode: onto the nearest editable position at or after n,
// onto the last one with TypeOut set when n is past the buffer.
Value getSetPos(Frame& f) {
    if (!f.arg(1).isNumber()) return ioargs::argumentError(f);
    GetRef g(f);
    int64_t n = f.arg(1).asInt64();
    if (!g.hasFocus()) {
        g.slot("Pos") = Value::integer(n);
        return f.arg(1);
    }
    edit(f, [n](Edit& e) {
        e.noClear();
        if (n > e.size()) {
            e.p = e.m.last();
            e.typeOut();
        } else {
            e.p = e.snap(n < 1 ? 0 : static_cast<int>(n) - 1);
        }
    });
    return f.arg(1);
}

}  // namespace

void addGetEditMethods(ClassBuilder& b) {
    b.method("Home", getHome)
        .method("End", getEnd)
        .method("Left", getLeft)
        .method("Right", getRight)
        .method("WordLeft", getWordLeft)
        .method("WordRight", getWordRight)
        .method("ToDecPos", getToDecPos)
        .method("Insert", getInsert)
        .method("Overstrike", getOverstrike)
        .method("Delete", getDelete)
        .method("BackSpace", getBackSpace)
        .method("DelLeft", getBackSpace)
        .method("DelRight", getDelRight)
        .method("DelEnd", getDelEnd)
        .method("DelWordLeft", getDelWordLeft)
        .method("DelWordRight", getDelWordRight)
        .method("_Pos", getSetPos);
}

}  // namespace rt
