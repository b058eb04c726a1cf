#pragma once

#include <QDateTime>
#include <QString>

// One finished attempt at a competition discipline, as the records keep it.
struct CompetitionAttempt {
    QDateTime when;
    // The discipline's key, and its settings in a text that tells apart attempts of the
    // trainee's own discipline made with different settings.
    QString discipline;
    QString settings;
    QString question;
    QString answer;
    int memoriseSecondsAllowed = 0;
    qint64 memoriseMsUsed = 0;
    int recallSecondsAllowed = 0;
    qint64 recallMsUsed = 0;
    int score = 0;
    int digitsCorrect = 0;
    // The digits of the question; a perfect recall has them all correct.
    int digits = 0;
    bool newBest = false;

    bool perfect() const { return digits > 0 && digitsCorrect == digits; }
};
