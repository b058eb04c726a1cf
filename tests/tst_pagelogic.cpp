// The pages' work on the code table, without a window.
#include "CodeTableFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "common/Random.h"
#include "pages/CodeEntry.h"
#include "pages/ElementDrill.h"
#include "pages/StoredWords.h"
#include "store/AdoQuery.h"

#include <QSet>
#include <QTest>

#include <memory>

// Runs the page functions against a code table held by CodeTableFixture.
class TestPageLogic : public QObject {
    Q_OBJECT

private slots:
    void init();

    void addingAStoredCodeWritesNothing();
    void rewriteNeedsAStoredCode();
    void revealRowOfCodes_data();
    void revealRowOfCodes();
    void wordDrawReachesOnlyTheFirstFourWords();
    void wordDrawWithNothingToDraw_data();
    void wordDrawWithNothingToDraw();
    void storedWordsMoveTheCurrentRecord();

private:
    // Recreated by init before every test, so a row or record position changed by one test never
    // reaches the next.
    std::unique_ptr<CodeTableFixture> f;
};

void TestPageLogic::init()
{
    f = std::make_unique<CodeTableFixture>();
    // Each row holds a code and five words. "07" has a padded first word and words in the third
    // and fifth places, and "7" is stored apart from "07", so exact code matching is tried against
    // near misses.
    f->store({{"11", "雨衣", "", "", "", ""},
              {"07", " 令旗 ", "", "锯子", "", "end"},
              {"7", "拐杖", "", "", "", ""}});
}

void TestPageLogic::addingAStoredCodeWritesNothing()
{
    f->table().setRecNo(1);
    // A code already stored is refused, yet the lookup still leaves the current record on that
    // row, the second one stored, and the file keeps its three rows.
    QVERIFY(!addCode(f->table(), {"07", "别的", "", "", "", ""}));
    QCOMPARE(f->table().recNo(), 2);
    QCOMPARE(rowsInFile(f->file()).size(), 3);
    // A new code is appended, becoming the last row of the file exactly as given.
    QVERIFY(addCode(f->table(), {"00", "望远镜", "", "", "", ""}));
    QCOMPARE(rowsInFile(f->file()).last(), (QStringList{"00", "望远镜", "", "", "", ""}));
}

void TestPageLogic::rewriteNeedsAStoredCode()
{
    // Rewriting needs the code to be stored already; "08" is not, so the call returns false.
    QVERIFY(!rewriteWords(f->table(), {"08", "x", "", "", "", ""}));
    QVERIFY(rewriteWords(f->table(), {"7", "拐杖", "镰刀", "", "", ""}));
    // Reading back after the restart checks the file, not only the open table.
    f->restart();
    QVERIFY(f->table().locate("数字", "7"));
    QCOMPARE(currentRowTrimmed(f->table()), (QStringList{"7", "拐杖", "镰刀", "", "", ""}));
}

// revealRow gives each field trimmed and followed by one space, or an empty text when no row has
// exactly this code. For example, "11" gives "11 " + "雨衣 " + four single spaces.
void TestPageLogic::revealRowOfCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("row");
    QTest::addRow("one word") << "11"
                              << "11 雨衣     ";
    QTest::addRow("words trimmed, empty ones kept") << "07"
                                                    << "07 令旗  锯子  end ";
    QTest::addRow("one digit is its own code") << "7"
                                               << "7 拐杖     ";
    QTest::addRow("not stored") << "70"
                                << "";
    QTest::addRow("no prefix match") << "1"
                                     << "";
}

void TestPageLogic::revealRowOfCodes()
{
    QFETCH(QString, code);
    QTEST(revealRow(f->table(), code), "row");
}

void TestPageLogic::wordDrawReachesOnlyTheFirstFourWords()
{
    // A fixed seed makes the 400 draws repeat, and each draw moves the current record to the row
    // it came from. "end", the fifth word of "07", and the empty words are never drawn, and " 令旗 "
    // comes out trimmed.
    Randomize(7);
    QSet<QString> drawn;
    for (int i = 0; i < 400; ++i) {
        const std::optional<DrawnWord> word = drawWord(f->table());
        QVERIFY(word);
        drawn.insert(word->code + ":" + word->word);
        QCOMPARE(f->table().fieldByName("数字").trimmed(), word->code);
    }
    QCOMPARE(drawn, (QSet<QString>{"11:雨衣", "07:令旗", "07:锯子", "7:拐杖"}));
}

void TestPageLogic::wordDrawWithNothingToDraw_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addRow("empty table") << QList<QStringList>{};
    // Blank words, a tab among them, count as empty, and a fifth word is never drawn, so this row
    // offers nothing.
    QTest::addRow("only blanks and a fifth word")
        << QList<QStringList>{{"11", " ", "", "\t", "", "五"}};
}

void TestPageLogic::wordDrawWithNothingToDraw()
{
    QFETCH(QList<QStringList>, rows);
    CodeTableFixture empty;
    empty.store(rows);
    QVERIFY(!drawWord(empty.table()));
}

void TestPageLogic::storedWordsMoveTheCurrentRecord()
{
    // storedWordsOf returns the five words untrimmed and moves to the found row. An unknown code
    // gives nullopt and leaves the record where it was.
    f->table().setRecNo(1);
    QCOMPARE(storedWordsOf(f->table(), "07"),
             std::optional<QStringList>({" 令旗 ", "", "锯子", "", "end"}));
    QCOMPARE(f->table().recNo(), 2);
    QCOMPARE(storedWordsOf(f->table(), "70"), std::nullopt);
    QCOMPARE(f->table().recNo(), 2);
}

NUMEMO_TEST_GUILESS_MAIN(TestPageLogic)
#include "tst_pagelogic.moc"
