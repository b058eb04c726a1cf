// The competition page: the number disciplines, reached from the timed drill's page.

#include "app/Unit_main.h"

#include "ui_RecallDrillPage.h"

#include "app/CompetitionPage.h"

#include <QVBoxLayout>

void TForm_main::buildCompetitionPage()
{
    QWidget* sheet = pageWidget(Competition);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    m_competitionPage = new CompetitionPage(*m_records, sheet);
    layout->addWidget(m_competitionPage);
}

void TForm_main::Button12Click(QObject*)
{
    showPage(Competition);
}
