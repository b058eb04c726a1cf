/*
 * Turns each code's recent answer times into a table model over a fixed grid of codes. setTimings
 * keeps, for each code that has a grid cell and a recent median, that median and its reveal count,
 * and fits one colour scale to all the medians it kept. data finds the code at each grid position
 * and looks it up in that map to give the cell's text, tint, spoken text and tooltip. Codes not
 * found are shown grey, as never revealed. The tooltip's words come from m_wordsOf when it is set.
 */
#include "app/CodeTimingModel.h"

#include "pages/CodeCells.h"
#include "pages/RevealMedian.h"
#include "store/RecordsStore.h"

#include <QColor>

#include <cmath>

// Shows one decimal below 99.95 seconds and none from there on: 1234 ms gives "1.2", while 99950
// ms gives "100" rather than "100.0".
QString secondsText(double milliseconds)
{
    const double seconds = milliseconds / 1000;
    return QString::number(seconds, 'f', seconds < 99.95 ? 1 : 0);
}

QString directionName(CodeTimingModel::Direction direction)
{
    return direction == CodeTimingModel::Direction::CodeToWords ? CodeTimingModel::tr("看数字")
                                                                : CodeTimingModel::tr("看记法");
}

CodeTimingModel::CodeTimingModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CodeTimingModel::setTimings(const QList<CodeTiming>& timings, Direction direction)
{
    // The whole grid is reset at once, so views read every cell again; a code skipped below shows
    // as never revealed.
    beginResetModel();
    m_direction = direction;
    m_cells.clear();
    QList<double> medians;
    for (const CodeTiming& timing : timings) {
        const std::optional<double> median = medianOfRecent(timing.lastMilliseconds);
        // A code with no median, or with no cell in the grid, gets no cell and does not widen the
        // scale.
        if (!median || !cellOf(timing.code))
            continue;
        medians.append(*median);
        m_cells.insert(timing.code, Cell{*median, timing.reveals});
    }
    // The scale is fitted only to the medians kept, so each tint is relative to this set of
    // timings.
    m_scale = robustRange(medians);
    endResetModel();
}

int CodeTimingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCodeGridRows;
}

int CodeTimingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCodeGridColumns;
}

QColor CodeTimingModel::neverRevealedColour()
{
    return QColor(0xd8, 0xd8, 0xd8);
}

// Light tints from green to red, so that black text stays readable on every one of them.
QColor CodeTimingModel::colourOf(double medianMs) const
{
    const double slowness = scalePosition(medianMs, m_scale);
    // The hue runs from 120 (green) down to 0 (red): a slowness of 0 gives 120, and 0.5 gives 60.
    return QColor::fromHsv(static_cast<int>(std::lround(120 * (1 - slowness))), 110, 250);
}

QVariant CodeTimingModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QString code = codeAt(index.row(), index.column());
    const auto found = m_cells.constFind(code);
    const bool revealed = found != m_cells.cend();
    switch (role) {
    case Qt::DisplayRole:
        return code + QLatin1Char('\n') +
               (revealed ? secondsText(found->medianMs) : QStringLiteral("—"));
    case Qt::AccessibleTextRole:
        return revealed ? tr("%1 %2秒").arg(code, secondsText(found->medianMs))
                        : tr("%1 未练过").arg(code);
    case Qt::BackgroundRole:
        return revealed ? colourOf(found->medianMs) : neverRevealedColour();
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole: {
        QStringList words = m_wordsOf ? m_wordsOf(code) : QStringList();
        // Blank words are dropped, so a code whose words are all blank reads as having none.
        words.removeAll(QString());
        const QString wordLine =
            words.isEmpty() ? tr("码表里没有记法") : words.join(QLatin1Char(' '));
        const QString revealLine = revealed
                                       ? tr("%1查看答案 %2 次，最近五次用时的中位数 %3 秒")
                                             .arg(directionName(m_direction))
                                             .arg(found->reveals)
                                             .arg(secondsText(found->medianMs))
                                       : tr("%1还没有查看过答案").arg(directionName(m_direction));
        return code + QStringLiteral("：") + wordLine + QLatin1Char('\n') + revealLine;
    }
    default:
        return {};
    }
}

QVariant CodeTimingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows by their tens, columns by their units, for a screen reader's table navigation.
    if (orientation == Qt::Vertical)
        return section == 0 ? tr("一位") : QString::number(section - 1) + QStringLiteral("x");
    return QString::number(section);
}
