#include "speech/TrialPlayer.h"

#include "speech/SpeechEngine.h"
#include "speech/TrialStream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {
// A second in the sound server's buffer: the sink pulls from this thread's event loop, and a
// busy moment of the program (or of a loaded machine) must not starve the device, which would
// shift every later digit. "停止" is still heard at once: stopping drops what is buffered.
constexpr qsizetype BufferBytes = SpeechSampleRate * 2;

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
{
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

bool TrialPlayer::play(std::shared_ptr<const TrialSound> sound)
{
    if (!open())
        return false;
    supply(std::move(sound));
    return true;
}

void TrialPlayer::supply(std::shared_ptr<const TrialSound> sound)
{
    m_sound = std::move(sound);
    if (m_stream)
        m_stream->setSound(m_sound);
}

bool TrialPlayer::open()
{
    release();
    m_problem = serverLost ? ServerLost : outputProblem();
    if (!m_problem.isEmpty())
        return false;
    m_digitsBegun = 0;
    m_anythingTaken = false;
    m_stream = std::make_unique<TrialStream>();
    m_stream->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(m_stream.get(), &TrialStream::pulled, this, &TrialPlayer::onPulled);
    m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), trialFormat());
    m_sink->setBufferSize(BufferBytes);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &TrialPlayer::onStateChanged);
    m_sink->start(m_stream.get());
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        m_problem = refusal(m_sink->error());
        release();
        return false;
    }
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

void TrialPlayer::onPulled()
{
    if (!m_anythingTaken) {
        m_anythingTaken = true;
        emit firstSamplesTaken();
    }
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
    // The sound ends with silence longer than the sink's buffer: when the sink has
    // taken the last sample, every digit has been heard. The sink is let go after this signal,
    // not inside it.
    if (state == QAudio::IdleState && m_stream->atEnd()) {
        QMetaObject::invokeMethod(this, &TrialPlayer::finish, Qt::QueuedConnection);
        return;
    }
    if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError) {
        serverLost = serverLost || error == QAudio::FatalError;
        m_problem = refusal(error);
        QMetaObject::invokeMethod(
            this,
            [this] {
                release();
                emit failed(m_problem);
            },
            Qt::QueuedConnection);
    }
}

void TrialPlayer::finish()
{
    if (!m_sink)
        return;
    const int digits = m_sound->digitCount();
    release();
    if (digits > m_digitsBegun) {
        m_digitsBegun = digits;
        emit progressed(digits);
    }
    emit finished();
}

void TrialPlayer::release()
{
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
    }
    m_sink.reset();
    m_stream.reset();
}
