#include "FuzzText.h"
#include "pages/MnemonicChain.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Table = std::map<std::u16string, std::vector<std::u16string>>;

// Mostly digits, so that pieces of the text meet codes of the table; the rest reach blanks,
// control characters, look-alike blanks that are not trimmed, CJK, surrogate halves and any
// code unit at all.
char16_t unitOf(FuzzedDataProvider& input, bool word)
{
    constexpr std::array<char16_t, 14> kSpecial{u' ',   u'\t',  u'\n',  0x0000, 0x007f,
                                                0x0085, 0x009f, 0x00a0, 0x3000, u'雨',
                                                u'衣',  0xd83d, 0xde00, u'a'};
    switch (input.ConsumeIntegralInRange(0, word ? 3 : 5)) {
    case 0:
        return kSpecial[input.ConsumeIntegralInRange<std::size_t>(0, kSpecial.size() - 1)];
    case 1:
        return input.ConsumeIntegral<char16_t>();
    default:
        return char16_t(u'0' + input.ConsumeIntegralInRange(0, 9));
    }
}

std::u16string unitsOf(FuzzedDataProvider& input, int maxLength, bool word)
{
    std::u16string units(input.ConsumeIntegralInRange(0, maxLength), u'\0');
    for (char16_t& unit : units)
        unit = unitOf(input, word);
    return units;
}

// Blanks and C0/C1 control characters, the ones a stored word loses at either end.
bool isTrimmed(char16_t u)
{
    return u == u' ' || u <= 0x1f || (u >= 0x7f && u <= 0x9f);
}

std::u16string trimmedWord(const std::u16string& word)
{
    std::size_t first = 0;
    std::size_t end = word.size();
    while (first < end && isTrimmed(word[first]))
        ++first;
    while (end > first && isTrimmed(word[end - 1]))
        --end;
    return word.substr(first, end - first);
}

std::u16string entryOf(const std::u16string& piece, const Table& table)
{
    std::u16string entry = piece + u"(";
    if (const auto found = table.find(piece); found != table.end()) {
        for (const std::u16string& word : found->second) {
            const std::u16string trimmed = trimmedWord(word);
            if (!trimmed.empty())
                entry += u" " + trimmed;
        }
    }
    return entry + u") ";
}

// Through a view, unlike QString::fromStdU16String, which drops a leading U+FEFF as a byte order
// mark.
QStringView viewOf(const std::u16string& units)
{
    return QStringView(units.data(), qsizetype(units.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Table table;
    for (int codes = input.ConsumeIntegralInRange(0, 12); codes > 0; --codes) {
        std::vector<std::u16string>& words = table[unitsOf(input, 3, false)];
        words.clear();
        for (int count = input.ConsumeIntegralInRange(0, 5); count > 0; --count)
            words.push_back(unitsOf(input, 6, true));
    }
    const std::u16string text = unitsOf(input, 40, false);

    const QString chain = chainOf(viewOf(text).toString(), [&table](const QString& piece) {
        const auto found = table.find(piece.toStdU16String());
        if (found == table.end())
            return std::optional<QStringList>{};
        QStringList words;
        for (const std::u16string& word : found->second)
            words.append(viewOf(word).toString());
        return std::optional<QStringList>{words};
    });

    // Read the chain back entry by entry: each must be its piece with that piece's words.
    qsizetype at = 0;
    for (std::size_t start = 0; start < text.size(); start += 2) {
        const std::u16string entry = entryOf(text.substr(start, 2), table);
        if (!QStringView(chain).mid(at).startsWith(viewOf(entry))) {
            printCodeUnits("text", viewOf(text));
            printCodeUnits("chain", chain);
            printCodeUnits("expected entry", viewOf(entry));
            std::fprintf(stderr, "entry of the piece at %zu, found at chain offset %lld\n", start,
                         static_cast<long long>(at));
            failProperty("the chain does not read back into the pieces of the text");
        }
        at += qsizetype(entry.size());
    }
    if (at != chain.size()) {
        printCodeUnits("text", viewOf(text));
        printCodeUnits("chain", chain);
        failProperty("the chain holds more than the entries of the pieces");
    }
    return 0;
}
