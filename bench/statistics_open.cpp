// Opening the statistics page over a year of heavy training: 100,000 reveals of codes, 100,000 of
// words and 2,000 timed runs. Each open starts on a closed file, builds the page, reads the
// records and waits for the first paint. The first open in a program also pays for loading what
// the page alone uses (the chart library, a smaller font), so it is measured in fresh processes of
// its own; later opens in one process. Then the grid is switched to the word reveals ("看记法"),
// which reads them all. Prints rows of the benchmark table.

#include "RecordsFill.h"
#include "Timing.h"
#include "app/StatisticsPage.h"
#include "store/RecordsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReveals = 100000;
constexpr int kWordReveals = 100000;
constexpr int kRuns = 2000;
constexpr int kRounds = 11;

// Waits until the page's first paint, children and flush included, has returned to the loop.
class PaintWaiter : public QObject {
public:
    explicit PaintWaiter(QWidget* page) { page->installEventFilter(this); }

    void wait()
    {
        QTimer::singleShot(10000, &m_loop, &QEventLoop::quit);
        if (!m_painted)
            m_loop.exec();
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_painted = true;
                    m_loop.quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QEventLoop m_loop;
    bool m_painted = false;
};

double openOnce(const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    RecordsStore store(folder);
    StatisticsPage page(store);
    page.resize(964, 489);
    page.refresh();
    PaintWaiter waiter(&page);
    page.show();
    waiter.wait();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!waiter.painted() || store.codeTimings().size() != 110)
        return -1;
    return ms;
}

} // namespace

// A window already on the screen, as the program's is when the page is first asked for: the
// first open then pays only what the page itself brings.
void showWindowFirst()
{
    auto* window = new QLabel(QStringLiteral("数字记忆训练"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    PaintWaiter waiter(window);
    window->show();
    waiter.wait();
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString folder = QDir::currentPath();
    if (argc == 2 && QByteArray(argv[1]) == "--first") {
        showWindowFirst();
        const double ms = openOnce(folder);
        std::printf("%.3f\n", ms);
        return ms < 0 ? 1 : 0;
    }
    if (!fillRecords(folder, kReveals, kRuns, kWordReveals)) {
        std::fputs("could not fill records.db\n", stderr);
        return 1;
    }
    std::vector<double> firsts;
    for (int round = 0; round < kRounds; ++round) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::fputs("a first open failed\n", stderr);
            return 1;
        }
        firsts.push_back(process.readAllStandardOutput().trimmed().toDouble());
        std::fprintf(stderr, "first open, round %d: %.1f ms\n", round, firsts.back());
    }
    std::vector<double> again;
    for (int round = 0; round <= kRounds; ++round) {
        const double ms = openOnce(folder);
        if (ms < 0) {
            std::fputs("the page did not paint or read the records\n", stderr);
            return 1;
        }
        std::fprintf(stderr, "open in the same process, round %d: %.1f ms\n", round, ms);
        if (round > 0)
            again.push_back(ms);
    }
    std::vector<double> switches;
    {
        RecordsStore store(folder);
        StatisticsPage page(store);
        page.resize(964, 489);
        page.show();
        page.refresh();
        auto* codes = page.findChild<QRadioButton*>(QStringLiteral("ShowCodeToWords"));
        auto* words = page.findChild<QRadioButton*>(QStringLiteral("ShowWordToCode"));
        for (int round = 0; round <= kRounds; ++round) {
            codes->click();
            QElapsedTimer clock;
            clock.start();
            words->click();
            const double ms = clock.nsecsElapsed() / 1e6;
            std::fprintf(stderr, "switch to the word reveals, round %d: %.1f ms\n", round, ms);
            if (round > 0)
                switches.push_back(ms);
        }
    }
    const double first = median(firsts);
    const double later = median(again);
    std::printf("| statistics | first open in a program with its window shown, 100,000 reveals "
                "of codes and 100,000 of words, 2,000 runs, median of %d processes | %.1f ms | "
                "≤ 50 ms | %s |\n",
                kRounds, first, first <= 50 ? "PASS" : "FAIL");
    std::printf("| statistics | later opens in the same program, median of %d | %.1f ms | "
                "≤ 50 ms | %s |\n",
                kRounds, later, later <= 50 ? "PASS" : "FAIL");
    const double switched = median(switches);
    std::printf(
        "| statistics | grid switched to \"看记法\", reading 100,000 word reveals, median of "
        "%d | %.1f ms | — | — |\n",
        kRounds, switched);
    return 0;
}
