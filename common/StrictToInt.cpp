/*
 * Reads a whole text as a 32-bit int, throwing ConversionError on anything malformed or out of
 * range; digitValue gives one character's value in the chosen base, or -1.
 */
#include "common/StrictToInt.h"

#include <cstdint>
#include <limits>

ConversionError::ConversionError(const QString& text)
    : std::runtime_error(
          QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString())
{
}

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // Starting at base sends any non-digit, and a hex letter in base 10, to -1.
    int value = base;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (base == 16 && u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (base == 16 && u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

} // namespace

int strictToInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    const QStringView rest = QStringView(text).mid(i);
    // A lone "$" or "x" is tested first; "0x" starts with '0', so it falls to the second test.
    if (rest.startsWith(u'$') || rest.startsWith(u'x', Qt::CaseInsensitive)) {
        base = 16;
        i += 1;
    } else if (rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    // A text that ends after the blanks, sign or prefix, such as "-" or "0x", holds no digits.
    if (i >= text.size())
        throw ConversionError(text);

    // The magnitude may reach one past the largest int for the most negative value.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i), base);
        // A trailing blank or any other character is refused here.
        if (digit < 0)
            throw ConversionError(text);
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps magnitude small: "-2147483648" reaches the limit
        // 2147483648 exactly and passes, while "2147483648" exceeds 2147483647 and throws.
        if (magnitude > limit)
            throw ConversionError(text);
    }
    return int(negative ? -magnitude : magnitude);
}
