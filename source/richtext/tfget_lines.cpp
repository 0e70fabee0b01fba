// TFLine objects over the formatted-text editor's lines: a line object stays the same object
// while its line lives (found again by the line's identity), and what scripts read from it (the
// text, fonts and colours of its runs, its alignment, hard break, selected part, neighbours and
// painted value) is the line as it is now. A line object made by a script, or whose line is
// gone, keeps its own data. TFGet's line list (nLine, AddLine, InsLine, DelLine) and the
// per-line edits work on the model's lines through these objects or line numbers (tfget.h).
#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "runtime/runtime.h"
#include "source/richtext/richtext.h"
#include "source/richtext/tfget.h"
#include "source/richtext/tfgetdata.h"

namespace win {

namespace {
namespace tfget_lines_local {

struct Attached {
    FGetModel* model = nullptr;
    size_t index = 0;
};

// The model and line index a line object stands for, while both exist.
Attached attached(const Value& o) {
    if (!o.isObject()) return {};
    FGetModel* m = fgetModelByKey(getData(o, FLineData::nModel).asInt64());
    if (!m) return {};
    uint64_t id = static_cast<uint64_t>(getData(o, FLineData::nLineId).asInt64());
    size_t hint = static_cast<size_t>(std::max<int64_t>(getData(o, FLineData::nHint).asInt64(), 0));
    std::optional<size_t> at = m->editor.lineOf(id, hint);
    if (!at) return {};
    if (*at != hint) setData(o, FLineData::nHint, num(static_cast<int64_t>(*at)));
    return {m, *at};
}

Value runArray(const gtf::Line& l, FLineData part) {
    std::vector<Value> items;
    for (const gtf::Run& r : l.runs)
        items.push_back(part == FLineData::aText ? Value::string(r.text) : num(part == FLineData::aFonts ? r.font : r.colour));
    return Value::array(std::move(items));
}

// The value a painter gave the line when it was last drawn; 0: not on screen.
int64_t paintedValue(const FGetModel& m, size_t index) {
    size_t first = m.editor.state().firstLine;
    if (index < first || index - first >= m.painted.size()) return 0;
    return m.painted[index - first].value;
}

// One datum of a live line.
Value liveData(FGetModel& m, size_t i, FLineData d) {
    const gtf::Line& l = m.editor.lines()[i];
    switch (d) {
        case FLineData::oUp: return i > 0 ? lineObject(m, i - 1) : Value();
        case FLineData::oDown: return i + 1 < m.editor.lines().size() ? lineObject(m, i + 1) : Value();
        case FLineData::nalign: return num(l.align);
        case FLineData::lCrLf: return flag(l.hardBreak);
        case FLineData::aBlock:
            if (!l.block) return Value();
            return Value::array({num(static_cast<int64_t>(l.block->first)), num(static_cast<int64_t>(l.block->second))});
        case FLineData::nCtrl: return num(paintedValue(m, i));
        default: return runArray(l, d);
    }
}

template <FLineData D>
Value readLine(Frame& f) {
    Attached a = attached(f.self());
    return a.model ? liveData(*a.model, a.index, D) : getData(f.self(), D);
}

constexpr FLineData kKept[] = {FLineData::nalign, FLineData::aText, FLineData::aFonts, FLineData::aColors,
                               FLineData::lCrLf, FLineData::aBlock, FLineData::nCtrl};

// A line object let go by its editor keeps the line's last state as its own data.
void detach(FGetModel& m, const Value& o, std::optional<size_t> index) {
    if (index)
        for (FLineData d : kKept) setData(o, d, liveData(m, *index, d));
    setData(o, FLineData::nModel, num(0));
}

// A model line from a line object: its runs (a font not of this editor becomes the typing font),
// alignment and hard break.
gtf::Line lineOfObject(FGetModel& m, const Value& o) {
    auto read = [&](FLineData d) {
        Attached a = attached(o);
        return a.model ? liveData(*a.model, a.index, d) : getData(o, d);
    };
    gtf::Line l;
    l.runs.clear();
    l.align = static_cast<int>(std::clamp<int64_t>(read(FLineData::nalign).asInt64(), 0, 2));
    l.hardBreak = read(FLineData::lCrLf).asLogical();
    Value texts = read(FLineData::aText), fonts = read(FLineData::aFonts), colours = read(FLineData::aColors);
    if (!texts.isArray()) return l;
    const auto& t = texts.arr()->items;
    const gtf::EditorState& st = m.editor.state();
    for (size_t i = 0; i < t.size(); ++i) {
        gtf::Run r{t[i].isString() ? t[i].str() : std::string(), st.font, st.colour};
        if (fonts.isArray() && i < fonts.arr()->items.size() && m.editor.fontSlot(fonts.arr()->items[i].asInt64()))
            r.font = fonts.arr()->items[i].asInt64();
        if (colours.isArray() && i < colours.arr()->items.size() && colours.arr()->items[i].isNumber())
            r.colour = colours.arr()->items[i].asInt64();
        l.runs.push_back(std::move(r));
    }
    return l;
}

void adopt(FGetModel& m, const Value& o, size_t index) {
    uint64_t id = m.editor.lineId(index);
    setData(o, FLineData::nModel, num(m.key));
    setData(o, FLineData::nLineId, num(static_cast<int64_t>(id)));
    setData(o, FLineData::nHint, num(static_cast<int64_t>(index)));
    m.lineObjects[id] = o;
}

// After a change of the lines: the caret kept on the text, data slots and window in step.
Value changed(const Value& s) {
    gtf::Editor& e = fgetModel(s).editor;
    e.moveTo(e.state().caret);
    repaintEditor(s);
    return Value();
}

// --- the line list ---

Value mNLine(Frame& f) {
    std::optional<size_t> i = lineIndexOf(fgetModel(f.self()), f.arg(1));
    return num(i ? static_cast<int64_t>(*i) + 1 : 0);
}

// AddLine(oLine) and InsLine(oBefore, oLine): the object's line goes into the text and the object
// stands for it from then on.
Value insertObject(const Value& s, const Value& o, size_t at) {
    if (!o.isObject() || attached(o).model) return Value();   // a line already in a text stays there
    FGetModel& m = fgetModel(s);
    m.editor.insertLine(at, lineOfObject(m, o));
    adopt(m, o, std::min(at, m.editor.lines().size() - 1));
    return changed(s);
}

Value mAddLine(Frame& f) { return insertObject(f.self(), f.arg(1), SIZE_MAX); }

Value mInsLine(Frame& f) {
    std::optional<size_t> before = lineIndexOf(fgetModel(f.self()), f.arg(1));
    return insertObject(f.self(), f.arg(2), before.value_or(SIZE_MAX));
}

// DelLine(oLine): unlinked (the object keeps the line's last state); the only line is emptied.
Value mDelLine(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    std::optional<size_t> i = lineIndexOf(m, f.arg(1));
    if (!i) return Value();
    if (m.editor.lines().size() > 1) {
        m.lineObjects.erase(m.editor.lineId(*i));
        detach(m, f.arg(1), i);
    }
    m.editor.removeLine(*i);
    return changed(s);
}

// --- per-line edits: (line, ...) with the line as an object or a number ---

std::string charText(const Value& v) {
    if (v.isString()) return v.str();
    if (v.isNumber() && v.asInt64() > 0 && v.asInt64() < 256) return std::string(1, static_cast<char>(v.asInt64()));
    return std::string();
}

size_t column(Frame& f, int i) { return static_cast<size_t>(std::max<int64_t>(f.arg(i).asInt64(), 0)); }

template <class Edit>
Value onLine(Frame& f, Edit edit) {
    const Value& s = f.self();
    gtf::Editor& e = fgetModel(s).editor;
    edit(e, lineIndex(s, f.arg(1)));
    return changed(s);
}

Value mAddChar(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.putText(i, e.lines()[i].length(), charText(f.arg(2))); });
}
Value mInsChar(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.putText(i, column(f, 2), charText(f.arg(3))); });
}
Value mOverChar(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.putText(i, column(f, 2), charText(f.arg(3)), true); });
}
Value mDelChar(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.eraseText(i, column(f, 2), column(f, 2) + 1); });
}
Value mInsInitLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.putBody(i, 0, f.arg(2).isString() ? f.arg(2).str() : ""); });
}
Value mInsEndLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.putBody(i, SIZE_MAX, f.arg(2).isString() ? f.arg(2).str() : ""); });
}
Value mInsPosLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.putBody(i, column(f, 3), f.arg(2).isString() ? f.arg(2).str() : ""); });
}
Value mDelInitLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.eraseText(i, 0, column(f, 2)); });
}
Value mDelEndLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.eraseText(i, column(f, 2), SIZE_MAX); });
}
Value mDelSubLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) { e.eraseText(i, column(f, 2), column(f, 3)); });
}

// FormatLine(line, from, to, font handle or nil, colour or nil): a handle not of this editor is
// left out.
Value mFormatLine(Frame& f) {
    return onLine(f, [&](gtf::Editor& e, size_t i) {
        std::optional<gtf::FontId> font;
        std::optional<int64_t> colour;
        if (f.arg(4).isNumber() && e.fontSlot(f.arg(4).asInt64())) font = f.arg(4).asInt64();
        if (f.arg(5).isNumber()) colour = f.arg(5).asInt64();
        e.formatRange(i, column(f, 2), column(f, 3), font, colour);
    });
}

// GetSubLine(line, from, to) and LineTextFormat(line): GTF body text in the editor's font numbers.
Value mGetSubLine(Frame& f) {
    gtf::Editor& e = fgetModel(f.self()).editor;
    return Value::string(e.bodyOf(lineIndex(f.self(), f.arg(1)), column(f, 2), column(f, 3)));
}
Value mLineTextFormat(Frame& f) { return Value::string(fgetModel(f.self()).editor.bodyOf(lineIndex(f.self(), f.arg(1)))); }

}  // namespace tfget_lines_local
}  // namespace

Value lineObject(FGetModel& m, size_t line) {
    using namespace tfget_lines_local;
    uint64_t id = m.editor.lineId(line);
    if (auto at = m.lineObjects.find(id); at != m.lineObjects.end()) {
        setData(at->second, FLineData::nHint, num(static_cast<int64_t>(line)));
        return at->second;
    }
    Value o = tfline::make({});
    adopt(m, o, line);
    return o;
}

std::optional<size_t> lineIndexOf(FGetModel& m, const Value& line) {
    using namespace tfget_lines_local;
    Attached a = attached(line);
    if (a.model != &m) return std::nullopt;
    return a.index;
}

void detachLineObjects(FGetModel& m, bool all) {
    using namespace tfget_lines_local;
    if (all) {
        for (auto& [id, o] : m.lineObjects) detach(m, o, m.editor.lineOf(id, static_cast<size_t>(getData(o, FLineData::nHint).asInt64())));
        m.lineObjects.clear();
        return;
    }
    if (m.lineObjects.size() < m.pruneAt) return;
    std::unordered_set<uint64_t> live;
    for (const gtf::Line& l : m.editor.lines())
        if (l.id) live.insert(l.id);
    for (auto at = m.lineObjects.begin(); at != m.lineObjects.end();) {
        if (live.count(at->first)) {
            ++at;
            continue;
        }
        detach(m, at->second, std::nullopt);
        at = m.lineObjects.erase(at);
    }
    m.pruneAt = std::max<size_t>(64, m.lineObjects.size() * 2);
}

void addFLineMethods(rt::ClassBuilder& b) {
    using namespace tfget_lines_local;
    b.method("oUp", readLine<FLineData::oUp>).method("oDown", readLine<FLineData::oDown>);
    b.method("nalign", readLine<FLineData::nalign>).method("aText", readLine<FLineData::aText>);
    b.method("aFonts", readLine<FLineData::aFonts>).method("aColors", readLine<FLineData::aColors>);
    b.method("lCrLf", readLine<FLineData::lCrLf>).method("aBlock", readLine<FLineData::aBlock>);
    b.method("nCtrl", readLine<FLineData::nCtrl>);
}

void addFGetLineMethods(rt::ClassBuilder& b) {
    using namespace tfget_lines_local;
    b.method("nLine", mNLine).method("AddLine", mAddLine).method("InsLine", mInsLine).method("DelLine", mDelLine);
    b.method("AddChar", mAddChar).method("InsChar", mInsChar).method("OverChar", mOverChar).method("DelChar", mDelChar);
    b.method("InsInitLine", mInsInitLine).method("InsEndLine", mInsEndLine).method("InsPosLine", mInsPosLine);
    b.method("DelInitLine", mDelInitLine).method("DelEndLine", mDelEndLine).method("DelSubLine", mDelSubLine);
    b.method("GetSubLine", mGetSubLine).method("LineTextFormat", mLineTextFormat).method("FormatLine", mFormatLine);
}

}  // namespace win
