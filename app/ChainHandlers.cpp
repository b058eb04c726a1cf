// The mnemonic chain page: a digit string and the chain of its codes' words.

#include "app/Unit_main.h"

#include "ui_ChainPage.h"
#include "ui_RecallDrillPage.h"

#include "common/TrimText.h"
#include "pages/MnemonicChain.h"
#include "pages/StoredWords.h"
#include "store/AdoQuery.h"

void TForm_main::buildChainPage()
{
    m_chainPage = std::make_unique<Ui::ChainPage>();
    m_chainPage->setupUi(pageWidget(Chain));
    // 21 pixels high at 96 dots per inch; a form holds whole points only.
    QFont digitsFont = m_chainPage->Edit9->font();
    digitsFont.setPointSizeF(15.75);
    m_chainPage->Edit9->setFont(digitsFont);
    connectClick(m_chainPage->Button6, &TForm_main::Button6Click);
    connectClick(m_chainPage->Button7, &TForm_main::Button7Click);
}

void TForm_main::Button6Click(QObject*)
{
    QLineEdit* digits = chainPage().Edit9;
    digits->clear();
    digits->paste();
}

void TForm_main::Button7Click(QObject*)
{
    Ui::ChainPage& page = chainPage();
    const QString text = page.Edit9->text();
    page.Memo3->clear();
    if (text.isEmpty())
        return;
    // Built as a whole and shown once: a long string is not laid out again piece by piece.
    page.Memo3->setPlainText(
        chainOf(text, [this](const QString& piece) { return storedWordsOf(*ADOQuery1, piece); }));
}

void TForm_main::Button8Click(QObject*)
{
    chainPage().Edit9->setText(trimText(recallPage().Memo1->toPlainText()));
    // Runs the chain button's handler as its click would; a failure there ends this handler too,
    // so the page is not switched.
    Button7Click(chainPage().Button7);
    showPage(Chain);
}
