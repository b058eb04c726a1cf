#include "FuzzText.h"
#include "common/StrictToInt.h"

#include <QByteArray>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

int hexDigitValue(char16_t u)
{
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Written apart from strictToInt so that the two can disagree: a plain left-to-right scan, and a
// magnitude held in 128 bits and capped far above the int range, so no wrap-around can turn a
// value that is too large into one that fits.
std::optional<int> referenceToInt(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const std::u16string_view rest = text.substr(i);
    int base = 10;
    if (rest.starts_with(u"0x") || rest.starts_with(u"0X")) {
        base = 16;
        i += 2;
    } else if (rest.starts_with(u'$') || rest.starts_with(u'x') || rest.starts_with(u'X')) {
        base = 16;
        i += 1;
    }
    if (i == text.size())
        return std::nullopt;

    constexpr __int128 cap = __int128(1) << 40;
    __int128 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > cap)
            magnitude = cap;
    }
    const __int128 value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOfInput(data, size);
    const std::optional<int> expected = referenceToInt(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
    try {
        const int value = strictToInt(text);
        if (!expected || *expected != value) {
            printCodeUnits("text", text);
            std::fprintf(stderr, "strictToInt gave %d\n", value);
            failProperty("strictToInt accepted a text the reference reads otherwise");
        }
    } catch (const ConversionError& error) {
        if (expected) {
            printCodeUnits("text", text);
            std::fprintf(stderr, "the reference reads %d\n", *expected);
            failProperty("strictToInt rejected a valid integer");
        }
        // what() is a C string, so a text that holds U+0000 can only be compared up to it.
        const QByteArray message = "'" + text.toUtf8() + "' is not a valid integer value";
        if (std::string_view(error.what()) != std::string_view(message.constData())) {
            printCodeUnits("text", text);
            std::fprintf(stderr, "message: %s\n", error.what());
            failProperty("the message does not name the text");
        }
    }
    return 0;
}
