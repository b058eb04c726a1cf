/*
 * Checks withoutLineBreaks, which drops line feeds, carriage returns and the Unicode line and
 * paragraph separators while keeping blanks and tabs, and checks SingleLineValidator set on a
 * QLineEdit. When given a cursor, the function moves it back by the number of breaks that stood
 * before it.
 */
#include "TestMain.h"
#include "common/SingleLineValidator.h"

#include <QLineEdit>
#include <QTest>

class TestSingleLineValidator : public QObject {
    Q_OBJECT

private slots:
    void lineBreaksAreTakenOut_data();
    void lineBreaksAreTakenOut();
    void boxKeepsPastedTextOnOneLine();
};

void TestSingleLineValidator::lineBreaksAreTakenOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    QTest::addRow("no break") << "0712" << 2 << "0712" << 2;
    QTest::addRow("empty") << "" << 0 << "" << 0;
    QTest::addRow("trailing line feed") << "0712\n" << 5 << "0712" << 4;
    // All four breaks stand before cursor 8, which drops to 4.
    QTest::addRow("Windows line ends") << "07\r\n12\r\n" << 8 << "0712" << 4;
    QTest::addRow("break after the cursor") << "07\n12" << 1 << "0712" << 1;
    // Cursor 3 stands after the line feed at index 2, so it moves back one, to 2.
    QTest::addRow("break just before the cursor") << "07\n12" << 3 << "0712" << 2;
    QTest::addRow("only breaks") << "\n\r\n" << 3 << "" << 0;
    QTest::addRow("Unicode separators")
        << QString("雨衣") + QChar::LineSeparator + "尾" + QChar::ParagraphSeparator << 4
        << "雨衣尾" << 3;
    QTest::addRow("blanks and tabs stay") << " 07\t12 \n" << 0 << " 07\t12 " << 0;
}

void TestSingleLineValidator::lineBreaksAreTakenOut()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);

    QCOMPARE(withoutLineBreaks(text), expected);
    QCOMPARE(withoutLineBreaks(text, &cursor), expected);
    QCOMPARE(cursor, expectedCursor);
}

// Pasted into the middle of a box's text, a copied line joins the text around the caret, and
// the caret stands after what was pasted.
void TestSingleLineValidator::boxKeepsPastedTextOnOneLine()
{
    QLineEdit box;
    SingleLineValidator singleLine;
    box.setValidator(&singleLine);
    box.setText("0799");
    box.setCursorPosition(2);

    // Inserting 12, line feed, 34, line feed at position 2 of 0799 goes through the validator,
    // which leaves 1234 in place and the caret after it at 6.
    box.insert("12\n34\n");
    QCOMPARE(box.text(), QString("07123499"));
    QCOMPARE(box.cursorPosition(), 6);
}

NUMEMO_TEST_MAIN(TestSingleLineValidator)
#include "tst_singlelinevalidator.moc"
