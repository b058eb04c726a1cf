// Spoken numbers: from "开始" to the first sample the sound device takes, against the time
// espeak-ng alone needs to synthesise the ten digit clips, side by side in one run. Plays into a
// PulseAudio server of its own with a null sink. Prints rows of the benchmark table.
//
// The first trial of a session is measured in fresh processes, alternating: one that starts
// espeak-ng and synthesises the ten digits (espeak-ng alone), and one that shows the panel and
// clicks "开始" at once, before the clips the panel starts making when shown can be ready (the
// program's cold start). A third kind of process clicks a moment after the panel is shown, as a
// trainee does, when the clips are made. Then, in one process with the engine running, a first
// trial of a language and pace clicked at the instant it is chosen, against espeak-ng alone
// switching to that voice, and a second trial, whose clips are kept.

#include "PulseServer.h"
#include "Timing.h"

#include "app/SpokenNumbersPanel.h"
#include "speech/SpeechEngine.h"
#include "speech/SpokenClips.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {
constexpr int Rounds = 15;

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

const char* voiceOf(int language)
{
    return language == 1 ? "cmn" : "en";
}

QList<QByteArray> tenDigits()
{
    QList<QByteArray> digits;
    for (char digit = '0'; digit <= '9'; ++digit)
        digits.append(QByteArray(1, digit));
    return digits;
}

// Puts the engine on the other language's voice, so that each side pays for loading its own.
void loadOtherVoice(int language)
{
    synthesiseSpeech(voiceOf(1 - language), 175, QByteArray("1"));
}

// espeak-ng alone: the voice chosen once, then the ten digits, one call each.
double espeakAlone(int language)
{
    return millisecondsOf([&] {
        const auto results = synthesiseSpeech(voiceOf(language), 175, tenDigits());
        if (results.size() != 10 || !results.constLast().error.isEmpty())
            fail("espeak-ng failed");
    });
}

struct StartTimes {
    // The click handled: the sink open, the clips made, the trial's sound handed to the sink.
    double handled = 0;
    // The first sample taken by the device.
    double firstSample = 0;
};

// From the click on "开始" to the first sample the device takes; the trial is then stopped.
StartTimes startToFirstSample(SpokenNumbersPanel& panel)
{
    QElapsedTimer clock;
    double firstSample = -1;
    const QMetaObject::Connection started =
        QObject::connect(&panel, &SpokenNumbersPanel::soundStarted,
                         [&] { firstSample = clock.nsecsElapsed() / 1e6; });
    clock.start();
    panel.findChild<QPushButton*>("start")->click();
    StartTimes times;
    times.handled = clock.nsecsElapsed() / 1e6;
    if (firstSample < 0 && !QTest::qWaitFor([&] { return firstSample >= 0; }, 5000))
        fail("no sound started");
    QObject::disconnect(started);
    times.firstSample = firstSample;
    panel.findChild<QPushButton*>("stop")->click();
    // The device opens again for the next trial, as it does after a stop in the program.
    QApplication::processEvents();
    return times;
}

// The panel as the trainee meets it, shown for the language.
std::unique_ptr<SpokenNumbersPanel> shownPanel(int language)
{
    auto panel = std::make_unique<SpokenNumbersPanel>();
    panel->findChild<QComboBox*>("language")->setCurrentIndex(language);
    panel->show();
    QApplication::processEvents();
    return panel;
}

bool clipsKept(int language)
{
    return spokenClipsKept(language == 1 ? SpeechLanguage::Mandarin : SpeechLanguage::English, 10);
}

// One side of a fresh-process round, run as a child; prints its milliseconds.
int runSide(const QString& side, int language)
{
    if (side == "alone") {
        std::printf("%.3f\n", millisecondsOf([&] {
                        const auto results = synthesiseSpeech(voiceOf(language), 175, tenDigits());
                        if (results.size() != 10)
                            fail("espeak-ng failed");
                    }));
        return 0;
    }
    const auto panel = shownPanel(language);
    if (side == "prepared" && !QTest::qWaitFor([&] { return clipsKept(language); }, 5000))
        fail("the clips were not made while the panel was shown");
    const StartTimes times = startToFirstSample(*panel);
    std::printf("%.3f %.3f\n", times.firstSample, times.handled);
    return 0;
}

// The child's first figure, and its second (if it printed one) in `second`.
double childMilliseconds(const QString& side, int language, double* second = nullptr)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {side, QString::number(language)});
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        fail(side + " did not run");
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    bool number = false;
    const double ms = figures.first().toDouble(&number);
    if (!number)
        fail(side + " printed no time");
    if (second)
        *second = figures.value(1).toDouble();
    return ms;
}

void printComparison(const char* measure, const std::vector<double>& ours,
                     const std::vector<double>& alone)
{
    const double ratio = median(ours) / median(alone);
    std::printf("| spoken numbers | %s, median of %d | %.1f ms; espeak-ng alone, ten digits "
                "%.1f ms; %.2f× | ≤ 1.2× espeak-ng alone | %s |\n",
                measure, int(ours.size()), median(ours), median(alone), ratio,
                ratio <= 1.2 ? "PASS" : "FAIL");
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3)
        return runSide(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toInt());

    PulseServer server;
    const QString problem = server.start();
    if (!problem.isEmpty())
        fail(problem);
    qputenv("PULSE_SERVER", server.address().toLocal8Bit());

    std::vector<double> coldAlone, coldFirst, coldHandled, prepared;
    for (int round = 0; round <= Rounds; ++round) {
        const int language = round % 2;
        double aloneMs = 0, firstMs = 0, handledMs = 0, preparedMs = 0;
        if (round % 4 < 2) {
            aloneMs = childMilliseconds("alone", language);
            firstMs = childMilliseconds("first", language, &handledMs);
            preparedMs = childMilliseconds("prepared", language);
        } else {
            preparedMs = childMilliseconds("prepared", language);
            firstMs = childMilliseconds("first", language, &handledMs);
            aloneMs = childMilliseconds("alone", language);
        }
        std::fprintf(stderr, "fresh round %d: espeak %.1f ms, first %.1f ms, prepared %.1f ms\n",
                     round, aloneMs, firstMs, preparedMs);
        if (round == 0)
            continue; // warms the caches
        coldAlone.push_back(aloneMs);
        coldFirst.push_back(firstMs);
        coldHandled.push_back(handledMs);
        prepared.push_back(preparedMs);
    }

    auto panel = shownPanel(0);
    loadOtherVoice(0);
    std::vector<double> alone, first, second;
    for (int round = 0; round <= Rounds; ++round) {
        const int language = round % 2;
        panel->findChild<QComboBox*>("language")->setCurrentIndex(language);
        // The clips the panel starts making for the choice are let finish, then forgotten: the
        // click comes at the instant of the choice.
        if (!QTest::qWaitFor([&] { return clipsKept(language); }, 5000))
            fail("the clips were not made for the choice");
        double aloneMs = 0, firstMs = 0;
        auto ours = [&] {
            forgetSpokenClips();
            loadOtherVoice(language);
            firstMs = startToFirstSample(*panel).firstSample;
        };
        auto theirs = [&] {
            loadOtherVoice(language);
            aloneMs = espeakAlone(language);
        };
        if (round % 4 < 2) {
            theirs();
            ours();
        } else {
            ours();
            theirs();
        }
        const double secondMs = startToFirstSample(*panel).firstSample;
        std::fprintf(stderr, "round %d: espeak %.1f ms, first %.1f ms, second %.1f ms\n", round,
                     aloneMs, firstMs, secondMs);
        if (round == 0)
            continue;
        alone.push_back(aloneMs);
        first.push_back(firstMs);
        second.push_back(secondMs);
    }
    printComparison("开始 a moment after the panel is shown (clips made meanwhile) to the first "
                    "sample taken by the device, the session's first trial",
                    prepared, coldAlone);
    printComparison("开始 at the instant the panel is shown to the first sample taken, the "
                    "session's first trial",
                    coldFirst, coldAlone);
    // The device is opened ahead, while the panel is shown, so the click's handling ends with
    // the first samples handed over: both rows measure the same work.
    printComparison("开始 handled: sink opened, clips made, sound handed over, session's first",
                    coldHandled, coldAlone);
    printComparison("开始 to the first sample taken, a new language or pace, engine running", first,
                    alone);
    std::printf("| spoken numbers | 开始 to the first sample taken, a second trial (clips kept), "
                "median of %d | %.1f ms | — | — |\n",
                int(second.size()), median(second));
    return 0;
}
