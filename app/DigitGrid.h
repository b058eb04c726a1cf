#pragma once

#include "pages/DigitCursor.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

// A page of digits in rows with row numbers, painted by hand, row by row, only where it is
// exposed: the memorising view with its stepping highlight, the recall grid of the same shape
// with its cursor, and the marked result. It is as large as its rows; a scroll area around it
// shows as many as fit and follows the highlight through cursorMoved().
class DigitGrid : public QWidget {
    Q_OBJECT

public:
    enum class Mode {
        Empty,    // no digits
        Memorise, // the question with the highlighted group
        Recall,   // the answer being written, with the cursor
        Result,   // the answer marked against the question, with each row's points
    };

    // How the result marks a cell.
    enum class CellMark { Right, Wrong, Blank };

    explicit DigitGrid(QWidget* parent = nullptr);

    // The large, clear, monospaced face the digits are drawn in.
    static QFont digitFont();

    void showQuestion(const QString& digits, int rowLength, int groupSize, int rowsPerPage);
    // The same shape, empty; the question is kept for the result. The recall takes only the
    // characters of `alphabet`, the discipline's digits ("01" for binary); a key or a pasted
    // character outside it writes nothing.
    void startRecall(const QString& alphabet = QStringLiteral("0123456789"));
    void showResult(const QList<int>& rowPoints);
    // In the result, outlines the cell of the first mistake (spoken numbers score up to it)
    // and brings it into view; -1 for none.
    void markFirstMistake(int index);
    int firstMistakeMarked() const { return m_firstMistake; }
    void clear();

    Mode mode() const { return m_mode; }
    QString question() const { return m_question; }
    // One character per cell: a digit, or a space for a blank cell.
    QString answer() const { return m_answer; }
    const DigitShape& shape() const { return m_shape; }
    int rowCount() const { return m_shape.rows(); }
    // The first digit and the length of the highlighted group; in the recall grid, the cell
    // under the cursor.
    int cursor() const { return m_cursor; }
    int highlightLength() const;
    CellMark markOf(int index) const;
    // The points of each row, shown at its end in the result.
    const QList<int>& rowPoints() const { return m_rowPoints; }

    // A row as a screen reader reads it: its digits, a blank cell as "空".
    QString rowText(int row) const;
    QRect rowRect(int row) const;
    QRect cellRect(int index) const;

    void moveHighlight(CursorMove move);
    void moveHighlightTo(int index);
    // Recall grid editing, as the keys do it.
    void typeDigit(QChar digit);
    void clearPreviousCell();
    void clearCurrentCell();
    // Fills cells from the cursor with the recall's digits in `text`, skipping every other
    // character.
    void pasteDigits(const QString& text);

    QSize sizeHint() const override;
    // The highlight, as the place of the keyboard focus: when Tab takes the focus on from the
    // grid, the scroll area around it keeps this in view rather than the grid's middle.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The highlight moved to `area`, in the grid's coordinates.
    void cursorMoved(const QRect& area);
    void answerEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setShape(const DigitShape& shape);
    void measure();
    void setCell(int index, QChar value);
    bool writable(QChar character) const;
    QRect highlightRect() const;
    void announceHighlight();
    void announceRowText(int row);
    bool handleRecallKey(QKeyEvent* event);
    void paintRow(QPainter& painter, int row, const QRect& exposed);
    void paintCell(QPainter& painter, int index, const QRect& cell, bool highlighted);
    void paintMarkedCell(QPainter& painter, int index, const QRect& cell);
    void paintDigit(QPainter& painter, const QRect& cell, QChar digit);

    Mode m_mode = Mode::Empty;
    QString m_question;
    QString m_answer;
    QString m_alphabet;
    DigitShape m_shape;
    QList<int> m_rowPoints;
    int m_firstMistake = -1;
    int m_cursor = 0;

    QFont m_markFont;
    QSize m_cell;
    int m_numberWidth = 0;
    int m_pointsWidth = 0;
    int m_digitX = 0;
    int m_baseline = 0;
    int m_markX = 0;
    int m_markBaseline = 0;
    // The ten digits as texts, so that painting a cell allocates nothing.
    std::array<QString, 10> m_digitTexts;
};
