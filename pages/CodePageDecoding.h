#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Windows' own converters for the Chinese encodings. Qt decodes GB18030 and Big5 only through
// ICU, which the Windows build has not; Windows has them as code pages 54936 (or GBK's 936,
// GB18030's two-byte part) and 950.

// Whether this system has a converter of its own for the encoding ("GB18030" or "Big5"): only
// Windows has.
bool hasCodePage(const QString& encoding);

// The text of the bytes in the encoding through Windows' converter, with a NUL character in each
// line holding bytes that are not valid in it (the mark the strict decoders leave); nullopt
// without a converter for the encoding. Lines end as the code table reader ends them.
std::optional<QString> decodeWithCodePage(const QByteArray& bytes, const QString& encoding);
