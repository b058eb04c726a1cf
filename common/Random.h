#pragma once

#include <cstdint>

// The one process-wide random generator.

// Seeds the generator; the window does it once at start-up, tests with a fixed seed.
void Randomize(std::uint32_t seed);

// A seed from the low 32 bits of the high-resolution clock.
std::uint32_t clockSeed();

// An integer from 0 to n-1, each equally likely; 0 when n is less than 1.
int Random(int n);
