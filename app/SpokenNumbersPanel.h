#pragma once

#include "common/FileChooser.h"
#include "speech/ClipsAhead.h"
#include "speech/SoundThreadPlayer.h"
#include "speech/SpokenTrialSettings.h"
#include "speech/TrialSound.h"

#include <QStackedWidget>

#include <functional>
#include <memory>

namespace Ui {
class SpokenNumbersPanel;
}

// A spoken numbers trial as the trainee hears it: the choices (size, pace, language, recall
// time), "开始" with "Ready", the beep and the digits, the count of digits read and "停止".
// When every digit has been heard it hands the trial on for recall; the digits are never shown.
class SpokenNumbersPanel : public QStackedWidget {
    Q_OBJECT
public:
    struct Trial {
        SpokenTrialSettings settings;
        QString digits;
    };

    using DrawDigits = std::function<QString(int count)>;
    using ChooseFile = std::function<QString(QWidget*, const FileRequest&, const QString&)>;
    using StopQuestion = std::function<bool()>;

    explicit SpokenNumbersPanel(QWidget* parent = nullptr);
    ~SpokenNumbersPanel() override;

    // Where the panel draws its digits and asks for files: the program's own generator and file
    // chooser, when the panel lives in a module with copies of its own.
    void setProgramHooks(DrawDigits drawDigits, ChooseFile chooseFile);
    // Asked on "停止" while the digits are read, true to stop: a trial is the trainee's time,
    // and "停止" holds the focus, one Space away. Without it "停止" stops at once.
    void setStopQuestion(StopQuestion question) { m_stopQuestion = std::move(question); }

    SpokenTrialSettings settings() const;
    // Shows the choices, as kept from an earlier run.
    void setSettings(const SpokenTrialSettings& settings);
    bool isListening() const;
    // Stops a trial being heard, unscored, as "停止" does.
    void abandon();

signals:
    // Every digit was heard (or the trainee heard the saved WAV elsewhere): time to recall.
    void trialHeard(const SpokenNumbersPanel::Trial& trial);
    // The sound device took the first samples of a trial started by "开始".
    void soundStarted();
    // The digits began to be read, and the panel shows only their count and "停止".
    void listeningStarted();
    // The trial being heard was stopped or cut off, unscored.
    void listeningAbandoned();
    // A choice changed: size, pace, language or recall time.
    void settingsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void trialSizeChosen(int index);
    void ownSizeChanged(int digits);
    void startClicked();
    void stopClicked();
    void saveWavClicked();
    void recallSavedClicked();
    void showProgress(int digitsBegun);
    void heardEveryDigit();
    void soundFailed(const QString& reason);
    // A new trial with the current choices, or null with the reason on the page.
    std::shared_ptr<const TrialSound> composeTrial(const QString& digits);
    void showSettings(const QString& hint);
    void showSoundProblem(const QString& problem);
    void openSoundAhead();
    void prepareClipsAhead();

    std::unique_ptr<Ui::SpokenNumbersPanel> m_ui;
    DrawDigits m_drawDigits = drawSpokenDigits;
    ChooseFile m_chooseFile = chooseFile;
    StopQuestion m_stopQuestion;
    SoundThreadPlayer m_player;
    ClipsAhead m_clipsAhead;
    Trial m_trial;
    std::shared_ptr<const TrialSound> m_sound;
    // A trial saved as WAV and not yet recalled.
    bool m_savedTrialPending = false;
};
