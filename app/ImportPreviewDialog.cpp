/*
 * Shows, before a code-table file is imported, what the import would write and which lines it
 * cannot take, and lets the user overwrite, add only new codes, or cancel. The constructor builds
 * an encoding chooser, a summary, two read-only tables and three buttons; present() fills them
 * from an ImportPreview and enables only the buttons that would write something. Choosing another
 * encoding calls the Reader given at construction to read the file again, and the new preview is
 * presented in place. ask() either runs the dialog modally and returns the button's choice, or,
 * when an answerer has been set, passes the dialog to it and returns its answer unseen.
 */
#include "app/ImportPreviewDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One function-local static shared by every dialog; it is filled by setAnswerer(), and while it is
// empty ask() runs the dialog.
ImportPreviewDialog::Answerer& answerer()
{
    static ImportPreviewDialog::Answerer current;
    return current;
}

// Five words in one cell; trailing empty ones are left out, an empty one between others shows as
// an empty place between the marks.
QString wordsText(QStringList words)
{
    // Words that are only whitespace count as empty here. Example: {"雨衣", "", ""} gives "雨衣",
    // {"甲", "", "乙"} gives "甲、、乙", and all blank gives "（无）".
    while (!words.isEmpty() && words.last().trimmed().isEmpty())
        words.removeLast();
    return words.isEmpty() ? QStringLiteral("（无）") : words.join(QStringLiteral("、"));
}

// What the user knows an encoding by.
QString encodingLabel(const QString& encoding)
{
    if (encoding == QLatin1String("GB18030"))
        return QStringLiteral("GB18030（简体中文，含 GBK）");
    if (encoding == QLatin1String("Big5"))
        return QStringLiteral("Big5（繁体中文）");
    return encoding;
}

QTableWidget* readOnlyTable(const QStringList& titles, const QString& accessibleName,
                            QWidget* parent)
{
    // Cells cannot be edited, a click selects a whole row, and the row-number header is hidden,
    // since the line number is a column of its own.
    auto* table = new QTableWidget(0, int(titles.size()), parent);
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    // Tab leaves the table instead of walking through its cells.
    table->setTabKeyNavigation(false);
    table->setAccessibleName(accessibleName);
    return table;
}

void fillTable(QTableWidget* table, const QList<QStringList>& rows)
{
    // Old items are dropped before the row count changes. A row with fewer strings than columns
    // leaves its last cells empty, and the table takes ownership of each new item.
    table->clearContents();
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(rows.at(row).at(column)));
    }
}

QLabel* titleFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy ties the title to the table or chooser it names; the text is plain so it is never
    // taken as markup.
    label->setBuddy(buddy);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Every code the import may write, in code order: the new ones, and those whose words change.
QList<QStringList> writeRows(const ImportPlan& plan)
{
    // Each row is paired with codeOrder() of its code as the sort key.
    QList<std::pair<int, QStringList>> rows;
    for (const CodeTableLine& line : plan.added)
        rows.append({codeOrder(line.code),
                     {QString::number(line.line), line.code, QStringLiteral("（新的数字）"),
                      wordsText(line.words)}});
    for (const ImportChange& change : plan.changed)
        rows.append({codeOrder(change.code),
                     {QString::number(change.line), change.code, wordsText(change.oldWords),
                      wordsText(change.newWords)}});
    // The stable sort keeps equal keys in the order they were appended, so an added code comes
    // before a changed one with the same key, and each group keeps its plan order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QStringList> cells;
    for (const auto& row : std::as_const(rows))
        cells.append(row.second);
    return cells;
}

QString summaryOf(const ImportPreview& preview, const QString& encoding)
{
    const CodeTableFile& file = preview.file;
    // A refused file shows only the refusal, with none of the counts.
    if (!file.refusal.isEmpty())
        return QStringLiteral("按“%1”读，这个文件不能导入：\n%2")
            .arg(encodingLabel(encoding), file.refusal);
    QStringList lines;
    if (!file.otherEncodings.isEmpty()) {
        QStringList others;
        for (const QString& other : file.otherEncodings)
            others.append(encodingLabel(other));
        lines.append(QStringLiteral("这个文件按“%1”读也没有错误，读出来的字不一样：如果下面的记法"
                                    "看起来不对，请换一种文件编码。")
                         .arg(others.join(QStringLiteral("、"))));
    }
    const ImportPlan& plan = preview.plan;
    lines.append({
        QStringLiteral("新的数字：%1 个").arg(plan.added.size()),
        QStringLiteral("记法不同、会被覆盖的数字：%1 个").arg(plan.changed.size()),
        QStringLiteral("记法相同、不用改的数字：%1 个").arg(plan.unchanged.size()),
        QStringLiteral("不能导入的行：%1 行").arg(file.badLines.size()),
    });
    // This note names the encoding the file was read in as it stands, without encodingLabel().
    if (file.undecodableLines != 0)
        lines.append(QStringLiteral("其中 %1 行有不属于 %2 编码的字节；如果文件是用别的编码保存的，"
                                    "请换一种文件编码。")
                         .arg(file.undecodableLines)
                         .arg(file.encoding));
    // 0 means the file had no header line.
    if (file.headerLine != 0)
        lines.append(QStringLiteral("第 %1 行是标题，不导入。").arg(file.headerLine));
    return lines.join(u'\n');
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const ImportPreview& preview, Reader readInEncoding,
                                         QWidget* parent)
    : QDialog(parent)
    , m_readInEncoding(std::move(readInEncoding))
    , m_encoding(new QComboBox(this))
    , m_summary(new QLabel(this))
    , m_writes(readOnlyTable({QStringLiteral("行"), QStringLiteral("数字"),
                              QStringLiteral("原来的记法"), QStringLiteral("要写入的记法")},
                             QStringLiteral("要写入的数字"), this))
    , m_badLines(readOnlyTable({QStringLiteral("行"), QStringLiteral("原因")},
                               QStringLiteral("不能导入的行"), this))
    , m_overwrite(new QPushButton(QStringLiteral("覆盖已有的记法"), this))
    , m_addNewOnly(new QPushButton(QStringLiteral("只添加新的数字"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("导入码表"));
    setAccessibleName(QStringLiteral("导入码表"));
    setModal(true);

    for (const QString& encoding : textEncodings())
        m_encoding->addItem(encodingLabel(encoding), encoding);
    // The index is set before the chooser is connected, so setting it does not read the file
    // again. An encoding not in textEncodings() gives index -1 and no item selected.
    m_encoding->setCurrentIndex(m_encoding->findData(preview.file.encoding));
    m_encoding->setAccessibleName(QStringLiteral("文件编码"));
    connect(m_encoding, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::readInEncoding);

    // Words and reasons quote the file; they are shown as they stand, never as markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Words and reasons share the width; line numbers and codes take what they need.
    m_writes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Line and code columns fit their contents, and the old and new words share what width is
    // left.
    m_writes->horizontalHeader()->setSectionResizeMode(WriteOld, QHeaderView::Stretch);
    m_writes->horizontalHeader()->setSectionResizeMode(WriteNew, QHeaderView::Stretch);
    m_badLines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_badLines->horizontalHeader()->setSectionResizeMode(BadLineReason, QHeaderView::Stretch);

    m_overwrite->setAccessibleName(m_overwrite->text());
    m_addNewOnly->setAccessibleName(m_addNewOnly->text());
    m_cancel->setAccessibleName(m_cancel->text());
    // Enter presses Cancel, so a hasty key writes nothing.
    m_cancel->setDefault(true);
    connect(m_overwrite, &QPushButton::clicked, this, [this] { choose(ImportMode::Overwrite); });
    connect(m_addNewOnly, &QPushButton::clicked, this, [this] { choose(ImportMode::AddNewOnly); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* encodingRow = new QHBoxLayout;
    encodingRow->addWidget(titleFor(QStringLiteral("文件编码："), m_encoding, this));
    encodingRow->addWidget(m_encoding);
    encodingRow->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_overwrite);
    buttons->addWidget(m_addNewOnly);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(encodingRow);
    layout->addWidget(m_summary);
    layout->addWidget(
        titleFor(QStringLiteral("要写入的数字（“只添加新的数字”只写入新的）："), m_writes, this));
    layout->addWidget(m_writes, 2);
    layout->addWidget(titleFor(QStringLiteral("不能导入的行："), m_badLines, this));
    layout->addWidget(m_badLines, 1);
    layout->addLayout(buttons);
    resize(680, 600);
    // The preview is presented last, once every widget it fills exists.
    present(preview);
}

void ImportPreviewDialog::present(const ImportPreview& preview)
{
    // The preview is kept so readInEncoding() can compare the chosen encoding with the one it was
    // read in.
    m_preview = preview;
    m_summary->setText(summaryOf(preview, m_encoding->currentData().toString()));
    fillTable(m_writes, writeRows(preview.plan));
    QList<QStringList> bad;
    for (const BadLine& line : preview.file.badLines)
        bad.append({QString::number(line.line), line.reason});
    fillTable(m_badLines, bad);
    // A button that would write nothing is not offered.
    const ImportPlan& plan = preview.plan;
    // Example: a file whose codes all exist with other words enables only "覆盖已有的记法"; one whose
    // codes all exist with the same words enables neither.
    m_overwrite->setEnabled(!plan.added.isEmpty() || !plan.changed.isEmpty());
    m_addNewOnly->setEnabled(!plan.added.isEmpty());
}

void ImportPreviewDialog::readInEncoding(int index)
{
    // A refused reading names no encoding, so any choice after it reads again.
    const QString encoding = m_encoding->itemData(index).toString();
    // Picking the encoding already shown does nothing; any other choice reads the file again and
    // replaces the tables and summary.
    if (encoding != m_preview.file.encoding)
        present(m_readInEncoding(encoding));
}

void ImportPreviewDialog::setAnswerer(Answerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}

std::optional<ImportMode> ImportPreviewDialog::ask()
{
    // A choice left from an earlier ask() must not be returned.
    m_choice.reset();
    // With an answerer set, the dialog is never shown, and the answerer's result stands in for the
    // user's.
    if (answerer())
        return answerer()(*this);
    exec();
    // Cancel or closing the window leaves the choice empty, so the caller gets no mode.
    return m_choice;
}

QString ImportPreviewDialog::summary() const
{
    return m_summary->text();
}

void ImportPreviewDialog::choose(ImportMode mode)
{
    // The choice is stored before accept() so that exec() returns with it in place.
    m_choice = mode;
    accept();
}
