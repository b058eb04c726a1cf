// The code entry page: add a code, rewrite its words, load a row from the grid.

#include "Unit_main.h"

#include "ui_Unit_main.h"

#include "CodeEntry.h"
#include "ShowNotice.h"
#include "SingleLineValidator.h"

QList<QLineEdit*> TForm_main::entryBoxes() const
{
    return {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6};
}

QStringList TForm_main::entryTexts() const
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
