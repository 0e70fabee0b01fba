// The extended browse's further sources (recordsets, query objects, trees, ranges, table objects
// walked by a list of rows), its number pictures and formats, array cells, structure checks and
// the texts its seeks build. Window-free: the browse's methods and the functions callable by
// name are registered with the run-time and tested natively (tests/data/).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/classes.h"
#include "runtime/selector.h"
#include "runtime/value.h"

namespace data::xbrw {

// --- the data source (xbrw_source.cpp) -------------------------------------------------------

// XBRWSETDATASOURCE: the browse set over `data`: a work area's alias, an array or hash, an
// outside source, a table object or another browse's source, any other object as rows of its
// data; `headers` (texts) then name the columns. Nil for no browse, else the browse.
rt::Value setDataSource(const rt::Value& brw, const rt::Value& data, bool addColumns = true, bool autoSort = false,
                        const rt::Value& columns = {}, const rt::Value& rows = {}, const rt::Value& headers = {});

// --- module settings (xbrw_pictures.cpp) ----------------------------------------------------

// "A" point decimals, "E" comma decimals, "I" Indian digit grouping; and the thousands switch.
struct NumberFormat {
    char format = 'A';
    bool thousands = false;
};
NumberFormat numberFormat();

// NUMPICT: the picture of a number column of nLen digits and nDec decimals.
std::string numberPicture(int64_t len, int64_t dec, bool thousands);
// A value as text through a picture in the current number format (nil: "").
std::string formatted(const rt::Value& v, const std::string& picture);

// The start records of the ordered-query seek, kept across seeks (an array of numbers).
rt::Value& querySeekStarts();

// --- work-area columns and the array seek (xbrw_typing.cpp) --------------------------------

// A field's column type from its structure type, length and decimals; types of more than one
// letter (outside drivers) are read from a sample value. Numbers get NUMPICT's picture and
// dates "@D"; binary ("RAW...") fields show "<Binary>".
struct RddColumnType {
    std::string type;
    int64_t len = 0, dec = 0;
    std::string picture;
    bool binary = false;
};
RddColumnType rddColumnType(const std::string& type, int64_t len, int64_t dec, const rt::Value& sample);
// The column's type, length, decimals and picture from a DBSTRUCT row.
void typeRddColumn(const rt::Value& col, const rt::Value& structRow, const rt::Value& sample);
// The seek of an array browse: the first ordered array column, compared as text (upper case
// unless the column is case-sensitive); the text anywhere with lSeekWild, else at the start.
rt::Value arraySeek(const rt::Value& brw, const std::string& typed);

// --- structure checks (xbrw_structure.cpp) --------------------------------------------------

// Two table structures (DBSTRUCT rows): as many fields, the same names (any case) and types.
bool sameTableStructure(const rt::Value& a, const rt::Value& b);
// Two arrays: the same kind of value; for arrays of rows the first new row at least as long as
// the old one, with the same value types in the old one's columns.
bool sameArrayStructure(const rt::Value& before, const rt::Value& after);
// Two recordsets: as many fields, the same names and types (any case).
bool sameRecordsetStructure(const rt::Value& a, const rt::Value& b);

// --- seek criteria (xbrw_seekcriteria.cpp) --------------------------------------------------

// A quote in a text put between quotes, doubled.
std::string quoted(std::string_view text);

// What a typed seek looks for, by the type of the sort field's value.
struct SeekCriteria {
    std::string op;       // "LIKE", "=", ">=", ">"
    rt::Value value;      // the text (with its wildcards), number or date sought
    bool softSeek = false;
};
// lWild: the text anywhere; lExact: equal; otherwise the start. `current` is the field's value
// now (its type decides; a date completes the typed text from it). `wildcard` is "*" for
// recordsets and "%" for queries. Nothing when the text does not read as the field's type.
std::optional<SeekCriteria> seekCriteria(const rt::Value& current, std::string_view typed, bool wild, bool exact,
                                         char wildcard);
// The criteria as a recordset's Find takes them: field, operator, the value quoted (texts with
// their quotes doubled, dates between "#").
std::string findText(std::string_view field, const SeekCriteria& c);

// --- sources (xbrw_recordset.cpp, xbrw_query.cpp, xbrw_tree.cpp, xbrw_range.cpp) -------------

// Shared by the sources: a block set only where the browse has none; the source type set, the
// navigation blocks cleared when it changes, the columns dropped unless kept; a created browse
// laid out again and refreshed.
void fillBlock(const rt::Value& brw, const rt::Selector& data, const rt::Selector& assign, rt::Value block);
void resetForSource(const rt::Value& brw, int64_t type, bool keepColumns);
// ClearBlocks: go top, go bottom, skip, beginning, end, bookmark, key number and key count, the
// stretch column and the header and footer heights cleared.
void clearBlocks(const rt::Value& brw);
void relayout(const rt::Value& brw);

// XBRWSETDATASOURCE's outside sources: a query object, a tree, a recordset or a cell range
// binds the browse (true); anything else is left to the caller.
bool bindOutsideSource(const rt::Value& brw, const rt::Value& x, const rt::Value& addCols, const rt::Value& autoSort,
                       const rt::Value& cols);

// SetoDbf for a table object that does not bind itself, or walked by a list of its rows
// (record numbers, or rows whose first element is one).
rt::Value setoDbfOther(const rt::Value& brw, const rt::Value& dbf, const rt::Value& fields, bool autoOrder, bool addCols,
                       const rt::Value& rows);
// ADDODBFCOL(oBrw, cName, lAutoOrder).
void registerTableObjectFunctions();

void declareRecordsetSource(rt::ClassBuilder& b);
void declareQuerySources(rt::ClassBuilder& b);
void declareTreeSource(rt::ClassBuilder& b);
void declareRangeSource(rt::ClassBuilder& b);
void declareArrayCells(rt::ClassBuilder& b);
// Every source above and the array cells: the browse's builder calls this once.
void declareMoreSources(rt::ClassBuilder& b);

// TMySqlQuery and TDolphinQry over SQLite (sqlquery.cpp).
void registerQueryClasses();
// TSqlRecordset with its TSqlFields and TSqlField over SQLite (sqlrecordset.cpp).
void registerRecordsetClasses();

// NUMPICT, XBRNUMFORMAT, XBRJUSTIFY, ARRCALCWIDTHS, ARRTRANSPOSE, HASHEDITBLOCK, SETXBROWSE.
void registerPictureFunctions();
// SETCOLFROMRDD: a column made the column of a field of its browse's work area (xbrw_browse.cpp).
void registerFieldColumnFunction();

}  // namespace data::xbrw
