#pragma once

#include "app/CodeTimingModel.h"
#include "app/RunChart.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class RecordsStore;
class ReviewSession;
class RunTableModel;
struct RunSummary;

// The statistics page: how fast each code is revealed, in either direction of the element drill,
// the slowest codes, the timed runs as a chart and a table, the choice to practise slow codes
// more, and clearing the records. It only reads the records, and only in refresh().
class StatisticsPage : public QWidget {
    Q_OBJECT

public:
    explicit StatisticsPage(RecordsStore& store, QWidget* parent = nullptr);

    void setWordsOfCode(CodeTimingModel::WordsOfCode wordsOf);
    // The code review whose cards and retention the page shows in a line.
    void setReviewSession(const ReviewSession* session) { m_reviewSession = session; }

    // Reads the records afresh; to be called whenever the page is shown.
    void refresh();

    static constexpr int kSlowestShown = 10;
    // About one point for every two pixels of the chart's width.
    static constexpr int kChartPoints = 200;
    // Labels of up to five digits, each with room around it, across the chart's width.
    static constexpr int kRunTicksAtMost = 8;

private:
    QLayout* buildDirectionChoice();
    void showTimings(const QList<CodeTiming>& timings);
    void buildChart();
    void showRunsInChart(const QList<RunSummary>& runsNewestFirst);
    void showState(int codeReveals, int wordReveals, int runs);
    void showReview();
    QString recordsLine(int codeReveals, int wordReveals, int runs) const;
    void weightedDrawClicked(bool on);
    void askToClear();
    void startNewFile();

    RecordsStore& m_store;
    CodeTimingModel* m_timings;
    RunTableModel* m_runs;
    QTableView* m_grid;
    QRadioButton* m_codeToWords;
    QRadioButton* m_wordToCode;
    QButtonGroup* m_direction;
    QListWidget* m_slowest;
    RunChart m_chart;
    QTableView* m_runTable;
    QCheckBox* m_weightedDraw;
    QPushButton* m_clear;
    QPushButton* m_startNew;
    QLabel* m_status;
    QLabel* m_review;
    const ReviewSession* m_reviewSession = nullptr;
    QString m_notice;
};
