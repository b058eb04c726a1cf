#include "TestMain.h"
#include "common/FontSubstitutes.h"

#include <QFont>
#include <QTest>

// The layout's font names and the faces that stand in for them: on Windows the system has both
// fonts itself, under their English names too; elsewhere CJK faces that are installed do.
class TestFontSubstitutes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void standIns_data();
    void standIns();
};

void TestFontSubstitutes::initTestCase()
{
    installFontSubstitutes();
}

void TestFontSubstitutes::standIns_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("expected");

    // Qt keeps the names of substitutes in lower case.
#ifdef Q_OS_WIN
    QTest::addRow("宋体") << "宋体" << QStringList{"simsun"};
    QTest::addRow("黑体") << "黑体" << QStringList{"simhei"};
#else
    QTest::addRow("宋体") << "宋体" << QStringList{"simsun", "noto serif cjk sc"};
    QTest::addRow("黑体") << "黑体" << QStringList{"simhei", "noto sans cjk sc"};
#endif
}

void TestFontSubstitutes::standIns()
{
    QFETCH(QString, family);
    QFETCH(QStringList, expected);

    QCOMPARE(QFont::substitutes(family), expected);
}

NUMEMO_TEST_MAIN(TestFontSubstitutes)
#include "tst_fontsubstitutes.moc"
