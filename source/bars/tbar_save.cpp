// TBar's layout written out: one INI record per button (SaveIni) and the source text that
// defines the bar (cGenPRG).
#include <string>

#include "source/bars/tbar.h"
#include "source/bars/tbardata.h"
#include "source/base/prelude.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/base/twindowdata.h"
#include "runtime/lib/profile.h"

namespace win {

namespace {
namespace tbar_save_local {

// Turns a bar into text in two forms and reads one of them back. SaveIni collects each button's
// data as plain strings through fieldText, joinBarRecord makes one line of them, and the line goes
// to the INI object under a numbered key. splitBarRecord is the inverse of joinBarRecord, so a
// change to the quoting in one needs the same change in the other. The source text of cGenPRG does
// not use these records: it is put together from the bar's own line and what each button answers.
const rt::Selector kSet("Set"), kDelSection("DelSection"), kCGenPRG("cGenPRG");

// A backslash alone does not call for quotes: C:\new.bmp is written as it is, and the reader
// decodes escapes only inside quotes. A field that begins with a double quote is always quoted, so
// an opening quote in a record cannot be mistaken for text.
bool needsQuotes(const std::string& field) { return field.find_first_of(",\"\r\n") != std::string::npos; }

// Line ends become escapes so that a record stays on one line of the INI file. The backslash must
// be doubled as well, or a literal \n in the text would be read back as a line feed.
std::string quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) {
        switch (c) {
            case '"': out += "\"\""; break;
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// A value that is neither logical nor string, such as nil or a block, becomes an empty field, so
// the fields after it keep their positions.
std::string fieldText(const Value& v) {
    if (v.isLogical()) return v.asLogical() ? "T" : "F";
    return v.isString() ? v.str() : std::string();
}

// SaveIni(cName, cIniFile): the bar's name and mode under "ButtonBar", then one record per
// button in the section "ButtonBar." + cName, which is cleared first. A bar without buttons
// writes nothing.
Value mSaveIni(Frame& f) {
    const Value& s = f.self();
    std::vector<Value> buttons = buttonsOf(s);
    if (buttons.empty()) return Value();
    const std::string name = f.arg(1).isString() ? f.arg(1).str() : std::string();
    Value ini = rt::profile::newIni(f.arg(2));
    const int mode = static_cast<int>(getData(s, BarData::nMode).asInt64());
    // The mode is written as its number: a bar named Main at the left gives the record Main,2.
    kSet(ini, {Value::string("ButtonBar"), Value::string("1"), Value::string(joinBarRecord({name, std::to_string(mode)}))});
    const Value section = Value::string("ButtonBar." + name);
    // Without this, a bar saved with five buttons and later with three would keep the old Button4
    // and Button5.
    kDelSection(ini, {section});
    constexpr BtnBmpData kFields[] = {BtnBmpData::cResName1, BtnBmpData::cResName2, BtnBmpData::cBmpFile1,
                                      BtnBmpData::cBmpFile2};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Value& b = buttons[i];
        std::vector<std::string> fields;
        // Fields are known by position alone, ten to a record, so their order here is part of the
        // file format.
        for (BtnBmpData d : kFields) fields.push_back(fieldText(getData(b, d)));
        fields.push_back(fieldText(getData(b, WindowData::cMsg)));
        fields.push_back(fieldText(getData(b, BtnBmpData::cAction)));
        // Passing through asLogical and flag makes sure that T or F is written, never an empty
        // field.
        fields.push_back(fieldText(flag(getData(b, BtnBmpData::lGroup).asLogical())));
        fields.push_back(fieldText(flag(getData(b, BtnBmpData::lAdjust).asLogical())));
        fields.push_back(fieldText(getData(b, WindowData::cToolTip)));
        fields.push_back(fieldText(flag(getData(b, BtnBmpData::lPressed).asLogical())));
        kSet(ini, {section, Value::string("Button" + std::to_string(i + 1)), Value::string(joinBarRecord(fields))});
    }
    return Value();
}

// cGenPRG(): the bar's definition (with its side unless at the top) and its buttons'.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    static const char* const kWords[] = {"TOP", "LEFT", "RIGHT", "DOWN", "FLOAT"};
    const int64_t mode = getData(s, BarData::nMode).asInt64();
    std::string text = "\r\n\r\n   DEFINE BUTTONBAR oBar OF oWnd ";
    // The guard keeps the index within 1 to 4; a top bar or an unknown mode gets no word. Mode 4
    // is written as DOWN here, while modeOf in tbar.cpp reads BOTTOM.
    if (mode >= kBarLeft && mode <= kBarFloat) text += kWords[mode - 1];
    for (const Value& b : buttonsOf(s)) {
        Value part = kCGenPRG.sendIf(b);
        if (part.isString()) text += part.str();
    }
    return Value::string(text);
}

}  // namespace tbar_save_local
}  // namespace

// Empty fields keep their commas: a, nothing and b give a,,b. No field at all and a single empty
// field both give an empty record, which reads back as one empty field.
std::string joinBarRecord(const std::vector<std::string>& fields) {
    using namespace tbar_save_local;
    std::string record;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) record += ',';
        record += needsQuotes(fields[i]) ? quoted(fields[i]) : fields[i];
    }
    return record;
}

std::vector<std::string> splitBarRecord(const std::string& record) {
    // Starts with one field, so a record with n commas outside quotes gives n + 1 fields.
    std::vector<std::string> fields(1);
    bool inQuotes = false;
    for (size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        // Taken anew for every character, since emplace_back may move the strings and leave an
        // older reference dangling.
        std::string& field = fields.back();
        if (!inQuotes) {
            if (c == ',') fields.emplace_back();
            else if (c == '"' && field.empty()) inQuotes = true;
            else field += c;
            continue;
        }
        // At the last character next is a zero byte, so a quote there closes the field.
        const char next = i + 1 < record.size() ? record[i + 1] : '\0';
        // The doubled quote is tested before the single one, which would otherwise end the field
        // too early. So "a,""b""",x gives the two fields a,"b" and x.
        if (c == '"' && next == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            inQuotes = false;
        } else if (c == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
            // The second character of the escape is skipped too; a backslash before any other
            // character is kept as it stands.
            field += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            field += c;
        }
    }
    return fields;
}

void addBarSaveMethods(rt::ClassBuilder& b) { b.method("SaveIni", tbar_save_local::mSaveIni).method("cGenPRG", tbar_save_local::mCGenPrg); }

}  // namespace win
