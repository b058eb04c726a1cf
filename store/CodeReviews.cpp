/*
 * Describes the review records in SQL: a log table with one row per review and a card table
 * holding each card's latest state, which a trigger updates on every insert into the log. The
 * column lists are paired with readers that take values by position, and the insert text is paired
 * with a binder that fills its placeholders in the same order. Changing a column's place in one of
 * these lists means changing it in its partner too.
 */
#include "store/CodeReviews.h"

#include <QSqlQuery>
#include <QVariant>

namespace CodeReviews {

// Tables come before the index and trigger that name them, so callers must run the statements in
// list order. The list is a function-local static, built on the first call and shared afterwards.
const QList<const char*>& schema()
{
    // The trigger's upsert never touches first_day, so it keeps the day of the card's first
    // review. For example, a first review on day 10 gives reviews 1, first_day 10 and last_day 10;
    // a second review on day 12 gives reviews 2, first_day 10 and last_day 12.
    static const QList<const char*> statements{
        "create table code_review (id integer primary key, code text not null,"
        " direction integer not null, word text not null, grade integer not null,"
        " ms integer not null, at integer not null, day integer not null,"
        " retention real not null, stability real not null, difficulty real not null, "
        "interval_days integer not null,"
        " due_day integer not null)",
        // The retention of the last days counts the reviews of a span of time.
        "create index code_review_by_time on code_review (at, grade)",
        "create table review_card (code text not null, direction integer not null,"
        " word text not null, stability real not null, difficulty real not null,"
        " reviews integer not null, first_day integer not null, last_day integer not null,"
        " due_day integer not null, primary key (code, direction, word)) without rowid",
        "create index review_card_by_due on review_card (due_day)",
        // Each card's state is the last of its log, kept in the same statement as the review.
        "create trigger code_review_folded after insert on code_review begin"
        " insert into review_card (code, direction, word, stability, difficulty, reviews,"
        " first_day, last_day, due_day) values (new.code, new.direction, new.word,"
        " new.stability, new.difficulty, 1, new.day, new.day, new.due_day)"
        " on conflict (code, direction, word) do update set stability = excluded.stability,"
        " difficulty = excluded.difficulty, reviews = reviews + 1, last_day = excluded.last_day,"
        " due_day = excluded.due_day; end",
    };
    return statements;
}

// Positions 0 to 11 of this list are the indexes that reviewFrom reads and the order of the values
// that bindReview binds.
QString reviewColumns()
{
    return QStringLiteral("code, direction, word, grade, ms, at, day, retention, stability,"
                          " difficulty, interval_days, due_day");
}

CodeReview reviewFrom(const QSqlQuery& query)
{
    CodeReview review;
    // The stored direction integer is cast back to ReviewDirection, reversing the cast in
    // bindReview.
    review.key = {query.value(0).toString(), static_cast<ReviewDirection>(query.value(1).toInt()),
                  query.value(2).toString()};
    review.grade = query.value(3).toInt();
    review.answerMs = query.value(4).toLongLong();
    // The at column holds milliseconds since the epoch, as bindReview writes it, and is read back
    // as UTC.
    review.when = QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong(), Qt::UTC);
    review.day = query.value(6).toLongLong();
    review.retention = query.value(7).toDouble();
    review.stability = query.value(8).toDouble();
    review.difficulty = query.value(9).toDouble();
    review.intervalDays = query.value(10).toInt();
    review.dueDay = query.value(11).toLongLong();
    return review;
}

// Positions 0 to 8 of this list are the indexes that cardFrom reads.
QString cardColumns()
{
    return QStringLiteral(
        "code, direction, word, stability, difficulty, reviews, first_day, last_day, due_day");
}

ReviewCardState cardFrom(const QSqlQuery& query)
{
    ReviewCardState card;
    card.key = {query.value(0).toString(), static_cast<ReviewDirection>(query.value(1).toInt()),
                query.value(2).toString()};
    card.stability = query.value(3).toDouble();
    card.difficulty = query.value(4).toDouble();
    card.reviews = query.value(5).toInt();
    card.firstDay = query.value(6).toLongLong();
    card.lastDay = query.value(7).toLongLong();
    card.dueDay = query.value(8).toLongLong();
    return card;
}

// Twelve placeholders, one for each column of reviewColumns.
QString insertStatement()
{
    return QStringLiteral("insert into code_review (") + reviewColumns() +
           QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void bindReview(QSqlQuery& query, const CodeReview& review)
{
    // A card without a word keeps an empty text, never a null.
    const QString word = review.key.word.isNull() ? QStringLiteral("") : review.key.word;
    // Both tables declare word not null, so a null would make the insert, and the trigger's upsert
    // into review_card, fail. The values follow the order of reviewColumns.
    const QVariantList values{review.key.code,
                              static_cast<int>(review.key.direction),
                              word,
                              review.grade,
                              review.answerMs,
                              review.when.toMSecsSinceEpoch(),
                              review.day,
                              review.retention,
                              review.stability,
                              review.difficulty,
                              review.intervalDays,
                              review.dueDay};
    // Binding is by position, so value i fills placeholder i of insertStatement.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
}

} // namespace CodeReviews
