#include "FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {
constexpr auto kPatience = 30s;
}

FirstPaintReport::FirstPaintReport(QWidget* window)
    : QObject(window)
{
    window->installEventFilter(this);
    // A window that never paints, say on a broken display, must not hang the whole run.
    QTimer::singleShot(kPatience, this, [] {
        std::fputs("no paint arrived\n", stderr);
        QCoreApplication::exit(1);
    });
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The filter sees the paint before the window handles it; a queued call runs only once
        // the whole repaint, children and flush included, has returned to the event loop.
        QMetaObject::invokeMethod(this, &FirstPaintReport::report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintReport::report()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                usage.ru_maxrss);
    std::fflush(stdout);
    // For instruction counts that end at the paint, as the figures above do.
    if (qEnvironmentVariableIsSet("NUMEMO_EXIT_AT_PAINT"))
        std::_Exit(0);
    QCoreApplication::quit();
}
