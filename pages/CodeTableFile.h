#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The code table as a text file: read from what users keep in spreadsheets and text files, written
// as CSV for backups and for sharing.
//
// A file holds one code per line: the code first, then up to five words, separated by commas, tabs,
// semicolons, "=" or runs of blanks, with CSV quoting. Empty lines and lines starting with "#" are
// skipped, and a first line whose first field is no code is a header.

// A larger file is no code table, and reading it would only stall the window.
inline constexpr qint64 kMaxCodeTableFileBytes = 1024 * 1024;

// The position of a code in the natural order of the 110, "0".."9" then "00".."99"; -1 for any
// other text. "7" and "07" are different codes; a text with blanks is no code.
int codeOrder(QStringView code);

// One good line of a file.
struct CodeTableLine {
    int line = 0; // 1-based, the line where the record starts
    QString code;
    QStringList words; // always five; missing words are empty
};

// A line that is not imported, and why, in words for the user.
struct BadLine {
    int line = 0;
    QString reason;
};

struct CodeTableFile {
    // Not empty when the file is refused as a whole; then nothing else is set.
    QString refusal;
    QString encoding;
    int headerLine = 0; // 0 when the file has no header
    // One line per code, the last one of the file for a code written twice, in file order.
    QList<CodeTableLine> rows;
    // Ordered by line number; an earlier line of a code written twice is one of them.
    QList<BadLine> badLines;
};

struct DecodedText {
    QString text;
    QString encoding;
};

// UTF-8 or UTF-16 by their byte order mark; without one, UTF-8 when the bytes are valid UTF-8,
// otherwise GB18030 (which also reads GBK, what Chinese spreadsheet programs save). The encoding
// is empty when the bytes need GB18030 and this Qt cannot decode it.
DecodedText decodeCodeTableBytes(const QByteArray& bytes);

// Splits decoded text into good rows and bad lines; refuses a text without a single good line.
CodeTableFile readCodeTableText(const QString& text);

// The whole check of a file's contents: size, binary content, encoding, then the lines.
CodeTableFile readCodeTableBytes(const QByteArray& bytes);

// Reads the file at `path`; an unreadable or too large file is refused before it is read.
CodeTableFile readCodeTableFile(const QString& path);

// The rows (code and words of each, as the table holds them) as CSV in UTF-8 with a byte order
// mark and a header line; see the definition for the order.
QByteArray codeTableCsv(const QList<QStringList>& rows);
