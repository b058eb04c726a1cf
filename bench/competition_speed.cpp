// The competition page against the yardstick of a page of digits painted by hand with nothing
// behind it (../shared/bench/digit-grid.h), built beside ours as it stands: a highlight step on
// a page of 1,000 digits and a digit typed into the recall grid of 5,000, each against the
// yardstick's step, both driven the same way (one step, then the event loop flushed); showing
// the 5,000-digit page from "开始记忆" to its first paint; and scoring 5,000 digits. Prints rows
// of the benchmark table.

#include "Timing.h"
#include "app/Application.h"
#include "app/CompetitionPage.h"
#include "app/DigitGrid.h"
#include "common/Random.h"
#include "pages/CompetitionDiscipline.h"
#include "pages/CompetitionScore.h"
#include "store/RecordsStore.h"

#include "digit-grid.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 15;
constexpr int kShowRounds = 15;
// Steps within the rows on screen, so that every timed step paints; between rounds the
// highlight goes back untimed.
constexpr int kStepsPerRound = 160;
const QSize kPageSize(964, 489);

void row(const char* name, const QString& measure, const QString& result, const QString& target,
         bool pass)
{
    std::printf("| %s | %s | %s | %s | %s |\n", name, qPrintable(measure), qPrintable(result),
                qPrintable(target), pass ? "PASS" : "FAIL");
    std::fflush(stdout);
}

void flush()
{
    QCoreApplication::processEvents();
}

QString digitsOf(int count)
{
    QString digits;
    for (int index = 0; index < count; ++index)
        digits.append(QChar(u'0' + Random(10)));
    return digits;
}

// Counts the paints a widget gets, to show that every timed step painted.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// One way of stepping a view: a step, and going back to the start untimed between rounds.
struct Stepper {
    QWidget* painted;
    std::function<void()> step;
    std::function<void()> goBack;
};

// Times the two views' steps side by side, a round of one and a round of the other in turn, so
// that whatever else the machine does weighs on both alike; each step is one step, then the
// event loop flushed. Returns the two medians.
std::pair<double, double> sideBySide(const Stepper& ours, const Stepper& yardstick)
{
    PaintCount oursPainted(ours.painted);
    PaintCount yardstickPainted(yardstick.painted);
    std::vector<double> times[2];
    for (int round = 0; round < 2 * kRounds; ++round) {
        const int which = round % 2;
        const Stepper& view = which == 0 ? ours : yardstick;
        for (int i = 0; i < kStepsPerRound; ++i) {
            times[which].push_back(millisecondsOf([&] {
                view.step();
                flush();
            }));
        }
        view.goBack();
        flush();
    }
    for (const PaintCount* count : {&oursPainted, &yardstickPainted}) {
        if (count->paints < kRounds * kStepsPerRound)
            qFatal("%d steps painted only %d times", kRounds * kStepsPerRound, count->paints);
    }
    return {median(times[0]), median(times[1])};
}

// The yardstick on a page of its own beside ours, not over it.
class Yardstick {
public:
    Yardstick(int digits, int groupSize)
        : m_grid(digitsOf(digits), 40, groupSize, DigitGrid::digitFont())
    {
        m_grid.resize(900, 460);
        m_grid.move(0, kPageSize.height() + 60);
        m_grid.show();
        flush();
    }

    Stepper stepper()
    {
        return {&m_grid, [this] { m_grid.step(); },
                [this] {
                    while (m_grid.group() != 0)
                        m_grid.step();
                }};
    }

private:
    DigitGridYardstick m_grid;
};

void compare(const char* name, const QString& measure, double ours, double yardstick)
{
    const double ratio = ours / yardstick;
    row(name, measure,
        QStringLiteral("%1 ms; yardstick %2 ms; %3×")
            .arg(ours, 0, 'f', 4)
            .arg(yardstick, 0, 'f', 4)
            .arg(ratio, 0, 'f', 2),
        QStringLiteral("≤ 1.2× yardstick"), ratio <= 1.2);
}

class Page {
public:
    Page()
        : m_store(QDir::currentPath())
        , m_page(m_store)
    {
        m_page.resize(kPageSize);
        m_page.move(0, 0);
        m_page.show();
        flush();
    }

    void choose(int discipline)
    {
        m_page.findChild<QComboBox*>("DisciplineBox")->setCurrentIndex(discipline);
    }
    CompetitionPage& page() { return m_page; }
    DigitGrid* grid() { return m_page.grid(); }

private:
    RecordsStore m_store;
    CompetitionPage m_page;
};

void highlightStep()
{
    Page page;
    page.choose(0);
    page.page().startMemorising();
    Yardstick yardstick(1000, 2);
    DigitGrid* grid = page.grid();
    const auto [ours, theirs] =
        sideBySide({grid, [grid] { grid->moveHighlight(CursorMove::NextGroup); },
                    [grid] { grid->moveHighlightTo(0); }},
                   yardstick.stepper());
    compare("competition",
            QStringLiteral("highlight step, 1,000 digits, median of %1 each")
                .arg(kRounds * kStepsPerRound),
            ours, theirs);
}

// Against the yardstick's step by single digits on a page as large.
void typedDigit()
{
    Page page;
    page.choose(3);
    page.page().startMemorising();
    page.page().finishMemorising();
    Yardstick yardstick(5000, 1);
    DigitGrid* grid = page.grid();
    const auto [ours, theirs] = sideBySide(
        {grid, [grid] { grid->typeDigit(QLatin1Char('7')); }, [grid] { grid->moveHighlightTo(0); }},
        yardstick.stepper());
    compare("competition",
            QStringLiteral("digit typed into the 5,000-digit recall grid, median of %1 each")
                .arg(kRounds * kStepsPerRound),
            ours, theirs);
}

// From "开始记忆" to the end of the grid's first paint.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void showLargestPage()
{
    Page page;
    page.choose(3);
    auto* start = page.page().findChild<QPushButton*>("StartButton");
    PaintWatch watch;
    page.grid()->installEventFilter(&watch);
    std::vector<double> times;
    for (int round = 0; round < kShowRounds; ++round) {
        watch.painted = false;
        times.push_back(millisecondsOf([&] {
            start->click();
            // The paint is delivered inside the flush that sees it begin.
            while (!watch.painted)
                flush();
        }));
        page.page().finishMemorising();
        page.page().handIn();
        flush();
    }
    const double shown = median(times);
    row("competition",
        QStringLiteral("5,000-digit page, 开始记忆 to first paint, median of %1").arg(kShowRounds),
        QStringLiteral("%1 ms").arg(shown, 0, 'f', 2), QStringLiteral("≤ 50 ms"), shown <= 50);
}

void scoring()
{
    const QString question = digitsOf(5000);
    QString answer = question;
    // A trainee's answer: a wrong digit or a blank now and then, the last rows unwritten.
    for (int index = 7; index < answer.size(); index += 97)
        answer[index] = index % 2 ? QLatin1Char(' ') : QChar(u'0' + (index % 10));
    answer.truncate(4321);
    constexpr int kScorings = 1001;
    int total = 0;
    std::vector<double> times;
    for (int i = 0; i < kScorings; ++i) {
        times.push_back(millisecondsOf(
            [&] { total += scoreAttempt(question, answer, 40, ScoringRule::ByRows).total; }));
    }
    const double perScoring = median(times);
    std::fprintf(stderr, "checksum %d\n", total);
    row("competition", QStringLiteral("scoring 5,000 digits by rows, median of %1").arg(kScorings),
        QStringLiteral("%1 ms").arg(perScoring, 0, 'f', 3), QStringLiteral("≤ 1 ms"),
        perScoring <= 1.0);
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    Randomize(20261213);
    highlightStep();
    typedDigit();
    showLargestPage();
    scoring();
    return 0;
}
