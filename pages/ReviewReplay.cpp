/*
 * Recomputes stability, difficulty and interval for every review in a log, then folds the results
 * into one state per card. replayReviews keeps each card's latest replayed review in a hash, so
 * each card's reviews must come in the order they were made. foldReviews works from the replay
 * rather than from the stored figures, and lists the cards in the order of their first review.
 */
#include "pages/ReviewReplay.h"

#include "pages/FsrsScheduler.h"

#include <QHash>

#include <algorithm>

QList<CodeReview> replayReviews(const QList<CodeReview>& log)
{
    QHash<ReviewCardKey, CodeReview> lastOf;
    QList<CodeReview> replayed;
    replayed.reserve(log.size());
    // The review is taken by value so that its computed fields can be overwritten in the copy that
    // is appended.
    for (CodeReview review : log) {
        const auto previous = lastOf.constFind(review.key);
        MemoryState before;
        int elapsed = 0;
        if (previous != lastOf.cend()) {
            before = {previous->stability, previous->difficulty};
            // The gap in days since the card's previous review, clamped at 0 when a review is
            // dated before the one it follows.
            elapsed = static_cast<int>(std::max<qint64>(0, review.day - previous->day));
        }
        FsrsParameters parameters;
        // Each review is scheduled with the retention it was made with, so its interval replays
        // the same after the setting changes.
        parameters.requestRetention = review.retention;
        const Scheduled scheduled =
            scheduleReview(before, static_cast<Grade>(review.grade), elapsed, parameters);
        review.stability = scheduled.state.stability;
        review.difficulty = scheduled.state.difficulty;
        review.intervalDays = scheduled.intervalDays;
        review.dueDay = review.day + scheduled.intervalDays;
        lastOf.insert(review.key, review);
        replayed.append(review);
    }
    return replayed;
}

QList<ReviewCardState> foldReviews(const QList<CodeReview>& log)
{
    QHash<ReviewCardKey, ReviewCardState> states;
    QList<ReviewCardKey> order;
    for (const CodeReview& review : replayReviews(log)) {
        auto found = states.find(review.key);
        if (found == states.end()) {
            order.append(review.key);
            found = states.insert(review.key, {review.key, 0, 0, 0, review.day, 0, 0});
        }
        found->stability = review.stability;
        found->difficulty = review.difficulty;
        found->reviews += 1;
        found->lastDay = review.day;
        found->dueDay = review.dueDay;
    }
    QList<ReviewCardState> folded;
    folded.reserve(order.size());
    // Follows first-review order rather than the hash's unspecified order.
    for (const ReviewCardKey& key : order)
        folded.append(states.value(key));
    return folded;
}
