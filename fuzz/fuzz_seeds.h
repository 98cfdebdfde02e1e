#pragma once

#include <cstdint>
#include <vector>

// Each fuzz target defines this: inputs made by our own writers to start from.
std::vector<std::vector<uint8_t>> qbFuzzSeeds();
