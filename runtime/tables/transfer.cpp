// Copying rows between tables and text files.
#include "runtime/runtime.h"
#include "runtime/tables/tablefuncs.h"

namespace rt::tables {

void registerTransferFunctions() {}

}  // namespace rt::tables
