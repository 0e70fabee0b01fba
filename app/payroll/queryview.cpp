// CREAR_VIEW: the query dictionary NMQRY1 rebuilt from the employee table's structure rows.
//
// The new dictionary is written whole under a temporary name beside the old one and renamed
// over it, so a failure at any point leaves the old dictionary as it was. NMESTTRA stays open
// exclusively until the rename, which keeps a second rebuild from sharing the temporary file.
#include <string>
#include <vector>

#include "app/payroll/globals.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/utilities.h"
#include "app/shell/globals.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

using rt::Value;

struct DictionaryRow {
    Value name, type, length, decimals;
    std::string description, alias, kind;
};

// The three index rows after the fields: the employee table's orders by code, surname and
// identity number.
const struct {
    const char* description;
    const char* bag;
} kIndexRows[] = {{"CODIGO", "NMCTTRX1"}, {"APELLIDO", "NMCTTRX2"}, {"CEDULA", "NMCTTRX3"}};

std::vector<DictionaryRow> dictionaryRows() {
    std::vector<DictionaryRow> rows;
    const Table t = Table::current();
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back({fieldValue("FIELD_NAME"), fieldValue("FIELD_TYPE"), fieldValue("FIELD_LEN"),
                        fieldValue("FIELD_DEC"), fieldText("FIELD_DESC"), "NMCTATRA", "A"});
    for (const auto& index : kIndexRows)
        rows.push_back({Value::string("*INDICE*"), Value(), Value(), Value(), index.description, index.bag, "X"});
    return rows;
}

std::string temporaryName(const std::string& file) {
    size_t slash = file.find_last_of("\\/");
    size_t dot = file.find('.', slash == std::string::npos ? 0 : slash + 1);
    return (dot == std::string::npos ? file : file.substr(0, dot)) + ".TMP";
}

// The rows written to a new table of the dictionary's structure, renamed over `file`.
bool replaceDictionary(const std::string& file, const Value& structure, const std::vector<DictionaryRow>& rows) {
    std::string temp = temporaryName(file);
    std::string nativeTemp = rt::paths::resolve(temp);
    rt::fileio::eraseFile(nativeTemp);
    Table::create(temp, structure);
    {
        ScopedTable out(temp, "NMQRYNEW", false);
        if (!out.open()) {
            rt::fileio::eraseFile(nativeTemp);
            return false;
        }
        for (const DictionaryRow& r : rows) {
            out->appendAlone();
            if (!r.name.isNil()) putField("FIELD_NAME", r.name);
            if (!r.type.isNil()) putField("FIELD_TYPE", r.type);
            if (!r.length.isNil()) putField("FIELD_LEN", r.length);
            if (!r.decimals.isNil()) putField("FIELD_DEC", r.decimals);
            putField("DESCRIP", Value::string(r.description));
            putField("APODO", Value::string(r.alias));
            putField("ABREV", Value::string(r.kind));
        }
        out->commit();
    }
    if (rt::fileio::renameOver(nativeTemp, rt::paths::resolve(file)) != rt::fileio::err::None) {
        rt::fileio::eraseFile(nativeTemp);
        return false;
    }
    return true;
}

// CREAR_VIEW() -> 0.
Value fnCrearView(rt::Frame&) {
    rebuildQueryDictionary();
    return Value::integer(0);
}

}  // namespace

bool rebuildQueryDictionary() {
    std::string structureFile = pub::NMESTTRA.text(), dictionaryFile = pub::NMQRY1.text();
    bool done = false;
    {
        ScopedTable structure(structureFile, "NMESTTRA", false);
        ScopedTable dictionary(dictionaryFile, "NMQRY1", false);
        if (structure.open() && dictionary.open()) {
            dictionary.select();
            Value layout = dictionary->structure();
            dictionary.close();   // renamed over below: no handle may stay open on it
            structure.select();
            done = replaceDictionary(dictionaryFile, layout, dictionaryRows());
        }
    }
    Table::closeAll();
    return done;
}

void registerQueryViewFunctions() { rt::runtime().symbols.defineApplication("CREAR_VIEW", fnCrearView); }

}  // namespace app::payroll
