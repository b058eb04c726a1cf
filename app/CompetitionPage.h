#pragma once

#include "app/SpokenPanelModule.h"
#include "pages/CompetitionDiscipline.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

class DigitGrid;
class QLabel;
class RecordsStore;
class TickTimer;
struct CompetitionAttempt;
struct CompetitionScore;

namespace Ui {
class CompetitionPage;
}

// The competition number disciplines: a page of fresh digits memorised with a stepping
// highlight, recalled into a grid of the same shape, scored as competitions score it, and
// recorded with the trainee's personal best. An attempt left before it is handed in is not
// scored.
class CompetitionPage : public QWidget {
    Q_OBJECT

public:
    // Listening: a spoken numbers trial is being read aloud, in place of memorising a page.
    enum class Phase { Idle, Memorising, Listening, Recalling, Scored };

    // Milliseconds from a fixed point that never goes back, such as QElapsedTimer's.
    using Clock = std::function<qint64()>;

    explicit CompetitionPage(RecordsStore& store, QWidget* parent = nullptr);
    ~CompetitionPage() override;

    // For tests, a clock that they move themselves.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The page's tick: shows the time left and ends the phase whose time is up. Tests call it.
    void tick();

    Phase phase() const { return m_phase; }
    // Memorising, listening or recalling: the trainee's time, which nothing ends unasked.
    bool attemptRunning() const;
    // Ask, during an attempt, before the window shows another page or closes; true to go on.
    // On 取消 the keyboard is back where the attempt is worked.
    bool confirmLeavingPage();
    bool confirmClosing();
    // The discipline as chosen on the page, with the settings of the trainee's own.
    CompetitionDiscipline chosenDiscipline() const;
    DigitGrid* grid() const;
    // The spoken numbers panel, made when 听记数字 is first chosen; null before.
    QWidget* spokenPanel() const { return m_spoken ? m_spoken->widget() : nullptr; }

    // The steps of an attempt; the page's buttons ask first while there is time left.
    void startMemorising();
    void finishMemorising();
    void handIn();

    // The page's clock ticks often enough that the time it shows is never late by much.
    static constexpr int kTickMs = 200;
    static constexpr int kAttemptsShown = 20;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setUpChoices();
    void loadSettings();
    void saveSettings();
    void choiceChanged();
    void showPhase();
    void showTimeLeft();
    qint64 elapsedInPhase() const;
    // Whole seconds left in the phase, rounded up: 0 only when the time is up.
    int secondsLeftInPhase() const;
    void doneClicked();
    void submitClicked();
    bool confirmAbandoning(const QString& question);
    // Asks the question with 取消 as the safe answer; on 取消 the attempt has the keyboard again.
    bool confirmEnding(const QString& question);
    void focusTheAttempt();
    void abandon();
    void endRecall(bool timeUp);
    CompetitionAttempt recordAttempt(const CompetitionScore& score);
    void showResult(const CompetitionAttempt& attempt);
    void showRecords();
    void followHighlight(const QRect& area);
    bool spokenChosen() const;
    // The records' settings of a discipline: for spoken numbers its size, pace and language.
    QString recordSettings(const CompetitionDiscipline& discipline) const;
    void startListening();
    void stopListening();
    void recallSpokenTrial(const SpokenTrialSettings& settings, const QString& digits);
    // Loads the spoken numbers module and puts its panel (or why there is none) on the page.
    void ensureSpokenPanel();
    SpokenTrialSettings spokenSettings() const;

    std::unique_ptr<Ui::CompetitionPage> ui;
    RecordsStore& m_store;
    TickTimer* m_timer;
    std::unique_ptr<SpokenPanelControl> m_spoken;
    QLabel* m_spokenProblem = nullptr;
    // The spoken numbers trial being recalled or just scored.
    SpokenTrialSettings m_spokenSettings;
    QElapsedTimer m_monotonic;
    Clock m_clock;
    Phase m_phase = Phase::Idle;
    // The attempt under way: its discipline as it began, and when its phase began.
    CompetitionDiscipline m_attempt;
    qint64 m_phaseStart = 0;
    qint64 m_memoriseMsUsed = 0;
    bool m_loadingSettings = false;
};
