/*
 * Tests two pure helpers of the recall drill. lastLineAddition gives the text to append so that a
 * line lands on a line of its own. makeQuestion runs drawn codes together into one digit string.
 * makeQuestion is checked against RandomCode drawn from the same seed, and counts above
 * kMaxQuestionCodes must throw before anything is drawn.
 */
#include "TestMain.h"
#include "common/Random.h"
#include "common/RandomCode.h"
#include "pages/RecallDrill.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

class TestRecallDrill : public QObject {
    Q_OBJECT

private slots:
    void lastLineIsAdded_data();
    void lastLineIsAdded();
    void questionIsTheDrawnCodesRunTogether_data();
    void questionIsTheDrawnCodesRunTogether();
    void tooManyCodesFailBeforeAnyDraw_data();
    void tooManyCodesFailBeforeAnyDraw();
};

// A line break is added only when the text does not already end on an empty line: "0713" gains
// "\n0712", "0713\n" gains just "0712", and an empty text gains the line alone. Blanks are never
// trimmed, and an empty line still adds its break after text.
void TestRecallDrill::lastLineIsAdded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::addRow("empty text") << ""
                                << "0712"
                                << "0712";
    QTest::addRow("one line") << "0713"
                              << "0712"
                              << "0713\n0712";
    QTest::addRow("ends in a line break") << "0713\n"
                                          << "0712"
                                          << "0713\n0712";
    QTest::addRow("ends in an empty line") << "0713\n\n"
                                           << "0712"
                                           << "0713\n\n0712";
    QTest::addRow("several lines") << "07\n13"
                                   << "0712"
                                   << "07\n13\n0712";
    QTest::addRow("trailing blank stays") << "0712 "
                                          << "0712"
                                          << "0712 \n0712";
    QTest::addRow("blank only") << " "
                                << "0712"
                                << " \n0712";
    QTest::addRow("empty line to an empty text") << ""
                                                 << ""
                                                 << "";
    QTest::addRow("empty line to a line") << "0712"
                                          << ""
                                          << "0712\n";
}

void TestRecallDrill::lastLineIsAdded()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, expected);

    QCOMPARE(text + lastLineAddition(text, line), expected);
}

void TestRecallDrill::questionIsTheDrawnCodesRunTogether_data()
{
    QTest::addColumn<int>("count");

    // Counts of zero or below draw nothing and give an empty question, down to the smallest int.
    QTest::addRow("smallest int") << (-2147483647 - 1);
    QTest::addRow("negative") << -1;
    QTest::addRow("zero") << 0;
    QTest::addRow("one") << 1;
    QTest::addRow("ten") << 10;
    QTest::addRow("the most codes") << kMaxQuestionCodes;
}

void TestRecallDrill::questionIsTheDrawnCodesRunTogether()
{
    QFETCH(int, count);

    // Drawing codes and then resetting to the same seed lets makeQuestion be compared with the
    // codes it must draw, in the same order.
    Randomize(7);
    QString drawn;
    for (int i = 0; i < count; ++i)
        drawn += RandomCode();

    Randomize(7);
    const QString question = makeQuestion(count);
    QCOMPARE(question, drawn);
    // Each code has one or two digits, so ten codes give 10 to 20 characters.
    const int codes = qMax(count, 0);
    QVERIFY(question.size() >= codes && question.size() <= 2 * codes);
    // \A and \z anchor the whole string: only digits, with no separators.
    QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9]*\\z")).match(question).hasMatch());
}

void TestRecallDrill::tooManyCodesFailBeforeAnyDraw_data()
{
    QTest::addColumn<int>("count");

    QTest::addRow("one above the most") << kMaxQuestionCodes + 1;
    QTest::addRow("largest int") << 2147483647;
}

void TestRecallDrill::tooManyCodesFailBeforeAnyDraw()
{
    QFETCH(int, count);

    // The first code of seed 7 is taken and the seed is then reset. If the refused call had drawn
    // anything, the code taken after it would differ.
    Randomize(7);
    const QString firstCode = RandomCode();
    Randomize(7);
    try {
        makeQuestion(count);
        QFAIL("the question was built");
    } catch (const std::exception& failure) {
        const QString message = QString::fromUtf8(failure.what());
        // The message must name the most codes allowed.
        QVERIFY2(message.contains(QString::number(kMaxQuestionCodes)), qPrintable(message));
    }
    QCOMPARE(RandomCode(), firstCode);
}

NUMEMO_TEST_APPLESS_MAIN(TestRecallDrill)
#include "tst_recalldrill.moc"
