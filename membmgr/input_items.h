#pragma once
// Moved to the shared library.
#include "lib/input_items.h"
