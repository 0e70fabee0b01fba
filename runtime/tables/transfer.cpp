// COPY TO and APPEND FROM: rows between tables by field name, and to and from SDF and
// delimited text files.
#include "runtime/library.h"
#include "runtime/tables/transfer.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/scope.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/tablepath.h"

namespace rt::tables {

namespace {

// Moves rows between the current work area and either a second table or a text file. The
// registered functions unpack their arguments; table transfers then go through copyRows or
// appendRows, which open the other table in an area of its own, pair the fields by name and walk a
// scope. Text transfers go through exportText or importText, which take the row format as a
// callback. The functions in the current namespace reach the same two table routines from C++
// arguments. Field positions count from 1 throughout, with 0 for a field not found, so indexing a
// field list takes one off.
constexpr const char* kTextExtension = ".txt";

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

std::string trimBoth(std::string s) {
    // Line ends are taken off at the right only; at the left just blanks go.
    s = trimRight(std::move(s));
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}


}  // namespace

namespace {

// A field name as the commands compare it: trimmed, upper case, without an alias before "->".
void addFieldName(std::vector<std::string>& names, const std::string& given) {
    std::string n = upperName(trimBoth(given));
    size_t arrow = n.find("->");
    if (arrow != std::string::npos) n = n.substr(arrow + 2);
    // " nomina->clave " is stored as "CLAVE"; a name with nothing left is dropped. An empty list
    // means all fields to commonFields, structureOf and fieldList.
    if (!n.empty()) names.push_back(n);
}

std::vector<std::string> fieldNames(const std::vector<std::string>& given) {
    std::vector<std::string> names;
    for (const std::string& g : given) addFieldName(names, g);
    return names;
}

}  // namespace

std::vector<std::string> namesFromArg(const Value& v) {
    std::vector<std::string> names;
    // Anything but an array gives an empty list, which is how an omitted field argument comes to
    // mean all fields. Items that are not strings are passed over.
    if (ArrayData* a = v.deref().arr())
        for (const Value& item : a->items)
            if (item.isString()) addFieldName(names, item.str());
    return names;
}

// Pairs source and target positions, in the source's field order or, with names given, in the
// order of the names. A field missing on either side makes no pair, so copyFields can index both
// tables without checking again.
std::vector<std::pair<int, int>> commonFields(WorkArea& from, WorkArea& to, const std::vector<std::string>& names) {
    std::vector<std::pair<int, int>> pairs;
    if (names.empty()) {
        for (int i = 1; i <= from.fieldCount(); ++i)
            if (int j = to.fieldPos(from.fields()[static_cast<size_t>(i - 1)].name)) pairs.emplace_back(i, j);
    } else {
        for (const std::string& n : names) {
            int i = from.fieldPos(n), j = to.fieldPos(n);
            if (i && j) pairs.emplace_back(i, j);
        }
    }
    return pairs;
}

// Fits a value to the target field's type. Nil means it has no conversion, and copyFields then
// leaves the target field alone: a string bound for a numeric field is not parsed, for example.
Value convertFor(const FieldDesc& fd, const Value& v) {
    switch (valueType(fd.type)) {
    case 'C': case 'M':
        // The target decides between memo and string, so text can pass from a character field to a
        // memo field and back.
        if (v.isString()) return fd.type == 'M' ? Value::memo(v.str()) : Value::string(v.str());
        return Value();
    case 'N':
        if (!v.isNumber()) return Value();
        return v;
    case 'D':
        if (v.isDate()) return v;
        // Date-times count milliseconds and dates count days, hence the factor 86400000 (24 * 60 *
        // 60 * 1000) here and in the opposite case below.
        if (v.isDateTime()) return Value::date(v.millis() / 86400000);
        return Value();
    case 'T':
        if (v.isDateTime()) return v;
        if (v.isDate()) return Value::dateTime(v.julian() * 86400000);
        return Value();
    case 'L': return v.isLogical() ? v : Value();
    default: return Value();
    }
}

void copyFields(WorkArea& from, WorkArea& to, const std::vector<std::pair<int, int>>& pairs) {
    for (const auto& [i, j] : pairs) {
        Value v = convertFor(to.fields()[static_cast<size_t>(j - 1)], from.getField(i));
        if (!v.isNil()) to.putField(j, v);
    }
}

// Gives the {name, type, width, decimals} rows that createTable takes, so createAside can make a
// table shaped like this one. Named fields come in the order of the names; unknown names are left
// out.
Value structureOf(WorkArea& wa, const std::vector<std::string>& names) {
    std::vector<Value> rows;
    auto add = [&](const FieldDesc& fd) {
        rows.push_back(Value::array({Value::string(fd.name), Value::string(std::string(1, fd.type)),
                                     Value::integer(fd.len), Value::integer(fd.dec)}));
    };
    if (names.empty()) {
        for (const FieldDesc& fd : wa.fields()) add(fd);
    } else {
        for (const std::string& n : names)
            if (int p = wa.fieldPos(n)) add(wa.fields()[static_cast<size_t>(p - 1)]);
    }
    return Value::array(std::move(rows));
}

// Opens a table in a free area and leaves the caller's area selected. Returns the area's number,
// or 0 when the open fails.
int openAside(const std::string& appPath, bool shared, bool readOnly) {
    AreaRegistry& r = areas();
    int saved = r.currentNumber();
    // Selecting a free area is how its number is learned; the caller's selection is put back at
    // once.
    r.selectFree();
    int n = r.currentNumber();
    r.select(saved);
    OpenOptions o;
    o.path = appPath;
    // The alias is built from the area number, such as "__AREA7" for area 7, so two areas opened
    // this way at the same time do not share one.
    o.alias = "__AREA" + std::to_string(n);
    o.shared = shared;
    o.readOnly = readOnly;
    bool ok = r.open(n, o);
    // Selected again whatever open did to the selection, also after a failure, as callers go on
    // working with their own area.
    r.select(saved);
    return ok ? n : 0;
}

int createAside(const std::string& appName, const Value& structure) {
    std::string target = newFilePath(withTableExtension(appName));
    createTable(target, structure);
    // The new table is opened unshared and writable, since copyRows fills it next.
    return openAside(target, false, false);
}

namespace {

// --- text rows ---------------------------------------------------------------------------

std::string sdfText(const FieldDesc& fd, const Value& v) {
    std::string out;
    switch (valueType(fd.type)) {
    case 'N': out = numberText(v, fd.len, fd.dec); break;
    case 'D': {
        int y, m, d;
        // A date without a positive day number stays empty here and becomes eight blanks at the
        // resize below. 5 March 2024 gives "20240305".
        if (v.julian() > 0) {
            ymdFromJulian(v.julian(), y, m, d);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
            out = buf;
        }
        break;
    }
    case 'L': out = v.asLogical() ? "T" : "F"; break;
    default: out = v.str();
    }
    // Pads or cuts to the exact column width: "AB" in a width of 5 gets three blanks. Dates take 8
    // whatever their field length, and the import in fnDbSdf must count the same widths or later
    // columns shift.
    out.resize(static_cast<size_t>(valueType(fd.type) == 'D' ? 8 : fd.len), ' ');
    return out;
}

std::string delimitedText(const FieldDesc& fd, const Value& v, const std::string& delim) {
    switch (valueType(fd.type)) {
    case 'N': return trimBoth(numberText(v, fd.len, fd.dec));
    // Trimming turns the eight blanks of an empty date into an empty column.
    case 'D': return trimRight(sdfText(fd, v));
    case 'L': return v.asLogical() ? "T" : "F";
    default: return delim + trimRight(v.str()) + delim;
    }
}

// Reads one column back into the field's type. Text that does not start with a number gives 0, and
// a logical is true only for a first letter T or Y in either case.
Value valueFromText(const FieldDesc& fd, const std::string& raw) {
    std::string t = trimBoth(raw);
    switch (valueType(fd.type)) {
    case 'N': return Value::number(std::strtod(t.c_str(), nullptr), fd.dec, fd.len);
    case 'D': {
        // Only the eight-character year, month, day form is read: "20240305" splits into 2024, 3
        // and 5. Other lengths, blanks included, give day number 0.
        if (t.size() != 8) return Value::date(0);
        int y = std::atoi(t.substr(0, 4).c_str()), m = std::atoi(t.substr(4, 2).c_str()), d = std::atoi(t.substr(6, 2).c_str());
        return Value::date(julianFromYMD(y, m, d));
    }
    case 'L': return Value::logical(!t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y'));
    case 'M': return Value::memo(raw);
    // The untrimmed text is used so that leading blanks, which may be part of the value, survive.
    default: return Value::string(trimRight(raw));
    }
}

// Splits a delimited line: fields separated by commas (or blanks with "BLANK"), texts
// enclosed in the delimiter.
std::vector<std::string> splitDelimited(const std::string& line, const std::string& delim, bool blank) {
    std::vector<std::string> out;
    char sep = blank ? ' ' : ',';
    char quote = delim.empty() ? '"' : delim[0];
    size_t i = 0;
    // The test includes line.size() so that a separator at the end still yields its empty last
    // field: "A," gives "A" and "". An empty line gives one empty field.
    while (i <= line.size()) {
        std::string field;
        if (!blank && i < line.size() && line[i] == quote) {
            size_t close = line.find(quote, i + 1);
            if (close == std::string::npos) close = line.size();
            field = line.substr(i + 1, close - i - 1);
            i = close + 1;
            // Resumes after the next separator behind the closing delimiter, so a separator inside
            // the quotes does not split: "A,B",5 gives A,B and 5. With no further separator, i
            // goes past line.size() and the loop ends without an extra field.
            size_t next = line.find(sep, i);
            i = next == std::string::npos ? line.size() + 1 : next + 1;
        } else {
            size_t next = line.find(sep, i);
            if (next == std::string::npos) next = line.size();
            field = line.substr(i, next - i);
            i = next + 1;
        }
        out.push_back(field);
        // A run of blanks counts as one separator, so "A   B" gives two fields.
        if (blank) while (i < line.size() && line[i] == ' ') ++i;
    }
    return out;
}

// The fields a text row holds: those named (all by default), memos left out.
std::vector<int> fieldList(WorkArea& wa, const std::vector<std::string>& names) {
    std::vector<int> list;
    auto add = [&](int p) {
        // Position 0, an unknown name, is dropped here. The order of the list is the order of the
        // columns in the text row.
        if (p && wa.fields()[static_cast<size_t>(p - 1)].type != 'M') list.push_back(p);
    };
    if (names.empty()) {
        for (int i = 1; i <= wa.fieldCount(); ++i) add(i);
    } else {
        for (const std::string& n : names) add(wa.fieldPos(n));
    }
    return list;
}

void writeText(const std::string& appPath, const std::string& text) {
    // The error names the path as the caller gave it, while the file work uses the resolved one;
    // osCode carries the failing return code.
    int rc = fileio::replaceFile(paths::resolve(appPath), text);
    if (rc != 0) {
        ErrorInfo e = tableError(eg::Create, sub::Create, rt::uiText<u8"Error de creación">, appPath);
        e.osCode = rc;
        fail(e);
    }
}

std::vector<std::string> readLines(const std::string& appPath) {
    std::string text;
    int rc = fileio::readWhole(paths::resolve(appPath), text);
    if (rc != 0) {
        ErrorInfo e = tableError(eg::Open, sub::Open, "Error de apertura", appPath);
        e.osCode = rc;
        fail(e);
    }
    // Drops the end mark that exportText adds, and anything behind it; otherwise the mark would be
    // read as one more row.
    size_t eofMark = text.find(kEofByte);
    if (eofMark != std::string::npos) text.resize(eofMark);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        // A last line without a line end still counts, while a final line end adds no empty line:
        // "A\r\nB" and "A\r\nB\r\n" both give A and B.
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = nl + 1;
    }
    return lines;
}

// Exports the scope of the current area as text lines.
void exportText(const Frame& f, int scopeArg, const std::string& file, const std::vector<std::string>& names,
                const std::function<std::string(WorkArea&, const std::vector<int>&)>& line) {
    // Collects the whole text in memory and writes it once after the walk, so an error raised on a
    // row leaves an existing file untouched. scopeArg is the position of the first scope argument,
    // which differs between the callers.
    WorkArea& wa = requireArea("COPY");
    std::vector<int> list = fieldList(wa, names);
    std::string text;
    forEachInScope(wa, scopeFromArgs(f, scopeArg), [&] {
        text += line(wa, list);
        text += "\r\n";
        return true;
    });
    text.push_back(kEofByte);
    writeText(file, text);
}

void importText(const std::string& file, const std::vector<std::string>& names,
                const std::function<std::vector<std::string>(const std::string&, WorkArea&, const std::vector<int>&)>& split) {
    WorkArea& wa = requireArea("APPEND");
    std::vector<int> list = fieldList(wa, names);
    // The file is read completely before the first append, so one that cannot be read raises its
    // error before a row is added.
    for (const std::string& line : readLines(file)) {
        std::vector<std::string> parts = split(line, wa, list);
        if (!wa.append(false)) return;
        // Stops at the shorter of the two lists: surplus columns are ignored, and fields without a
        // column keep what append gave them.
        for (size_t i = 0; i < list.size() && i < parts.size(); ++i) {
            const FieldDesc& fd = wa.fields()[static_cast<size_t>(list[i] - 1)];
            wa.putField(list[i], valueFromText(fd, parts[i]));
        }
    }
    wa.flush();
}

// __DBCOPY(cFile, aFields, bFor, bWhile, nNext, nRecord, lRest, cDriver): a new table with
// the fields named (all by default) and the rows of the scope.
void copyRows(WorkArea& wa, const std::string& file, const std::vector<std::string>& names, const Scope& scope) {
    AsideArea out{createAside(file, structureOf(wa, names))};
    if (!out.area()) return;
    WorkArea& to = *out.area();
    // Worked out once, as the positions hold for every row. The new table has only the chosen
    // fields, so its positions can differ from the source's.
    auto pairs = commonFields(wa, to, names);
    forEachInScope(wa, scope, [&] {
        if (to.append(false)) {
            copyFields(wa, to, pairs);
            // Deleted rows in the scope are copied too and keep their mark.
            if (wa.deleted()) to.putDeleted(true);
        }
        return true;
    });
    to.commit();
}

Value fnDbCopy(Frame& f) {
    WorkArea& wa = requireArea("__DBCOPY");
    if (f.arg(1).isString()) copyRows(wa, f.arg(1).str(), namesFromArg(f.arg(2)), scopeFromArgs(f, 3));
    return Value();
}

// __DBAPP(cFile, aFields, bFor, bWhile, nNext, nRecord, lRest, cDriver): appends the rows of
// another table, field by field by name.
void appendRows(WorkArea& wa, const std::string& file, const std::vector<std::string>& names, const Scope& scope) {
    // The source is opened shared and read-only, as it is only read from.
    AsideArea in{openAside(withTableExtension(file), true, true)};
    if (in.number == 0) return;
    WorkArea& from = *areas().area(in.number);
    auto pairs = commonFields(from, wa, names);
    // The scope walks the source table, not the area being appended to. A refused append ends the
    // walk by returning false.
    forEachInScope(from, scope, [&] {
        if (!wa.append(false)) return false;
        copyFields(from, wa, pairs);
        if (from.deleted()) wa.putDeleted(true);
        return true;
    });
    wa.flush();
}

Value fnDbApp(Frame& f) {
    WorkArea& wa = requireArea("__DBAPP");
    // The area is checked first, so a missing table raises its error even when the file argument
    // is not a string; such an argument itself does nothing.
    if (f.arg(1).isString()) appendRows(wa, f.arg(1).str(), namesFromArg(f.arg(2)), scopeFromArgs(f, 3));
    return Value();
}

// __DBSDF(lExport, cFile, aFields, bFor, bWhile, nNext, nRecord, lRest): fixed-width text.
Value fnDbSdf(Frame& f) {
    if (!f.arg(2).isString()) return Value();
    std::string file = withDefaultExtension(f.arg(2).str(), kTextExtension);
    std::vector<std::string> names = namesFromArg(f.arg(3));
    if (f.arg(1).asLogical()) {
        // Exports go to the SET DEFAULT folder when the name is bare, while imports use findTable
        // and so search SET PATH as well.
        exportText(f, 4, newFilePath(file), names, [](WorkArea& wa, const std::vector<int>& list) {
            std::string line;
            for (int p : list) line += sdfText(wa.fields()[static_cast<size_t>(p - 1)], wa.getField(p));
            return line;
        });
    } else {
        importText(findTable(file), names, [](const std::string& line, WorkArea& wa, const std::vector<int>& list) {
            std::vector<std::string> parts;
            size_t at = 0;
            for (int p : list) {
                const FieldDesc& fd = wa.fields()[static_cast<size_t>(p - 1)];
                size_t width = static_cast<size_t>(valueType(fd.type) == 'D' ? 8 : fd.len);
                // The check on at is needed because substr throws for a start beyond the end.
                // Columns missing from a short line become empty strings; with widths 5, 8 and 6
                // the columns start at 0, 5 and 13.
                parts.push_back(at < line.size() ? line.substr(at, width) : std::string());
                at += width;
            }
            return parts;
        });
    }
    return Value();
}

// __DBDELIM(lExport, cFile, cDelimiter, aFields, bFor, bWhile, nNext, nRecord, lRest):
// comma-separated text with quoted texts; the delimiter "BLANK" separates by blanks.
Value fnDbDelim(Frame& f) {
    if (!f.arg(2).isString()) return Value();
    std::string file = withDefaultExtension(f.arg(2).str(), kTextExtension);
    std::string delim = f.arg(3).isString() && !f.arg(3).str().empty() ? f.arg(3).str() : "\"";
    // Compared in upper case, so "blank" works too. It selects a mode and is no delimiter, hence
    // the clearing below: texts are then written without quotes.
    bool blank = upperName(delim) == "BLANK";
    if (blank) delim.clear();
    std::vector<std::string> names = namesFromArg(f.arg(4));
    if (f.arg(1).asLogical()) {
        exportText(f, 5, newFilePath(file), names, [&](WorkArea& wa, const std::vector<int>& list) {
            std::string line;
            for (size_t i = 0; i < list.size(); ++i) {
                const FieldDesc& fd = wa.fields()[static_cast<size_t>(list[i] - 1)];
                if (i > 0) line += blank ? " " : ",";
                // Both forms are trimmed at the right, so columns vary in width and only the
                // separators tell them apart.
                line += blank ? trimRight(sdfText(fd, wa.getField(list[i]))) : delimitedText(fd, wa.getField(list[i]), delim);
            }
            return line;
        });
    } else {
        importText(findTable(file), names, [&](const std::string& line, WorkArea&, const std::vector<int>&) {
            return splitDelimited(line, delim, blank);
        });
    }
    return Value();
}

}  // namespace

namespace current {

void appendFrom(std::string_view file, const std::vector<std::string>& fields) { appendFrom(file, fields, Scope{}); }

void appendFrom(std::string_view file, const std::vector<std::string>& fields, const Scope& scope) {
    // The names pass through fieldNames, so callers may give them in any case or with an alias, as
    // in the registered function.
    appendRows(requireArea("__DBAPP"), std::string(file), fieldNames(fields), scope);
}

void copyTo(std::string_view file, const std::vector<std::string>& fields, const Scope& scope) {
    copyRows(requireArea("__DBCOPY"), std::string(file), fieldNames(fields), scope);
}

}  // namespace current

void registerTransferFunctions() {
    // Static, so the table outlives this call.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"__DBCOPY", fnDbCopy}, {"__DBAPP", fnDbApp}, {"__DBSDF", fnDbSdf}, {"__DBDELIM", fnDbDelim},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
