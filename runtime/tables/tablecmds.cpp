// The functions behind the table commands scripts use.
#include "runtime/runtime.h"
#include "runtime/tables/tablefuncs.h"

namespace rt::tables {

void registerCommandFunctions() {}

}  // namespace rt::tables
