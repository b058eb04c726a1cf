/*
 * Tests the code table store: starting it on the folder's num.mdb file, and the AdoQuery data set
 * bound to that file with its lookups, appends, edits, posts, record moves and field access, plus
 * the DataSource model shown over it. A first start creates the table, and a later start uses the
 * file as it finds it. Before each test, init() builds a new CodeTableFixture holding the folder,
 * the file and the started table. A test closes that table before changing the file by hand, then
 * starts or restarts it. What the data set shows is compared with what rowsInFile and
 * tableDeclaration read back from the file itself.
 */
#include "CodeTableFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/DataSource.h"
#include "store/StoreError.h"
#include "store/vorndata.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace CodeTable;

// Qt Test object: each private slot runs as one test, and each _data slot gives the rows for the
// test of the same name.
class TestCodeTable : public QObject {
    Q_OBJECT

private slots:
    void init();

    void firstStartCreatesTheTable_data();
    void firstStartCreatesTheTable();
    void laterStartShowsStoredRowsAndCreatesNothing();
    void failedStartsLeaveTheTableClosed_data();
    void failedStartsLeaveTheTableClosed();
    void operationsOnAClosedTableFail_data();
    void operationsOnAClosedTableFail();

    void lookupMatchesTheWholeText_data();
    void lookupMatchesTheWholeText();
    void appendReachesTheFileAtOnce();
    void valuesAreStoredVerbatim_data();
    void valuesAreStoredVerbatim();
    void postRewritesTheNamedColumnsOnly();
    void postNeverOverwritesAnotherCopysRewrite();
    void recordNumbersRunFromOne();
    void fieldsByNameAndPosition();
    void readOnlyFileRefusesWritesAndKeepsRows();
    void tableChangedByAnotherProgramStillWorks();

    void dataSourceShowsTheTable();

private:
    // Replaced by init() before each test, so no test inherits another's rows or file changes.
    std::unique_ptr<CodeTableFixture> f;
};

void TestCodeTable::init()
{
    f = std::make_unique<CodeTableFixture>();
}

void TestCodeTable::firstStartCreatesTheTable_data()
{
    QTest::addColumn<bool>("emptyFile"); // a file of no length is there before the start

    QTest::addRow("no file") << false;
    // What a copy started at the same moment has just made, or a stopped start left behind.
    QTest::addRow("file of no length") << true;
}

void TestCodeTable::firstStartCreatesTheTable()
{
    QFETCH(bool, emptyFile);
    // The fixture's table is closed before its file is removed, then the start below runs on
    // either no file or an empty one.
    f->close();
    QVERIFY(QFile::remove(f->file()));
    // The QFile is destroyed at the end of the block, which closes it and leaves a file of zero
    // bytes for the start.
    if (emptyFile) {
        QFile empty(f->file());
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    f->start();

    // The start puts the table in num.mdb inside the fixture's folder.
    QCOMPARE(f->file(), f->folder() + "/num.mdb");
    QVERIFY(QFile::exists(f->file()));
    // SQLite keeps the statement as it was run, with its keywords in capitals.
    QCOMPARE(tableDeclaration(f->file(), "num").toLower(), QString::fromUtf16(kCreateStatement));
    // A created table holds no rows, and the data set then reports record number 0 because there
    // is no current record.
    QVERIFY(rowsInFile(f->file()).isEmpty());
    QVERIFY(f->table().active());
    QCOMPARE(f->table().recordCount(), 0);
    // Six columns: the code column 数字 and the five word columns n1 to n5, in that order.
    QCOMPARE(f->table().fieldNames(), (QStringList{"数字", "n1", "n2", "n3", "n4", "n5"}));
    QCOMPARE(f->table().recNo(), 0);
}

void TestCodeTable::laterStartShowsStoredRowsAndCreatesNothing()
{
    // Two rows are written in this order, so after the restart record 1 is code 11, the first row
    // in the file.
    f->table().appendRecord({"11", "雨衣", "", "", "", ""});
    f->table().appendRecord({"07", "锄头", "", "", "", ""});
    const QDateTime written = QFileInfo(f->file()).lastModified();
    f->restart();
    QCOMPARE(f->table().recordCount(), 2);
    // A restart on a table with rows lands on its first record.
    QCOMPARE(f->table().recNo(), 1);
    QCOMPARE(f->table().field(Word1), QString("雨衣"));
    // The modification time is unchanged, so the later start wrote nothing to a table it found.
    QCOMPARE(QFileInfo(f->file()).lastModified(), written);

    // Without its file the next start begins with a fresh, empty table.
    f->restart();
    f->close();
    QVERIFY(QFile::remove(f->file()));
    f->start();
    QVERIFY(f->table().active());
    QCOMPARE(f->table().recordCount(), 0);
}

void TestCodeTable::failedStartsLeaveTheTableClosed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("contents"); // what "num.mdb" holds before the start
    QTest::addColumn<QString>("reason");      // part of the message on first use

    // No file is written in the unwritable folder, so this row's contents stay empty and the byte
    // check at the end is skipped.
    QTest::addRow("unwritable folder") << unwritableFolder() << QByteArray() << "不存在";
    // An empty folder column stands for the fixture's own folder, with these bytes written as
    // num.mdb.
    QTest::addRow("no database") << "" << QByteArray("just some text\n").repeated(300) << "不是";
    QTest::addRow("truncated database")
        << "" << QByteArray("SQLite format 3\0\x10\0\x01\x01", 20) << "不是";
}

void TestCodeTable::failedStartsLeaveTheTableClosed()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    f->close();
    // The QFile writes the row's bytes and closes at the end of the block, before the start reads
    // them.
    if (folder.isEmpty()) {
        folder = f->folder();
        QFile::remove(f->file());
        QFile out(f->file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    // A separate connection and data set, so the failed start is seen on objects that no earlier
    // start opened.
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    // start must not throw here: the failure shows only as an inactive data set, and its reason
    // appears in the StoreError of the first operation.
    CodeTable::start(connection, table, folder);
    QVERIFY(!table.active());
    try {
        table.locate("数字", "11");
        QFAIL("a lookup on a closed table must fail");
    } catch (const StoreError& error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
    // Only rows that wrote a file can compare its bytes afterwards.
    if (!contents.isEmpty()) {
        QFile in(filePath(folder));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), contents); // never repaired, never overwritten
    }
}

void TestCodeTable::operationsOnAClosedTableFail_data()
{
    QTest::addColumn<int>("operation");
    // One row for each entry of the operations array in the test below; the count must match that
    // array's size.
    for (int i = 0; i < 9; ++i)
        QTest::addRow("operation %d", i) << i;
}

void TestCodeTable::operationsOnAClosedTableFail()
{
    QFETCH(int, operation);
    // A database without table num: it is used as found and never repaired.
    f->close();
    QVERIFY(QFile::remove(f->file()));
    // The database made here has no table num, which the start finds and leaves inactive.
    QVERIFY(CreateAccessDatabase(f->file(), QString()));
    f->start();
    QVERIFY(!f->table().active());
    // Each operation that needs an open table, run by its own data row so that one throw cannot
    // hide another operation's result.
    const std::function<void()> operations[] = {
        [&] { f->table().locate("数字", "7"); },
        [&] {
            f->table().appendRecord({"7", "", "", "", "", ""});
        },
        [&] { f->table().edit(); },
        [&] { f->table().post(); },
        [&] { f->table().fieldByName("n1"); },
        [&] { f->table().fieldCount(); },
        [&] { f->table().field(0); },
        [&] { f->table().recordCount(); },
        [&] { f->table().setRecNo(1); },
    };
    QVERIFY_THROWS_EXCEPTION(StoreError, operations[operation]());
    // Even after the refused operation the file has no table num: neither the start nor the
    // operation created it.
    QVERIFY(tableDeclaration(f->file(), "num").isEmpty());
}

void TestCodeTable::lookupMatchesTheWholeText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("recNo"); // 0: not found
    // The stored codes in record order are "7", "07", " 5" and "9 ". A lookup succeeds only on
    // exact text, so "5" and "0" miss, while " 5" finds record 3.
    QTest::addRow("one digit") << "7" << 1;
    QTest::addRow("leading zero") << "07" << 2;
    QTest::addRow("leading blank is part of the code") << " 5" << 3;
    QTest::addRow("without its blank") << "5" << 0;
    QTest::addRow("prefix") << "0" << 0;
    QTest::addRow("longer") << "077" << 0;
    QTest::addRow("empty") << "" << 0;
    QTest::addRow("stored with a trailing blank") << "9 " << 4;
}

void TestCodeTable::lookupMatchesTheWholeText()
{
    QFETCH(QString, code);
    QFETCH(int, recNo);
    for (const char* stored : {"7", "07", " 5", "9 "})
        f->table().appendRecord({stored, "", "", "", "", ""});
    // Starting at record 2 separates a miss, which keeps record 2, from a hit; for example, "7"
    // moves to record 1.
    f->table().setRecNo(2);
    QCOMPARE(f->table().locate("数字", code), recNo != 0);
    QCOMPARE(f->table().recNo(), recNo != 0 ? recNo : 2); // a miss leaves the record where it was
}

void TestCodeTable::appendReachesTheFileAtOnce()
{
    // After two appends recNo is 2, while the last currentChanged carries 1, so the signal counts
    // rows from zero.
    QSignalSpy current(&f->table(), &AdoQuery::currentChanged);
    f->table().appendRecord({"11", "雨衣", "", "", "", ""});
    f->table().appendRecord({"12", "婴儿", "椅儿", "", "", "x"});
    QCOMPARE(f->table().recNo(), 2);
    QCOMPARE(current.last().first().toInt(), 1);
    // rowsInFile reads the file directly, so both rows are there without any close or restart.
    QCOMPARE(rowsInFile(f->file()), (QList<QStringList>{{"11", "雨衣", "", "", "", ""},
                                                        {"12", "婴儿", "椅儿", "", "", "x"}}));
    // A row of seven values and a row of none are both refused, and the file still holds two rows.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             f->table().appendRecord({"1", "2", "3", "4", "5", "6", "7"}));
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().appendRecord({}));
    QCOMPARE(rowsInFile(f->file()).size(), 2);
}

void TestCodeTable::valuesAreStoredVerbatim_data()
{
    QTest::addColumn<QString>("value");
    QTest::addRow("trailing blank") << "雨衣 ";
    QTest::addRow("quotes") << R"(it's "x")";
    // SQL text in a value must be stored as data; the final check shows that table num still
    // exists afterwards.
    QTest::addRow("sql") << "'); drop table num; --";
    QTest::addRow("semicolons") << ";;";
    // A value longer than the column must still come back whole.
    QTest::addRow("longer than the column") << QString(300, QChar(u'长'));
    QTest::addRow("control characters") << QString("a\tb\nc\x01");
    QTest::addRow("outside the BMP") << QString::fromUtf8("😀𠀀");
}

void TestCodeTable::valuesAreStoredVerbatim()
{
    QFETCH(QString, value);
    // The value goes in as both the code and the first word. After a restart it is found by code,
    // read as n1, and read unaltered from the file.
    f->table().appendRecord({value, value, "", "", "", ""});
    f->restart();
    QVERIFY(f->table().locate("数字", value));
    QCOMPARE(f->table().fieldByName("n1"), value);
    QCOMPARE(rowsInFile(f->file()).value(0).value(0), value);
    QVERIFY(!tableDeclaration(f->file(), "num").isEmpty());
}

void TestCodeTable::postRewritesTheNamedColumnsOnly()
{
    // Only n1 and n3 are set, so the post rewrites those two fields: "雨衣" becomes "筷子" and "b"
    // becomes empty, while the code and "a", "c" and "d" stay as they were.
    f->table().appendRecord({"11", "雨衣", "a", "b", "c", "d"});
    f->table().appendRecord({"12", "婴儿", "", "", "", ""});
    QVERIFY(f->table().locate("数字", "11"));
    f->table().edit();
    f->table().setFieldValue("n1", "筷子");
    f->table().setFieldValue("n3", "");
    f->table().post();
    // post ends the edit state and keeps the current record where it was.
    QVERIFY(!f->table().editing());
    QCOMPARE(f->table().recNo(), 1);
    QCOMPARE(rowsInFile(f->file()), (QList<QStringList>{{"11", "筷子", "a", "", "c", "d"},
                                                        {"12", "婴儿", "", "", "", ""}}));
    // Setting a field outside the edit state is refused and writes nothing.
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().setFieldValue("n1", "x"));
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().setFieldValue("n9", "x"));
    // After both refusals the file still holds the posted word.
    QCOMPARE(rowsInFile(f->file()).first().at(1), QString("筷子"));
}

// Two copies on one file, both holding row 11. A rewrite of a word the other copy rewrote since
// this one read it is refused and shows the file's words; pressed again, it goes through. Words
// the other copy did not touch are no obstacle.
void TestCodeTable::postNeverOverwritesAnotherCopysRewrite()
{
    f->table().appendRecord({"11", "雨衣", "", "", "", ""});
    // A second data set on its own connection, started on the same folder and so on the same file,
    // while the fixture's data set still holds row 11 as it last read it.
    AdoConnection otherConnection;
    AdoQuery other;
    other.setConnection(&otherConnection);
    CodeTable::start(otherConnection, other, f->folder());
    QVERIFY(other.locate("数字", "11"));
    other.edit();
    other.setFieldValue("n1", "衣衫");
    // This post changes n1 in the file behind the fixture's data set.
    other.post();

    // rowWritten is counted from here, and the refused post must emit it exactly once.
    QSignalSpy shown(&f->table(), &AdoQuery::rowWritten);
    f->table().edit();
    f->table().setFieldValue("n1", "筷子");
    // n1 changed in the file since the fixture read it, so the post throws. The file keeps the
    // other copy's word, and the data set now shows that word.
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().post());
    QCOMPARE(rowsInFile(f->file()).first().at(1), QString("衣衫"));
    QCOMPARE(f->table().field(Word1), QString("衣衫"));
    QCOMPARE(shown.size(), 1);

    // The second attempt goes through because the fixture now holds the file's current n1.
    f->table().edit();
    f->table().setFieldValue("n1", "筷子");
    f->table().post();
    // The other copy's own n1 is now out of date, but it rewrites only n3, which nobody else
    // changed. Its post succeeds, and both rewrites stay in the row.
    other.edit();
    other.setFieldValue("n3", "三");
    other.post();
    QCOMPARE(rowsInFile(f->file()).first(), (QStringList{"11", "筷子", "", "三", "", ""}));
}

void TestCodeTable::recordNumbersRunFromOne()
{
    // Codes 0, 1 and 2 go in as records 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
        f->table().appendRecord({QString::number(i), "", "", "", "", ""});
    f->table().setRecNo(1);
    QCOMPARE(f->table().field(Code), QString("0"));
    f->table().setRecNo(3);
    QCOMPARE(f->table().field(Code), QString("2"));
    // Zero, one past the end and a negative number are all refused. Each message names the number
    // asked for, and the position stays at record 3.
    for (int outside : {0, 4, -1}) {
        try {
            f->table().setRecNo(outside);
            QFAIL("a move outside the records must fail");
        } catch (const StoreError& error) {
            QVERIFY(error.message().contains(QString::number(outside)));
        }
    }
    QCOMPARE(f->table().recNo(), 3);
}

void TestCodeTable::fieldsByNameAndPosition()
{
    // For each of the FieldCount columns, reading by the name from columnName must agree with
    // reading by position.
    f->table().appendRecord({"11", "w1", "w2", "w3", "w4", "w5"});
    QCOMPARE(f->table().fieldCount(), int(FieldCount));
    for (int position = 0; position < FieldCount; ++position)
        QCOMPARE(f->table().fieldByName(columnName(position)), f->table().field(position));
    // Position 6 and the name n6 are just past the six columns, so both throw.
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().field(6));
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().fieldByName("n6"));
}

// A table whose column names were written in capitals and which was given a column of its
// own: fields are still found by their names, and a new row of six values gets the extra
// column's default, in the file and in the data set alike.
void TestCodeTable::tableChangedByAnotherProgramStillWorks()
{
    f->close();
    QVERIFY(QFile::remove(f->file()));
    // The table is built by hand with capitalised word columns and an extra note column whose
    // default is 无, holding one row.
    runSql(f->file(), {R"(create table num ("数字" char(4), N1 char(20), N2 char(20), N3 char(20),
                                        N4 char(20), N5 char(20), note text default '无'))",
                       R"(insert into num values ('11', '雨衣', '', '', '', '', '旧'))"});
    // The lower-case name n1 finds the column N1, and a lookup by code still works.
    f->start();
    QCOMPARE(f->table().fieldByName("n1"), QString("雨衣"));
    QVERIFY(f->table().locate("数字", "11"));

    // After a six-value append the data set reports seven fields and reads the note default at
    // position 6.
    f->table().appendRecord({"12", "婴儿", "", "", "", ""});
    QCOMPARE(f->table().fieldCount(), 7);
    QCOMPARE(f->table().field(6), QString("无"));
    QCOMPARE(rowsInFile(f->file()), (QList<QStringList>{{"11", "雨衣", "", "", "", "", "旧"},
                                                        {"12", "婴儿", "", "", "", "", "无"}}));
    // setFieldValue accepts the capitalised name N2 too, and the post reaches the appended row,
    // the last one in the file.
    f->table().edit();
    f->table().setFieldValue("N2", "椅儿");
    f->table().post();
    QCOMPARE(rowsInFile(f->file()).last().at(2), QString("椅儿"));
}

void TestCodeTable::readOnlyFileRefusesWritesAndKeepsRows()
{
    f->table().appendRecord({"11", "雨衣", "", "", "", ""});
    f->restart();
    f->close();
    // File permissions may not stop a privileged user, so the test tries opening for writing and
    // skips if that succeeds.
    QFile::setPermissions(f->file(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFile(f->file()).open(QIODevice::ReadWrite))
        QSKIP("this user may write read-only files (root), so the file cannot be made read-only");
    // A read-only file still starts as an active table with its stored row; only writes are
    // refused.
    f->start();
    QVERIFY(f->table().active());
    QCOMPARE(f->table().recordCount(), 1);
    // The refused append leaves both the data set and the file at one row.
    QVERIFY_THROWS_EXCEPTION(StoreError, f->table().appendRecord({"12", "", "", "", "", ""}));
    QCOMPARE(f->table().recordCount(), 1);
    QCOMPARE(rowsInFile(f->file()).size(), 1);
}

void TestCodeTable::dataSourceShowsTheTable()
{
    // QAbstractItemModelTester checks the model's signals and indexes for the rest of the test and
    // reports any breach as a Qt Test failure.
    DataSource model(&f->table());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Even with no rows, the model has six columns whose horizontal headers are the field names.
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("数字"));
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QString("n5"));

    f->table().appendRecord({"11", "雨衣", "", "", "", ""});
    f->table().appendRecord({"12", "婴儿", "", "", "", ""});
    // Appends reach the model at once; row index 1 holds the second record.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QString("婴儿"));

    // The mark follows the current record once the event loop runs, and only then.
    QSignalSpy marked(&model, &DataSource::currentRowChanged);
    // Three moves in a row emit nothing yet. Once QTRY_COMPARE runs the event loop, a single
    // signal arrives for the final position: record 1, which is model row 0.
    f->table().setRecNo(1);
    f->table().setRecNo(2);
    f->table().setRecNo(1);
    QCOMPARE(marked.count(), 0);
    QTRY_COMPARE(marked.count(), 1);
    QCOMPARE(model.currentRow(), 0);
    // Only the current row has vertical header text; the headers of other rows are empty.
    QVERIFY(!model.headerData(0, Qt::Vertical).toString().isEmpty());
    QVERIFY(model.headerData(1, Qt::Vertical).toString().isEmpty());

    // A posted edit shows in the model's data for the same cell.
    f->table().edit();
    f->table().setFieldValue("n1", "鸭梨");
    f->table().post();
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("鸭梨"));

    // Closing the data set leaves the model with no rows and no columns.
    f->table().close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

NUMEMO_TEST_GUILESS_MAIN(TestCodeTable)
#include "tst_codetable.moc"
