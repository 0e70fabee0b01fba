// Values as text and text as values: CVALTOCHAR, CVALTOSTR, UCHARTOVAL, UVALBLANK, IFNIL,
// ISBINARYDATA and WHEELSCROLL.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/textlib.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/valuetext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Turns values into text and text back into values. valueAsChar gives the plain text that
// CVALTOCHAR returns and that CVALTOSTR falls back on when no picture or date template applies.
// UCHARTOVAL goes the other way: it reads text as the type asked for, or tries number, logical and
// date in that order and keeps the text when none fits. The type it settled on goes back through
// its second argument.
const char* const kTrueWords = "|T|TRUE|YES|VERDADERO|VERO|WAHR|VRAI|VERDADEIRO|";
const char* const kFalseWords = "|F|FALSE|NO|FALSO|FALSCH|FAUX|";

// Only the letters a to z change; other bytes, accented letters included, stay as they are.
std::string upperText(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string lowerText(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string dateTimeText(int64_t ms) {
    int64_t jd, msOfDay;
    splitDateTime(ms, jd, msOfDay);
    // Julian day 0 means there is no date part, so the time stands alone.
    if (jd == 0) return timeText(msOfDay, true);
    return dateText(jd) + " " + timeText(msOfDay, true);
}


Value fnCValToChar(Frame& f) { return Value::string(valueAsChar(f.arg(1))); }

// A date (or date-time) laid into a template of dd, mmmm/mmm/mm, yyyy/yy and hh.
std::string dateByTemplate(const Value& v, const std::string& picture) {
    // A plain date leaves ms at 0, so an hh in its template is filled from midnight.
    int64_t jd = v.julian(), ms = 0;
    if (v.isDateTime()) splitDateTime(v.millis(), jd, ms);
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    // Placeholders are searched in lower case, so "DD/MM/YYYY" works too; other letters of the
    // template come out lower-cased as well. The untouched picture still tells whether the month
    // name is wanted in capitals.
    std::string out = lowerText(picture);
    auto replace = [&out](const std::string& what, const std::string& with) {
        // Only the first occurrence gives way; a second "dd" would stay as letters.
        size_t p = out.find(what);
        if (p != std::string::npos) out.replace(p, what.size(), with);
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", d);
    replace("dd", buf);
    std::string month = monthName(m);
    // The longest form is tested first, because "mm" would also be found inside "mmmm" and leave
    // half of it behind.
    if (out.find("mmmm") != std::string::npos) {
        replace("mmmm", picture.find("MMMM") != std::string::npos ? upperText(month) : month);
    } else if (out.find("mmm") != std::string::npos) {
        std::string shortName = month.substr(0, 3);
        replace("mmm", picture.find("MMM") != std::string::npos ? upperText(shortName) : shortName);
    } else {
        std::snprintf(buf, sizeof buf, "%02d", m);
        replace("mm", buf);
    }
    if (out.find("yyyy") != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%04d", y);
        replace("yyyy", buf);
    } else {
        std::snprintf(buf, sizeof buf, "%02d", y % 100);
        replace("yy", buf);
    }
    size_t hh = out.find("hh");
    // Everything from "hh" on gives way to the time text, so in "dd/mm/yyyy hh:mm:ss" the minutes
    // need no placeholder of their own.
    if (hh != std::string::npos) out = out.substr(0, hh) + timeText(ms, false);
    return out;
}

// CVALTOSTR(u, cPicture or bPicture, cFlag).
Value fnCValToStr(Frame& f) {
    const Value& v = f.arg(1);
    Value pictureValue = f.arg(2);
    // A block is evaluated with the value and its answer serves as the picture, so that answer
    // must be nil or a string too.
    if (pictureValue.isBlock()) pictureValue = runtime().evalBlock(pictureValue, {v});
    if (!(pictureValue.isNil() || pictureValue.isString()) || !optString(f, 3))
        return raiseArgError(f, kNoClassicSubCode);
    if (v.isNil()) return Value::string("nil");
    std::string pic = pictureValue.str();
    if (pic.empty()) {
        if (v.isNumber() && upperText(f.arg(3).str()) == "E") return Value::string(picture::format(v, "@E"));
        return Value::string(valueAsChar(v));
    }
    // "@T" is settled here for dates and date-times only; with other types it goes on to the steps
    // below.
    if (upperText(pic) == "@T") {
        if (v.isDate()) return Value::string(dateText(v.julian()));
        if (v.isDateTime()) return Value::string(dateTimeText(v.millis()));
    }
    // A picture that starts with "@" is a picture function for format; any other one is a template
    // for a date.
    if ((v.isDate() || v.isDateTime()) && pic[0] != '@') return Value::string(dateByTemplate(v, pic));
    if (v.isString() || v.isNumber() || v.isDate() || v.isDateTime() || v.isLogical())
        return Value::string(picture::format(v, pic));
    // Arrays, blocks, objects and the like ignore the picture.
    return Value::string(valueAsChar(v));
}

// The bars make whole words match: "yes" is looked up as "|YES|" and found, "ES" as "|ES|" and
// not. An empty text becomes "||", which neither list holds.
bool isWord(const char* words, const std::string& text) {
    return std::string_view(words).find("|" + upperText(text) + "|") != std::string_view::npos;
}

// Text read as a date: by SET DATE, then the other day-month order, then (for year-first
// formats) month/day/year.
int64_t dateFromText(const std::string& text) {
    const Settings& set = runtime().settings;
    int64_t jd = julianFromText(text);
    std::string fmt = lowerText(set.dateFormat);
    // Julian day 0 means not read. With a day-first SET DATE, "12/31/24" has no month 31 and is
    // read again as December 31, while "03/04/24" already succeeded as 3 April.
    if (jd == 0) jd = julianFromText(text, fmt.rfind("dd", 0) == 0 ? "mm/dd/yy" : "dd/mm/yy");
    if (jd == 0 && fmt.rfind("yy", 0) == 0) jd = julianFromText(text, set.century ? "mm/dd/yyyy" : "mm/dd/yy");
    return jd;
}

// "N" reading: "," and "%" removed, divided by 100 when there was a "%".
Value numberOf(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != ',' && c != '%') clean += c;
    Value n = numberFromText(clean);
    if (text.find('%') == std::string::npos) return n;
    // Two more decimals keep the digits the division moves: "12.5%" is 12.5 with one decimal and
    // becomes 0.125 with three.
    return Value::number(n.asDouble() / 100.0, n.decimals() + 2);
}

// UCHARTOVAL(cText, @cType).
Value fnUCharToVal(Frame& f) {
    const Value& v = f.arg(1);
    const Value& t = f.arg(2);
    // 0 stands for no type asked, which makes the switch below guess.
    char wanted = 0;
    if (t.isString() && t.strLen() == 1 && std::string_view("CDLMN").find(upperText(t.str())[0]) != std::string_view::npos) {
        wanted = upperText(t.str())[0];
        if (wanted == 'M') wanted = 'C';
    } else if (!t.isNil()) {
        // Any other value that is not nil serves as a sample: its own type is the one wanted.
        wanted = t.typeLetter();
    }
    if (!v.isString()) {
        f.setRef(2, Value::string(std::string(1, v.typeLetter())));
        return v;
    }
    std::string text = trimmed(v.str());
    Value out;
    switch (wanted) {
        case 'C': case 'M': out = Value::string(text); break;
        case 'N': out = numberOf(text); break;
        case 'L': out = Value::logical(isWord(kTrueWords, text)); break;
        case 'D': out = Value::date(dateFromText(text)); break;
        case 0: {
            std::string clean;
            for (char c : text)
                if (c != ',' && c != '%') clean += c;
            // The number written back must equal the cleaned text, so "12abc" and "007" do not
            // count as numbers and a code keeps its leading zeros. "1,234" passes, as its comma is
            // already gone.
            bool numeric = !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-') &&
                           trimmed(numberText(numberFromText(clean))) == clean;
            int64_t jd = 0;
            if (numeric) out = numberOf(text);
            else if (isWord(kTrueWords, text)) out = Value::logical(true);
            else if (isWord(kFalseWords, text)) out = Value::logical(false);
            else if ((jd = dateFromText(text)) != 0) out = Value::date(jd);
            else out = Value::string(text);
            break;
        }
        default: out = v; break;   // a type the text cannot become: unchanged
    }
    // The letter comes from the result, not from the request.
    f.setRef(2, Value::string(std::string(1, out.typeLetter())));
    return out;
}

// A blank of the same type and shape: a text of five bytes gives five blanks, and a number gives
// zero with its width and decimals kept. Types without a case give nil.
Value fnUValBlank(Frame& f) {
    const Value& v = f.arg(1);
    switch (v.type()) {
        case Type::String: return v.isMemo() ? Value::memo(std::string(v.strLen(), ' ')) : Value::string(std::string(v.strLen(), ' '));
        case Type::Number: return v.isInteger() ? Value::integer(0).withFormat(v.width(), v.decimals()) : Value::number(0.0, v.decimals(), v.width());
        case Type::Logical: return Value::logical(false);
        case Type::Date: return Value::date(0);
        case Type::DateTime: return Value::dateTime(0);
        default: return Value();
    }
}

// IFNIL(u1, u2, ...): the first argument that is not nil; a single array is searched instead.
Value fnIfNil(Frame& f) {
    // Only a lone array is searched; beside other arguments an array is itself a value that is not
    // nil and is returned whole.
    if (f.count() == 1 && f.arg(1).isArray()) {
        for (const Value& item : f.arg(1).arr()->items)
            if (!item.deref().isNil()) return item.deref();
        return Value();
    }
    for (int i = 1; i <= f.count(); ++i)
        if (!f.arg(i).isNil()) return f.arg(i);
    return Value();
}

// ISBINARYDATA(cText): a control byte other than TAB, LF, CR or 26 in the first 200 bytes.
Value fnIsBinaryData(Frame& f) {
    if (!f.arg(1).isString()) return Value::logical(false);
    std::string_view s = f.arg(1).str();
    s = s.substr(0, 200);
    for (char c : s) {
        // Where char is signed, bytes from 128 up would be negative and pass for control bytes
        // without this cast.
        auto b = static_cast<unsigned char>(c);
        if (b < 32 && b != 9 && b != 10 && b != 13 && b != 26) return Value::logical(true);
    }
    return Value::logical(false);
}

Value fnWheelScroll(Frame&) { return Value::integer(1); }

}  // namespace

std::string valueAsChar(const Value& v) {
    switch (v.type()) {
        case Type::String: return v.str();
        case Type::DateTime: return dateTimeText(v.millis());
        case Type::Date: return dateText(v.julian());
        case Type::Logical: return v.asLogical() ? ".T." : ".F.";
        case Type::Number: return trimmed(numberText(v));
        case Type::Block: return "{|| ... }";
        case Type::Array: return "{ ... }";
        case Type::Hash: return "{=>}";
        // An object that answers CCLASSNAME with a string names itself; otherwise the name of its
        // class is used.
        case Type::Object: {
            if (answers(v, "CCLASSNAME")) {
                Value name = send(v, "CCLASSNAME");
                if (name.isString()) return name.str();
            }
            return className(v);
        }
        case Type::Pointer: return valueText(v);
        // Nil ends here as an empty text, whereas CVALTOSTR catches it earlier and gives "nil".
        default: return std::string();
    }
}

void registerValueTextFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CVALTOCHAR", fnCValToChar}, {"CVALTOSTR", fnCValToStr}, {"UCHARTOVAL", fnUCharToVal},
        {"UVALBLANK", fnUValBlank}, {"IFNIL", fnIfNil}, {"ISBINARYDATA", fnIsBinaryData},
        {"WHEELSCROLL", fnWheelScroll},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
