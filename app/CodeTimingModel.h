#pragma once

#include "pages/ColourScale.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

struct CodeTiming;

// The 110 codes as a grid (pages/CodeCells.h), each cell the code and the median of its last reveal
// times in one direction of the drill, coloured from fast to slow over the bulk of the codes
// (pages/ColourScale.h), grey when never revealed. A screen reader reads a cell as "37 1.4秒".
class CodeTimingModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The two halves of the element drill: a code shown and its words recalled ("看数字"), or a
    // word shown and its code recalled ("看记法").
    enum class Direction { CodeToWords, WordToCode };

    // The words stored for a code, for the tooltips; asked only when a tooltip is shown.
    using WordsOfCode = std::function<QStringList(const QString& code)>;

    explicit CodeTimingModel(QObject* parent = nullptr);

    void setWordsOfCode(WordsOfCode wordsOf) { m_wordsOf = std::move(wordsOf); }
    void setTimings(const QList<CodeTiming>& timings, Direction direction);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The colour of a never revealed code.
    static QColor neverRevealedColour();

private:
    struct Cell {
        double medianMs = 0;
        int reveals = 0;
    };

    QColor colourOf(double medianMs) const;

    QHash<QString, Cell> m_cells;
    ScaleRange m_scale;
    Direction m_direction = Direction::CodeToWords;
    WordsOfCode m_wordsOf;
};

// A reveal time as the statistics write it: seconds with one decimal, whole seconds from 100 on.
QString secondsText(double milliseconds);

// The direction as the page names it: "看数字" or "看记法".
QString directionName(CodeTimingModel::Direction direction);
