#include "TestMain.h"
#include "common/ModalBox.h"
#include "common/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// ShellOpen on Windows: the shell starts a program with its parameters, and hands a document or
// a web address to the handler registered for it. The handlers here are registered for a file
// type and an address scheme of the test's own, and log how they were started. They go in
// HKEY_CLASSES_ROOT, the only place wine's shell looks for handlers (on Windows that takes an
// administrator).
class TestShellExecute : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void programIsStartedWithItsParameters_data();
    void programIsStartedWithItsParameters();
    void documentGoesToItsHandler();
    void webAddressGoesToItsHandler();
    void refusedRequest_data();
    void refusedRequest();

private:
    QStringList loggedCalls() const;
    QString logPath() const { return m_dir->filePath(QStringLiteral("calls.log")); }
    // The folder as the started program names it.
    static QString asStarted(const QString& folder) { return QDir(folder).canonicalPath(); }
    static QString native(const QString& path) { return QDir::toNativeSeparators(path); }

    QString m_logger;
    std::optional<QTemporaryDir> m_dir;
    QString m_originalCurrent;
    QByteArray m_originalPath;
    QList<ModalBoxRequest> m_boxes;
};

namespace {
const QString kClasses = QStringLiteral("HKEY_CLASSES_ROOT");
const QString kExtension = QStringLiteral(".numemotest");
const QString kDocumentType = QStringLiteral("Numemo.TestDocument");
const QString kScheme = QStringLiteral("numemo-test");
} // namespace

void TestShellExecute::initTestCase()
{
    m_logger = QDir(QCoreApplication::applicationDirPath()).filePath("logarguments.exe");
    QVERIFY2(QFile::exists(m_logger), qPrintable(m_logger));
    m_originalCurrent = QDir::currentPath();
    m_originalPath = qgetenv("PATH");
    setModalBoxInterceptor([this](const ModalBoxRequest& box) { m_boxes.append(box); });

    const QString command = QStringLiteral("\"%1\" \"%2\"").arg(native(m_logger), "%1");
    QSettings classes(kClasses, QSettings::NativeFormat);
    classes.setValue(kExtension + "/Default", kDocumentType);
    classes.setValue(kDocumentType + "/shell/open/command/Default", command);
    classes.setValue(kScheme + "/Default", "URL:numemo test");
    classes.setValue(kScheme + "/URL Protocol", QString());
    classes.setValue(kScheme + "/shell/open/command/Default", command);
    classes.sync();
    QCOMPARE(classes.status(), QSettings::NoError);
}

void TestShellExecute::cleanupTestCase()
{
    QSettings classes(kClasses, QSettings::NativeFormat);
    classes.remove(kExtension);
    classes.remove(kDocumentType);
    classes.remove(kScheme);
    setModalBoxInterceptor({});
}

void TestShellExecute::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    qputenv("NUMEMO_ARGUMENTS_LOG", QFile::encodeName(logPath()));
    m_boxes.clear();
}

void TestShellExecute::cleanup()
{
    QDir::setCurrent(m_originalCurrent);
    qputenv("PATH", m_originalPath);
    m_dir.reset();
    QVERIFY2(m_boxes.isEmpty(), "the request showed a message box");
}

QStringList TestShellExecute::loggedCalls() const
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TestShellExecute::programIsStartedWithItsParameters_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("byPath");

    QTest::addRow("by its path") << "dir" << true;
    QTest::addRow("in the current folder") << "dir" << false;
    QTest::addRow("found on PATH") << "path" << false;
}

// A program runs in the folder its path names (the current one for a bare name) and gets the
// parameters as its arguments.
void TestShellExecute::programIsStartedWithItsParameters()
{
    QFETCH(QString, where);
    QFETCH(bool, byPath);
    QTemporaryDir pathFolder;
    const QString folder = where == "dir" ? m_dir->path() : pathFolder.path();
    const QString program = QDir(folder).filePath(QStringLiteral("prog.exe"));
    QVERIFY(QFile::copy(m_logger, program));
    if (where == "path")
        qputenv("PATH", QFile::encodeName(native(folder)) + ';' + m_originalPath);

    const QString file = byPath ? native(program) : QStringLiteral("prog.exe");
    QVERIFY(ShellOpen(file, QStringLiteral("--now \"two words\"")));

    QTRY_COMPARE(loggedCalls(), QStringList{asStarted(m_dir->path()) + " [--now] [two words]"});
}

// A document is handed to the handler of its type, which starts in the document's folder.
void TestShellExecute::documentGoesToItsHandler()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("docs")));
    const QString folder = m_dir->filePath(QStringLiteral("docs"));
    const QString document = native(QDir(folder).filePath("notes" + kExtension));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(ShellOpen(document, QString()));

    QTRY_COMPARE(loggedCalls().size(), 1);
    const QString call = loggedCalls().constFirst();
    QVERIFY2(call.startsWith(asStarted(folder) + " ["), qPrintable(call));
    QVERIFY2(call.endsWith("notes" + kExtension + "]"), qPrintable(call));
}

// A web address goes to the handler of its scheme; its "scheme:" working folder is no folder, so
// the handler starts in the current one.
void TestShellExecute::webAddressGoesToItsHandler()
{
    const QString address = kScheme + QStringLiteral("://example.org/a");

    QVERIFY(ShellOpen(address, QString()));

    QTRY_COMPARE(loggedCalls().size(), 1);
    const QString call = loggedCalls().constFirst();
    QVERIFY2(call.startsWith(asStarted(m_dir->path()) + " [" + kScheme + ":"), qPrintable(call));
}

void TestShellExecute::refusedRequest_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("create");

    QTest::addRow("no such file") << "missing" + kExtension << false;
    QTest::addRow("no handler for the type") << "data.numemo-unknown-type" << true;
    QTest::addRow("empty") << "" << false;
}

// A request the shell cannot take is false, with no message of its own.
void TestShellExecute::refusedRequest()
{
    QFETCH(QString, file);
    QFETCH(bool, create);
    if (create) {
        QFile data(m_dir->filePath(file));
        QVERIFY(data.open(QIODevice::WriteOnly));
    }

    QVERIFY(!ShellOpen(file, QString()));

    QVERIFY(loggedCalls().isEmpty());
}

NUMEMO_TEST_GUILESS_MAIN(TestShellExecute)
#include "tst_shellexecute.moc"
