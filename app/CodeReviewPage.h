#pragma once

#include "pages/FsrsScheduler.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QTimer;
class RecordsStore;
class ReviewSession;

namespace Ui {
class CodeReviewPage;
}

// The code review page: the cards due today one after another, each recalled, revealed with
// "查看答案" (Space) and graded 忘了/模糊/记得/秒答 (keys 1–4, Enter for the suggested grade);
// when none is left, when the next one is due. Its two settings are kept in the records.
class CodeReviewPage : public QWidget {
    Q_OBJECT

public:
    CodeReviewPage(ReviewSession& session, RecordsStore& store, QWidget* parent = nullptr);
    ~CodeReviewPage() override;

    Ui::CodeReviewPage& form() { return *m_form; }

    // Shows the next card due, or the day's end; for each showing of the page.
    void start();
    // A new review day may bring cards due; the page looks every minute while it is shown.
    void checkDay();

    static constexpr int kDayCheckMs = 60 * 1000;
    static constexpr int kFollowingDays = 7;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showNextCard();
    void showCard();
    void showDayDone();
    void showCounts();
    void revealAnswer();
    void gradeCard(Grade grade);
    void settingsEdited();
    QPushButton* gradeButton(Grade grade) const;

    ReviewSession& m_session;
    RecordsStore& m_store;
    std::unique_ptr<Ui::CodeReviewPage> m_form;
    QTimer* m_dayTimer;
    qint64 m_day = 0;
};
