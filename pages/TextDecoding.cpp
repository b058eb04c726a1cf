#include "pages/TextDecoding.h"

#include "pages/CodePageDecoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

const QString kUtf8 = QStringLiteral("UTF-8");
const QString kUtf16 = QStringLiteral("UTF-16");
const QString kGb18030 = QStringLiteral("GB18030");
const QString kBig5 = QStringLiteral("Big5");

bool hasUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool hasUtf16Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// The decoders mark each invalid sequence with a NUL character, which a text file never holds
// (one with NUL bytes is refused before it is decoded). Here the marks become the invalid lines,
// and U+FFFD in the text.
void takeInvalidMarks(DecodedText& decoded, QString text)
{
    int line = 1;
    bool invalid = false;
    bool beyondAscii = false;
    const auto endLine = [&] {
        if (invalid)
            decoded.invalidLines.append(line);
        else if (beyondAscii)
            ++decoded.textLines;
        invalid = beyondAscii = false;
        ++line;
    };
    QChar* const begin = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        QChar& c = begin[i];
        if (c.isNull()) {
            invalid = true;
            c = QChar::ReplacementCharacter;
        } else if (c == u'\n' || (c == u'\r' && !(i + 1 < size && begin[i + 1] == u'\n'))) {
            endLine();
        } else if (c.unicode() > 0x7f) {
            beyondAscii = true;
        }
    }
    endLine();
    decoded.text = std::move(text);
}

// Qt's UTF-16 decoder passes unpaired surrogates through and makes an odd last byte U+FFFD
// without an error; both are marked here like any other invalid sequence.
DecodedText decodeUtf16(QByteArray bytes)
{
    DecodedText decoded;
    decoded.encoding = kUtf16;
    const bool oddLastByte = bytes.size() % 2 != 0;
    if (oddLastByte)
        bytes.chop(1);
    QString text =
        QStringDecoder(QStringConverter::Utf16, QStringConverter::Flag::Stateless).decode(bytes);
    if (text.contains(QChar(0))) {
        decoded.binary = true;
        return decoded;
    }
    QChar* const units = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i].isHighSurrogate() && i + 1 < text.size() && units[i + 1].isLowSurrogate())
            ++i;
        else if (units[i].isSurrogate())
            units[i] = QChar(0);
    }
    if (oddLastByte)
        text.append(QChar(0));
    takeInvalidMarks(decoded, std::move(text));
    return decoded;
}

// The bytes in an encoding of Qt's or, failing that, of the system's, each invalid sequence
// marked with a NUL character; nullopt when neither can decode the encoding.
std::optional<QString> markedText(const QByteArray& bytes, const QString& encoding)
{
    QStringDecoder decoder(encoding.toLatin1().constData(),
                           QStringConverter::Flag::Stateless |
                               QStringConverter::Flag::ConvertInvalidToNull);
    if (!decoder.isValid())
        return decodeWithCodePage(bytes, encoding);
    // A line break after the last byte makes a sequence cut off by the end of the file invalid
    // like any other, rather than dropped.
    QString text = decoder.decode(bytes + '\n');
    text.chop(1);
    return text;
}

// The text of the bytes in `encoding` when they are valid in it throughout. Decoded in pieces
// that end with a line, so that a file that is not in the encoding is given up at its first
// invalid piece rather than decoded whole.
std::optional<QString> textIfValid(const QByteArray& bytes, const QString& encoding)
{
    constexpr qsizetype kPiece = 64 * 1024;
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype lineEnd = bytes.indexOf('\n', std::min(at + kPiece, bytes.size()) - 1);
        const qsizetype end = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        const DecodedText piece = decodeStrictly(bytes.mid(at, end - at), encoding);
        if (piece.binary || !piece.invalidLines.isEmpty())
            return std::nullopt;
        text += piece.text;
        at = end;
    }
    return text;
}

} // namespace

QStringList textEncodings()
{
    QStringList encodings{kUtf8, kUtf16};
    for (const QString& name : {kGb18030, kBig5}) {
        if (QStringDecoder(name.toLatin1().constData()).isValid() || hasCodePage(name))
            encodings.append(name);
    }
    return encodings;
}

DecodedText decodeStrictly(const QByteArray& bytes, const QString& encoding)
{
    if (encoding == kUtf16)
        return decodeUtf16(bytes);
    DecodedText decoded;
    if (bytes.contains('\0')) {
        decoded.encoding = encoding;
        decoded.binary = true;
        return decoded;
    }
    std::optional<QString> text = markedText(bytes, encoding);
    if (!text)
        return decoded;
    decoded.encoding = encoding;
    takeInvalidMarks(decoded, std::move(*text));
    return decoded;
}

DecodedText decodeDetected(const QByteArray& bytes)
{
    if (hasUtf8Bom(bytes))
        return decodeStrictly(bytes, kUtf8);
    if (hasUtf16Bom(bytes))
        return decodeStrictly(bytes, kUtf16);
    DecodedText utf8 = decodeStrictly(bytes, kUtf8);
    // Other encodings' text is seldom valid UTF-8, so a file mostly valid in it is UTF-8 with a
    // few broken bytes.
    if (utf8.binary || utf8.invalidLines.size() <= utf8.textLines)
        return utf8;
    DecodedText gb18030 = decodeStrictly(bytes, kGb18030);
    return gb18030.encoding.isEmpty() ? utf8 : gb18030;
}

QStringList otherValidEncodings(const QByteArray& bytes, const DecodedText& used)
{
    QStringList others;
    // ASCII reads the same in every encoding but UTF-16, which is not guessed: without its byte
    // order mark its bytes are refused as binary.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (ascii || hasUtf8Bom(bytes) || hasUtf16Bom(bytes))
        return others;
    for (const QString& encoding : textEncodings()) {
        if (encoding == used.encoding || encoding == kUtf16)
            continue;
        const std::optional<QString> text = textIfValid(bytes, encoding);
        if (text && *text != used.text)
            others.append(encoding);
    }
    return others;
}
