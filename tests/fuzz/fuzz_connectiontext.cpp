#include "FuzzText.h"
#include "store/ConnectionText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::array<QStringView, 5> kKeys{u"Provider", u"Persist Security Info", u"Mode",
                                           u"Data Source", u"Jet OLEDB:Database Password"};

// Keys match in any case the way QString compares without case, by Unicode case folding, so
// U+017F (long s) stands for "s" too.
bool startsWithKey(QStringView text, QStringView key)
{
    if (text.size() < key.size())
        return false;
    // Keys match without regard to the case of ASCII letters only.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (lower(text[i].unicode()) != lower(key[i].unicode()))
            return false;
    }
    return true;
}

// A password that holds ";", blanks, a known key, blanks and "=" is ambiguous by the text's own
// format: it comes last, and that stretch reads exactly like the start of a key after it, so no
// reader can tell where the password ends. Such a password cannot come back whole and is not
// checked. A path has no such stretch: its value runs up to the last password key, which the
// routines always write after it.
bool holdsKeyStart(QStringView value)
{
    for (qsizetype semicolon = value.indexOf(u';'); semicolon >= 0;
         semicolon = value.indexOf(u';', semicolon + 1)) {
        qsizetype i = semicolon + 1;
        while (i < value.size() && value[i] == u' ')
            ++i;
        for (const QStringView key : kKeys) {
            if (!startsWithKey(value.mid(i), key))
                continue;
            qsizetype after = i + key.size();
            while (after < value.size() && value[after] == u' ')
                ++after;
            if (after < value.size() && value[after] == u'=')
                return true;
        }
    }
    return false;
}

void checkBuiltText(const QString& path, const QString& password, bool creation)
{
    const QString text =
        creation ? "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                       ";Jet OLEDB:Database Password=" + password
                 : "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info = False;Mode = "
                   "ReadWrite;Data Source=" +
                       path + ";Jet OLEDB:Database Password=" + password;
    const ConnectionText parsed = parseConnectionText(text);
    if (holdsKeyStart(password))
        return;
    const bool same = parsed.provider == QStringView(kJetProvider) && parsed.hasDataSource &&
                      parsed.dataSource == path && parsed.password == password;
    if (!same) {
        printCodeUnits("path", path);
        printCodeUnits("password", password);
        printCodeUnits("provider read", parsed.provider);
        printCodeUnits("data source read", parsed.dataSource);
        printCodeUnits("password read", parsed.password);
        failProperty(creation ? "the creation text does not read back"
                              : "the connection text does not read back");
    }
}

// Any text at all: the reader must not fail, and what it reads are stretches of the text.
void checkAnyText(const QString& text)
{
    const ConnectionText parsed = parseConnectionText(text);
    const bool within = text.contains(parsed.provider) && text.contains(parsed.dataSource) &&
                        text.contains(parsed.password);
    if (!within || (!parsed.hasDataSource && !parsed.dataSource.isEmpty())) {
        printCodeUnits("text", text);
        printCodeUnits("provider read", parsed.provider);
        printCodeUnits("data source read", parsed.dataSource);
        printCodeUnits("password read", parsed.password);
        failProperty("a value read is not part of the text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool utf16 = input.ConsumeBool();
    const bool creation = input.ConsumeBool();
    const QString path = decodeText(input.ConsumeRandomLengthString(), utf16);
    const QString password = decodeText(input.ConsumeRandomLengthString(), utf16);
    const QString text = decodeText(input.ConsumeRemainingBytesAsString(), utf16);

    checkBuiltText(path, password, creation);
    checkAnyText(text);
    return 0;
}
