// The statistics page: the training records that the drills leave.

#include "app/Unit_main.h"

#include "app/StatisticsPage.h"
#include "common/TrimText.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"

#include <QVBoxLayout>

void TForm_main::buildStatisticsPage()
{
    QWidget* sheet = pageWidget(Statistics);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    m_statisticsPage = new StatisticsPage(*m_records, sheet);
    m_statisticsPage->setWordsOfCode(
        [this](const QString& code) { return storedWordsForStatistics(code); });
    layout->addWidget(m_statisticsPage);
}

void TForm_main::refreshStatisticsPage()
{
    m_statisticsPage->refresh();
}

// The words of a code for the page's tooltips, read without moving the shared current record,
// which the entry page's grid shows.
QStringList TForm_main::storedWordsForStatistics(const QString& code) const
{
    if (!ADOQuery1->active())
        return {};
    const int records = ADOQuery1->recordCount();
    for (int row = 0; row < records; ++row) {
        if (ADOQuery1->value(row, CodeTable::Code) != code)
            continue;
        QStringList words;
        for (int position = CodeTable::Word1; position < CodeTable::FieldCount; ++position) {
            const QString word = trimText(ADOQuery1->value(row, position));
            if (!word.isEmpty())
                words.append(word);
        }
        return words;
    }
    return {};
}
