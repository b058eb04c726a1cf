#include "pages/CodeTableFile.h"

#include "common/TrimText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A record's separator before it is known, and the one that stands for runs of blanks.
constexpr char16_t kUnknown = 0;
constexpr char16_t kBlanks = u' ';
constexpr char16_t kIdeographicSpace = 0x3000;

// Reasons and refusals name at most this much of what a line holds.
constexpr qsizetype kQuotedTextLength = 20;
constexpr int kBadLinesInRefusal = 5;

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isExplicitSeparator(QChar c)
{
    return c == u',' || c == u'\t' || c == u';' || c == u'=';
}

// Tabs separate fields where they are the separator and are blanks elsewhere.
bool isBlank(QChar c, char16_t separator)
{
    return c == u' ' || c == QChar(kIdeographicSpace) || (c == u'\t' && separator != u'\t');
}

bool endsUnquotedField(QChar c, char16_t separator)
{
    if (isLineEnd(c))
        return true;
    switch (separator) {
    case kUnknown:
        return isExplicitSeparator(c) || isBlank(c, separator);
    case kBlanks:
        return isBlank(c, separator);
    default:
        return c == QChar(separator);
    }
}

struct Record {
    enum Kind { Fields, Skipped, UnclosedQuote };
    Kind kind = Skipped;
    int line = 0;
    int lastLine = 0; // the line where the record ends
    QStringList fields;
};

// Splits text into records: usually one line each, more where a quoted field holds line breaks.
// Each record settles its own separator, the first one met after its first field, so a file may
// mix "11,雨衣" and "12 婴儿" lines, and a word may hold any separator other than its line's own.
//
// A record without its closing quote gives up only its first line, and the next record starts on
// the next line; that one may run into the same missing quote. So that a file of such lines is
// still read in one pass, the reader remembers where a quoted field crossed a line break on its
// way to the end of the file: a later record that crosses there with the same separator is in
// the same state, bound for the same end, and stops at once.
class RecordReader {
public:
    explicit RecordReader(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_at >= m_text.size(); }

    Record next()
    {
        Record record;
        record.line = m_line;
        record.lastLine = m_line;
        m_crossings.clear();
        const qsizetype start = m_at;
        skipBlanks(kUnknown);
        if (atEnd() || isLineEnd(current())) {
            endLine();
            return record;
        }
        if (current() == u'#') {
            skipRestOfLine();
            return record;
        }
        char16_t separator = kUnknown;
        record.fields.reserve(6);
        while (true) {
            const std::optional<QString> field = readField(separator);
            if (!field) {
                // Without its closing quote the record would swallow the rest of the file; only
                // its first line is given up.
                for (const qsizetype crossing : std::as_const(m_crossings))
                    m_doomedCrossings.insert(crossing);
                m_at = start;
                m_line = record.line;
                skipRestOfLine();
                record.kind = Record::UnclosedQuote;
                return record;
            }
            record.fields.append(*field);
            // A tab after the first field is its line's separator, not a blank.
            skipBlanks(separator == kUnknown ? char16_t(u'\t') : separator);
            if (atEnd() || isLineEnd(current())) {
                record.lastLine = m_line;
                endLine();
                break;
            }
            if (separator == kUnknown)
                separator = isExplicitSeparator(current()) ? current().unicode() : kBlanks;
            if (separator != kBlanks)
                ++m_at; // the separator itself
        }
        record.kind = Record::Fields;
        return record;
    }

private:
    QChar current() const { return m_text.at(m_at); }

    void skipBlanks(char16_t separator)
    {
        while (!atEnd() && isBlank(current(), separator))
            ++m_at;
    }

    // Steps over one line break of any convention, if there is one.
    void endLine()
    {
        if (atEnd())
            return;
        if (current() == u'\r' && m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'\n')
            ++m_at;
        ++m_at;
        ++m_line;
    }

    void skipRestOfLine()
    {
        while (!atEnd() && !isLineEnd(current()))
            ++m_at;
        endLine();
    }

    QString readUnquoted(char16_t separator)
    {
        const qsizetype start = m_at;
        while (!atEnd() && !endsUnquotedField(current(), separator))
            ++m_at;
        return m_text.mid(start, m_at - start).toString();
    }

    // A quoted field keeps everything between its quotes as it stands, blanks at either end and
    // line breaks included, so that any stored word comes back unchanged. Blanks around a field
    // without quotes are never part of it. Nothing when the closing quote is missing.
    std::optional<QString> readField(char16_t separator)
    {
        skipBlanks(separator);
        if (atEnd() || current() != u'"')
            return trimText(readUnquoted(separator));
        ++m_at;
        QString value;
        while (true) {
            if (atEnd())
                return std::nullopt;
            const QChar c = current();
            if (c == u'"') {
                if (m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'"') {
                    value.append(c);
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            if (!isLineEnd(c)) {
                // Up to the next quote or line break at once.
                const qsizetype from = m_at;
                while (!atEnd() && current() != u'"' && !isLineEnd(current()))
                    ++m_at;
                value.append(m_text.mid(from, m_at - from));
                continue;
            }
            if (c == u'\n' ||
                (c == u'\r' && !(m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'\n')))
                ++m_line;
            value.append(c);
            ++m_at;
            const qsizetype crossing = crossingKey(separator);
            if (m_doomedCrossings.contains(crossing))
                return std::nullopt;
            m_crossings.append(crossing);
        }
        // Text between the closing quote and the separator is out of the CSV rules; it is kept
        // after the quoted part, as spreadsheet programs do, rather than lost.
        if (!atEnd() && !endsUnquotedField(current(), separator))
            value += trimText(readUnquoted(separator));
        return value;
    }

    // The state of a record inside a quoted field just past a line break: where, and by which
    // separator its fields are split. What follows depends on nothing else.
    qsizetype crossingKey(char16_t separator) const
    {
        constexpr std::array<char16_t, 6> kSeparators{kUnknown, u',', u'\t', u';', u'=', kBlanks};
        const auto kind = std::find(kSeparators.cbegin(), kSeparators.cend(), separator);
        return m_at * qsizetype(kSeparators.size()) + (kind - kSeparators.cbegin());
    }

    QStringView m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    QList<qsizetype> m_crossings;      // the current record's
    QSet<qsizetype> m_doomedCrossings; // of records that met the end of the file unclosed
};

QString shortened(const QString& text)
{
    return text.size() <= kQuotedTextLength ? text
                                            : text.left(kQuotedTextLength) + QStringLiteral("…");
}

void dropTrailingEmptyFields(QStringList& fields)
{
    while (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
}

// The earlier lines of a code written twice give way to the later ones.
void keepLastOfEachCode(CodeTableFile& file, const QList<CodeTableLine>& good)
{
    QHash<QString, int> laterLineOf;
    QList<bool> kept(good.size(), true);
    for (qsizetype i = good.size() - 1; i >= 0; --i) {
        const CodeTableLine& row = good.at(i);
        const auto later = laterLineOf.constFind(row.code);
        if (later != laterLineOf.cend()) {
            kept[i] = false;
            file.badLines.append(
                {row.line, QStringLiteral("数字“%1”在第 %2 行又出现了一次，以第 %2 行为准。")
                               .arg(row.code)
                               .arg(later.value())});
        }
        laterLineOf.insert(row.code, row.line);
    }
    for (qsizetype i = 0; i < good.size(); ++i) {
        if (kept.at(i))
            file.rows.append(good.at(i));
    }
    const auto byLine = [](const BadLine& a, const BadLine& b) { return a.line < b.line; };
    if (!std::is_sorted(file.badLines.cbegin(), file.badLines.cend(), byLine))
        std::stable_sort(file.badLines.begin(), file.badLines.end(), byLine);
}

QString noGoodLineRefusal(const CodeTableFile& file)
{
    QString refusal = QStringLiteral("文件里没有一行可以导入的数字和记法。");
    if (file.headerLine != 0)
        refusal += QStringLiteral("\n第 %1 行是标题。").arg(file.headerLine);
    for (qsizetype i = 0; i < std::min<qsizetype>(file.badLines.size(), kBadLinesInRefusal); ++i)
        refusal += QStringLiteral("\n第 %1 行：%2")
                       .arg(file.badLines.at(i).line)
                       .arg(file.badLines.at(i).reason);
    if (file.badLines.size() > kBadLinesInRefusal)
        refusal += QStringLiteral("\n……另有 %1 行也不能导入。")
                       .arg(file.badLines.size() - kBadLinesInRefusal);
    return refusal;
}

CodeTableFile refused(const QString& refusal)
{
    CodeTableFile file;
    file.refusal = refusal;
    return file;
}

QString tooLargeRefusal()
{
    return QStringLiteral("文件大于 1 MiB，不是码表文件。码表文件只有 110 行左右。");
}

// The first line from `first` to `last` that holds bytes not valid in the encoding; 0 for none.
int firstInvalidLine(const QList<int>& invalidLines, int first, int last)
{
    const auto found = std::lower_bound(invalidLines.cbegin(), invalidLines.cend(), first);
    return found != invalidLines.cend() && *found <= last ? *found : 0;
}

QString invalidBytesReason(const Record& record, int invalidLine, const QString& encoding)
{
    const QString what = invalidLine == record.line
                             ? QStringLiteral("这一行")
                             : QStringLiteral("这一项写到了第 %1 行，那一行").arg(invalidLine);
    return QStringLiteral("%1有不属于 %2 编码的字节，读出来会是错字，所以不导入。")
        .arg(what, encoding);
}

QString binaryRefusal()
{
    return QStringLiteral("这不是文本文件：文件里有空字节（NUL）。"
                          "UTF-16 的文本文件要带字节顺序标记（BOM）保存。");
}

bool isBlankOrControlForCsv(QChar c)
{
    return c == u' ' || c == QChar(kIdeographicSpace) || c.category() == QChar::Other_Control;
}

// Quotes go where the reader would otherwise change the value: separators of the record, line
// breaks and quotes, and blanks or control characters at either end, which an unquoted field
// loses. A code is also quoted where its own separators or a leading "#" would change how its
// line is split or make it a comment.
QString csvField(const QString& value, bool isFirstField)
{
    bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                 value.contains(u'\r');
    if (!value.isEmpty())
        quote =
            quote || isBlankOrControlForCsv(value.front()) || isBlankOrControlForCsv(value.back());
    if (isFirstField)
        quote = quote || value.startsWith(u'#') ||
                std::any_of(value.cbegin(), value.cend(),
                            [](QChar c) { return isExplicitSeparator(c) || isBlank(c, kUnknown); });
    if (!quote)
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

int codeOrder(QStringView code)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (code.size() == 1 && isDigit(code.at(0)))
        return code.at(0).unicode() - u'0';
    if (code.size() == 2 && isDigit(code.at(0)) && isDigit(code.at(1)))
        return 10 + (code.at(0).unicode() - u'0') * 10 + (code.at(1).unicode() - u'0');
    return -1;
}

CodeTableFile readCodeTableText(const DecodedText& decoded)
{
    CodeTableFile file;
    QList<CodeTableLine> good;
    bool first = true;
    QStringView rest(decoded.text);
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.mid(1);
    RecordReader reader(rest);
    while (!reader.atEnd()) {
        Record record = reader.next();
        if (const int invalid =
                firstInvalidLine(decoded.invalidLines, record.line, record.lastLine)) {
            first = first && record.kind == Record::Skipped;
            ++file.undecodableLines;
            file.badLines.append(
                {record.line, invalidBytesReason(record, invalid, decoded.encoding)});
            continue;
        }
        if (record.kind == Record::Skipped)
            continue;
        if (record.kind == Record::UnclosedQuote) {
            first = false;
            file.badLines.append(
                {record.line,
                 QStringLiteral("引号没有配对：这一行的引号直到文件末尾都没有结束。")});
            continue;
        }
        dropTrailingEmptyFields(record.fields);
        // A spreadsheet's empty row is nothing but separators.
        if (record.fields.isEmpty())
            continue;
        const bool isFirst = first;
        first = false;
        // Blanks around a code are no part of it, even quoted: "7 " is the code 7 to every reader.
        const QString code = trimText(record.fields.first());
        if (codeOrder(code) < 0) {
            if (isFirst) {
                file.headerLine = record.line;
                continue;
            }
            file.badLines.append(
                {record.line, code.isEmpty()
                                  ? QStringLiteral("没有数字：这一行的第一项是空的。")
                                  : QStringLiteral("“%1”不是 0–9、00–99 这 110 个数字之一。")
                                        .arg(shortened(code))});
            continue;
        }
        record.fields.removeFirst();
        QStringList words = std::move(record.fields);
        if (words.size() > 5) {
            file.badLines.append(
                {record.line, QStringLiteral("数字“%1”后面有 %2 个记法，最多只能有五个。")
                                  .arg(code)
                                  .arg(words.size())});
            continue;
        }
        while (words.size() < 5)
            words.append(QString());
        good.append({record.line, code, std::move(words)});
    }
    keepLastOfEachCode(file, good);
    if (file.rows.isEmpty())
        return refused(noGoodLineRefusal(file));
    return file;
}

CodeTableFile readCodeTableBytes(const QByteArray& bytes, const QString& encoding)
{
    if (bytes.size() > kMaxCodeTableFileBytes)
        return refused(tooLargeRefusal());
    const DecodedText decoded =
        encoding.isEmpty() ? decodeDetected(bytes) : decodeStrictly(bytes, encoding);
    if (decoded.encoding.isEmpty())
        return refused(
            QStringLiteral("这台电脑上的程序读不了 %1 编码。请把文件另存为 UTF-8 后再导入。")
                .arg(encoding));
    if (decoded.binary)
        return refused(binaryRefusal());
    CodeTableFile file = readCodeTableText(decoded);
    if (!file.refusal.isEmpty())
        return file;
    file.encoding = decoded.encoding;
    if (encoding.isEmpty())
        file.otherEncodings = otherValidEncodings(bytes, decoded);
    return file;
}

CodeTableFileBytes readCodeTableFileBytes(const QString& path)
{
    const QString unreadable =
        QStringLiteral("无法读取这个文件：它不存在、是一个文件夹，或者没有读取它的权限。");
    if (QFileInfo(path).isDir())
        return {{}, unreadable};
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {{}, unreadable};
    if (in.size() > kMaxCodeTableFileBytes)
        return {{}, tooLargeRefusal()};
    // A device or pipe reports no size; at most one byte past the limit is read to tell.
    QByteArray bytes = in.read(kMaxCodeTableFileBytes + 1);
    if (in.error() != QFileDevice::NoError)
        return {{}, unreadable};
    if (bytes.size() > kMaxCodeTableFileBytes)
        return {{}, tooLargeRefusal()};
    return {std::move(bytes), {}};
}

CodeTableFile readCodeTableFile(const QString& path)
{
    const CodeTableFileBytes file = readCodeTableFileBytes(path);
    return file.refusal.isEmpty() ? readCodeTableBytes(file.bytes) : refused(file.refusal);
}

// The 110 codes come first in their natural order. Of a code stored in several rows (two copies
// of the program can each add it), the row the program uses, the first stored, is written last,
// so that an import of the file, where the last line of a code wins, takes the same words. Any
// other stored code follows, in stored order; an import reports those lines and skips them.
QByteArray codeTableCsv(const QList<QStringList>& rows)
{
    QList<qsizetype> order(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[i] = i;
    const auto rank = [&rows](qsizetype i) {
        const int code = codeOrder(trimText(rows.at(i).value(0)));
        return code >= 0 ? std::pair<int, qsizetype>(code, -i) : std::pair<int, qsizetype>(110, i);
    };
    std::sort(order.begin(), order.end(),
              [&rank](qsizetype a, qsizetype b) { return rank(a) < rank(b); });

    QString text = QStringLiteral("数字,记法1,记法2,记法3,记法4,记法5\r\n");
    for (const qsizetype i : std::as_const(order)) {
        const QStringList& row = rows.at(i);
        for (int field = 0; field < 6; ++field) {
            if (field > 0)
                text += u',';
            text += csvField(row.value(field), field == 0);
        }
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
