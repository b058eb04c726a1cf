/*
 * Checks that installQtTranslation loads Qt's own translations for a locale and reports whether it
 * did, by then looking up two of Qt's built-in texts. For zh_CN both come back in Chinese. For the
 * C locale nothing is installed and the English source texts come back unchanged. Each row builds
 * and destroys its own QApplication within the test function.
 */
#include "TestMain.h"
#include "common/QtTranslation.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();
};

void TestQtTranslation::qtTextsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("paste");

    QTest::addRow("simplified Chinese") << "zh_CN" << true << "确定"
                                        << "粘贴(&P)";
    QTest::addRow("no translation (C)") << "C" << false << "OK"
                                        << "&Paste";
}

// The button of a message box and the edit boxes' menu speak the desktop's language.
void TestQtTranslation::qtTextsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QString, ok);
    QFETCH(QString, paste);
    // QApplication keeps references to argc and argv, so both stay on the stack until the
    // application is destroyed at the end of the function.
    int argc = 1;
    char name[] = "tst_qttranslation";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    QCOMPARE(installQtTranslation(application, QLocale(locale)), installed);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), ok);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), paste);
}

NUMEMO_TEST_APPLESS_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
