/*
 * Tests importing a code table from CSV or text files and exporting it back, driving the real
 * import and export calls with every interactive step replaced. Each test starts from a fresh
 * temporary folder holding a two-row table (codes 11 and 12), opened through an AdoConnection and
 * an AdoQuery. A hook set with ImportPreviewDialog::setAnswerer answers the preview dialog,
 * setFileChooserInterceptor answers file dialogs, and a BoxRecorder collects message boxes.
 * Results are checked both in the file on disk (rowsInFile) and in what the query holds
 * (storedRows), so the two must agree after every import, refused or not. Tests that go through
 * the main window use a WindowFixture with its own folder and boxes.
 */
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/CodeTableTransfer.h"
#include "app/ImportPreviewDialog.h"
#include "common/FileChooser.h"
#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/DataSource.h"
#include "store/SqliteConnection.h"
#include "store/StoreError.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace CodeTable;

namespace {

// The button a PreviewAnswers hook clicks; Cancel is expected to leave the table untouched.
enum class Answer { Overwrite, AddNewOnly, Cancel };

// A file that cannot be opened yields an empty array, so tests use this only to compare bytes
// before and after an action.
QByteArray contentsOf(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Answers every preview dialog with its buttons, as a user would, and keeps what it showed.
class PreviewAnswers {
public:
    // The hook captures this, so the object must outlive every import it answers; copying is
    // deleted because a copy's hook would still point at the original.
    explicit PreviewAnswers(Answer answer)
    {
        ImportPreviewDialog::setAnswerer([this, answer](ImportPreviewDialog& dialog) {
            // Counted so tests can check whether the dialog was shown at all; refused files expect
            // zero.
            ++m_asked;
            m_summary = dialog.summary();
            m_encoding = dialog.encodingBox()->currentData().toString();
            // Cleared on each call so only the last preview shown is kept, as the second import in
            // importNeverOverwritesAnotherCopysRewrite needs.
            m_writes.clear();
            for (int row = 0; row < dialog.writes()->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < dialog.writes()->columnCount(); ++column)
                    cells.append(dialog.writes()->item(row, column)->text());
                m_writes.append(cells.join(u'|'));
            }
            m_badLines.clear();
            // Only the first two columns of a bad line are kept: its line number and the reason.
            for (int row = 0; row < dialog.badLines()->rowCount(); ++row)
                m_badLines.append(dialog.badLines()->item(row, 0)->text() + u'|' +
                                  dialog.badLines()->item(row, 1)->text());
            // Recorded before the click, in the order overwrite then add-new-only, which the
            // {true, true} and {false, false} comparisons rely on.
            m_enabled = {dialog.overwriteButton()->isEnabled(),
                         dialog.addNewOnlyButton()->isEnabled()};
            switch (answer) {
            case Answer::Overwrite:
                dialog.overwriteButton()->click();
                break;
            case Answer::AddNewOnly:
                dialog.addNewOnlyButton()->click();
                break;
            case Answer::Cancel:
                dialog.cancelButton()->click();
                break;
            }
            // The import receives the choice the dialog recorded from the click, not the Answer
            // value itself.
            return dialog.choice();
        });
    }
    // Clearing the hook keeps later dialogs from calling into this object once it is gone.
    ~PreviewAnswers() { ImportPreviewDialog::setAnswerer({}); }
    PreviewAnswers(const PreviewAnswers&) = delete;
    PreviewAnswers& operator=(const PreviewAnswers&) = delete;

    int asked() const { return m_asked; }
    QString summary() const { return m_summary; }
    QString encoding() const { return m_encoding; }
    // Each code the import may write: line|code|stored words|words written.
    QStringList writes() const { return m_writes; }
    QStringList badLines() const { return m_badLines; }
    QList<bool> enabled() const { return m_enabled; }

private:
    int m_asked = 0;
    QString m_summary;
    QString m_encoding;
    QStringList m_writes;
    QStringList m_badLines;
    QList<bool> m_enabled;
};

} // namespace

// Needed so Answer can be a QTest data column.
Q_DECLARE_METATYPE(Answer)

class TestCodeTableImport : public QObject {
    Q_OBJECT

private slots:
    void init();

    void batchIsWrittenWhole_data();
    void batchIsWrittenWhole();
    void importWritesTheChosenRows_data();
    void importWritesTheChosenRows();
    void previewShowsWhatWouldChange();
    void previewRereadsTheFileInTheChosenEncoding();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void importNeverOverwritesAnotherCopysRewrite();
    void exportWritesEveryRowAndReplacesTheFile();
    void exportedFileImportsBackUnchanged();
    void gridShowsImportedRows();
    void exportButtonWritesTheChosenFile();
    void exportRefusesTheProgramsOwnFiles_data();
    void exportRefusesTheProgramsOwnFiles();

private:
    void start();
    // The table file inside the current temporary folder, replaced by init for each test.
    QString file() const { return filePath(m_dir->path()); }
    QString writeTextFile(const QString& name, const QByteArray& bytes) const;

    // Members are destroyed in reverse order, so the recorder and query go before the connection
    // they use, and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AdoConnection> m_connection;
    std::unique_ptr<AdoQuery> m_table;
    std::unique_ptr<BoxRecorder> m_boxes;
};

// The query is released before the connection it points to; the old folder and its table are then
// dropped and a new one is filled with codes 11 and 12.
void TestCodeTableImport::init()
{
    m_boxes.reset();
    m_table.reset();
    m_connection.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    writeCodeTable(file(), {{"11", "雨衣", "", "", "", ""}, {"12", "婴儿", "", "", "", ""}});
    start();
    // Created only after start, so the tests count only boxes shown once the table is open.
    m_boxes = std::make_unique<BoxRecorder>();
}

// The query is linked to its connection before CodeTable::start opens the folder's table;
// exportedFileImportsBackUnchanged calls this again to reopen after deleting the file.
void TestCodeTableImport::start()
{
    m_connection = std::make_unique<AdoConnection>();
    m_table = std::make_unique<AdoQuery>();
    m_table->setConnection(m_connection.get());
    CodeTable::start(*m_connection, *m_table, m_dir->path());
}

// A short write aborts the whole run, since every check after it would rest on a half-written
// file.
QString TestCodeTableImport::writeTextFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestCodeTableImport::batchIsWrittenWhole_data()
{
    QTest::addColumn<QString>("fault");
    // An empty message means the batch must succeed.
    QTest::addColumn<QString>("message"); // part of the refusal; empty: written

    QTest::addRow("written") << ""
                             << "";
    // The trigger aborts only the insert of code 14, the last step after the rewrite and the first
    // append, so both earlier steps must be undone.
    QTest::addRow("a row refused midway") << "trigger"
                                          << "无法保存导入的码表";
    // Another copy changes code 11, the very row this batch rewrites.
    QTest::addRow("another copy rewrote a row") << "other copy"
                                                << "另一个程序刚刚改过数字 11";
    // A second connection holds an exclusive transaction on the file while the batch runs.
    QTest::addRow("file held by another program") << "lock"
                                                  << "另一个程序使用";
}

// Rewrites and appends reach the file together or not at all; the data set holds what the file
// holds either way, and the grid's model follows it.
void TestCodeTableImport::batchIsWrittenWhole()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    DataSource model(m_table.get());
    // Checks that the model's signals stay consistent while the query changes under it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::unique_ptr<SqliteConnection> lock;
    if (fault == "trigger") {
        runSql(file(), {R"(create trigger refuse before insert on num when new."数字" = '14'
                           begin select raise(abort, 'refused'); end)"});
    } else if (fault == "other copy") {
        QVERIFY(rewriteAsAnotherCopy(m_dir->path(), "11", "n2", "衣衫"));
    }
    // Taken after the other copy's rewrite, so a refused batch must leave that rewrite in place,
    // and before the lock is taken.
    const QList<QStringList> before = rowsInFile(file());
    if (fault == "lock") {
        lock = std::make_unique<SqliteConnection>(file(), SqliteConnection::Settings{});
        QVERIFY(lock->open() == SqliteConnection::Opening::Opened);
        QVERIFY(QSqlQuery(lock->database()).exec("begin exclusive"));
    }
    QSignalSpy appended(m_table.get(), &AdoQuery::appended);
    QSignalSpy written(m_table.get(), &AdoQuery::rowWritten);

    // Row 0 gets 筷子 as its first word and empty strings in the other four; code 14 is given with a
    // single word and is expected back padded to six fields.
    const QList<AdoQuery::RowRewrite> rewrites{
        {0, {Word1, Word2, Word3, Word4, Word5}, {"筷子", "", "", "", ""}}};
    const QList<QStringList> appends{{"13", "医生", "", "", "", ""}, {"14", "钥匙"}};
    QString refusal;
    try {
        m_table->writeBatch(rewrites, appends);
    } catch (const StoreError& error) {
        refusal = error.message();
    }
    // The lock is dropped before any check reads the file.
    if (lock) {
        QSqlQuery(lock->database()).exec("rollback");
        lock.reset();
    }
    if (message.isEmpty()) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(rowsInFile(file()), (QList<QStringList>{{"11", "筷子", "", "", "", ""},
                                                         {"12", "婴儿", "", "", "", ""},
                                                         {"13", "医生", "", "", "", ""},
                                                         {"14", "钥匙", "", "", "", ""}}));
        // One appended signal per new row and one rowWritten for the single rewrite.
        QCOMPARE(appended.size(), 2);
        QCOMPARE(written.size(), 1);
    } else {
        QVERIFY2(refusal.contains(message), qPrintable(refusal));
        QCOMPARE(rowsInFile(file()), before);
        QCOMPARE(appended.size(), 0);
        // After another copy's change one rowWritten is still expected, consistent with the query
        // taking that copy's words for code 11 so that it matches the file in the check that
        // follows.
        QCOMPARE(written.size(), fault == "other copy" ? 1 : 0);
    }
    // On every path the query and the grid model must hold exactly what the file holds.
    QCOMPARE(storedRows(*m_table), rowsInFile(file()));
    QCOMPARE(model.rowCount(), int(rowsInFile(file()).size()));
}

void TestCodeTableImport::importWritesTheChosenRows_data()
{
    QTest::addColumn<Answer>("answer");
    // Expected file rows after the import.
    QTest::addColumn<QList<QStringList>>("rows"); // the file's after the import
    QTest::addColumn<QString>("notice");          // empty: none

    // Code 11 is overwritten, 12 is unchanged, and 07 and 13 are new; the expected rows put 07
    // before 13 although the CSV lists 13 first.
    QTest::addRow("overwrite") << Answer::Overwrite
                               << QList<QStringList>{{"11", "筷子", "", "", "", ""},
                                                     {"12", "婴儿", "", "", "", ""},
                                                     {"07", "令旗", "", "", "", ""},
                                                     {"13", "医生", "衣衫", "", "", ""}}
                               << "新增 2 个数字，覆盖 1 个数字的记法";
    // As with overwrite, but code 11 keeps its stored word 雨衣.
    QTest::addRow("new codes only") << Answer::AddNewOnly
                                    << QList<QStringList>{{"11", "雨衣", "", "", "", ""},
                                                          {"12", "婴儿", "", "", "", ""},
                                                          {"07", "令旗", "", "", "", ""},
                                                          {"13", "医生", "衣衫", "", "", ""}}
                                    << "新增 2 个数字，覆盖 0 个数字的记法";
    // Cancelling writes nothing and shows no box.
    QTest::addRow("cancelled") << Answer::Cancel
                               << QList<QStringList>{{"11", "雨衣", "", "", "", ""},
                                                     {"12", "婴儿", "", "", "", ""}}
                               << "";
}

void TestCodeTableImport::importWritesTheChosenRows()
{
    QFETCH(Answer, answer);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, notice);
    const QString path = writeTextFile(
        "码表.csv", "数字,记法1,记法2\n11,筷子\n13,医生,衣衫\n12,婴儿\n07,令旗\n100,x\n");
    PreviewAnswers answers(answer);
    // The import reports true only when the user picked a writing button.
    QCOMPARE(importCodeTableFile(nullptr, *m_table, path), answer != Answer::Cancel);
    QCOMPARE(answers.asked(), 1);
    QCOMPARE(rowsInFile(file()), rows);
    QCOMPARE(storedRows(*m_table), rows);
    if (notice.isEmpty()) {
        QVERIFY(m_boxes->boxes().isEmpty());
        return;
    }
    QCOMPARE(m_boxes->boxes().size(), 1);
    // The notice must name the imported file as well as the counts.
    QVERIFY2(m_boxes->texts().first().contains(notice), qPrintable(m_boxes->texts().first()));
    QVERIFY(m_boxes->texts().first().contains("码表.csv"));
}

void TestCodeTableImport::previewShowsWhatWouldChange()
{
    const QString path = writeTextFile(
        "码表.txt", "# 我的码表\n11 筷子 雨衣\n12 婴儿\n13 医生\n13 衣衫\n7 a b c d e f\n");
    PreviewAnswers answers(Answer::Cancel);
    importCodeTableFile(nullptr, *m_table, path);
    const QString summary = answers.summary();
    for (const char* part :
         {"新的数字：1 个", "会被覆盖的数字：1 个", "不用改的数字：1 个", "不能导入的行：2 行"})
        QVERIFY2(summary.contains(part), qPrintable(summary));
    QCOMPARE(answers.encoding(), QString("UTF-8"));
    // Every code that would be written, with its words: the new one too.
    QCOMPARE(answers.writes(), (QStringList{"2|11|雨衣|筷子、雨衣", "5|13|（新的数字）|衣衫"}));
    QCOMPARE(answers.badLines().size(), 2);
    QVERIFY2(answers.badLines().at(0).startsWith("4|") &&
                 answers.badLines().at(0).contains("第 5 行"),
             qPrintable(answers.badLines().at(0)));
    QVERIFY2(answers.badLines().at(1).startsWith("6|") && answers.badLines().at(1).contains("五个"),
             qPrintable(answers.badLines().at(1)));
    // Both writing buttons are offered when the preview has something to write.
    QCOMPARE(answers.enabled(), (QList<bool>{true, true}));
    // Cancelling left the table at its two rows.
    QCOMPARE(rowsInFile(file()).size(), 2);

    // Every control has a name a screen reader can say.
    const CodeTableFile parsed = readCodeTableFile(path);
    // The reread callback ignores the encoding and returns the same preview, which is enough to
    // check the controls' names.
    const ImportPreview preview{parsed, planImport(parsed.rows, storedRows(*m_table))};
    ImportPreviewDialog dialog(preview, [&preview](const QString&) { return preview; });
    // Labels with a buddy are left out; buttons, tables, combo boxes and labels without a buddy
    // must each have a non-empty accessible name.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(control) || qobject_cast<QTableWidget*>(control) ||
            qobject_cast<QComboBox*>(control) ||
            (qobject_cast<QLabel*>(control) && !qobject_cast<QLabel*>(control)->buddy()))
            QVERIFY2(
                !QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                control->metaObject()->className());
    }

    // With nothing new the buttons that would write nothing are not offered.
    const QString same = writeTextFile("same.csv", "11,雨衣\n12,婴儿\n");
    PreviewAnswers again(Answer::Cancel);
    importCodeTableFile(nullptr, *m_table, same);
    QCOMPARE(again.enabled(), (QList<bool>{false, false}));
}

// A Big5 file is also valid GB18030, which it is taken for: the preview says so and shows every
// word it would write, new codes included, so that the garbled words are seen; in Big5 it shows
// and writes the right ones.
void TestCodeTableImport::previewRereadsTheFileInTheChosenEncoding()
{
    // "嬰兒" and "醫生" in Big5.
    const QString path = writeTextFile("big5.csv", "12,\xC0\xA6\xA8\xE0\n13,\xC2\xE5\xA5\xCD\n");
    // A hook of its own is used because it must switch encodings mid-dialog and record the preview
    // after each switch.
    QStringList summaries;
    QList<QStringList> writes;
    ImportPreviewDialog::setAnswerer([&](ImportPreviewDialog& dialog) {
        const auto shown = [&] {
            summaries.append(dialog.summary());
            QStringList rows;
            for (int row = 0; row < dialog.writes()->rowCount(); ++row)
                rows.append(dialog.writes()->item(row, ImportPreviewDialog::WriteCode)->text() +
                            u'|' +
                            dialog.writes()->item(row, ImportPreviewDialog::WriteNew)->text());
            writes.append(rows);
        };
        QComboBox* encoding = dialog.encodingBox();
        // QCOMPARE and QVERIFY return from the enclosing function, so they sit in void lambdas
        // inside a hook that must return a choice.
        [&] {
            QCOMPARE(encoding->accessibleName(), QString("文件编码"));
            QCOMPARE(encoding->currentData().toString(), QString("GB18030"));
        }();
        shown();
        // Changing the selection makes the dialog reread the file; shown records the preview for
        // GB18030, Big5 and UTF-8 in turn.
        encoding->setCurrentIndex(encoding->findData("Big5"));
        shown();
        // UTF-8 reads no line of it: the preview says why and offers no writing.
        encoding->setCurrentIndex(encoding->findData("UTF-8"));
        shown();
        [&] { QVERIFY(!dialog.overwriteButton()->isEnabled()); }();
        // Switching back to Big5 before clicking makes the write use the Big5 words.
        encoding->setCurrentIndex(encoding->findData("Big5"));
        dialog.overwriteButton()->click();
        return dialog.choice();
    });
    const bool imported = importCodeTableFile(nullptr, *m_table, path);
    // The hook is cleared before any check can end the test, since it refers to this function's
    // locals.
    ImportPreviewDialog::setAnswerer({});
    QVERIFY(imported);
    QCOMPARE(summaries.size(), 3);
    QVERIFY2(summaries.at(0).contains("按“Big5（繁体中文）”读也没有错误"),
             qPrintable(summaries.at(0)));
    // The GB18030 reading yields other characters for both codes, shown so the user can see they
    // are wrong.
    QCOMPARE(writes.at(0), (QStringList{"12|捆ㄠ", "13|洛ネ"}));
    QCOMPARE(writes.at(1), (QStringList{"12|嬰兒", "13|醫生"}));
    QVERIFY2(summaries.at(2).contains("不属于 UTF-8 编码"), qPrintable(summaries.at(2)));
    QVERIFY(writes.at(2).isEmpty());
    // Reading as Big5 overwrote code 12 and added code 13.
    QCOMPARE(rowsInFile(file()), (QList<QStringList>{{"11", "雨衣", "", "", "", ""},
                                                     {"12", "嬰兒", "", "", "", ""},
                                                     {"13", "醫生", "", "", "", ""}}));
}

void TestCodeTableImport::refusedFilesChangeNothing_data()
{
    // A row whose name is empty points at missing.csv, which is never created.
    QTest::addColumn<QByteArray>("bytes"); // empty name below: no file at all
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::addRow("missing") << QByteArray() << ""
                             << "无法读取";
    // The length is given because the literal holds a zero byte.
    QTest::addRow("binary") << QByteArray("11,\0\x01\x02", 7) << "a.bin"
                            << "不是文本文件";
    // One byte over kMaxCodeTableFileBytes.
    QTest::addRow("too large") << QByteArray(kMaxCodeTableFileBytes + 1, '7') << "big.csv"
                               << "1 MiB";
    // A header and a single line that cannot be imported.
    QTest::addRow("no good line") << QByteArray("数字,记法\n100,x\n") << "bad.csv"
                                  << "第 2 行";
}

void TestCodeTableImport::refusedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path =
        name.isEmpty() ? m_dir->filePath("missing.csv") : writeTextFile(name, bytes);
    // Raw bytes of the table file, so any write at all would show.
    const QByteArray database = contentsOf(file());
    PreviewAnswers answers(Answer::Overwrite);
    QVERIFY(!importCodeTableFile(nullptr, *m_table, path));
    // Refused files never reach the preview; one box gives the reason and says nothing was
    // imported.
    QCOMPARE(answers.asked(), 0);
    QCOMPARE(m_boxes->boxes().size(), 1);
    const QString text = m_boxes->texts().first();
    QVERIFY2(text.contains(reason) && text.contains("没有导入"), qPrintable(text));
    QCOMPARE(contentsOf(file()), database);
    QCOMPARE(m_table->recordCount(), 2);
}

// As with "修改": what another copy rewrote since this one read it is not overwritten unseen.
// The import is refused whole, the grid shows the file's words, and a second try goes through.
void TestCodeTableImport::importNeverOverwritesAnotherCopysRewrite()
{
    // Another copy changes code 11's first word after this one read it.
    QVERIFY(rewriteAsAnotherCopy(m_dir->path(), "11", "n1", "衣衫"));

    const QString path = writeTextFile("码表.csv", "11,筷子\n13,医生\n");
    PreviewAnswers answers(Answer::Overwrite);
    QVERIFY(!importCodeTableFile(nullptr, *m_table, path));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(m_boxes->texts().first().contains("另一个程序"), qPrintable(m_boxes->texts().first()));
    QCOMPARE(rowsInFile(file()),
             (QList<QStringList>{{"11", "衣衫", "", "", "", ""}, {"12", "婴儿", "", "", "", ""}}));
    // After the refusal the query shows the other copy's word, as the file does.
    QCOMPARE(m_table->value(0, Word1), QString("衣衫"));

    // A second try goes through, and its preview now shows 衣衫 as the stored word for 11; line
    // numbers start at 1 because this file has no header.
    QVERIFY(importCodeTableFile(nullptr, *m_table, path));
    QCOMPARE(answers.writes(), (QStringList{"1|11|衣衫|筷子", "2|13|（新的数字）|医生"}));
    QCOMPARE(rowsInFile(file()), (QList<QStringList>{{"11", "筷子", "", "", "", ""},
                                                     {"12", "婴儿", "", "", "", ""},
                                                     {"13", "医生", "", "", "", ""}}));
}

void TestCodeTableImport::exportWritesEveryRowAndReplacesTheFile()
{
    // A file much larger than the export, so any leftover tail would show if the file were not
    // replaced.
    const QString path = writeTextFile("backup.csv", QByteArray(10000, 'x'));
    QVERIFY(exportCodeTableFile(*m_table, path));
    QCOMPARE(contentsOf(path), codeTableCsv(rowsInFile(file())));
    // The export starts with a UTF-8 byte order mark and a six-column header, and ends lines with
    // CRLF.
    QVERIFY(contentsOf(path).startsWith("\xEF\xBB\xBF数字,记法1,记法2,记法3,记法4,记法5\r\n"));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(m_boxes->texts().first().contains("2 行"), qPrintable(m_boxes->texts().first()));
    // Only the file itself is left in the folder: nothing written beside it stays.
    QCOMPARE(QDir(m_dir->path()).entryList({"backup.csv*"}, QDir::Files),
             QStringList{"backup.csv"});

    m_boxes->clear();
    // A failed export returns false and shows one box.
    QVERIFY(!exportCodeTableFile(*m_table, unwritableFolder() + "/backup.csv"));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(m_boxes->texts().first().contains("无法导出"), qPrintable(m_boxes->texts().first()));
}

// Words with commas, quotes, blanks at either end, line breaks and Chinese punctuation go out
// and come back: into the same table they change nothing, into an empty one they are stored
// exactly as before.
void TestCodeTableImport::exportedFileImportsBackUnchanged()
{
    // Codes 0 and 07 are added after 11 and 12, with words that need quoting or keep blanks.
    m_table->appendRecord({"0", " 灵 ", "雨,衣", "说\"好\"", "，。「」；", "两\n行"});
    m_table->appendRecord({"07", "\t令旗", "", "  ", "", "末"});
    const QList<QStringList> rows = rowsInFile(file());
    const QString path = m_dir->filePath("backup.csv");
    QVERIFY(exportCodeTableFile(*m_table, path));

    PreviewAnswers answers(Answer::Overwrite);
    // Importing the table's own export finds all four rows unchanged; with nothing to write the
    // import returns false.
    QVERIFY(!importCodeTableFile(nullptr, *m_table, path));
    QVERIFY2(answers.summary().contains("新的数字：0 个") &&
                 answers.summary().contains("会被覆盖的数字：0 个") &&
                 answers.summary().contains("不用改的数字：4 个"),
             qPrintable(answers.summary()));
    QCOMPARE(rowsInFile(file()), rows);

    // The query goes before its connection; the table file is deleted and reopened, so the import
    // lands in an empty table.
    m_table.reset();
    m_connection.reset();
    QVERIFY(QFile::remove(file()));
    start();
    QVERIFY(importCodeTableFile(nullptr, *m_table, path));
    // Into the empty table the rows come back sorted by code: 0, 07, 11, 12.
    const QList<QStringList> inCodeOrder{rows.at(2), rows.at(3), rows.at(0), rows.at(1)};
    QCOMPARE(rowsInFile(file()), inCodeOrder);
}

void TestCodeTableImport::gridShowsImportedRows()
{
    // The fixture has its own folder, table and box recorder, separate from the members set up by
    // init.
    WindowFixture f;
    const QString path = writeTextFile("码表.csv", "7,锄头\n8,葫芦,眼镜\n");
    PreviewAnswers answers(Answer::Overwrite);
    QList<FileRequest> asked;
    // Every file request is recorded and answered with the prepared file.
    setFileChooserInterceptor([&](const FileRequest& request) {
        asked.append(request);
        return path;
    });
    // The entry page is opened before the import button is pressed.
    f.click(Control::kEntryPage);
    f.click("ImportButton");
    setFileChooserInterceptor({});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().choice, FileChoice::Open);
    QAbstractItemModel* grid = f.window().DataSource1;
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->data(grid->index(1, Word2)).toString(), QString("眼镜"));
    QCOMPARE(f.boxes().boxes().size(), 1);
    QCOMPARE(rowsInFile(f.databasePath()).size(), 2);
}

// The export button writes where the user chose, and starts the next dialog in that folder; a
// cancelled dialog writes and shows nothing.
void TestCodeTableImport::exportButtonWritesTheChosenFile()
{
    WindowFixture f;
    f.enterRow({"11", "雨衣", "", "", "", ""});
    const QString path = QDir(f.folder()).filePath("导出的码表.csv");
    QList<FileRequest> asked;
    QString answer;
    // An empty answer stands for a cancelled dialog.
    setFileChooserInterceptor([&](const FileRequest& request) {
        asked.append(request);
        return answer;
    });
    f.click("ExportButton");
    QVERIFY(!QFile::exists(path));
    QVERIFY(f.boxes().boxes().isEmpty());

    answer = path;
    // Pressed twice so the third request shows what a later dialog suggests after a successful
    // export.
    f.click("ExportButton");
    f.click("ExportButton");
    setFileChooserInterceptor({});
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(0).choice, FileChoice::Save);
    // The third suggestion is 码表.csv in the folder of the file last exported to.
    QVERIFY(asked.at(0).suggested.endsWith("码表.csv"));
    QCOMPARE(asked.at(2).suggested, QDir(f.folder()).filePath("码表.csv"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("11,雨衣"));
}

void TestCodeTableImport::exportRefusesTheProgramsOwnFiles_data()
{
    QTest::addColumn<QString>("target"); // in the program's folder
    // The name of the link created below is passed, so rows can name the table through it.
    addRowsNamingTheProgramsOwnFiles("link.csv");
}

// Whichever way the save dialog names one of the program's own files, nothing is written: the
// box says why, and the folder holds exactly what it held.
void TestCodeTableImport::exportRefusesTheProgramsOwnFiles()
{
    QFETCH(QString, target);
    WindowFixture f;
    f.enterRow({"11", "雨衣", "", "", "", ""});
    const QDir folder(f.folder());
    QVERIFY(folder.mkdir("sub"));
    // A link to the table file, so the chooser can name that file by another path.
    QVERIFY(QFile::link(f.databasePath(), folder.filePath("link.csv")));
    // The folder's listing and the table's bytes, both compared after the refused export.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray database = contentsOf(f.databasePath());
    f.boxes().clear();

    // Every request is answered with the row's target in the program's folder.
    setFileChooserInterceptor([&](const FileRequest&) { return folder.filePath(target); });
    f.click("ExportButton");
    setFileChooserInterceptor({});
    QCOMPARE(f.boxes().boxes().size(), 1);
    const QString text = f.boxes().texts().first();
    QVERIFY2(text.contains("程序自己的文件") && text.contains("没有写入"), qPrintable(text));
    QCOMPARE(contentsOf(f.databasePath()), database);
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The table still holds only the row entered above.
    QCOMPARE(rowsInFile(f.databasePath()), (QList<QStringList>{{"11", "雨衣", "", "", "", ""}}));
}

NUMEMO_TEST_MAIN(TestCodeTableImport)
#include "tst_codetableimport.moc"
