/*
 * Tests how code table text files are read into rows, how stored rows are written out as CSV, and
 * how an import is planned against the stored table. readCodeTableBytes, or readCodeTableFile for
 * a path, returns a CodeTableFile. That result holds either a refusal of the whole file, or the
 * good rows with their line numbers, the bad lines with reasons, the header line, the encoding
 * that was found or chosen, and any other encodings that also read the bytes. codeOrder ranks the
 * 110 codes; codeTableCsv writes rows in that order after a header; planImport sorts the read rows
 * into added, changed and unchanged. The helpers below flatten rows into short "line|code|words"
 * texts, so that data rows can state their expectations compactly.
 */
#include "TestMain.h"
#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the literal's bytes as written, up to the first zero byte; the expectations read these
// literals as UTF-8.
QByteArray utf8(const char* text)
{
    return QByteArray(text);
}

// The result starts with a byte order mark; callers cut it off with mid(2) when they need a file
// without one.
QByteArray encoded(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// A good row as "line|code|words…", trailing empty words left out, for short expectations.
QString rowText(const CodeTableLine& row)
{
    QStringList words = row.words;
    while (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return QStringList({QString::number(row.line), row.code, words.join(u'|')}).join(u'|');
}

QStringList rowTexts(const CodeTableFile& file)
{
    QStringList texts;
    for (const CodeTableLine& row : file.rows)
        texts.append(rowText(row));
    return texts;
}

// Stored rows of a table: the code and five words.
QList<QStringList> storedTable()
{
    // Code 11 appears twice and "7 " has a trailing blank, so planning can be checked against the
    // first of two rows with one code and against a stored code that carries a blank.
    return {{"11", "雨衣", "衣衫", "", "", ""},
            {"7 ", "锄头", "", "", "", ""},
            {"07", "锄头", "", "", "", ""},
            {"12", " 婴儿", "", "", "", ""},
            {"11", "第二行", "", "", "", ""}};
}

} // namespace

// Each private slot runs as one test, fed by the _data slot of the same name where there is one.
class TestCodeTableFile : public QObject {
    Q_OBJECT

private slots:
    void codesInTheirOrder_data();
    void codesInTheirOrder();
    void readsSmallFiles_data();
    void readsSmallFiles();
    void reportsBadLines_data();
    void reportsBadLines();
    void refusesWholeFiles_data();
    void refusesWholeFiles();
    void refusesUnreadableFiles();
    void readsUnclosedQuotesInOnePass_data();
    void readsUnclosedQuotesInOnePass();
    void decodesStrictly_data();
    void decodesStrictly();
    void namesOtherEncodingsThatReadTheFile_data();
    void namesOtherEncodingsThatReadTheFile();
    void writesCsvInCodeOrder();
    void roundTripGivesTheRowsBack_data();
    void roundTripGivesTheRowsBack();
    void plansAgainstTheStoredRows_data();
    void plansAgainstTheStoredRows();
};

void TestCodeTableFile::codesInTheirOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("order");
    // Single digits rank 0 to 9, then two-digit codes follow from 10: "00" is 10, "07" is 17 and
    // "99" is 109. Any other text, including a full-width digit or a sign, gives -1.
    QTest::addRow("0") << "0" << 0;
    QTest::addRow("9") << "9" << 9;
    QTest::addRow("00") << "00" << 10;
    QTest::addRow("07") << "07" << 17;
    QTest::addRow("99") << "99" << 109;
    QTest::addRow("100") << "100" << -1;
    QTest::addRow("empty") << "" << -1;
    QTest::addRow("blank inside") << "7 " << -1;
    QTest::addRow("full-width digit") << "７" << -1;
    QTest::addRow("sign") << "+7" << -1;
}

void TestCodeTableFile::codesInTheirOrder()
{
    QFETCH(QString, code);
    QFETCH(int, order);
    QCOMPARE(codeOrder(code), order);
}

void TestCodeTableFile::readsSmallFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // The number of the line taken as the header, counting from 1, or 0 when there is none.
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QStringList>("rows"); // line|code|words

    // Written below as UTF-16 in both byte orders, each with a byte order mark, mixing comma and
    // tab separators.
    const QString chinese = "11,雨衣,衣衫\n12\t婴儿\n";
    QTest::addRow("UTF-8") << utf8("11,雨衣,衣衫\n12,婴儿") << "UTF-8" << 0
                           << QStringList{"1|11|雨衣|衣衫", "2|12|婴儿"};
    QTest::addRow("UTF-8 with BOM") << utf8("\xEF\xBB\xBF"
                                            "11,雨衣")
                                    << "UTF-8" << 0 << QStringList{"1|11|雨衣"};
    QTest::addRow("UTF-16 LE") << encoded(QStringConverter::Utf16LE, chinese) << "UTF-16" << 0
                               << QStringList{"1|11|雨衣|衣衫", "2|12|婴儿"};
    QTest::addRow("UTF-16 BE") << encoded(QStringConverter::Utf16BE, chinese) << "UTF-16" << 0
                               << QStringList{"1|11|雨衣|衣衫", "2|12|婴儿"};
    // "雨衣" and "婴儿" in GBK, as a Chinese spreadsheet program saves them.
    QTest::addRow("GB18030") << QByteArray("11,\xD3\xEA\xD2\xC2\r\n12,\xD3\xA4\xB6\xF9\r\n")
                             << "GB18030" << 0 << QStringList{"1|11|雨衣", "2|12|婴儿"};
    // Blanks around a tab-separated word are dropped.
    QTest::addRow("tab") << utf8("7\t锄头\t 旗子 \n") << "UTF-8" << 0
                         << QStringList{"1|7|锄头|旗子"};
    QTest::addRow("semicolon") << utf8("7;锄头;旗子") << "UTF-8" << 0
                               << QStringList{"1|7|锄头|旗子"};
    // The equals sign may have blanks around it.
    QTest::addRow("equals") << utf8("7 = 锄头") << "UTF-8" << 0 << QStringList{"1|7|锄头"};
    // A run of blanks and tabs counts as one separator.
    QTest::addRow("runs of blanks") << utf8("7   锄头  \t旗子\n8\xE3\x80\x80葫芦") << "UTF-8" << 0
                                    << QStringList{"1|7|锄头|旗子", "2|8|葫芦"};
    QTest::addRow("a separator per line")
        << utf8("7,锄头 旗子\n8 葫芦,瓜\n9=酒;九") << "UTF-8" << 0
        << QStringList{"1|7|锄头 旗子", "2|8|葫芦,瓜", "3|9|酒;九"};
    QTest::addRow("header") << utf8("数字,记法1,记法2\n7,锄头") << "UTF-8" << 1
                            << QStringList{"2|7|锄头"};
    QTest::addRow("header after comments")
        << utf8("# 我的码表\n\ncode word\n7 锄头") << "UTF-8" << 3 << QStringList{"4|7|锄头"};
    QTest::addRow("7 and 07 are different codes")
        << utf8("7,锄头\n07,令旗") << "UTF-8" << 0 << QStringList{"1|7|锄头", "2|07|令旗"};
    // A doubled quote inside quotes gives one quote, and a quoted comma stays in the word.
    QTest::addRow("quotes") << utf8(R"("11","雨,衣","说""好""")") << "UTF-8" << 0
                            << QStringList{R"(1|11|雨,衣|说"好")"};
    QTest::addRow("quoted blanks are kept, unquoted ones are not")
        << utf8("11, \" 雨衣 \" , 衣衫 ") << "UTF-8" << 0 << QStringList{"1|11| 雨衣 |衣衫"};
    QTest::addRow("quoted words with blank separators")
        << utf8("11 \"rain coat\" 衣衫") << "UTF-8" << 0 << QStringList{"1|11|rain coat|衣衫"};
    // A quoted line break, even CR LF, stays in the word, and the next record keeps its real line
    // number, 3.
    QTest::addRow("line break inside quotes") << utf8("11,\"雨\r\n衣\"\n12,婴儿") << "UTF-8" << 0
                                              << QStringList{"1|11|雨\r\n衣", "3|12|婴儿"};
    // Empty words between others are kept, while the trailing ones vanish in rowText.
    QTest::addRow("empty words between others")
        << utf8("11,,衣衫,,,") << "UTF-8" << 0 << QStringList{"1|11||衣衫"};
    // Comments, empty or blank lines, a line of commas only and an indented comment are skipped
    // without a report; the rows keep their file line numbers, 4 and 7.
    QTest::addRow("comments, empty lines, spreadsheet padding")
        << utf8("# 码表\n\n   \n7,锄头,,,,,,\n,,,,,\n  # 注释\n8,葫芦") << "UTF-8" << 0
        << QStringList{"4|7|锄头", "7|8|葫芦"};
    // A lone CR ends a line as well.
    QTest::addRow("old Mac line ends")
        << utf8("7,锄头\r8,葫芦\r") << "UTF-8" << 0 << QStringList{"1|7|锄头", "2|8|葫芦"};
    QTest::addRow("blanks around the code")
        << utf8(" 7 ,锄头") << "UTF-8" << 0 << QStringList{"1|7|锄头"};
    // A code alone is a row whose words are all empty.
    QTest::addRow("code alone") << utf8("7\n") << "UTF-8" << 0 << QStringList{"1|7|"};
    // A header line, then a comment, then rows mixing comma, blank and equals separators, with a
    // quoted word that holds a comma.
    QTest::addRow("the README's example")
        << utf8("数字,记法1,记法2,记法3,记法4,记法5\n# 空行和 # 开头的行不读\n0,呼啦圈,灵\n"
                "07,锄头,\"令旗, 小旗\"\n11 雨衣 衣衫\n12=婴儿\n")
        << "UTF-8" << 1
        << QStringList{"3|0|呼啦圈|灵", "4|07|锄头|令旗, 小旗", "5|11|雨衣|衣衫", "6|12|婴儿"};
    // Text after a closing quote joins the word, so "锄"头 reads as 锄头.
    QTest::addRow("text after a closing quote is kept")
        << utf8("7,\"锄\"头,旗") << "UTF-8" << 0 << QStringList{"1|7|锄头|旗"};
}

void TestCodeTableFile::readsSmallFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(int, headerLine);
    QFETCH(QStringList, rows);
    const CodeTableFile file = readCodeTableBytes(bytes);
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    QCOMPARE(rowTexts(file), rows);
    QCOMPARE(file.encoding, encoding);
    QCOMPARE(file.headerLine, headerLine);
    // Bad lines are printed before the check, so a failing row shows why each line was rejected.
    for (const BadLine& bad : file.badLines)
        qWarning("line %d: %s", bad.line, qPrintable(bad.reason));
    QVERIFY(file.badLines.isEmpty());
}

void TestCodeTableFile::reportsBadLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");     // line|code|words
    QTest::addColumn<QStringList>("badLines"); // line: part of the reason

    // Codes outside the 110, including a full-width digit, are bad lines whose reason quotes the
    // text.
    QTest::addRow("not one of the 110")
        << utf8("7,锄头\n100,x\n７,y\nab,z") << QStringList{"1|7|锄头"}
        << QStringList{"2: “100”不是", "3: “７”不是", "4: “ab”不是"};
    // A 50-character code is quoted in the reason only in shortened form, ending in an ellipsis.
    QTest::addRow("long text is shortened in the reason")
        << utf8("7,锄头\n") + QByteArray(50, 'x') << QStringList{"1|7|锄头"}
        << QStringList{"2: “xxxxxxxxxxxxxxxxxxxx…”不是"};
    QTest::addRow("no code") << utf8("7,锄头\n,雨衣") << QStringList{"1|7|锄头"}
                             << QStringList{"2: 没有数字"};
    QTest::addRow("more than five words")
        << utf8("7,a,b,c,d,e,f\n8,a,b,c,d,e,,,") << QStringList{"2|8|a|b|c|d|e"}
        << QStringList{"1: 有 6 个记法"};
    QTest::addRow("the same code twice: the later line wins")
        << utf8("7,锄头\n8,葫芦\n7,旗子\n7 令旗") << QStringList{"2|8|葫芦", "4|7|令旗"}
        << QStringList{"1: 在第 3 行又出现", "3: 在第 4 行又出现"};
    // Once a row has been read, a header-like line is just a line whose code is bad.
    QTest::addRow("a header only on the first line")
        << utf8("7,锄头\n数字,记法") << QStringList{"1|7|锄头"} << QStringList{"2: “数字”不是"};
    QTest::addRow("unclosed quote gives up its own line only")
        << utf8("7,\"锄头\n8,葫芦") << QStringList{"2|8|葫芦"} << QStringList{"1: 引号没有配对"};
}

void TestCodeTableFile::reportsBadLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, badLines);
    const CodeTableFile file = readCodeTableBytes(bytes);
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    QCOMPARE(rowTexts(file), rows);
    // Each expectation "line: text" is split at its first colon. The line number must match, and
    // the text must occur in the reason.
    QCOMPARE(file.badLines.size(), badLines.size());
    for (qsizetype i = 0; i < badLines.size(); ++i) {
        const QString expected = badLines.at(i);
        const BadLine& bad = file.badLines.at(i);
        QCOMPARE(bad.line, expected.section(u':', 0, 0).toInt());
        QVERIFY2(bad.reason.contains(expected.section(u':', 1).trimmed()), qPrintable(bad.reason));
    }
}

void TestCodeTableFile::refusesWholeFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the refusal; empty: not refused

    const QByteArray line = utf8("7,锄头\n");
    QByteArray full = line;
    // full is exactly kMaxCodeTableFileBytes long: the row line, then "#", then the x's, then a
    // newline.
    full += "#" + QByteArray(kMaxCodeTableFileBytes - line.size() - 2, 'x') + "\n";
    QTest::addRow("exactly 1 MiB") << full << "";
    // One newline more takes the file past the limit.
    QTest::addRow("over 1 MiB") << full + "\n"
                                << "1 MiB";
    // A NUL byte anywhere refuses the whole file.
    QTest::addRow("NUL byte") << utf8("7,锄头\n") + QByteArray(1, '\0') << "空字节";
    // ASCII text in UTF-16 without a byte order mark contains zero bytes, so it is refused like
    // any file with a NUL.
    QTest::addRow("UTF-16 without BOM")
        << encoded(QStringConverter::Utf16LE, "7,锄头").mid(2) << "空字节";
    // Even with a byte order mark, a NUL character refuses the file.
    QTest::addRow("NUL in UTF-16")
        << encoded(QStringConverter::Utf16LE, QString("7,a") + QChar(0)) << "空字节";
    // A file with no row is refused; when its only line is a header, the refusal says so.
    QTest::addRow("empty") << QByteArray() << "没有一行";
    QTest::addRow("header only") << utf8("数字,记法1\n") << "第 1 行是标题";
    // Seven bad lines after a header: the refusal names five of them and counts the rest, 7 − 5 =
    // 2.
    QTest::addRow("bad lines only, each named")
        << utf8("数字\n100,a\n101,b\n102,c\n103,d\n104,e\n105,f\n106,g") << "另有 2 行";
}

void TestCodeTableFile::refusesWholeFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const CodeTableFile file = readCodeTableBytes(bytes);
    // An empty reason means the file must be read, giving its one row.
    if (reason.isEmpty()) {
        QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
        QCOMPARE(file.rows.size(), 1);
        return;
    }
    QVERIFY2(file.refusal.contains(reason), qPrintable(file.refusal));
    QVERIFY(file.rows.isEmpty());
}

void TestCodeTableFile::refusesUnreadableFiles()
{
    QTemporaryDir dir;
    // A missing path and a folder are both reported as unreadable.
    const QString missing = dir.filePath("missing.csv");
    QVERIFY(readCodeTableFile(missing).refusal.contains("无法读取"));
    QVERIFY(readCodeTableFile(dir.path()).refusal.contains("无法读取"));

    const QString large = dir.filePath("large.csv");
    QFile out(large);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // resize makes the file one byte over the limit without writing any text, so its size alone
    // refuses it.
    QVERIFY(out.resize(kMaxCodeTableFileBytes + 1));
    out.close();
    QVERIFY(readCodeTableFile(large).refusal.contains("1 MiB"));

    // Once cut to a code table, the same file is read.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("7,锄头\n");
    out.close();
    QCOMPARE(readCodeTableFile(large).rows.size(), 1);
}

void TestCodeTableFile::readsUnclosedQuotesInOnePass_data()
{
    QTest::addColumn<QByteArray>("line"); // repeated 100,000 times
    QTest::addColumn<QByteArray>("last"); // the file's last line

    QTest::addRow("commas") << QByteArray("0,\"x\",\"y") << utf8("7,锄头");
    QTest::addRow("blanks") << QByteArray("0 \"x\" \"y") << utf8("7 锄头");
    QTest::addRow("tabs") << QByteArray("0\t\"x\"\t\"y") << utf8("7\t锄头");
    QTest::addRow("semicolons, old Mac line ends") << QByteArray("0;\"x\";\"y\r") << utf8("7;锄头");
    QTest::addRow("quoted codes") << QByteArray("\"0\",\"x") << utf8("7,锄头");
}

// Each of these lines opens a quote that the next line closes and leaves another one open, so
// that every record runs to the end of the file. 900 KB of them are read at once, every line
// reported, and the good line after them is read.
void TestCodeTableFile::readsUnclosedQuotesInOnePass()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, last);
    constexpr int kLines = 100000;
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += line.endsWith('\r') ? line : line + '\n';
    bytes += last;
    // The 100,000 lines must stay under the size limit so that the file is read rather than
    // refused.
    QVERIFY(bytes.size() < kMaxCodeTableFileBytes);
    const CodeTableFile file = readCodeTableBytes(bytes);
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    // Every earlier line counts, so the good line is number kLines + 1.
    QCOMPARE(rowTexts(file), QStringList{QString::number(kLines + 1) + "|7|锄头"});
    // There is one bad line per repeated line, numbered 1 to kLines.
    QCOMPARE(file.badLines.size(), kLines);
    QCOMPARE(file.badLines.first().line, 1);
    QCOMPARE(file.badLines.last().line, kLines);
    QVERIFY2(file.badLines.last().reason.contains("引号没有配对"),
             qPrintable(file.badLines.last().reason));

    // Without the good line the file is refused, every bad line counted.
    const CodeTableFile refused = readCodeTableBytes(bytes.left(bytes.size() - last.size()));
    QVERIFY2(refused.refusal.contains(QString("另有 %1 行").arg(kLines - 5)),
             qPrintable(refused.refusal));
}

namespace {

// UTF-16 LE with a byte order mark, with the unit `unit` put in place of each "#".
QByteArray utf16WithUnit(const QString& text, char16_t unit)
{
    QByteArray bytes = encoded(QStringConverter::Utf16LE, text);
    // Starts at byte 2, after the byte order mark, and steps by whole code units, so only a "#"
    // forming a full little-endian unit is replaced, low byte first.
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '#' && bytes[i + 1] == 0) {
            bytes[i] = char(unit & 0xff);
            bytes[i + 1] = char(unit >> 8);
        }
    }
    return bytes;
}

} // namespace

void TestCodeTableFile::decodesStrictly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("chosen"); // empty: found from the file
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("rows");     // line|code|words
    QTest::addColumn<QStringList>("badLines"); // line: part of the reason

    const QByteArray bom = "\xEF\xBB\xBF";
    // The byte order mark fixes UTF-8. The line with a non-UTF-8 byte is dropped with its reason,
    // and its neighbours are still read.
    QTest::addRow("UTF-8 with BOM, a byte that is no UTF-8")
        << bom + utf8("7,锄头\n8,\xff葫芦\n9,酒") << ""
        << "UTF-8" << QStringList{"1|7|锄头", "3|9|酒"}
        << QStringList{"2: 这一行有不属于 UTF-8 编码的字节"};
    QTest::addRow("UTF-8 without BOM, a broken character")
        << utf8("7,锄头\n8,葫\xE8\x91\n9,酒\n100,衣衫") << ""
        << "UTF-8" << QStringList{"1|7|锄头", "3|9|酒"}
        << QStringList{"2: 不属于 UTF-8 编码", "4: “100”不是"};
    QTest::addRow("a character cut off by the end of the file")
        << bom + utf8("7,锄头\n8,葫\xE8") << ""
        << "UTF-8" << QStringList{"1|7|锄头"} << QStringList{"2: 不属于 UTF-8 编码"};
    QTest::addRow("an encoded surrogate")
        << bom + utf8("7,锄头\n8,\xED\xA0\x80") << ""
        << "UTF-8" << QStringList{"1|7|锄头"} << QStringList{"2: 不属于 UTF-8 编码"};
    // A comment line is reported too when its bytes do not decode.
    QTest::addRow("a comment with a bad byte")
        << bom + utf8("# \xC0\x80\n7,锄头") << ""
        << "UTF-8" << QStringList{"2|7|锄头"} << QStringList{"1: 不属于 UTF-8 编码"};
    QTest::addRow("a bad byte in a word across lines")
        << bom + utf8("7,\"锄\n\xff头\"\n8,葫芦") << ""
        << "UTF-8" << QStringList{"3|8|葫芦"} << QStringList{"1: 写到了第 2 行"};
    // The "#" becomes a high surrogate with no low one after it.
    QTest::addRow("UTF-16 with an unpaired surrogate")
        << utf16WithUnit("7,锄头\n8,#葫芦\n9,酒", 0xD800) << ""
        << "UTF-16" << QStringList{"1|7|锄头", "3|9|酒"} << QStringList{"2: 不属于 UTF-16 编码"};
    QTest::addRow("UTF-16 with a lone low surrogate")
        << utf16WithUnit("7,#\n9,酒", 0xDC00) << ""
        << "UTF-16" << QStringList{"2|9|酒"} << QStringList{"1: 不属于 UTF-16 编码"};
    // One byte after the last full UTF-16 unit spoils the final line only, not the file.
    QTest::addRow("UTF-16 with an odd last byte")
        << encoded(QStringConverter::Utf16BE, "7,锄头\n8,a") + "x"
        << ""
        << "UTF-16" << QStringList{"1|7|锄头"} << QStringList{"2: 不属于 UTF-16 编码"};
    // "雨衣" in GBK; 0x80 and 0xFF are no GB18030, nor a lead byte before a line break.
    QTest::addRow("GB18030 with bytes that are not GB18030")
        << QByteArray("11,\xD3\xEA\xD2\xC2\r\n12,\x80\xD3\xA4\r\n13,\xff\r\n14,\xD3\r\n15,\xD2\xC2")
        << ""
        << "GB18030" << QStringList{"1|11|雨衣", "5|15|衣"}
        << QStringList{"2: 不属于 GB18030 编码", "3: 不属于 GB18030 编码",
                       "4: 不属于 GB18030 编码"};
    // Chosen as Big5, these bytes read as Big5. Read without a choice, the same bytes are found as
    // GB18030, so a choice overrides detection.
    QTest::addRow("Big5 chosen") << QByteArray("12,\xC0\xA6\xA8\xE0\n") << "Big5"
                                 << "Big5" << QStringList{"1|12|嬰兒"} << QStringList{};
    QTest::addRow("the same bytes found as GB18030")
        << QByteArray("12,\xC0\xA6\xA8\xE0\n") << ""
        << "GB18030" << QStringList{"1|12|捆ㄠ"} << QStringList{};
    QTest::addRow("UTF-8 chosen for a GB18030 file")
        << QByteArray("11,\xD3\xEA\xD2\xC2\n7,ok") << "UTF-8"
        << "UTF-8" << QStringList{"2|7|ok"} << QStringList{"1: 不属于 UTF-8 编码"};
    // A chosen UTF-16 reads a file without a byte order mark, one that detection refuses for its
    // zero bytes.
    QTest::addRow("UTF-16 chosen for a file without BOM")
        << encoded(QStringConverter::Utf16LE, "7,锄头").mid(2) << "UTF-16"
        << "UTF-16" << QStringList{"1|7|锄头"} << QStringList{};
}

// No decoding turns bytes that are not its encoding into other characters: each line holding
// them is not imported, with the reason.
void TestCodeTableFile::decodesStrictly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, chosen);
    QFETCH(QString, encoding);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, badLines);
    // An empty encoding lets the reader find the encoding itself.
    const CodeTableFile file = readCodeTableBytes(bytes, chosen);
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    QCOMPARE(file.encoding, encoding);
    QCOMPARE(rowTexts(file), rows);
    // All reasons are joined for the failure message, so a mismatch shows every bad line at once.
    QStringList reasons;
    for (const BadLine& bad : file.badLines)
        reasons.append(QString::number(bad.line) + ": " + bad.reason);
    QCOMPARE(file.badLines.size(), badLines.size());
    for (qsizetype i = 0; i < badLines.size(); ++i) {
        const QString expected = badLines.at(i);
        QCOMPARE(file.badLines.at(i).line, expected.section(u':', 0, 0).toInt());
        QVERIFY2(file.badLines.at(i).reason.contains(expected.section(u':', 1).trimmed()),
                 qPrintable(reasons.join(u'\n')));
    }
    // No good row may hold a replacement character, which would mean a bad byte had come through
    // as text.
    for (const CodeTableLine& row : file.rows) {
        for (const QString& word : row.words)
            QVERIFY(!word.contains(QChar::ReplacementCharacter));
    }
}

void TestCodeTableFile::namesOtherEncodingsThatReadTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("others");

    // These bytes decode without error as both GB18030 and Big5; GB18030 is the one found, and
    // Big5 is named as another reading.
    QTest::addRow("Big5 that is also GB18030")
        << QByteArray("12,\xC0\xA6\xA8\xE0\n") << QStringList{"Big5"};
    // Text that decodes the same in each encoding gets no alternative.
    QTest::addRow("ASCII reads the same in all") << utf8("7,chutou\n") << QStringList{};
    QTest::addRow("UTF-8 that is no GB18030") << utf8("7,锄\n8,葫\n") << QStringList{};
    // When there is a byte order mark, no other encoding is offered.
    QTest::addRow("a byte order mark settles it")
        << QByteArray("\xEF\xBB\xBF") + utf8("12,婴儿") << QStringList{};
}

void TestCodeTableFile::namesOtherEncodingsThatReadTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, others);
    const CodeTableFile file = readCodeTableBytes(bytes);
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    QCOMPARE(file.otherEncodings, others);
    // Chosen, an encoding is taken as it is: no others are named.
    QVERIFY(readCodeTableBytes(bytes, file.encoding).otherEncodings.isEmpty());
}

void TestCodeTableFile::writesCsvInCodeOrder()
{
    // The rows are unsorted. They include codes that are no code, two rows of code 11, a short row
    // of two values, and fields that need quoting.
    const QList<QStringList> rows{
        {"abc", "x", "", "", "", ""},     {"11", "雨衣", "雨,衣", "说\"好\"", " 前后 ", ""},
        {"07", "令旗", "", "", "", ""},   {"7 ", "锄头", "", "", "", ""},
        {"11", "第二行", "", "", "", ""}, {"0", "#号", "", "", "", ""},
        {"#", "", "", "", "", ""},        {"1", "一"}};
    // A byte order mark and the header come first, then the rows by code, with "7 " placed as 7
    // before 07 and the codes that are no code at the end. Short rows are padded to six fields. A
    // code "#", fields with a comma, a quote or blanks at either end are quoted, with inner quotes
    // doubled, and every line ends in CR LF.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "数字,记法1,记法2,记法3,记法4,记法5\r\n"
                                "0,#号,,,,\r\n"
                                "1,一,,,,\r\n"
                                "\"7 \",锄头,,,,\r\n"
                                "07,令旗,,,,\r\n"
                                "11,第二行,,,,\r\n"
                                "11,雨衣,\"雨,衣\",\"说\"\"好\"\"\",\" 前后 \",\r\n"
                                "abc,x,,,,\r\n"
                                "\"#\",,,,,\r\n";
    // Compared as text, so a mismatch prints readable lines rather than bytes.
    QCOMPARE(QString::fromUtf8(codeTableCsv(rows)), QString::fromUtf8(expected));
}

void TestCodeTableFile::roundTripGivesTheRowsBack_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addRow("plain") << QStringList{"雨衣", "衣衫", "", "", ""};
    QTest::addRow("commas and quotes") << QStringList{"雨,衣", "\"引号\"", "a\"b", ",", "\""};
    QTest::addRow("blanks at either end")
        << QStringList{" 雨衣", "衣衫 ", "  ", "\t制表", "　全角"};
    QTest::addRow("Chinese punctuation") << QStringList{"雨衣，衣衫", "「书」", "。", "；", "＝"};
    QTest::addRow("separators of other lines") << QStringList{"a;b", "a=b", "a b", "a\tb", "#"};
    // Line breaks inside words, including a lone CR, must survive quoting and come back.
    QTest::addRow("line breaks") << QStringList{"雨\n衣", "\r\n", "a\rb", "", "末"};
    QTest::addRow("empty words between others") << QStringList{"", "衣衫", "", "", "五"};
    QTest::addRow("outside the BMP") << QStringList{"😀", "𠀀", "", "", ""};
}

// A table exported and imported again: every word comes back as stored, and the import plan
// against the same table changes nothing.
void TestCodeTableFile::roundTripGivesTheRowsBack()
{
    QFETCH(QStringList, words);
    // The same words under codes 11 and 7, plus a row for 07, so the reread rows also show the
    // code order 7, 07, 11.
    const QList<QStringList> stored{QStringList{"11"} + words, QStringList{"7"} + words,
                                    QStringList{"07", "令旗", "", "", "", ""}};
    const CodeTableFile file = readCodeTableBytes(codeTableCsv(stored));
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    QVERIFY(file.badLines.isEmpty());
    QCOMPARE(file.headerLine, 1);
    QCOMPARE(file.rows.size(), 3);
    QCOMPARE(file.rows.at(0).code, QString("7"));
    QCOMPARE(file.rows.at(0).words, words);
    QCOMPARE(file.rows.at(1).code, QString("07"));
    QCOMPARE(file.rows.at(2).code, QString("11"));
    QCOMPARE(file.rows.at(2).words, words);

    const ImportPlan plan = planImport(file.rows, stored);
    QVERIFY(plan.added.isEmpty());
    QVERIFY(plan.changed.isEmpty());
    QCOMPARE(plan.unchanged.size(), 3);
}

void TestCodeTableFile::plansAgainstTheStoredRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("added");     // codes
    QTest::addColumn<QStringList>("changed");   // row:code:old words:new words
    QTest::addColumn<QStringList>("unchanged"); // codes

    // Added codes come out in code order, not file order: 0, 08, 99.
    QTest::addRow("new codes in code order")
        << utf8("99,舅舅\n0,灵\n08,溜冰") << QStringList{"0", "08", "99"} << QStringList{}
        << QStringList{};
    // The file's 11 is compared with the first stored row of 11 (雨衣, 衣衫) at row 0, not with the
    // later row it equals.
    QTest::addRow("the first stored row of a code is compared")
        << utf8("11,第二行") << QStringList{} << QStringList{"0:11:雨衣、衣衫:第二行"}
        << QStringList{};
    // Words the file leaves out count as empty, so dropping 衣衫 is a change.
    QTest::addRow("missing words count as empty")
        << utf8("11,雨衣") << QStringList{} << QStringList{"0:11:雨衣、衣衫:雨衣"} << QStringList{};
    // Blanks at either end of a word are ignored when comparing, so " 雨衣" and "衣衫 " match the
    // stored 11, and 婴儿 matches the stored " 婴儿".
    QTest::addRow("blanks at either end change nothing")
        << utf8("11,\" 雨衣\",衣衫 ,,,\n12,婴儿") << QStringList{} << QStringList{}
        << QStringList{"11", "12"};
    // The file's 7 matches the stored "7 " at row 1 and is unchanged, while 07 at row 2 changes
    // from 锄头 to 旗.
    QTest::addRow("a stored code with a blank is the code")
        << utf8("7,锄头\n07,旗") << QStringList{} << QStringList{"2:07:锄头:旗"}
        << QStringList{"7"};
}

void TestCodeTableFile::plansAgainstTheStoredRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, added);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, unchanged);
    const CodeTableFile file = readCodeTableBytes(bytes);
    QVERIFY2(file.refusal.isEmpty(), qPrintable(file.refusal));
    const ImportPlan plan = planImport(file.rows, storedTable());
    QStringList codes;
    for (const CodeTableLine& line : plan.added)
        codes.append(line.code);
    QCOMPARE(codes, added);
    QStringList changes;
    for (const ImportChange& change : plan.changed) {
        // Trailing words that are empty after trimming are dropped, and the rest are joined with 、
        // to match the expected text.
        auto joined = [](QStringList words) {
            while (!words.isEmpty() && words.last().trimmed().isEmpty())
                words.removeLast();
            return words.join(QStringLiteral("、"));
        };
        changes.append(QStringLiteral("%1:%2:%3:%4")
                           .arg(change.row)
                           .arg(change.code, joined(change.oldWords), joined(change.newWords)));
    }
    QCOMPARE(changes, changed);
    codes.clear();
    for (const CodeTableLine& line : plan.unchanged)
        codes.append(line.code);
    QCOMPARE(codes, unchanged);
}

NUMEMO_TEST_GUILESS_MAIN(TestCodeTableFile)
#include "tst_codetablefile.moc"
