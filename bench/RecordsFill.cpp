/*
 * Fills a fresh records file for the benchmarks. A store writes one code reveal so that the file
 * and its tables exist, then a separate connection bulk-inserts the rest under one transaction.
 * Reveal times and run results come from a generator with a fixed seed, so equal counts give equal
 * values; only the dates follow today's date.
 */
#include "RecordsFill.h"

#include "store/RecordsStore.h"
#include "store/SqliteConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Maps 0..109 to the 110 codes: 0..9 as one digit, 10..109 as the two-digit strings 00..99; for
// example 10 gives "00" and 57 gives "47".
QString codeOf(int i)
{
    return i < 10 ? QString::number(i) : QStringLiteral("%1").arg(i - 10, 2, 10, QLatin1Char('0'));
}

} // namespace

bool fillRecords(const QString& folder, int reveals, int runs, int wordReveals)
{
    QFile::remove(QDir(folder).filePath(RecordsStore::fileName()));
    const QDateTime start = QDateTime::currentDateTime().addDays(-365);
    {
        // The store closes at the end of this block, before the connection below opens the same
        // file.
        RecordsStore store(folder);
        if (!store.addCodeReveal(QStringLiteral("0"), 1000, start))
            return false;
    }
    SqliteConnection file(QDir(folder).filePath(RecordsStore::fileName()), {});
    if (file.open() != SqliteConnection::Opening::Opened)
        return false;
    QSqlDatabase db = file.database();
    QRandomGenerator random(2026);
    db.transaction();
    QSqlQuery query(db);
    query.prepare("insert into code_reveal (code, ms, at) values (?, ?, ?)");
    // Starts at 1 because the store's reveal above is the first, so there are `reveals` rows in
    // all.
    for (int i = 1; i < reveals; ++i) {
        const int code = random.bounded(110);
        query.bindValue(0, codeOf(code));
        query.bindValue(1, 400 + code * 30 + random.bounded(3000));
        query.bindValue(2, start.addSecs(i * 300).toMSecsSinceEpoch());
        query.exec();
    }
    query.prepare("insert into word_reveal (word, code, ms, at) values (?, ?, ?, ?)");
    for (int i = 0; i < wordReveals; ++i) {
        const int code = random.bounded(110);
        query.bindValue(0, QStringLiteral("记法%1").arg(code));
        query.bindValue(1, codeOf(code));
        query.bindValue(2, 900 + code * 20 + random.bounded(4000));
        query.bindValue(3, start.addSecs(i * 300 + 150).toMSecsSinceEpoch());
        query.exec();
    }
    query.prepare("insert into run (at, codes, seconds_allowed, seconds_spent, question,"
                  " answer, digits_correct, passed) values (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < runs; ++i) {
        // Runs grow by one code every hundred runs: run 250 asks 12 codes, a 24-digit question.
        const int codes = 10 + i / 100;
        const QString question = QString(codes * 2, QLatin1Char('7'));
        query.bindValue(0, start.addSecs(i * 15000).toMSecsSinceEpoch());
        query.bindValue(1, codes);
        query.bindValue(2, 60);
        query.bindValue(3, 30 + random.bounded(30));
        query.bindValue(4, question);
        query.bindValue(5, question);
        query.bindValue(6, codes * 2 - random.bounded(4));
        query.bindValue(7, random.bounded(2));
        query.exec();
    }
    return db.commit();
}
