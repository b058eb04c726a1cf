#include "TestMain.h"
#include "common/SingleLinePaste.h"
#include "common/SingleLineValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

class TestSingleLinePaste : public QObject {
    Q_OBJECT

private slots:
    void keyboardPasteJoinsLinesAndCanBeUndone();
    void readOnlyBoxTakesNoPaste();
};

// A copied block pasted with Ctrl+V joins up around the caret, and Ctrl+Z takes the paste
// back: the box's earlier text comes back, nothing of it forgotten.
void TestSingleLinePaste::keyboardPasteJoinsLinesAndCanBeUndone()
{
    QLineEdit box("07");
    SingleLineValidator singleLine;
    SingleLinePaste paste;
    box.setValidator(&singleLine);
    box.installEventFilter(&paste);
    box.setCursorPosition(1);
    QGuiApplication::clipboard()->setText("12\n34\r\n");

    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QString("012347"));
    QCOMPARE(box.cursorPosition(), 5);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.text(), QString("07"));
}

void TestSingleLinePaste::readOnlyBoxTakesNoPaste()
{
    QLineEdit box("kept");
    box.setReadOnly(true);
    SingleLinePaste paste;
    box.installEventFilter(&paste);
    QGuiApplication::clipboard()->setText("12");

    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QString("kept"));
}

NUMEMO_TEST_MAIN(TestSingleLinePaste)
#include "tst_singlelinepaste.moc"
