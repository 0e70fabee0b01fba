// Stand-in until the run-time sources land.
#include "runtime/placeholder.h"

namespace rt {

const char* placeholderGreeting() { return "nomina placeholder"; }

}  // namespace rt
