// STUB: property bag TPublic (to be written).
#include "runtime/library.h"
namespace rt {
void registerTPublic() {}
}  // namespace rt
