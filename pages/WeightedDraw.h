#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The draw that has the trainee practise slow codes more: each of the 110 codes comes with a
// chance in proportion to its median reveal time, and a code never revealed weighs as much as
// the slowest one. With no code revealed at all, the 110 codes are equally likely.

// Whole-number weights in grid order (allCodes()), the slowest 1,000,000 and none below 1, so
// that their sum fits Random()'s range whatever the times are.
QList<int> drawWeights(const QHash<QString, double>& medianByCode);

// One code drawn through the program's one generator (Random()), each with a chance in proportion
// to its weight in drawWeights()'s order.
QString codeDrawnByWeights(const QList<int>& weights);

// One code drawn by its weight: codeDrawnByWeights(drawWeights(medianByCode)).
QString weightedRandomCode(const QHash<QString, double>& medianByCode);
