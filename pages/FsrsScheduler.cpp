/*
 * Schedules a review from a memory state of stability and difficulty: scheduleReview measures
 * recall from the elapsed days, nextState gives the state each of the four grades would lead to,
 * intervalFor turns each stability into whole days, and the intervals are pushed upward by grade
 * before the asked grade's state and interval are returned. Intermediate values are rounded to
 * eight decimals, and the weights are read from p.w by index.
 */
#include "pages/FsrsScheduler.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

// Rounds half-way cases up, as the reference's arithmetic does (std::round would round
// negative halves away from zero).
double roundHalfUp(double value)
{
    const double below = std::floor(value);
    // Example: -2.5 has floor -3 and a fraction of 0.5, so it rounds to -2.
    return value - below >= 0.5 ? below + 1 : below;
}

double roundTo8(double value)
{
    constexpr double kScale = 1e8;
    return roundHalfUp(value * kScale) / kScale;
}

struct Curve {
    double decay;
    double factor;
};

// Chosen so that recall is 90% after `stability` days, whatever the decay.
Curve curveOf(const FsrsParameters& p)
{
    const double decay = -p.w[20];
    return {decay, roundTo8(std::exp(std::log(0.9) / decay) - 1)};
}

double initialStability(const FsrsParameters& p, Grade grade)
{
    // Grades are numbered 1 to 4, so a new memory's stability is w[grade-1], raised to 0.1 at
    // least.
    return std::max(p.w[static_cast<int>(grade) - 1], 0.1);
}

double initialDifficulty(const FsrsParameters& p, Grade grade)
{
    // Again (1) gives w[4] - exp(0) + 1 = w[4]; higher grades subtract exp of growing multiples of
    // w[5].
    return roundTo8(p.w[4] - std::exp((static_cast<int>(grade) - 1) * p.w[5]) + 1);
}

double nextDifficulty(const FsrsParameters& p, double difficulty, Grade grade)
{
    // Grade 3 leaves difficulty as it was before reversion; with a positive w[6], Again and Hard
    // raise it and Easy lowers it.
    const double change = -p.w[6] * (static_cast<int>(grade) - 3);
    // The step shrinks as difficulty nears its ceiling of 10.
    const double damped = difficulty + roundTo8(change * (10 - difficulty) / 9);
    const double reverted =
        roundTo8(p.w[7] * initialDifficulty(p, Grade::Easy) + (1 - p.w[7]) * damped);
    return std::clamp(reverted, 1.0, 10.0);
}

double recallStability(const FsrsParameters& p, const MemoryState& s, double recall, Grade grade)
{
    const double hardPenalty = grade == Grade::Hard ? p.w[15] : 1;
    const double easyBonus = grade == Grade::Easy ? p.w[16] : 1;
    const double growth = std::exp(p.w[8]) * (11 - s.difficulty) * std::pow(s.stability, -p.w[9]) *
                          (std::exp((1 - recall) * p.w[10]) - 1) * hardPenalty * easyBonus;
    return roundTo8(std::clamp(s.stability * (1 + growth), kMinStability, kMaxStability));
}

double forgetStability(const FsrsParameters& p, const MemoryState& s, double recall)
{
    const double afterLapse = roundTo8(std::clamp(p.w[11] * std::pow(s.difficulty, -p.w[12]) *
                                                      (std::pow(s.stability + 1, p.w[13]) - 1) *
                                                      std::exp((1 - recall) * p.w[14]),
                                                  kMinStability, kMaxStability));
    // A lapse never leaves the memory stronger than it was.
    return std::min(std::max(roundTo8(s.stability), kMinStability), afterLapse);
}

MemoryState nextState(const FsrsParameters& p, const MemoryState& before, Grade grade,
                      double recall)
{
    if (before.isNew())
        return {initialStability(p, grade), std::clamp(initialDifficulty(p, grade), 1.0, 10.0)};
    const double stability = grade == Grade::Again ? forgetStability(p, before, recall)
                                                   : recallStability(p, before, recall, grade);
    return {stability, nextDifficulty(p, before.difficulty, grade)};
}

int intervalFor(const FsrsParameters& p, double stability)
{
    const Curve curve = curveOf(p);
    const double modifier =
        roundTo8((std::pow(p.requestRetention, 1 / curve.decay) - 1) / curve.factor);
    // Example: with requestRetention 0.9 the modifier comes out 1, so stability 2.5 rounds to 3
    // days; anything under half a day becomes 1, and maximumInterval caps the result.
    const double days = std::max(1.0, roundHalfUp(stability * modifier));
    return static_cast<int>(std::min(days, static_cast<double>(p.maximumInterval)));
}
} // namespace

double retrievability(double stability, double elapsedDays, const FsrsParameters& parameters)
{
    const Curve curve = curveOf(parameters);
    // Elapsed days equal to stability give 0.9, as curveOf is chosen to; 0 days give 1.
    return roundTo8(std::pow(1 + curve.factor * elapsedDays / stability, curve.decay));
}

Scheduled scheduleReview(const MemoryState& before, Grade grade, int elapsedDays,
                         const FsrsParameters& parameters)
{
    const double recall =
        before.isNew() ? 0 : retrievability(before.stability, elapsedDays, parameters);
    // The four grades' intervals are kept strictly increasing, so each grade's interval
    // depends on the ones below it.
    std::array<MemoryState, 4> states;
    std::array<int, 4> intervals{};
    for (int g = 1; g <= 4; ++g) {
        states[g - 1] = nextState(parameters, before, static_cast<Grade>(g), recall);
        intervals[g - 1] = intervalFor(parameters, states[g - 1].stability);
    }
    // Example: raw intervals 3, 2, 2, 5 become 2, 3, 4, 5: Again is held at Hard's, then each
    // grade gets at least one day more than the one below.
    intervals[0] = std::min(intervals[0], intervals[1]);
    for (int g = 1; g < 4; ++g)
        intervals[g] = std::max(intervals[g], intervals[g - 1] + 1);
    const int index = static_cast<int>(grade) - 1;
    return {states[index], intervals[index]};
}
