#pragma once

#include <QString>

// Checks, over a store of its own on the folder's records, that each card's stored state and
// review count are those a replay of the review log from scratch gives; fails the test where not.
void compareStatesWithTheReplayedLog(const QString& folder);
