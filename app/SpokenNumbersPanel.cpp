/*
 * Runs a spoken numbers trial on two pages of the stack: the settings page, read through
 * settings(), and the listening page shown while m_player plays. startClicked draws digits through
 * the m_drawDigits hook, and composeTrial builds the sound and records it in m_trial. The player's
 * progressed, finished and failed signals then move the panel on until trialHeard hands m_trial
 * out or listeningAbandoned reports it unscored. Saving as WAV is a second path to trialHeard,
 * gated by m_savedTrialPending. Whenever the settings page is shown, the clips and the device are
 * readied ahead.
 */
#include "app/SpokenNumbersPanel.h"

#include "ui_SpokenNumbersPanel.h"

#include "speech/WavFile.h"

#include <QDir>

namespace {
// The combo entry whose size comes from the digits box rather than from spokenTrialSizes().
constexpr int OwnSizeIndex = 4;
// The longest "开始" waits for a device still being opened.
constexpr int StartWaitMilliseconds = 100;

// The total is the trial's size as composed, not the current choice, e.g. digitsReadText(3, 100)
// while a 100-digit trial plays.
QString digitsReadText(int read, int total)
{
    return QStringLiteral("已读 %1 / %2 位").arg(read).arg(total);
}
} // namespace

SpokenNumbersPanel::SpokenNumbersPanel(QWidget* parent)
    : QStackedWidget(parent)
    , m_ui(std::make_unique<Ui::SpokenNumbersPanel>())
{
    m_ui->setupUi(this);
    m_ui->digits->setRange(SpokenMinDigits, SpokenMaxDigits);
    m_ui->recallSeconds->setRange(SpokenMinRecallSeconds, SpokenMaxRecallSeconds);
    // This is set before the connections below, so building the panel emits no settingsChanged.
    m_ui->recallSeconds->setValue(defaultSpokenRecallSeconds(100));
    // trialSizeChosen is connected ahead of settingsChanged on the same signal, and slots run in
    // connection order, so the recall time is already reset when settingsChanged fires.
    connect(m_ui->trialSize, &QComboBox::currentIndexChanged, this,
            &SpokenNumbersPanel::trialSizeChosen);
    connect(m_ui->digits, &QSpinBox::valueChanged, this, &SpokenNumbersPanel::ownSizeChanged);
    connect(m_ui->trialSize, &QComboBox::currentIndexChanged, this,
            &SpokenNumbersPanel::settingsChanged);
    connect(m_ui->digits, &QSpinBox::valueChanged, this, &SpokenNumbersPanel::settingsChanged);
    connect(m_ui->pace, &QDoubleSpinBox::valueChanged, this, &SpokenNumbersPanel::settingsChanged);
    connect(m_ui->language, &QComboBox::currentIndexChanged, this,
            &SpokenNumbersPanel::settingsChanged);
    connect(m_ui->recallSeconds, &QSpinBox::valueChanged, this,
            &SpokenNumbersPanel::settingsChanged);
    connect(m_ui->pace, &QDoubleSpinBox::valueChanged, this,
            &SpokenNumbersPanel::prepareClipsAhead);
    connect(m_ui->language, &QComboBox::currentIndexChanged, this,
            &SpokenNumbersPanel::prepareClipsAhead);
    connect(m_ui->start, &QPushButton::clicked, this, &SpokenNumbersPanel::startClicked);
    connect(m_ui->stop, &QPushButton::clicked, this, &SpokenNumbersPanel::stopClicked);
    connect(m_ui->saveWav, &QPushButton::clicked, this, &SpokenNumbersPanel::saveWavClicked);
    connect(m_ui->recallSaved, &QPushButton::clicked, this,
            &SpokenNumbersPanel::recallSavedClicked);
    connect(&m_player, &SoundThreadPlayer::answered, this, &SpokenNumbersPanel::showSoundProblem);
    connect(&m_player, &SoundThreadPlayer::progressed, this, &SpokenNumbersPanel::showProgress);
    connect(&m_player, &SoundThreadPlayer::finished, this, &SpokenNumbersPanel::heardEveryDigit);
    connect(&m_player, &SoundThreadPlayer::failed, this, &SpokenNumbersPanel::soundFailed);
    m_ui->soundProblem->hide();
}

SpokenNumbersPanel::~SpokenNumbersPanel() = default;

void SpokenNumbersPanel::setProgramHooks(DrawDigits drawDigits, ChooseFile chooseFile)
{
    // An empty hook keeps the default set in the header, so a caller may pass only one of the two.
    if (drawDigits)
        m_drawDigits = std::move(drawDigits);
    if (chooseFile)
        m_chooseFile = std::move(chooseFile);
}

SpokenTrialSettings SpokenNumbersPanel::settings() const
{
    SpokenTrialSettings settings;
    const int index = m_ui->trialSize->currentIndex();
    // An index outside the list, such as -1 for an empty combo, gives 100 digits.
    settings.digits =
        index == OwnSizeIndex ? m_ui->digits->value() : spokenTrialSizes().value(index, 100);
    // Pace is kept in tenths: 0.8 in the box becomes 8.
    settings.paceTenths = qRound(m_ui->pace->value() * 10);
    settings.language =
        m_ui->language->currentIndex() == 1 ? SpeechLanguage::Mandarin : SpeechLanguage::English;
    settings.recallSeconds = m_ui->recallSeconds->value();
    return settings;
}

void SpokenNumbersPanel::setSettings(const SpokenTrialSettings& settings)
{
    // A size in the list selects its entry. Any other size, say 37, selects the own-size entry and
    // puts 37 in the digits box.
    const qsizetype size = spokenTrialSizes().indexOf(settings.digits);
    m_ui->trialSize->setCurrentIndex(size >= 0 ? int(size) : OwnSizeIndex);
    if (size < 0)
        m_ui->digits->setValue(settings.digits);
    m_ui->pace->setValue(settings.paceTenths / 10.0);
    m_ui->language->setCurrentIndex(settings.language == SpeechLanguage::Mandarin ? 1 : 0);
    // After the size, which sets its own default.
    m_ui->recallSeconds->setValue(settings.recallSeconds);
}

bool SpokenNumbersPanel::isListening() const
{
    return currentWidget() == m_ui->listeningPhase;
}

void SpokenNumbersPanel::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    // Both helpers do nothing while the panel is hidden, so choices made meanwhile are caught up
    // here.
    prepareClipsAhead();
    openSoundAhead();
}

void SpokenNumbersPanel::hideEvent(QHideEvent* event)
{
    QStackedWidget::hideEvent(event);
    // The device is not held for a panel no one sees.
    if (!isListening())
        m_player.stop();
}

// The sound device opens on the sound thread while the trainee makes the choices, so that
// "开始" only makes the sound and hands it over; the answer (a machine without sound, a server
// that does not answer) shows as soon as it comes, before "开始".
void SpokenNumbersPanel::openSoundAhead()
{
    if (isVisible() && !isListening())
        m_player.openAhead();
}

// The voice speaks the digits while the trainee makes the choices: a session's first "开始"
// would otherwise wait for the engine to start and read the ten digits.
void SpokenNumbersPanel::prepareClipsAhead()
{
    if (!isVisible())
        return;
    const SpokenTrialSettings chosen = settings();
    m_clipsAhead.prepare(chosen.language, chosen.paceTenths);
}

void SpokenNumbersPanel::trialSizeChosen(int index)
{
    const bool ownSize = index == OwnSizeIndex;
    m_ui->digits->setEnabled(ownSize);
    // settings() already sees the new index, so the default follows the new size; for the own-size
    // entry it uses the digits box's current value.
    m_ui->recallSeconds->setValue(defaultSpokenRecallSeconds(settings().digits));
}

void SpokenNumbersPanel::ownSizeChanged(int digits)
{
    if (m_ui->trialSize->currentIndex() == OwnSizeIndex)
        m_ui->recallSeconds->setValue(defaultSpokenRecallSeconds(digits));
}

std::shared_ptr<const TrialSound> SpokenNumbersPanel::composeTrial(const QString& digits)
{
    const SpokenTrialSettings chosen = settings();
    const SpokenClipsResult clips = spokenClips(chosen.language, chosen.paceTenths);
    // On either failure m_trial is left as it was; it is replaced only once a sound is composed,
    // so it describes the returned sound.
    if (!clips.clips) {
        m_ui->hint->setText(clips.error);
        return nullptr;
    }
    TrialSound::Composed composed = TrialSound::compose(clips.clips, digits);
    if (!composed.sound) {
        m_ui->hint->setText(composed.error);
        return nullptr;
    }
    m_trial = {chosen, digits};
    return std::move(composed.sound);
}

void SpokenNumbersPanel::startClicked()
{
    // Pressing start gives up any trial saved as WAV and not yet recalled, even if composing then
    // fails.
    m_savedTrialPending = false;
    m_ui->recallSaved->setEnabled(false);
    m_sound = composeTrial(m_drawDigits(settings().digits));
    if (!m_sound)
        return;
    // "开始" pressed as the panel shows finds the device still opening, a moment from open.
    m_player.awaitAnswer(StartWaitMilliseconds);
    // The count starts at zero for the new trial before the player reports progress.
    m_ui->digitsRead->setText(digitsReadText(0, m_trial.settings.digits));
    // The sound first, the page after: showing the listening page the first time lays it out.
    if (!m_player.supply(m_sound)) {
        // The trial stays, so that it can be saved as WAV and heard elsewhere.
        showSoundProblem(m_player.problem());
        m_ui->hint->setText(QStringLiteral("这次的数字没有播放出来。"));
        openSoundAhead();
        return;
    }
    emit soundStarted();
    showSoundProblem(QString());
    m_ui->hint->clear();
    setCurrentWidget(m_ui->listeningPhase);
    m_ui->stop->setFocus();
    emit listeningStarted();
}

void SpokenNumbersPanel::stopClicked()
{
    // With no question set, stop abandons at once; a false answer leaves the trial playing.
    if (m_stopQuestion && !m_stopQuestion())
        return;
    abandon();
}

void SpokenNumbersPanel::abandon()
{
    // When the settings page is showing, a call changes nothing.
    if (!isListening())
        return;
    m_player.stop();
    // With the sound dropped, a following WAV save draws a new trial rather than saving the
    // abandoned one.
    m_sound.reset();
    showSettings(QStringLiteral("已停止：这一次不计分。"));
    emit listeningAbandoned();
}

void SpokenNumbersPanel::showProgress(int digitsBegun)
{
    m_ui->digitsRead->setText(digitsReadText(digitsBegun, m_trial.settings.digits));
}

void SpokenNumbersPanel::heardEveryDigit()
{
    m_sound.reset();
    showSettings(QString());
    emit trialHeard(m_trial);
}

void SpokenNumbersPanel::soundFailed(const QString& reason)
{
    // A failure during playback keeps its reason visible on the settings page, unlike an ordinary
    // stop.
    showSoundProblem(reason);
    showSettings(QStringLiteral("播放中断了：这一次不计分。"));
    emit listeningAbandoned();
}

void SpokenNumbersPanel::saveWavClicked()
{
    // The trial not yet played is saved as it is; otherwise a fresh one is drawn.
    if (!m_sound || m_player.isPlaying()) {
        m_sound = composeTrial(m_drawDigits(settings().digits));
        if (!m_sound)
            return;
    }
    const QString suggested =
        QDir::home().filePath(QStringLiteral("听记数字-%1位.wav").arg(m_trial.settings.digits));
    const QString path =
        m_chooseFile(this, {FileChoice::Save, QStringLiteral("保存为 WAV"), suggested},
                     QStringLiteral("WAV 声音 (*.wav)"));
    // A cancelled chooser gives an empty path; nothing is written and the pending flag is left as
    // it was.
    if (path.isEmpty())
        return;
    const QString error = writeTrialWav(*m_sound, path);
    if (!error.isEmpty()) {
        m_ui->hint->setText(error);
        return;
    }
    // m_sound is kept after saving, so while the player is not playing, a second save writes this
    // same trial again.
    m_savedTrialPending = true;
    m_ui->recallSaved->setEnabled(true);
    m_ui->hint->setText(QStringLiteral("已保存到“%1”。用别的播放器听完后按“开始回忆”。")
                            .arg(QDir::toNativeSeparators(path)));
}

void SpokenNumbersPanel::recallSavedClicked()
{
    if (!m_savedTrialPending)
        return;
    // Clearing the flag before showSettings disables the recall button, so a second click finds
    // nothing to recall.
    m_savedTrialPending = false;
    m_sound.reset();
    showSettings(QString());
    emit trialHeard(m_trial);
}

void SpokenNumbersPanel::showSettings(const QString& hint)
{
    // Keeps the recall button in step with m_savedTrialPending each time the settings page
    // returns.
    m_ui->recallSaved->setEnabled(m_savedTrialPending);
    m_ui->hint->setText(hint);
    setCurrentWidget(m_ui->settingsPhase);
    openSoundAhead();
}

void SpokenNumbersPanel::showSoundProblem(const QString& problem)
{
    m_ui->soundProblem->setText(problem);
    // An empty problem hides the label instead of leaving a blank line.
    m_ui->soundProblem->setVisible(!problem.isEmpty());
}
