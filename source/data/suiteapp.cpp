// The office suite's service manager over the workbook model (officeauto.h): the desktop that
// loads a new sheet document, its sheets, cells, columns and rows, number formats, the
// controller and frame, the dispatcher's commands, property structures, the system clipboard
// and storing the document through the filters "calc_pdf_Export", "MS Excel 97" and
// "XHTML Calc File". Positions are counted from 0, as the suite counts them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "source/data/officeauto.h"
#include "source/data/sheetobjects.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_text.h"

namespace office::suite {

namespace {

using sheet::makeGeneric;

// A document: the workbook, its number formats by key, the selection and the frozen state.
struct Document {
    std::shared_ptr<Workbook> book;
    std::vector<std::string> formats;   // key = index + 100
    // Set by the controller's select and by .uno:GoToCell; the dispatcher's commands act on it.
    Rect selection;
    bool visible = false;
    int lockCount = 0;
    // The index is not checked, so the workbook needs a sheet before this is called;
    // LOADCOMPONENTFROMURL adds one before the document is handed out.
    Sheet& sheet() { return *book->sheets[static_cast<size_t>(book->activeSheet)]; }
};
using DocPtr = std::shared_ptr<Document>;

AutoValue obj(std::shared_ptr<AutoObject> o) { return AutoValue::ofObject(std::move(o)); }

// A property structure ("com.sun.star.beans.PropertyValue", "...Locale", borders): what is put
// is read back.
class Struct final : public AutoObject {
public:
    Struct(std::shared_ptr<Session> s, std::string path) : AutoObject(std::move(s)), path_(std::move(path)) {}
    std::string path() const override { return path_; }
    AutoValue value(const std::string& m) const {
        auto it = values_.find(m);
        return it == values_.end() ? AutoValue::empty() : it->second;
    }

protected:
    // Any name is accepted. A put keeps the last argument under that name; everything else reads
    // it back, and a name that was never put gives the empty value, not an error.
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        if (kind == CallKind::Put) {
            values_[m] = args.empty() ? AutoValue::empty() : args.back();
            return CallResult::ok();
        }
        return CallResult::ok(value(m));
    }

private:
    std::string path_;
    std::map<std::string, AutoValue> values_;
};

// The value of the property named `name` among an array of property structures.
AutoValue property(const AutoValue& props, const std::string& name) {
    if (props.kind != AutoValue::Kind::Array) return AutoValue::empty();
    for (const AutoValue& p : props.items) {
        auto* s = p.kind == AutoValue::Kind::Object ? dynamic_cast<Struct*>(p.object.get()) : nullptr;
        if (s && s->value("NAME").asText() == name) return s->value("VALUE");
    }
    return AutoValue::empty();
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cells, a range, a column or a row of the active sheet; properties go to every cell's format.
class Cells final : public AutoObject {
public:
    Cells(std::shared_ptr<Session> s, DocPtr doc, Sheet* sheet, Rect r) : AutoObject(std::move(s)), doc_(std::move(doc)), sheet_(sheet), r_(r) {}
    std::string path() const override { return doc_->book->name + "!" + sheet_->name + "!" + rangeAddress(r_); }
    const Rect& rect() const { return r_; }

protected:
    // Answers in three stages: writes and reads of the top left cell, then methods that yield
    // other objects or lead back through respond, then property puts, which reach over the range.
    // Member names are compared in capitals.
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        const AutoValue v = args.empty() ? AutoValue::empty() : args.back();
        Cell& first = sheet_->at(r_.row1, r_.col1);
        if (m == "SETSTRING" || m == "SETVALUE" || m == "SETFORMULA") {
            // Dropped for all three, so a text or number written over a formula does not leave the
            // formula behind.
            first.formula.clear();
            if (m == "SETSTRING") first.value = CellValue::ofText(v.asText());
            else if (m == "SETVALUE") first.value = CellValue::ofNumber(v.asNumber());
            else if (!v.asText().empty() && v.asText()[0] == '=') {
                first.formula = v.asText();
                first.value = {};
            } else {
                // A constant: a number when the whole text is one, else the text.
                const std::string t = v.asText();
                char* end = nullptr;
                const double n = std::strtod(t.c_str(), &end);
                // strtod must consume the whole text: "12.5" is stored as a number, "12 kg" stops
                // at the space and stays a text, and so does an empty one.
                first.value = !t.empty() && end && *end == 0 ? CellValue::ofNumber(n) : CellValue::ofText(t);
            }
            return CallResult::ok();
        }
        if (m == "GETSTRING") return CallResult::ok(AutoValue::ofText(displayText(first.value, first.style.numberFormat)));
        if (m == "GETVALUE") return CallResult::ok(AutoValue::ofNumber(first.value.number));
        if (m == "GETFORMULA") return CallResult::ok(AutoValue::ofText(first.formula));
        if (m == "GETCELLBYPOSITION" && args.size() >= 2) {
            // Arguments come as column, row, counted from 0 at the range's own corner. In a range
            // starting at B5 (row 5, column 2), position (1, 2) is column 3, row 7, that is C7.
            const int c = r_.col1 + static_cast<int>(args[0].asNumber()), row = r_.row1 + static_cast<int>(args[1].asNumber());
            return CallResult::ok(obj(std::make_shared<Cells>(session(), doc_, sheet_, Rect{row, c, row, c})));
        }
        if (m == "CREATESUBTOTALDESCRIPTOR") return CallResult::ok(obj(std::make_shared<Struct>(session(), path() + ".SubTotalDescriptor")));
        if (m == "APPLYSUBTOTALS") return CallResult::ok();
        // The named form is sent back through respond as a plain put, so both ways of setting a
        // property share the branches below.
        if (m == "SETPROPERTYVALUE" && args.size() >= 2) {
            std::vector<AutoValue> one{args[1]};
            return respond(args[0].asText(), CallKind::Put, one);
        }
        if (m == "GETPROPERTYVALUE" && !args.empty()) {
            std::vector<AutoValue> none;
            return respond(args[0].asText(), CallKind::Get, none);
        }
        if (kind != CallKind::Put) return CallResult::unknown();
        // Properties.
        if (m == "WIDTH") {   // 1/100 mm to characters of about 2 mm
            for (int c = r_.col1; c <= std::min(r_.col2, kMaxCols); ++c) sheet_->columnWidths[c] = v.asNumber() / 200.0;
            return CallResult::ok();
        }
        if (m == "HEIGHT") {   // 1/100 mm to points
            // There are 2540 hundredths of a millimetre and 72 points to the inch, so 500 gives
            // about 14.2 points. The loop covers at most 1001 rows, so a whole column does not
            // write a height for each of its rows.
            for (int row = r_.row1; row <= std::min(r_.row2, r_.row1 + 1000); ++row) sheet_->rowHeights[row] = v.asNumber() * 72 / 2540;
            return CallResult::ok();
        }
        if (m == "OPTIMALWIDTH") {
            // Each column takes the length of its longest displayed text plus 2: ten characters
            // give a width of 12. A false value does nothing, and a column without text keeps its
            // width.
            for (int c = r_.col1; c <= r_.col2 && v.asBool(); ++c) {
                size_t widest = 0;
                for (const auto& [at, cell] : sheet_->cells())
                    if (at.second == c) widest = std::max(widest, displayText(cell.value, cell.style.numberFormat).size());
                if (widest) sheet_->columnWidths[c] = static_cast<double>(widest) + 2;
            }
            return CallResult::ok();
        }
        // Writes one property into a style. The result comes from the argument and not from what
        // the style held, so running it twice on the same cell changes nothing more.
        auto set = [&](Style& s) {
            if (m == "NUMBERFORMAT") {
                // Key 102 is formats[2]. A key from 0 to 99 wraps round to a huge unsigned number
                // and fails the range test, so the style keeps its format.
                const size_t key = static_cast<size_t>(v.asNumber()) - 100;
                if (key < doc_->formats.size()) s.numberFormat = doc_->formats[key];
            } else if (m == "HORIJUSTIFY") {
                const int j = static_cast<int>(v.asNumber());
                s.hAlign = j == 3 ? kAlignRight : j == 2 ? kAlignCenter : j == 1 ? kAlignLeft : kAlignGeneral;
            } else if (m == "CHARWEIGHT") {
                s.bold = v.asNumber() >= 150;
            } else if (m == "CELLBACKCOLOR") {
                const long rgb = static_cast<long>(v.asNumber());   // 0xRRGGBB in the suite
                // Swaps red and blue, since fill keeps red in the low byte: 0xFF8000 becomes
                // 0x0080FF.
                s.fill = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
            } else if (m == "ISTEXTWRAPPED") {
                s.wrap = v.asBool();
            }
        };
        if (m != "NUMBERFORMAT" && m != "HORIJUSTIFY" && m != "CHARWEIGHT" && m != "CELLBACKCOLOR" && m != "ISTEXTWRAPPED")
            return CallResult::ok();   // kept only in the log
        // A range reaching the last row counts as whole columns. The property then goes on the
        // column's style, which starts from the sheet's base style when the column has none yet,
        // instead of on a cell for each row.
        const bool columns = r_.row2 == kMaxRows;
        for (int c = r_.col1; columns && c <= r_.col2; ++c) set(sheet_->columnStyles.try_emplace(c, sheet_->base).first->second);
        // Cells already present carry a style of their own, so they are changed too, whatever the
        // size of the range.
        for (const auto& [at, cell] : sheet_->cells())
            if (r_.contains(at.first, at.second)) set(sheet_->at(at.first, at.second).style);
        // In a bounded range the cells not yet present are set as well, so that a later value
        // finds the format. Above 200000 cells, say 1000 rows by 201 columns, only the existing
        // ones are changed.
        if (!columns && static_cast<long>(r_.rows()) * r_.cols() <= 200000)
            for (int row = r_.row1; row <= r_.row2; ++row)
                for (int c = r_.col1; c <= r_.col2; ++c) set(sheet_->at(row, c).style);
        return CallResult::ok();
    }

private:
    DocPtr doc_;
    Sheet* sheet_;
    Rect r_;
};

// getColumns() / getRows(): getByIndex(n) gives the whole column or row; getCount.
class Lines final : public AutoObject {
public:
    Lines(std::shared_ptr<Session> s, DocPtr doc, Sheet* sheet, bool columns)
        : AutoObject(std::move(s)), doc_(std::move(doc)), sheet_(sheet), columns_(columns) {}
    std::string path() const override { return doc_->book->name + "!" + sheet_->name + (columns_ ? ".Columns" : ".Rows"); }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        if (m == "GETBYINDEX" && !args.empty()) {
            const int n = static_cast<int>(args[0].asNumber()) + 1;
            // Index 0 is the first line. Column index 2 gives rows 1 to kMaxRows of column 3, the
            // shape that Cells recognises as a whole column by its last row.
            const Rect r = columns_ ? Rect{1, n, kMaxRows, n} : Rect{n, 1, n, kMaxCols};
            return CallResult::ok(obj(std::make_shared<Cells>(session(), doc_, sheet_, r)));
        }
        if (m == "GETCOUNT") return CallResult::ok(AutoValue::ofNumber(columns_ ? 1024 : 1048576));
        return CallResult::unknown();
    }

private:
    DocPtr doc_;
    Sheet* sheet_;
    bool columns_;
};

// One sheet of a document, handing out Cells and Lines over the same Document and Sheet. The Sheet
// is a plain pointer into the workbook, which doc_ keeps alive.
class SheetObject final : public AutoObject {
public:
    SheetObject(std::shared_ptr<Session> s, DocPtr doc, Sheet* sheet) : AutoObject(std::move(s)), doc_(std::move(doc)), sheet_(sheet) {}
    std::string path() const override { return doc_->book->name + "!" + sheet_->name; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        auto cells = [&](Rect r) { return CallResult::ok(obj(std::make_shared<Cells>(session(), doc_, sheet_, r))); };
        if (m == "GETCELLBYPOSITION" && args.size() >= 2) {
            const int c = static_cast<int>(args[0].asNumber()) + 1, r = static_cast<int>(args[1].asNumber()) + 1;
            return cells({r, c, r, c});
        }
        // Arguments are left, top, right, bottom from 0, while Rect takes row before column from
        // 1: (0, 0, 2, 4) becomes rows 1 to 5 and columns 1 to 3, A1:C5.
        if (m == "GETCELLRANGEBYPOSITION" && args.size() >= 4)
            return cells({static_cast<int>(args[1].asNumber()) + 1, static_cast<int>(args[0].asNumber()) + 1,
                          static_cast<int>(args[3].asNumber()) + 1, static_cast<int>(args[2].asNumber()) + 1});
        if (m == "GETCELLRANGEBYNAME" && !args.empty()) {
            Rect r;
            if (!parseRange(args[0].asText(), r)) return CallResult::fail("Referencia no válida: " + args[0].asText());
            return cells(r);
        }
        if (m == "GETCOLUMNS" || m == "COLUMNS") return CallResult::ok(obj(std::make_shared<Lines>(session(), doc_, sheet_, true)));
        if (m == "GETROWS" || m == "ROWS") return CallResult::ok(obj(std::make_shared<Lines>(session(), doc_, sheet_, false)));
        if (m == "GETNAME") return CallResult::ok(AutoValue::ofText(sheet_->name));
        return CallResult::unknown();
    }

private:
    DocPtr doc_;
    Sheet* sheet_;
};

// The sheets of a document, found by position from 0 or by name. A position that fits no sheet is
// a failure with a message, while a member name not handled here is reported as unknown.
class SheetsObject final : public AutoObject {
public:
    SheetsObject(std::shared_ptr<Session> s, DocPtr doc) : AutoObject(std::move(s)), doc_(std::move(doc)) {}
    std::string path() const override { return doc_->book->name + ".Sheets"; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        auto& sheets = doc_->book->sheets;
        if (m == "GETCOUNT") return CallResult::ok(AutoValue::ofNumber(static_cast<double>(sheets.size())));
        Sheet* s = nullptr;
        if (m == "GETBYINDEX" && !args.empty()) {
            const int n = static_cast<int>(args[0].asNumber());
            if (n >= 0 && n < static_cast<int>(sheets.size())) s = sheets[static_cast<size_t>(n)].get();
        } else if (m == "GETBYNAME" && !args.empty()) {
            s = doc_->book->sheetNamed(args[0].asText());
        } else {
            return CallResult::unknown();
        }
        if (!s) return CallResult::fail("No existe la hoja " + (args.empty() ? std::string() : logText(args[0])));
        return CallResult::ok(obj(std::make_shared<SheetObject>(session(), doc_, s)));
    }

private:
    DocPtr doc_;
};

// The number formats added to a document. A format's key is its place in the list plus 100, and
// since the list only grows, a key keeps its meaning for as long as the document lives.
class Formats final : public AutoObject {
public:
    Formats(std::shared_ptr<Session> s, DocPtr doc) : AutoObject(std::move(s)), doc_(std::move(doc)) {}
    std::string path() const override { return doc_->book->name + ".NumberFormats"; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        if (args.empty()) return CallResult::unknown();
        const std::string format = args[0].asText();
        auto& list = doc_->formats;
        auto it = std::find(list.begin(), list.end(), format);
        // The first format added has key 100, and -1 says the format is not there, which is the
        // sign to call addNew; adding one that exists fails.
        if (m == "QUERYKEY") return CallResult::ok(AutoValue::ofNumber(it == list.end() ? -1.0 : double(it - list.begin() + 100)));
        if (m == "ADDNEW") {
            if (format.empty()) return CallResult::fail("Formato vacío");
            if (it != list.end()) return CallResult::fail("El formato ya existe: " + format);
            list.push_back(format);
            return CallResult::ok(AutoValue::ofNumber(static_cast<double>(list.size() - 1 + 100)));
        }
        return CallResult::unknown();
    }

private:
    DocPtr doc_;
};

// The controller (selection, frame), the frame and its window.
class Controller final : public AutoObject {
public:
    // part_ only shapes the path: controller, frame and window are the same class over one
    // document, so each answers the same calls.
    Controller(std::shared_ptr<Session> s, DocPtr doc, std::string part) : AutoObject(std::move(s)), doc_(std::move(doc)), part_(std::move(part)) {}
    std::string path() const override { return doc_->book->name + "." + part_; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        if (m == "SELECT" && !args.empty()) {
            if (auto* c = args[0].kind == AutoValue::Kind::Object ? dynamic_cast<Cells*>(args[0].object.get()) : nullptr) {
                doc_->selection = c->rect();
                return CallResult::ok(AutoValue::ofLogical(true));
            }
            return CallResult::fail("Selección no válida");
        }
        if (m == "GETFRAME") return CallResult::ok(obj(std::make_shared<Controller>(session(), doc_, "Frame")));
        if (m == "GETCONTAINERWINDOW" || m == "GETCOMPONENTWINDOW")
            return CallResult::ok(obj(std::make_shared<Controller>(session(), doc_, "Window")));
        if (m == "SETVISIBLE") {
            doc_->visible = !args.empty() && args[0].asBool();
            return CallResult::ok();
        }
        if (m == "GETACTIVESHEET") return CallResult::ok(obj(std::make_shared<SheetObject>(session(), doc_, &doc_->sheet())));
        return CallResult::ok();   // the rest (focus, titles) only in the log
    }

private:
    DocPtr doc_;
    std::string part_;
};

// "file:///C:/dir/name.xls" to "C:\dir\name.xls" (percent escapes decoded).
std::string pathOfUrl(const std::string& url) {
    std::string p = url.rfind("file:///", 0) == 0 ? url.substr(8) : url;
    std::string out;
    for (size_t i = 0; i < p.size(); ++i) {
        // Both following characters must exist and be hexadecimal digits, otherwise the % is kept
        // as it is; stoi would throw on a pair such as zz.
        if (p[i] == '%' && i + 2 < p.size() && std::isxdigit(static_cast<unsigned char>(p[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(p[i + 2]))) {
            out += static_cast<char>(std::stoi(p.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += p[i] == '/' ? '\\' : p[i];
        }
    }
#ifndef _WIN32
    for (char& c : out)
        if (c == '\\') c = '/';
    if (!out.empty() && out[0] != '/' && out.find(':') == std::string::npos) out.insert(out.begin(), '/');
#endif
    return ansiOf(out);
}

// The document as its caller sees it: it leads to the sheets, formats and controller, counts
// controller locks and stores the workbook through the save function that the filter name picks.
class DocumentObject final : public AutoObject {
public:
    DocumentObject(std::shared_ptr<Session> s, DocPtr doc) : AutoObject(std::move(s)), doc_(std::move(doc)) {}
    std::string path() const override { return doc_->book->name; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        if (m == "GETSHEETS" || m == "SHEETS") return CallResult::ok(obj(std::make_shared<SheetsObject>(session(), doc_)));
        if (m == "GETNUMBERFORMATS" || m == "NUMBERFORMATS") return CallResult::ok(obj(std::make_shared<Formats>(session(), doc_)));
        if (m == "GETCURRENTCONTROLLER" || m == "CURRENTCONTROLLER")
            return CallResult::ok(obj(std::make_shared<Controller>(session(), doc_, "Controller")));
        if (m == "LOCKCONTROLLERS") ++doc_->lockCount;
        else if (m == "UNLOCKCONTROLLERS") doc_->lockCount = std::max(0, doc_->lockCount - 1);
        else if (m == "CHARLOCALE" || (m == "GETPROPERTYVALUE" && !args.empty() && upper(args[0].asText()) == "CHARLOCALE")) {
            auto locale = std::make_shared<Struct>(session(), doc_->book->name + ".CharLocale");
            // The low ten bits of a Windows language identifier are the primary language, 0x0A for
            // Spanish: 0x0C0A gives es and 0x0409 gives en, so regional variants need no cases of
            // their own.
            std::vector<AutoValue> language{AutoValue::ofText((session()->uiLanguage & 0x3FF) == 0x0A ? "es" : "en")};
            locale->respond("Language", CallKind::Put, language);
            return CallResult::ok(obj(locale));
        } else if (m == "STORETOURL" || m == "STOREASURL") {
            if (args.size() < 2) return CallResult::fail("Faltan argumentos");
            // The filter name is matched exactly, and each branch that goes on assigns ok; another
            // name returns at once without writing a file.
            const std::string filter = property(args[1], "FilterName").asText(), file = pathOfUrl(args[0].asText());
            std::string error;
            bool ok;
            if (filter == "calc_pdf_Export") ok = savePdf(*doc_->book, file, error);
            else if (filter == "MS Excel 97") ok = saveXls(*doc_->book, file, error);
            else if (filter == "XHTML Calc File") ok = saveHtml(*doc_->book, file, error);
            else if (filter == "Calc MS Excel 2007 XML") ok = saveXlsx(*doc_->book, file, error);
            else return CallResult::fail("Filtro no disponible: " + filter);
            return ok ? CallResult::ok() : CallResult::fail(error);
        } else if (m != "CLOSE" && m != "DISPOSE" && m != "CALCULATEALL") {
            return CallResult::unknown();
        }
        // Lock, unlock, close, dispose and calculateAll end here with an empty success; closing
        // does not take the document out of the manager's list.
        return CallResult::ok();
    }

private:
    DocPtr doc_;
};

// The clipboard's contents: one flavour, "OEM/ANSI Text", holding the system clipboard's text.
class Transferable final : public AutoObject {
public:
    using AutoObject::AutoObject;
    std::string path() const override { return "Suite.Clipboard.Contents"; }

protected:
    // The arguments are not looked at: whichever flavour is asked for, the data is the clipboard
    // text.
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>&) override {
        if (m == "GETTRANSFERDATAFLAVORS") {
            auto flavor = std::make_shared<Struct>(session(), "Suite.Clipboard.Flavor");
            std::vector<AutoValue> name{AutoValue::ofText("OEM/ANSI Text")}, mime{AutoValue::ofText("text/plain;charset=utf-16")};
            flavor->respond("HumanPresentableName", CallKind::Put, name);
            flavor->respond("MimeType", CallKind::Put, mime);
            return CallResult::ok({AutoValue::Kind::Array, 0, {}, {}, {obj(flavor)}});
        }
        if (m == "GETTRANSFERDATA") return CallResult::ok(AutoValue::ofText(session()->readClipboard ? session()->readClipboard() : ""));
        return CallResult::unknown();
    }
};

class ServiceManager;

// What the dispatcher's commands do to a document's active sheet and selection.
CallResult dispatchCommand(const DocPtr& doc, const Session& session, const std::string& command, const AutoValue& props) {
    Sheet& s = doc->sheet();
    Rect& sel = doc->selection;
    // Limits a selection to the used area but still covers its first row and column. With all of
    // column C selected and data down to row 20 it visits rows 1 to 20; a selection wholly below
    // the data is cut to its first row.
    auto eachSelected = [&](auto fn) {
        const int lastRow = std::min(sel.row2, std::max(sel.row1, s.used().row2));
        const int lastCol = std::min(sel.col2, std::max(sel.col1, s.used().col2));
        for (int r = sel.row1; r <= lastRow; ++r)
            for (int c = sel.col1; c <= lastCol; ++c) fn(s.at(r, c));
    };
    if (command == ".uno:Bold") {
        const bool on = property(props, "Bold").kind == AutoValue::Kind::Missing || property(props, "Bold").asBool();
        eachSelected([&](Cell& c) { c.style.bold = on; });
    } else if (command == ".uno:SetBorderStyle") {
        eachSelected([](Cell& c) {
            c.style.bottom.lineStyle = kLineContinuous;
            c.style.bottom.weight = kWeightThin;
        });
    } else if (command == ".uno:FreezePanes") {
        // The selection's top left cell gives both values, counted from 1: with B3 selected,
        // freezeRow is 3 and freezeCol is 2.
        s.freezeRow = sel.row1;
        s.freezeCol = sel.col1;
    } else if (command == ".uno:GoToCell") {
        Rect r;
        // Parsed into a local first, so a bad address leaves the selection as it was.
        if (!parseRange(property(props, "ToPoint").asText(), r)) return CallResult::fail("Celda no válida");
        sel = r;
    } else if (command == ".uno:EnterString") {
        Cell& c = s.at(sel.row1, sel.col1);
        const std::string text = property(props, "StringName").asText();
        // Text starting with = becomes a formula with its value cleared. Anything else is stored
        // as text, "12" included, unlike setFormula, which turns that into a number.
        c.formula = !text.empty() && text[0] == '=' ? text : std::string();
        c.value = c.formula.empty() ? CellValue::ofText(text) : CellValue{};
    } else if (command == ".uno:Paste") {
        // The text filter's options: separator, text delimiter, character set, first line...
        const std::string options = property(props, "FilterOptions").asText();
        // Options may be left out; when given they must contain one of these two marks between
        // commas, or the command fails before pasting.
        if (options.find(",MS_1252,") == std::string::npos && options.find(",76,") == std::string::npos && !options.empty())
            return CallResult::fail("Juego de caracteres no admitido en la pegada: " + options);
        auto app = std::make_shared<sheet::Application>();
        sheet::paste(*app, session, s, sel.row1, sel.col1);
    }
    return CallResult::ok(AutoValue::ofLogical(true));
}

// One class in four roles told apart by part_: empty is the manager itself, and createInstance
// yields a Desktop, a Dispatcher or a Clipboard. They share docs_, which is how the dispatcher
// reaches a document that the desktop loaded.
class ServiceManager final : public AutoObject {
public:
    explicit ServiceManager(std::shared_ptr<Session> s) : AutoObject(std::move(s)) {}
    std::string path() const override { return part_.empty() ? "Suite" : "Suite." + part_; }
    ServiceManager(std::shared_ptr<Session> s, std::string part, std::shared_ptr<std::vector<DocPtr>> docs)
        : AutoObject(std::move(s)), part_(std::move(part)), docs_(std::move(docs)) {}

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        if (part_.empty()) {
            if (m == "CREATEINSTANCE" && !args.empty()) {
                const std::string service = args[0].asText();
                std::string part = service == "com.sun.star.frame.Desktop"                             ? "Desktop"
                                   : service == "com.sun.star.frame.DispatchHelper"                    ? "Dispatcher"
                                   : service == "com.sun.star.datatransfer.clipboard.SystemClipboard" ? "Clipboard"
                                                                                                       : "";
                if (part.empty()) return CallResult::fail("Servicio no disponible: " + service);
                return CallResult::ok(obj(std::make_shared<ServiceManager>(session(), part, docs_)));
            }
            if (m == "BRIDGE_GETSTRUCT" && !args.empty()) return CallResult::ok(obj(std::make_shared<Struct>(session(), "Suite.Struct(" + args[0].asText() + ")")));
            return CallResult::unknown();
        }
        if (part_ == "Desktop" && m == "LOADCOMPONENTFROMURL") {
            if (args.empty() || args[0].asText() != "private:factory/scalc") return CallResult::fail("Documento no disponible");
            auto doc = std::make_shared<Document>();
            // The first document is Untitled1, the next Untitled2; documents are not removed from
            // the list, so a name does not come twice.
            doc->book = std::make_shared<Workbook>("Untitled" + std::to_string(docs_->size() + 1));
            doc->book->addSheet("Sheet1");
            doc->visible = !property(args.size() > 3 ? args[3] : AutoValue{}, "Hidden").asBool();
            docs_->push_back(doc);
            return CallResult::ok(obj(std::make_shared<DocumentObject>(session(), doc)));
        }
        if (part_ == "Dispatcher" && m == "EXECUTEDISPATCH" && args.size() >= 2) {
            if (docs_->empty()) return CallResult::fail("No hay documento");
            // Command and properties are the second and fifth arguments. The frame passed first is
            // not consulted: the command goes to the document loaded last.
            return dispatchCommand(docs_->back(), *session(), args[1].asText(), args.size() > 4 ? args[4] : AutoValue{});
        }
        if (part_ == "Clipboard" && m == "GETCONTENTS") return CallResult::ok(obj(std::make_shared<Transferable>(session())));
        return CallResult::unknown();
    }

private:
    std::string part_;
    // This default serves the manager itself; the parts it creates are given its list instead of a
    // new one.
    std::shared_ptr<std::vector<DocPtr>> docs_ = std::make_shared<std::vector<DocPtr>>();
};

}  // namespace

}  // namespace office::suite

namespace office {

std::shared_ptr<AutoObject> makeSuiteServiceManager(std::shared_ptr<Session> session) {
    return std::make_shared<suite::ServiceManager>(std::move(session));
}

}  // namespace office
