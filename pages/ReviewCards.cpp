/*
 * Gathers the reviewable codes from the code table and describes each code's card in either
 * direction. reviewCodesOf keeps each code's trimmed, non-blank words from its first row, and
 * lists only codes in allCodes() that have at least one word. cardKeyOf, promptOf and answerOf
 * then use the first word for the ShowWord card, which that rule keeps present.
 */
#include "pages/ReviewCards.h"

#include "common/TrimText.h"
#include "pages/CodeCells.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"

#include <QHash>

QList<ReviewCode> reviewCodesOf(const AdoQuery& table)
{
    QHash<QString, QStringList> wordsByCode;
    // An inactive table yields no codes at all.
    if (table.active()) {
        const int records = table.recordCount();
        for (int row = 0; row < records; ++row) {
            const QString code = trimText(table.value(row, CodeTable::Code));
            // The first row of a code is the one its lookups find.
            if (wordsByCode.contains(code))
                continue;
            QStringList words;
            // Blank words are skipped, so a row holding "", "sun", "" gives just ["sun"].
            for (int position = CodeTable::Word1; position < CodeTable::FieldCount; ++position) {
                const QString word = trimText(table.value(row, position));
                if (!word.isEmpty())
                    words.append(word);
            }
            wordsByCode.insert(code, words);
        }
    }
    QList<ReviewCode> codes;
    // Iterating allCodes() rather than the hash gives code order and drops stored codes outside
    // that list.
    for (const QString& code : allCodes()) {
        const QStringList words = wordsByCode.value(code);
        if (!words.isEmpty())
            codes.append({code, words});
    }
    return codes;
}

ReviewCardKey cardKeyOf(const ReviewCode& code, ReviewDirection direction)
{
    // The first word is part of the ShowWord key, so after that word changes the card's key finds
    // no stored state. ShowCode keys carry an empty word.
    return {code.code, direction,
            direction == ReviewDirection::ShowWord ? code.words.constFirst() : QString()};
}

QString promptOf(const ReviewCode& code, ReviewDirection direction)
{
    return direction == ReviewDirection::ShowCode ? code.code : code.words.constFirst();
}

QString answerOf(const ReviewCode& code, ReviewDirection direction)
{
    // Words ["sun", "son"] give the answer "sun son".
    return direction == ReviewDirection::ShowCode ? code.words.join(QLatin1Char(' ')) : code.code;
}
