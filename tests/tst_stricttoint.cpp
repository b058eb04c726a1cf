/*
 * Data-driven checks of strictToInt. One table lists texts that must become an int, one lists
 * texts that must throw ConversionError, and one gives the exact message that error carries. Each
 * test slot reads its rows from the matching _data slot through QFETCH, so a new case only needs a
 * new addRow line.
 */
#include "TestMain.h"
#include "common/StrictToInt.h"

#include <QTest>

class TestStrictToInt : public QObject {
    Q_OBJECT

private slots:
    void acceptedTexts_data();
    void acceptedTexts();
    void refusedTexts_data();
    void refusedTexts();
    void failureNamesTheText_data();
    void failureNamesTheText();
};

// Accepted forms are: leading spaces, at most one sign, then decimal digits, or hexadecimal digits
// after a $, 0x, 0X, X or x prefix. The sign comes before the prefix, so "-$10" is -(0x10) = -16.
void TestStrictToInt::acceptedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::addRow("zero") << "0" << 0;
    QTest::addRow("leading zeros") << "007" << 7;
    QTest::addRow("leading blank") << " 42" << 42;
    QTest::addRow("several leading blanks") << "   42" << 42;
    QTest::addRow("plus sign") << "+7" << 7;
    QTest::addRow("minus zero") << "-0" << 0;
    QTest::addRow("dollar hexadecimal") << "$1F" << 31;
    QTest::addRow("0x hexadecimal") << "0x1f" << 31;
    QTest::addRow("0X hexadecimal") << "0X1F" << 31;
    QTest::addRow("capital X hexadecimal") << "X10" << 16;
    QTest::addRow("small x hexadecimal") << "x10" << 16;
    QTest::addRow("sign before dollar") << "-$10" << -16;
    QTest::addRow("blank and sign before 0x") << " +0x10" << 16;
    QTest::addRow("largest int") << "2147483647" << 2147483647;
    // The value is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    // A plain -2147483648 would therefore not be an int expression and would not match the int
    // column.
    QTest::addRow("smallest int") << "-2147483648" << (-2147483647 - 1);
    QTest::addRow("largest int in hexadecimal") << "$7FFFFFFF" << 2147483647;
    // The hexadecimal range is the int range too. 0x80000000 is accepted only with a minus sign,
    // giving the smallest int; the refused row "hexadecimal beyond the range" gives it unsigned.
    QTest::addRow("smallest int in hexadecimal") << "-$80000000" << (-2147483647 - 1);
    // Leading zeros do not push the value out of range: 21 characters still give 1.
    QTest::addRow("many leading zeros") << "000000000000000000001" << 1;
}

void TestStrictToInt::acceptedTexts()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    QCOMPARE(strictToInt(text), expected);
}

// Every row here must throw. The rows cover blanks anywhere but at the front, tabs and line
// breaks, values one step past either end of the int range, digits outside ASCII, a prefix or sign
// with nothing after it, and misplaced or doubled signs and prefixes.
void TestStrictToInt::refusedTexts_data()
{
    QTest::addColumn<QString>("text");

    QTest::addRow("empty") << "";
    QTest::addRow("blank only") << " ";
    QTest::addRow("trailing blank") << "42 ";
    QTest::addRow("trailing line break") << "42\n";
    QTest::addRow("leading tab") << "\t42";
    QTest::addRow("blank after the sign") << "- 1";
    QTest::addRow("one past the largest int") << "2147483648";
    QTest::addRow("one below the smallest int") << "-2147483649";
    QTest::addRow("far beyond the range") << "99999999999999999999";
    QTest::addRow("hexadecimal beyond the range") << "$80000000";
    QTest::addRow("exponent") << "1e3";
    QTest::addRow("decimal point") << "1.5";
    QTest::addRow("thousands separator") << "1,000";
    QTest::addRow("full-width digit") << QString(QChar(0xFF10));
    QTest::addRow("Arabic-Indic digit") << QString(QChar(0x0661));
    QTest::addRow("dollar alone") << "$";
    QTest::addRow("0x alone") << "0x";
    QTest::addRow("x alone") << "x";
    QTest::addRow("sign alone") << "-";
    QTest::addRow("two signs") << "+-1";
    QTest::addRow("sign after dollar") << "$-1";
    // Hexadecimal letters need a prefix. "1F" is not decimal and has no $ or 0x, so it is refused.
    QTest::addRow("hexadecimal digit without prefix") << "1F";
    QTest::addRow("letter beyond hexadecimal") << "$1G";
    QTest::addRow("two prefixes") << "$0x1";
    QTest::addRow("word") << "abc";
}

void TestStrictToInt::refusedTexts()
{
    QFETCH(QString, text);

    // QVERIFY_THROWS_EXCEPTION fails the row both when nothing is thrown and when an exception of
    // another type escapes.
    QVERIFY_THROWS_EXCEPTION(ConversionError, strictToInt(text));
}

// The expected message is the input in single quotes followed by a fixed phrase. The rows with a
// quote and with %1 inside check that the text comes out exactly as typed, and the Chinese row
// checks that non-ASCII text survives.
void TestStrictToInt::failureNamesTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::addRow("word") << "abc"
                          << "'abc' is not a valid integer value";
    QTest::addRow("empty") << ""
                           << "'' is not a valid integer value";
    QTest::addRow("Chinese text") << "十组"
                                  << "'十组' is not a valid integer value";
    QTest::addRow("text with a quote") << "1'2"
                                       << "'1'2' is not a valid integer value";
    QTest::addRow("text with a percent sign") << "%1"
                                              << "'%1' is not a valid integer value";
}

void TestStrictToInt::failureNamesTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    // try/catch is used here because it gives access to the caught object. The QFAIL after the
    // call runs only when strictToInt returned instead of throwing.
    try {
        strictToInt(text);
        QFAIL("the text was accepted");
    } catch (const ConversionError& failure) {
        // what() returns bytes. Decoding them with fromUtf8 makes the Chinese row compare equal
        // only when the message was built as UTF-8.
        QCOMPARE(QString::fromUtf8(failure.what()), message);
    }
}

NUMEMO_TEST_APPLESS_MAIN(TestStrictToInt)
#include "tst_stricttoint.moc"
