#include "FuzzText.h"
#include "pages/CodeTableFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// Whatever the bytes and the encoding, the reader gives good rows of the 110 codes with five words
// each, none on a line with bytes that are not the encoding's and none with an unpaired surrogate,
// bad lines in order, and a refusal exactly when there is no good row. A slow reading fails too:
// scripts/fuzz gives each input up to the size limit a time limit.
void checkReader(const QByteArray& bytes, const QString& encoding)
{
    const CodeTableFile file = readCodeTableBytes(bytes, encoding);
    if (!file.refusal.isEmpty()) {
        if (!file.rows.isEmpty() || !file.badLines.isEmpty())
            failProperty("a refused file has rows or bad lines");
        return;
    }
    if (file.rows.isEmpty())
        failProperty("a file without a good row is not refused");
    for (const CodeTableLine& row : file.rows) {
        if (codeOrder(row.code) < 0) {
            printCodeUnits("code", row.code);
            failProperty("a good row's code is not one of the 110");
        }
        if (row.words.size() != 5 || row.line < 1)
            failProperty("a good row has no five words or no line");
        for (const QString& word : row.words) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                const bool pair = i + 1 < word.size() && word.at(i).isHighSurrogate() &&
                                  word.at(i + 1).isLowSurrogate();
                if (pair)
                    ++i;
                else if (word.at(i).isSurrogate())
                    failProperty("a good row holds an unpaired surrogate");
            }
        }
    }
    const DecodedText decoded =
        encoding.isEmpty() ? decodeDetected(bytes) : decodeStrictly(bytes, encoding);
    if (decoded.encoding != file.encoding)
        failProperty("the file's encoding is not the one it was decoded in");
    if (file.undecodableLines > decoded.invalidLines.size() ||
        (file.undecodableLines == 0) != decoded.invalidLines.isEmpty())
        failProperty("lines with bytes that are not the encoding's are not all reported");
    for (const CodeTableLine& row : file.rows) {
        if (std::binary_search(decoded.invalidLines.cbegin(), decoded.invalidLines.cend(),
                               row.line))
            failProperty("a good row starts on a line with bytes that are not the encoding's");
    }
    int previous = 0;
    for (const BadLine& bad : file.badLines) {
        if (bad.line < previous || bad.line < 1 || bad.reason.isEmpty())
            failProperty("bad lines are not in order, or without a reason");
        previous = bad.line;
    }
}

// Words reach everything the writer must quote: separators of every kind, quotes, line breaks,
// blanks and control characters at either end, "#", and any code unit outside the surrogates.
// NUL is left out: a text file holding it is refused as binary.
char16_t wordUnit(FuzzedDataProvider& input)
{
    constexpr std::array<char16_t, 18> kSpecial{u',',   u'"',   u'\n',  u'\r', u';',   u'=',
                                                u' ',   u'\t',  0x3000, u'#',  0x0001, 0x007f,
                                                0x0085, 0xfeff, u'雨',  u'，', u'7',   u'a'};
    if (input.ConsumeBool())
        return kSpecial[input.ConsumeIntegralInRange<std::size_t>(0, kSpecial.size() - 1)];
    char16_t unit = input.ConsumeIntegralInRange<char16_t>(1, 0xffff);
    return unit >= 0xd800 && unit <= 0xdfff ? u'?' : unit;
}

QString codeAt(int order)
{
    return order < 10 ? QString::number(order)
                      : QString::number(order - 10).rightJustified(2, QLatin1Char('0'));
}

// Random rows through the writer and back through the reader: each code comes back with the words
// of its first stored row, exactly, in code order.
void checkRoundTrip(FuzzedDataProvider& input)
{
    QList<QStringList> stored;
    std::map<int, QStringList> firstWordsOf;
    for (int rows = input.ConsumeIntegralInRange(1, 8); rows > 0; --rows) {
        const int order = input.ConsumeIntegralInRange(0, 109);
        QStringList row{codeAt(order)};
        for (int word = 0; word < 5; ++word) {
            QString text;
            for (int length = input.ConsumeIntegralInRange(0, 6); length > 0; --length)
                text.append(QChar(wordUnit(input)));
            row.append(text);
        }
        firstWordsOf.emplace(order, row.mid(1));
        stored.append(row);
    }
    const CodeTableFile file = readCodeTableBytes(codeTableCsv(stored));
    if (!file.refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.refusal));
        failProperty("an exported table is refused");
    }
    if (file.rows.size() != qsizetype(firstWordsOf.size()))
        failProperty("an exported table does not come back code for code");
    auto expected = firstWordsOf.cbegin();
    for (const CodeTableLine& row : file.rows) {
        if (row.code != codeAt(expected->first))
            failProperty("codes do not come back in code order");
        for (int word = 0; word < 5; ++word) {
            if (row.words.at(word) != expected->second.at(word)) {
                printCodeUnits("stored", expected->second.at(word));
                printCodeUnits("read back", row.words.at(word));
                failProperty("a word does not come back as stored");
            }
        }
        ++expected;
    }
}

} // namespace

// The first byte picks the property: even for any bytes as a file (a seed is "0" followed by the
// file: "0" reads it in the encoding found), odd for the round trip of rows made from the rest.
// For a file, the next three bits choose its encoding: 1 to 4 one the user can choose ("2", "4",
// "6" and "8" as the first byte), any other none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0) {
        const QStringList encodings = textEncodings();
        const qsizetype choice = (data[0] >> 1) & 7;
        const QString encoding =
            choice >= 1 && choice <= encodings.size() ? encodings.at(choice - 1) : QString();
        checkReader(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)),
                    encoding);
        return 0;
    }
    FuzzedDataProvider input(data + 1, size - 1);
    checkRoundTrip(input);
    return 0;
}
