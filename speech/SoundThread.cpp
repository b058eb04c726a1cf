#include "speech/SoundThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {
// How long the end of the application waits for the thread to finish what it is doing.
constexpr int EndMilliseconds = 500;

QThread* running = nullptr;

// A thread still running is never destroyed: one waiting for a hung server is let go instead.
void endSoundThread()
{
    running->quit();
    if (running->wait(QDeadlineTimer(EndMilliseconds)))
        delete running;
    running = nullptr;
}
} // namespace

QThread* soundThread()
{
    if (!running) {
        running = new QThread;
        running->setObjectName(QStringLiteral("sound"));
        running->start();
        qAddPostRoutine(endSoundThread);
    }
    return running;
}
