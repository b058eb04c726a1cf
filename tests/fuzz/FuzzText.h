#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// UTF-16 reaches every code unit, lone surrogates included; UTF-8 lets a seed be written as plain
// text, and its bad bytes reach the replacement character. An odd last byte of UTF-16 is dropped.
inline QString decodeText(std::string_view bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text;
    text.reserve(qsizetype(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = std::uint8_t(bytes[i]);
        const auto high = std::uint8_t(bytes[i + 1]);
        text.append(QChar(char16_t(low | high << 8)));
    }
    return text;
}

// The first byte picks how the rest is read: odd for UTF-16 (little-endian), even for UTF-8, so
// a seed that starts with "0" is the plain text after it.
inline QString textOfInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    return decodeText(rest, (data[0] & 1) != 0);
}

// Code units rather than the text itself, which may hold lone surrogates or control characters.
inline void printCodeUnits(const char* label, QStringView text)
{
    std::fprintf(stderr, "%s (%lld code units):", label, static_cast<long long>(text.size()));
    for (const QChar c : text)
        std::fprintf(stderr, " %04x", c.unicode());
    std::fputc('\n', stderr);
}

// Stops the run so that libFuzzer keeps the input as a crash reproducer.
[[noreturn]] inline void failProperty(const char* property)
{
    std::fprintf(stderr, "broken property: %s\n", property);
    std::abort();
}
