#pragma once

#include "pages/FsrsScheduler.h"
#include "pages/ReviewDeck.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class QPushButton;
class RecordsStore;
class ReviewSession;

namespace Ui {
class CodeReviewPage;
}

// The code review page: the cards due today one after another, each recalled, revealed with
// "查看答案" (Space) and graded 忘了/模糊/记得/秒答 (keys 1–4, Enter for the suggested grade);
// when none is left, when the next one is due, and "提前复习" for the cards of the days ahead.
// Its two settings are kept in the records.
class CodeReviewPage : public QWidget {
    Q_OBJECT

public:
    CodeReviewPage(ReviewSession& session, RecordsStore& store, QWidget* parent = nullptr);
    ~CodeReviewPage() override;

    Ui::CodeReviewPage& form() { return *m_form; }

    // Shows the next card due, or the day's end; for each showing of the page.
    void start();
    // A new review day began (the session says when): it may bring cards due.
    void dayBegan();

    static constexpr int kFollowingDays = ReviewDeck::kAheadDays;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNextCard();
    void showCard();
    void showDayDone();
    void showNothing();
    void showCounts();
    void tellIfClockWentBack();
    void revealAnswer();
    void gradeCard(Grade grade);
    void reviewAhead();
    void settingsEdited();
    QPushButton* gradeButton(Grade grade) const;

    ReviewSession& m_session;
    RecordsStore& m_store;
    std::unique_ptr<Ui::CodeReviewPage> m_form;
    bool m_toldClockWentBack = false;
    // Where the form puts the line about the card just graded: under the grade buttons.
    QPoint m_nextTimeUnderCard;
};
