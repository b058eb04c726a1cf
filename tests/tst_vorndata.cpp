/*
 * Tests the vorndata helpers with AdoConnection and AdoQuery in a fresh temporary folder per test.
 * CreateAccessDatabase and createDatabaseWithTable may make a database only where nothing is
 * stored, and must leave any other file byte for byte. ConnectAccessDatabase must connect only to
 * a readable database and must create nothing. ExecSql and OpenTable are checked for whether the
 * query ends open or closed and for what statement text it keeps. The query is tied to the
 * connection in init, so each test connects first and then runs statements.
 */
#include "TestMain.h"
#include "TestSupport.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/vorndata.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestVorndata : public QObject {
    Q_OBJECT

private slots:
    void init();

    void createMakesAnEmptyDatabase();
    void createRefusesWhatItCannotMake_data();
    void createRefusesWhatItCannotMake();
    void createLeavesAFileThatIsThere_data();
    void createLeavesAFileThatIsThere();
    void tableDatabaseIsMadeWhereNothingIsStored_data();
    void tableDatabaseIsMadeWhereNothingIsStored();
    void tableDatabaseLeavesAFileThatHoldsAnything_data();
    void tableDatabaseLeavesAFileThatHoldsAnything();

    void connectSetsTheTextAndConnects();
    void connectFailures_data();
    void connectFailures();

    void execSqlClosesTheQueryAndEmptiesItsText();
    void execSqlFailureKeepsTheStatement();

    void openTableOpensAllRows();
    void openTableOfMissingTableStaysClosed();

private:
    static void addFilesThatAreThere();
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void connectTo(const QString& file);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AdoConnection> m_connection;
    std::unique_ptr<AdoQuery> m_query;
};

void TestVorndata::init()
{
    // The query is reset before the connection it points at. Both are then rebuilt beside a new
    // temporary folder, so no statement or file carries over between tests.
    m_query.reset();
    m_connection.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_connection = std::make_unique<AdoConnection>();
    m_query = std::make_unique<AdoQuery>();
    m_query->setConnection(m_connection.get());
}

// A failed QVERIFY here returns only from this helper. The test is still marked failed, but its
// following lines still run.
void TestVorndata::connectTo(const QString& file)
{
    QVERIFY(CreateAccessDatabase(file, QString()));
    QVERIFY(ConnectAccessDatabase(*m_connection, file, QString()));
}

void TestVorndata::createMakesAnEmptyDatabase()
{
    const QString file = path("num.mdb");
    QVERIFY(CreateAccessDatabase(file, QString()));
    QVERIFY(QFile::exists(file));
    QVERIFY(ConnectAccessDatabase(*m_connection, file, QString()));
    // A new database has no schema entries, so sqlite_master counts 0, which field(0) returns as
    // text.
    m_query->addSqlLine("select count(*) from sqlite_master");
    m_query->open();
    QCOMPARE(m_query->field(0), QString("0"));
}

void TestVorndata::createRefusesWhatItCannotMake_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addRow("unwritable folder") << unwritableFolder() + "/num.mdb"
                                       << "";
    // init, which sets m_dir, runs before each test function but not before its _data function.
    // The folder is therefore written as <tmp> and replaced in the test.
    QTest::addRow("missing folder") << "<tmp>/no/such/folder/num.mdb"
                                    << "";
    QTest::addRow("a password") << "<tmp>/num.mdb"
                                << "secret";
}

void TestVorndata::createRefusesWhatItCannotMake()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    file.replace("<tmp>", m_dir->path());
    QVERIFY(!CreateAccessDatabase(file, password));
    QVERIFY(!QFile::exists(file));
    // createDatabaseWithTable takes no password, so it is only tried on rows where the path itself
    // is the problem.
    if (password.isEmpty()) {
        QVERIFY(!createDatabaseWithTable(file, "create table t(a char(4))"));
        QVERIFY(!QFile::exists(file));
    }
}

// Files that may be at the path already, each as its bytes.
void TestVorndata::addFilesThatAreThere()
{
    QTest::addColumn<QByteArray>("contents");

    // The two marker rows are not written as bytes: makeFile turns them into a real code table and
    // an empty database. The truncated row is the 16-byte header text alone.
    QTest::addRow("text file") << QByteArray("这不是数据库\n").repeated(400);
    QTest::addRow("truncated database") << QByteArray("SQLite format 3\0", 16);
    QTest::addRow("code table with a row") << QByteArray("<code table>");
    QTest::addRow("database without tables") << QByteArray("<empty database>");
}

namespace {
// Makes the file from a row of addFilesThatAreThere and gives back its bytes.
QByteArray makeFile(const QString& file, const QByteArray& contents)
{
    if (contents == "<code table>") {
        writeCodeTable(file, {{"11", "雨衣", "", "", "", ""}});
    } else if (contents == "<empty database>") {
        runSql(file, {"vacuum"});
    } else {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(contents);
    }
    QFile in(file);
    // makeFile reads the bytes back after writing, so for the marker rows the test compares the
    // database file as it actually is on disk. An unreadable file gives an empty array.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
} // namespace

void TestVorndata::createLeavesAFileThatIsThere_data()
{
    addFilesThatAreThere();
    // CreateAccessDatabase also leaves a zero-length file alone, while createDatabaseWithTable
    // builds its database there.
    QTest::addRow("file of no length") << QByteArray();
}

void TestVorndata::createLeavesAFileThatIsThere()
{
    QFETCH(QByteArray, contents);
    const QString file = path("num.mdb");
    const QByteArray before = makeFile(file, contents);
    QVERIFY(QFile::exists(file));

    QVERIFY(!CreateAccessDatabase(file, QString()));

    QVERIFY(QFile::exists(file));
    // The bytes match those from before, so the refused create changed nothing in the file.
    QCOMPARE(bytesOf(file), before);
}

void TestVorndata::tableDatabaseIsMadeWhereNothingIsStored_data()
{
    QTest::addColumn<bool>("emptyFile");

    QTest::addRow("no file") << false;
    QTest::addRow("file of no length") << true;
}

void TestVorndata::tableDatabaseIsMadeWhereNothingIsStored()
{
    QFETCH(bool, emptyFile);
    const QString file = path("num.mdb");
    if (emptyFile)
        makeFile(file, QByteArray());

    // This succeeds both with no file and with an empty one. Any file holding content is refused
    // in the next test.
    QVERIFY(createDatabaseWithTable(file, "create table t(a char(4))"));

    // SQLite stores the declaration with its leading CREATE TABLE in capitals, so the expected
    // text differs in case from the statement.
    QCOMPARE(tableDeclaration(file, "t"), QString("CREATE TABLE t(a char(4))"));
    QCOMPARE(integrityOf(file), QString("ok"));
    // The new file must be writable by its owner.
    QVERIFY(QFileInfo(file).permissions().testFlag(QFile::WriteOwner));
    // A second copy finds the table made and leaves it.
    QVERIFY(!createDatabaseWithTable(file, "create table u(b char(4))"));
    QVERIFY(tableDeclaration(file, "u").isEmpty());
}

void TestVorndata::tableDatabaseLeavesAFileThatHoldsAnything_data()
{
    addFilesThatAreThere();
}

void TestVorndata::tableDatabaseLeavesAFileThatHoldsAnything()
{
    QFETCH(QByteArray, contents);
    const QString file = path("num.mdb");
    const QByteArray before = makeFile(file, contents);

    // Every row holds something, whether text, a bare header, a table or an empty database, and
    // none may be overwritten.
    QVERIFY(!createDatabaseWithTable(file, "create table t(a char(4))"));

    QCOMPARE(bytesOf(file), before);
}

void TestVorndata::connectSetsTheTextAndConnects()
{
    const QString file = path("num.mdb");
    QVERIFY(CreateAccessDatabase(file, QString()));
    // The login prompt is turned on first, so the check after connecting shows that
    // ConnectAccessDatabase turns it off.
    m_connection->setLoginPrompt(true);
    QVERIFY(ConnectAccessDatabase(*m_connection, file, QString()));
    QVERIFY(m_connection->connected());
    QVERIFY(!m_connection->loginPrompt());
    // The string must be exactly what connectionText builds. With an empty password, nothing
    // follows the password key at its end.
    QCOMPARE(m_connection->connectionString(), connectionText(file, QString()));
    QVERIFY(m_connection->connectionString().endsWith("Jet OLEDB:Database Password="));
}

void TestVorndata::connectFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addRow("missing file") << "num.mdb" << QByteArray();
    QTest::addRow("text file") << "num.mdb" << QByteArray("这不是数据库\n").repeated(400);
    QTest::addRow("truncated database") << "num.mdb" << QByteArray("SQLite format 3\0", 16);
}

void TestVorndata::connectFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    const QString file = path(name);
    if (!contents.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    m_connection->setLoginPrompt(true);
    QVERIFY(!ConnectAccessDatabase(*m_connection, file, QString()));
    QVERIFY(!m_connection->connected());
    // The prompt flag is cleared even when the connection fails.
    QVERIFY(!m_connection->loginPrompt());
    // Nothing was created and nothing was changed.
    if (contents.isEmpty()) {
        QVERIFY(!QFile::exists(file));
    } else {
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), contents);
    }
}

void TestVorndata::execSqlClosesTheQueryAndEmptiesItsText()
{
    connectTo(path("num.mdb"));
    // After success, the query is inactive and its statement list is empty.
    QVERIFY(ExecSql(*m_query, "create table t(a char(4))"));
    QVERIFY(!m_query->active());
    QVERIFY(m_query->sql().isEmpty());
    QVERIFY(OpenTable(*m_query, "t"));
    QVERIFY(ExecSql(*m_query, "insert into t values ('x')"));
    QVERIFY(!m_query->active()); // the open table was closed first
    QVERIFY(OpenTable(*m_query, "t"));
    // Reopening the table shows the inserted row.
    QCOMPARE(m_query->recordCount(), 1);
}

void TestVorndata::execSqlFailureKeepsTheStatement()
{
    connectTo(path("num.mdb"));
    // On failure the statement stays as the query's text, unlike after success, and the query is
    // still closed.
    QVERIFY(!ExecSql(*m_query, "create tabel broken"));
    QCOMPARE(m_query->sql(), QStringList{"create tabel broken"});
    QVERIFY(!m_query->active());

    AdoQuery unconnected;
    // A query with no connection set fails instead of running.
    QVERIFY(!ExecSql(unconnected, "create table t(a)"));
}

void TestVorndata::openTableOpensAllRows()
{
    connectTo(path("num.mdb"));
    QVERIFY(ExecSql(*m_query, "create table t(a char(4), b char(8))"));
    QVERIFY(ExecSql(*m_query, "insert into t values ('1', 'x'), ('2', 'y')"));
    QVERIFY(OpenTable(*m_query, "t"));
    // OpenTable builds select * for the table and opens on the first record, recNo 1, so field(1)
    // is column b of that row.
    QCOMPARE(m_query->sql(), QStringList{"select * from t"});
    QCOMPARE(m_query->recordCount(), 2);
    QCOMPARE(m_query->recNo(), 1);
    QCOMPARE(m_query->fieldNames(), (QStringList{"a", "b"}));
    QCOMPARE(m_query->field(1), QString("x"));
}

void TestVorndata::openTableOfMissingTableStaysClosed()
{
    connectTo(path("num.mdb"));
    BoxRecorder boxes;
    // Opening a missing table records no box. The reason is kept in lastOpenFailure, which names
    // the table.
    QVERIFY(!OpenTable(*m_query, "num"));
    QVERIFY(!m_query->active());
    // The statement is kept even though the open failed.
    QCOMPARE(m_query->sql(), QStringList{"select * from num"});
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(m_query->lastOpenFailure().contains("num"));
}

NUMEMO_TEST_GUILESS_MAIN(TestVorndata)
#include "tst_vorndata.moc"
