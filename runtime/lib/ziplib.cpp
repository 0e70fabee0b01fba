#include "runtime/library.h"
namespace rt { void registerZipFunctions() {} }
