// Writes rows to the code table as the entry page does, forever, until it is killed. Before each
// write it prints what it is about to write ("T"), after the write returns it acknowledges it
// ("A"); the crash test kills it at random moments and checks every acknowledged write.

#include "pages/CodeEntry.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"

#include <QCoreApplication>

#include <cstdio>
#include <random>

namespace {
void say(char what, const QString& code, const QString& word)
{
    std::printf("%c %s %s\n", what, qPrintable(code), qPrintable(word));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString tag = QString::fromLocal8Bit(argv[2]); // keeps codes of rounds apart
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);
    if (!table.active())
        return 3;

    std::mt19937 random(tag.toUInt());
    QStringList myCodes;
    for (int i = 0;; ++i) {
        const bool rewrite = !myCodes.isEmpty() && random() % 3 == 0;
        const QString code = rewrite ? myCodes.at(int(random() % myCodes.size()))
                                     : QStringLiteral("%1-%2").arg(tag).arg(i);
        const QString word = QStringLiteral("w%1-%2").arg(tag).arg(i);
        const QStringList row{code, word, QStringLiteral("词"), QString(), QString(), word};
        say('T', code, word);
        const bool written = rewrite ? rewriteWords(table, row) : addCode(table, row);
        if (!written)
            return 4;
        say('A', code, word);
        if (!rewrite)
            myCodes.append(code);
    }
}
