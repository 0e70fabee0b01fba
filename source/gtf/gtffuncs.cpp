// ISGTF, ISRTF, TXTTOGTF, GTFTOTXT, GTFTORTF, RTFTOGTF, CODETEXT, DECODETEXT over gtf.h. A text
// that is not GTF (not RTF) shows its alert through MSGALERT when the program defines it, and
// the conversion answers nil.
#include "source/gtf/gtffuncs.h"

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/gtf/gtf.h"
#include "runtime/classes.h"

namespace gtf {

using rt::Frame;
using rt::Value;

namespace {

constexpr const char* kNotGtf = "The data are not GTF (Get Text Format)!";
constexpr const char* kNotRtf = "The data are not RTF (Rich Text Format)!";

// The hook the window library sets (registerGtfFunctions).
WindowTextColour& windowTextColour() {
    static WindowTextColour source = nullptr;
    return source;
}

Value callIfDefined(const char* name, std::initializer_list<Value> args) {
    rt::Symbol* sym = rt::runtime().symbols.find(name);
    return sym && sym->defined() ? rt::runtime().call(name, args) : Value();
}

Value alert(const char* text) {
    callIfDefined("MSGALERT", {Value::string(text)});
    return Value();
}


// A font object's entry: face, height, width and the four flags, through its messages.
FontEntry entryOf(const Value& font) {
    static const rt::Selector kFace("cFaceName"), kHeight("nHeight"), kWidth("nWidth"), kBold("lBold"),
        kItalic("lItalic"), kUnderline("lUnderline"), kStrikeOut("lStrikeOut");
    FontEntry e;
    if (Value face = kFace.sendIf(font); face.isString() && !face.str().empty()) e.face = face.str();
    if (Value h = kHeight.sendIf(font); h.isNumber()) e.height = numberText(h.asDouble());
    if (Value w = kWidth.sendIf(font); w.isNumber()) e.width = numberText(w.asDouble());
    e.bold = kBold.sendIf(font).asLogical();
    e.italic = kItalic.sendIf(font).asLogical();
    e.underline = kUnderline.sendIf(font).asLogical();
    e.strikeOut = kStrikeOut.sendIf(font).asLogical();
    return e;
}

// The entry of the given font object, or of a new default font (ended again) when the program
// has the font class; the "system" entry otherwise.
FontEntry fontArg(const Value& given) {
    if (given.isObject()) return entryOf(given);
    // The font class belongs to the window library above this leaf: found in the class table.
    const rt::ClassDef* fontClass = rt::runtime().classes.find("TFont");
    if (!fontClass) return FontEntry();
    static const rt::Selector kNew("New"), kEnd("End");
    Value font = kNew.sendIf(rt::newObject(fontClass));
    FontEntry e = entryOf(font);
    kEnd.sendIf(font);
    return e;
}

Value fnIsGtf(Frame& f) { return Value::logical(isGtf(rt::lib::textOr(f, 1))); }
Value fnIsRtf(Frame& f) { return Value::logical(isRtf(rt::lib::textOr(f, 1))); }
Value fnCodeText(Frame& f) { return Value::string(codeText(rt::lib::textOr(f, 1))); }
Value fnDecodeText(Frame& f) { return Value::string(decodeText(rt::lib::textOr(f, 1))); }

// TXTTOGTF(cText = "", nAlign = 0, oFont = a new default font, nColor = the window-text colour)
Value fnTxtToGtf(Frame& f) {
    std::string text = rt::lib::textOr(f, 1);
    if (hasHeader(text)) return Value::string(std::move(text));
    int64_t colour = f.arg(4).isNumber() ? f.arg(4).asInt64() : windowTextColour() ? windowTextColour()() : 0;
    int64_t align = f.arg(2).isNumber() ? f.arg(2).asInt64() : 0;
    return Value::string(fromText(text, align, fontArg(f.arg(3)), colour));
}

Value fnGtfToTxt(Frame& f) {
    auto doc = read(rt::lib::textOr(f, 1));
    return doc ? Value::string(plainText(*doc)) : alert(kNotGtf);
}

Value fnGtfToRtf(Frame& f) {
    auto doc = read(rt::lib::textOr(f, 1));
    return doc ? Value::string(toRtf(*doc)) : alert(kNotGtf);
}

Value fnRtfToGtf(Frame& f) {
    auto gtf = fromRtf(rt::lib::textOr(f, 1));
    return gtf ? Value::string(std::move(*gtf)) : alert(kNotRtf);
}

}  // namespace

void registerGtfFunctions(WindowTextColour windowText) {
    if (windowText) windowTextColour() = windowText;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ISGTF", fnIsGtf},         {"ISRTF", fnIsRtf},         {"TXTTOGTF", fnTxtToGtf},   {"GTFTOTXT", fnGtfToTxt},
        {"GTFTORTF", fnGtfToRtf},   {"RTFTOGTF", fnRtfToGtf},   {"CODETEXT", fnCodeText},   {"DECODETEXT", fnDecodeText},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace gtf
