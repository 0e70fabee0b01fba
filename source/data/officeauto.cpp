// Values, the call log and the answer-anything object of the stand-in office servers
// (officeauto.h).
#include "source/data/officeauto.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "runtime/lib/paths.h"
#include "source/data/sheetobjects.h"
#include "source/data/workbook.h"

namespace office {

// Carries values in and out of automation objects, logs the calls made on them and supplies an
// object that answers any member. A call enters at AutoObject::invoke, which logs it and passes it
// to respond; that puts the member name in upper case and hands it to the object's own handle.
// Generic implements handle by storing what is put and otherwise answering a further Generic, so
// chains of members keep working. cellValueOf and autoValueOf convert between call values and cell
// values.
double AutoValue::asNumber() const {
    switch (kind) {
        case Kind::Number:
        case Kind::Logical:
        case Kind::Date: return number;
        // Reads a leading number and ignores the rest: "12abc" is 12, and text with no number at
        // its start is 0.
        case Kind::Text: return std::strtod(text.c_str(), nullptr);
        default: return 0;
    }
}

bool AutoValue::asBool() const {
    // Text is not judged by its number: only empty text and "0" are false, so "0.0" is true.
    if (kind == Kind::Text) return !text.empty() && text != "0";
    return asNumber() != 0;
}

std::string AutoValue::asText() const {
    switch (kind) {
        case Kind::Text: return text;
        case Kind::Number: {
            char buf[40];
            // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads 0.3, and whole
            // numbers show no decimal point.
            std::snprintf(buf, sizeof buf, "%.15g", number);
            return buf;
        }
        case Kind::Logical: return number != 0 ? "True" : "False";
        case Kind::Date: return displayText(CellValue::ofDate(number), "dd/mm/yyyy");
        default: return "";
    }
}

// Keeps the kinds apart, unlike asText: the number 5 is logged as 5 and the text as "5". A missing
// argument leaves its place between the commas blank.
std::string logText(const AutoValue& v) {
    switch (v.kind) {
        case AutoValue::Kind::Missing: return "";
        case AutoValue::Kind::Empty: return "EMPTY";
        case AutoValue::Kind::Text: return "\"" + v.text + "\"";
        case AutoValue::Kind::Logical: return v.number != 0 ? ".T." : ".F.";
        case AutoValue::Kind::Date: {
            int y, m, d;
            dateOf(v.number, y, m, d);
            char buf[24];
            std::snprintf(buf, sizeof buf, "D:%04d%02d%02d", y, m, d);
            return buf;
        }
        case AutoValue::Kind::Object: return v.object ? "<" + v.object->path() + ">" : "<>";
        case AutoValue::Kind::Array: {
            std::string out = "{";
            // Nested arrays come out as nested braces, because each item goes through logText
            // again.
            for (size_t i = 0; i < v.items.size(); ++i) out += (i ? "," : "") + logText(v.items[i]);
            return out + "}";
        }
        case AutoValue::Kind::Number: break;
    }
    return v.asText();
}

void Session::log(const std::string& path, CallKind kind, const std::string& member, const std::vector<AutoValue>& args) const {
    // An empty path switches logging off.
    if (logPath.empty()) return;
    // A put of 5 to Width on an object whose path is Shape gives the line: Shape put Width(5)
    std::string line = path + (kind == CallKind::Get ? " get " : kind == CallKind::Put ? " put " : " call ") + member + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + logText(args[i]);
    line += ")\n";
    // Opened for each line: the log is complete whenever the server goes away.
    std::ofstream out(rt::paths::resolve(logPath), std::ios::binary | std::ios::app);
    // If the file could not be opened, the stream drops the line without raising an error.
    out << line;
}

CallResult AutoObject::invoke(const std::string& member, CallKind kind, std::vector<AutoValue>& args) {
    // Logged before it is handled, so the record stands even if the handler fails, and with the
    // member spelled as the caller wrote it.
    session_->log(path(), kind, member, args);
    return respond(member, kind, args);
}

CallResult AutoObject::respond(const std::string& member, CallKind kind, std::vector<AutoValue>& args) {
    std::string upper = member;
    // Handlers therefore get upper-case names and need only compare with those, whatever case the
    // caller used.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return handle(upper, kind, args);
}

namespace sheet {

namespace {

class Generic final : public AutoObject {
public:
    Generic(std::shared_ptr<Session> s, std::string path) : AutoObject(std::move(s)), path_(std::move(path)) {}
    std::string path() const override { return path_; }

protected:
    CallResult handle(const std::string& member, CallKind kind, std::vector<AutoValue>& args) override {
        if (kind == CallKind::Put) {
            // The new value is the last argument. Any indexes before it are ignored, so indexed
            // puts to one member share a single entry.
            values_[member] = args.empty() ? AutoValue::empty() : args.back();
            return CallResult::ok();
        }
        // Only a get without arguments reads a stored value; a get with arguments or a call goes
        // on to the line below.
        if (kind == CallKind::Get && args.empty())
            if (auto it = values_.find(member); it != values_.end()) return CallResult::ok(it->second);
        // The new object is not stored, so each request builds another. What is put on it lasts
        // only while the caller holds that same object.
        return CallResult::ok(AutoValue::ofObject(makeGeneric(session(), path_ + "." + member)));
    }

private:
    std::string path_;
    std::map<std::string, AutoValue> values_;
};

}  // namespace

std::shared_ptr<AutoObject> makeGeneric(std::shared_ptr<Session> s, std::string path) {
    return std::make_shared<Generic>(std::move(s), std::move(path));
}

CellValue cellValueOf(const AutoValue& v) {
    switch (v.kind) {
        case AutoValue::Kind::Number: return CellValue::ofNumber(v.number);
        // Empty text becomes an empty cell, so it comes back from autoValueOf as empty and not as
        // text.
        case AutoValue::Kind::Text: return v.text.empty() ? CellValue{} : CellValue::ofText(v.text);
        case AutoValue::Kind::Logical: return CellValue::ofLogical(v.number != 0);
        case AutoValue::Kind::Date: return CellValue::ofDate(v.number);
        // Objects, arrays and missing values have no cell form and leave the cell at its default.
        default: return {};
    }
}

AutoValue autoValueOf(const CellValue& v) {
    switch (v.kind) {
        case CellValue::Kind::Number: return AutoValue::ofNumber(v.number);
        case CellValue::Kind::Text: return AutoValue::ofText(v.text);
        case CellValue::Kind::Logical: return AutoValue::ofLogical(v.number != 0);
        case CellValue::Kind::Date: return AutoValue::ofDate(v.number);
        case CellValue::Kind::Empty: break;
    }
    return AutoValue::empty();
}

}  // namespace sheet

}  // namespace office
