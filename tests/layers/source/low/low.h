#pragma once
#include "source/leaf/leaf.h"
