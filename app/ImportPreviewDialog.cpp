#include "app/ImportPreviewDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

ImportPreviewDialog::Answerer& answerer()
{
    static ImportPreviewDialog::Answerer current;
    return current;
}

// Five words in one cell; trailing empty ones are left out, an empty one between others shows as
// an empty place between the marks.
QString wordsText(QStringList words)
{
    while (!words.isEmpty() && words.last().trimmed().isEmpty())
        words.removeLast();
    return words.isEmpty() ? QStringLiteral("（无）") : words.join(QStringLiteral("、"));
}

QTableWidget* readOnlyTable(const QStringList& titles, const QString& accessibleName,
                            QWidget* parent)
{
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

void addRow(QTableWidget* table, const QStringList& cells)
{
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells.at(column));
        table->setItem(row, column, item);
    }
}

QLabel* titleFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const CodeTableFile& file, const ImportPlan& plan,
                                         QWidget* parent)
    : QDialog(parent)
    , m_summary(new QLabel(this))
    , m_changes(readOnlyTable({QStringLiteral("行"), QStringLiteral("数字"),
                               QStringLiteral("原来的记法"), QStringLiteral("文件里的记法")},
                              QStringLiteral("要改变的数字"), this))
    , m_badLines(readOnlyTable({QStringLiteral("行"), QStringLiteral("原因")},
                               QStringLiteral("不能导入的行"), this))
    , m_overwrite(new QPushButton(QStringLiteral("覆盖已有的记法"), this))
    , m_addNewOnly(new QPushButton(QStringLiteral("只添加新的数字"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("导入码表"));
    setAccessibleName(QStringLiteral("导入码表"));
    setModal(true);

    QStringList lines{
        QStringLiteral("文件编码：%1").arg(file.encoding),
        QStringLiteral("新的数字：%1 个").arg(plan.added.size()),
        QStringLiteral("记法不同、会被覆盖的数字：%1 个").arg(plan.changed.size()),
        QStringLiteral("记法相同、不用改的数字：%1 个").arg(plan.unchanged.size()),
        QStringLiteral("不能导入的行：%1 行").arg(file.badLines.size()),
    };
    if (file.headerLine != 0)
        lines.append(QStringLiteral("第 %1 行是标题，不导入。").arg(file.headerLine));
    m_summary->setText(lines.join(u'\n'));
    // Words and reasons quote the file; they are shown as they stand, never as markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setAccessibleName(QStringLiteral("导入概况"));
    m_summary->setAccessibleDescription(m_summary->text());

    for (const ImportChange& change : plan.changed)
        addRow(m_changes, {QString::number(change.line), change.code, wordsText(change.oldWords),
                           wordsText(change.newWords)});
    for (const BadLine& bad : file.badLines)
        addRow(m_badLines, {QString::number(bad.line), bad.reason});
    // Words and reasons share the width; line numbers and codes take what they need.
    m_changes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_changes->horizontalHeader()->setSectionResizeMode(ChangeOld, QHeaderView::Stretch);
    m_changes->horizontalHeader()->setSectionResizeMode(ChangeNew, QHeaderView::Stretch);
    m_badLines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_badLines->horizontalHeader()->setSectionResizeMode(BadLineReason, QHeaderView::Stretch);

    m_overwrite->setAccessibleName(m_overwrite->text());
    m_addNewOnly->setAccessibleName(m_addNewOnly->text());
    m_cancel->setAccessibleName(m_cancel->text());
    // A button that would write nothing is not offered.
    m_overwrite->setEnabled(!plan.added.isEmpty() || !plan.changed.isEmpty());
    m_addNewOnly->setEnabled(!plan.added.isEmpty());
    m_cancel->setDefault(true);
    connect(m_overwrite, &QPushButton::clicked, this, [this] { choose(ImportMode::Overwrite); });
    connect(m_addNewOnly, &QPushButton::clicked, this, [this] { choose(ImportMode::AddNewOnly); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_overwrite);
    buttons->addWidget(m_addNewOnly);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(titleFor(QStringLiteral("要改变的数字："), m_changes, this));
    layout->addWidget(m_changes, 2);
    layout->addWidget(titleFor(QStringLiteral("不能导入的行："), m_badLines, this));
    layout->addWidget(m_badLines, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

void ImportPreviewDialog::setAnswerer(Answerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}

std::optional<ImportMode> ImportPreviewDialog::ask()
{
    m_choice.reset();
    if (answerer())
        return answerer()(*this);
    exec();
    return m_choice;
}

QString ImportPreviewDialog::summary() const
{
    return m_summary->text();
}

void ImportPreviewDialog::choose(ImportMode mode)
{
    m_choice = mode;
    accept();
}
