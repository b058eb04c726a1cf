/*
 * Tests ShellOpen and workingFolderOf by putting a shell script named xdg-open first on PATH. For
 * each call, the script appends to a log the physical folder it started in and its arguments in
 * brackets. init gives each test fresh temporary folders and makes one of them the current folder.
 * cleanup restores the current folder and PATH before deleting those folders. A message box
 * interceptor, set once in initTestCase, collects every requested box, and cleanup fails any test
 * that requested one. The opener runs apart from the caller, so results are read back from the log
 * with QTRY_COMPARE, which polls.
 */
#include "TestMain.h"
#include "common/ModalBox.h"
#include "common/ShellOpen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestShellOpen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void workingFolder_data();
    void workingFolder();

    void handsRequestToOpener_data();
    void handsRequestToOpener();
    void eachCallIsOneRequest();
    void openerOutcomeIsItsOwn_data();
    void openerOutcomeIsItsOwn();
    void noOpener_data();
    void noOpener();
    void returnsWhileTheOpenerRuns();
    void programIsStartedWithItsParameters_data();
    void programIsStartedWithItsParameters();

private:
    // Puts a stand-in opener first on PATH: it logs, one line per call, the folder it was
    // started in and its arguments, each in brackets, then runs the given shell lines.
    void installOpener(const QString& thenRun, QFile::Permissions permissions = executable);
    void writeLoggingScript(const QString& path, const QString& thenRun,
                            QFile::Permissions permissions = executable);
    QStringList loggedCalls() const;
    QString logPath() const { return m_dir->filePath(QStringLiteral("calls.log")); }

    // Owner read, write and execute; noOpener leaves out ExeOwner to get a file that exists but
    // cannot be run.
    static constexpr QFile::Permissions executable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

    // Fresh for each test: it is the current folder while the test runs, and it holds calls.log.
    std::optional<QTemporaryDir> m_dir;
    std::optional<QTemporaryDir> m_openerDir;
    // PATH and the current folder as they were before any test, put back by cleanup.
    QByteArray m_originalPath;
    QString m_originalCurrent;
    // Every box requested through the interceptor during the current test; init empties it.
    QList<ModalBoxRequest> m_boxes;
};

void TestShellOpen::initTestCase()
{
    m_originalPath = qgetenv("PATH");
    m_originalCurrent = QDir::currentPath();
    setModalBoxInterceptor([this](const ModalBoxRequest& box) { m_boxes.append(box); });
}

void TestShellOpen::init()
{
    m_dir.emplace();
    m_openerDir.emplace();
    QVERIFY(m_dir->isValid());
    QVERIFY(m_openerDir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_boxes.clear();
}

void TestShellOpen::cleanup()
{
    // The current folder leaves the temporary folder before reset removes it, and PATH goes back
    // to the value saved in initTestCase.
    QDir::setCurrent(m_originalCurrent);
    qputenv("PATH", m_originalPath);
    m_dir.reset();
    m_openerDir.reset();
    QVERIFY2(m_boxes.isEmpty(), "the request showed a message box");
}

void TestShellOpen::installOpener(const QString& thenRun, QFile::Permissions permissions)
{
    writeLoggingScript(m_openerDir->filePath(QStringLiteral("xdg-open")), thenRun, permissions);
    qputenv("PATH", QFile::encodeName(m_openerDir->path()) + ':' + m_originalPath);
}

void TestShellOpen::writeLoggingScript(const QString& path, const QString& thenRun,
                                       QFile::Permissions permissions)
{
    QFile opener(path);
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // pwd -P gives the physical path, matching the canonicalPath the tests compare with. Each
    // argument in its own brackets shows how the parameters were split. The log is appended, so
    // repeated calls leave one line each.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "{ printf '%s' \"$(pwd -P)\"\n"
                                          "  for a in \"$@\"; do printf ' [%s]' \"$a\"; done\n"
                                          "  echo; } >> '%1'\n"
                                          "%2\n")
                               .arg(logPath(), thenRun);
    opener.write(script.toUtf8());
    opener.close();
    QVERIFY(opener.setPermissions(permissions));
}

QStringList TestShellOpen::loggedCalls() const
{
    QFile log(logPath());
    // A missing log means the script never ran, which reads as no calls.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TestShellOpen::workingFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    QTest::addRow("path with a folder part") << "C:\\dir\\file.txt"
                                             << "C:\\dir\\";
    QTest::addRow("drive and bare name") << "C:file.txt"
                                         << "C:";
    QTest::addRow("bare name") << "file.txt"
                               << "";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("web address") << "https://example.org"
                                 << "https:";
    QTest::addRow("web address with a port") << "http://example.org:8080/a"
                                             << "http://example.org:";
    QTest::addRow("backslash after the last colon") << "C:\\dir\\x:y\\file"
                                                    << "C:\\dir\\x:y\\";
    QTest::addRow("colon after the last backslash") << "C:\\dir\\x:file"
                                                    << "C:\\dir\\x:";
    QTest::addRow("ends in a backslash") << "C:\\dir\\"
                                         << "C:\\dir\\";
}

void TestShellOpen::workingFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);

    QCOMPARE(workingFolderOf(file), expected);
}

void TestShellOpen::handsRequestToOpener_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("arguments");

    QTest::addRow("web address") << "https://example.org/"
                                 << ""
                                 << ""
                                 << " [https://example.org/]";
    QTest::addRow("bare name starts in the current folder") << "doc.txt"
                                                            << ""
                                                            << ""
                                                            << " [doc.txt]";
    QTest::addRow("existing working folder") << "work:doc.txt"
                                             << ""
                                             << "work:"
                                             << " [work:doc.txt]";
    QTest::addRow("working folder that does not exist") << "C:\\dir\\doc.txt"
                                                        << ""
                                                        << ""
                                                        << " [C:\\dir\\doc.txt]";
    QTest::addRow("a document takes no parameters") << "doc.txt"
                                                    << "--now \"two words\""
                                                    << ""
                                                    << " [doc.txt]";
}

void TestShellOpen::handsRequestToOpener()
{
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(QString, startFolder);
    QFETCH(QString, arguments);
    installOpener(QStringLiteral("exit 0"));
    // A folder literally named work: inside the current folder, so the row whose file is
    // work:doc.txt finds its working folder; an empty startFolder resolves to the current folder
    // itself.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("work:")));
    const QString folder = QDir(m_dir->filePath(startFolder)).canonicalPath();

    QVERIFY(ShellOpen(file, parameters));

    QTRY_COMPARE(loggedCalls(), QStringList{folder + arguments});
}

void TestShellOpen::eachCallIsOneRequest()
{
    installOpener(QStringLiteral("exit 0"));

    QVERIFY(ShellOpen(QStringLiteral("https://example.org/"), QString()));
    QVERIFY(ShellOpen(QStringLiteral("https://example.org/"), QString()));

    const QString line =
        QDir(m_dir->path()).canonicalPath() + QStringLiteral(" [https://example.org/]");
    // Two calls give two lines, since the script appends to the log and the log is new for each
    // test.
    QTRY_COMPARE(loggedCalls(), (QStringList{line, line}));
}

void TestShellOpen::openerOutcomeIsItsOwn_data()
{
    QTest::addColumn<QString>("thenRun");

    QTest::addRow("opener exits 1") << "exit 1";
    QTest::addRow("file does not exist") << "exit 2";
    QTest::addRow("no program for the type") << "exit 3";
    // The shell kills itself after writing its log line, so the opener ends by a signal rather
    // than an exit code.
    QTest::addRow("opener is killed") << "kill -KILL $$";
}

// The request is taken once the opener runs; a failure after that is the opener's to report.
void TestShellOpen::openerOutcomeIsItsOwn()
{
    QFETCH(QString, thenRun);
    installOpener(thenRun);

    QVERIFY(ShellOpen(QStringLiteral("missing.txt"), QString()));

    QTRY_COMPARE(loggedCalls().size(), 1);
}

void TestShellOpen::noOpener_data()
{
    QTest::addColumn<bool>("openerFile");

    QTest::addRow("no opener on PATH") << false;
    QTest::addRow("opener that cannot be run") << true;
}

void TestShellOpen::noOpener()
{
    QFETCH(bool, openerFile);
    if (openerFile)
        installOpener(QStringLiteral("exit 0"), QFile::ReadOwner | QFile::WriteOwner);
    // PATH now holds only the opener folder, replacing what installOpener set, so no xdg-open
    // elsewhere can be found; in the second row the file there lacks execute permission.
    qputenv("PATH", QFile::encodeName(m_openerDir->path()));

    QVERIFY(!ShellOpen(QStringLiteral("https://example.org/"), QString()));

    // Nothing was run, and cleanup still checks that the failure requested no message box.
    QVERIFY(loggedCalls().isEmpty());
}

void TestShellOpen::returnsWhileTheOpenerRuns()
{
    // The stand-in runs until the test lets it go, or for 5 s at most, and says when it ends.
    const QString gate = m_dir->filePath(QStringLiteral("gate"));
    // Checks for the gate file every 0.05 s, giving up after 100 rounds, then appends ended below
    // the call's own line.
    installOpener(QStringLiteral("n=0\n"
                                 "while [ ! -e '%1' ] && [ $n -lt 100 ]; do\n"
                                 "  sleep 0.05; n=$((n+1))\n"
                                 "done\n"
                                 "echo ended >> '%2'")
                      .arg(gate, logPath()));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(ShellOpen(QStringLiteral("https://example.org/"), QString()));
    const qint64 returnedAfter = clock.elapsed();

    // Well under the script's wait, so ShellOpen has to return without waiting for the opener to
    // end.
    QVERIFY2(returnedAfter < 1000, qPrintable(QString::number(returnedAfter)));
    QVERIFY(!loggedCalls().contains(QStringLiteral("ended")));
    QFile release(gate);
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    // The call line plus ended, showing that the script went on running after ShellOpen returned.
    QTRY_COMPARE(loggedCalls().size(), 2);
    QCOMPARE(loggedCalls().constLast(), QStringLiteral("ended"));
}

void TestShellOpen::programIsStartedWithItsParameters_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("where");

    QTest::addRow("by its path") << "<dir>/prog"
                                 << "dir";
    QTest::addRow("in the current folder") << "prog"
                                           << "dir";
    QTest::addRow("found on PATH") << "prog"
                                   << "path";
}

// A program is run itself, not handed to the opener, and gets the parameters as its
// arguments.
void TestShellOpen::programIsStartedWithItsParameters()
{
    QFETCH(QString, file);
    QFETCH(QString, where);
    installOpener(QStringLiteral("exit 0"));
    // In the first two rows prog sits in the current folder; in the last it sits in the opener
    // folder that installOpener put on PATH.
    const QString folder = where == "dir" ? m_dir->path() : m_openerDir->path();
    writeLoggingScript(QDir(folder).filePath(QStringLiteral("prog")), QStringLiteral("exit 0"));
    file.replace(QStringLiteral("<dir>"), m_dir->path());

    QVERIFY(ShellOpen(file, QStringLiteral("--now \"two words\"")));

    const QString started = QDir(m_dir->path()).canonicalPath();
    // One line, written by prog rather than xdg-open, started in the current folder in every row;
    // the quoted words arrive as one argument.
    QTRY_COMPARE(loggedCalls(), QStringList{started + " [--now] [two words]"});
}

NUMEMO_TEST_GUILESS_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
