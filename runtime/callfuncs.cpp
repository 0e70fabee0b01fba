// STUB: call-stack and evaluation functions (to be written).
#include "runtime/library.h"
namespace rt {
void registerCallFunctions() {}
}  // namespace rt
