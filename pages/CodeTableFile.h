#pragma once

#include "pages/TextDecoding.h"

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
    // Where the encoding was found rather than chosen: other encodings that read the file
    // without an invalid line and give other characters.
    QStringList otherEncodings;
    int undecodableLines = 0; // bad lines for bytes that are not the encoding's
    int headerLine = 0;       // 0 when the file has no header
    // One line per code, the last one of the file for a code written twice, in file order.
    QList<CodeTableLine> rows;
    // Ordered by line number; an earlier line of a code written twice is one of them.
    QList<BadLine> badLines;
};

// Splits decoded text into good rows and bad lines; a record on a line with bytes that are not
// the encoding's is a bad line. Refuses a text without a single good line.
CodeTableFile readCodeTableText(const DecodedText& decoded);

// The whole check of a file's contents: size, binary content, encoding, then the lines. With no
// encoding given, the file's own is found (see decodeDetected).
CodeTableFile readCodeTableBytes(const QByteArray& bytes, const QString& encoding = QString());

// A file's bytes, or why it cannot be read: it is missing, a folder, unreadable or too large.
struct CodeTableFileBytes {
    QByteArray bytes;
    QString refusal;
};
CodeTableFileBytes readCodeTableFileBytes(const QString& path);

// Reads the file at `path` in its own encoding; an unreadable or too large file is refused
// before it is read.
CodeTableFile readCodeTableFile(const QString& path);

// The rows (code and words of each, as the table holds them) as CSV in UTF-8 with a byte order
// mark and a header line; see the definition for the order.
QByteArray codeTableCsv(const QList<QStringList>& rows);
