/*
 * Runs a private pulseaudio process whose HOME and runtime folders lie in a temporary folder, and
 * runs parec and pactl against its Unix socket with that same environment. start() must have
 * succeeded before recording or counting streams. pause() sends SIGSTOP and starts a resumer
 * thread that waits on m_resumed, under m_pauseLock, for m_paused to turn false. resume() clears
 * the flag, wakes and joins that thread, then sends SIGCONT. The destructor resumes before
 * killing, so no thread is left unjoined.
 */
#include "PulseServer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <csignal>

namespace {
constexpr int StartMilliseconds = 15000;
}

PulseServer::PulseServer() = default;

PulseServer::~PulseServer()
{
    resume();
    kill();
}

QProcessEnvironment PulseServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_folder.path());
    environment.insert("XDG_RUNTIME_DIR", m_folder.filePath("runtime"));
    environment.insert("PULSE_RUNTIME_PATH", m_folder.filePath("runtime/pulse"));
    // Dropping PULSE_SERVER keeps the child tools off any server named in the caller's
    // environment; each tool is given --server explicitly instead.
    environment.remove("PULSE_SERVER");
    return environment;
}

QString PulseServer::address() const
{
    return "unix:" + m_folder.filePath("native");
}

QString PulseServer::start()
{
    const QString program = QStandardPaths::findExecutable("pulseaudio");
    if (program.isEmpty())
        return "pulseaudio is not installed (Debian package pulseaudio)";
    if (QStandardPaths::findExecutable("parec").isEmpty())
        return "parec is not installed (Debian package pulseaudio-utils)";
    if (!m_folder.isValid() || !QDir(m_folder.path()).mkpath("runtime/pulse"))
        return "no temporary folder for the server";
    // The runtime folder is restricted to its owner (mode 0700).
    QFile::setPermissions(m_folder.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_server.setProcessEnvironment(environment());
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // -n: none of the desktop's start-up modules, only these two.
    m_server.start(program,
                   {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
                    "--log-target=stderr",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                        m_folder.filePath("native"),
                    QStringLiteral("--load=module-null-sink sink_name=%1 rate=22050 channels=1 "
                                   "format=s16le")
                        .arg(SinkName)});
    if (!m_server.waitForStarted())
        return "pulseaudio did not start: " + m_server.errorString();
    const QString socket = m_folder.filePath("native");
    // Waits up to 15 s for the socket file, stopping early if the server exits; a timeout or an
    // exited server both return the merged output as the reason.
    if (!QTest::qWaitFor(
            [&] { return QFile::exists(socket) || m_server.state() != QProcess::Running; },
            StartMilliseconds) ||
        m_server.state() != QProcess::Running)
        return "pulseaudio stopped at start: " + QString::fromLocal8Bit(m_server.readAll());
    return QString();
}

QString PulseServer::startRecording(QProcess& parec, const QString& file)
{
    parec.setProcessEnvironment(environment());
    parec.setStandardOutputFile(file);
    parec.start("parec",
                {"--server=" + address(), "--device=" + QString(SinkName) + ".monitor",
                 "--rate=22050", "--channels=1", "--format=s16le", "--raw", "--latency-msec=20"});
    if (!parec.waitForStarted())
        return "parec did not start: " + parec.errorString();
    // Recording has begun once the server lists parec's stream.
    const bool listed =
        QTest::qWaitFor([&] { return streamCount("source-outputs") > 0; }, StartMilliseconds);
    return listed ? QString() : QStringLiteral("parec's stream never appeared");
}

int PulseServer::playbackStreamCount() const
{
    return streamCount("sink-inputs");
}

int PulseServer::streamCount(const QString& kind) const
{
    QProcess list;
    list.setProcessEnvironment(environment());
    list.start("pactl", {"--server=" + address(), "list", "short", kind});
    list.waitForFinished();
    const QByteArray lines = list.readAllStandardOutput().trimmed();
    // pactl prints one line per stream, so after trimming, n newlines mean n+1 streams: "a\nb" has
    // one newline and counts 2. No output counts 0.
    return lines.isEmpty() ? 0 : int(lines.count('\n')) + 1;
}

void PulseServer::kill()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    m_server.waitForFinished();
}

void PulseServer::signalServer(int signal)
{
    if (m_server.state() == QProcess::Running)
        ::kill(pid_t(m_server.processId()), signal);
}

void PulseServer::pause(int milliseconds)
{
    // Joins any earlier resumer first, so that m_resumer can be reassigned below; assigning to a
    // joinable std::thread calls std::terminate.
    resume();
    signalServer(SIGSTOP);
    m_paused = true;
    const auto server = pid_t(m_server.processId());
    // The pid is captured by value. wait_for with a predicate returns false only on timeout with
    // m_paused still true, and only then does the thread send SIGCONT itself.
    m_resumer = std::thread([this, milliseconds, server] {
        std::unique_lock<std::mutex> lock(m_pauseLock);
        if (!m_resumed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return !m_paused; }))
            ::kill(server, SIGCONT);
    });
}

void PulseServer::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseLock);
        m_paused = false;
    }
    m_resumed.notify_all();
    // The thread was woken with m_paused false, so it exits without signalling and the join
    // returns promptly.
    if (m_resumer.joinable())
        m_resumer.join();
    // Sent whenever the server runs; SIGCONT to a process that is not stopped has no effect.
    signalServer(SIGCONT);
}
