// The pages' heavy operations, each against what the window must do anyway: the word draw on a
// table that offers one word, the chain of a long digit string against showing it, the largest
// question against showing it. Prints rows of the benchmark table.

#include "Timing.h"
#include "app/Application.h"
#include "app/Unit_main.h"
#include "common/TickTimer.h"
#include "pages/RecallDrill.h"
#include "store/AdoQuery.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times three page handlers of the main window against the bare cost of showing what they produce,
// and prints one benchmark-table row for each through row. A first window, with every page before
// Statistics built, times the word draw on a table where only one code has a word; its table file
// is then closed and deleted before that window is destroyed. A second window gets 110 codes with
// words, and the chain and the question are each timed by compare against writing their captured
// memo text back. Each handler runs once untimed first, so that the memo holds the text its
// baseline reuses.
void row(const char* name, const QString& measure, const QString& result, const char* target,
         bool pass)
{
    std::printf("| %s | %s | %s | %s | %s |\n", name, qPrintable(measure), qPrintable(result),
                target, pass ? "PASS" : "FAIL");
}

QString codeOf(int i)
{
    // Indices 0–9 give the one-digit codes "0"–"9" and 10–109 give "00"–"99"; for example, 10
    // gives "00" and 57 gives "47".
    return i < 10 ? QString::number(i) : QStringLiteral("%1").arg(i - 10, 2, 10, QLatin1Char('0'));
}

// Only index 57, code "47", has a word, in the third field, so every draw has a single word to
// offer. The untimed click before the loop keeps the first draw out of the timings.
void wordDraw(TForm_main& window)
{
    for (int i = 0; i < 110; ++i)
        window.ADOQuery1->appendRecord({codeOf(i), "", i == 57 ? "武器" : "", "", "", ""});
    window.Button10Click(nullptr);
    constexpr int kDraws = 201;
    std::vector<double> times;
    for (int i = 0; i < kDraws; ++i) {
        times.push_back(millisecondsOf([&] {
            window.Button10Click(nullptr);
            QCoreApplication::processEvents(); // the grid follows the current record
        }));
    }
    const double perDraw = median(times);
    row("word draw",
        QStringLiteral("median of %1 draws, one word in 110 codes, grid attached").arg(kDraws),
        QStringLiteral("%1 ms").arg(perDraw, 0, 'f', 3), "≤ 1 ms", perDraw <= 1.0);
}

// Closes the window's table and removes num.mdb from the current folder. It must run while the
// window still exists, because ADOQuery1 belongs to that window.
void fillFullTable(TForm_main& window)
{
    window.ADOQuery1->close();
    QFile::remove(QDir::current().filePath("num.mdb"));
}

// Runs `ours` and `baseline` alternately and prints the ratio of their medians.
void compare(const char* name, const QString& measure, const std::function<void()>& ours,
             const std::function<void()>& baseline, const QString& baselineName)
{
    // Each round runs ours first and the baseline second, so both sides see the same number of
    // rounds.
    constexpr int kRounds = 7;
    std::vector<double> ourTimes;
    std::vector<double> baselineTimes;
    for (int i = 0; i < kRounds; ++i) {
        ourTimes.push_back(millisecondsOf(ours));
        baselineTimes.push_back(millisecondsOf(baseline));
    }
    // A pass needs our median within 1.2 times the baseline's; for example, 12 ms against 10 ms
    // gives 1.20×, which still passes.
    const double ratio = median(ourTimes) / median(baselineTimes);
    row(name, measure + QStringLiteral(", median of %1").arg(kRounds),
        QStringLiteral("%1 ms; %2 %3 ms; %4×")
            .arg(median(ourTimes), 0, 'f', 1)
            .arg(baselineName)
            .arg(median(baselineTimes), 0, 'f', 1)
            .arg(ratio, 0, 'f', 2),
        "≤ 1.2×", ratio <= 1.2);
}

void chain(TForm_main& window)
{
    auto* digits = window.findChild<QLineEdit*>("Edit9");
    auto* memo = window.findChild<QPlainTextEdit*>("Memo3");
    QString text;
    // The fixed seed makes every run draw the same 100,000 digits.
    QRandomGenerator random(2026);
    for (int i = 0; i < 100000; ++i)
        text += QChar(u'0' + random.bounded(10));
    digits->setText(text);
    window.BitBtn4Click(nullptr);
    window.Button7Click(nullptr);
    // The untimed clicks leave Memo3 holding the chain, and the baseline writes that text back
    // each round.
    const QString built = memo->toPlainText();
    compare(
        "chain", QStringLiteral("记忆法生成 of 100,000 digits, 110 codes × 5 words"),
        [&] {
            window.Button7Click(nullptr);
            QCoreApplication::processEvents();
        },
        [&] {
            memo->clear();
            memo->setPlainText(built);
            QCoreApplication::processEvents();
        },
        QStringLiteral("setPlainText"));
}

void question(TForm_main& window)
{
    auto* count = window.findChild<QLineEdit*>("Edit8");
    auto* memo = window.findChild<QPlainTextEdit*>("Memo1");
    // Asks for the largest question allowed, kMaxQuestionCodes codes.
    count->setText(QString::number(kMaxQuestionCodes));
    window.BitBtn3Click(nullptr);
    window.Button5Click(nullptr);
    // Captures the question text from Memo1 as the baseline's input.
    const QString asked = memo->toPlainText();
    compare(
        "question", QStringLiteral("出题 of %1 codes").arg(kMaxQuestionCodes),
        [&] {
            window.Button5Click(nullptr);
            QCoreApplication::processEvents();
        },
        [&] {
            memo->clear();
            memo->setPlainText(asked);
            QCoreApplication::processEvents();
        },
        QStringLiteral("setPlainText"));
    window.Timer1->setEnabled(false);
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    {
        // The first window lives in its own block, so it is destroyed, after its table file is
        // removed, before the second window is made.
        TForm_main window(QDir::currentPath());
        window.completeStartUp();
        // Builds each page whose enum value lies below Statistics; Statistics itself is not built.
        for (int page = 0; page < TForm_main::Statistics; ++page)
            window.ensurePage(static_cast<TForm_main::Page>(page));
        window.show();
        QCoreApplication::processEvents();
        wordDraw(window);
        fillFullTable(window);
    }
    TForm_main window(QDir::currentPath());
    window.completeStartUp();
    for (int page = 0; page < TForm_main::Statistics; ++page)
        window.ensurePage(static_cast<TForm_main::Page>(page));
    // Each code gets words in four of its five word fields, and the second of them has spaces
    // around it.
    for (int i = 0; i < 110; ++i) {
        const QString code = codeOf(i);
        window.ADOQuery1->appendRecord({code, "甲" + code, " 乙 ", "", "丙" + code, "丁"});
    }
    window.show();
    QCoreApplication::processEvents();
    chain(window);
    question(window);
    return 0;
}
