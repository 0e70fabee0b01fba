// A browse's rows printed (or previewed) through the report engine in the house style of
// sheetprint.h: IMPRBRW with the browse's own columns, REPMIBRW with every field of the browsed
// table. The record and the row of the browse are kept. Windows only
// (app/reports/screens/browseprint.cpp, which also attaches printBrowse to the report hooks).
#pragma once

#include <string>

#include "app/shell/reporthooks.h"
#include "runtime/value.h"

namespace app::reports {

// IMPRBRW(browse, title, preview, font, size); false when nothing was printed.
bool printBrowse(const rt::Value& browse, const BrowsePrint& how);
// REPMIBRW(browse, name): portrait, titled "Fichero:   " + name.
bool printBrowsedTable(const rt::Value& browse, const std::string& name);

}  // namespace app::reports
