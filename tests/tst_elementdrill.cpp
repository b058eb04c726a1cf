/*
 * Drives the main window through a WindowFixture: init builds a fresh window for each test,
 * cleanup destroys it, and tests store rows into its ADOQuery1 before clicking buttons, typing
 * into edits and reading texts back. Each stored row is a code followed by five words. The tests
 * cover revealing the stored row for the code shown in Label7, drawing random codes and words, and
 * the message shown when no word can be drawn. They also check that the grid's marked row follows
 * draws and reveals. Random draws are made predictable by reseeding with Randomize and taking
 * RandomCode values ahead of the click.
 */
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "common/Random.h"
#include "common/RandomCode.h"
#include "store/AdoQuery.h"
#include "store/DataSource.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

class TestElementDrill : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void revealShowsTheStoredRow_data();
    void revealShowsTheStoredRow();
    void codeDrawShowsARandomCodeAndEmptiesTheAnswer();
    void toolbarDrawsAndLeavesTheRightHalfAlone();
    void wordDrawIsUniformOverDrawableWords();
    void wordDrawWithNothingToDrawEnds_data();
    void wordDrawWithNothingToDrawEnds();
    void rightRevealShowsTheDrawnWordsCode();
    void drawnWordShowsAsStored();
    void drawsMoveTheGridsMarkedRow();
    void revealBoxesShowStoredTextsAsTheyAre();

private:
    // Appends the rows in the given order, each as the code and then five word columns, so each
    // row's record number is its one-based place in the list.
    void store(const QList<QStringList>& rows);
    // Reads the "text" property of a control found by object name, so labels and line edits are
    // read the same way.
    QString text(const char* name) const;

    // Rebuilt in init and released in cleanup, so no stored rows, typed text or drawn word carry
    // over from one test to the next.
    std::unique_ptr<WindowFixture> f;
};

void TestElementDrill::init()
{
    f = std::make_unique<WindowFixture>();
}

void TestElementDrill::cleanup()
{
    f.reset();
}

void TestElementDrill::store(const QList<QStringList>& rows)
{
    for (const QStringList& row : rows)
        f->window().ADOQuery1->appendRecord(row);
}

QString TestElementDrill::text(const char* name) const
{
    QWidget* widget = f->control<QWidget>(name);
    return widget->property("text").toString();
}

void TestElementDrill::revealShowsTheStoredRow_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("answer");
    // The reveal writes the code and a blank, then each trimmed word followed by a blank: row 33
    // gives "33 山 扇   三 ", where the three blanks after 扇 belong to the two empty words and to the
    // word before 三.
    QTest::addRow("one word") << "11"
                              << "11 雨衣     ";
    QTest::addRow("words empty: the code and six blanks") << "22"
                                                          << "22      ";
    QTest::addRow("blanks trimmed, blank-only empty") << "33"
                                                      << "33 山 扇   三 ";
    // The code is matched as stored: "34 " is not "34", and "07" is not "7", so these rows reveal
    // nothing and still clear what was typed.
    QTest::addRow("stored with a trailing blank") << "34"
                                                  << "";
    QTest::addRow("not stored") << "44"
                                << "";
    QTest::addRow("leading zero is its own code") << "7"
                                                  << "";
}

void TestElementDrill::revealShowsTheStoredRow()
{
    QFETCH(QString, shown);
    QFETCH(QString, answer);
    store({{"11", "雨衣", "", "", "", ""},
           {"22", "", "", "", "", ""},
           {"33", " 山", "扇 ", "  ", "", "三"},
           {"34 ", "", "", "", "", ""},
           {"07", "锄头", "", "", "", ""}});
    QLabel* code = f->control<QLabel>("Label7");
    code->setText(shown);
    f->type("Edit7", "typed before");
    f->click("Button4");
    QCOMPARE(text("Edit7"), answer);
    // Lets any queued message box come up before the check that a reveal raises none, even when
    // nothing matched.
    QCoreApplication::processEvents();
    QVERIFY(f->boxes().boxes().isEmpty());
}

void TestElementDrill::codeDrawShowsARandomCodeAndEmptiesTheAnswer()
{
    // Seeding with 7 and recording twenty codes, then seeding with 7 again, makes each Button3
    // click show the next recorded code, provided the click draws from the same generator.
    Randomize(7);
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected.append(RandomCode());
    Randomize(7);
    for (const QString& code : expected) {
        f->type("Edit7", "old answer");
        f->click("Button3");
        QCOMPARE(text("Label7"), code);
        QCOMPARE(text("Edit7"), QString());
    }
}

void TestElementDrill::toolbarDrawsAndLeavesTheRightHalfAlone()
{
    store({{"11", "雨衣", "", "", "", ""}});
    f->click("Button10");
    f->type("Edit11", "my guess");
    const QString word = text("Label11");
    const QString code = f->window().DrawnWordCode;
    f->click("BitBtn1");
    // Reseeding, taking one code and reseeding again means the code the toolbar draw will show is
    // known in advance.
    Randomize(3);
    const QString first = RandomCode();
    Randomize(3);
    f->type("Edit7", "x");
    f->click("BitBtn2");
    // After BitBtn2 the tab widget is on index 1 with a new code in Label7 and an empty answer,
    // while the word, the typed guess and DrawnWordCode from the word draw stay as they were.
    QCOMPARE(f->control<QTabWidget>("PageControl1")->currentIndex(), 1);
    QCOMPARE(text("Label7"), first);
    QCOMPARE(text("Edit7"), QString());
    QCOMPARE(text("Label11"), word);
    QCOMPARE(text("Edit11"), QString("my guess"));
    QCOMPARE(f->window().DrawnWordCode, code);
}

void TestElementDrill::wordDrawIsUniformOverDrawableWords()
{
    // Seven drawable words over three codes; blank-only words and the fifth word never come.
    store({{"11", "雨衣", "筷子", "梯子", "一一", "五号"},
           {"12", "  ", "", "", "婴儿", ""},
           {"13", "", "医生", "", "一山", " "},
           {"14", "", "", "", "", "只在第五"},
           {"15", " ", "\t", "", "", ""}});
    const QHash<QString, QString> codeOf{{"雨衣", "11"}, {"筷子", "11"}, {"梯子", "11"},
                                         {"一一", "11"}, {"婴儿", "12"}, {"医生", "13"},
                                         {"一山", "13"}};
    // A fixed seed makes the 7000 draws, and so the statistic, the same on every run.
    Randomize(20261212);
    constexpr int kDraws = 7000;
    QHash<QString, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        f->window().Button10Click(nullptr);
        const QString word = text("Label11");
        QVERIFY2(codeOf.contains(word), qPrintable(word));
        QCOMPARE(f->window().DrawnWordCode, codeOf.value(word));
        ++counts[word];
    }
    double chiSquare = 0;
    // Seven drawable words share 7000 draws, so each expects 1000; a word never drawn counts 0
    // through value()'s default.
    const double expected = double(kDraws) / codeOf.size();
    for (const QString& word : codeOf.keys())
        chiSquare += (counts.value(word) - expected) * (counts.value(word) - expected) / expected;
    // 6 degrees of freedom: 22.5 is beyond the 0.1% tail of a uniform draw.
    QVERIFY2(chiSquare < 22.5, qPrintable(QString::number(chiSquare)));
}

void TestElementDrill::wordDrawWithNothingToDrawEnds_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addRow("empty table") << QList<QStringList>{};
    QTest::addRow("blank and fifth words only")
        << QList<QStringList>{{"11", " ", "", "\t", "", "雨衣"}, {"12", "", "", "", "", ""}};
}

void TestElementDrill::wordDrawWithNothingToDrawEnds()
{
    QFETCH(QList<QStringList>, rows);
    store(rows);
    f->click("Button10");
    // Exactly one message box comes up, with the caption and text fragment checked below.
    QCOMPARE(f->boxes().boxes().size(), 1);
    QCOMPARE(f->boxes().boxes().first().caption, QString("提示"));
    QVERIFY(f->boxes().texts().first().contains("录入"));
    // Label11 keeps its starting text, so the label alone does not show a draw; DrawnWordCode
    // staying empty shows that none happened.
    QCOMPARE(text("Label11"), QString("雨衣"));
    QCOMPARE(f->window().DrawnWordCode, QString());
}

void TestElementDrill::rightRevealShowsTheDrawnWordsCode()
{
    f->type("Edit11", "typed");
    f->click("Button11");
    QCOMPARE(text("Edit11"), QString()); // no word drawn yet, although "雨衣" shows

    // The stored code has blanks on both sides, and the reveal below gives "12", so the drawn
    // word's code comes back trimmed, while drawing clears the answer box.
    store({{" 12 ", "婴儿", "", "", "", ""}});
    f->click("Button10");
    QCOMPARE(text("Label11"), QString("婴儿"));
    QCOMPARE(text("Edit11"), QString());
    f->click("Button11");
    QCOMPARE(text("Edit11"), QString("12"));
}

// A word that looks like markup is shown character for character, as the grid shows it.
void TestElementDrill::drawnWordShowsAsStored()
{
    const QString word = QStringLiteral("<b>猫</b>");
    store({{"12", word, "", "", "", ""}});
    f->click("Button10");
    const QLabel* label = f->control<QLabel>("Label11");
    QCOMPARE(label->text(), word);
    // Had the tags been rendered as bold markup, the label would be only as wide as 猫, so a size
    // hint at least as wide as the raw string shows the tags are laid out as characters.
    QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(word));
}

void TestElementDrill::drawsMoveTheGridsMarkedRow()
{
    store({{"11", "", "", "", "", ""}, {"12", "婴儿", "", "", "", ""}, {"13", "", "", "", "", ""}});
    f->window().ADOQuery1->setRecNo(1);
    f->click("Button10");
    QCOMPARE(f->window().ADOQuery1->recNo(), 2);
    // QTRY_COMPARE keeps running the event loop until the value matches or it times out, which
    // lets the data source and the grid catch up with the query. Record 2 is row 1 in both.
    QTRY_COMPARE(f->window().DataSource1->currentRow(), 1);
    QTRY_COMPARE(f->control<QTableView>("DBGrid1")->currentIndex().row(), 1);

    f->control<QLabel>("Label7")->setText("13");
    f->click("Button4");
    QTRY_COMPARE(f->control<QTableView>("DBGrid1")->currentIndex().row(), 2);
}

// The single-line filter is for typing and pasting; what the program itself writes into the
// reveal boxes is shown as stored, line breaks and all.
void TestElementDrill::revealBoxesShowStoredTextsAsTheyAre()
{
    store({{"11", "雨\n衣", "", "", "", ""}, {"1\r\n2", "猫", "", "", "", ""}});
    f->control<QLabel>("Label7")->setText("11");
    f->click("Button4");
    QCOMPARE(text("Edit7"), QString("11 雨\n衣     "));

    f->click("Button10");
    // The draw is random over the two stored words, so Button10 is clicked until the second row's
    // word comes up.
    while (f->control<QLabel>("Label11")->text() != "猫")
        f->click("Button10");
    f->click("Button11");
    QCOMPARE(text("Edit11"), QString("1\r\n2"));
}

static int runTests(int argc, char** argv)
{
    // The Application is built before qExec runs, so every fixture's window in the run is created
    // while it exists.
    Application app(argc, argv);
    TestElementDrill test;
    return QTest::qExec(&test, argc, argv);
}
NUMEMO_TEST_RUNNER(runTests)
#include "tst_elementdrill.moc"
