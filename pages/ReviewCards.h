#pragma once

#include "store/CodeReviews.h"

#include <QList>
#include <QStringList>

class AdoQuery;

// The cards of the code review, as the code table gives them.

// A code with at least one word: its two cards show the code ("看数字") and its first word
// ("看记法").
struct ReviewCode {
    QString code;
    QStringList words; // trimmed, blanks left out
};

// The codes with words, in code order ("0"–"9", "00"–"99"); rows of the table that hold no such
// code, or no word, give none. Reads without moving the table's current record.
QList<ReviewCode> reviewCodesOf(const AdoQuery& table);

// The card of `code` seen `direction`'s way.
ReviewCardKey cardKeyOf(const ReviewCode& code, ReviewDirection direction);

// What the card shows, and what it asks for.
QString promptOf(const ReviewCode& code, ReviewDirection direction);
QString answerOf(const ReviewCode& code, ReviewDirection direction);
