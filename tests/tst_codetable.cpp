#include "AdoConnection.h"
#include "AdoQuery.h"
#include "CodeTable.h"
#include "DataSource.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "vorndata.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace CodeTable;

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
    void start();
    void restart();
    QString file() const { return filePath(m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AdoConnection> m_connection;
    std::unique_ptr<AdoQuery> m_table;
};

void TestCodeTable::init()
{
    m_table.reset();
    m_connection.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    start();
}

void TestCodeTable::start()
{
    m_connection = std::make_unique<AdoConnection>();
    m_table = std::make_unique<AdoQuery>();
    m_table->setConnection(m_connection.get());
    CodeTable::start(*m_connection, *m_table, m_dir->path());
}

void TestCodeTable::restart()
{
    m_table.reset();
    m_connection.reset();
    start();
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
    m_table.reset();
    m_connection.reset();
    QVERIFY(QFile::remove(file()));
    if (emptyFile) {
        QFile empty(file());
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    start();

    QCOMPARE(file(), m_dir->path() + "/num.mdb");
    QVERIFY(QFile::exists(file()));
    // SQLite keeps the statement as it was run, with its keywords in capitals.
    QCOMPARE(tableDeclaration(file(), "num").toLower(), QString::fromUtf16(kCreateStatement));
    QVERIFY(rowsInFile(file()).isEmpty());
    QVERIFY(m_table->active());
    QCOMPARE(m_table->recordCount(), 0);
    QCOMPARE(m_table->fieldNames(), (QStringList{"数字", "n1", "n2", "n3", "n4", "n5"}));
    QCOMPARE(m_table->recNo(), 0);
}

void TestCodeTable::laterStartShowsStoredRowsAndCreatesNothing()
{
    m_table->appendRecord({"11", "雨衣", "", "", "", ""});
    m_table->appendRecord({"07", "锄头", "", "", "", ""});
    const QDateTime written = QFileInfo(file()).lastModified();
    restart();
    QCOMPARE(m_table->recordCount(), 2);
    QCOMPARE(m_table->recNo(), 1);
    QCOMPARE(m_table->field(Word1), QString("雨衣"));
    QCOMPARE(QFileInfo(file()).lastModified(), written);

    // Without its file the next start begins with a fresh, empty table.
    restart();
    m_table.reset();
    m_connection.reset();
    QVERIFY(QFile::remove(file()));
    start();
    QVERIFY(m_table->active());
    QCOMPARE(m_table->recordCount(), 0);
}

void TestCodeTable::failedStartsLeaveTheTableClosed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("contents"); // what "num.mdb" holds before the start
    QTest::addColumn<QString>("reason");      // part of the message on first use

    QTest::addRow("unwritable folder") << unwritableFolder() << QByteArray() << "不存在";
    QTest::addRow("no database") << "" << QByteArray("just some text\n").repeated(300) << "不是";
    QTest::addRow("truncated database")
        << "" << QByteArray("SQLite format 3\0\x10\0\x01\x01", 20) << "不是";
}

void TestCodeTable::failedStartsLeaveTheTableClosed()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    m_table.reset();
    m_connection.reset();
    if (folder.isEmpty()) {
        folder = m_dir->path();
        QFile::remove(file());
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);
    QVERIFY(!table.active());
    try {
        table.locate("数字", "11");
        QFAIL("a lookup on a closed table must fail");
    } catch (const StoreError& error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
    if (!contents.isEmpty()) {
        QFile in(filePath(folder));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), contents); // never repaired, never overwritten
    }
}

void TestCodeTable::operationsOnAClosedTableFail_data()
{
    QTest::addColumn<int>("operation");
    for (int i = 0; i < 9; ++i)
        QTest::addRow("operation %d", i) << i;
}

void TestCodeTable::operationsOnAClosedTableFail()
{
    QFETCH(int, operation);
    // A database without table num: it is used as found and never repaired.
    m_table.reset();
    m_connection.reset();
    QVERIFY(QFile::remove(file()));
    QVERIFY(CreateAccessDatabase(file(), QString()));
    start();
    QVERIFY(!m_table->active());
    const std::function<void()> operations[] = {
        [&] { m_table->locate("数字", "7"); },
        [&] {
            m_table->appendRecord({"7", "", "", "", "", ""});
        },
        [&] { m_table->edit(); },
        [&] { m_table->post(); },
        [&] { m_table->fieldByName("n1"); },
        [&] { m_table->fieldCount(); },
        [&] { m_table->field(0); },
        [&] { m_table->recordCount(); },
        [&] { m_table->setRecNo(1); },
    };
    QVERIFY_THROWS_EXCEPTION(StoreError, operations[operation]());
    QVERIFY(tableDeclaration(file(), "num").isEmpty());
}

void TestCodeTable::lookupMatchesTheWholeText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("recNo"); // 0: not found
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
        m_table->appendRecord({stored, "", "", "", "", ""});
    m_table->setRecNo(2);
    QCOMPARE(m_table->locate("数字", code), recNo != 0);
    QCOMPARE(m_table->recNo(), recNo != 0 ? recNo : 2); // a miss leaves the record where it was
}

void TestCodeTable::appendReachesTheFileAtOnce()
{
    QSignalSpy current(m_table.get(), &AdoQuery::currentChanged);
    m_table->appendRecord({"11", "雨衣", "", "", "", ""});
    m_table->appendRecord({"12", "婴儿", "椅儿", "", "", "x"});
    QCOMPARE(m_table->recNo(), 2);
    QCOMPARE(current.last().first().toInt(), 1);
    QCOMPARE(rowsInFile(file()), (QList<QStringList>{{"11", "雨衣", "", "", "", ""},
                                                     {"12", "婴儿", "椅儿", "", "", "x"}}));
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             m_table->appendRecord({"1", "2", "3", "4", "5", "6", "7"}));
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->appendRecord({}));
    QCOMPARE(rowsInFile(file()).size(), 2);
}

void TestCodeTable::valuesAreStoredVerbatim_data()
{
    QTest::addColumn<QString>("value");
    QTest::addRow("trailing blank") << "雨衣 ";
    QTest::addRow("quotes") << R"(it's "x")";
    QTest::addRow("sql") << "'); drop table num; --";
    QTest::addRow("semicolons") << ";;";
    QTest::addRow("longer than the column") << QString(300, QChar(u'长'));
    QTest::addRow("control characters") << QString("a\tb\nc\x01");
    QTest::addRow("outside the BMP") << QString::fromUtf8("😀𠀀");
}

void TestCodeTable::valuesAreStoredVerbatim()
{
    QFETCH(QString, value);
    m_table->appendRecord({value, value, "", "", "", ""});
    restart();
    QVERIFY(m_table->locate("数字", value));
    QCOMPARE(m_table->fieldByName("n1"), value);
    QCOMPARE(rowsInFile(file()).value(0).value(0), value);
    QVERIFY(!tableDeclaration(file(), "num").isEmpty());
}

void TestCodeTable::postRewritesTheNamedColumnsOnly()
{
    m_table->appendRecord({"11", "雨衣", "a", "b", "c", "d"});
    m_table->appendRecord({"12", "婴儿", "", "", "", ""});
    QVERIFY(m_table->locate("数字", "11"));
    m_table->edit();
    m_table->setFieldValue("n1", "筷子");
    m_table->setFieldValue("n3", "");
    m_table->post();
    QVERIFY(!m_table->editing());
    QCOMPARE(m_table->recNo(), 1);
    QCOMPARE(rowsInFile(file()), (QList<QStringList>{{"11", "筷子", "a", "", "c", "d"},
                                                     {"12", "婴儿", "", "", "", ""}}));
    // Setting a field outside the edit state is refused and writes nothing.
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->setFieldValue("n1", "x"));
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->setFieldValue("n9", "x"));
    QCOMPARE(rowsInFile(file()).first().at(1), QString("筷子"));
}

// Two copies on one file, both holding row 11. A rewrite of a word the other copy rewrote since
// this one read it is refused and shows the file's words; pressed again, it goes through. Words
// the other copy did not touch are no obstacle.
void TestCodeTable::postNeverOverwritesAnotherCopysRewrite()
{
    m_table->appendRecord({"11", "雨衣", "", "", "", ""});
    AdoConnection otherConnection;
    AdoQuery other;
    other.setConnection(&otherConnection);
    CodeTable::start(otherConnection, other, m_dir->path());
    QVERIFY(other.locate("数字", "11"));
    other.edit();
    other.setFieldValue("n1", "衣衫");
    other.post();

    QSignalSpy shown(m_table.get(), &AdoQuery::rowWritten);
    m_table->edit();
    m_table->setFieldValue("n1", "筷子");
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->post());
    QCOMPARE(rowsInFile(file()).first().at(1), QString("衣衫"));
    QCOMPARE(m_table->field(Word1), QString("衣衫"));
    QCOMPARE(shown.size(), 1);

    m_table->edit();
    m_table->setFieldValue("n1", "筷子");
    m_table->post();
    other.edit();
    other.setFieldValue("n3", "三");
    other.post();
    QCOMPARE(rowsInFile(file()).first(), (QStringList{"11", "筷子", "", "三", "", ""}));
}

void TestCodeTable::recordNumbersRunFromOne()
{
    for (int i = 0; i < 3; ++i)
        m_table->appendRecord({QString::number(i), "", "", "", "", ""});
    m_table->setRecNo(1);
    QCOMPARE(m_table->field(Code), QString("0"));
    m_table->setRecNo(3);
    QCOMPARE(m_table->field(Code), QString("2"));
    for (int outside : {0, 4, -1}) {
        try {
            m_table->setRecNo(outside);
            QFAIL("a move outside the records must fail");
        } catch (const StoreError& error) {
            QVERIFY(error.message().contains(QString::number(outside)));
        }
    }
    QCOMPARE(m_table->recNo(), 3);
}

void TestCodeTable::fieldsByNameAndPosition()
{
    m_table->appendRecord({"11", "w1", "w2", "w3", "w4", "w5"});
    QCOMPARE(m_table->fieldCount(), int(FieldCount));
    for (int position = 0; position < FieldCount; ++position)
        QCOMPARE(m_table->fieldByName(columnName(position)), m_table->field(position));
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->field(6));
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->fieldByName("n6"));
}

// A table whose column names were written in capitals and which was given a column of its
// own: fields are still found by their names, and a new row of six values gets the extra
// column's default, in the file and in the data set alike.
void TestCodeTable::tableChangedByAnotherProgramStillWorks()
{
    m_table.reset();
    m_connection.reset();
    QVERIFY(QFile::remove(file()));
    runSql(file(), {R"(create table num ("数字" char(4), N1 char(20), N2 char(20), N3 char(20),
                                        N4 char(20), N5 char(20), note text default '无'))",
                    R"(insert into num values ('11', '雨衣', '', '', '', '', '旧'))"});
    start();
    QCOMPARE(m_table->fieldByName("n1"), QString("雨衣"));
    QVERIFY(m_table->locate("数字", "11"));

    m_table->appendRecord({"12", "婴儿", "", "", "", ""});
    QCOMPARE(m_table->fieldCount(), 7);
    QCOMPARE(m_table->field(6), QString("无"));
    QCOMPARE(rowsInFile(file()), (QList<QStringList>{{"11", "雨衣", "", "", "", "", "旧"},
                                                     {"12", "婴儿", "", "", "", "", "无"}}));
    m_table->edit();
    m_table->setFieldValue("N2", "椅儿");
    m_table->post();
    QCOMPARE(rowsInFile(file()).last().at(2), QString("椅儿"));
}

void TestCodeTable::readOnlyFileRefusesWritesAndKeepsRows()
{
    m_table->appendRecord({"11", "雨衣", "", "", "", ""});
    restart();
    m_table.reset();
    m_connection.reset();
    QFile::setPermissions(file(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFile(file()).open(QIODevice::ReadWrite))
        QSKIP("this user may write read-only files (root), so the file cannot be made read-only");
    start();
    QVERIFY(m_table->active());
    QCOMPARE(m_table->recordCount(), 1);
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->appendRecord({"12", "", "", "", "", ""}));
    QCOMPARE(m_table->recordCount(), 1);
    QCOMPARE(rowsInFile(file()).size(), 1);
}

void TestCodeTable::dataSourceShowsTheTable()
{
    DataSource model(m_table.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("数字"));
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QString("n5"));

    m_table->appendRecord({"11", "雨衣", "", "", "", ""});
    m_table->appendRecord({"12", "婴儿", "", "", "", ""});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QString("婴儿"));

    // The mark follows the current record once the event loop runs, and only then.
    QSignalSpy marked(&model, &DataSource::currentRowChanged);
    m_table->setRecNo(1);
    m_table->setRecNo(2);
    m_table->setRecNo(1);
    QCOMPARE(marked.count(), 0);
    QTRY_COMPARE(marked.count(), 1);
    QCOMPARE(model.currentRow(), 0);
    QVERIFY(!model.headerData(0, Qt::Vertical).toString().isEmpty());
    QVERIFY(model.headerData(1, Qt::Vertical).toString().isEmpty());

    m_table->edit();
    m_table->setFieldValue("n1", "鸭梨");
    m_table->post();
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("鸭梨"));

    m_table->close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

QTEST_GUILESS_MAIN(TestCodeTable)
#include "tst_codetable.moc"
