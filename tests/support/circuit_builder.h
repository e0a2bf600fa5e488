#pragma once
// Circuits for tests and benchmarks, built with the placement and wiring
// functions the editor uses.
#include "model/tables.h"
