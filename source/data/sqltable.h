// The rows of one SQLite table read into memory in a chosen order, with their fields typed as
// the browse types columns, written back row by row through bound values, and searched by a
// field with a bound value. Free of the run-time's values, so that both the query classes
// (sqlquery.cpp, sqlrecordset.cpp, through sqlcells.h) and the recordset automation server
// (tools/recordsetautomation) stand on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>


struct sqlite3;

namespace data::sql {

// One value: a text, a whole or a decimal number, a logical, a date ("YYYY-MM-DD"), or none.
struct Cell {
    enum Kind { Null, Int, Real, Text, Bool, Date } kind = Null;
    int64_t i = 0;      // Int, Bool (0 or 1)
    double d = 0;       // Real
    std::string s;      // Text, Date
};

// A field as the browse sees it: "C" (length), "M", "N" (length, decimals), "D", "L".
struct Field {
    std::string name;
    char type = 'C';
    int len = 10;
    int dec = 0;
};

// The connection, closed when the last holder goes.
struct Connection {
    sqlite3* db = nullptr;
    explicit Connection(sqlite3* d) : db(d) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

class Table {
public:
    // Opens FILE (it must exist) and reads TABLE's rows filtered by WHERE and sorted by ORDER
    // (both SQL texts of the program; empty for none), at most LIMIT rows from OFFSET (LIMIT 0:
    // all). Nothing, with the reason in `error`, when the file or the table cannot be read.
    static std::unique_ptr<Table> open(const std::string& file, const std::string& table, const std::string& where,
                                       const std::string& order, std::string& error, int64_t limit = 0,
                                       int64_t offset = 0);

    const std::vector<Field>& fields() const { return fields_; }
    int fieldIndex(const std::string& name) const;   // 0-based; -1 unknown (any case)
    size_t rows() const { return rows_.size(); }
    int64_t total() const { return total_; }         // rows matching, without the limit
    const Cell& cell(size_t row, size_t field) const { return rows_[row][field]; }
    void setCell(size_t row, size_t field, Cell v);
    bool changed(size_t row) const { return dirty_[row]; }
    // Writes the row's changed fields back (values bound); false with the reason in `error`.
    bool save(size_t row, std::string& error);
    // The first row from `from` (0-based) whose FIELD compares by OP ("=", "LIKE", ">=", ">")
    // with VALUE, by the database itself with the value bound; nothing when none does.
    std::optional<size_t> find(const std::string& field, const std::string& op, const Cell& value,
                               size_t from) const;
    // Reads the rows again (the same filter, order and page).
    bool reload(std::string& error);

private:
    std::shared_ptr<Connection> conn_;
    std::string table_, where_, order_;
    int64_t limit_ = 0, offset_ = 0, total_ = 0;
    std::vector<Field> fields_;
    std::vector<int64_t> rowids_;
    std::vector<std::vector<Cell>> rows_;
    std::vector<bool> dirty_;
    std::vector<std::vector<bool>> dirtyCells_;
    std::string selectText(bool counting) const;
};

// An identifier between double quotes (a quote inside doubled).
std::string quotedName(const std::string& name);

}  // namespace data::sql
