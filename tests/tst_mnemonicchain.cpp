/*
 * Tests chainOf, which cuts a text into pieces of two UTF-16 units from the start, with a last
 * piece of one unit when the length is odd. chainOf asks a WordLookup callback for each piece and
 * writes the piece, then its trimmed non-blank words each after a blank inside parentheses, then a
 * blank. chainOfText answers lookups from a QMap table, and eachPieceIsLookedUpOnce records the
 * callback's arguments to show each piece is asked for once and in order. Texts are compared as
 * code units because a piece can split a surrogate pair.
 */
#include "TestMain.h"
#include "pages/MnemonicChain.h"

#include <QMap>
#include <QTest>

using WordTable = QMap<QString, QStringList>;

namespace {

WordLookup lookupIn(const WordTable& table)
{
    // Captures the table by value, so the lookup stays usable after the caller's table is gone. An
    // absent piece gives nullopt, which the chain writes as "()".
    return [table](const QString& piece) -> std::optional<QStringList> {
        if (!table.contains(piece))
            return std::nullopt;
        return table.value(piece);
    };
}

// Lone surrogates would garble a failure message, so texts that may hold them are compared as
// their UTF-16 code units.
QString codeUnits(const QString& text)
{
    QStringList units;
    for (const QChar c : text)
        units.append(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
    return units.join(QLatin1Char(' '));
}

QStringList codeUnitsOf(const QStringList& texts)
{
    QStringList units;
    for (const QString& text : texts)
        units.append(codeUnits(text));
    return units;
}

} // namespace

class TestMnemonicChain : public QObject {
    Q_OBJECT

private slots:
    void chainOfText_data();
    void chainOfText();
    void eachPieceIsLookedUpOnce_data();
    void eachPieceIsLookedUpOnce();
};

void TestMnemonicChain::chainOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WordTable>("table");
    QTest::addColumn<QString>("expected");

    const WordTable common{
        {"11", {"雨衣", "", "", "", ""}}, {"12", {"椅儿", "", "", "", ""}},
        {"3", {"山", "", "", "", ""}},    {"07", {"锄头", "", "", "", ""}},
        {"7", {"拐杖", "", "", "", ""}},  {"4", {"司", "", "", "", ""}},
    };

    QTest::addRow("empty text") << "" << common << "";
    QTest::addRow("stored and missing code")
        << "1123" << WordTable{{"11", {"雨衣"}}} << "11( 雨衣) 23() ";
    QTest::addRow("odd length ends on a one-digit code") << "123" << common << "12( 椅儿) 3( 山) ";
    QTest::addRow("leading zero is the two-digit code")
        << "0712" << common << "07( 锄头) 12( 椅儿) ";
    // The blank becomes the first unit of the piece " 3", which is not stored, and the lone "4"
    // then finds its one-digit entry.
    QTest::addRow("inner blank shifts the pairing")
        << "12 34" << common << "12( 椅儿)  3() 4( 司) ";
    QTest::addRow("trailing blank is a piece of its own") << "12 " << common << "12( 椅儿)  () ";
    // Pieces are " 1" and "1", and neither is stored, so the blanks are kept and nothing is found.
    QTest::addRow("leading blank is not trimmed") << " 11" << common << " 1() 1() ";
    QTest::addRow("letters are pieces like digits") << "ab" << common << "ab() ";
    QTest::addRow("all five words in column order")
        << "11" << WordTable{{"11", {"一", "二", "三", "四", "五"}}} << "11( 一 二 三 四 五) ";
    QTest::addRow("blank and empty words are skipped, words trimmed")
        << "11" << WordTable{{"11", {"  ", " 雨衣 ", "", "\t鸭\t", " "}}} << "11( 雨衣 鸭) ";
    QTest::addRow("stored code without words")
        << "11" << WordTable{{"11", {"", " ", "", "", ""}}} << "11() ";
    QTest::addRow("word with an inner blank is kept whole")
        << "11" << WordTable{{"11", {"下 雨", "", "", "", ""}}} << "11( 下 雨) ";
    // Each entry ends with its own blank, so repeats follow one another with no separator added.
    QTest::addRow("entries joined with nothing between")
        << "111111" << common << "11( 雨衣) 11( 雨衣) 11( 雨衣) ";
}

void TestMnemonicChain::chainOfText()
{
    QFETCH(QString, text);
    QFETCH(WordTable, table);
    QFETCH(QString, expected);

    QCOMPARE(chainOf(text, lookupIn(table)), expected);
}

void TestMnemonicChain::eachPieceIsLookedUpOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("chain");

    const QString smile = QStringLiteral("😀");
    const QString high = smile.left(1);
    const QString low = smile.mid(1);

    QTest::addRow("empty") << "" << QStringList{} << "";
    QTest::addRow("even length") << "1123" << QStringList{"11", "23"} << "11() 23() ";
    QTest::addRow("odd length") << "123" << QStringList{"12", "3"} << "12() 3() ";
    QTest::addRow("single character") << "5" << QStringList{"5"} << "5() ";
    QTest::addRow("inner blank") << "12 34" << QStringList{"12", " 3", "4"} << "12()  3() 4() ";
    QTest::addRow("trailing blank") << "12 " << QStringList{"12", " "} << "12()  () ";
    // The cut falls between the halves of the emoji, so its high surrogate goes with "1" and its
    // low one forms the last piece.
    QTest::addRow("character outside the BMP split in halves")
        << "1" + smile << QStringList{"1" + high, low} << "1" + high + "() " + low + "() ";
    QTest::addRow("character outside the BMP kept whole")
        << smile + "1" << QStringList{smile, "1"} << smile + "() 1() ";
}

void TestMnemonicChain::eachPieceIsLookedUpOnce()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QFETCH(QString, chain);

    QStringList asked;
    // The callback finds nothing, so every piece comes out as "()", while the order of calls is
    // recorded in asked.
    const QString built = chainOf(text, [&asked](const QString& piece) {
        asked.append(piece);
        return std::optional<QStringList>{};
    });
    QCOMPARE(codeUnitsOf(asked), codeUnitsOf(pieces));
    QCOMPARE(codeUnits(built), codeUnits(chain));
}

NUMEMO_TEST_APPLESS_MAIN(TestMnemonicChain)
#include "tst_mnemonicchain.moc"
