// A company user table NMV<name>.TBL open under "Q" + name for one look-up and closed again
// when the object ends (during a posting it stays open and held until the posting ends); the caller's work area is current again afterwards. A table that is
// missing or cannot be opened leaves the object unopened (its look-ups give 0) and, while a
// posting runs, is reported once per posting.
#pragma once

#include <string>

#include "app/shell/table.h"
#include "runtime/value.h"

namespace app::payroll {

class UserTable {
public:
    explicit UserTable(const std::string& name);
    ~UserTable();
    UserTable(const UserTable&) = delete;
    UserTable& operator=(const UserTable&) = delete;

    bool isOpen() const { return t_.isOpen(); }
    const Table& table() const { return t_; }
    const std::string& alias() const { return alias_; }

    // The key field: the one named, else the table's first.
    std::string keyField(const rt::Value& named) const;
    // Raises "field does not exist" for a field the table lacks.
    void requireField(const std::string& field) const;
    // The bracket row of `sought` current: the row before the first whose key field is not
    // below it, or that row itself when equal (the rows in ascending key order); false when
    // there is none (sought below the first key).
    bool findBracket(const std::string& key, const rt::Value& sought) const;

private:
    AreaKeeper keep_;
    std::string name_, alias_;
    Table t_;
};

}  // namespace app::payroll
