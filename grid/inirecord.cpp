/*
 * Turns a list of fields into one comma-separated line and back. join quotes only the fields that
 * need it, and split undoes escapes only inside quotes, so the two must change together.
 */
#include "grid/inirecord.h"

namespace win {

namespace inirecord {

std::string join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const std::string& f = fields[i];
        // A backslash alone does not force quotes: C:\new goes out bare, and split keeps its
        // backslash because it decodes none outside quotes.
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += "\"\"";
            else if (c == '\\') out += "\\\\";
            else if (c == '\r') out += "\\r";
            else if (c == '\n') out += "\\n";
            else out += c;
        }
        out += '"';
    }
    return out;
}

std::vector<std::string> split(const std::string& record) {
    // Starts with one field, so an empty record gives one empty field, not none.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < record.size(); ++i) {
        char c = record[i];
        if (c == ',') {
            fields.emplace_back();
        } else if (c == '"' && fields.back().empty()) {   // a quoted field, up to its closing quote
            for (++i; i < record.size(); ++i) {
                if (record[i] == '"' && i + 1 < record.size() && record[i + 1] == '"') fields.back() += '"', ++i;
                else if (record[i] == '"') break;
                else if (record[i] == '\\' && i + 1 < record.size()) {
                    char e = record[++i];
                    fields.back() += e == 'r' ? '\r' : e == 'n' ? '\n' : e;
                } else fields.back() += record[i];
            }
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace inirecord

}  // namespace win
