// The element drill page: a random code and its words, a random word and its code.

#include "app/Unit_main.h"

#include "ui_ElementDrillPage.h"

#include "common/ShowNotice.h"
#include "common/SingleLineValidator.h"
#include "pages/ElementDrill.h"
#include "pages/ReviewSession.h"
#include "pages/TrainingRecorder.h"
#include "store/AdoQuery.h"

#include <QLabel>

namespace {
// Below the two halves of the page, near its foot: the room between them and the hint is kept
// for a button of the page's usual size.
constexpr int kHalvesCentre = 437;
constexpr int kHintTop = 450;
} // namespace

void TForm_main::buildElementDrillPage()
{
    m_drillPage = std::make_unique<Ui::ElementDrillPage>();
    m_drillPage->setupUi(pageWidget(ElementDrill));
    connectClick(m_drillPage->Button3, &TForm_main::Button3Click);
    connectClick(m_drillPage->Button4, &TForm_main::Button4Click);
    connectClick(m_drillPage->Button10, &TForm_main::Button10Click);
    connectClick(m_drillPage->Button11, &TForm_main::Button11Click);
    connectClick(m_drillPage->ReviewButton, &TForm_main::reviewButtonClick);
    // The count comes when the records are read, after the first screen.
    if (m_reviewSession->loaded())
        showReviewCount();
}

void TForm_main::Button3Click(QObject*)
{
    Ui::ElementDrillPage& page = drillPage();
    const QString code = m_recorder->drawCode();
    page.Label7->setText(code);
    page.Label7->adjustSize();
    page.Edit7->clear();
    m_recorder->codeDrawn(code);
}

void TForm_main::Button4Click(QObject*)
{
    Ui::ElementDrillPage& page = drillPage();
    page.Edit7->clear();
    setStoredText(page.Edit7, revealRow(*ADOQuery1, page.Label7->text()));
    m_recorder->codeRevealed();
}

void TForm_main::Button10Click(QObject*)
{
    const std::optional<DrawnWord> drawn = drawWord(*ADOQuery1);
    if (!drawn) {
        ShowNotice(QStringLiteral("码表里还没有可以抽取的记法。\n"
                                  "请先在“录入”页录入数字和它的记法（记法1到记法4）。"));
        return;
    }
    DrawnWordCode = drawn->code;
    Ui::ElementDrillPage& page = drillPage();
    page.Label11->setText(drawn->word);
    page.Label11->adjustSize();
    m_recorder->wordDrawn(drawn->word, drawn->code);
}

void TForm_main::Button11Click(QObject*)
{
    setStoredText(drillPage().Edit11, DrawnWordCode);
    m_recorder->wordRevealed();
}

// A first start meets an empty code table, with the layout's own "11" and "雨衣" as prompts: a
// line below the two halves says what to do first, until the table holds a row. It is made when
// the table opens empty, so that start-up, which shows this page first, builds nothing more.
void TForm_main::updateEmptyTableHint()
{
    const bool empty = ADOQuery1->active() && ADOQuery1->recordCount() == 0;
    if (!empty && !m_emptyTableHint)
        return;
    if (!m_emptyTableHint) {
        ensurePage(ElementDrill);
        QWidget* page = pageWidget(ElementDrill);
        m_emptyTableHint = new QLabel(
            QStringLiteral("码表还是空的：先在“录入”页录入编码和记法，或用“导入…”读入码表文件。"),
            page);
        m_emptyTableHint->setObjectName(QStringLiteral("EmptyTableHint"));
        m_emptyTableHint->setTextFormat(Qt::PlainText);
        m_emptyTableHint->adjustSize();
        m_emptyTableHint->move(kHalvesCentre - m_emptyTableHint->width() / 2, kHintTop);
    }
    m_emptyTableHint->setVisible(empty);
}
