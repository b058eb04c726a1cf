#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Text files in the encodings code tables are kept in, read strictly: bytes that are not valid in
// the encoding are never silently turned into other characters; the lines holding them are named.

// Lines are counted as the code table reader counts them: "\n", "\r\n" and a lone "\r" each end
// one.
struct DecodedText {
    QString text; // invalid bytes read as U+FFFD, only ever in the invalid lines
    // "UTF-8", "UTF-16", "GB18030" or "Big5"; empty when this system cannot decode the encoding.
    QString encoding;
    QList<int> invalidLines; // 1-based, ascending: lines with bytes that are not the encoding's
    int textLines = 0;       // valid lines with characters beyond ASCII
    bool binary = false;     // NUL characters: no text file; the text is then empty
};

// The encodings a file can be read in, as a user may choose them: those this Qt can decode.
QStringList textEncodings();

// Reads the bytes in `encoding`. UTF-16 takes its byte order from a byte order mark, else the
// machine's.
DecodedText decodeStrictly(const QByteArray& bytes, const QString& encoding);

// The encoding a file was most likely saved in: the one of its byte order mark; else UTF-8 where
// most lines holding more than ASCII are valid UTF-8; else GB18030, which also reads GBK, what
// Chinese spreadsheet programs save (and UTF-8 where this Qt cannot decode GB18030).
DecodedText decodeDetected(const QByteArray& bytes);

// Other encodings of textEncodings() that read the bytes without an invalid line and give a
// different text: a Big5 file, for one, is also valid GB18030. None for a file with a byte
// order mark.
QStringList otherValidEncodings(const QByteArray& bytes, const DecodedText& used);
