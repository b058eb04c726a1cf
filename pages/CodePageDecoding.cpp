#include "pages/CodePageDecoding.h"

#ifdef Q_OS_WIN

#include <windows.h>

namespace {

// GB18030's own code page, else GBK's, its two-byte part, which is what Chinese Windows saves
// text in (wine has only that one).
UINT codePageOf(const QString& encoding)
{
    if (encoding == QLatin1String("GB18030"))
        return IsValidCodePage(54936) ? 54936 : 936;
    if (encoding == QLatin1String("Big5"))
        return 950;
    return 0;
}

// Code page 936 reads a lone byte 0x80 as the euro sign, which GB18030 does not have there.
bool hasLoneEuroByte(const char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x80)
            return true;
        if (byte > 0x80)
            ++i; // a lead byte: the next byte is its second
    }
    return false;
}

// One line, without its end. A line that is not valid in the code page is read with the
// converter's replacements and marked.
QString decodedLine(UINT codePage, const char* bytes, int size)
{
    if (size == 0)
        return QString();
    DWORD flags = MB_ERR_INVALID_CHARS;
    int length = MultiByteToWideChar(codePage, flags, bytes, size, nullptr, 0);
    const bool valid = length > 0 && !(codePage == 936 && hasLoneEuroByte(bytes, size));
    if (!valid) {
        flags = 0;
        length = MultiByteToWideChar(codePage, flags, bytes, size, nullptr, 0);
    }
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage, flags, bytes, size, reinterpret_cast<wchar_t*>(text.data()),
                        length);
    if (!valid)
        text.append(QChar(0));
    return text;
}

} // namespace

bool hasCodePage(const QString& encoding)
{
    const UINT codePage = codePageOf(encoding);
    return codePage != 0 && IsValidCodePage(codePage);
}

std::optional<QString> decodeWithCodePage(const QByteArray& bytes, const QString& encoding)
{
    const UINT codePage = codePageOf(encoding);
    if (codePage == 0 || !IsValidCodePage(codePage))
        return std::nullopt;
    // Neither encoding uses the bytes of "\r" and "\n" inside a character, so lines can be cut
    // at them before decoding.
    QString text;
    text.reserve(bytes.size());
    const char* const data = bytes.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && data[i] != '\n' && data[i] != '\r')
            continue;
        text += decodedLine(codePage, data + start, int(i - start));
        if (!end)
            text += QLatin1Char(data[i]);
        start = i + 1;
    }
    return text;
}

#else

bool hasCodePage(const QString&)
{
    return false;
}

std::optional<QString> decodeWithCodePage(const QByteArray&, const QString&)
{
    return std::nullopt;
}

#endif
