/*
 * Builds a mnemonic chain by walking the text two UTF-16 units at a time and asking the lookup for
 * each piece's words.
 */
#include "pages/MnemonicChain.h"

#include "common/TrimText.h"

QString chainOf(const QString& text, const WordLookup& wordsOf)
{
    QString chain;
    // An entry is at least its piece and "() "; most codes add a few short words.
    chain.reserve(text.size() * 4);
    for (qsizetype start = 0; start < text.size(); start += 2) {
        const QString piece = text.mid(start, 2);
        chain.append(piece);
        chain.append(QLatin1Char('('));
        // A piece that is no stored code still appears with empty brackets: the lone "3" at the
        // end of "123" gives "3() ".
        if (const std::optional<QStringList> words = wordsOf(piece)) {
            for (const QString& stored : *words) {
                const QString word = trimText(stored);
                if (!word.isEmpty()) {
                    chain.append(QLatin1Char(' '));
                    chain.append(word);
                }
            }
        }
        chain.append(QLatin1String(") "));
    }
    return chain;
}
