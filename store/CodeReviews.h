#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

class QSqlQuery;

// What the code review keeps in the records file: one row per review, and each card's state
// after its last review, kept beside the log so that the due cards are read from an index
// instead of a replay of the whole log.

enum class ReviewDirection {
    ShowCode = 0, // "看数字": the code is shown, its words recalled
    ShowWord = 1  // "看记法": the code's first word is shown, the code recalled
};

// A card: a code seen one way. A "看记法" card belongs to the word it shows, so a changed first
// word is a new card; a "看数字" card has no word.
struct ReviewCardKey {
    QString code;
    ReviewDirection direction = ReviewDirection::ShowCode;
    QString word;
    bool operator==(const ReviewCardKey&) const = default;
};

inline size_t qHash(const ReviewCardKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.code, static_cast<int>(key.direction), key.word);
}

// Days are review days (pages/ReviewDay.h).
struct ReviewCardState {
    ReviewCardKey key;
    double stability = 0;
    double difficulty = 0;
    int reviews = 0;
    qint64 firstDay = 0;
    qint64 lastDay = 0;
    qint64 dueDay = 0;
};

// One review, with the card's state after it.
struct CodeReview {
    ReviewCardKey key;
    int grade = 0; // 1 忘了, 2 模糊, 3 记得, 4 秒答
    qint64 answerMs = 0;
    QDateTime when;
    qint64 day = 0;
    double retention = 0; // the target retention that set its interval
    double stability = 0;
    double difficulty = 0;
    int intervalDays = 0;
    qint64 dueDay = 0;
};

// The reviews of a span of time, and how many of them were graded 忘了.
struct ReviewTally {
    int reviews = 0;
    int forgotten = 0;
};

// The review page's settings.
struct ReviewSettings {
    static constexpr int kMaxNewPerDay = 110;
    static constexpr double kMinRetention = 0.70;
    static constexpr double kMaxRetention = 0.97;
    int newPerDay = 20;
    double retention = 0.90;
};

namespace CodeReviews {

// The tables and indexes of the review, for a new file or one brought up to date.
const QList<const char*>& schema();

// Reads a review row of `select reviewColumns() from code_review`.
QString reviewColumns();
CodeReview reviewFrom(const QSqlQuery& query);
QString cardColumns();
ReviewCardState cardFrom(const QSqlQuery& query);

// Binds a review to `insertStatement()`.
QString insertStatement();
void bindReview(QSqlQuery& query, const CodeReview& review);

} // namespace CodeReviews
