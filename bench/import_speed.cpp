// Importing a file of a full code table against what the import must do anyway: inserting the
// same rows with plain SQL in one transaction, on a connection set up as the program's own is.
// Each side writes a fresh file with table num; the two alternate. Prints a row of the benchmark
// table.

#include "Timing.h"
#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/SqliteConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 15;

QString codeOf(int i)
{
    return i < 10 ? QString::number(i) : QStringLiteral("%1").arg(i - 10, 2, 10, QLatin1Char('0'));
}

QList<QStringList> fullTable()
{
    QList<QStringList> rows;
    for (int i = 0; i < 110; ++i) {
        const QString code = codeOf(i);
        rows.append({code, "雨衣" + code, "衣衫" + code, "婴儿, 椅儿", "\"引号\"", " 前后 "});
    }
    return rows;
}

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// A fresh folder with an empty "num.mdb" holding table num, as the program makes it.
QString freshFolder(int round, const char* side)
{
    const QString folder = QDir::current().filePath(QStringLiteral("%1-%2").arg(side).arg(round));
    QDir().mkpath(folder);
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);
    if (!table.active())
        fail(QStringLiteral("no table in %1").arg(folder));
    return folder;
}

// The program's import of the file, from reading it to the committed transaction; only the
// preview dialog, which waits for the user, is left out.
double importOnce(const QString& folder, const QString& path)
{
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);
    QElapsedTimer clock;
    clock.start();
    const CodeTableFile file = readCodeTableFile(path);
    const ImportPlan plan = planImport(file.rows, storedRows(table));
    applyImport(table, plan, ImportMode::Overwrite);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (table.recordCount() != 110)
        fail(QStringLiteral("the import wrote %1 rows").arg(table.recordCount()));
    return ms;
}

// The same rows with plain SQL: the connection opened as AdoConnection opens it, then one
// transaction of prepared inserts.
double bareOnce(const QString& folder, const QList<QStringList>& rows)
{
    SqliteConnection file(CodeTable::filePath(folder),
                          {.access = SqliteConnection::Access::ReadWrite,
                           .busyTimeoutMs = AdoConnection::kBusyTimeoutMs,
                           .pragmas = {QStringLiteral("synchronous = full")}});
    if (file.open() != SqliteConnection::Opening::Opened)
        fail(file.lastError().text());
    QSqlQuery query(file.database());
    QElapsedTimer clock;
    clock.start();
    query.exec(QStringLiteral("begin immediate"));
    query.prepare(QStringLiteral("insert into num values (?,?,?,?,?,?)"));
    for (const QStringList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        if (!query.exec())
            fail(query.lastError().text());
    }
    query.finish();
    if (!query.exec(QStringLiteral("commit")))
        fail(query.lastError().text());
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QList<QStringList> rows = fullTable();
    const QString path = QDir::current().filePath(QStringLiteral("码表.csv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(codeTableCsv(rows)) < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
    out.close();

    std::vector<double> ours;
    std::vector<double> bare;
    // Round 0 warms the caches and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        const QString ourFolder = freshFolder(round, "import");
        const QString bareFolder = freshFolder(round, "bare");
        double importMs = 0;
        double bareMs = 0;
        if (round % 2) {
            bareMs = bareOnce(bareFolder, rows);
            importMs = importOnce(ourFolder, path);
        } else {
            importMs = importOnce(ourFolder, path);
            bareMs = bareOnce(bareFolder, rows);
        }
        std::fprintf(stderr, "round %d: import %.2f ms, bare %.2f ms\n", round, importMs, bareMs);
        if (round > 0) {
            ours.push_back(importMs);
            bare.push_back(bareMs);
        }
    }
    const double ratio = median(ours) / median(bare);
    std::printf("| import | 110 codes × 5 words, median of %d | %.1f ms; bare SQLite %.1f ms; "
                "%.2f× | ≤ 1.2× | %s |\n",
                kRounds, median(ours), median(bare), ratio, ratio <= 1.2 ? "PASS" : "FAIL");
    return 0;
}
