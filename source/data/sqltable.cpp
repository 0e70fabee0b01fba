// SQLite rows read into memory, typed from the columns' declared types, written back and
// searched with bound values only: a typed text never becomes part of a statement.
#include "source/data/sqltable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace data::sql {

namespace {

// A prepared statement, finalized when it goes.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const std::string& sql, std::string& error) {
        // On failure SQLite leaves st null, which callers test before binding or stepping. error
        // is written only then, so a good prepare leaves it alone.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "VARCHAR(30)" -> 30, "NUMERIC(10,2)" -> 10 and 2.
void sizesOf(const std::string& decl, int& len, int& dec) {
    const size_t open = decl.find('(');
    if (open == std::string::npos) return;
    int a = 0, b = 0;
    // sscanf counts the numbers it read: "(30)" gives 1 and leaves dec alone, "(10,2)" gives 2. A
    // length of 0 or less is not taken.
    const int n = std::sscanf(decl.c_str() + open, "(%d,%d)", &a, &b);
    if (n >= 1 && a > 0) len = a;
    if (n == 2) dec = b;
}

// The tests run in order over the declared type in capitals, so DATETIME becomes a date.
// NUMERIC(10) gives length 10 and 0 decimals, a bare NUMERIC 12 and 2, VARCHAR(30) a 'C' of 30.
// TEXT, VARCHAR(400) and a column without a declared type end as 'M'.
Field fieldOf(const std::string& name, const char* declared) {
    Field f;
    f.name = name;
    const std::string d = upper(declared ? declared : "");
    int len = 0, dec = 0;
    sizesOf(d, len, dec);
    if (d.find("BOOL") != std::string::npos) {
        f.type = 'L';
        f.len = 1;
    } else if (d.find("DATE") != std::string::npos) {
        f.type = 'D';
        f.len = 8;
    } else if (d.find("INT") != std::string::npos) {
        f.type = 'N';
        f.len = len ? len : 10;
    } else if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
               d.find("DOUB") != std::string::npos || d.find("NUM") != std::string::npos ||
               d.find("DEC") != std::string::npos) {
        f.type = 'N';
        f.len = len ? len : 12;
        f.dec = len ? dec : 2;
    } else if (len > 0 && len <= 255) {
        f.type = 'C';
        f.len = len;
    } else {
        f.type = 'M';
        f.len = 10;
    }
    return f;
}

// The storage type is asked before a value is read, because SQLite leaves column_type undefined
// after a conversion. A null stays Cell::Null whatever the field type.
Cell readCell(sqlite3_stmt* st, int i, const Field& f) {
    Cell c;
    if (sqlite3_column_type(st, i) == SQLITE_NULL) return c;
    switch (f.type) {
    case 'N':
        // SQLite types values, not columns, so a field without decimals can still hold 2.5; such a
        // value is kept as Real instead of being cut to 2.
        if (f.dec == 0 && sqlite3_column_type(st, i) == SQLITE_INTEGER) {
            c.kind = Cell::Int;
            c.i = sqlite3_column_int64(st, i);
        } else {
            c.kind = Cell::Real;
            c.d = sqlite3_column_double(st, i);
        }
        return c;
    case 'L':
        c.kind = Cell::Bool;
        c.i = sqlite3_column_int64(st, i) != 0;
        return c;
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        c.kind = f.type == 'D' ? Cell::Date : Cell::Text;
        c.s = t ? t : "";
        return c;
    }
    }
}

int bindValue(sqlite3_stmt* st, int at, const Cell& v) {
    switch (v.kind) {
    case Cell::Int:
    case Cell::Bool: return sqlite3_bind_int64(st, at, v.i);
    case Cell::Real: return sqlite3_bind_double(st, at, v.d);
    case Cell::Text:
    case Cell::Date:
        // A blank date is bound as NULL, not as an empty text.
        if (v.kind == Cell::Date && v.s.empty()) return sqlite3_bind_null(st, at);
        // SQLITE_TRANSIENT has SQLite copy the text. find binds a temporary that is gone before
        // the statement is stepped, so a kept pointer to it would dangle.
        return sqlite3_bind_text(st, at, v.s.c_str(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    default: return sqlite3_bind_null(st, at);
    }
}

// A pattern with "*" as the wildcard (the recordset's) turned into LIKE's "%".
Cell likePattern(Cell v) {
    if (v.kind == Cell::Text) std::replace(v.s.begin(), v.s.end(), '*', '%');
    return v;
}

}  // namespace

Connection::~Connection() { sqlite3_close(db); }

std::string quotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::unique_ptr<Table> Table::open(const std::string& file, const std::string& table, const std::string& where,
                                   const std::string& order, std::string& error, int64_t limit, int64_t offset) {
    sqlite3* db = nullptr;
    // Open read-write on an existing file only: a wrong name must not leave an empty database.
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand back a handle even when the open fails, and it must still be closed.
    // Wrapping it before testing rc covers both ways out, and its message is read while it lives.
    auto conn = std::make_shared<Connection>(db);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "no se pudo abrir la base de datos";
        return nullptr;
    }
    // A table locked by another writer is waited for a bounded time, then refused.
    sqlite3_busy_timeout(db, 2000);
    std::unique_ptr<Table> t(new Table());
    t->conn_ = std::move(conn);
    t->table_ = table;
    t->where_ = where;
    t->order_ = order;
    t->limit_ = std::max<int64_t>(0, limit);
    t->offset_ = std::max<int64_t>(0, offset);
    if (!t->reload(error)) return nullptr;
    return t;
}

// rowid comes first in the reading form, which is why fields start at column 1 in reload. OFFSET
// is written only with a LIMIT above 0, and the counting form leaves both out, so total_ covers
// the whole filter.
std::string Table::selectText(bool counting) const {
    std::string sql = counting ? "SELECT count(*) FROM " : "SELECT rowid, * FROM ";
    sql += quotedName(table_);
    if (!where_.empty()) sql += " WHERE " + where_;
    if (counting) return sql;
    sql += " ORDER BY " + (order_.empty() ? std::string("rowid") : order_);
    if (limit_ > 0) sql += " LIMIT " + std::to_string(limit_) + " OFFSET " + std::to_string(offset_);
    return sql;
}

bool Table::reload(std::string& error) {
    sqlite3* db = conn_->db;
    {
        Statement count(db, selectText(true), error);
        if (!count.st) return false;
        total_ = sqlite3_step(count.st) == SQLITE_ROW ? sqlite3_column_int64(count.st, 0) : 0;
    }
    Statement st(db, selectText(false), error);
    // Up to here fields and rows are untouched, so a statement that fails to prepare leaves the
    // earlier rows in place.
    if (!st.st) return false;
    const int n = sqlite3_column_count(st.st);
    fields_.clear();
    for (int i = 1; i < n; ++i) fields_.push_back(fieldOf(sqlite3_column_name(st.st, i), sqlite3_column_decltype(st.st, i)));
    rows_.clear();
    rowids_.clear();
    int rc;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
        rowids_.push_back(sqlite3_column_int64(st.st, 0));
        std::vector<Cell> row;
        for (int i = 1; i < n; ++i) row.push_back(readCell(st.st, i, fields_[static_cast<size_t>(i - 1)]));
        rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    dirty_.assign(rows_.size(), false);
    dirtyCells_.assign(rows_.size(), std::vector<bool>(fields_.size(), false));
    return true;
}

int Table::fieldIndex(const std::string& name) const {
    const std::string u = upper(name);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (upper(fields_[i].name) == u) return static_cast<int>(i);
    return -1;
}

// Marks the cell even when the new value equals the old one; an index out of range is ignored. The
// row flag and the cell flag are set together, which save relies on.
void Table::setCell(size_t row, size_t field, Cell v) {
    if (row >= rows_.size() || field >= fields_.size()) return;
    rows_[row][field] = std::move(v);
    dirty_[row] = true;
    dirtyCells_[row][field] = true;
}

bool Table::save(size_t row, std::string& error) {
    if (row >= rows_.size()) return false;
    // A row with nothing changed counts as saved, and leaving here keeps the SET list below from
    // being empty.
    if (!dirty_[row]) return true;
    std::string sql = "UPDATE " + quotedName(table_) + " SET ";
    std::vector<size_t> changed;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!dirtyCells_[row][i]) continue;
        if (!changed.empty()) sql += ", ";
        sql += quotedName(fields_[i].name) + " = ?";
        changed.push_back(i);
    }
    sql += " WHERE rowid = ?";
    Statement st(conn_->db, sql, error);
    if (!st.st) return false;
    int at = 1;
    // Parameters count from 1 in the order of the SET list: with two changed fields they take 1
    // and 2 and the rowid takes 3.
    for (size_t i : changed) bindValue(st.st, at++, rows_[row][i]);
    sqlite3_bind_int64(st.st, at, rowids_[row]);
    if (sqlite3_step(st.st) != SQLITE_DONE) {
        error = sqlite3_errmsg(conn_->db);
        return false;
    }
    // Cleared only after success, so a failed save can be tried again with the same cells.
    dirty_[row] = false;
    dirtyCells_[row].assign(fields_.size(), false);
    return true;
}

std::optional<size_t> Table::find(const std::string& field, const std::string& op, const Cell& value,
                                  size_t from) const {
    const int fi = fieldIndex(field);
    // op goes into the statement as text, so only these four spellings pass; the field name is
    // taken from fields_ and quoted.
    if (fi < 0 || (op != "=" && op != "LIKE" && op != ">=" && op != ">")) return std::nullopt;
    // The rows' positions in this table's order, numbered by the database; the value bound.
    std::string inner = selectText(false);
    const std::string order = order_.empty() ? std::string("rowid") : order_;
    // row_number starts at 1, and the - 1 makes n match the index into rows_. The inner select
    // carries the filter and the page. The comparison reads what the file holds, so a value set
    // but not saved is not considered.
    std::string sql = "SELECT n FROM (SELECT row_number() OVER (ORDER BY " + order + ") - 1 AS n, q.* FROM (" + inner +
                      ") q) WHERE n >= ? AND " +
                      quotedName(fields_[static_cast<size_t>(fi)].name) + " " + op + " ? ORDER BY n LIMIT 1";
    std::string error;
    Statement st(conn_->db, sql, error);
    if (!st.st) return std::nullopt;
    sqlite3_bind_int64(st.st, 1, static_cast<int64_t>(from));
    bindValue(st.st, 2, op == "LIKE" ? likePattern(value) : value);
    if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
    return static_cast<size_t>(sqlite3_column_int64(st.st, 0));
}

}  // namespace data::sql
