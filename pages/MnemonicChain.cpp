#include "MnemonicChain.h"

#include "TrimText.h"

QString chainOf(const QString& text, const WordLookup& wordsOf)
{
    QString chain;
    for (qsizetype start = 0; start < text.size(); start += 2) {
        const QString piece = text.mid(start, 2);
        chain += piece + QLatin1Char('(');
        if (const std::optional<QStringList> words = wordsOf(piece)) {
            for (const QString& stored : *words) {
                const QString word = trimText(stored);
                if (!word.isEmpty())
                    chain += QLatin1Char(' ') + word;
            }
        }
        chain += QStringLiteral(") ");
    }
    return chain;
}
