#pragma once

#include <QList>

// Where sounds begin in a recording: a sample louder than the silence level that follows at
// least minimumSilence quiet samples (or starts the recording). The gaps inside a spoken digit
// are far shorter than the gaps between digits, so each digit gives one onset.
QList<qint64> findOnsets(const QList<qint16>& samples, qint64 minimumSilence);
