#pragma once

#include "store/CodeReviews.h"

#include <QList>

// A card's state is the fold of its review log: replaying the log from nothing with each
// review's grade, day and target retention gives every state the log holds.

// The log with each review's state and interval worked out anew, in the log's order.
QList<CodeReview> replayReviews(const QList<CodeReview>& log);

// Each card's state after the last of its reviews in the log.
QList<ReviewCardState> foldReviews(const QList<CodeReview>& log);
