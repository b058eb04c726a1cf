/*
 * Drives the whole window through a WindowFixture on folders where something goes wrong. The cases
 * are a tiny scratch file system filled until writes fail, a read-only file, a file truncated or
 * overwritten in the middle, a second copy or another program holding the file, hostile text, and
 * a folder name full of separators. Each case checks the message box the window raises and that
 * the typed row stays in the entry boxes. It also checks, through rowsInFile or the raw bytes,
 * that the file holds exactly what was accepted. Cases that need a small mount skip themselves
 * when ScratchMount cannot make one.
 */
#include "ScratchMount.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "common/FileChooser.h"
#include "common/TrimText.h"
#include "pages/CodeTableFile.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <unistd.h>

// What the program does when its file or its disk misbehaves, and with hostile text: the window
// always shows, refused writes say why and change nothing, and no stored row is lost.
class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void diskFullRefusesTheWriteAndGoesOn();
    void exportOntoAFullDiskKeepsTheEarlierFile();
    void readOnlyFileIsReadButNotWritten();
    void damagedFileIsNeverWritten_data();
    void damagedFileIsNeverWritten();
    void twoCopiesKeepBothWrites();
    void hostileTextIsKeptVerbatim_data();
    void hostileTextIsKeptVerbatim();
    void folderWithSeparatorsAndQuotesOpensItsFile();
};

namespace {

// Gives an empty array when the file cannot be opened, so a missing file never compares equal to
// saved non-empty contents.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestFaults::diskFullRefusesTheWriteAndGoesOn()
{
    QTemporaryDir mountPoint;
    ScratchMount disk(mountPoint.path(), "512k");
    if (!disk.mounted())
        QSKIP("a small file system could not be mounted here (needs root and mount rights), "
              "so a full disk cannot be made");
    QDir::setCurrent(mountPoint.path());
    WindowFixture f(mountPoint.path());
    // Fill the disk, leaving a little room for the first rows.
    QFile filler(mountPoint.filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes 4 KiB blocks until a write or a flush falls short, which happens once the 512k file
    // system has no room left.
    while (filler.write(block) == block.size() && filler.flush())
        ;
    filler.close();
    // Gives back 24 KiB so the first rows fit before the disk fills again.
    QVERIFY(filler.resize(filler.size() - 24 * 1024));

    const QString word = QString(100, QChar(u'满'));
    QList<QStringList> stored;
    // Stops at the first message box, or after 200 rows if the disk never fills.
    for (int i = 0; i < 200 && f.boxes().boxes().isEmpty(); ++i) {
        const QStringList row{QString::number(i), word, word, word, word, word};
        f.enterRow(row);
        QCoreApplication::processEvents();
        // Only rows that raised no box count as stored, so the list holds exactly what the file
        // must hold.
        if (f.boxes().boxes().isEmpty())
            stored.append(row);
    }
    QTRY_COMPARE(f.boxes().boxes().size(), 1);
    QVERIFY2(f.boxes().texts().first().contains("磁盘已满"), qPrintable(f.boxes().texts().first()));
    // The refused row is still in the boxes, so once there is room again a click on Button1 writes
    // it. That is why the file then holds one row more than the stored list.
    QVERIFY(!f.entryBoxTexts().first().isEmpty()); // the refused row is still in the boxes
    QCOMPARE(rowsInFile(f.databasePath()), stored);
    qInfo("disk full after %lld rows; rows lost: 0", qlonglong(stored.size()));

    // With room again, the program goes on where it was.
    QVERIFY(filler.remove());
    f.boxes().clear();
    f.click("Button1");
    QCoreApplication::processEvents();
    QVERIFY(f.boxes().boxes().isEmpty());
    QCOMPARE(rowsInFile(f.databasePath()).size(), stored.size() + 1);
    QDir::setCurrent(QDir::tempPath());
}

// An export onto a full disk: the earlier export stays byte for byte, and the box says so.
void TestFaults::exportOntoAFullDiskKeepsTheEarlierFile()
{
    QTemporaryDir mountPoint;
    // A 64k disk holds the earlier ten-row export, but it cannot hold the full 110-row one once
    // the filler has used up the rest.
    ScratchMount disk(mountPoint.path(), "64k");
    if (!disk.mounted())
        QSKIP("a small file system could not be mounted here (needs root and mount rights), "
              "so a full disk cannot be made");
    QTemporaryDir data;
    QList<QStringList> rows;
    for (int i = 0; i < 110; ++i)
        rows.append({QString::number(i), "雨衣", "衣衫", "婴儿", "", ""});
    writeCodeTable(CodeTable::filePath(data.path()), rows);
    WindowFixture f(data.path());

    const QString target = mountPoint.filePath("export.csv");
    // Ten rows, so the earlier export differs from the full export and any change to it shows.
    const QByteArray earlier = codeTableCsv(rows.mid(0, 10));
    {
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(earlier), earlier.size());
    }
    QFile filler(mountPoint.filePath("filler"));
    // Unbuffered, so a write that does not fit comes back short at once and the loop ends.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size())
        ;
    filler.close();

    // The file chooser returns the target without showing a dialog.
    setFileChooserInterceptor([&](const FileRequest&) { return target; });
    f.click("ExportButton");
    QCOMPARE(f.boxes().boxes().size(), 1);
    const QString text = f.boxes().texts().first();
    QVERIFY2(text.contains("磁盘已满") && text.contains("原有的文件没有改动"), qPrintable(text));
    QCOMPARE(contentsOf(target), earlier);
    // Only the earlier export and the filler are on the disk, so the refused export left no other
    // file behind.
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files), (QStringList{"export.csv", "filler"}));

    // With room again, the same export goes through.
    QVERIFY(filler.remove());
    f.boxes().clear();
    f.click("ExportButton");
    // Cleared right after the second export, so no later chooser is answered with this target.
    setFileChooserInterceptor({});
    QCOMPARE(f.boxes().boxes().size(), 1);
    QVERIFY2(f.boxes().texts().first().contains("已把 110 行码表导出"),
             qPrintable(f.boxes().texts().first()));
    QCOMPARE(contentsOf(target), codeTableCsv(rows));
}

void TestFaults::readOnlyFileIsReadButNotWritten()
{
    QTemporaryDir mountPoint;
    std::unique_ptr<ScratchMount> disk;
    // Root ignores permission bits, so when running as root the file is put on a scratch mount
    // that is then made read-only. Any other user only drops the file's write permission.
    if (geteuid() == 0) {
        disk = std::make_unique<ScratchMount>(mountPoint.path(), "1m");
        if (!disk->mounted())
            QSKIP("root ignores file permissions and no read-only file system could be mounted");
    }
    const QString file = mountPoint.filePath("num.mdb");
    writeCodeTable(file, {{"11", "雨衣", "", "", "", ""}});
    if (disk)
        QVERIFY(disk->makeReadOnly());
    else
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    const QByteArray before = contentsOf(file);

    WindowFixture f(mountPoint.path());
    // Reading still works: looking up code 11 puts the stored row into Edit7.
    f.control<QLabel>("Label7")->setText("11");
    f.click("Button4");
    QCOMPARE(f.control<QLineEdit>("Edit7")->text(), QString("11 雨衣     "));
    f.enterRow({"12", "婴儿"});
    QTRY_COMPARE(f.boxes().boxes().size(), 1);
    QVERIFY2(f.boxes().texts().first().contains("不能写入"), qPrintable(f.boxes().texts().first()));
    // The refused code stays in the first entry box.
    QCOMPARE(f.entryBoxTexts().first(), QString("12"));
    QCOMPARE(contentsOf(file), before);
}

void TestFaults::damagedFileIsNeverWritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addRow("truncated") << "truncate";
    QTest::addRow("overwritten in the middle") << "overwrite";
}

void TestFaults::damagedFileIsNeverWritten()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString file = dir.filePath("num.mdb");
    QList<QStringList> rows;
    for (int i = 0; i < 110; ++i)
        rows.append({QString::number(i), QString(200, QChar(u'词')), "", "", "", ""});
    writeCodeTable(file, rows);
    QByteArray bytes = contentsOf(file);
    // Truncating keeps the first half. Overwriting replaces the bytes from one third to one half
    // of the length with values computed from their positions, and leaves the start and the end as
    // they were.
    if (damage == "truncate") {
        bytes.truncate(bytes.size() / 2);
    } else {
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 2; ++i)
            bytes[i] = char(i * 7919 % 251);
    }
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    WindowFixture f(dir.path());
    QVERIFY(f.window().isVisible());
    QVERIFY(f.boxes().boxes().isEmpty());
    // The count is only logged: how many rows survive depends on the damage, and the test only
    // asks that the window shows and never writes.
    const int readable = f.control<QTableView>("DBGrid1")->model()->rowCount();
    qInfo("%s file: %d of %lld rows still readable", qPrintable(damage), readable,
          qlonglong(rows.size()));
    f.enterRow({"新", "词"});
    QTRY_COMPARE(f.boxes().boxes().size(), 1);
    QVERIFY2(f.boxes().texts().first().contains("损坏"), qPrintable(f.boxes().texts().first()));
    // The refused write left the damaged bytes exactly as they were.
    QCOMPARE(contentsOf(file), bytes);
}

void TestFaults::twoCopiesKeepBothWrites()
{
    WindowFixture first;
    // The second copy opens the same folder, so both copies write one file.
    WindowFixture second(first.folder());
    first.enterRow({"11", "雨衣"});
    second.enterRow({"12", "婴儿"});
    first.enterRow({"13", "医生"});
    QCOMPARE(rowsInFile(first.databasePath()).size(), 3);

    // Another program holds the file longer than the short wait: a clear message, nothing lost.
    {
        // Until the rollback below, this exclusive transaction keeps the second copy's write
        // waiting longer than its wait allows.
        SqliteConnection other(first.databasePath(), {});
        QVERIFY(other.open() == SqliteConnection::Opening::Opened);
        QSqlQuery lock(other.database());
        QVERIFY(lock.exec("begin exclusive"));
        second.enterRow({"14", "钥匙"});
        QTRY_COMPARE(second.boxes().boxes().size(), 1);
        QVERIFY2(second.boxes().texts().first().contains("另一个程序"),
                 qPrintable(second.boxes().texts().first()));
        QCOMPARE(second.entryBoxTexts().first(), QString("14"));
        QVERIFY(lock.exec("rollback"));
    }
    second.boxes().clear();
    // With the lock gone, the row still in the boxes is written by the same button.
    second.click("Button1");
    QCoreApplication::processEvents();
    QVERIFY(second.boxes().boxes().isEmpty());
    QStringList codes;
    for (const QStringList& row : rowsInFile(first.databasePath()))
        codes.append(row.first());
    QCOMPARE(codes, (QStringList{"11", "12", "13", "14"}));

    // Each copy sees the other's rows from its next start on.
    QCOMPARE(second.window().ADOQuery1->recordCount(), 2);
    // Before the restart the second copy counts only the two rows it had at its start; after the
    // restart it counts all four.
    second.restart();
    QCOMPARE(second.window().ADOQuery1->recordCount(), 4);

    // A rewrite does not overwrite unseen what the other copy rewrote: it is refused with the
    // reason, the typed words stay in their boxes, and the grid shows the file's words.
    first.fillEntryBoxes({"11", "衣衫", "", "", "", ""});
    // The first copy rewrites code 11 in the file, which the second copy has not seen since its
    // restart.
    first.click("Button2");
    second.boxes().clear();
    second.fillEntryBoxes({"11", "筷子", "", "", "", ""});
    // The second copy's rewrite starts from the word it last read for code 11, which the file no
    // longer holds, so it is refused.
    second.click("Button2");
    QTRY_COMPARE(second.boxes().boxes().size(), 1);
    QVERIFY2(second.boxes().texts().first().contains("另一个程序"),
             qPrintable(second.boxes().texts().first()));
    QCOMPARE(second.entryBoxTexts().at(1), QString("筷子"));
    QCOMPARE(rowsInFile(first.databasePath()).first().at(1), QString("衣衫"));
    QCOMPARE(second.window().ADOQuery1->fieldByName("n1"), QString("衣衫"));
    // Now that the grid shows the file's word, the same rewrite goes through.
    second.click("Button2");
    QCOMPARE(rowsInFile(first.databasePath()).first().at(1), QString("筷子"));
}

void TestFaults::hostileTextIsKeptVerbatim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("quotes") << R"(it's "quoted")";
    QTest::addRow("sql") << "1'); drop table num; --";
    QTest::addRow("semicolons") << ";Data Source=;";
    QTest::addRow("very long") << QString(20000, QChar(u'长'));
    QTest::addRow("control characters") << QString::fromUtf16(u"a\u0001b\u001fc\u007f");
    QTest::addRow("outside the BMP") << QString::fromUtf8("😀𠀀");
    QTest::addRow("percent and placeholders") << "%s %1 %%";
}

void TestFaults::hostileTextIsKeptVerbatim()
{
    QFETCH(QString, text);
    WindowFixture f;
    // The second word has spaces around it. The file must keep them, while the edit boxes later
    // show the word trimmed.
    const QStringList row{text, " " + text + " ", text, "", "", text};
    f.enterRow(row);
    QCoreApplication::processEvents();
    QVERIFY(f.boxes().boxes().isEmpty());
    // Exactly one row, byte for byte as typed.
    QCOMPARE(rowsInFile(f.databasePath()), QList<QStringList>{row});

    f.restart();
    f.click("BitBtn1");
    QTableView* grid = f.control<QTableView>("DBGrid1");
    QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), text);
    // Clicking the second cell of the first row fills the edit boxes from that row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    QCOMPARE(f.control<QLineEdit>("Edit2")->text(), trimText(row[1]));
    QCOMPARE(f.control<QLineEdit>("Edit1")->text(), trimText(text));
}

void TestFaults::folderWithSeparatorsAndQuotesOpensItsFile()
{
    QTemporaryDir base;
    // The folder name holds semicolons, quotes, spaces and pieces such as "Data Source=" and "%20"
    // that carry meaning in connection strings or URLs.
    const QString folder = base.filePath(R"(a;b 'c' "d";Data Source=x;Mode=Read?#%20)");
    QVERIFY(QDir().mkpath(folder));
    {
        WindowFixture f(folder);
        f.enterRow({"11", "雨衣"});
        QVERIFY(f.boxes().boxes().isEmpty());
    }
    QVERIFY(QFile::exists(folder + "/num.mdb"));
    QCOMPARE(rowsInFile(folder + "/num.mdb").size(), 1);
    // No file was made in the parent folder, for example under a part of the name cut off at a
    // separator.
    QCOMPARE(QDir(base.path()).entryList(QDir::Files), QStringList());
}

static int runTests(int argc, char** argv)
{
    // The program's Application is built before the test object, so the windows the fixtures make
    // have it.
    Application app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}
NUMEMO_TEST_RUNNER(runTests)
#include "tst_faults.moc"
