#pragma once
#include "source/low/low.h"
