// A leaf reaching into a layer: refused.
#include "source/low/low.h"
