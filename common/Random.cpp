/*
 * Keeps one default-seeded mt19937 in a function-local static, so draws made before Randomize
 * still follow a fixed sequence.
 */
#include "common/Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& generator()
{
    static std::mt19937 instance;
    return instance;
}
} // namespace

void Randomize(std::uint32_t seed)
{
    generator().seed(seed);
}

std::uint32_t clockSeed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

int Random(int n)
{
    if (n < 1)
        return 0;
    // For n = 6, a draw lies in 0..5.
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}
