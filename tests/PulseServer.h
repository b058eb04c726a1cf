#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

// A PulseAudio server of the test's own, in a temporary runtime folder, with one null sink
// ("numemo_test", 22,050 Hz mono 16-bit, so what it plays is recorded sample for sample from its
// monitor). Runs as root too, without touching the desktop's own sound server.
class PulseServer {
public:
    static constexpr const char* SinkName = "numemo_test";

    PulseServer();
    ~PulseServer();

    // Starts the server; an empty text, or why it could not run.
    QString start();
    // The address for PULSE_SERVER and the tools' --server.
    QString address() const;
    // Records the sink's monitor as raw samples into a file until stopped.
    QString startRecording(QProcess& parec, const QString& file);
    // How many playback streams the server has open.
    int playbackStreamCount() const;
    // Ends the server at once, as a crash of the sound service would.
    void kill();
    // Stops the server (SIGSTOP), as a hung sound service: it takes connections and answers
    // nothing. A thread of its own resumes it after `milliseconds` unless resume() comes first,
    // so that a program waiting for it fails a test rather than hanging it.
    void pause(int milliseconds);
    void resume();

private:
    QProcessEnvironment environment() const;
    // Streams of a kind that pactl lists ("sink-inputs", "source-outputs").
    int streamCount(const QString& kind) const;

    void signalServer(int signal);

    QTemporaryDir m_folder;
    QProcess m_server;
    std::thread m_resumer;
    std::mutex m_pauseLock;
    std::condition_variable m_resumed;
    bool m_paused = false;
};
