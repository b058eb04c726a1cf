/*
 * Drives the main window's chain page (tab 3) through a WindowFixture that init builds afresh for
 * every test and cleanup destroys. Tests fill ADOQuery1, type into Edit9 and Memo3 and click
 * buttons, then compare the memo with chainEntryByEntry, a reference that cuts the text into
 * two-character pieces. Other cases cover pasting into Edit9 and the drill's help button, which
 * hands the shown question over. They also cover a 100001-digit text on a full table and a window
 * whose database cannot open. The window's one-second timer is pushed a day away, so drill ticks
 * happen only when a test calls Timer1Timer itself.
 */
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "common/TickTimer.h"
#include "common/VornTimeBox.h"
#include "store/AdoQuery.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>
#include <random>

namespace {

// The rows stored for the page's cases, in file order: the code and its five words, raw.
const QList<QStringList> kRows{
    {"11", "雨衣", "", "", "", ""}, {"12", "椅儿", " 婴儿 ", "", "  ", ""},
    {"07", "锄头", "", "", "", ""}, {"7", "拐杖", "", "", "", ""},
    {"3", "山", "", "", "", ""},    {"4", "司", "", "", "", ""},
    {"99", "", " ", "", "", ""},
};

// The chain as the page's hint describes it, built entry by entry with the words of `words`.
QString chainEntryByEntry(const QString& text, const QMap<QString, QStringList>& words)
{
    // Words are used exactly as given, with no trimming, so callers pass what the page should
    // show: trimmed words with blank-only ones left out. For example "123" with 12 and 3 stored
    // gives "12( 椅儿 婴儿) 3( 山) ", and an unknown piece gives "piece() ".
    QString chain;
    for (qsizetype start = 0; start < text.size(); start += 2) {
        const QString piece = text.mid(start, 2);
        QString entry = piece + "(";
        for (const QString& word : words.value(piece))
            entry += " " + word;
        entry += ") ";
        chain += entry;
    }
    return chain;
}

} // namespace

class TestChainPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildsTheChainOfTheTextAsTyped_data();
    void buildsTheChainOfTheTextAsTyped();
    void pasteReplacesTheWholeText_data();
    void pasteReplacesTheWholeText();
    void helpBuildsTheChainOfTheQuestion_data();
    void helpBuildsTheChainOfTheQuestion();
    void longTextGivesTheSameChainAsEntryByEntry();
    void failedLookupStopsTheHelpButton();

private:
    TForm_main& window() { return m_fixture->window(); }
    QLineEdit* digitBox() const { return m_fixture->control<QLineEdit>("Edit9"); }
    QPlainTextEdit* chainBox() const { return m_fixture->control<QPlainTextEdit>("Memo3"); }
    QTabWidget* pages() const { return m_fixture->control<QTabWidget>("PageControl1"); }
    QString currentCode() const;

    // Owned here and replaced for every test, so no record, clipboard text or typed value leaks
    // between cases.
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestChainPage::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // Ticks are the test's to give: the real one-second timer must never fire in between.
    window().Timer1->setInterval(24 * 3600 * 1000);
    // BitBtn4 must bring tab 3 forward, and each test relies on starting there.
    m_fixture->click("BitBtn4");
    QCOMPARE(pages()->currentIndex(), 3);
}

void TestChainPage::cleanup()
{
    m_fixture.reset();
}

QString TestChainPage::currentCode() const
{
    // Field 0 of the current record is the code column, as in kRows.
    return m_fixture->window().ADOQuery1->field(0);
}

void TestChainPage::buildsTheChainOfTheTextAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("lastFound");

    // Empty text builds an empty chain and leaves the record located beforehand, "7", current.
    QTest::addRow("empty") << ""
                           << ""
                           << "7";
    // "1123" splits into "11" and "23"; 23 is not stored, so the record stays on 11.
    QTest::addRow("stored and missing code") << "1123"
                                             << "11( 雨衣) 23() "
                                             << "11";
    QTest::addRow("odd length") << "123"
                                << "12( 椅儿 婴儿) 3( 山) "
                                << "3";
    // "07" matches the stored "07", not "7": codes compare as text.
    QTest::addRow("leading zero") << "0712"
                                  << "07( 锄头) 12( 椅儿 婴儿) "
                                  << "12";
    // "12 34" splits into "12", " 3" and "4"; the blank is kept in " 3", which is not a code,
    // giving the doubled blank.
    QTest::addRow("inner blank") << "12 34"
                                 << "12( 椅儿 婴儿)  3() 4( 司) "
                                 << "4";
    QTest::addRow("blanks around are not trimmed") << " 1123 "
                                                   << " 1() 12( 椅儿 婴儿) 3 () "
                                                   << "12";
    QTest::addRow("last piece not stored") << "1223"
                                           << "12( 椅儿 婴儿) 23() "
                                           << "12";
    // The only word of 99 is a blank, so it shows none, yet the code is found and becomes current.
    QTest::addRow("stored code without words") << "99"
                                               << "99() "
                                               << "99";
    QTest::addRow("nothing stored") << "5566"
                                    << "55() 66() "
                                    << "7";
}

// The chain replaces whatever the user wrote into the memo, and the shared current record
// ends on the last piece that was found.
void TestChainPage::buildsTheChainOfTheTextAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, chain);
    QFETCH(QString, lastFound);

    for (const QStringList& row : kRows)
        window().ADOQuery1->appendRecord(row);
    // A known starting record shows that a text with no stored piece does not move it.
    QVERIFY(window().ADOQuery1->locate("数字", "7"));
    m_fixture->type("Edit9", text);
    // The memo is filled first, so the test can see that the chain replaces it.
    m_fixture->type("Memo3", "我自己编的故事");

    m_fixture->click("Button7");
    QCOMPARE(chainBox()->toPlainText(), chain);
    QCOMPARE(digitBox()->text(), text);
    QCOMPARE(currentCode(), lastFound);
    // recNo counts from 1, the grid's rows from 0; QTRY_COMPARE retries until the grid follows.
    QTRY_COMPARE(m_fixture->control<QTableView>("DBGrid1")->currentIndex().row(),
                 window().ADOQuery1->recNo() - 1);
    QCOMPARE(pages()->currentIndex(), 3);
    // Pending events run first, so a message box raised late would still be caught.
    QCoreApplication::processEvents();
    QVERIFY(m_fixture->boxes().boxes().isEmpty());
}

void TestChainPage::pasteReplacesTheWholeText_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");

    QTest::addRow("digits, caret at the end") << "0712" << 3 << "0712";
    QTest::addRow("digits, caret inside") << "0712" << 1 << "0712";
    QTest::addRow("blanks are kept") << " 12 34 " << 0 << " 12 34 ";
    QTest::addRow("empty clipboard") << "" << 2 << "";
    // Line breaks are dropped and the pieces joined, while blanks inside stay.
    QTest::addRow("a copied line") << "0712\n" << 3 << "0712";
    QTest::addRow("lines join up") << "07\r\n12\n34\n" << 0 << "071234";
}

void TestChainPage::pasteReplacesTheWholeText()
{
    QFETCH(QString, clipboard);
    QFETCH(int, caret);
    QFETCH(QString, expected);

    if (clipboard.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboard);
    // Starting from "999" with the caret placed makes an insertion distinguishable from a
    // replacement.
    m_fixture->type("Edit9", "999");
    digitBox()->setCursorPosition(caret);

    m_fixture->click("Button6");
    QCOMPARE(digitBox()->text(), expected);
}

void TestChainPage::helpBuildsTheChainOfTheQuestion_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("takesTheQuestion");

    QTest::addRow("no question yet") << "idle" << false;
    QTest::addRow("memorize phase") << "memorize" << true;
    QTest::addRow("recall phase") << "recall" << false;
    QTest::addRow("after a run") << "ended" << false;
}

// The help button hands the shown question to this page and leaves the drill alone.
void TestChainPage::helpBuildsTheChainOfTheQuestion()
{
    QFETCH(QString, phase);
    QFETCH(bool, takesTheQuestion);

    QMap<QString, QStringList> words;
    // All 100 two-digit codes are stored with one word each, so every piece of a question is
    // found; words mirrors them for the reference chain.
    for (int code = 0; code < 100; ++code) {
        const QString two = QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
        window().ADOQuery1->appendRecord({two, "象" + two, "", "", "", ""});
        words.insert(two, {"象" + two});
    }
    m_fixture->click("BitBtn3");
    m_fixture->type("Edit8", "6");
    m_fixture->type("Edit10", "3");
    if (phase != "idle") {
        m_fixture->click("Button5");
        // Timer1Timer is called by hand, 2, 4 or 6 times, to reach each phase, since the real
        // timer never fires.
        const int ticks = phase == "memorize" ? 2 : phase == "recall" ? 4 : 6;
        for (int i = 0; i < ticks; ++i)
            window().Timer1Timer(nullptr);
    }
    m_fixture->type("Memo3", "我自己编的故事");
    const QString question = m_fixture->control<QPlainTextEdit>("Memo1")->toPlainText();
    // Only the memorize phase shows a question; in the others the help button gets an empty text.
    QCOMPARE(question.isEmpty(), !takesTheQuestion);
    // A snapshot of everything the drill owns; comparing it before and after proves the help
    // button left the run as it was.
    const auto drill = [this] {
        return QStringList{
            m_fixture->control<QPlainTextEdit>("Memo1")->toPlainText(),
            m_fixture->control<QPlainTextEdit>("Memo2")->toPlainText(),
            m_fixture->control<TVornTimeBox>("VornTimeBox1")->text(),
            window().QuestionText,
            QString::number(window().PhaseSeconds),
            QString::number(window().Timer1->tag()),
            QString::number(window().Timer1->enabled()),
        };
    };
    const QStringList before = drill();

    m_fixture->click("Button8");
    QCOMPARE(pages()->currentIndex(), 3);
    QCOMPARE(digitBox()->text(), question);
    QCOMPARE(chainBox()->toPlainText(), chainEntryByEntry(question, words));
    QCOMPARE(drill(), before);
    QCoreApplication::processEvents();
    if (phase == "ended")
        m_fixture->boxes().clear(); // the verdict of the finished run
    QVERIFY(m_fixture->boxes().boxes().isEmpty());
}

// A long digit string on a full table: the chain is still the entries one after another.
void TestChainPage::longTextGivesTheSameChainAsEntryByEntry()
{
    QList<QStringList> rows;
    QMap<QString, QStringList> words;
    QStringList codes;
    // Codes 0 to 9, 00 to 09 and 10 to 99 make 10 + 10 + 90 = 110 rows, the count checked after
    // the restart.
    for (int a = 0; a < 10; ++a)
        codes << QString::number(a) << "0" + QString::number(a);
    for (int a = 10; a < 100; ++a)
        codes << QString::number(a);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString& code = codes[i];
        // Blank-only, empty and padded words in varying columns.
        const QString second = i % 3 == 0 ? QStringLiteral("  ") : "图" + code;
        const QString fifth = i % 2 == 0 ? QString() : "五" + code;
        rows.append({code, "像" + code, second, "", " 音" + code + " ", fifth});
        QStringList stored{"像" + code};
        if (i % 3 != 0)
            stored << "图" + code;
        stored << "音" + code;
        if (i % 2 != 0)
            stored << "五" + code;
        words.insert(code, stored);
    }
    writeCodeTable(m_fixture->databasePath(), rows);
    // The rows go through the database file and a restarted window; the timer is then pushed away
    // again, as in init.
    m_fixture->restart();
    window().Timer1->setInterval(24 * 3600 * 1000);
    QCOMPARE(window().ADOQuery1->recordCount(), 110);
    m_fixture->click("BitBtn4");

    std::mt19937 digitSource(4242);
    std::uniform_int_distribution<int> digit(0, 9);
    QString text;
    // An odd count of 100001 leaves a last piece of one digit; every single digit is stored, so
    // that digit becomes current.
    for (int i = 0; i < 100001; ++i)
        text += QChar(u'0' + digit(digitSource));
    digitBox()->setText(text);

    m_fixture->click("Button7");
    const QString chain = chainBox()->toPlainText();
    const QString expected = chainEntryByEntry(text, words);
    // Sizes first, then a bare QVERIFY: QCOMPARE on two chains this long would print both in full
    // on failure.
    QCOMPARE(chain.size(), expected.size());
    QVERIFY(chain == expected);
    QVERIFY(!chain.contains('\n'));
    QCOMPARE(currentCode(), text.right(1));
}

// A lookup that fails ends the help button's work there, as the failure of any handler does:
// the failure is reported and the chain page is not brought to the front.
void TestChainPage::failedLookupStopsTheHelpButton()
{
    // A window on a folder it cannot write to, so its query never opens, as checked below.
    TForm_main closed(unwritableFolder());
    closed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&closed));
    closed.Timer1->setInterval(24 * 3600 * 1000);
    QVERIFY(!closed.ADOQuery1->active());
    auto* closedPages = closed.findChild<QTabWidget*>("PageControl1");
    // Tab 2 is chosen so that staying there shows the chain page was not brought forward.
    closedPages->setCurrentIndex(2);
    closed.findChild<QLineEdit*>("Edit8")->setText("3");
    closed.Button5Click(nullptr);
    const QString question = closed.QuestionText;
    QVERIFY(!question.isEmpty());

    // A real click goes through the button's handler, whose failure must be reported as a critical
    // message box.
    QTest::mouseClick(closed.findChild<QPushButton*>("Button8"), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->boxes().boxes().size(), 1);
    QCOMPARE(m_fixture->boxes().boxes().first().icon, QMessageBox::Critical);
    // The question reaches Edit9 before the lookup fails, but the memo stays empty, the tab is
    // unchanged and the drill's timer keeps running.
    QCOMPARE(closed.findChild<QLineEdit*>("Edit9")->text(), question);
    QCOMPARE(closed.findChild<QPlainTextEdit*>("Memo3")->toPlainText(), QString());
    QCOMPARE(closedPages->currentIndex(), 2);
    QVERIFY(closed.Timer1->enabled());
}

static int runTests(int argc, char** argv)
{
    // The Application must exist before the test object and its widgets are created.
    Application app(argc, argv);
    TestChainPage test;
    return QTest::qExec(&test, argc, argv);
}
NUMEMO_TEST_RUNNER(runTests)
#include "tst_chainpage.moc"
