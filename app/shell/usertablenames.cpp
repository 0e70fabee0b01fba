/*
 * Turns a table code into its data file's path: userTableFile wraps userTableBase, so ab1 gives
 * G_CAMINO + NMVAB1.TBL.
 */
#include "app/shell/usertablenames.h"

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "runtime/symbols.h"

namespace app {

std::string userTableBase(std::string_view code) { return "NMV" + rt::upperName(std::string(code)); }

std::string userTableFile(std::string_view code) { return pub::G_CAMINO.text() + userTableBase(code) + ".TBL"; }

}  // namespace app
