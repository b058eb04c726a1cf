/*
 * Asks spokenClips for each of two languages at three paces and checks what comes back. Each digit
 * must be long enough to be a word and differ from the other nine. Every digit must start and end
 * on a loud sample and be shorter than one pace. The "Ready" and the beep must start loud. One
 * request's result must be shared until forgetSpokenClips. trimSilence is checked on its own with
 * short sample lists.
 */
#include "TestMain.h"
#include "speech/SpeechEngine.h"
#include "speech/SpokenClips.h"
#include "speech/TrimSilence.h"

#include <QTest>

#include <cstdlib>

Q_DECLARE_METATYPE(SpeechLanguage)

// The clips espeak-ng makes for each language and pace: ten digits that can be told apart, a
// "Ready", all trimmed to their sound, and kept for the next trial.
class SpokenClipsTest : public QObject {
    Q_OBJECT
private slots:
    void digitsAreDistinctSounds_data();
    void digitsAreDistinctSounds();
    void clipsAreTrimmedAndReadyIsSaid_data();
    void clipsAreTrimmedAndReadyIsSaid();
    void clipsFitTheFastestPace_data();
    void clipsFitTheFastestPace();
    void secondRequestIsKept();
    void trimLeavesTheSoundBetweenItsEnds_data();
    void trimLeavesTheSoundBetweenItsEnds();
};

namespace {
void addLanguagesAndPaces()
{
    QTest::addColumn<SpeechLanguage>("language");
    QTest::addColumn<int>("paceTenths");
    // Six rows, 0.5, 1.0 and 2.0 s for each language, named like English 5.
    for (const int pace : {5, 10, 20}) {
        QTest::addRow("English %d", pace) << SpeechLanguage::English << pace;
        QTest::addRow("Mandarin %d", pace) << SpeechLanguage::Mandarin << pace;
    }
}

bool isLoud(qint16 sample)
{
    // A magnitude strictly above SilenceLevel counts as sound; a sample exactly at the level is
    // quiet.
    return std::abs(int(sample)) > SilenceLevel;
}
} // namespace

void SpokenClipsTest::digitsAreDistinctSounds_data()
{
    addLanguagesAndPaces();
}

void SpokenClipsTest::digitsAreDistinctSounds()
{
    QFETCH(SpeechLanguage, language);
    QFETCH(int, paceTenths);
    const SpokenClipsResult result = spokenClips(language, paceTenths);
    QVERIFY2(result.clips, qPrintable(result.error));
    for (int a = 0; a < 10; ++a) {
        // At least a tenth of a second of sound: a real word, not a click.
        QVERIFY2(result.clips->digits[size_t(a)].size() > SpeechSampleRate / 10,
                 qPrintable(QString::number(a)));
        // Every pair is compared once, with a below b, sample by sample through QList's equality.
        for (int b = a + 1; b < 10; ++b)
            QVERIFY2(result.clips->digits[size_t(a)] != result.clips->digits[size_t(b)],
                     qPrintable(QStringLiteral("%1 = %2").arg(a).arg(b)));
    }
}

void SpokenClipsTest::clipsAreTrimmedAndReadyIsSaid_data()
{
    addLanguagesAndPaces();
}

void SpokenClipsTest::clipsAreTrimmedAndReadyIsSaid()
{
    QFETCH(SpeechLanguage, language);
    QFETCH(int, paceTenths);
    const SpokenClipsResult result = spokenClips(language, paceTenths);
    QVERIFY2(result.clips, qPrintable(result.error));
    QVERIFY(result.clips->ready.size() > SpeechSampleRate / 10);
    QVERIFY(!result.clips->beep.isEmpty());
    for (const QList<qint16>& clip : result.clips->digits) {
        QVERIFY(isLoud(clip.first()));
        QVERIFY(isLoud(clip.last()));
    }
    QVERIFY(isLoud(result.clips->ready.first()));
    QVERIFY(isLoud(result.clips->beep.first()));
}

void SpokenClipsTest::clipsFitTheFastestPace_data()
{
    addLanguagesAndPaces();
}

void SpokenClipsTest::clipsFitTheFastestPace()
{
    QFETCH(SpeechLanguage, language);
    QFETCH(int, paceTenths);
    const SpokenClipsResult result = spokenClips(language, paceTenths);
    QVERIFY2(result.clips, qPrintable(result.error));
    for (const QList<qint16>& clip : result.clips->digits)
        QVERIFY(clip.size() < qint64(paceTenths) * SamplesPerPaceTenth);
}

void SpokenClipsTest::secondRequestIsKept()
{
    // Clears the cache first so the first request builds new clips whatever earlier tests left.
    // Equal pointers then show the second request got the same object, a different language gets
    // another, and after forgetting, the same request builds anew.
    forgetSpokenClips();
    const SpokenClipsResult first = spokenClips(SpeechLanguage::Mandarin, 13);
    const SpokenClipsResult second = spokenClips(SpeechLanguage::Mandarin, 13);
    QVERIFY2(first.clips, qPrintable(first.error));
    QCOMPARE(second.clips.get(), first.clips.get());
    QVERIFY(spokenClips(SpeechLanguage::English, 13).clips.get() != first.clips.get());
    forgetSpokenClips();
    QVERIFY(spokenClips(SpeechLanguage::Mandarin, 13).clips.get() != first.clips.get());
}

void SpokenClipsTest::trimLeavesTheSoundBetweenItsEnds_data()
{
    QTest::addColumn<QList<qint16>>("samples");
    QTest::addColumn<QList<qint16>>("trimmed");
    QTest::addRow("empty") << QList<qint16>{} << QList<qint16>{};
    // These rows treat magnitudes up to 330 as quiet and 331 as sound, so a list with nothing
    // louder trims to empty.
    QTest::addRow("all quiet") << QList<qint16>{0, 100, -330, 330} << QList<qint16>{};
    // The first and last loud samples are 331 and -900; everything between them stays, including
    // the 0.
    QTest::addRow("quiet ends") << QList<qint16>{0, 5, 331, 0, -900, 12, 0}
                                << QList<qint16>{331, 0, -900};
    QTest::addRow("loud ends") << QList<qint16>{-400, 0, 400} << QList<qint16>{-400, 0, 400};
    // A single sample at the qint16 minimum is kept on its own.
    QTest::addRow("one loud") << QList<qint16>{0, 0, -32768, 0} << QList<qint16>{-32768};
}

void SpokenClipsTest::trimLeavesTheSoundBetweenItsEnds()
{
    QFETCH(QList<qint16>, samples);
    QFETCH(QList<qint16>, trimmed);
    QCOMPARE(trimSilence(samples), trimmed);
}

NUMEMO_TEST_GUILESS_MAIN(SpokenClipsTest)
#include "tst_spokenclips.moc"
