/*
 * Checks TrialSound, which lays out a whole trial as one sound: a ready clip, a beep at the start
 * mark, then each digit clip at a fixed pace. Real spoken clips are used where the timing must
 * hold for a voice, and tone clips built here where only the layout matters. The tests find digit
 * onsets by energy in the rendered samples, compare rendering in pieces with renderAll, map sample
 * positions back to a count of digits begun, and check the errors compose returns.
 */
#include "SoundOnsets.h"
#include "TestMain.h"

#include "speech/SpeechEngine.h"
#include "speech/TrialSound.h"

#include <QTest>

// Registers SpeechLanguage with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(SpeechLanguage)

// One trial as one sound: every digit on its exact sample, found again in the rendered sound by
// where its energy starts.
class TrialSoundTest : public QObject {
    Q_OBJECT
private slots:
    void everyDigitStartsOnItsSample_data();
    void everyDigitStartsOnItsSample();
    void renderingInPiecesGivesTheSameSound_data();
    void renderingInPiecesGivesTheSameSound();
    void digitsBegunFollowThePace_data();
    void digitsBegunFollowThePace();
    void refusesWhatItCannotSay_data();
    void refusesWhatItCannotSay();
};

namespace {
// Every digit, some twice in a row.
const QString Digits = QStringLiteral("3141592653589793238462643383279502884197");
// Both values are sample counts. One millisecond is the tolerance for each onset, and a tenth of a
// second is passed to findOnsets as the shortest gap between digits.
constexpr qint64 OneMillisecond = SpeechSampleRate / 1000;
constexpr qint64 ShortestGapBetweenDigits = SpeechSampleRate / 10;

std::shared_ptr<const SpokenClips> clipsFor(SpeechLanguage language, int paceTenths)
{
    // A failure to load clips ends the whole test run with the loader's error.
    const SpokenClipsResult result = spokenClips(language, paceTenths);
    if (!result.clips)
        qFatal("%s", qPrintable(result.error));
    return result.clips;
}

// Clips of plain tones, for cases that are about the layout rather than the voice.
std::shared_ptr<SpokenClips> toneClips(int paceTenths, qsizetype digitLength)
{
    // Each digit clip is the given number of samples at a constant level of its own. Ready is 3000
    // samples and the beep 500, each at its own level.
    auto clips = std::make_shared<SpokenClips>();
    clips->paceTenths = paceTenths;
    for (int digit = 0; digit < 10; ++digit)
        clips->digits[size_t(digit)] = QList<qint16>(digitLength, qint16(1000 + digit));
    clips->ready = QList<qint16>(3000, 2000);
    clips->beep = QList<qint16>(500, 3000);
    return clips;
}
} // namespace

void TrialSoundTest::everyDigitStartsOnItsSample_data()
{
    QTest::addColumn<SpeechLanguage>("language");
    QTest::addColumn<int>("paceTenths");
    for (const int pace : {5, 10, 20}) {
        QTest::addRow("English %d", pace) << SpeechLanguage::English << pace;
        QTest::addRow("Mandarin %d", pace) << SpeechLanguage::Mandarin << pace;
    }
}

void TrialSoundTest::everyDigitStartsOnItsSample()
{
    QFETCH(SpeechLanguage, language);
    QFETCH(int, paceTenths);
    const TrialSound::Composed composed =
        TrialSound::compose(clipsFor(language, paceTenths), Digits);
    QVERIFY2(composed.sound, qPrintable(composed.error));
    const TrialSound& sound = *composed.sound;
    QCOMPARE(sound.digitCount(), Digits.size());

    const QList<qint64> onsets = findOnsets(sound.renderAll(), ShortestGapBetweenDigits);
    // "Ready", the beep, then one onset per digit.
    QCOMPARE(onsets.size(), Digits.size() + 2);
    // onsets[0] is Ready and onsets[1] is the beep, which must lie within a millisecond of
    // startMark.
    const qint64 mark = onsets[1];
    QVERIFY(qAbs(mark - sound.startMark()) <= OneMillisecond);
    for (int k = 1; k <= Digits.size(); ++k) {
        // Digit k is expected at startMark + k × paceTenths × SamplesPerPaceTenth, so the first
        // digit falls one pace after the mark, not on it. At pace 10, digit 3 lies 30 ×
        // SamplesPerPaceTenth samples after the mark.
        const qint64 expected = sound.startMark() + qint64(k) * paceTenths * SamplesPerPaceTenth;
        QVERIFY2(qAbs(onsets[k + 1] - expected) <= OneMillisecond,
                 qPrintable(QStringLiteral("digit %1 at %2, expected %3")
                                .arg(k)
                                .arg(onsets[k + 1])
                                .arg(expected)));
    }
    // The sound runs past the onset of the last digit.
    QVERIFY(sound.sampleCount() > sound.digitOnset(Digits.size()));
}

void TrialSoundTest::renderingInPiecesGivesTheSameSound_data()
{
    QTest::addColumn<qint64>("pieceSamples");
    // 1, 997 and 441 put piece boundaries at many different offsets. The last size is larger than
    // the whole sound, so a single call reads past its end.
    QTest::addRow("one sample") << qint64(1);
    QTest::addRow("odd pieces") << qint64(997);
    QTest::addRow("a sink's period") << qint64(441);
    QTest::addRow("beyond the end") << qint64(1 << 22);
}

void TrialSoundTest::renderingInPiecesGivesTheSameSound()
{
    QFETCH(qint64, pieceSamples);
    const auto composed =
        TrialSound::compose(clipsFor(SpeechLanguage::English, 5), QStringLiteral("0123456789"));
    QVERIFY(composed.sound);
    const QList<qint16> whole = composed.sound->renderAll();
    QList<qint16> pieces;
    QList<qint16> piece(pieceSamples);
    // The last piece can reach past the end of the sound. The samples there are checked for zeros
    // before the list is cut back to the whole sound's length.
    for (qint64 first = 0; first < whole.size(); first += pieceSamples) {
        composed.sound->render(first, piece.data(), pieceSamples);
        pieces.append(piece);
    }
    // Past the end there is only silence.
    QVERIFY(
        std::all_of(pieces.begin() + whole.size(), pieces.end(), [](qint16 s) { return s == 0; }));
    pieces.resize(whole.size());
    QVERIFY(pieces == whole);
}

void TrialSoundTest::digitsBegunFollowThePace_data()
{
    QTest::addColumn<qint64>("offsetFromMark");
    QTest::addColumn<int>("begun");
    // Offsets count from the start mark, with a pace of 7 tenths. Digit k begins exactly at k ×
    // pace, so pace - 1 has none begun and 3 × pace + 17 has three. Ready and the beep give 0, and
    // any point beyond the fifth digit gives 5.
    const qint64 pace = 7 * SamplesPerPaceTenth;
    QTest::addRow("Ready") << -5000 - pace << 0;
    QTest::addRow("the beep") << qint64(0) << 0;
    QTest::addRow("just before the first") << pace - 1 << 0;
    QTest::addRow("the first") << pace << 1;
    QTest::addRow("the third") << 3 * pace + 17 << 3;
    QTest::addRow("the last") << 5 * pace << 5;
    QTest::addRow("after the end") << 50 * pace << 5;
}

void TrialSoundTest::digitsBegunFollowThePace()
{
    QFETCH(qint64, offsetFromMark);
    QFETCH(int, begun);
    const auto composed = TrialSound::compose(toneClips(7, 100), QStringLiteral("12345"));
    QVERIFY(composed.sound);
    QCOMPARE(composed.sound->digitsBegunBy(composed.sound->startMark() + offsetFromMark), begun);
}

void TrialSoundTest::refusesWhatItCannotSay_data()
{
    QTest::addColumn<int>("paceTenths");
    QTest::addColumn<qsizetype>("digitLength");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("error");
    // A clip exactly one pace long is accepted, and one sample longer is refused with a message
    // asking for a slower pace. A letter or a full-width digit is refused by name. An empty digit
    // string gives no error.
    QTest::addRow("clip just fits") << 5 << qsizetype(5 * SamplesPerPaceTenth) << "90"
                                    << "";
    QTest::addRow("clip longer than the pace")
        << 5 << qsizetype(5 * SamplesPerPaceTenth + 1) << "90"
        << "“0”读出来要 0.50 秒，比语速 0.5 秒还长：请把语速调慢一些。";
    QTest::addRow("letter") << 10 << qsizetype(100) << "12a4"
                            << "“a”不是数字。";
    QTest::addRow("full-width digit") << 10 << qsizetype(100) << "1２"
                                      << "“２”不是数字。";
    QTest::addRow("no digits") << 10 << qsizetype(100) << ""
                               << "";
}

void TrialSoundTest::refusesWhatItCannotSay()
{
    QFETCH(int, paceTenths);
    QFETCH(qsizetype, digitLength);
    QFETCH(QString, digits);
    QFETCH(QString, error);
    const auto composed = TrialSound::compose(toneClips(paceTenths, digitLength), digits);
    QCOMPARE(composed.error, error);
    // The test requires a sound to be returned exactly when the error is empty.
    QCOMPARE(composed.sound == nullptr, !error.isEmpty());
}

NUMEMO_TEST_GUILESS_MAIN(TrialSoundTest)
#include "tst_trialsound.moc"
