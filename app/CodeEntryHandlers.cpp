// The code entry page: add a code, rewrite its words, load a row from the grid.

#include "app/Unit_main.h"

#include "ui_CodeEntryPage.h"

#include "app/CodeTableTransfer.h"
#include "common/FailureReport.h"
#include "common/FileChooser.h"
#include "common/OwnFiles.h"
#include "common/ShowNotice.h"
#include "common/SingleLineValidator.h"
#include "pages/CodeEntry.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/DataSource.h"
#include "store/RecordsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString kTableFiles = QStringLiteral("码表文件 (*.csv *.txt);;所有文件 (*)");

// Where the grid sits: along the whole bottom edge of its page, at this height.
constexpr int kGridHeight = 241;
// The least room between the entry buttons and the grid in a window shorter than the layout.
constexpr int kGapAboveGrid = 8;
} // namespace

void TForm_main::buildCodeEntryPage()
{
    m_entryPage = std::make_unique<Ui::CodeEntryPage>();
    m_entryPage->setupUi(pageWidget(CodeEntry));
    connectClick(m_entryPage->Button1, &TForm_main::Button1Click);
    connectClick(m_entryPage->Button2, &TForm_main::Button2Click);
    connectClick(m_entryPage->ImportButton, &TForm_main::importCodeTable);
    connectClick(m_entryPage->ExportButton, &TForm_main::exportCodeTable);
    setUpGrid();
}

void TForm_main::setUpGrid()
{
    CodeGrid* grid = m_entryPage->DBGrid1;
    grid->setModel(DataSource1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumWidth(16);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);

    // The grid marks the shared current record, whichever page moved it; a press on a data
    // cell makes its row the current record.
    connect(DataSource1, &DataSource::currentRowChanged, this,
            &TForm_main::followGridToCurrentRecord);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid() && ADOQuery1->active() &&
                    ADOQuery1->recNo() != current.row() + 1)
                    ADOQuery1->setRecNo(current.row() + 1);
            }));
    connect(grid, &CodeGrid::cellReleased, this,
            guarded([this](const QModelIndex& cell) { DBGrid1CellClick(cell); }));
    followGridToCurrentRecord(DataSource1->currentRow());
    // The page already has its size; from now on each resize puts the grid back in place.
    alignGridToPageBottom();
    pageWidget(CodeEntry)->installEventFilter(this);
}

void TForm_main::followGridToCurrentRecord(int row)
{
    QTableView* grid = m_entryPage->DBGrid1;
    if (row < 0) {
        grid->selectionModel()->clear();
        return;
    }
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    const QModelIndex index = DataSource1->index(row, column);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

void TForm_main::alignGridToPageBottom()
{
    const QWidget* page = pageWidget(CodeEntry);
    const Ui::CodeEntryPage& form = *m_entryPage;
    // In a window shorter than the layout the grid gives up height rather than cover the entry
    // boxes and their buttons.
    const int belowButtons =
        std::max(form.Button1->geometry().bottom(), form.Button2->geometry().bottom()) + 1 +
        kGapAboveGrid;
    const int top = std::max(page->height() - kGridHeight, belowButtons);
    form.DBGrid1->setGeometry(0, top, page->width(), std::max(page->height() - top, 0));
}

QList<QLineEdit*> TForm_main::entryBoxes()
{
    const Ui::CodeEntryPage& form = entryPage();
    return {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6};
}

QStringList TForm_main::entryTexts()
{
    QStringList texts;
    for (const QLineEdit* box : entryBoxes())
        texts.append(box->text());
    return texts;
}

void TForm_main::clearEntryBoxes()
{
    for (QLineEdit* box : entryBoxes())
        box->clear();
}

void TForm_main::Button1Click(QObject*)
{
    if (!addCode(*ADOQuery1, entryTexts())) {
        ShowNotice(QStringLiteral("这个数字已经录入,只能修改"));
        return;
    }
    clearEntryBoxes();
}

void TForm_main::Button2Click(QObject*)
{
    if (rewriteWords(*ADOQuery1, entryTexts()))
        clearEntryBoxes();
}

void TForm_main::DBGrid1CellClick(const QModelIndex&)
{
    const QStringList row = currentRowTrimmed(*ADOQuery1);
    const QList<QLineEdit*> boxes = entryBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        setStoredText(boxes[i], row.at(i));
}

// Where the file dialog starts: the folder of the last import or export, else the documents.
QString TForm_main::transferFolder() const
{
    return m_transferFolder.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
               : m_transferFolder;
}

void TForm_main::importCodeTable(QObject*)
{
    const QString path = chooseFile(
        this, {FileChoice::Open, QStringLiteral("导入码表"), transferFolder()}, kTableFiles);
    if (path.isEmpty())
        return;
    m_transferFolder = QFileInfo(path).absolutePath();
    importCodeTableFile(this, *ADOQuery1, path);
}

void TForm_main::exportCodeTable(QObject*)
{
    const QString suggested = QDir(transferFolder()).filePath(QStringLiteral("码表.csv"));
    const QString path =
        chooseFile(this, {FileChoice::Save, QStringLiteral("导出码表"), suggested}, kTableFiles);
    if (path.isEmpty())
        return;
    m_transferFolder = QFileInfo(path).absolutePath();
    exportCodeTableFile(*ADOQuery1, path);
}
