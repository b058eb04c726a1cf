/*
 * Reads the folder's records through a fresh RecordsStore, replays the review log with
 * foldReviews, and compares each replayed card with the stored card of the same key, field by
 * field. The Qt Test macros return from this function on the first mismatch and mark the current
 * test failed.
 */
#include "ReviewLog.h"

#include "pages/ReviewReplay.h"
#include "store/RecordsStore.h"

#include <QTest>

#include <algorithm>

void compareStatesWithTheReplayedLog(const QString& folder)
{
    RecordsStore reader(folder);
    const QList<ReviewCardState> folded = foldReviews(reader.codeReviews());
    const QList<ReviewCardState> stored = reader.reviewCards();
    // Comparing sizes first catches stored cards the replay never produced, which the per-key loop
    // below would not notice.
    QCOMPARE(stored.size(), folded.size());
    for (const ReviewCardState& state : folded) {
        const auto same =
            std::find_if(stored.cbegin(), stored.cend(),
                         [&state](const ReviewCardState& card) { return card.key == state.key; });
        QVERIFY2(same != stored.cend(), qPrintable(state.key.code));
        QCOMPARE(same->stability, state.stability);
        QCOMPARE(same->difficulty, state.difficulty);
        QCOMPARE(same->reviews, state.reviews);
        QCOMPARE(same->firstDay, state.firstDay);
        QCOMPARE(same->lastDay, state.lastDay);
        QCOMPARE(same->dueDay, state.dueDay);
    }
}
