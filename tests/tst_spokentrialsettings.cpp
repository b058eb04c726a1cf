/*
 * Checks the spoken-numbers settings helpers without a window. The helpers give the default recall
 * time for a size, the discipline key and display name built from size, pace and language, and a
 * seeded digit draw. They also read and write the slash-separated text form, with its accepted
 * ranges. Pace travels as tenths of a second, so 10 stands for 1.0 s.
 */
#include "TestMain.h"
#include "speech/SpokenTrialSettings.h"

#include "common/Random.h"

#include <QRegularExpression>
#include <QTest>

// Registered so QFETCH can carry the language enum through a data table.
Q_DECLARE_METATYPE(SpeechLanguage)

// The trainee's choices for spoken numbers and what follows from them.
class SpokenTrialSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void recallTimeFollowsTheSize_data();
    void recallTimeFollowsTheSize();
    void disciplineHoldsSizePaceAndLanguage_data();
    void disciplineHoldsSizePaceAndLanguage();
    void drawnDigitsAreDigits();
    void settingsAreKeptAsText_data();
    void settingsAreKeptAsText();
};

void SpokenTrialSettingsTest::recallTimeFollowsTheSize_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("seconds");
    // Three seconds a digit in every row except 547, which gives 1500 s rather than 1641.
    QTest::addRow("100") << 100 << 300;
    QTest::addRow("200") << 200 << 600;
    QTest::addRow("300") << 300 << 900;
    QTest::addRow("547") << 547 << 1500;
    QTest::addRow("own 10") << 10 << 30;
    QTest::addRow("own 150") << 150 << 450;
    QTest::addRow("own 1000") << 1000 << 3000;
}

void SpokenTrialSettingsTest::recallTimeFollowsTheSize()
{
    QFETCH(int, digits);
    QFETCH(int, seconds);
    QCOMPARE(defaultSpokenRecallSeconds(digits), seconds);
}

void SpokenTrialSettingsTest::disciplineHoldsSizePaceAndLanguage_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("paceTenths");
    QTest::addColumn<SpeechLanguage>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    // Tenths show with one decimal (10 as 1.0, 5 as 0.5, 20 as 2.0). English is written en in the
    // key and Mandarin cmn.
    QTest::addRow("event") << 100 << 10 << SpeechLanguage::English << "spoken-100-1.0-en"
                           << "听记数字 100 位 1.0 秒 English";
    QTest::addRow("fast Mandarin") << 547 << 5 << SpeechLanguage::Mandarin << "spoken-547-0.5-cmn"
                                   << "听记数字 547 位 0.5 秒 普通话";
    QTest::addRow("slow own size") << 37 << 20 << SpeechLanguage::English << "spoken-37-2.0-en"
                                   << "听记数字 37 位 2.0 秒 English";
}

void SpokenTrialSettingsTest::disciplineHoldsSizePaceAndLanguage()
{
    QFETCH(int, digits);
    QFETCH(int, paceTenths);
    QFETCH(SpeechLanguage, language);
    QFETCH(QString, key);
    QFETCH(QString, name);
    SpokenTrialSettings settings;
    settings.digits = digits;
    settings.paceTenths = paceTenths;
    settings.language = language;
    QCOMPARE(spokenDisciplineKey(settings), key);
    QCOMPARE(spokenDisciplineName(settings), name);
}

void SpokenTrialSettingsTest::drawnDigitsAreDigits()
{
    // Reseeding with the same value must reproduce the same draw, as the last comparison checks.
    Randomize(7);
    const QString digits = drawSpokenDigits(1000);
    QCOMPARE(digits.size(), 1000);
    // With 1000 draws each digit expects about 100, so more than 50 of each shows that all ten
    // occur.
    for (int digit = 0; digit < 10; ++digit)
        QVERIFY(digits.count(QChar(u'0' + digit)) > 50);
    // 1000 matches of 0–9 in 1000 characters means nothing else was drawn.
    QCOMPARE(digits.count(QRegularExpression("[0-9]")), 1000);
    Randomize(7);
    QCOMPARE(drawSpokenDigits(1000), digits);
}

void SpokenTrialSettingsTest::settingsAreKeptAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("again");
    // The fields are digits, pace tenths, language and recall seconds. A valid text writes back
    // unchanged.
    QTest::addRow("event") << "100/10/en/300" << true << "100/10/en/300";
    QTest::addRow("own size, Mandarin") << "37/5/cmn/77" << true << "37/5/cmn/77";
    // 1000 digits, 20 tenths and 7200 s are accepted. 1001 digits and 21 tenths are refused.
    QTest::addRow("slowest, longest") << "1000/20/en/7200" << true << "1000/20/en/7200";
    QTest::addRow("empty") << "" << false << "";
    QTest::addRow("too few parts") << "100/10/en" << false << "";
    QTest::addRow("too many digits") << "1001/10/en/300" << false << "";
    // Also refused: 9 digits, 4 tenths, an unknown language and 4 recall seconds.
    QTest::addRow("too few digits") << "9/10/en/300" << false << "";
    QTest::addRow("pace too fast") << "100/4/en/300" << false << "";
    QTest::addRow("pace too slow") << "100/21/en/300" << false << "";
    QTest::addRow("unknown voice") << "100/10/de/300" << false << "";
    QTest::addRow("recall too short") << "100/10/en/4" << false << "";
    // Pace must be a whole count of tenths, so 1.0 is refused.
    QTest::addRow("not a number") << "100/1.0/en/300" << false << "";
}

void SpokenTrialSettingsTest::settingsAreKeptAsText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, again);
    // Refused text gives an empty optional, never partial settings.
    const std::optional<SpokenTrialSettings> settings = spokenSettingsFromText(text);
    QCOMPARE(settings.has_value(), valid);
    if (settings)
        QCOMPARE(spokenSettingsText(*settings), again);
}

NUMEMO_TEST_GUILESS_MAIN(SpokenTrialSettingsTest)
#include "tst_spokentrialsettings.moc"
