// The mnemonic chain page: a digit string and the chain of its codes' words.

#include "Unit_main.h"

#include "ui_Unit_main.h"

#include "AdoQuery.h"
#include "CodeTable.h"
#include "MnemonicChain.h"
#include "TrimText.h"

void TForm_main::Button6Click(QObject*)
{
    ui->Edit9->clear();
    ui->Edit9->paste();
}

// Looking a piece up makes its row the current record, as every lookup does.
std::optional<QStringList> TForm_main::storedWordsOf(const QString& code)
{
    if (!ADOQuery1->locate(CodeTable::columnName(CodeTable::Code), code))
        return std::nullopt;
    QStringList words;
    const int fields = ADOQuery1->fieldCount();
    words.reserve(fields - CodeTable::Word1);
    for (int position = CodeTable::Word1; position < fields; ++position)
        words.append(ADOQuery1->field(position));
    return words;
}

void TForm_main::Button7Click(QObject*)
{
    const QString text = ui->Edit9->text();
    ui->Memo3->clear();
    if (text.isEmpty())
        return;
    // Built as a whole and shown once: a long string is not laid out again piece by piece.
    ui->Memo3->setPlainText(
        chainOf(text, [this](const QString& piece) { return storedWordsOf(piece); }));
}

void TForm_main::Button8Click(QObject*)
{
    ui->Edit9->setText(trimText(ui->Memo1->toPlainText()));
    // Runs the chain button's handler as its click would; a failure there ends this handler too,
    // so the page is not switched.
    Button7Click(ui->Button7);
    ui->PageControl1->setCurrentIndex(3);
}
