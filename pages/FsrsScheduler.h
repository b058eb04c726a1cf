#pragma once

#include <array>

// The review scheduler: FSRS-6 over whole days, without short-term learning steps and without
// interval fuzz, computed as the reference scheduler computes it (its roundings included), so
// that the same log gives the same intervals.

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct FsrsParameters {
    // The 21 published default weights of FSRS-6.
    std::array<double, 21> w{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                             0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                             1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    double requestRetention = 0.9;
    int maximumInterval = 36500;
};

// A card's memory; both zero for a card never reviewed.
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
    bool isNew() const { return stability == 0 && difficulty == 0; }
};

struct Scheduled {
    MemoryState state;
    int intervalDays = 0;
};

// The memory after grading a card `elapsedDays` whole days after its previous review (any
// number for a new card), and the days until it is due again.
Scheduled scheduleReview(const MemoryState& before, Grade grade, int elapsedDays,
                         const FsrsParameters& parameters = {});

// The probability of recall `elapsedDays` after a review that left `stability`.
double retrievability(double stability, double elapsedDays, const FsrsParameters& parameters = {});
