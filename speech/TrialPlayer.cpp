#include "speech/TrialPlayer.h"

#include "speech/SpeechEngine.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <vector>

namespace {
constexpr qint64 BytesPerSample = 2;
// A second in the sound server's buffer: it is filled from this thread's event loop, and a busy
// moment of the program (or of a loaded machine) must not starve the device, which would shift
// every later digit. "停止" is still heard at once: stopping drops what is buffered.
constexpr qsizetype BufferBytes = SpeechSampleRate * BytesPerSample;
// How often the buffer is topped up: the period at which Qt's own sink would pull.
constexpr int FeedMilliseconds = 20;

QAudioFormat trialFormat()
{
    QAudioFormat format;
    format.setSampleRate(SpeechSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

const QString WhatToDo = QStringLiteral("或用“保存为 WAV…”存下来，用别的播放器听。");

QString refusal(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("声音设备打不开：请检查系统的声音设置，") + WhatToDo;
    case QAudio::IOError:
        return QStringLiteral("声音设备写入出错：请检查系统的声音设置，") + WhatToDo;
    case QAudio::FatalError:
        return QStringLiteral("声音服务中断了：请确认 PulseAudio 或 PipeWire 在运行，") + WhatToDo;
    default:
        return QStringLiteral("声音系统拒绝播放：请检查系统的声音设置，") + WhatToDo;
    }
}
// Set once the sound server went away under a playing trial. Qt 6.4's PulseAudio backend keeps
// using its lost connection and can abort the process when asked for a device after that, so
// the program does not ask again until it is restarted.
bool serverLost = false;

const QString ServerLost =
    QStringLiteral("声音服务中断过：请确认 PulseAudio 或 PipeWire 在运行，重新启动本程序再听，") +
    WhatToDo;
} // namespace

TrialPlayer::TrialPlayer(QObject* parent)
    : QObject(parent)
    , m_feedTimer(new QTimer(this))
{
    m_feedTimer->setTimerType(Qt::PreciseTimer);
    m_feedTimer->setInterval(FeedMilliseconds);
    connect(m_feedTimer, &QTimer::timeout, this, &TrialPlayer::feed);
}

TrialPlayer::~TrialPlayer()
{
    release();
}

QString TrialPlayer::outputProblem()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return QStringLiteral("没有找到声音输出设备：请安装并启动 PulseAudio 或 "
                              "PipeWire（pipewire-pulse），") +
               WhatToDo;
    if (!device.isFormatSupported(trialFormat()))
        return QStringLiteral("声音设备“%1”不能播放 22050 Hz 单声道 16 位的声音，")
                   .arg(device.description()) +
               WhatToDo;
    return QString();
}

QString TrialPlayer::serverNotAnswering()
{
    return QStringLiteral("声音服务没有回应：请确认 PulseAudio 或 PipeWire 在运行，") + WhatToDo;
}

void TrialPlayer::openAndTell(int request)
{
    const bool isOpen = open();
    emit opened(request, isOpen ? QString() : m_problem);
}

bool TrialPlayer::open()
{
    if (m_sink && !m_sound)
        return true;
    release();
    m_problem = serverLost ? ServerLost : outputProblem();
    if (!m_problem.isEmpty())
        return false;
    m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), trialFormat());
    m_sink->setBufferSize(BufferBytes);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &TrialPlayer::onStateChanged);
    m_input = m_sink->start();
    if (!m_input || m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        m_problem = refusal(m_sink->error());
        release();
        return false;
    }
    return true;
}

void TrialPlayer::supply(std::shared_ptr<const TrialSound> sound)
{
    if (!m_sink)
        return;
    m_sound = std::move(sound);
    m_samplesWritten = 0;
    m_digitsBegun = 0;
    m_feedTimer->start();
    feed();
}

bool TrialPlayer::play(std::shared_ptr<const TrialSound> sound)
{
    if (!open())
        return false;
    supply(std::move(sound));
    return true;
}

void TrialPlayer::stop()
{
    release();
}

qint64 TrialPlayer::playedSamples() const
{
    if (!m_sink)
        return 0;
    return m_sink->processedUSecs() * SpeechSampleRate / 1000000;
}

// Writes what the server's buffer has room for, never more: the sink's write blocks nothing
// only while it stays within that room.
void TrialPlayer::feed()
{
    if (!m_sink || !m_sound)
        return;
    const qint64 room = m_sink->bytesFree() / BytesPerSample;
    const qint64 count = std::min(room, m_sound->sampleCount() - m_samplesWritten);
    if (count > 0) {
        std::vector<qint16> samples(count);
        m_sound->render(m_samplesWritten, samples.data(), count);
        const qint64 bytes = count * BytesPerSample;
        if (m_input->write(reinterpret_cast<const char*>(samples.data()), bytes) != bytes) {
            fail(m_sink->error() == QAudio::NoError ? QAudio::IOError : m_sink->error());
            return;
        }
        const bool first = m_samplesWritten == 0;
        m_samplesWritten += count;
        if (first)
            emit firstSamplesTaken();
    }
    reportProgress();
}

void TrialPlayer::reportProgress()
{
    if (!m_sink || !m_sound)
        return;
    const int begun = m_sound->digitsBegunBy(playedSamples());
    if (begun > m_digitsBegun) {
        m_digitsBegun = begun;
        emit progressed(begun);
    }
}

void TrialPlayer::onStateChanged(QAudio::State state)
{
    if (!m_sink)
        return;
    const QAudio::Error error = m_sink->error();
    if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError) {
        fail(error);
        return;
    }
    // The sound ends with silence longer than the server's buffer: when the server has run out
    // of a sound written whole, every digit has been heard. The sink is let go after this
    // signal, not inside it.
    if (state == QAudio::IdleState && m_sound && m_samplesWritten == m_sound->sampleCount())
        QMetaObject::invokeMethod(this, &TrialPlayer::finish, Qt::QueuedConnection);
}

void TrialPlayer::finish()
{
    if (!m_sink || !m_sound)
        return;
    const int digits = m_sound->digitCount();
    release();
    if (digits > m_digitsBegun) {
        m_digitsBegun = digits;
        emit progressed(digits);
    }
    emit finished();
}

// The sink is let go at once, so that the next trial opens a new one, but deleted (which closes it)
// only after the signal that brought the failure. A device opened ahead and lost before its trial
// is let go without a word; the next trial asks again.
void TrialPlayer::fail(QAudio::Error error)
{
    serverLost = serverLost || error == QAudio::FatalError;
    m_problem = refusal(error);
    const bool playing = isPlaying();
    m_feedTimer->stop();
    QAudioSink* sink = m_sink.release();
    sink->disconnect(this);
    sink->deleteLater();
    m_input = nullptr;
    m_sound.reset();
    if (playing)
        QMetaObject::invokeMethod(
            this, [this, reason = m_problem] { emit failed(reason); }, Qt::QueuedConnection);
}

void TrialPlayer::release()
{
    m_feedTimer->stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
    }
    m_input = nullptr;
    m_sink.reset();
    m_sound.reset();
    m_samplesWritten = 0;
}
