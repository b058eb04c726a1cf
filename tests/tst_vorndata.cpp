#include "AdoConnection.h"
#include "AdoQuery.h"
#include "TestSupport.h"
#include "vorndata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestVorndata : public QObject {
    Q_OBJECT

private slots:
    void init();

    void createMakesAnEmptyDatabase();
    void createRefusesWhatItCannotMake_data();
    void createRefusesWhatItCannotMake();

    void connectSetsTheTextAndConnects();
    void connectFailures_data();
    void connectFailures();

    void execSqlClosesTheQueryAndEmptiesItsText();
    void execSqlFailureKeepsTheStatement();

    void openTableOpensAllRows();
    void openTableOfMissingTableStaysClosed();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void connectTo(const QString& file);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AdoConnection> m_connection;
    std::unique_ptr<AdoQuery> m_query;
};

void TestVorndata::init()
{
    m_query.reset();
    m_connection.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_connection = std::make_unique<AdoConnection>();
    m_query = std::make_unique<AdoQuery>();
    m_query->setConnection(m_connection.get());
}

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
}

void TestVorndata::connectSetsTheTextAndConnects()
{
    const QString file = path("num.mdb");
    QVERIFY(CreateAccessDatabase(file, QString()));
    m_connection->setLoginPrompt(true);
    QVERIFY(ConnectAccessDatabase(*m_connection, file, QString()));
    QVERIFY(m_connection->connected());
    QVERIFY(!m_connection->loginPrompt());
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
    QVERIFY(ExecSql(*m_query, "create table t(a char(4))"));
    QVERIFY(!m_query->active());
    QVERIFY(m_query->sql().isEmpty());
    QVERIFY(OpenTable(*m_query, "t"));
    QVERIFY(ExecSql(*m_query, "insert into t values ('x')"));
    QVERIFY(!m_query->active()); // the open table was closed first
    QVERIFY(OpenTable(*m_query, "t"));
    QCOMPARE(m_query->recordCount(), 1);
}

void TestVorndata::execSqlFailureKeepsTheStatement()
{
    connectTo(path("num.mdb"));
    QVERIFY(!ExecSql(*m_query, "create tabel broken"));
    QCOMPARE(m_query->sql(), QStringList{"create tabel broken"});
    QVERIFY(!m_query->active());

    AdoQuery unconnected;
    QVERIFY(!ExecSql(unconnected, "create table t(a)"));
}

void TestVorndata::openTableOpensAllRows()
{
    connectTo(path("num.mdb"));
    QVERIFY(ExecSql(*m_query, "create table t(a char(4), b char(8))"));
    QVERIFY(ExecSql(*m_query, "insert into t values ('1', 'x'), ('2', 'y')"));
    QVERIFY(OpenTable(*m_query, "t"));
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
    QVERIFY(!OpenTable(*m_query, "num"));
    QVERIFY(!m_query->active());
    QCOMPARE(m_query->sql(), QStringList{"select * from num"});
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(m_query->lastOpenFailure().contains("num"));
}

QTEST_GUILESS_MAIN(TestVorndata)
#include "tst_vorndata.moc"
