#include "TestMain.h"
#include "common/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Qt::CaseSensitivity)

// Whether a path names one of the program's own files, whichever way it is written.
class TestOwnFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void recognisesTheProgramsFiles_data();
    void recognisesTheProgramsFiles();

private:
    QTemporaryDir m_dir;
};

// A folder as the program leaves it: "num.mdb" made, "records.db" not yet, and the ways a
// save dialog can still reach them.
void TestOwnFiles::initTestCase()
{
    QDir dir(m_dir.path());
    QFile database(dir.filePath("num.mdb"));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.close();
    QVERIFY(dir.mkdir("sub"));
    QVERIFY(QFile::link(dir.filePath("num.mdb"), dir.filePath("link.csv")));
    QVERIFY(QFile::link(dir.filePath("records.db-wal"), dir.filePath("dangling.csv")));
    QVERIFY(QFile::link(m_dir.path(), dir.filePath("folder-link")));
    QVERIFY(QFile::link(dir.filePath("loop-b"), dir.filePath("loop-a")));
    QVERIFY(QFile::link(dir.filePath("loop-a"), dir.filePath("loop-b")));
}

void TestOwnFiles::recognisesTheProgramsFiles_data()
{
    QTest::addColumn<QString>("path"); // in the folder
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<bool>("own");

    const auto exact = Qt::CaseSensitive;
    const auto anyCase = Qt::CaseInsensitive;
    QTest::addRow("the code table") << "num.mdb" << exact << true;
    QTest::addRow("the records, not made yet") << "records.db" << exact << true;
    QTest::addRow("a log beside the code table") << "num.mdb-wal" << exact << true;
    QTest::addRow("shared memory beside the records") << "records.db-shm" << exact << true;
    QTest::addRow("a rollback journal") << "num.mdb-journal" << exact << true;
    QTest::addRow("another file") << "export.csv" << exact << false;
    QTest::addRow("a longer name") << "num.mdb.csv" << exact << false;
    QTest::addRow("through ..") << "sub/../num.mdb" << exact << true;
#ifndef Q_OS_WIN
    // Windows makes shortcuts here, not symbolic links: files of their own, and writing one
    // replaces the shortcut, not what it points to.
    QTest::addRow("through a link to the file") << "link.csv" << exact << true;
    QTest::addRow("through a link to a file not made yet") << "dangling.csv" << exact << true;
    QTest::addRow("through a linked folder") << "folder-link/records.db" << exact << true;
#endif
    QTest::addRow("a loop of links") << "loop-a" << exact << false;
    QTest::addRow("other case, names compared exactly") << "NUM.MDB" << exact << false;
    QTest::addRow("other case, case ignored") << "NUM.MDB" << anyCase << true;
    QTest::addRow("other case of a companion, case ignored")
        << "Records.DB-Journal" << anyCase << true;
    QTest::addRow("another file, case ignored") << "Export.csv" << anyCase << false;
}

void TestOwnFiles::recognisesTheProgramsFiles()
{
    QFETCH(QString, path);
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(bool, own);
    const QDir dir(m_dir.path());
    const QStringList files =
        databaseFiles(dir.filePath("num.mdb")) + databaseFiles(dir.filePath("records.db"));
    QCOMPARE(isOneOfFiles(dir.filePath(path), files, sensitivity), own);
}

NUMEMO_TEST_GUILESS_MAIN(TestOwnFiles)
#include "tst_ownfiles.moc"
