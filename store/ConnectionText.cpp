#include "store/ConnectionText.h"

#include <QList>

#include <array>

namespace {

enum class Key { Provider, PersistSecurityInfo, Mode, DataSource, Password };

struct KnownKey {
    Key key;
    QStringView name;
};

constexpr std::array<KnownKey, 5> kKnownKeys{{
    {Key::Provider, u"Provider"},
    {Key::PersistSecurityInfo, u"Persist Security Info"},
    {Key::Mode, u"Mode"},
    {Key::DataSource, u"Data Source"},
    {Key::Password, u"Jet OLEDB:Database Password"},
}};

struct KeyAt {
    Key key;
    qsizetype start;      // where the key's name begins (after any ";")
    qsizetype valueStart; // just after its "="
};

// Keys are ASCII; only ASCII letters match without regard to case, so that no other letter
// (such as U+017F, which folds to "s") can make part of a path or password read as a key.
bool startsWithKeyName(QStringView text, QStringView name)
{
    if (text.size() < name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = name[i].unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

qsizetype skipBlanks(const QString& text, qsizetype i)
{
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return i;
}

// A known key whose name starts at `at`, followed by blanks and "=".
std::optional<KeyAt> keyStartingAt(const QString& text, qsizetype at)
{
    const qsizetype nameStart = skipBlanks(text, at);
    for (const KnownKey& known : kKnownKeys) {
        const QStringView rest = QStringView(text).mid(nameStart);
        if (!startsWithKeyName(rest, known.name))
            continue;
        const qsizetype afterName = skipBlanks(text, nameStart + known.name.size());
        if (afterName < text.size() && text.at(afterName) == u'=')
            return KeyAt{known.key, at, afterName + 1};
    }
    return std::nullopt;
}

QList<KeyAt> knownKeysOf(const QString& text)
{
    QList<KeyAt> keys;
    if (auto first = keyStartingAt(text, 0))
        keys.append(*first);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u';')
            continue;
        if (auto next = keyStartingAt(text, i + 1)) {
            keys.append(*next);
            i = next->valueStart - 1;
        }
    }
    return keys;
}

// The data source runs up to the last password key after it: the data-access routines always
// put the password last, so a path may hold ";" and even other keys.
void extendDataSourceToPassword(QList<KeyAt>& keys)
{
    qsizetype source = -1;
    qsizetype lastPassword = -1;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        if (keys[k].key == Key::DataSource && source < 0)
            source = k;
        else if (keys[k].key == Key::Password && source >= 0)
            lastPassword = k;
    }
    if (source >= 0 && lastPassword > source)
        keys.remove(source + 1, lastPassword - source - 1);
}

} // namespace

ConnectionText parseConnectionText(const QString& text)
{
    ConnectionText result;
    QList<KeyAt> keys = knownKeysOf(text);
    extendDataSourceToPassword(keys);
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // The value ends at the ";" just before the next known key.
        const qsizetype end = k + 1 < keys.size() ? keys[k + 1].start - 1 : text.size();
        const QString value = text.mid(keys[k].valueStart, end - keys[k].valueStart);
        switch (keys[k].key) {
        case Key::Provider:
            result.provider = value.trimmed();
            break;
        case Key::DataSource:
            result.dataSource = value;
            result.hasDataSource = true;
            break;
        case Key::Password:
            result.password = value;
            break;
        case Key::PersistSecurityInfo:
        case Key::Mode:
            break;
        }
    }
    return result;
}
