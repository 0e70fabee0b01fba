// A table opened in a new work area for the life of an object, and the field helpers the
// shell's C++ uses on the current area. The previous area is selected again on destruction.
// Both go through Table (table.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/shell/table.h"
#include "runtime/value.h"

namespace app {

class ScopedTable {
public:
    // Opens `file` (an application path) under `alias`, shared or exclusive, with its index
    // files; open() tells whether it worked (a missing file is simply not open).
    ScopedTable(const std::string& file, const char* alias, bool shared,
                const std::vector<std::string>& indexFiles = {});
    ~ScopedTable();
    ScopedTable(const ScopedTable&) = delete;
    ScopedTable& operator=(const ScopedTable&) = delete;
    bool open() const { return open_; }
    // Selects this table's area again.
    void select() const;
    // Closes it now (the previous area comes back at destruction as usual).
    void close();
    // The table while it is open.
    const Table& operator*() const { return table_; }
    const Table* operator->() const { return &table_; }

private:
    int previous_;
    Table table_;
    bool open_ = false;
};

// Fields of the current area by name: nil (or empty text) when there is no such field.
rt::Value fieldValue(std::string_view name);
std::string fieldText(std::string_view name);   // trimmed of trailing blanks
void putField(std::string_view name, rt::Value v);

// Calls a function of the run-time by name.
rt::Value rtCall(std::string_view name, std::initializer_list<rt::Value> args = {});

}  // namespace app
