/*
 * Checks parseConnectionText, which reads the provider, data source and password out of a text of
 * key=value parts split by semicolons, and connectionText and creationText, which build such texts
 * for a Jet OLEDB database. Most rows build a text and parse it back, so a path or password
 * holding semicolons, quotes, equals signs or key names must come back whole. The last rows feed
 * written texts to show how keys are matched. The second test compares the built texts character
 * for character.
 */
#include "TestMain.h"
#include "store/ConnectionText.h"
#include "store/vorndata.h"

#include <QTest>

class TestConnectionText : public QObject {
    Q_OBJECT

private slots:
    void readsKnownKeys_data();
    void readsKnownKeys();
    void routinesBuildTheirTexts_data();
    void routinesBuildTheirTexts();
};

// Expected values for each row; a key not found reads as an empty string.
void TestConnectionText::readsKnownKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<QString>("password");

    QTest::addRow("connection text")
        << connectionText("/data/num.mdb", "") << "Microsoft.Jet.OLEDB.4.0"
        << "/data/num.mdb"
        << "";
    QTest::addRow("creation text")
        << creationText("/data/num.mdb", "pw") << "Microsoft.Jet.OLEDB.4.0"
        << "/data/num.mdb"
        << "pw";
    // The parse must return the whole path, even though it contains ';', and even text that looks
    // like a key inside it.
    QTest::addRow("semicolon in folder")
        << connectionText("/a;b/c; d/num.mdb", "") << "Microsoft.Jet.OLEDB.4.0"
        << "/a;b/c; d/num.mdb"
        << "";
    QTest::addRow("key-like text in folder")
        << connectionText("/x;Provider/num.mdb", "") << "Microsoft.Jet.OLEDB.4.0"
        << "/x;Provider/num.mdb"
        << "";
    QTest::addRow("quotes and equals in folder")
        << creationText("/it's \"here\"=/num.mdb", "") << "Microsoft.Jet.OLEDB.4.0"
        << "/it's \"here\"=/num.mdb"
        << "";
    QTest::addRow("keys in folder")
        << connectionText("/a;Data Source=x;Mode=Read;Provider=y/num.mdb", "")
        << "Microsoft.Jet.OLEDB.4.0"
        << "/a;Data Source=x;Mode=Read;Provider=y/num.mdb"
        << "";
    QTest::addRow("password key in folder")
        << creationText("/a;Jet OLEDB:Database Password=b/num.mdb", "") << "Microsoft.Jet.OLEDB.4.0"
        << "/a;Jet OLEDB:Database Password=b/num.mdb"
        << "";
    // A password holding ';' and '=' must also come back whole.
    QTest::addRow("password with semicolon")
        << connectionText("/d/num.mdb", "a;b=c") << "Microsoft.Jet.OLEDB.4.0"
        << "/d/num.mdb"
        << "a;b=c";
    // Keys match in any letter case, and blanks around '=' do not stop a match. The value keeps
    // its own blanks, so the data source is "  /f ".
    QTest::addRow("keys in any case, blanks around =")
        << "provider = X;DATA SOURCE =  /f ;Mode = ReadWrite"
        << "X"
        << "  /f "
        << "";
    // U+017F is not an ASCII letter, so that part is not taken as the password key: it stays in
    // the data source, and the password is empty.
    QTest::addRow("only ASCII letters fold")
        << QString::fromUtf16(u"Provider=X;Data Source=/f;Jet OLEDB:Databa\u017Fe Password=y")
        << "X" << QString::fromUtf16(u"/f;Jet OLEDB:Databa\u017Fe Password=y") << "";
    // A missing key, or an empty text, leaves the fields empty.
    QTest::addRow("no data source") << "Provider=X"
                                    << "X"
                                    << ""
                                    << "";
    QTest::addRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void TestConnectionText::readsKnownKeys()
{
    QFETCH(QString, text);
    const ConnectionText parsed = parseConnectionText(text);
    QTEST(parsed.provider, "provider");
    QTEST(parsed.dataSource, "dataSource");
    QTEST(parsed.password, "password");
}

// The creation text has no Persist Security Info or Mode parts, and the connection text writes
// them with blanks around '='. An empty password still ends the text with the password key and
// nothing after '='.
void TestConnectionText::routinesBuildTheirTexts_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");

    QTest::addRow("creation") << creationText("C:\\p\\num.mdb", "")
                              << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\p\\num.mdb;Jet "
                                 "OLEDB:Database Password=";
    QTest::addRow("creation with password")
        << creationText("/n.mdb", "s")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/n.mdb;Jet OLEDB:Database Password=s";
    QTest::addRow("connection")
        << connectionText("/d/num.mdb", "")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info = False;Mode = ReadWrite;"
           "Data Source=/d/num.mdb;Jet OLEDB:Database Password=";
    // "%s" in the path and the password appear as written, so the builders do not treat them as
    // placeholders.
    QTest::addRow("placeholder-like path and password stay verbatim")
        << connectionText("/%s;x/num.mdb", "%s")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info = False;Mode = ReadWrite;"
           "Data Source=/%s;x/num.mdb;Jet OLEDB:Database Password=%s";
}

void TestConnectionText::routinesBuildTheirTexts()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

NUMEMO_TEST_GUILESS_MAIN(TestConnectionText)
#include "tst_connectiontext.moc"
