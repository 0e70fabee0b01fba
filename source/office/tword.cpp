// TWord: a document laid out through the word processor's automation ("Word.Application"):
// text boxes, lines, boxes, typed text, tables, mail-merge fields, headers, printing and saving.
// Positions are points, or centimetres after SetCm (28.35 points a centimetre). Every call goes
// through TOleAuto objects; a call the application rejects raises its error. Without the
// application, New says so and every other message does nothing.
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/lib/valuetext.h"
#include "source/base/prelude.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/gtf/gtf.h"
#include "source/office/office.h"
#include "source/office/toleauto.h"
#include "source/office/tworddata.h"

namespace win {

namespace {
namespace tword_local {

using D = WordData;

constexpr double kPointsPerCm = 28.35;
constexpr const char* kProgId = "Word.Application";

// --- automation shortcuts -------------------------------------------------------------

Value get(const Value& obj, const char* member, std::initializer_list<Value> args = {}) {
    return rt::send(obj, member, args);
}
void put(const Value& obj, const char* member, Value v) { rt::send(obj, std::string("_") + member, {std::move(v)}); }
using rt::lib::text;
Value real(double d) { return Value::number(d, 2); }
Value whole(double d) { return num(static_cast<int64_t>(std::trunc(d))); }

bool inCm(const Value& s) { return getData(s, D::lSetCm).asLogical(); }
// A position or size in the object's unit, in points.
double points(const Value& s, double v) { return inCm(s) ? v * kPointsPerCm : v; }

// The font of an argument: a TFont's face, height taken positive and weight; Arial 12 else.
struct FontInfo {
    std::string face = "Arial";
    double size = 12;
    bool bold = false;
};
FontInfo fontOf(const Value& font) {
    FontInfo f;
    if (!font.isObject()) return f;
    const Value face = optionalData(font, FontData::cFaceName);
    if (face.isString() && !face.str().empty()) f.face = face.str();
    const double h = std::fabs(optionalData(font, FontData::nInpHeight).asDouble());
    if (h > 0) f.size = h;
    f.bold = optionalData(font, FontData::lBold).asLogical();
    return f;
}

// The estimated width of a text: the height over 1.6 per character, in the object's unit.
double textWidth(const Value& s, const std::string& t, const FontInfo& f) {
    const double w = f.size / 1.6 * static_cast<double>(t.size());
    return inCm(s) ? w / kPointsPerCm : w;
}

bool given(const Frame& f, int i) { return !f.arg(i).isNil(); }
double numArg(const Frame& f, int i, double fallback = 0) { return rt::lib::numberOr(f, i, fallback); }

// True when the list has an item that is not nil (the shape's part is fetched only then).
bool anyItem(const rt::ArrayData* a) {
    if (!a) return false;
    for (const Value& v : a->items)
        if (!v.deref().isNil()) return true;
    return false;
}

// Sets the fill of a shape from a list: 1 fore colour, 2 back colour, 3 transparency, 4 and 5
// a two-colour gradient (style, variant), 6 pattern, 7 preset texture, 8 user texture, 9 user
// picture; items left nil are not touched.
void applyFill(const Value& shape, const Value& list) {
    const rt::ArrayData* a = list.arr();
    if (!anyItem(a)) return;
    auto item = [&](size_t i) { return i <= a->size() ? a->items[i - 1].deref() : Value(); };
    Value fill = get(shape, "Fill");
    if (!item(1).isNil()) put(get(fill, "ForeColor"), "RGB", item(1));
    if (!item(2).isNil()) put(get(fill, "BackColor"), "RGB", item(2));
    if (!item(3).isNil()) put(fill, "Transparency", item(3));
    if (!item(4).isNil() && !item(5).isNil()) get(fill, "TwoColorGradient", {item(4), item(5)});
    if (!item(6).isNil()) get(fill, "Patterned", {item(6)});
    if (!item(7).isNil()) get(fill, "PresetTextured", {item(7)});
    if (!item(8).isNil()) get(fill, "UserTextured", {item(8)});
    if (!item(9).isNil()) get(fill, "UserPicture", {item(9)});
}

// Sets the line of a shape from a list: 1 weight, 2 fore colour, 3 back colour, 4
// transparency, 5 dash style.
void applyLine(const Value& shape, const Value& list) {
    const rt::ArrayData* a = list.arr();
    if (!anyItem(a)) return;
    auto item = [&](size_t i) { return i <= a->size() ? a->items[i - 1].deref() : Value(); };
    Value line = get(shape, "Line");
    if (!item(1).isNil()) put(line, "Weight", item(1));
    if (!item(2).isNil()) put(get(line, "ForeColor"), "RGB", item(2));
    if (!item(3).isNil()) put(get(line, "BackColor"), "RGB", item(3));
    if (!item(4).isNil()) put(line, "Transparency", item(4));
    if (!item(5).isNil()) put(line, "DashStyle", item(5));
}

// A shape placed relative to the page both ways.
void onPage(const Value& shape) {
    put(shape, "RelativeHorizontalPosition", num(1));
    put(shape, "RelativeVerticalPosition", num(1));
}

// The shapes collection where shapes go now (the document, or the header/footer).
Value shapes(const Value& s) { return get(getData(s, D::oSelection), "Shapes"); }

// --- application and documents ---------------------------------------------------------

// New(): the running application, else a new one; lStarted tells which (End quits only what it started).
Value mNew(Frame& f) {
    const Value& s = f.self();
    HRESULT hr = S_OK;
    Value app = ole::runningObject(kProgId, hr);
    bool started = false;
    if (app.isNil()) {
        app = ole::createObject(kProgId, hr);
        started = !app.isNil();
    }
    setData(s, D::oWord, app);
    setData(s, D::lStarted, flag(started));
    setData(s, D::lWord, flag(!app.isNil()));
    if (app.isNil()) rt::runtime().call("ALERT", {text(rt::uiText<u8"ERROR! Word no está instaldo en esta PC.">)});
    return s;
}

// The set-up shared by NewDoc and OpenDoc.
void takeDocument(const Value& s, const Value& name) {
    const Value app = getData(s, D::oWord);
    const Value doc = get(app, "ActiveDocument");
    setData(s, D::oActiveDoc, doc);
    setData(s, D::oTexto, get(app, "Selection"));
    setData(s, D::oOptions, get(app, "Options"));
    setData(s, D::oTables, get(doc, "Tables"));
    setData(s, D::oMailMerge, get(doc, "MailMerge"));
    setData(s, D::cNombreDoc, name);
    for (auto e : {D::nLinea, D::nCol, D::nPage, D::nYoffset, D::nXoffset, D::nlastrow}) setData(s, e, num(0));
    setData(s, D::lstartpag, flag(true));
    setData(s, D::oSelection, doc);
    setData(s, D::lSetCm, flag(false));
    setData(s, D::lOverflowing, flag(false));
    setData(s, D::cTextOverflow, text(""));
}

// NewDoc(cName = "Documento1")
Value mNewDoc(Frame& f) {
    const Value& s = f.self();
    const Value docs = get(getData(s, D::oWord), "Documents");
    setData(s, D::oDocs, docs);
    get(docs, "Add");
    takeDocument(s, f.arg(1).isString() ? f.arg(1) : text("Documento1"));
    return Value();
}

// OpenDoc(cFile) -> lOpened
Value mOpenDoc(Frame& f) {
    const Value& s = f.self();
    const std::string file = rt::lib::textOr(f, 1);
    if (file.empty() || GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return flag(false);
    const Value docs = get(getData(s, D::oWord), "Documents");
    setData(s, D::oDocs, docs);
    if (get(docs, "Open", {text(file)}).isNil()) return flag(false);
    takeDocument(s, text(file));
    return flag(true);
}

Value mSave(Frame& f) {
    const Value& s = f.self();
    get(getData(s, D::oActiveDoc), "SaveAs", {given(f, 1) ? f.arg(1) : getData(s, D::cNombreDoc)});
    return Value();
}

Value mClose(Frame& f) {
    get(given(f, 1) ? f.arg(1) : getData(f.self(), D::oActiveDoc), "Close", {num(0)});
    return Value();
}

// End(lSave = .T.): quits the application only when this object started it; otherwise closes
// only its own document. Then every reference goes.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    const Value save = num(rt::lib::boolOr(f, 1, true) ? -1 : 0);
    if (getData(s, D::lStarted).asLogical()) get(getData(s, D::oWord), "Quit", {save});
    else if (getData(s, D::oActiveDoc).isObject()) get(getData(s, D::oActiveDoc), "Close", {save});
    for (auto e : {D::oTexto, D::oSelection, D::oOptions, D::oMailMerge, D::oDataSource, D::oDataFields, D::oFields,
                   D::oTables, D::oLastSay, D::oActiveDoc, D::oDocs, D::oWord}) {
        sendIf(getData(s, e), sel::End);
        setData(s, e, Value());
    }
    setData(s, D::lWord, flag(false));
    return Value();
}

Value mVisualizar(Frame& f) {
    put(getData(f.self(), D::oWord), "Visible", flag(true));
    return Value();
}

Value mPreview(Frame& f) {
    const Value& s = f.self();
    put(getData(s, D::oWord), "PrintPreview", flag(false));
    get(getData(s, D::oActiveDoc), "PrintPreview");
    put(getData(s, D::oWord), "Visible", flag(true));
    return Value();
}

Value view(const Value& s) { return get(get(getData(s, D::oWord), "ActiveWindow"), "View"); }

Value mVistaCompleta(Frame& f) {
    put(view(f.self()), "FullScreen", flag(true));
    return Value();
}
Value mView(Frame& f) {
    put(view(f.self()), "Type", f.arg(1));
    return Value();
}
Value mZoom(Frame& f) {
    put(get(view(f.self()), "Zoom"), "Percentage", f.arg(1));
    return Value();
}
Value mCheckSpelling(Frame& f) {
    get(getData(f.self(), D::oActiveDoc), "CheckSpelling");
    return Value();
}
// Protect(cPassword, nKind = 1): form fields are not reset.
Value mProtect(Frame& f) {
    get(getData(f.self(), D::oActiveDoc), "Protect", {num(rt::lib::intOr(f, 2, 1)), flag(true), f.arg(1)});
    return Value();
}
Value mUnProtect(Frame& f) {
    get(getData(f.self(), D::oActiveDoc), "Unprotect", {f.arg(1)});
    return Value();
}
Value mSendMail(Frame& f) {
    const Value& s = f.self();
    put(getData(s, D::oOptions), "SendMailAttach", flag(f.arg(1).asLogical()));
    get(getData(s, D::oActiveDoc), "SendMail");
    return Value();
}

std::string wholeText(const Value& v) {
    if (v.isNumber()) return std::to_string(static_cast<int64_t>(std::trunc(v.asDouble())));
    return v.isString() ? v.str() : std::string();
}

// PrintDoc(lBackground, lAppend, nRange, cOutputFile, cFrom, cTo, cPages, nItem, nCopies)
Value mPrintDoc(Frame& f) {
    const Value& s = f.self();
    const std::string from = wholeText(f.arg(5)), to = wholeText(f.arg(6)), output = rt::lib::textOr(f, 4);
    const int64_t range = !from.empty() || !to.empty() ? 3 : rt::lib::intOr(f, 3, 0);
    std::string file;
    if (!output.empty()) {
        const size_t cut = output.find_last_of("\\/");
        const std::string folder = cut == std::string::npos ? "" : output.substr(0, cut);
        file = cut == std::string::npos ? output : output.substr(cut + 1);
        if (!folder.empty() && folder != "\\") get(getData(s, D::oWord), "ChangeFileOpenDirectory", {text(folder)});
    }
    get(getData(s, D::oActiveDoc), "PrintOut",
        {flag(rt::lib::boolOr(f, 1, false)), flag(rt::lib::boolOr(f, 2, false)), num(range), text(file), text(from),
         text(to), num(rt::lib::intOr(f, 8, 0)), num(rt::lib::intOr(f, 9, 1)), text(rt::lib::textOr(f, 7))});
    return Value();
}

// --- layout -----------------------------------------------------------------------------

// TextBox(nTop, nLeft, nBottom, nRight, cText, oFont, nClr, nHighlight, nAlign, aFill, aLine,
// lAutosize, nOrient) -> the shape
Value mTextBox(Frame& f) {
    const Value& s = f.self();
    const double top = points(s, numArg(f, 1)), left = points(s, numArg(f, 2));
    const double height = points(s, numArg(f, 3)) - top, width = points(s, numArg(f, 4)) - left;
    int64_t orient = rt::lib::intOr(f, 13, 1);
    if (orient > 3) orient = 1;
    const FontInfo font = fontOf(f.arg(6));
    Value shape = get(shapes(s), "AddTextbox", {num(orient), whole(left), whole(top), whole(width), whole(height)});
    onPage(shape);
    applyFill(shape, f.arg(10));
    applyLine(shape, f.arg(11));
    Value range = get(get(shape, "TextFrame"), "TextRange");
    Value rangeFont = get(range, "Font");
    put(rangeFont, "Name", text(font.face));
    put(rangeFont, "Size", real(font.size));
    put(rangeFont, "Bold", flag(font.bold));
    put(rangeFont, "Color", num(rt::lib::intOr(f, 7, 0)));
    if (given(f, 8)) put(range, "HighlightColorIndex", f.arg(8));
    put(range, "Text", f.arg(5).isString() ? f.arg(5) : text(" "));
    put(get(range, "ParagraphFormat"), "Alignment", num(rt::lib::intOr(f, 9, 0)));
    if (rt::lib::boolOr(f, 12, false)) {
        // From one line high, a line more while the frame overflows, never past the given height.
        double h = std::min(height, font.size * 1.2);
        put(shape, "Height", real(h));
        while (h < height && get(get(shape, "TextFrame"), "Overflowing").asLogical()) {
            h = std::min(height, h + font.size * 1.2);
            put(shape, "Height", real(h));
        }
    }
    setData(s, D::oLastSay, shape);
    return shape;
}

// Say(nRow, nCol, cText, oFont, nWidth, nClr, nAlign, nAlignMode, nHeight, nHighlight, lAutosize)
Value mSay(Frame& f) {
    const Value& s = f.self();
    const std::string t = rt::lib::textOr(f, 3);
    const FontInfo font = fontOf(f.arg(4));
    const double width = given(f, 5) ? numArg(f, 5) : textWidth(s, t, font);
    const double height = given(f, 9) ? numArg(f, 9) : (inCm(s) ? 1 : kPointsPerCm);
    const double row = numArg(f, 1);
    double col = numArg(f, 2);
    const int64_t align = rt::lib::intOr(f, 7, 0) == 2 ? 0 : 1;
    Value mode = f.arg(8);
    if (mode.asInt64() == 1) {
        col -= width;   // right-aligned at the column
        mode = num(2);
    } else if (mode.asInt64() == 2) {
        col -= width / 2;   // centred on it
        mode = num(1);
    }
    std::vector<Value> args = {real(row), real(col), real(row + height), real(col + width), text(t), f.arg(4), f.arg(6),
                               f.arg(10), num(align), Value::array({Value(), Value(), mode}), Value::array({num(0)}),
                               flag(rt::lib::boolOr(f, 11, false))};
    return sel::TextBox.send(s, args);
}

// CmSay(...): Say in centimetres for this one call.
Value mCmSay(Frame& f) {
    const Value& s = f.self();
    const Value was = getData(s, D::lSetCm);
    setData(s, D::lSetCm, flag(true));
    Value r = sel::Say.send(s, allArgs(f));
    setData(s, D::lSetCm, was);
    return r;
}

// The text of the GTF elements from `first` on, with the header and the codes in force.
std::string gtfRest(const gtf::Document& doc, size_t first, int64_t align, int64_t font, int64_t colour) {
    std::string out = gtf::headerText(doc.fonts) + gtf::alignCode(align);
    if (font > 0) out += gtf::fontCode(font);
    out += gtf::colourCode(colour);
    for (size_t i = first; i < doc.body.size(); ++i) {
        const gtf::Element& e = doc.body[i];
        switch (e.kind) {
        case gtf::Element::Align: out += gtf::alignCode(e.value); break;
        case gtf::Element::Font: out += gtf::fontCode(e.value); break;
        case gtf::Element::Colour: out += gtf::colourCode(e.value); break;
        case gtf::Element::Text: out += e.text + (e.hardBreak ? "\r\n" : ""); break;
        }
    }
    return out + gtf::kSection;
}

// SayGTF(nTop, nLeft, cGtf, nBottom, nRight) -> {lRendered, cRest}: the text in a borderless,
// unfilled box, paragraph by paragraph; the paragraph that makes the frame overflow is taken out
// again and comes back, with what follows, as a GTF text of its own.
Value mSayGTF(Frame& f) {
    const Value& s = f.self();
    const std::string source = rt::lib::textOr(f, 3);
    const std::optional<gtf::Document> doc = gtf::read(source);
    if (!doc) return Value::array({flag(false), text(source)});
    const double top = points(s, numArg(f, 1)), left = points(s, numArg(f, 2));
    const double height = points(s, numArg(f, 4)) - top, width = points(s, numArg(f, 5)) - left;
    Value shape = get(shapes(s), "AddTextbox", {num(1), whole(left), whole(top), whole(width), whole(height)});
    onPage(shape);
    put(get(shape, "Line"), "Visible", num(0));
    put(get(shape, "Fill"), "Visible", num(0));
    Value frame = get(shape, "TextFrame");
    Value range = get(frame, "TextRange");
    Value rangeFont = get(range, "Font");
    int64_t align = 0, font = 0, colour = 0;
    int64_t paraAlign = 0, paraFont = 0, paraColour = 0;
    size_t paraStart = 0;
    bool firstParagraph = true;
    std::string rest;
    for (size_t i = 0; i < doc->body.size(); ++i) {
        const gtf::Element& e = doc->body[i];
        if (e.kind == gtf::Element::Align) {
            align = e.value;
            put(get(range, "ParagraphFormat"), "Alignment", num(align));
        } else if (e.kind == gtf::Element::Font) {
            font = e.value;
            const gtf::FontEntry entry = doc->font(font);
            put(rangeFont, "Name", text(entry.face));
            put(rangeFont, "Size", real(std::fabs(gtf::numberOf(entry.height))));
            put(rangeFont, "Bold", flag(entry.bold));
            put(rangeFont, "Italic", flag(entry.italic));
            put(rangeFont, "Underline", flag(entry.underline));
            put(rangeFont, "StrikeThrough", flag(entry.strikeOut));
        } else if (e.kind == gtf::Element::Colour) {
            colour = e.value;
            put(rangeFont, "Color", num(colour));
        } else {
            if (!e.text.empty()) get(range, "InsertAfter", {text(e.text)});
            if (e.hardBreak) get(range, "InsertParagraphAfter");
        }
        const bool paragraphEnds = (e.kind == gtf::Element::Text && e.hardBreak) || i + 1 == doc->body.size();
        if (!paragraphEnds) continue;
        if (get(frame, "Overflowing").asLogical()) {
            if (!firstParagraph) {
                get(get(get(get(range, "Paragraphs"), "Last"), "Range"), "Delete");
                rest = gtfRest(*doc, paraStart, paraAlign, paraFont, paraColour);
            } else if (i + 1 < doc->body.size()) {
                rest = gtfRest(*doc, i + 1, align, font, colour);
            }
            if (!rest.empty()) break;
        }
        firstParagraph = false;
        paraStart = i + 1;
        paraAlign = align;
        paraFont = font;
        paraColour = colour;
    }
    setData(s, D::lOverflowing, flag(!rest.empty()));
    setData(s, D::cTextOverflow, text(rest));
    setData(s, D::oLastSay, shape);
    return Value::array({flag(true), text(rest)});
}

// Line(nTop, nLeft, nBottom, nRight, oPen, nClr, nDash): a pen gives the dash style (by its
// style) and the colour, and is ended; without one, dash 1 and black unless given.
Value mLine(Frame& f) {
    const Value& s = f.self();
    const Value pen = f.arg(5);
    int64_t dash = rt::lib::intOr(f, 7, 1), colour = rt::lib::intOr(f, 6, 0);
    if (pen.isObject()) {
        static constexpr int64_t kDashOfStyle[] = {1, 4, 2, 5, 6};
        const int64_t style = optionalData(pen, PenData::nStyle).asInt64();
        dash = style >= 0 && style <= 4 ? kDashOfStyle[style] : 1;
        colour = optionalData(pen, PenData::nColor).asInt64();
    }
    Value line = get(shapes(s), "AddLine", {whole(points(s, numArg(f, 2))), whole(points(s, numArg(f, 1))),
                                             whole(points(s, numArg(f, 4))), whole(points(s, numArg(f, 3)))});
    Value format = get(line, "Line");
    put(format, "DashStyle", num(dash));
    put(get(format, "ForeColor"), "RGB", num(colour));
    if (pen.isObject()) sendIf(pen, sel::End);
    return line;
}

// A rectangle shape at the frame's first four arguments.
Value rectangle(const Value& s, double top, double left, double bottom, double right) {
    top = points(s, top), left = points(s, left), bottom = points(s, bottom), right = points(s, right);
    Value shape = get(shapes(s), "AddShape", {num(1), whole(left), whole(top), whole(right - left), whole(bottom - top)});
    onPage(shape);
    return shape;
}

// Box(nTop, nLeft, nBottom, nRight, aFill, nWeight, nForeClr, nBackClr, nDash, nStyle, nRotation)
Value mBox(Frame& f) {
    const Value& s = f.self();
    Value shape = rectangle(s, numArg(f, 1), numArg(f, 2), numArg(f, 3), numArg(f, 4));
    applyFill(shape, f.arg(5));
    applyLine(shape, Value::array({f.arg(6), f.arg(7), f.arg(8), Value(), f.arg(9)}));
    if (given(f, 10)) put(get(shape, "Line"), "Style", f.arg(10));
    if (given(f, 11)) put(shape, "Rotation", f.arg(11));
    return shape;
}

// AddImagen(nTop, nLeft, nBottom, nRight, cPicture, nWeight, nForeClr, nBackClr, nDash, nStyle,
// nRotation): a box filled with the picture.
Value mAddImagen(Frame& f) {
    auto all = allArgs(f);
    std::vector<Value> args(all.begin(), all.end());
    args.resize(11);
    Value fill = Value::array(std::vector<Value>(9));
    fill.arr()->items[8] = args[4];
    args[4] = fill;
    return sel::Box.send(f.self(), args);
}

// FillRect(aRect, oBrush): a rectangle in the brush's colour; the brush is ended.
Value mFillRect(Frame& f) {
    const Value& s = f.self();
    const rt::ArrayData* r = f.arg(1).arr();
    if (!r || r->size() < 4) return Value();
    Value shape = rectangle(s, r->items[0].asDouble(), r->items[1].asDouble(), r->items[2].asDouble(), r->items[3].asDouble());
    put(get(get(shape, "Fill"), "ForeColor"), "RGB", optionalData(f.arg(2), BrushData::nRGBColor));
    sendIf(f.arg(2), sel::End);
    return shape;
}

Value mGetTextHeight(Frame& f) {
    const double h = fontOf(f.arg(1)).size;
    return real(inCm(f.self()) ? h / kPointsPerCm : h);
}
Value mGetTextWidth(Frame& f) { return real(textWidth(f.self(), rt::lib::textOr(f, 1), fontOf(f.arg(2)))); }

// Write(cText, cFont, nSize, lBold, lEmboss, nClr): the selection's font set, the text typed,
// the font reset.
Value mWrite(Frame& f) {
    const Value texto = getData(f.self(), D::oTexto);
    Value font = get(texto, "Font");
    if (given(f, 2)) put(font, "Name", f.arg(2));
    if (given(f, 3)) put(font, "Size", f.arg(3));
    if (given(f, 4)) put(font, "Bold", f.arg(4));
    if (given(f, 5)) put(font, "Emboss", f.arg(5));
    if (given(f, 6)) put(font, "Color", f.arg(6));
    get(texto, "TypeText", {text(rt::lib::textOr(f, 1))});
    get(font, "Reset");
    return Value();
}

// Say2(nLine, nCol, cText, cFont, nSize, lBold, lEmboss, nClr): carriage returns up to the
// line, tabs up to the column, then Write.
Value mSay2(Frame& f) {
    const Value& s = f.self();
    const Value texto = getData(s, D::oTexto);
    int64_t line = getData(s, D::nLinea).asInt64(), col = getData(s, D::nCol).asInt64();
    for (; line < rt::lib::intOr(f, 1, 0); ++line) {
        get(texto, "TypeParagraph");
        col = 0;
    }
    for (; col < rt::lib::intOr(f, 2, 0); ++col) get(texto, "TypeText", {text("\t")});
    setData(s, D::nLinea, num(line));
    setData(s, D::nCol, num(col));
    auto all = allArgs(f);
    std::vector<Value> args(all.begin() + std::min<size_t>(2, all.size()), all.end());
    return sel::Write.send(s, args);
}

// StartPage(): the first call only marks the first page started.
Value mStartPage(Frame& f) {
    const Value& s = f.self();
    if (getData(s, D::lstartpag).asLogical()) {
        setData(s, D::lstartpag, flag(false));
        return Value();
    }
    const Value texto = getData(s, D::oTexto);
    get(texto, "EndKey", {num(6)});
    get(texto, "InsertBreak", {num(7)});
    get(texto, "GoTo", {num(1), num(2)});
    setData(s, D::nPage, num(getData(s, D::nPage).asInt64() + 1));
    setData(s, D::nLinea, num(0));
    setData(s, D::nCol, num(0));
    get(texto, "TypeText", {text(std::string(1, '\x1f'))});
    return Value();
}

Value mSetCm(Frame& f) {
    setData(f.self(), D::lSetCm, flag(true));
    return Value();
}
Value mSetUl(Frame& f) {
    setData(f.self(), D::lSetCm, flag(false));
    return Value();
}

// HeaderFooter(nView): 0 the main document, else that header/footer view.
Value mHeaderFooter(Frame& f) {
    const Value& s = f.self();
    const int64_t v = rt::lib::intOr(f, 1, 0);
    put(get(get(get(getData(s, D::oWord), "ActiveWindow"), "ActivePane"), "View"), "SeekView", num(v));
    setData(s, D::oSelection, v == 0 ? getData(s, D::oActiveDoc) : get(getData(s, D::oTexto), "HeaderFooter"));
    return Value();
}
Value mSetHeader(Frame& f) { return sel::HeaderFooter(f.self(), {num(9)}); }
Value mSetMainDoc(Frame& f) { return sel::HeaderFooter(f.self(), {num(0)}); }

Value orientation(Frame& f, const char* value) {
    put(get(getData(f.self(), D::oActiveDoc), "PageSetup"), "Orientation", text(value));
    return Value();
}
Value mSetLandScape(Frame& f) { return orientation(f, "1"); }
Value mSetPortrait(Frame& f) { return orientation(f, "0"); }

Value rangeOr(const Frame& f, int i) { return f.arg(i).isObject() ? f.arg(i) : getData(f.self(), D::oTexto); }

Value mJustificaDoc(Frame& f) {
    put(get(rangeOr(f, 2), "ParagraphFormat"), "Alignment", f.arg(1));
    return Value();
}
Value mAddTabulador(Frame& f) {
    get(get(get(rangeOr(f, 2), "ParagraphFormat"), "TabStops"), "Add", {real(points(f.self(), numArg(f, 1)))});
    return Value();
}
Value mTabClearAll(Frame& f) {
    get(get(get(rangeOr(f, 1), "ParagraphFormat"), "TabStops"), "ClearAll");
    return Value();
}
Value mTabPredeterminado(Frame& f) {
    put(getData(f.self(), D::oActiveDoc), "DefaultTabStop", real(points(f.self(), numArg(f, 1))));
    return Value();
}

// AddTables(aRows, nPosition, aAlign): the table at the position (the selection's range when
// none), each cell's text, Tahoma 9 autofitted, then each column's alignment.
Value mAddTables(Frame& f) {
    const Value& s = f.self();
    const rt::ArrayData* rows = f.arg(1).arr();
    if (!rows || rows->items.empty() || !rows->items[0].deref().arr()) return Value();
    const size_t nRows = rows->size(), nCols = rows->items[0].deref().arr()->size();
    Value at = f.arg(2).isNumber() ? get(getData(s, D::oActiveDoc), "Range", {f.arg(2), f.arg(2)})
                                   : get(getData(s, D::oTexto), "Range");
    Value table = get(getData(s, D::oTables), "Add", {at, num(static_cast<int64_t>(nRows)), num(static_cast<int64_t>(nCols))});
    for (size_t r = 0; r < nRows; ++r) {
        const rt::ArrayData* row = rows->items[r].deref().arr();
        for (size_t c = 0; row && c < std::min(nCols, row->size()); ++c) {
            Value cell = get(table, "Cell", {num(static_cast<int64_t>(r + 1)), num(static_cast<int64_t>(c + 1))});
            get(get(cell, "Range"), "InsertAfter", {Value::string(rt::lib::valueAsChar(row->items[c].deref()))});
        }
    }
    Value font = get(get(table, "Range"), "Font");
    put(font, "Name", text("Tahoma"));
    put(font, "Size", num(9));
    get(get(table, "Columns"), "AutoFit");
    if (const rt::ArrayData* aligns = f.arg(3).arr()) {
        for (size_t c = 0; c < aligns->size() && c < nCols; ++c) {
            get(get(table, "Columns", {num(static_cast<int64_t>(c + 1))}), "Select");
            put(get(getData(s, D::oTexto), "ParagraphFormat"), "Alignment", aligns->items[c].deref());
        }
    }
    return table;
}

Value mOpenDataSource(Frame& f) {
    const Value& s = f.self();
    const Value merge = getData(s, D::oMailMerge);
    get(merge, "OpenDataSource", {f.arg(1)});
    setData(s, D::oDataSource, get(merge, "DataSource"));
    setData(s, D::oDataFields, get(getData(s, D::oDataSource), "DataFields"));
    setData(s, D::oFields, get(merge, "Fields"));
    return Value();
}

Value fields(const Value& s) {
    Value fieldsNow = getData(s, D::oFields);
    return fieldsNow.isObject() ? fieldsNow : get(getData(s, D::oMailMerge), "Fields");
}

// AddField(cName, cFont, nSize, lBold, lEmboss, nClr, oRange)
Value mAddField(Frame& f) {
    const Value& s = f.self();
    Value font = get(getData(s, D::oTexto), "Font");
    if (given(f, 2)) put(font, "Name", f.arg(2));
    if (given(f, 3)) put(font, "Size", f.arg(3));
    if (given(f, 4)) put(font, "Bold", f.arg(4));
    if (given(f, 5)) put(font, "Emboss", f.arg(5));
    if (given(f, 6)) put(font, "Color", f.arg(6));
    Value at = f.arg(7).isObject() ? f.arg(7) : get(getData(s, D::oTexto), "Range");
    return get(fields(s), "Add", {at, f.arg(1)});
}

// The places found of `old` over the whole document, each handed to `each` with the found
// range; the search stops when it comes back to a place already handled (the new text may hold
// the old one), and after a bound of places in any case.
template <class Each>
int64_t everyPlace(const Value& s, const std::string& old, int64_t growth, Each each) {
    if (old.empty()) return 0;
    Value range = get(getData(s, D::oActiveDoc), "Content");
    Value find = get(range, "Find");
    put(find, "Text", text(old));
    put(find, "Forward", flag(true));
    put(find, "Wrap", num(1));
    put(find, "Format", flag(false));
    put(find, "MatchCase", flag(false));
    put(find, "MatchWholeWord", flag(false));
    put(find, "MatchWildcards", flag(false));
    std::vector<int64_t> done;
    constexpr size_t kMostPlaces = 1000000;
    while (done.size() < kMostPlaces && get(find, "Execute").asLogical()) {
        const int64_t at = get(range, "Start").asInt64();
        if (std::find(done.begin(), done.end(), at) != done.end()) break;
        each(range);
        for (int64_t& p : done)
            if (p > at) p += growth;
        done.push_back(at);
    }
    return static_cast<int64_t>(done.size());
}

// Replace(cText, cNew): every occurrence.
Value mReplace(Frame& f) {
    const std::string old = rt::lib::textOr(f, 1), now = rt::lib::textOr(f, 2);
    const int64_t growth = static_cast<int64_t>(now.size()) - static_cast<int64_t>(old.size());
    return num(everyPlace(f.self(), old, growth, [&](const Value& range) { put(range, "Text", text(now)); }));
}

// Find(cText): the first occurrence removed.
Value mFind(Frame& f) {
    Value range = get(getData(f.self(), D::oActiveDoc), "Content");
    Value find = get(range, "Find");
    put(find, "Text", f.arg(1));
    const bool found = get(find, "Execute").asLogical();
    if (found) put(range, "Text", text(""));
    return flag(found);
}

// ChangeField(cText, cField): each occurrence removed and a merge field put in its place.
Value mChangeField(Frame& f) {
    const Value& s = f.self();
    const std::string old = rt::lib::textOr(f, 1);
    const Value field = f.arg(2);
    return num(everyPlace(s, old, -static_cast<int64_t>(old.size()), [&](const Value& range) {
        put(range, "Text", text(""));
        get(fields(s), "Add", {range, field});
    }));
}

// Every message but New needs the application.
template <rt::NativeFn Fn>
Value needsWord(Frame& f) {
    return getData(f.self(), D::lWord).asLogical() ? Fn(f) : Value();
}

}  // namespace tword_local
}  // namespace

void registerTWord() {
    using namespace tword_local;
    rt::ClassBuilder b("TWord");
    b.dataList<WordData>();
    b.method("New", mNew).method("EndPage", nothing);
    b.method("NewDoc", needsWord<mNewDoc>).method("OpenDoc", needsWord<mOpenDoc>).method("Save", needsWord<mSave>);
    b.method("Close", needsWord<mClose>).method("End", needsWord<mEnd>).method("Visualizar", needsWord<mVisualizar>);
    b.method("Preview", needsWord<mPreview>).method("VistaCompleta", needsWord<mVistaCompleta>);
    b.method("View", needsWord<mView>).method("Zoom", needsWord<mZoom>).method("CheckSpelling", needsWord<mCheckSpelling>);
    b.method("Protect", needsWord<mProtect>).method("UnProtect", needsWord<mUnProtect>);
    b.method("SendMail", needsWord<mSendMail>).method("PrintDoc", needsWord<mPrintDoc>);
    b.method("Say", needsWord<mSay>).method("CmSay", needsWord<mCmSay>).method("TextBox", needsWord<mTextBox>);
    b.method("SayGTF", needsWord<mSayGTF>).method("Line", needsWord<mLine>).method("Box", needsWord<mBox>);
    b.method("AddImagen", needsWord<mAddImagen>).method("FillRect", needsWord<mFillRect>);
    b.method("GetTextHeight", mGetTextHeight).method("GetTextWidth", mGetTextWidth);
    b.method("Say2", needsWord<mSay2>).method("Write", needsWord<mWrite>).method("StartPage", needsWord<mStartPage>);
    b.method("SetCm", mSetCm).method("SetUl", mSetUl).method("HeaderFooter", needsWord<mHeaderFooter>);
    b.method("SetHeader", needsWord<mSetHeader>).method("SetMainDoc", needsWord<mSetMainDoc>);
    b.method("SetLandScape", needsWord<mSetLandScape>).method("SetPortrait", needsWord<mSetPortrait>);
    b.method("JustificaDoc", needsWord<mJustificaDoc>).method("AddTabulador", needsWord<mAddTabulador>);
    b.method("TabClearAll", needsWord<mTabClearAll>).method("TabPredeterminado", needsWord<mTabPredeterminado>);
    b.method("AddTables", needsWord<mAddTables>).method("OpenDataSource", needsWord<mOpenDataSource>);
    b.method("AddField", needsWord<mAddField>).method("Replace", needsWord<mReplace>).method("Find", needsWord<mFind>);
    b.method("ChangeField", needsWord<mChangeField>);
    b.build();
}

}  // namespace win
