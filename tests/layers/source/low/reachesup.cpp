// A lower layer reaching up: refused.
#include "source/low/low.h"
#include "source/high/high.h"
