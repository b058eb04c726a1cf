// The code review page: the codes and their first words, back just before they would be
// forgotten.

#include "app/Unit_main.h"

#include "ui_ElementDrillPage.h"

#include "app/CodeReviewPage.h"
#include "pages/ReviewCards.h"
#include "pages/ReviewSession.h"
#include "store/AdoQuery.h"

#include <QVBoxLayout>

void TForm_main::buildCodeReviewPage()
{
    QWidget* sheet = pageWidget(CodeReview);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reviewPage = new CodeReviewPage(*m_reviewSession, *m_records, sheet);
    layout->addWidget(m_reviewPage);
}

// The codes and their words may have changed since the review last read them.
void TForm_main::codeReviewShown()
{
    loadReviewCodes();
    m_reviewPage->start();
}

void TForm_main::elementDrillShown()
{
    if (m_reviewSession->loaded())
        loadReviewCodes();
}

void TForm_main::reviewButtonClick(QObject*)
{
    showPage(CodeReview);
}

// The first call reads the records; later ones only the code table, which may have changed.
void TForm_main::loadReviewCodes()
{
    m_reviewSession->load(reviewCodesOf(*ADOQuery1));
}

void TForm_main::showReviewCount()
{
    if (!m_drillPage)
        return;
    // Without the cards' states read there is no count to give.
    m_drillPage->ReviewButton->setText(
        m_reviewSession->loaded()
            ? QStringLiteral("编码复习（%1）").arg(m_reviewSession->counts().total())
            : QStringLiteral("编码复习"));
}
