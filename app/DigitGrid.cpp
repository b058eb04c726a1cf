/*
 * Paints a grid of digits in rows and moves a highlight over it in four modes: Empty; Memorise,
 * which shows the question; Recall, where digits are typed into the answer; and Result, where each
 * answer cell is marked against the question. For one attempt showQuestion, startRecall and
 * showResult come in that order, and clear goes back to Empty; each sets the mode and the strings
 * that painting reads. DigitShape carries the count, row length, group size and rows per page, and
 * moveCursor, groupStart and groupLength turn it into cursor steps and highlight spans. Every
 * highlight change emits cursorMoved with its rectangle, and while a screen reader is active the
 * affected row is announced.
 */
#include "app/DigitGrid.h"

#include "app/DigitGridAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

constexpr int kDigitPixels = 18;
constexpr int kMarkPixels = 10;
constexpr int kCellPadding = 2;
// Added to the digits' cap height to give each row's height; see measure.
constexpr int kRowPadding = 12;
constexpr int kColumnGap = 8;
constexpr int kPointsMargin = 4;
// A blank answer cell; any character that is not a digit counts as blank when painted and marked.
const QChar kBlank = QLatin1Char(' ');
// Wrong and blank cells of the result.
const QColor kWrongFill(255, 214, 214);
const QColor kWrongText(190, 0, 0);
const QColor kBlankFill(225, 225, 225);
const QColor kBlankText(120, 120, 120);
// The first mistake, where spoken numbers stop scoring.
const QColor kFirstMistakeOutline(200, 0, 0);

// Only ASCII 0 to 9, not QChar::isDigit's digits of other scripts, so digitValue always indexes
// m_digitTexts within 0 to 9.
bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

// Maps navigation keys to cursor moves; a key with no move goes on to recall typing or to the base
// widget.
std::optional<CursorMove> moveOfKey(int key, DigitGrid::Mode mode)
{
    switch (key) {
    case Qt::Key_Right:
        return CursorMove::NextGroup;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the recall grid Space is no digit; the highlight steps only where digits are read.
        if (mode != DigitGrid::Mode::Memorise)
            return std::nullopt;
        return CursorMove::NextGroup;
    case Qt::Key_Left:
        return CursorMove::PreviousGroup;
    case Qt::Key_Down:
        return CursorMove::RowDown;
    case Qt::Key_Up:
        return CursorMove::RowUp;
    case Qt::Key_PageDown:
        return CursorMove::PageDown;
    case Qt::Key_PageUp:
        return CursorMove::PageUp;
    case Qt::Key_Home:
        return CursorMove::RowStart;
    case Qt::Key_End:
        return CursorMove::RowEnd;
    default:
        return std::nullopt;
    }
}

} // namespace

DigitGrid::DigitGrid(QWidget* parent)
    : QWidget(parent)
{
    installDigitGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Every exposed pixel is painted, so nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(digitFont());
    // Digit strings made once, so painting indexes them by digitValue.
    for (int digit = 0; digit < 10; ++digit)
        m_digitTexts[digit] = QString(QChar(u'0' + digit));
    // Must come before setShape, which resizes to sizeHint and so needs the cell sizes.
    measure();
    setShape({});
}

QFont DigitGrid::digitFont()
{
    QFont font;
    // A monospaced face that has the CJK glyphs too, so no fallback changes the widths.
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Consolas"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kDigitPixels);
    return font;
}

// The cells hold a digit and, in the result, the right digit small beside a wrong one; the rows
// are as tall as a digit with room around it, not as the face's CJK line spacing.
void DigitGrid::measure()
{
    const QFontMetrics digits(font());
    m_markFont = font();
    m_markFont.setPixelSize(kMarkPixels);
    const QFontMetrics marks(m_markFont);
    const int digitWidth = digits.horizontalAdvance(QLatin1Char('0'));
    const int markWidth = marks.horizontalAdvance(QLatin1Char('0'));
    const int capHeight = int(digits.capHeight());
    // Wide enough for a digit and a small mark beside it: a 10 px digit, a 6 px mark and 2 px
    // padding make an 18 px cell.
    m_cell = QSize(digitWidth + markWidth + kCellPadding, capHeight + kRowPadding);
    // The digit is centred across the cell, and the baseline centres the cap height down it.
    m_digitX = (m_cell.width() - digitWidth) / 2;
    m_baseline = (m_cell.height() + capHeight) / 2;
    m_markX = 1 + digitWidth;
    m_markBaseline = m_cell.height() - 3;
    // Row numbers of up to four digits, points of up to two.
    m_numberWidth = markWidth * 4 + kColumnGap;
    m_pointsWidth = digitWidth * 2 + kColumnGap + kPointsMargin;
}

QSize DigitGrid::sizeHint() const
{
    // An empty grid takes no room.
    if (m_shape.digits == 0)
        return {0, 0};
    return {m_numberWidth + m_shape.rowLength * m_cell.width() + m_pointsWidth,
            m_shape.rows() * m_cell.height()};
}

QVariant DigitGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input method popups are placed at the highlight rather than at the widget's corner.
    if (query == Qt::ImCursorRectangle && m_shape.digits > 0)
        return highlightRect();
    return QWidget::inputMethodQuery(query);
}

void DigitGrid::setShape(const DigitShape& shape)
{
    m_shape = shape;
    // The cursor returns to the first digit whenever the shape changes.
    m_cursor = 0;
    updateGeometry();
    // Resized to its hint at once rather than waiting for a layout pass.
    resize(sizeHint());
    update();
    if (QAccessible::isActive()) {
        // Tells a screen reader that the rows have changed as a whole.
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
}

void DigitGrid::showQuestion(const QString& digits, int rowLength, int groupSize, int rowsPerPage)
{
    m_mode = Mode::Memorise;
    m_question = digits;
    m_answer.clear();
    m_rowPoints.clear();
    m_firstMistake = -1;
    // A row length of at least 1, since the row arithmetic divides by it.
    setShape({int(digits.size()), std::max(rowLength, 1), groupSize, rowsPerPage});
    emit cursorMoved(highlightRect());
}

void DigitGrid::startRecall(const QString& alphabet)
{
    m_mode = Mode::Recall;
    m_alphabet = alphabet;
    // One blank per question digit, so every index of the question has an answer cell.
    m_answer = QString(m_question.size(), kBlank);
    DigitShape shape = m_shape;
    // Recall steps one cell at a time, whatever group size memorising used.
    shape.groupSize = 1;
    setShape(shape);
    emit cursorMoved(highlightRect());
}

void DigitGrid::showResult(const QList<int>& rowPoints)
{
    m_mode = Mode::Result;
    m_rowPoints = rowPoints;
    // The highlight is not painted in Result; the cursor and the signal only bring the view back
    // to the first row.
    m_cursor = 0;
    update();
    emit cursorMoved(highlightRect());
}

void DigitGrid::markFirstMistake(int index)
{
    // An index outside the digits, such as -1, leaves no mark and emits nothing.
    m_firstMistake = index >= 0 && index < m_shape.digits ? index : -1;
    if (m_firstMistake < 0)
        return;
    update(cellRect(m_firstMistake));
    emit cursorMoved(cellRect(m_firstMistake));
}

void DigitGrid::clear()
{
    m_mode = Mode::Empty;
    m_question.clear();
    m_answer.clear();
    m_rowPoints.clear();
    m_firstMistake = -1;
    setShape({});
}

int DigitGrid::highlightLength() const
{
    return m_shape.digits > 0 ? groupLength(m_shape, m_cursor) : 0;
}

QString DigitGrid::rowText(int row) const
{
    if (row < 0 || row >= rowCount() || m_mode == Mode::Empty)
        return {};
    const QString& cells = m_mode == Mode::Memorise ? m_question : m_answer;
    QString text = cells.mid(qsizetype(row) * m_shape.rowLength, m_shape.rowLength);
    text.replace(kBlank, QStringLiteral("空"));
    return text;
}

QRect DigitGrid::rowRect(int row) const
{
    return {0, row * m_cell.height(), width(), m_cell.height()};
}

QRect DigitGrid::cellRect(int index) const
{
    // With rows of 20, index 43 is row 2 and column 3, drawn three cells right of the row numbers.
    const int row = index / std::max(m_shape.rowLength, 1);
    const int column = index % std::max(m_shape.rowLength, 1);
    return {m_numberWidth + column * m_cell.width(), row * m_cell.height(), m_cell.width(),
            m_cell.height()};
}

QRect DigitGrid::highlightRect() const
{
    const QRect first = cellRect(m_cursor);
    // From the cursor through the group's last cell, and at least one cell even when the grid is
    // empty.
    return first.united(cellRect(m_cursor + std::max(highlightLength(), 1) - 1));
}

void DigitGrid::moveHighlight(CursorMove move)
{
    moveHighlightTo(moveCursor(m_shape, m_cursor, move));
}

void DigitGrid::moveHighlightTo(int index)
{
    if (m_shape.digits == 0)
        return;
    // Clamped into the digits and moved to its group's start, so the cursor is always at a group
    // start.
    const int target = groupStart(m_shape, std::clamp(index, 0, m_shape.digits - 1));
    // An unchanged cursor repaints, signals and announces nothing.
    if (target == m_cursor)
        return;
    // The old area is repainted before the cursor moves, so both the old and the new highlight are
    // redrawn.
    update(highlightRect());
    m_cursor = target;
    const QRect area = highlightRect();
    update(area);
    emit cursorMoved(area);
    announceHighlight();
}

void DigitGrid::setCell(int index, QChar value)
{
    // Callers give an index within the answer, whose size startRecall sets.
    m_answer[index] = value;
    update(cellRect(index));
}

bool DigitGrid::writable(QChar character) const
{
    // A character must be an ASCII digit and also in the discipline's alphabet.
    return isDigit(character) && m_alphabet.contains(character);
}

void DigitGrid::typeDigit(QChar digit)
{
    if (m_mode != Mode::Recall || !writable(digit) || m_shape.digits == 0)
        return;
    // Writes at the cursor, announces the row and steps one cell on.
    setCell(m_cursor, digit);
    announceRowText(m_cursor / m_shape.rowLength);
    moveHighlight(CursorMove::NextGroup);
    emit answerEdited();
}

void DigitGrid::clearPreviousCell()
{
    // Backspace clears the cell before the cursor and moves onto it; at the first cell it does
    // nothing.
    if (m_mode != Mode::Recall || m_cursor == 0)
        return;
    setCell(m_cursor - 1, kBlank);
    announceRowText((m_cursor - 1) / m_shape.rowLength);
    moveHighlightTo(m_cursor - 1);
    emit answerEdited();
}

void DigitGrid::clearCurrentCell()
{
    if (m_mode != Mode::Recall || m_shape.digits == 0)
        return;
    // Delete clears the cell under the cursor and leaves the cursor where it is.
    setCell(m_cursor, kBlank);
    announceRowText(m_cursor / m_shape.rowLength);
    emit answerEdited();
}

void DigitGrid::pasteDigits(const QString& text)
{
    if (m_mode != Mode::Recall || m_shape.digits == 0)
        return;
    int index = m_cursor;
    // Writable characters fill cells from the cursor on; others such as separators are skipped,
    // and filling stops at the last cell: "12-34" at cursor 0 fills four cells.
    for (QChar character : text) {
        if (index >= m_shape.digits)
            break;
        if (writable(character))
            setCell(index++, character);
    }
    // Nothing written means no announcement, no move and no edit signal.
    if (index == m_cursor)
        return;
    // Each row touched, from the cursor's row to the last cell written, is announced.
    for (int row = m_cursor / m_shape.rowLength; row <= (index - 1) / m_shape.rowLength; ++row)
        announceRowText(row);
    // In the "12-34" case the cursor moves on to index 4.
    moveHighlightTo(index);
    emit answerEdited();
}

void DigitGrid::announceHighlight()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* row = digitGridRow(this, m_cursor / m_shape.rowLength);
    if (!row)
        return;
    const int column = m_cursor % m_shape.rowLength;
    // Focus goes to the row holding the highlight, and the selection spans the highlighted group's
    // columns.
    QAccessibleEvent focus(row, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleTextSelectionEvent selection(row, column, column + highlightLength());
    QAccessible::updateAccessibility(&selection);
}

void DigitGrid::announceRowText(int row)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* rowInterface = digitGridRow(this, row)) {
        QAccessibleEvent changed(rowInterface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void DigitGrid::keyPressEvent(QKeyEvent* event)
{
    // Navigation keys without Ctrl or Alt move the highlight in every mode but Empty, before
    // recall editing sees them.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (m_mode != Mode::Empty && plain) {
        if (const std::optional<CursorMove> move = moveOfKey(event->key(), m_mode)) {
            moveHighlight(*move);
            return;
        }
    }
    if (m_mode == Mode::Recall && handleRecallKey(event))
        return;
    QWidget::keyPressEvent(event);
}

bool DigitGrid::handleRecallKey(QKeyEvent* event)
{
    // Checked before the key switch, so the platform's paste shortcut reaches pasteDigits.
    if (event->matches(QKeySequence::Paste)) {
        pasteDigits(QApplication::clipboard()->text());
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        clearPreviousCell();
        return true;
    case Qt::Key_Delete:
        clearCurrentCell();
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // A digit typed with Ctrl or Alt is left to the base widget.
    if (text.size() == 1 && writable(text.front()) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeDigit(text.front());
        return true;
    }
    return false;
}

void DigitGrid::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken even when the click misses every cell.
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const int column = (at.x() - m_numberWidth) / m_cell.width();
    // Clicks left of the cells or beyond the row's last column are ignored; below the last row,
    // moveHighlightTo clamps the index.
    if (m_mode == Mode::Empty || at.x() < m_numberWidth || column >= m_shape.rowLength)
        return;
    moveHighlightTo(at.y() / m_cell.height() * m_shape.rowLength + column);
}

void DigitGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().base());
    if (m_shape.digits == 0)
        return;
    // Only the rows crossing the exposed area are painted; the last is capped at the grid's final
    // row.
    const int first = exposed.top() / m_cell.height();
    const int last = std::min(exposed.bottom() / m_cell.height(), rowCount() - 1);
    for (int row = first; row <= last; ++row)
        paintRow(painter, row, exposed);
}

void DigitGrid::paintRow(QPainter& painter, int row, const QRect& exposed)
{
    const QRect area = rowRect(row);
    // Alternate rows shaded, to keep the eye on its row.
    if (row % 2 == 1)
        painter.fillRect(area & exposed, palette().alternateBase());
    // The row number is drawn only when the exposed area reaches the number column.
    if (exposed.left() < m_numberWidth) {
        painter.setFont(m_markFont);
        painter.setPen(palette().placeholderText().color());
        painter.drawText(QRect(0, area.y(), m_numberWidth - kColumnGap, area.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row + 1));
        painter.setFont(font());
    }
    // The highlight shows only in Memorise and Recall.
    const bool showsHighlight = m_mode == Mode::Memorise || m_mode == Mode::Recall;
    const QRect highlight = showsHighlight ? highlightRect() : QRect();
    if (highlight.intersects(area & exposed))
        painter.fillRect(highlight & exposed, palette().highlight());

    const int rowStart = row * m_shape.rowLength;
    // Only the columns inside the exposed span are painted.
    const int firstColumn = std::max(0, (exposed.left() - m_numberWidth) / m_cell.width());
    const int lastColumn =
        std::min(m_shape.rowLength - 1, (exposed.right() - m_numberWidth) / m_cell.width());
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int index = rowStart + column;
        // The last row may be shorter than the row length.
        if (index >= m_shape.digits)
            break;
        const QRect cell = cellRect(index);
        paintCell(painter, index, cell, highlight.contains(cell));
    }
    // Row points sit right of the cells, and only for rows that have points.
    if (m_mode == Mode::Result && row < m_rowPoints.size()) {
        const QRect points(m_numberWidth + m_shape.rowLength * m_cell.width(), area.y(),
                           m_pointsWidth - kPointsMargin, area.height());
        if (points.intersects(exposed)) {
            painter.setPen(palette().text().color());
            painter.drawText(points, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(m_rowPoints.at(row)));
        }
    }
}

void DigitGrid::paintCell(QPainter& painter, int index, const QRect& cell, bool highlighted)
{
    switch (m_mode) {
    case Mode::Empty:
        return;
    case Mode::Memorise:
    case Mode::Recall: {
        const QChar digit = m_mode == Mode::Memorise ? m_question.at(index) : m_answer.at(index);
        // A blank cell gets nothing beyond the row's background or highlight.
        if (!isDigit(digit))
            return;
        painter.setPen(highlighted ? palette().highlightedText().color()
                                   : palette().text().color());
        paintDigit(painter, cell, digit);
        return;
    }
    case Mode::Result:
        paintMarkedCell(painter, index, cell);
        // The outline is drawn over the cell's mark.
        if (index == m_firstMistake) {
            painter.setPen(QPen(kFirstMistakeOutline, 2));
            painter.drawRect(cell.adjusted(1, 1, -2, -2));
        }
        return;
    }
}

// A wrong cell is red with the right digit small beside the answer; a blank one grey with the
// digit it should have held.
DigitGrid::CellMark DigitGrid::markOf(int index) const
{
    // A cell beyond the answer counts as blank.
    const QChar written = index < m_answer.size() ? m_answer.at(index) : kBlank;
    if (!isDigit(written))
        return CellMark::Blank;
    return written == m_question.at(index) ? CellMark::Right : CellMark::Wrong;
}

void DigitGrid::paintMarkedCell(QPainter& painter, int index, const QRect& cell)
{
    const QChar right = m_question.at(index);
    const QChar written = m_answer.at(index);
    const CellMark mark = markOf(index);
    if (mark == CellMark::Right) {
        painter.setPen(palette().text().color());
        paintDigit(painter, cell, written);
        return;
    }
    if (mark == CellMark::Blank) {
        painter.fillRect(cell.adjusted(1, 1, -1, -1), kBlankFill);
        painter.setPen(kBlankText);
        paintDigit(painter, cell, right);
        return;
    }
    painter.fillRect(cell.adjusted(1, 1, -1, -1), kWrongFill);
    painter.setPen(kWrongText);
    // The wrong digit is drawn near the cell's left edge rather than centred, leaving room for the
    // right digit beside it.
    painter.drawText(QPoint(cell.x() + 1, cell.y() + m_baseline),
                     m_digitTexts[written.digitValue()]);
    painter.setFont(m_markFont);
    painter.setPen(palette().text().color());
    painter.drawText(QPoint(cell.x() + m_markX, cell.y() + m_markBaseline),
                     m_digitTexts[right.digitValue()]);
    painter.setFont(font());
}

void DigitGrid::paintDigit(QPainter& painter, const QRect& cell, QChar digit)
{
    // digit must be an ASCII digit, since its value indexes m_digitTexts.
    painter.drawText(QPoint(cell.x() + m_digitX, cell.y() + m_baseline),
                     m_digitTexts[digit.digitValue()]);
}
